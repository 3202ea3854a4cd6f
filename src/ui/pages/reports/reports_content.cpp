#include "ui/pages/reports/reports_content.h"

#include "analysis/reports/report_image_service.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/app_log_service.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/ai_reports_query.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/centred_column.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/url_opener.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/kit/working_control.h"
#include "ui/pages/reports/report_card.h"
#include "ui/pages/reports/report_icons.h"
#include "ui/pages/reports/report_list_model.h"
#include "ui/pages/reports/report_share_card.h"
#include "ui/pages/reports/report_style.h"
#include "ui/pages/reports/reports_texts.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kFunction = u"generate-reports"_s;

QLabel* emptyLine(const QString& text, TextStyle style, bool muted, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setTextStyle(*label, style);
    if (muted)
        setTone(*label, ColorRole::TextMuted);
    return label;
}

} // namespace

const QStringList& ReportsContent::reportTypes()
{
    static const QStringList types{u"daily"_s, u"weekly"_s, u"monthly"_s};
    return types;
}

ReportsContent::ReportsContent(ReportsContext context, QWidget* parent)
    : ReportsContent(std::move(context), {}, parent)
{
}

ReportsContent::ReportsContent(ReportsContext context, ReportsOptions options, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_options(std::move(options))
    , m_opener(m_options.opener ? *m_options.opener : DesktopUrlOpener::instance())
{
    setObjectName(u"reportsContent"_s);
    m_state = new PageStateView(this);

    auto* lists = new QWidget(m_state);
    m_tabs = new QTabBar(lists);
    m_tabs->setObjectName(u"reportTabs"_s);
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setDocumentMode(true);
    for (const QString& type : reportTypes())
        m_tabs->addTab(reportTypeLabel(type));

    m_generate = new QPushButton(lists);
    m_generate->setObjectName(u"generateTodayReport"_s);
    applyOutlinedStyle(*m_generate);
    m_generate->setMinimumHeight(40);
    auto* inside = new QHBoxLayout(m_generate);
    inside->setContentsMargins(16, 0, 16, 0);
    inside->setSpacing(8);
    m_generateIcon = new QLabel(m_generate);
    m_generateIcon->setPixmap(renderIcon(IconName::AutoAwesome, themeColor(ColorRole::Accent), 18, devicePixelRatioF()));
    m_generateSpinner = new BusySpinner(16, m_generate);
    m_generateSpinner->setStrokeWidth(2);
    m_generateSpinner->hide();
    m_generateLabel = new QLabel(m_generate);
    m_generateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextStyle(*m_generateLabel, TextStyle::Strong);
    m_generateIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addStretch(1);
    inside->addWidget(m_generateIcon);
    inside->addWidget(m_generateSpinner);
    inside->addWidget(m_generateLabel);
    inside->addStretch(1);
    connect(m_generate, &QPushButton::clicked, this, [this] { spawn(generateTodayReport(), u"reports.generate"_s); });
    m_needsAccount = emptyLine(t(text::kAiNeedsAccount), TextStyle::Caption, true, lists);
    m_needsAccount->setObjectName(u"aiNeedsAccount"_s);

    m_pages = new QStackedWidget(lists);
    for (const QString& type : reportTypes())
        m_pages->addWidget(buildList(type));
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* column = new QVBoxLayout(lists);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabs);
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(16, 8, 16, 8);
    buttonRow->setSpacing(4);
    buttonRow->addWidget(m_generate);
    buttonRow->addWidget(m_needsAccount);
    column->addLayout(buttonRow);
    column->addWidget(m_pages, 1);
    m_state->setDataView(lists);

    m_loadError = m_state->errorText();
    m_loadError->setObjectName(u"reportsLoadError"_s);
    setTextStyle(*m_loadError, TextStyle::Body);
    m_state->errorLayout()->setContentsMargins(32, 32, 32, 32);
    m_state->errorLayout()->setSpacing(12);
    m_state->retryButton()->setObjectName(u"reportsRetry"_s);
    connect(m_state, &PageStateView::retryRequested, this, &ReportsContent::loadReports);
    // Generation is offered to a signed-in account only: the button follows the sign-ins and sign-outs.
    if (BackendClient* client = m_context.backend ? m_context.backend() : nullptr)
        connect(&client->auth(), &BackendAuth::authStateChanged, this, &ReportsContent::refreshGenerateButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_state);
    refreshGenerateButton();

    // The first frame shows the spinner; the lists follow, and are read again when reports arrive.
    loadReports();
    connect(&m_context.bus, &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
        if (tables.contains(u"ai_reports"_s))
            loadReports();
    });
}

void ReportsContent::loadReports()
{
    spawn(readReports(++m_loadGeneration), u"reports_load"_s);
}

