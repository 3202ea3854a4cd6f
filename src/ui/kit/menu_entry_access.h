#pragma once

class QMenu;
class QToolButton;

namespace orvane {

// Makes the entries of a button's menu reachable without the menu on screen: the button's accessible node offers
// each visible, enabled entry as an action named by the entry's text, which does what choosing the entry does,
// and "show menu", which clicks the button. A clicked button opens the menu at its lower edge. The menu belongs to
// the button and lives as long as it.
//
//     auto* menu = new QMenu(more);
//     connect(menu->addAction(t(text::kEditAlias)), &QAction::triggered, this, [this] { ... });
//     offerMenuEntries(*more, *menu);
void offerMenuEntries(QToolButton& button, QMenu& menu);

} // namespace orvane
