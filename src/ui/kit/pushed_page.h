#pragma once

#include <functional>

class QWidget;

namespace orvane {

// Shows a page pushed over the others of a stack (a sub-page with a Back button), with the keys going as a screen
// reader expects. Where they are on the page it covers, they go straight to the pushed page's first control (the
// stack would first hand them to a control beside it, as it hides that page). Once the pushed page is deleted while
// it holds them (its Back), they go back to what had them when it was pushed, its opener (also one beside the stack,
// as the title bar's bell, not what had them last on the page beneath), else to the first control that shows then
// where the stack is. `makeCurrent` makes the page, already added to the stack, the one shown.
//
//     m_stack->addWidget(page);
//     showPushedPage(*page, m_stack->currentWidget(), [this, page] { m_stack->setCurrentWidget(page); });
void showPushedPage(QWidget& page, const QWidget* covered, const std::function<void()>& makeCurrent);

} // namespace orvane