QCoro::Task<> ReportsContent::readReports(int generation)
{
    QPointer<ReportsContent> self(this);
    QHash<QString, QList<AiReport>> loaded;
    std::optional<QString> failure;
    QString told;
    try {
        AiReportsQuestion question;
        for (const QString& type : reportTypes())
            question.types.append({type, type == u"daily"_s ? kDailyLimit : kPeriodLimit});
        loaded = (co_await m_context.store.run(std::move(question))).byType;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        told = userErrorText(e);
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    if (failure) {
        AppLogService::add(u"AI reports could not be read"_s, u"reports"_s, {{u"error"_s, *failure}});
        m_loading = false;
        m_state->showError(t(text::kReportsLoadFailed) + (isZh() ? u"："_s : u": "_s) + told);
        emit reportsLoaded();
        co_return;
    }
    for (const QString& type : reportTypes())
        m_models.value(type)->setRows(loaded.value(type));
    m_loading = false;
    showLists();
    m_state->showData();
    emit reportsLoaded();
}

QList<AiReport> ReportsContent::reports(const QString& reportType) const
{
    return m_models.contains(reportType) ? m_models.value(reportType)->rows() : QList<AiReport>();
}

ReportListModel& ReportsContent::model(const QString& reportType) const
{
    return *m_models.value(reportType);
}

QList<ReportCard*> ReportsContent::cards(const QString& reportType) const
{
    QList<ReportCard*> cards;
    if (VirtualRowList* list = m_lists.value(reportType)) {
        for (QWidget* card : list->rowWidgets())
            cards.append(static_cast<ReportCard*>(card));
    }
    return cards;
}

void ReportsContent::showLists()
{
    for (const QString& type : reportTypes()) {
        QStackedWidget* stack = m_listStacks.value(type);
        // The list stays in the stack while it is empty, so that it keeps its place for the next reports.
        stack->setCurrentIndex(m_models.value(type)->rowCount() == 0 ? 0 : 1);
    }
}

QWidget* ReportsContent::buildList(const QString& reportType)
{
    auto* icon = new QLabel;
    icon->setObjectName(u"noReportsIcon"_s);
    paintEmptyIcon(*icon);
    QLabel* title = emptyLine(t(text::kNoReports), TextStyle::Lead, false, nullptr);
    title->setObjectName(u"noReportsTitle"_s);
    QLabel* hint = emptyLine(t(text::kNoReportsHint), TextStyle::Label, true, nullptr);
    hint->setObjectName(u"noReportsHint"_s);
    auto* stack = new QStackedWidget(m_pages);
    auto* empty = centredColumn({icon, title, hint}, stack, 12, 32);
    empty->setObjectName(u"emptyReports"_s);

    auto* model = new ReportListModel(this);
    auto* list = new VirtualRowList(*model, [this, reportType](int row, QWidget* parent) -> QWidget* {
        ReportCard* card = makeCard(reportType, row);
        card->setParent(parent);
        return card;
    }, stack);
    list->setObjectName(u"reportList"_s);
    list->setMargins({16, 16, 16, 16});
    list->setSpacing(12);

    stack->addWidget(empty);
    stack->addWidget(list);
    m_models.insert(reportType, model);
    m_lists.insert(reportType, list);
    m_listStacks.insert(reportType, stack);
    return stack;
}

ReportCard* ReportsContent::makeCard(const QString& reportType, int row)
{
    const AiReport& report = m_models.value(reportType)->rowAt(row);
    auto* card = new ReportCard(report, reportType, [this](const QUrl& url) { spawn(openUrlOrSay(this, m_opener, url), u"reports.link"_s); });
    card->setRegenerating(m_generating.contains(report.id));
    card->setExpanded(m_expanded.contains(report.id)); // a card made anew, or scrolled back to, stays open
    connect(card, &ReportCard::expandedChanged, this, [this, id = report.id](bool expanded) {
        if (expanded)
            m_expanded.insert(id);
        else
            m_expanded.remove(id);
    });
    connect(card, &ReportCard::regenerateRequested, this, [this, reportType, report] {
        spawn(regenerateReport(reportType, report), u"reports.regenerate"_s);
    });
    connect(card, &ReportCard::shareRequested, this, [this, reportType, report] { exportImage(report, reportType); });
    connect(card, &ReportCard::exportRequested, this, [this, reportType, report] { exportImage(report, reportType); });
    return card;
}

QCoro::Task<> ReportsContent::generateTodayReport()
{
    QJsonObject body;
    body.insert(u"type"_s, u"daily"_s);
    body.insert(u"date"_s, m_context.clock.now().date().toString(u"yyyy-MM-dd"_s));
    co_await runGeneration(kTodayMark, body);
}

QCoro::Task<> ReportsContent::regenerateReport(QString reportType, AiReport report)
{
    QJsonObject body;
    body.insert(u"type"_s, reportType);
    if (reportType == u"daily"_s)
        body.insert(u"date"_s, report.date);
    co_await runGeneration(report.id, body);
}

BackendClient* ReportsContent::accountClient() const
{
    BackendClient* client = m_context.backend ? m_context.backend() : nullptr;
    return client && client->hasAccount() ? client : nullptr;
}

QCoro::Task<> ReportsContent::runGeneration(QString mark, QJsonObject body)
{
    if (m_generating.contains(mark))
        co_return;
    BackendClient* client = accountClient();
    if (!client) {
        SnackBar::show(this, {t(text::kAiNeedsAccount), SnackMessage::Kind::Warning});
        co_return;
    }
    setGenerating(mark, true);
    QPointer<ReportsContent> self(this);
    Outcome outcome = Outcome::Failed;
    std::exception_ptr failure;
    try {
        const FunctionResponse response = co_await client->functions().invoke(kFunction, body, kGenerationTimeout);
        if (response.status == 200)
            outcome = Outcome::Success;
        else // another success code: no report was made
            failure = std::make_exception_ptr(std::runtime_error("HTTP " + std::to_string(response.status)));
    } catch (const BackendTimeoutError&) {
        outcome = Outcome::TimedOut;
    } catch (const BackendError& e) {
        if (!e.message().isEmpty()) // told by its message alone
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    showOutcome(outcome, failure);
    if (outcome == Outcome::Success)
        loadReports();
    setGenerating(mark, false);
    emit generationFinished(mark);
}

void ReportsContent::showOutcome(Outcome outcome, const std::exception_ptr& failure)
{
    switch (outcome) {
    case Outcome::Success:
        SnackBar::show(this, {t(text::kReportGenerated), SnackMessage::Kind::Success});
        break;
    case Outcome::TimedOut:
        SnackBar::show(this, {t(text::kReportTimedOut), SnackMessage::Kind::Warning});
        break;
    case Outcome::Failed:
        if (failure)
            SnackBar::error(this, t(text::kReportFailed) + (isZh() ? u"："_s : u": "_s), failure);
        else
            SnackBar::show(this, {t(text::kReportFailed), SnackMessage::Kind::Error});
        break;
    }
}

void ReportsContent::setGenerating(const QString& mark, bool on)
{
    if (on)
        m_generating.insert(mark);
    else
        m_generating.remove(mark);
    if (mark == kTodayMark) {
        refreshGenerateButton();
        return;
    }
    for (const QString& type : reportTypes()) {
        for (ReportCard* card : cards(type)) {
            if (card->report().id == mark)
                card->setRegenerating(on);
        }
    }
}

void ReportsContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshGenerateButton(); // signed in or out while away
}

void ReportsContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        relabel();
    } else if (event->type() == QEvent::PaletteChange) {
        for (QLabel* icon : m_pages->findChildren<QLabel*>(u"noReportsIcon"_s))
            paintEmptyIcon(*icon);
    }
}

