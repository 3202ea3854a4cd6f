// Renders the shell, the limit alert, the notice banner and dialogs, the update dialog, the entry pages (sign-in,
// first-run guide, legal document), the shared components (day timeline, mini calendar, duration ticker, sunburst),
// the task page, the insights page, the AI reports page and its share card images, the title bar, the notifications
// page, the data section with the usage record editor, the settings screens, the account, devices and feedback
// sections and a gallery of the interface kit to PNG
// files for looking at: both languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]; ORVANE_SCREENSHOTS_ONLY=<part> renders only one
// part (tasks, data, insights, reports, settings, settings-page, account, goals, home) while working on it.
#include "cloud/backend/backend_client.h"
#include "cloud/backend/file_secret_store.h"
#include "core/clock.h"
#include "core/records/app_limit_notice.h"
#include "core/change_bus.h"
#include "core/sync_status.h"
#include "store/commands/notification_commands.h"
#include "store/queries/notifications_query.h"
#include "store/store_options.h"
#include "platform/foreground_source.h"
#include "platform/idle_source.h"
#include "tracking/app_limit_enforcer.h"
#include "tracking/usage_aggregator.h"
#include "tracking/usage_persistor.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/interactive_sunburst.h"
#include "ui/components/mini_calendar.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/components/timeline_content.h"
#include "ui/context/app_context.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/chip.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/kit/ring_painter.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/notice_banner.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/pages/notifications/notification_row.h"
#include "ui/pages/notifications/notifications_page.h"
#include "store/database_worker.h"
#include "ui/shell/full_app_bar.h"
#include "ui/shell/user_menu_button.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/pages/onboarding/scenario_step.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"
#include "ui/style/icons.h"
#include "ui/text/language.h"
#include "ui/tools/account_screenshots.h"
#include "ui/tools/data_screenshots.h"
#include "ui/tools/goal_screenshots.h"
#include "ui/tools/home_screenshots.h"
#include "ui/tools/insights_screenshots.h"
#include "ui/tools/report_screenshots.h"
#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"
#include "ui/tools/settings_page_screenshots.h"
#include "ui/tools/settings_screenshots.h"
#include "ui/tools/task_screenshots.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QCoroTimer>
#include <QTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <utility>
#include <vector>

using namespace orvane;
using namespace Qt::StringLiterals;

using namespace Qt::StringLiterals;

namespace {

// Stand-ins for the desktop and the tracking engine: the title bar only needs the app context to exist.
class NoForeground final : public ForegroundSource {
public:
    std::optional<ForegroundInfo> sample() override { return std::nullopt; }
};
class NoIdle final : public IdleSource {
public:
    std::optional<int> idleSeconds() override { return 0; }
};
class NoEnforcer final : public AppLimitEnforcer {
public:
    void start() override {}
    void stop() override {}
    void refreshRules() override {}
};
class ShownSyncStatus final : public SyncStatus {
public:
    std::optional<double> syncProgress() const override { return progress; }
    std::optional<QString> lastSyncError() const override { return error; }
    void set(std::optional<double> p, std::optional<QString> e)
    {
        progress = p;
        error = std::move(e);
        emit syncProgressChanged();
        emit lastSyncErrorChanged();
    }
    std::optional<double> progress;
    std::optional<QString> error;
};
class ShownProfile final : public UserMenuButton::ProfileState {
public:
    void set(std::optional<UserProfile> profile) { setValue(std::move(profile)); }

protected:
    QCoro::Task<std::optional<UserProfile>> build() override { co_return std::nullopt; }
};

// A card-like ring for the gallery.
class RingSample final : public QWidget {
public:
    explicit RingSample(double fraction) : m_fraction(fraction) { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        RingPainter{.stroke = 6, .inset = 2, .track = palette().color(QPalette::Mid), .color = palette().color(QPalette::Highlight)}
            .paint(painter, QRectF(rect()), m_fraction);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(qRound(m_fraction * 100)) + u"%"_s);
    }

private:
    double m_fraction;
};

