#include "ui/kit/pushed_page.h"

#include "ui/kit/tab_order.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kPushedOrder = "pushedPageOrder";

// When the innermost pushed page holding `widget` was pushed (pages pushed later count higher); 0 for none.
qint64 pushedOrderOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (const QVariant order = widget->property(kPushedOrder); order.isValid())
            return order.toLongLong();
    return 0;
}

// Gives the keys back to the opener of a pushed page that goes while it holds them (its Back, or any control of its
// own, closed it), wherever Qt would put them as the page's controls go: straight where the opener shows beside the
// stack (the title bar's bell), else once the page beneath shows.
class PushedPageKeys final : public QObject {
public:
    // Lives beside the page, in its holder, until the page has gone.
    PushedPageKeys(QWidget& page, QWidget* opener, qint64 order)
        : QObject(page.parentWidget()), m_page(&page), m_opener(opener), m_order(order)
    {
        page.setProperty(kPushedOrder, order);
        page.installEventFilter(this);
        // Followed while the page shows: as it hides or goes, Qt moves the keys out of it on its own.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_page && m_page->isVisible())
                m_keysInside = m_page->isAncestorOf(now);
        });
        connect(&page, &QObject::destroyed, this, [this] {
            giveBackLater();
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && event->type() == QEvent::DeferredDelete && m_keysInside && opensBeside()) {
            m_opener->setFocus(Qt::OtherFocusReason);
            m_keysInside = true; // handed back: where Qt puts them as the page goes is undone
        }
        return false;
    }

private:
    bool opensBeside() const { return m_opener && m_opener->isVisible() && m_opener->isEnabled(); }

    // A turn later: the page beneath shows once the deletion is over.
    void giveBackLater()
    {
        auto* holder = static_cast<QWidget*>(parent());
        QMetaObject::invokeMethod(holder, [holder, opener = m_opener, keysInside = m_keysInside, order = m_order] {
            const QWidget* focus = QApplication::focusWidget();
            if (focus && focus->isVisible() && (!keysInside || focus == opener || pushedOrderOf(focus) > order))
                return; // the keys were elsewhere when the page went, are back, or a page pushed since has them
            if (opener && opener->isVisible() && opener->isEnabled())
                opener->setFocus(Qt::OtherFocusReason);
            else if (QWidget* first = firstShownTabStop(*holder))
                first->setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    }

    QPointer<QWidget> m_page; // null once its deletion has begun
    QPointer<QWidget> m_opener;
    qint64 m_order;
    bool m_keysInside = false;
};

} // namespace

void showPushedPage(QWidget& page, const QWidget* covered, const std::function<void()>& makeCurrent)
{
    static qint64 pushes = 0;
    QWidget* opener = QApplication::focusWidget();
    new PushedPageKeys(page, opener, ++pushes);
    if (opener && covered && covered->isAncestorOf(opener)) {
        page.show(); // before the page it covers hides with the keys
        if (QWidget* first = firstShownTabStop(page))
            first->setFocus(Qt::OtherFocusReason);
    }
    makeCurrent();
}

} // namespace orvane
