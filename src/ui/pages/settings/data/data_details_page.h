#pragma once

#include <QWidget>

namespace orvane {

class Clock;
class DataCleanerSection;
class DateTimePicker;
class DatabaseWorker;

// The full page behind the data section's "Data Details": a top bar with a back button and the title, and the
// usage record editor (whose list scrolls by itself) with 16 pixels of space around it.
class DataDetailsPage final : public QWidget {
    Q_OBJECT
public:
    DataDetailsPage(DatabaseWorker& store, const Clock& clock, DateTimePicker& picker, QWidget* parent = nullptr);

    DataCleanerSection* editor() const { return m_editor; }

signals:
    void backRequested();

private:
    DataCleanerSection* m_editor;
};

} // namespace orvane
