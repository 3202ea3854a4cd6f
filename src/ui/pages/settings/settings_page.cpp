#include "ui/pages/settings/settings_page.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/pushed_page.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

namespace {

// A section's icon on a faint wash of its colour, drawn as one picture.
QPixmap sectionTile(const SettingsSectionEntry& e, qreal dpr)
{
    constexpr int kSize = 48;
    constexpr int kIcon = 24;
    QPixmap tile(QSize(kSize, kSize) * dpr);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(e.color, 0.1));
    painter.drawRoundedRect(QRectF(0, 0, kSize, kSize), 10, 10);
    const QPixmap icon = e.icon.render(e.color, kIcon);
    const qreal inset = (kSize - kIcon) / 2.0;
    painter.drawPixmap(QRectF(inset, inset, kIcon, kIcon), icon, QRectF(icon.rect()));
    return tile;
}

constexpr int kTocWidth = 200;
constexpr int kColumnMaxWidth = 800;

QScrollArea* scrollArea(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // Its sections' controls take the keys, which scroll it. A section may show none (Devices while signed out, an
    // account loading), where the app-wide rule would leave the area an unnamed stop.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

ElidedLabel* elidedLabel(QWidget* parent, TextStyle style, std::optional<ColorRole> role = {})
{
    auto* label = new ElidedLabel({}, parent);
    label->setWholeTextTooltip(true);
    styleLabel(*label, {.style = style, .role = role});
    return label;
}

} // namespace

SettingsPage::SettingsPage(SettingsContext context, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(context.services))
    , m_host{m_services, [this](QWidget* page) { pushPage(page); }, [this](QWidget* page) { replacePages(page); }}
    , m_entries(std::move(context.sections))
    , m_stack(new QStackedWidget(this))
    , m_selectedId(m_entries.isEmpty() ? QString() : m_entries.first().id)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

SettingsPage::~SettingsPage()
{
    m_closing = true; // the pushed pages go with the page; nothing is shown again
    delete m_stack;   // while this is still a settings page: the pages' destroyed signals reach it whole
}

int SettingsPage::windowWidth() const
{
    return window()->width();
}

const SettingsSectionEntry* SettingsPage::entry(const QString& id) const
{
    for (const SettingsSectionEntry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

void SettingsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = isWideLayout(windowWidth());
    if (m_built && wide == m_wide)
        return;
    m_wide = wide;
    build();
}

void SettingsPage::build()
{
    m_built = true;
    // The pages of the other layout go; the selected section stays.
    while (m_stack->count() > 0) {
        QWidget* page = m_stack->widget(m_stack->count() - 1);
        m_stack->removeWidget(page);
        page->deleteLater();
    }
    m_blocks.clear();
    m_unbuilt.clear();
    m_tocEntries.clear();
    m_cards.clear();
    m_relabel.clear();
    m_column = nullptr;
    m_scrollAnimation = nullptr;
    m_main = m_wide ? buildWide() : buildNarrow();
    m_stack->addWidget(m_main);
    m_stack->setCurrentWidget(m_main);
    relabel();
}

QWidget* SettingsPage::buildWide()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 32, 0, 0);
    row->setSpacing(0);

    auto* toc = new QWidget(page);
    toc->setFixedWidth(kTocWidth);
    auto* tocColumn = new QVBoxLayout(toc);
    tocColumn->setContentsMargins(16, 0, 16, 0);
    tocColumn->setSpacing(4);
    auto* heading = plainLabel({}, toc, {.style = TextStyle::Display});
    m_relabel.push_back([heading] { heading->setText(t(tx::kSettings)); });
    tocColumn->addWidget(heading);
    tocColumn->addSpacing(16);
    for (const SettingsSectionEntry& e : m_entries) {
        auto* button = new QPushButton(toc);
        button->setObjectName(u"tocEntry"_s);
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        const QString id = e.id;
        const Bi title = e.title;
        m_relabel.push_back([button, title] { button->setText(t(title)); });
        connect(button, &QPushButton::clicked, this, [this, id] { scrollToSection(id); });
        m_tocEntries.insert(id, button);
        tocColumn->addWidget(button);
    }
    tocColumn->addStretch(1);
    row->addWidget(toc);

    auto* line = new QFrame(page);
    line->setObjectName(u"verticalDivider"_s); // the application's style sheet follows the theme
    line->setFixedWidth(1);
    row->addWidget(line);

    m_column = scrollArea(page);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(48, 0, 48, 0);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(kColumnMaxWidth);
    centre->addWidget(content);
    auto* blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(0);
    for (const SettingsSectionEntry& e : m_entries) {
        auto* block = new QWidget(content);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* title = plainLabel({}, block, {.style = TextStyle::Heading});
        const Bi titleText = e.title;
        m_relabel.push_back([title, titleText] { title->setText(t(titleText)); });
        column->addWidget(title);
        column->addSpacing(16);
        // The section's view goes here (index 2) when it is made.
        column->addSpacing(24);
        column->addWidget(themeDivider(block));
        column->addSpacing(80);
        m_blocks.insert(e.id, block);
        m_unbuilt.append(e.id);
        blocks->addWidget(block);
    }
    blocks->addStretch(1);
    m_column->setWidget(holder);
    row->addWidget(m_column, 1);

    m_scrollAnimation = new QPropertyAnimation(m_column->verticalScrollBar(), "value", page);
    m_scrollAnimation->setDuration(300);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    // Sections that finished laying out during the animation may have moved the block: end exactly on it.
    connect(m_scrollAnimation, &QPropertyAnimation::finished, this, [this] {
        if (QWidget* block = m_blocks.value(m_selectedId))
            m_column->verticalScrollBar()->setValue(sectionOffset(block));
    });
    styleToc();
    // The first section is made now, the others one per turn of the event loop (they follow within a frame or
    // two, and input is handled between them).
    buildNextSection();
    return page;
}