void ReportsContent::paintEmptyIcon(QLabel& icon) const
{
    QColor faded = palette().color(QPalette::WindowText);
    faded.setAlphaF(0.3);
    icon.setPixmap(renderReportIcon(ReportIcon::Document, faded, 64, devicePixelRatioF()));
}

void ReportsContent::relabel()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, reportTypeLabel(reportTypes().at(i)));
    refreshGenerateButton();
    for (QLabel* title : m_pages->findChildren<QLabel*>(u"noReportsTitle"_s))
        title->setText(t(text::kNoReports));
    for (QLabel* hint : m_pages->findChildren<QLabel*>(u"noReportsHint"_s))
        hint->setText(t(text::kNoReportsHint));
}

void ReportsContent::refreshGenerateButton()
{
    const bool busy = m_generating.contains(kTodayMark);
    const bool offered = busy || accountClient();
    const QString label = t(busy ? text::kGenerating : text::kGenerateToday);
    m_generateLabel->setText(label);
    m_generate->setAccessibleName(label);
    m_generate->setEnabled(offered);
    setWorking(*m_generate, busy);
    m_generateIcon->setVisible(!busy);
    m_generateSpinner->setVisible(busy);
    setTone(*m_generateLabel, busy || !offered ? ColorRole::TextDim : ColorRole::Accent);
    m_needsAccount->setText(t(text::kAiNeedsAccount));
    m_needsAccount->setVisible(!offered);
}

std::optional<QString> ReportsContent::exportImage(const AiReport& report, const QString& reportType)
{
    // Built, laid out and painted off screen: no window is ever shown for it.
    ReportShareCard card(report, reportTypeLabel(reportType));
    card.layOut();
    const std::optional<QByteArray> png = ReportImageService::captureReportImage(
        {card.size(), [&card](QPainter& painter) { card.render(&painter, {}, {}, QWidget::DrawChildren); }});
    if (!png)
        return std::nullopt;
    const std::optional<QString> path =
        ReportImageService::saveReportImage(*png, m_context.clock.now(), m_options.imageFolder);
    if (!path) {
        SnackBar::show(this, {t(text::kImageNotSaved), SnackMessage::Kind::Error});
        return std::nullopt;
    }
    const QString folder = QFileInfo(*path).absolutePath();
    SnackBar::show(this, {t(text::kImageSaved), SnackMessage::Kind::Success, 6000, false, t(text::kOpenFolder),
                          [self = QPointer(this), folder] {
                              if (self)
                                  spawn(openFolderOrSay(self, self->m_opener, folder), u"reports.openFolder"_s);
                          }});
    return path;
}

} // namespace orvane
