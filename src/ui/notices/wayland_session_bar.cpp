#include "ui/notices/wayland_session_bar.h"

#include "ui/kit/announced_message.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kWaylandSession{
    u"Wayland session: Orvane runs on XWayland and sees only the windows of X11 programs. It cannot tell which "
    u"window of a native Wayland program is in front, so time in those windows is not recorded as theirs.",
    u"Wayland 会话：Orvane 通过 XWayland 运行，只能识别 X11 程序的窗口。它无法识别位于前台的原生 Wayland "
    u"程序窗口，因此在这些窗口中度过的时间不会记在这些程序名下。"};
constexpr Bi kSessionBarClose{u"Close", u"关闭"};
} // namespace

WaylandSessionBar::WaylandSessionBar(QWidget* parent)
    : QFrame(parent), m_message(new QLabel(this)), m_close(new QToolButton(this))
{
    setObjectName(u"waylandSessionBar"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    announceMessage(*m_message);
    m_close->setText(u"\u2715"_s);
    m_close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 8, 6);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    retranslate();
}

QString WaylandSessionBar::text()
{
    return t(kWaylandSession);
}

void WaylandSessionBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void WaylandSessionBar::retranslate()
{
    m_message->setText(text());
    m_close->setToolTip(t(kSessionBarClose));
    m_close->setAccessibleName(t(kSessionBarClose));
}

} // namespace orvane