void SettingsPage::buildSection(const QString& id)
{
    m_unbuilt.removeOne(id);
    QWidget* block = m_blocks.value(id);
    QWidget* view = entry(id)->make(m_host);
    view->setParent(block);
    static_cast<QVBoxLayout*>(block->layout())->insertWidget(2, view);
    view->show();
}

void SettingsPage::buildNextSection()
{
    if (m_unbuilt.isEmpty())
        return;
    buildSection(m_unbuilt.first());
    if (!m_unbuilt.isEmpty())
        QTimer::singleShot(0, this, &SettingsPage::buildNextSection);
}

void SettingsPage::buildSectionsThrough(const QString& id)
{
    if (!m_unbuilt.contains(id))
        return;
    while (m_unbuilt.first() != id)
        buildSection(m_unbuilt.first());
    buildSection(id);
    // The blocks above the section have their heights before the scroll's target is read.
    m_column->widget()->layout()->activate();
}

void SettingsPage::styleToc()
{
    for (auto it = m_tocEntries.cbegin(); it != m_tocEntries.cend(); ++it) {
        const bool selected = it.key() == m_selectedId;
        setStyleProperty(*it.value(), "selected", selected ? u"true"_s : u"false"_s);
    }
}

int SettingsPage::sectionOffset(QWidget* block) const
{
    return std::min(block->mapTo(m_column->widget(), QPoint(0, 0)).y(), m_column->verticalScrollBar()->maximum());
}

void SettingsPage::scrollToSection(const QString& id)
{
    QWidget* block = m_blocks.value(id);
    if (!block || !m_column)
        return;
    buildSectionsThrough(id);
    QScrollBar* bar = m_column->verticalScrollBar();
    const int target = sectionOffset(block);
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
    m_selectedId = id; // at once, not when the animation ends
    styleToc();
}

QWidget* SettingsPage::buildNarrow()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(page);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 12);
    auto* title = plainLabel({}, bar, {.style = TextStyle::Title});
    m_relabel.push_back([title] { title->setText(t(tx::kSettings)); });
    barRow->addWidget(title);
    column->addWidget(bar);

    auto* area = scrollArea(page);
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(12);
    for (const SettingsSectionEntry& e : m_entries)
        cards->addWidget(buildCard(e, list));
    cards->addStretch(1);
    area->setWidget(list);
    column->addWidget(area, 1);
    return page;
}

QWidget* SettingsPage::buildCard(const SettingsSectionEntry& e, QWidget* parent)
{
    auto* card = new QPushButton(parent);
    card->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* tile = new QLabel(card);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(sectionTile(e, card->devicePixelRatioF()));
    row->addWidget(tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = elidedLabel(card, TextStyle::Strong);

    texts->addWidget(title);
    auto* subtitle = elidedLabel(card, TextStyle::Caption, ColorRole::TextMuted);

    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* chevron = iconLabel(icon_path::kChevronRight, themeColor(ColorRole::TextFaint), 20, card);

    row->addWidget(chevron);
    card->setMinimumHeight(80);

    card->setObjectName(u"sectionEntry"_s);
    const Bi titleText = e.title;
    const Bi subtitleText = e.subtitle;
    m_relabel.push_back([this, card, title, subtitle, titleText, subtitleText] {
        styleLabel(*subtitle, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        title->setText(t(titleText));
        subtitle->setText(t(subtitleText));
        subtitle->setVisible(!t(subtitleText).isEmpty());
        card->setAccessibleName(t(titleText));
    });
    const QString id = e.id;
    connect(card, &QPushButton::clicked, this, [this, id] { openSectionPage(id); });
    m_cards.insert(id, card);
    return card;
}

void SettingsPage::openSectionPage(const QString& id)
{
    const SettingsSectionEntry* e = entry(id);
    if (!e)
        return;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(page);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto* back = new IconButton(IconName::ArrowBack, 22, t(tx::kBack), bar);
    back->setObjectName(u"back"_s);
    connect(back, &QAbstractButton::clicked, page, &QObject::deleteLater);
    barRow->addWidget(back);
    auto* title = elidedLabel(bar, TextStyle::Heading);
    title->setObjectName(u"title"_s);
    title->setText(t(e->title));
    barRow->addWidget(title, 1);
    column->addWidget(bar);
    auto* area = scrollArea(page);
    auto* holder = new QWidget;
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(16, 16, 16, 16);
    QWidget* view = e->make(m_host);
    view->setParent(holder);
    inset->addWidget(view);
    inset->addStretch(1);
    area->setWidget(holder);
    column->addWidget(area, 1);
    pushPage(page);
}

void SettingsPage::pushPage(QWidget* page)
{
    QWidget* covered = m_stack->currentWidget();
    m_stack->addWidget(page);
    showPushedPage(*page, covered, [this, page] { m_stack->setCurrentWidget(page); });
    connect(page, &QObject::destroyed, this, [this] {
        // QStackedWidget drops a deleted page itself; the one below it shows again.
        if (!m_closing && m_stack->count() > 0)
            m_stack->setCurrentIndex(m_stack->count() - 1);
    });
}

void SettingsPage::replacePages(QWidget* page)
{
    while (QWidget* pushed = topPage()) {
        m_stack->removeWidget(pushed);
        pushed->hide();
        pushed->deleteLater();
    }
    pushPage(page);
}

QWidget* SettingsPage::topPage() const
{
    return m_stack->count() > 1 ? m_stack->widget(m_stack->count() - 1) : nullptr;
}

void SettingsPage::relabel()
{
    for (const auto& set : m_relabel)
        set();
}

void SettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        relabel();
}

} // namespace orvane::settings
