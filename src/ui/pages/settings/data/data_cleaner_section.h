#pragma once

#include "core/records/usage_event.h"
#include "store/bound_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QToolButton;

namespace orvane {

class BusySpinner;
class Clock;
class DateTimePicker;
class DatabaseWorker;
class RecordDelegate;
class UsageEventsModel;

// What the record editor shows: the day, its events (newest first), the ids of the live usage types.
struct DataCleanerState {
    QDateTime date;
    QList<UsageEvent> rawLogs;
    QStringList categories;
    bool isLoading = false;
    std::optional<QString> loadError; // the last load failed
};

// The raw usage events of one day, in a table from a window width of 600 on and as cards below it, with the
// means to give one event, or every event of its application or website, another usage type. Reads and
// writes are jobs of the database worker (a load's two reads in one); writes one application log line per change.
// The events are a model in a list view that scrolls by itself: a reload of the same day updates only the rows
// that changed, so the scroll position, the selection and an open type editor stay as they were.
class DataCleanerSection final : public QWidget {
    Q_OBJECT
public:
    DataCleanerSection(DatabaseWorker& store, const Clock& clock, DateTimePicker& picker, QWidget* parent = nullptr);

    const DataCleanerState& state() const { return m_state; }
    void loadData(); // starts a load; loaded() follows when it is shown
    void changeDate(int days); // to a day that is not in the future
    bool showsTable() const { return m_wide; }
    UsageEventsModel& model() const { return *m_model; }
    QListView* recordView() const { return m_view; }
    RecordDelegate& delegate() const { return *m_delegate; }

    // Opens the type editor for an event and applies what is saved (the dialog does not wait for the write).
    QCoro::Task<> showEditDialog(QString eventId, QString currentType);
    // The whole-app change can touch every event of a year: the editor shows its spinner meanwhile.
    QCoro::Task<> updateEventCategory(QString eventId, QString typeId, bool batch);

signals:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> pickDay();
    QCoro::Task<> load();
    bool isToday() const;
    bool wantsTable() const;
    void render();
    void renderTexts();
    void editRow(const QModelIndex& index);
    void showType(const QString& eventId, const QString& typeId);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The store as edits of the held events see it: refused once the data they were read from was cleared.
    BoundStore rowsStore() const;

    DatabaseWorker& m_store;
    const Clock& m_clock;
    DateTimePicker& m_picker;
    DataCleanerState m_state;
    bool m_loadedOnce = false;
    int m_loadGeneration = 0; // only the latest load shows
    bool m_wide = false;
    QDate m_rowsDay; // the day the held events belong to
    std::optional<DataGeneration::Stamp> m_rowsGeneration; // the generation they were read in

    QToolButton* m_previous;
    QPushButton* m_dayLabel;
    QToolButton* m_next;
    QToolButton* m_refresh;
    BusySpinner* m_spinner;
    QLabel* m_message;
    QWidget* m_header; // the table's column titles
    UsageEventsModel* m_model;
    QListView* m_view;
    RecordDelegate* m_delegate;
};

} // namespace orvane
