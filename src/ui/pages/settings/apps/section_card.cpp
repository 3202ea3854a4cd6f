#include "ui/pages/settings/apps/section_card.h"

#include "core/change_bus.h"
#include "core/spawn.h"
#include "ui/style/layout_scale.h"
#include "ui/style/icons.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane::settings {

SectionCard::SectionCard(IconName icon, Bi title, QList<Button> wideButtons, QList<Button> narrowButtons,
                         std::function<QCoro::Task<QString>()> summary, QWidget* parent)
    : QFrame(parent), m_titleText(title), m_wideOrder(std::move(wideButtons)), m_narrowOrder(std::move(narrowButtons)),
      m_summaryOf(std::move(summary)), m_grid(new QGridLayout(this)), m_icon(new QLabel(this)),
      m_title(plainLabel(t(title), this, {.style = TextStyle::Strong})),
      m_summary(plainLabel(QString(), this, {.style = TextStyle::Label})), m_buttons(new QWidget(this))
{
    setObjectName(u"sectionCard"_s);
    m_grid->setContentsMargins(16, 16, 16, 16);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    followTheme(*m_icon, [this, icon] { m_icon->setPixmap(renderIconPixmap(icon, themeColor(ColorRole::Accent), 28)); });
    m_icon->setAlignment(Qt::AlignTop);
    setTone(*m_summary, ColorRole::TextMuted);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Button& b : m_wideOrder) {
        auto* button = new QPushButton(t(b.label), m_buttons);
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("buttonStyle", b.raised ? u"filled"_s : u"outlined"_s);
        m_buttonList.append(button);
    }
    m_summary->setText(t({u"Loading...", u"加载中..."}));
    arrange(true);
}

QPushButton* SectionCard::button(const QString& label) const
{
    for (QPushButton* b : m_buttonList) {
        if (b->text() == label)
            return b;
    }
    return nullptr;
}

QPushButton* SectionCard::buttonFor(const Bi& label) const
{
    for (qsizetype i = 0; i < m_wideOrder.size(); ++i) {
        if (QStringView(m_wideOrder[i].label.en) == QStringView(label.en))
            return m_buttonList[i];
    }
    return nullptr;
}

void SectionCard::refreshSummary()
{
    m_summary->setText(t({u"Loading...", u"加载中..."}));
    spawn(showSummary(++m_summaryGeneration), u"sectionSummary"_s);
}

void SectionCard::refreshOn(ChangeBus& bus, QSet<QString> tables)
{
    connect(&bus, &ChangeBus::tablesChanged, this, [this, tables = std::move(tables)](const QSet<QString>& changed) {
        if (isVisible() && changed.intersects(tables))
            refreshSummary(); // a hidden card computes it when shown
    });
}

QCoro::Task<> SectionCard::showSummary(quint64 generation)
{
    QPointer self(this);
    QString text;
    try {
        text = co_await m_summaryOf();
    } catch (const std::exception&) {
        co_return; // the line keeps reading "Loading..." until the next time the card is shown
    }
    if (self && generation == m_summaryGeneration)
        m_summary->setText(text);
}

bool SectionCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        arrange(!LayoutScale::of(*this).isCompact());
    return QFrame::eventFilter(watched, event);
}

void SectionCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_title->setText(t(m_titleText));
    for (qsizetype i = 0; i < m_wideOrder.size(); ++i) {
        m_buttonList[i]->setText(t(m_wideOrder[i].label));
        m_buttonList[i]->setAccessibleName(m_buttonList[i]->text());
    }
    if (isVisible())
        refreshSummary(); // a summary may be worded in the language
}

void SectionCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    window()->installEventFilter(this); // the layout follows the window's width, not the card's
    refreshSummary();
    arrange(!LayoutScale::of(*this).isCompact());
}

void SectionCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange(!LayoutScale::of(*this).isCompact());
}

void SectionCard::arrange(bool wide)
{
    if (m_wideNow == wide)
        return;
    m_wideNow = wide;
    m_wide = wide;
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    auto* row = static_cast<QHBoxLayout*>(m_buttons->layout());
    while (row->count() > 0)
        delete row->takeAt(0);
    const QList<Button>& order = wide ? m_wideOrder : m_narrowOrder;
    for (const Button& b : order) {
        QPushButton* button = buttonFor(b.label);
        button->setSizePolicy(wide ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, wide ? 0 : 1);
    }
    m_title->setWordWrap(!wide);
    m_summary->setWordWrap(!wide);
    m_grid->addWidget(m_icon, 0, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_summary);
    m_grid->addLayout(texts, 0, 1);
    if (wide)
        m_grid->addWidget(m_buttons, 0, 2, Qt::AlignVCenter);
    else
        m_grid->addWidget(m_buttons, 1, 0, 1, 2);
    m_grid->setColumnStretch(1, 1);
}

} // namespace orvane::settings
