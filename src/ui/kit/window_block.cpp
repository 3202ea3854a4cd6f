#include "ui/kit/window_block.h"

#include "ui/kit/overlay.h"

namespace orvane {

WindowBlock::WindowBlock(QWidget& context) : m_window(context.window()), m_returnFocus(m_window->focusWidget())
{
    Overlay::blockWholeWindow(*m_window, true);
}

WindowBlock::~WindowBlock()
{
    if (!m_window)
        return;
    Overlay::blockWholeWindow(*m_window, false);
    if (m_returnFocus && !m_window->focusWidget() && m_returnFocus->isEnabled() && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace orvane
