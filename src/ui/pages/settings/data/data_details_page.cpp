#include "ui/pages/settings/data/data_details_page.h"

#include "ui/kit/overlay.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/data_icons.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

DataDetailsPage::DataDetailsPage(DatabaseWorker& store, const Clock& clock, DateTimePicker& picker, QWidget* parent)
    : QWidget(parent), m_editor(new DataCleanerSection(store, clock, picker))
{
    auto* back = new QToolButton(this);
    back->setObjectName(u"back"_s);
    back->setIcon(data_icons::icon(data_icons::kArrowBack, palette().color(QPalette::WindowText)));
    back->setIconSize({22, 22});
    back->setAutoRaise(true);
    back->setToolTip(t(text::data::kBack));
    back->setAccessibleName(t(text::data::kBack));
    auto* title = new QLabel(t(text::data::kDataDetails), this);
    setTextStyle(*title, TextStyle::AppBarTitle);
    Overlay::nameByTitle(*title);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(back);
    bar->addSpacing(8);
    bar->addWidget(title);
    bar->addStretch();

    auto* body = new QWidget(this); // the editor's list scrolls by itself
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->addWidget(m_editor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(body, 1);
    connect(back, &QToolButton::clicked, this, &DataDetailsPage::backRequested);
}

} // namespace orvane
