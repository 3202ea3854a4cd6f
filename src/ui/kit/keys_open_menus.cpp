#include "ui/kit/keys_open_menus.h"

#include "ui/kit/application_filter.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace orvane {
namespace {

QAction* firstEntry(const QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    return nullptr;
}

class KeysOpenMenus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_byKeys = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            m_byKeys = false;
            break;
        case QEvent::ContextMenu: // the Menu key reaches the focused widget as a context menu event of the keyboard
            m_byKeys = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
            break;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && m_byKeys)
                activateLater(*menu);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Once the menu has told that it opened: a screen reader hears of the menu, then of its entry.
    static void activateLater(QMenu& menu)
    {
        QMetaObject::invokeMethod(&menu, [menu = &menu] {
            if (!menu->isVisible() || menu->activeAction())
                return;
            if (QAction* first = firstEntry(*menu))
                menu->setActiveAction(first);
        }, Qt::QueuedConnection);
    }

    bool m_byKeys = false; // whether the last input that could open a menu came from the keys
};

} // namespace

void installKeysOpenMenusOnTheirFirstEntry()
{
    installApplicationFilterOnce<KeysOpenMenus>();
}

} // namespace orvane