// Every piece of the kit on one page.
QWidget* kitGallery(bool zh)
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* chips = new QWidget(page);
    auto* flow = new FlowLayout(8, 8, chips);
    const QStringList labels = zh ? QStringList{u"全部"_s, u"工作"_s, u"学习"_s, u"娱乐"_s, u"社交"_s, u"一个很长的分类名称"_s}
                                  : QStringList{u"All"_s, u"Work"_s, u"Study"_s, u"Entertainment"_s, u"Social"_s, u"A rather long category name"_s};
    const QRgb dots[] = {0, 0xFF2563EB, 0xFF4CAF50, 0xFFFF9800, 0xFFE91E63, 0xFF9C27B0};
    for (int i = 0; i < labels.size(); ++i) {
        auto* chip = new Chip(labels[i]);
        chip->setCheckable(true);
        chip->setChecked(i == 1);
        if (dots[i])
            chip->setDotColor(QColor::fromRgba(dots[i]));
        flow->addWidget(chip);
    }
    layout->addWidget(chips);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* segments = new SegmentedButton(zh ? QStringList{u"日"_s, u"周"_s, u"月"_s, u"年"_s}
                                            : QStringList{u"Day"_s, u"Week"_s, u"Month"_s, u"Year"_s});
    segments->setCurrentIndex(1);
    row->addWidget(segments);
    row->addWidget(new Pill(zh ? u"进行中"_s : u"Running"_s, QColor::fromRgba(0xFF2563EB)));
    row->addWidget(new Pill(zh ? u"已完成"_s : u"Completed"_s, QColor::fromRgba(0xFF4CAF50)));
    auto* solid = new Pill(u"NEW v1.4.0"_s, QColor::fromRgba(0xFF2563EB));
    solid->setSolid(true);
    row->addWidget(solid);
    auto* on = new ToggleSwitch;
    on->setChecked(true);
    row->addWidget(on);
    row->addWidget(new ToggleSwitch);
    row->addWidget(new RingSample(0.72));
    row->addWidget(new RingSample(0.3));
    row->addWidget(new BusySpinner(24));
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

using shots::finishOverlays;
using shots::save;
using shots::settle;

void clearNotifications(DatabaseWorker& store)
{
    for (const AppNotification& n : store.wait(NotificationsQuestion{}).notifications)
        store.wait(commands::DeleteNotification{*n.id});
}

AppNotification shownNotification(const QString& type, const QString& title, const QString& body, bool read, qint64 minutesAgo)
{
    AppNotification n;
    n.type = type;
    n.title = title;
    n.body = body;
    n.isRead = read;
    n.createdAt = QDateTime::currentDateTime().addSecs(-minutesAgo * 60);
    return n;
}

Notice makeNotice(const QString& id, NoticeType type, const QString& title, const QString& body, bool dismissible,
                  std::optional<QString> actionLabel = {})
{
    Notice notice;
    notice.id = id;
    notice.type = type;
    notice.title = title;
    notice.body = body;
    notice.isDismissible = dismissible;
    if (actionLabel) {
        notice.actionUrl = u"https://example.com/notice"_s;
        notice.actionLabel = actionLabel;
    }
    return notice;
}

// An update dialog brought to a state by a download that reports, finishes or fails as told.
AppUpdateDialog::Actions previewActions(AppUpdateDialog::State state)
{
    AppUpdateDialog::Actions actions;
    actions.canDownload = true;
    actions.download = [state](QString, std::function<void(double)> progress) -> QCoro::Task<QString> {
        return [](AppUpdateDialog::State wanted, std::function<void(double)> report) -> QCoro::Task<QString> {
            if (wanted == AppUpdateDialog::State::Error)
                throw std::runtime_error("The update's signature is not valid; the download was discarded");
            if (wanted == AppUpdateDialog::State::Downloading) {
                report(0.42);
                QTimer never;
                never.start(3'600'000);
                co_await never;
            }
            co_return u"/tmp/orvane-update.tar.gz"_s;
        }(state, progress);
    };
    return actions;
}

