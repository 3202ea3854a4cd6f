#include "ui/pages/auth/verification_waiting_view.h"

#include "ui/pages/auth/auth_texts.h"
#include "ui/kit/busy_spinner.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

VerificationWaitingView::VerificationWaitingView(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(u"\u2709"_s, this))
    , m_heading(new QLabel(this))
    , m_sentence(new QLabel(this))
    , m_status(new QLabel(this))
    , m_back(new QPushButton(this))
    , m_footer(new QVBoxLayout)
{
    setTextStyle(*m_icon, TextStyle::Symbol);
    m_icon->setObjectName(u"waitingIcon"_s);
    setTextStyle(*m_heading, TextStyle::Title);
    m_sentence->setObjectName(u"waitingSentence"_s);
    m_sentence->setTextFormat(Qt::PlainText); // the address is what the user typed
    m_sentence->setWordWrap(true);
    setTone(*m_status, ColorRole::TextMuted);
    m_back->setObjectName(u"backToLoginButton"_s);
    m_back->setProperty("buttonStyle", u"outlined"_s);
    m_back->setMinimumHeight(48);
    connect(m_back, &QPushButton::clicked, this, &VerificationWaitingView::backToLogin);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch();
    for (QLabel* label : {m_icon, m_heading, m_sentence}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(8);
    layout->addWidget(new BusySpinner(28, this), 0, Qt::AlignCenter);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    layout->addSpacing(8);
    layout->addWidget(m_back);
    layout->addLayout(m_footer);
    layout->addStretch();
    retranslate();
}

QString VerificationWaitingView::sentenceFor(const QString& email)
{
    return t(authtext::kWaitingBefore) + email + t(authtext::kWaitingAfter);
}

void VerificationWaitingView::setEmail(const QString& email)
{
    m_email = email;
    retranslate();
}

void VerificationWaitingView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void VerificationWaitingView::retranslate()
{
    m_heading->setText(t(authtext::kWaitingHeading));
    m_sentence->setText(sentenceFor(m_email));
    m_status->setText(t(authtext::kWaitingStatus));
    m_back->setText(t(authtext::kBackToLogin));
}

} // namespace orvane
