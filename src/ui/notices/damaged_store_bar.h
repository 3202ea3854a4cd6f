#pragma once

#include <QFrame>

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QPushButton;

namespace orvane {

class Clock;
class DatabaseWorker;
struct LeftNewFile;

// The message that the database file is damaged. It shows while the store no longer writes into the file
// (tracked activity waits in the spool meanwhile), and offers the way out: a new file started from what can
// still be read, with the damaged file kept aside. Once that is done, or has failed, it says where everything
// went; so it does for a new file under way when a process ended, which a start finished, found finished, gave
// up for the damaged file (saying why), or could not finish (saying where to find the files).
class DamagedStoreBar final : public QFrame {
    Q_OBJECT
public:
    DamagedStoreBar(DatabaseWorker& store, const Clock& clock, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QPushButton* startNewButton() const { return m_startNew; }
    // Where the exports go; empty for the usual exports folder. Tests point it elsewhere.
    void setExportsFolder(const QString& folder) { m_exportsFolder = folder; }
    // What the start did with a new file that a process ended while making it (finishStartedNewFile).
    void showLeftNewFile(const LeftNewFile& left);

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
    std::function<QString()> m_outcome; // what the last attempt did, shown in place of the warning
    std::function<QString()> m_notice;  // what the start did instead of a new file, shown with the warning
};

} // namespace orvane
