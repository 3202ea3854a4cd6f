#pragma once

class QWidget;

namespace orvane {

// A page pushed over the others of a stack in `holder` (a sub-page with a Back button) gives the keys back, once it
// is deleted, to what had them when it was pushed: its opener, else the first control of the holder that shows then
// (on the page beneath). Deleted with the keys, it leaves none to anything else. Call as it is pushed, before it
// becomes the current page.
//
//     returnKeysWhenGone(*page, *m_stack);
//     m_stack->addWidget(page);
//     m_stack->setCurrentWidget(page);
void returnKeysWhenGone(QWidget& page, QWidget& holder);

} // namespace orvane
