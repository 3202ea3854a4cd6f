#pragma once

#include <QWidget>

class QLabel;

namespace orvane {

// What the window shows while the database opens: the product name and a small spinner on a dark page, and below
// them what takes the open so long when something does.
class SplashView final : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(QWidget* parent = nullptr);

    // A new database file that a process ended while starting it is being made from the kept export.
    void showRebuilding();
    QLabel* status() const { return m_status; }

private:
    QLabel* m_status;
};

} // namespace orvane
