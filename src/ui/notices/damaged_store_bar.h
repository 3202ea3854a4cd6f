#pragma once

#include <QFrame>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

namespace orvane {

class Clock;
class DatabaseWorker;

// The message that the database file is damaged. It shows while the store no longer writes into the file
// (tracked activity waits in the spool meanwhile), and offers the way out: a new file started from what can
// still be read, with the damaged file kept aside. Once that is done it says where everything went.
class DamagedStoreBar final : public QFrame {
    Q_OBJECT
public:
    DamagedStoreBar(DatabaseWorker& store, const Clock& clock, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QPushButton* startNewButton() const { return m_startNew; }
    // Where the exports go; empty for the usual exports folder. Tests point it elsewhere.
    void setExportsFolder(const QString& folder) { m_exportsFolder = folder; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> startNewFile();
    void retranslate();

    DatabaseWorker& m_store;
    const Clock& m_clock;
    QLabel* m_message;
    QPushButton* m_startNew;
    QString m_exportsFolder;
    QString m_outcome; // what the last attempt did, shown in place of the warning
};

} // namespace orvane
