#include "ui/pages/settings/account/sub_page.h"

#include "ui/kit/icon_button.h"
#include "ui/kit/overlay.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

class DragBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        QWidget* top = window();
        top->isMaximized() ? top->showNormal() : top->showMaximized();
    }
};

} // namespace

SubPage::SubPage(const QString& title, QWidget* body, bool scrolls, QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* bar = new DragBar(this);
    bar->setFixedHeight(40);
    auto* back = new IconButton(IconName::ArrowBack, 20, t(text::account::kBack), bar);
    back->setObjectName(u"back"_s);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(u"subPageTitle"_s);
    Overlay::nameByTitle(*heading);
    heading->setTextFormat(Qt::PlainText);
    setTextStyle(*heading, TextStyle::Lead);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 16, 0);
    barLayout->setSpacing(8);
    barLayout->addWidget(back);
    barLayout->addWidget(heading, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    if (scrolls) {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(body);
        layout->addWidget(scroll, 1);
    } else {
        layout->addWidget(body, 1);
    }
    connect(back, &QToolButton::clicked, this, &SubPage::backRequested);
}

void SubPage::open(QWidget* context, SubPage* page, const PageOpener& opener)
{
    if (opener) {
        connect(page, &SubPage::backRequested, page, &QObject::deleteLater);
        opener(page);
        return;
    }
    Overlay* overlay = Overlay::open(context, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 1200, .minHeight = 0.9});
    connect(page, &SubPage::backRequested, overlay, [overlay] { overlay->finish(); });
}

} // namespace orvane
