#include "ui/pages/home/ai_insights_card.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/date_format.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/ai_reports_query.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/pages/home/home_texts.h"
#include "ui/style/theme_roles.h"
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
      m_openReports(std::move(openReports)), m_layout(new QVBoxLayout(this))
{
    setObjectName(u"aiInsightsCard"_s);
    m_layout->setContentsMargins(16, 4, 16, 4);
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
        AppLogService::add(u"AI hints could not be read"_s, u"Home"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
        if (!self)
            co_return;
    }
    render();
}

void AiInsightsCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        render();
}

void AiInsightsCard::render()
{
    home::retire(m_content);
    const bool showReport = m_hasTodayReport && m_openReports;
    const bool showCategorize = m_uncategorizedCount >= kMinUncategorized && m_categorize;
    if (!m_loaded || (!showReport && !showCategorize)) {
        hide();
        return;
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (showReport)
        column->addWidget(tile(hueColor(Hue::Purple), homePixmap(HomeIcon::Sparkle, hueColor(Hue::Purple), 18), t(text::kAiSummaryReady),
                               t(text::kAiSummaryView), u"reportTile"_s, m_openReports, false));
    if (showCategorize)
        column->addWidget(tile(hueColor(Hue::Orange), homePixmap(HomeIcon::CategoryOutlined, hueColor(Hue::Orange), 18),
                               text::uncategorizedAppsFound(m_uncategorizedCount), t(text::kCategorize),
                               u"categorizeTile"_s,
                               [this] { spawn(runCategorization(), u"homeCategorize"_s); }, m_busy));
    m_layout->addWidget(m_content);
    show();
}

QWidget* AiInsightsCard::tile(const QColor& color, const QPixmap& icon, const QString& text, const QString& action,
                              const QString& objectName, std::function<void()> onTap, bool busy)
{
    auto* box = new QFrame(m_content);
    box->setObjectName(objectName); // its colours in the application style sheet
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto* iconLabel = new QLabel(box);
    iconLabel->setPixmap(icon);

    row->addWidget(iconLabel);
    auto* message = new ElidedLabel(text, box);
    message->setObjectName(u"tileText"_s);
    setTextStyle(*message, TextStyle::Caption);
    row->addWidget(message, 1);
    if (busy) {
        auto* spinner = new BusySpinner(14, box);
        spinner->setObjectName(u"tileBusy"_s);
        spinner->setColor(color);
        row->addWidget(spinner);
        return box;
    }
    auto* button = new QPushButton(action, box);
    button->setObjectName(u"tileAction"_s);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(action);
    setTextStyle(*button, TextStyle::CaptionStrong);
    connect(button, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    row->addWidget(button);
    return box;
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
        AppLogService::add(u"AI categorisation from the home page failed"_s, u"Home"_s,
                           {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    if (!self)
        co_return;
    m_busy = false;
    co_await load();
}

} // namespace orvane
