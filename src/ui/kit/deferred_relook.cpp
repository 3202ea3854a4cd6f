#include "ui/kit/deferred_relook.h"

#include <QEvent>
#include <QWidget>

namespace orvane {

DeferredRelook::DeferredRelook(QWidget& widget, std::function<void()> relook)
    : QObject(&widget), m_widget(widget), m_relook(std::move(relook))
{
    widget.installEventFilter(this);
}

bool DeferredRelook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_widget)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::LanguageChange || type == QEvent::PaletteChange) {
        m_pending = true;
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] {
                m_queued = false;
                if (m_widget.isVisible())
                    runIfDue();
            }, Qt::QueuedConnection);
        }
    } else if (type == QEvent::Show) {
        runIfDue();
    }
    return false;
}

void DeferredRelook::runIfDue()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_relook();
}

} // namespace orvane