// A realistic working day: tasks, two devices' applications with idle gaps, and activity blocks.
QList<TimelineTrack> dayTracks(bool insights)
{
    const QDate day(2026, 3, 2);
    auto at = [&](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    const QColor task = QColor::fromRgba(0xFF2563EB);
    const QColor code = QColor::fromRgba(0xFF10B981);
    const QColor web = QColor::fromRgba(0xFF3B82F6);
    const QColor chat = QColor::fromRgba(0xFFF59E0B);
    const QColor fun = QColor::fromRgba(0xFFEC4899);
    const bool zh = isZh();
    const QString idle = u"idle"_s;
    auto event = [&](int h1, int m1, int h2, int m2, const QString& app, const QString& title, const QColor& color,
                     bool highlighted = false) {
        return TimeBlock(u"evt-%1%2"_s.arg(h1).arg(m1), at(h1, m1), at(h2, m2), app, color, title,
                         highlighted);
    };
    auto idleBlock = [&](int h1, int m1, int h2, int m2) {
        return TimeBlock(u"evt-idle-%1"_s.arg(h1), at(h1, m1), at(h2, m2), idle, Qt::gray, idle, false,
                         insights);
    };
    const QList<TimeBlock> laptop{
        event(8, 5, 8, 40, u"Mail"_s, zh ? u"收件箱 (12)"_s : u"Inbox (12)"_s, chat),
        event(8, 40, 10, 20, u"Code Editor"_s, u"timeline_content.cpp — orvane"_s, code, insights),
        idleBlock(10, 20, 10, 45),
        event(10, 45, 11, 5, u"Browser"_s, u"Qt Documentation — QPainterPath"_s, web, insights),
        event(11, 5, 11, 9, u"Terminal"_s, u"ninja -C build"_s, code),
        event(11, 9, 12, 30, u"Code Editor"_s, u"generic_timeline.h — orvane"_s, code, insights),
        idleBlock(12, 30, 13, 20),
        event(13, 20, 14, 0, u"Chat"_s, zh ? u"团队频道"_s : u"#team channel"_s, chat),
        event(14, 0, 16, 45, u"Code Editor"_s, u"interactive_sunburst.cpp — orvane"_s, code),
        event(16, 45, 17, 30, u"Video Player"_s, zh ? u"周末电影"_s : u"A weekend film"_s, fun),
    };
    const QList<TimeBlock> desktop{
        event(7, 30, 8, 0, u"Browser"_s, u"News"_s, web),
        event(9, 0, 9, 20, u"Spreadsheet"_s, zh ? u"预算 2026"_s : u"Budget 2026"_s, web),
        idleBlock(9, 20, 12, 0),
        event(12, 0, 12, 50, u"Browser"_s, u"Recipes"_s, web),
        event(19, 0, 21, 15, u"Game"_s, u"Chess"_s, fun),
    };
    const QIcon deviceIcon(renderIcon(IconName::Home, Qt::black, 14));
    if (insights)
        return {TimelineTrack(u"laptop"_s, u"laptop"_s, deviceIcon, laptop),
                TimelineTrack(u"desktop-pc"_s, u"desktop-pc"_s, deviceIcon, desktop)};
    const QList<TimeBlock> tasks{
        TimeBlock(u"sess-1"_s, at(8, 40), at(12, 30),
                  zh ? u"时间线组件"_s : u"Timeline component"_s, task),
        TimeBlock(u"sess-2"_s, at(14, 0), at(16, 45),
                  zh ? u"旭日图"_s : u"Sunburst chart"_s, task),
    };
    const QList<TimeBlock> activity{
        TimeBlock(u"ab-1"_s, at(8, 5), at(8, 40), zh ? u"沟通"_s : u"Communication"_s,
                  chat, zh ? u"处理邮件"_s : u"Answering mail"_s),
        TimeBlock(u"ab-2"_s, at(8, 40), at(12, 30), zh ? u"深度工作"_s : u"Deep work"_s,
                  code, zh ? u"编写时间线的绘制与缩放"_s : u"Writing the timeline's painting and zoom"_s),
        TimeBlock(u"ab-3"_s, at(14, 0), at(16, 45), zh ? u"深度工作"_s : u"Deep work"_s,
                  code, zh ? u"旭日图"_s : u"Sunburst chart"_s),
    };
    return {TimelineTrack(u"manual"_s, zh ? u"任务"_s : u"Tasks"_s,
                          QIcon(renderIcon(IconName::CheckCircle, Qt::black, 14)), tasks, true),
            TimelineTrack(u"dev-laptop"_s, u"laptop"_s, deviceIcon, laptop),
            TimelineTrack(u"activity"_s, zh ? u"活动"_s : u"Activity"_s,
                          QIcon(renderIcon(IconName::Insights, Qt::black, 14)), activity)};
}

// Moves the pointer over the timeline's content, as a hover would.
void hoverTimeline(GenericTimeline& timeline, QPoint contentPos)
{
    QMouseEvent move(QEvent::MouseMove, contentPos, timeline.content()->mapToGlobal(contentPos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(timeline.content(), &move);
}

// A day of usage by type with its applications, the idle row last.
QList<CategoryBreakdown> usageBreakdown()
{
    const bool zh = isZh();
    auto app = [](const char* name, qint64 seconds) {
        return ItemBreakdown{QString::fromUtf8(name), QString::fromUtf8(name), seconds, {}};
    };
    return {
        {u"work"_s, zh ? u"工作"_s : u"Work"_s, 5 * 3600 + 20 * 60,
         QColor::fromRgba(0xFF10B981),
         {app("Code Editor", 3 * 3600 + 50 * 60), app("Terminal", 50 * 60), app("Spreadsheet", 40 * 60)}},
        {u"communication"_s, zh ? u"沟通"_s : u"Communication"_s, 95 * 60,
         QColor::fromRgba(0xFFF59E0B), {app("Mail", 35 * 60), app("Chat", 60 * 60)}},
        {u"browsing"_s, zh ? u"浏览"_s : u"Browsing"_s, 70 * 60,
         QColor::fromRgba(0xFF3B82F6), {app("Browser", 70 * 60)}},
        {u"entertainment"_s, zh ? u"娱乐"_s : u"Entertainment"_s, 3 * 3600 + 60,
         QColor::fromRgba(0xFFEC4899), {app("Video Player", 45 * 60), app("Game", 2 * 3600 + 16 * 60)}},
        {u"idle"_s, zh ? u"空闲"_s : u"Idle"_s, 50 * 60,
         QColor::fromRgba(0xFF9E9E9E), {}, true},
    };
}

bool saveComponents(const QString& folder, const QString& tag, const Clock& clock)
{
    bool ok = true;
    {
        QWidget page;
        page.setAutoFillBackground(true);
        page.resize(760, 320);
        const auto subtitle = [](int n) {
            return isZh() ? u"%1 个类别"_s.arg(n) : u"%1 categories"_s.arg(n);
        };
        auto* chart = new InteractiveSunburst(clock, usageBreakdown(), QString(), subtitle, &page);
        chart->setGeometry(10, 10, 300, 300);
        auto* hovered = new InteractiveSunburst(clock, usageBreakdown(), QString(), subtitle, &page);
        hovered->setGeometry(320, 10, 300, 300);
        auto* empty = new InteractiveSunburst(clock, {}, isZh() ? u"暂无数据"_s : u"No data yet"_s,
                                              subtitle, &page);
        empty->setGeometry(630, 10, 120, 300);
        page.show();
        settle();
        // Point at the inner ring, at the Code Editor's arc.
        const QPointF inner = hovered->chartRect().center() + QPointF(45, -120);
        QMouseEvent move(QEvent::MouseMove, inner, hovered->mapToGlobal(inner), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
        ok &= save(page, u"%1/sunburst-%2.png"_s.arg(folder, tag));
    }
    {
        // The calendar on a page background, as the home top bar's pop-up shows it; today is marked too.
        QWidget page;
        page.setAutoFillBackground(true);
        auto* calendar = new MiniCalendar(clock, clock.now().addDays(-3), [](const QDateTime&) {}, &page);
        calendar->move(20, 20);
        auto* running = new TaskDurationTicker(clock, 5 * 3600 + 7 * 60 + 42, true, clock.now(), std::nullopt, &page);
        running->move(20, calendar->sizeHint().height() + 40);
        const QFont large = textStyleFont(TaskDurationTicker::defaultStyle(), TextStyle::Figure);
        auto* stopped = new TaskDurationTicker(clock, 360000, false, clock.now(), large, &page);
        stopped->move(160, calendar->sizeHint().height() + 32);
        page.resize(calendar->sizeHint().width() + 120, calendar->sizeHint().height() + 90);
        page.show();
        ok &= save(page, u"%1/calendar-ticker-%2.png"_s.arg(folder, tag));
    }
    {
        QWidget window;
        window.resize(900, 640);
        auto* timeline = new GenericTimeline(dayTracks(false), true, &window);
        timeline->setGeometry(window.rect());
        window.show();
        settle();
        timeline->scrollArea()->verticalScrollBar()->setValue(7 * 60 + 30);
        settle();
        hoverTimeline(*timeline, QPoint(400, 10 * 60 + 30));
        ok &= save(window, u"%1/timeline-vertical-%2.png"_s.arg(folder, tag));
    }
    {
        QWidget window;
        window.resize(1100, 300);
        auto* timeline = new GenericTimeline(dayTracks(true), false, &window);
        timeline->setGeometry(window.rect());
        window.show();
        settle();
        timeline->scrollArea()->horizontalScrollBar()->setValue(7 * 60);
        settle();
        ok &= save(window, u"%1/timeline-horizontal-%2.png"_s.arg(folder, tag));
        hoverTimeline(*timeline, QPoint(15 * 60, 90));
        ok &= save(window, u"%1/timeline-horizontal-hover-%2.png"_s.arg(folder, tag));
        // Zoomed all the way out (Ctrl + wheel down): the whole day in view, short events as thin blocks.
        QWidget* viewport = timeline->scrollArea()->viewport();
        for (int step = 0; step < 15; ++step) {
            QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        ok &= save(window, u"%1/timeline-horizontal-day-%2.png"_s.arg(folder, tag));
    }
    return ok;
}


} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"screenshots"_s;
    QDir().mkpath(folder);

    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = {{"wide", 1280, 800}, {"narrow", 700, 800}};
    const AppLimitNotice notices[] = {
        {u"warning"_s, u"code"_s, 50, 10},
        {u"limit"_s, u"category:entertainment"_s, 125, 0},
        {u"time_window"_s, u"www.example.com"_s, 0, 0},
    };

    // The entry pages read and write settings and caches: keep them away from the real user's files.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir scratch;
    SystemClock clock;
    StoreOptions storeOptions;
    storeOptions.dataFolder = scratch.path();
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, storeOptions);
    LocaleNotifier locale(worker);
    ThemeModeNotifier themeMode(worker);
    FileSecretStore secrets(scratch.path());
    // Pointed nowhere: the pages are only shown, nothing is sent.
    BackendClient backend(BackendConfig::make(u"http://127.0.0.1:9"_s, u"key"_s), secrets,
                          clock, worker.dataGeneration());
    NoForeground foreground;
    NoIdle idle;
    NoEnforcer enforcer;
    UsageAggregator aggregator(foreground, idle, clock, worker.dataGeneration(), u"linux-shots"_s, u"desk"_s, {});
    UsagePersistor persistor(worker, clock, scratch.filePath(u"spool"_s));
    AppContext context(clock, worker, aggregator, persistor, u"linux-shots"_s, enforcer, bus);
    ShownSyncStatus syncStatus;
    context.setSyncStatus(&syncStatus);
    ShownProfile profile;
    profile.set(UserProfile{u"u1"_s, {}, u"ann"_s, u"Ann Lee"_s, std::nullopt, false});
    context.setUserProfile(&profile);
    context.setAvailableUpdate(UpdateInfo{u"1.4.0"_s, u"https://example.com/orvane-1.4.0"_s});

    const LegalDocumentCache legalCache(scratch.path());
    for (const Language language : {Language::English, Language::Chinese}) {
        legalCache.write(LegalDocumentKind::PrivacyPolicy, language,
                         {language == Language::Chinese ? u"隐私政策"_s : u"Privacy Policy"_s,
                          u"# Privacy Policy\n\nOrvane keeps your usage data **on this device**. "
                           "With cloud sync on, the synced tables go to your account.\n\n"
                           "## What we collect\n\n- Application and website names\n- Time spent\n\n"
                           "Questions: [contact us](https://example.com/contact). <b>raw html</b>"_s,
                          u"1.2"_s});
    }

    bool ok = true;
    for (const Language language : {Language::English, Language::Chinese}) {
        setActiveLanguage(language);
        const QString lang = language == Language::Chinese ? u"zh"_s : u"en"_s;
        for (const bool dark : {false, true}) {
            AppTheme::apply(app, dark);
            const QString theme = dark ? u"dark"_s : u"light"_s;
            const QString suffix = theme + QLatin1Char('-') + lang;
            // The pages that have their own renderer; ORVANE_SCREENSHOTS_ONLY=<name> renders just one of them.
            const std::vector<std::pair<QString, std::function<bool()>>> parts{
                {u"tasks"_s, [&] { return renderTaskPages(folder, suffix); }},
                {u"data"_s, [&] { return renderDataPages(folder, suffix); }},
                {u"insights"_s, [&] { return renderInsightsPages(folder, suffix); }},
                {u"home"_s, [&] { return renderHomePages(folder, suffix, aggregator, save); }},
                {u"reports"_s, [&] { return renderReportPages(folder, suffix, context, save); }},
                {u"settings"_s, [&] { return renderSettingsScreens(folder, suffix, aggregator, persistor, enforcer); }},
                {u"settings-page"_s, [&] { return renderSettingsPages(folder, suffix, context, save); }},
                {u"account"_s, [&] { return renderAccountPages(folder, suffix, context); }},
                {u"goals"_s, [&] { return renderGoalPages(folder, suffix); }},
            };
            const QString only = qEnvironmentVariable("ORVANE_SCREENSHOTS_ONLY");
            if (!only.isEmpty()) {
                for (const auto& [name, render] : parts) {
                    if (name == only)
                        ok &= render();
                }
                continue;
            }
            for (const Size& size : sizes) {
                AppShell shell;
                shell.resize(size.width, size.height);
                shell.show();
                for (int index = 0; index < 5; ++index) {
                    shell.selectDestination(index);
                    const QString page = QString::fromLatin1(shellDestinations()[index].pageViewName);
                    ok &= save(shell, u"%1/shell-%2-%3-%4-%5.png"_s
                                          .arg(folder, page, QString::fromLatin1(size.name), theme, lang));
                }
            }
            for (const Size& size : sizes) {
                const QString tag = u"%1-%2-%3"_s.arg(QString::fromLatin1(size.name), theme, lang);
                LoginPage login(&backend, clock, nullptr);
                login.resize(size.width, size.height);
                login.show();
                ok &= save(login, u"%1/login-form-%2.png"_s.arg(folder, tag));
                login.consent()->setChecked(true);
                ok &= save(*login.consent(), u"%1/login-consent-ticked-%2.png"_s.arg(folder, tag));
                login.emailField()->setText(u"ann@example"_s);
                login.signInButton()->click();
                ok &= save(login, u"%1/login-error-%2.png"_s.arg(folder, tag));

                VerificationWaitingView waiting;
                waiting.setEmail(u"ann@example.com"_s);
                waiting.resize(420, 520);
                waiting.show();
                ok &= save(waiting, u"%1/login-waiting-%2.png"_s.arg(folder, tag));

                OnboardingPage guide({worker, locale, themeMode, &backend, clock}, [] {});
                guide.resize(size.width, size.height);
                guide.show();
                for (int step = 0; step < OnboardingPage::kStepCount; ++step) {
                    guide.goToStep(step);
                    ok &= save(guide, u"%1/onboarding-step%2-%3.png"_s.arg(folder, QString::number(step), tag));
                }
                // One card picked, then another: only the last one is highlighted.
                guide.goToStep(1);
                guide.scenarioStep()->card(u"worker"_s)->click();
                guide.goToStep(1);
                guide.scenarioStep()->card(u"student"_s)->click();
                guide.goToStep(1);
                ok &= save(guide, u"%1/onboarding-scenario-picked-again-%2.png"_s.arg(folder, tag));

                LegalPage legal(LegalDocumentKind::PrivacyPolicy, &backend, scratch.path());
                legal.resize(size.width, size.height);
                legal.show();
                ok &= save(legal, u"%1/legal-%2.png"_s.arg(folder, tag));
            }
            {
                const bool zh = language == Language::Chinese;
                {
                    RemoteConfigController config([] { return static_cast<BackendClient*>(nullptr); });
                    NoticeController controller([] { return static_cast<BackendClient*>(nullptr); }, config, clock);
                    NoticeBanner banner(controller, DesktopUrlOpener::instance());
                    banner.showNotices(
                        {makeNotice(u"_maintenance"_s, NoticeType::maintenance, zh ? u"系统维护中"_s : u"System Maintenance"_s,
                                    zh ? u"系统正在维护中，部分功能可能暂时不可用。"_s
                                       : u"System is under maintenance. Some features may be temporarily unavailable."_s,
                                    false),
                         makeNotice(u"a"_s, NoticeType::announcement, zh ? u"新功能上线"_s : u"New: weekly reports"_s,
                                    zh ? u"每周报告现已推出，打开洞察页查看。这是一段很长的说明文字，用来检查两行之后是否会以省略号截断显示。"_s
                                       : u"Weekly reports are here. Open the insights page to see yours. This is a long "
                                         u"text to check that the body is cut after two lines with an ellipsis at the end "
                                         u"of the second line, however wide the window is."_s,
                                    true, zh ? u"查看"_s : u"Read more"_s),
                         makeNotice(u"t"_s, NoticeType::tip, zh ? u"小提示"_s : u"Tip"_s,
                                    zh ? u"按住 Ctrl 滚动可以缩放时间轴。"_s : u"Hold Ctrl and scroll to zoom the timeline."_s,
                                    true)});
                    for (const Size& size : sizes) {
                        banner.show();
                        banner.resize(size.width, banner.heightForWidth(size.width));
                        ok &= save(banner, u"%1/notice-banner-%2-%3-%4.png"_s.arg(folder, QString::fromLatin1(size.name),
                                                                              theme, lang));
                    }
                }
                {
                    Notice upgrade = makeNotice(u"_forced_upgrade"_s, NoticeType::forcedUpgrade,
                                                zh ? u"需要更新"_s : u"Update Required"_s,
                                                zh ? u"您的版本过旧（v1.0.0），请更新到最新版本以继续使用。"_s
                                                   : u"Your version (v1.0.0) is outdated. Please update to the latest version."_s,
                                                false, zh ? u"立即更新"_s : u"Update Now"_s);
                    // Each dialog in its overlay over an empty window, as the app shows it.
                    const auto shoot = [&](QWidget* content, bool dismissible, const QString& name) {
                        QWidget window;
                        window.resize(900, 640);
                        window.show();
                        Overlay* overlay = Overlay::open(&window, content, {.dismissible = dismissible});
                        ok &= save(window, u"%1/%2-%3-%4.png"_s.arg(folder, name, theme, lang));
                        overlay->finish();
                        settle();
                    };
                    shoot(new ForcedUpgradeDialog(upgrade, DesktopUrlOpener::instance()), false, u"forced-upgrade"_s);
                    upgrade.actionUrl.reset();
                    shoot(new ForcedUpgradeDialog(upgrade, DesktopUrlOpener::instance()), false,
                          u"forced-upgrade-nourl"_s);

                    const Notice whatsNew = makeNotice(
                        u"w"_s, NoticeType::whatsNew, zh ? u"1.5 版更新内容"_s : u"What's new in 1.5"_s,
                        zh ? u"## 亮点\n\n- **每周报告**：一目了然\n- 更快的同步\n\n<b>原始 HTML</b> 以文字显示。"_s
                           : u"## Highlights\n\n- **Weekly reports** at a glance\n- Faster sync\n\n"
                             u"<b>raw html</b> stays text. [Release notes](https://example.com/notes)"_s,
                        true);
                    shoot(new WhatsNewDialog(whatsNew, {}, DesktopUrlOpener::instance()), true, u"whats-new"_s);
                }
                for (const auto& [state, name] : {std::pair{AppUpdateDialog::State::Idle, "idle"},
                                                  std::pair{AppUpdateDialog::State::Downloading, "downloading"},
                                                  std::pair{AppUpdateDialog::State::Done, "done"},
                                                  std::pair{AppUpdateDialog::State::Error, "error"}}) {
                    QWidget window;
                    window.resize(900, 640);
                    window.show();
                    auto* update = new AppUpdateDialog(u"https://example.com/orvane.tar.gz"_s, u"1.5.0"_s,
                                                       previewActions(state));
                    Overlay* overlay = Overlay::open(&window, update, {});
                    if (state != AppUpdateDialog::State::Idle)
                        update->findChild<QPushButton*>(u"updateNowButton"_s)->click();
                    ok &= save(window, u"%1/update-dialog-%2-%3-%4.png"_s.arg(folder, QString::fromLatin1(name), theme, lang));
                    overlay->finish(); // a download still waiting drops its result
                    settle();
                }
            }
            {
                clearNotifications(worker);
                const bool zh = language == Language::Chinese;
                const QList<AppNotification> shown = {
                    shownNotification(u"daily_summary"_s, zh ? u"今日摘要"_s : u"Your day in review"_s,
                                      zh ? u"今天你专注了 6 小时 12 分钟，比昨天多 40 分钟。最常用的应用是代码编辑器。"_s
                                         : u"You focused for 6 h 12 min today, 40 min more than yesterday. Your most used app was the code editor, followed by the browser and the terminal."_s,
                                      false, 12),
                    shownNotification(u"goal_achieved"_s, zh ? u"目标达成：每天阅读"_s : u"Goal achieved: Read every day"_s,
                                      zh ? u"你已连续 7 天完成目标。"_s : u"You met this goal 7 days in a row."_s, false, 95),
                    shownNotification(u"focus_reminder"_s, zh ? u"该休息一下了"_s : u"Time for a break"_s,
                                      zh ? u"你已经连续工作 90 分钟。"_s : u"You have been working for 90 minutes straight."_s, true, 60 * 26),
                    shownNotification(u"custom"_s, u"<b>Plain</b> & text"_s, u"Line one\nline two"_s, true, 60 * 24 * 5),
                };
                worker.wait(seed::Notifications{shown});
                for (const Size& size : sizes) {
                    const QString tag = u"%1-%2-%3"_s.arg(QString::fromLatin1(size.name), theme, lang);
                    NotificationsPage notifications({worker, clock});
                    notifications.resize(size.width, size.height);
                    notifications.show();
                    shots::settleJobs(worker);
                    ok &= save(notifications, u"%1/notifications-%2.png"_s.arg(folder, tag));
                    if (NotificationRow* first = notifications.rowFor(*notifications.notifications().first().id)) {
                        QMouseEvent press(QEvent::MouseButtonPress, QPointF(first->width() - 20, 20), first->mapToGlobal(QPointF(first->width() - 20, 20)),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(first, &press);
                        const QPointF to(first->width() * 0.7, 20);
                        QMouseEvent move(QEvent::MouseMove, to, first->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(first, &move);
                        ok &= save(notifications, u"%1/notifications-swiping-%2.png"_s.arg(folder, tag));
                        first->resetSwipe();
                    }
                }
                clearNotifications(worker);
                NotificationsPage empty({worker, clock});
                empty.resize(700, 500);
                empty.show();
                shots::settleJobs(worker);
                ok &= save(empty, u"%1/notifications-empty-%2-%3.png"_s.arg(folder, theme, lang));

                // The title bar over the shell: signed in, an update, unread notifications and each sync state.
                for (const bool failed : {false, true}) {
                    seed::Notifications unread;
                    for (int i = 0; i < 12; ++i)
                        unread.notifications.append(shownNotification(u"custom"_s, u"n"_s, u""_s, false, i));
                    worker.wait(unread);
                    QWidget frame;
                    auto* frameLayout = new QVBoxLayout(&frame);
                    frameLayout->setContentsMargins(0, 0, 0, 0);
                    frameLayout->setSpacing(0);
                    auto* bar = new FullAppBar(context, [](QWidget* page) { delete page; }, &frame);
                    frameLayout->addWidget(bar);
                    auto* shell = new AppShell(&frame);
                    frameLayout->addWidget(shell, 1);
                    syncStatus.set(failed ? std::nullopt : std::optional(0.4),
                                   failed ? std::optional(u"Network unreachable"_s) : std::nullopt);
                    frame.resize(1280, 800);
                    frame.show();
                    ok &= save(frame, u"%1/titlebar-%2-%3-%4.png"_s.arg(folder, failed ? u"syncfailed"_s : u"syncing"_s, theme, lang));
                    bar->userMenu()->openMenu();
                    settle();
                    if (QWidget* popup = QApplication::activePopupWidget()) {
                        ok &= save(*popup, u"%1/titlebar-usermenu-%2-%3.png"_s.arg(folder, theme, lang));
                        popup->close();
                    }
                    clearNotifications(worker);
                }
                syncStatus.set(std::nullopt, std::nullopt);

                // The kit: the gallery, a snack bar with an action, an error one, a date picker and a sheet.
                QWidget galleryFrame;
                auto* galleryLayout = new QVBoxLayout(&galleryFrame);
                galleryLayout->setContentsMargins(0, 0, 0, 0);
                galleryLayout->addWidget(kitGallery(zh));
                galleryFrame.resize(900, 560);
                galleryFrame.show();
                SnackBar::show(&galleryFrame, {zh ? u"已删除任务「写周报」"_s : u"Deleted task \"Write weekly report\""_s,
                                               SnackMessage::Kind::Info, 60000, false, zh ? u"撤销"_s : u"Undo"_s, [] {}});
                ok &= save(galleryFrame, u"%1/kit-gallery-%2-%3.png"_s.arg(folder, theme, lang));
                SnackBar::of(&galleryFrame).dismiss();
                SnackBar::error(&galleryFrame, zh ? u"保存失败："_s : u"Save failed: "_s,
                                std::runtime_error("database is locked"));
                ok &= save(galleryFrame, u"%1/kit-snack-error-%2-%3.png"_s.arg(folder, theme, lang));
                SnackBar::of(&galleryFrame).dismiss();
                {
                    auto picking = standardDateTimePicker().pickDate(&galleryFrame, QDate(2026, 3, 10), {}, {});
                    ok &= save(galleryFrame, u"%1/kit-date-picker-%2-%3.png"_s.arg(folder, theme, lang));
                    finishOverlays(galleryFrame);
                    settle();
                }
                {
                    auto picking = standardDateTimePicker().pickTime(&galleryFrame, QTime(9, 30));
                    ok &= save(galleryFrame, u"%1/kit-time-picker-%2-%3.png"_s.arg(folder, theme, lang));
                    finishOverlays(galleryFrame);
                    settle();
                }
                auto* sheetContent = new QWidget;
                auto* sheetLayout = new QVBoxLayout(sheetContent);
                auto* sheetTitle = new QLabel(zh ? u"筛选任务"_s : u"Filter tasks"_s);
                sheetLayout->addWidget(sheetTitle);
                sheetLayout->addWidget(kitGallery(zh));
                Overlay::open(&galleryFrame, sheetContent, {.kind = Overlay::Kind::Sheet, .maxWidth = 0, .draggable = true,
                                                            .minHeight = 0.4, .maxHeight = 0.9});
                ok &= save(galleryFrame, u"%1/kit-sheet-%2-%3.png"_s.arg(folder, theme, lang));
                finishOverlays(galleryFrame);
                settle();
            }
            ok &= saveComponents(folder, suffix, clock);
            for (const auto& part : parts)
                ok &= part.second();
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, u"%1/limit-alert-%2-%3-%4.png"_s.arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
