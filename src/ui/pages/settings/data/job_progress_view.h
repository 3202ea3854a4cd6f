#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orvane {

class JobControl;

// How far a long job of the database worker got: a bar of the rows done of the rows to do, a line naming the
// table being worked on, and a Cancel that asks the job to stop. Reads the job's control every 50 ms on this
// thread, so the window never waits on the job. Hidden while it watches nothing: the keys that Cancel had go back to
// the control that started the job.
class JobProgressView final : public QWidget {
    Q_OBJECT
public:
    explicit JobProgressView(QWidget* parent = nullptr);

    void watch(std::shared_ptr<JobControl> control, QWidget& startedBy);
    void stop();
    bool isWatching() const { return m_control != nullptr; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    std::shared_ptr<JobControl> m_control;
    QPointer<QWidget> m_startedBy;
    QProgressBar* m_bar;
    QLabel* m_line;
    QPushButton* m_cancel;
    QTimer* m_poll;
};

} // namespace orvane
