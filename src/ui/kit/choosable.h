#pragma once

#include "ui/kit/accessible_actions.h"

#include <functional>

class QWidget;

namespace orvane {

// Makes a card or a row that a click chooses (opens, selects, folds) usable without a mouse: Tab reaches it (the
// focus ring shows around it), Space and Enter choose it, and its accessible node, in the given role, offers Press,
// which chooses it, before the further actions given (as offerActions). Calling it again replaces the choice; an
// empty `choose` takes the widget out of the Tab order and leaves it without actions.
//
//     offerChoice(*card, QAccessible::ListItem, [this] { emit tapped(); }, {{t(text::kDeleteGoal), [this] { ... }}});
void offerChoice(QWidget& widget, QAccessible::Role role, std::function<void()> choose,
                 QList<AccessibleAction> more = {});

} // namespace orvane
