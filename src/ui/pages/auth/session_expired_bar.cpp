#include "ui/pages/auth/session_expired_bar.h"

#include "ui/kit/announced_message.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kSessionExpired{u"Session expired. Please log in again to restore cloud sync.",
                             u"登录已过期，请重新登录以恢复云同步"};
constexpr Bi kLogin{u"Login", u"登录"};
} // namespace

SessionExpiredBar::SessionExpiredBar(QWidget* parent)
    : QFrame(parent), m_message(new QLabel(this)), m_login(new QPushButton(this)), m_close(new QToolButton(this))
{
    setObjectName(u"sessionExpiredBar"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    m_message->setWordWrap(true);
    announceMessage(*m_message);
    m_login->setObjectName(u"sessionExpiredLogin"_s);
    m_login->setProperty("buttonStyle", u"text"_s);
    m_login->setCursor(Qt::PointingHandCursor);
    m_close->setText(u"\u2715"_s);
    m_close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 8, 6);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_login);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_login, &QPushButton::clicked, this, [this] {
        hide();
        emit loginRequested();
    });
    retranslate();
}

void SessionExpiredBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void SessionExpiredBar::retranslate()
{
    m_message->setText(t(kSessionExpired));
    m_login->setText(t(kLogin));
}

} // namespace orvane
