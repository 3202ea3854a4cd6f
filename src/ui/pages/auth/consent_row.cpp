#include "ui/pages/auth/consent_row.h"

#include "ui/pages/auth/auth_texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace orvane {

using namespace Qt::StringLiterals;

ConsentRow::ConsentRow(QWidget* parent) : QWidget(parent), m_box(new QCheckBox(this)), m_text(new QLabel(this))
{
    m_box->setObjectName(u"consentBox"_s);
    m_text->setObjectName(u"consentText"_s);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText); // our own fixed texts, escaped below
    m_text->setCursor(Qt::PointingHandCursor);
    m_text->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    retranslate();
}

bool ConsentRow::isChecked() const
{
    return m_box->isChecked();
}

void ConsentRow::setChecked(bool checked)
{
    m_box->setChecked(checked);
}

void ConsentRow::retranslate()
{
    m_box->setAccessibleName(t(authtext::kConsentLead) + u" "_s + t(authtext::kConsentDocuments));
    const QString accent = palette().color(QPalette::Highlight).name();
    m_text->setText(t(authtext::kConsentLead).toHtmlEscaped() + u" <span style=\"color:"_s + accent +
                    u";\">"_s + t(authtext::kConsentDocuments).toHtmlEscaped() +
                    u"</span>"_s);
}

void ConsentRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        retranslate();
}

bool ConsentRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled()) {
        m_box->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
