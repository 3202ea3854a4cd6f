#include "ui/shell/placeholder_page.h"

#include "ui/style/typography.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

PlaceholderPage::PlaceholderPage(Bi title, QWidget* parent)
    : QWidget(parent), m_title(title), m_label(new QLabel(this))
{
    setTextStyle(*m_label, TextStyle::AppBarTitle);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(t(m_title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

QString PlaceholderPage::title() const
{
    return m_label->text();
}

void PlaceholderPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(t(m_title));
}

} // namespace orvane
