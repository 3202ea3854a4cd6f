#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace orvane {

// Turns the language and palette changes that reach a widget into one call of `relook` once the event loop is
// back: a theme switch walks over every widget, some more than once, so updating at each of them would redo the
// work many times. A hidden widget takes its new look when it is next shown.
//
//     m_relook = new DeferredRelook(*this, [this] { fillLists(); });
//     m_relook->cancel(); // after a fill that took the language and theme in force
class DeferredRelook final : public QObject {
public:
    DeferredRelook(QWidget& widget, std::function<void()> relook);

    void cancel() { m_pending = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runIfDue();

    QWidget& m_widget;
    std::function<void()> m_relook;
    bool m_pending = false;
    bool m_queued = false;
};

} // namespace orvane
