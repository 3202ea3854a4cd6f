#include "ui/pages/reports/reports_page.h"

#include "ui/kit/icon_button.h"
#include "ui/pages/reports/reports_texts.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

ReportsPage::ReportsPage(ReportsContext context, QWidget* parent) : ReportsPage(std::move(context), {}, parent) {}

ReportsPage::ReportsPage(ReportsContext context, ReportsOptions options, QWidget* parent)
    : QWidget(parent), m_content(new ReportsContent(std::move(context), std::move(options), this))
{
    setObjectName(u"reportsPage"_s);
    setAttribute(Qt::WA_StyledBackground);
    auto* back = new IconButton(IconName::ArrowBack, 20, t(text::kBackFromReports), this);
    back->setObjectName(u"reportsBack"_s);
    connect(back, &QToolButton::clicked, this, &QObject::deleteLater);
    auto* title = new QLabel(t(text::kAiReportsTitle), this);
    setTextStyle(*title, TextStyle::Heading);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->addWidget(back);
    header->addSpacing(4);
    header->addWidget(title);
    header->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_content, 1);
}

} // namespace orvane
