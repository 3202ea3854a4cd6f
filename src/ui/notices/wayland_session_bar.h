#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace orvane {

// What tracking cannot see in a Wayland session: the program runs on XWayland and reads only X11 windows. Shown
// above the pages until the user closes it.
class WaylandSessionBar final : public QFrame {
    Q_OBJECT
public:
    explicit WaylandSessionBar(QWidget* parent = nullptr);

    // The message in the active language; start-up prints it on the console too.
    static QString text();

    QLabel* message() const { return m_message; }
    QToolButton* closeButton() const { return m_close; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_message;
    QToolButton* m_close;
};

} // namespace orvane
