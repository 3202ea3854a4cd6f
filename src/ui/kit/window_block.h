#pragma once

#include <QPointer>
#include <QWidget>

namespace orvane {

// Blocks the whole window of a widget for as long as it lives, while a dialog of the system (a file picker) is
// open over it in a window of its own: nothing in the window, the window buttons of its title bar and transient
// messages included, takes a click, key or screen reader's action, as the system's own dialog would have it.
// Then the window gets them back, and its focus. The same mechanism as an open overlay's (overlay.h).
//
//     auto block = std::make_shared<WindowBlock>(*this);
//     picker(this, [block](std::optional<QString> path) { ... });   // the block goes with the answer
class WindowBlock final {
public:
    explicit WindowBlock(QWidget& context);
    ~WindowBlock();

    WindowBlock(const WindowBlock&) = delete;
    WindowBlock& operator=(const WindowBlock&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_returnFocus; // the window's focus before the block took it
};

} // namespace orvane
