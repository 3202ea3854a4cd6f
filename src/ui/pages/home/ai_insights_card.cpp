#include "ui/pages/home/ai_insights_card.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/ai_reports_query.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/working_control.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

AiInsightsCard::AiInsightsCard(DatabaseWorker& store, const Clock& clock, Categorize categorize,
                               std::function<void()> openReports, QWidget* parent)
    : QWidget(parent), m_store(store), m_clock(clock), m_categorize(std::move(categorize)),
      m_openReports(std::move(openReports)),
      m_report(makeTile(Hue::Purple, HomeIcon::Sparkle, u"reportTile"_s, [this] { m_openReports(); })),
      m_categorizeTile(makeTile(Hue::Orange, HomeIcon::CategoryOutlined, u"categorizeTile"_s,
                                [this] { spawn(runCategorization(), u"homeCategorize"_s); }))
{
    setObjectName(u"aiInsightsCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(6);
    column->addWidget(m_report.box);
    column->addWidget(m_categorizeTile.box);
    hide();
    spawn(load(), u"aiInsightsCard"_s);
}

QCoro::Task<> AiInsightsCard::load()
{
    QPointer<AiInsightsCard> self(this);
    const QString today = formatDate(m_clock.now());
    try {
        AiHintsQuestion question{today};
        const AiHintsAnswer hints = co_await m_store.run(std::move(question));
        if (!self)
            co_return;
        m_hasTodayReport = hints.hasDailyReport;
        m_uncategorizedCount = hints.uncategorizedApps;
        m_loaded = true;
    } catch (const std::exception& e) {
        logWorkFailure(u"AI hints could not be read"_s, u"Home"_s, e);
        if (!self)
            co_return;
    }
    render();
}

void AiInsightsCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void AiInsightsCard::render()
{
    const bool showReport = m_hasTodayReport && m_openReports;
    const bool showCategorize = m_uncategorizedCount >= kMinUncategorized && m_categorize;
    if (!m_loaded || (!showReport && !showCategorize)) {
        hide();
        return;
    }
    m_report.box->setVisible(showReport);
    m_report.text->setText(t(text::kAiSummaryReady));
    m_report.action->setText(t(text::kAiSummaryView));
    m_report.action->setAccessibleName(m_report.action->text());
    m_categorizeTile.box->setVisible(showCategorize);
    m_categorizeTile.text->setText(text::uncategorizedAppsFound(m_uncategorizedCount));
    m_categorizeTile.action->setText(t(text::kCategorize));
    m_categorizeTile.action->setAccessibleName(m_categorizeTile.action->text());
    setWorking(*m_categorizeTile.action, m_busy);
    m_categorizeTile.spinner->setVisible(m_busy);
    show();
}

AiInsightsCard::Tile AiInsightsCard::makeTile(Hue hue, HomeIcon icon, const QString& objectName,
                                              std::function<void()> onTap)
{
    Tile tile{};
    tile.box = new QFrame(this);
    tile.box->setObjectName(objectName); // its colours in the application style sheet
    auto* row = new QHBoxLayout(tile.box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto* iconLabel = new QLabel(tile.box);
    row->addWidget(iconLabel);
    tile.text = new ElidedLabel(QString(), tile.box);
    tile.text->setObjectName(u"tileText"_s);
    setTextStyle(*tile.text, TextStyle::Caption);
    row->addWidget(tile.text, 1);
    tile.spinner = new BusySpinner(14, tile.box);
    tile.spinner->setObjectName(u"tileBusy"_s);
    tile.spinner->hide();
    row->addWidget(tile.spinner);
    tile.action = new QPushButton(tile.box);
    tile.action->setObjectName(u"tileAction"_s);
    tile.action->setFlat(true);
    tile.action->setCursor(Qt::PointingHandCursor);
    setTextStyle(*tile.action, TextStyle::CaptionStrong);
    connect(tile.action, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    row->addWidget(tile.action);
    followTheme(*tile.box, [tile, iconLabel, hue, icon] {
        const QColor color = hueColor(hue);
        iconLabel->setPixmap(homePixmap(icon, color, 18));
        tile.spinner->setColor(color);
    });
    tile.box->hide();
    return tile;
}

QCoro::Task<> AiInsightsCard::runCategorization()
{
    if (m_busy || !m_categorize)
        co_return;
    m_busy = true;
    render();
    QPointer<AiInsightsCard> self(this);
    try {
        co_await m_categorize();
    } catch (const std::exception& e) {
        // The categoriser logs its own failures; the counts stay as last loaded.
        logWorkFailure(u"AI categorisation from the home page failed"_s, u"Home"_s, e);
    }
    if (!self)
        co_return;
    m_busy = false;
    co_await load();
}

} // namespace orvane
