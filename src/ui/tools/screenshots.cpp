// Renders the shell, the limit alert, the entry pages (sign-in, first-run guide, legal document) and the shared
// components (day timeline, mini calendar, duration ticker, sunburst) to PNG files for looking at: both
// languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]
#include "cloud/backend/backend_client.h"
#include "cloud/backend/file_secret_store.h"
#include "core/clock.h"
#include "core/records/app_limit_notice.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/interactive_sunburst.h"
#include "ui/components/mini_calendar.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/components/timeline_content.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "platform/foreground_source.h"
#include "platform/idle_source.h"
#include "tracking/usage_aggregator.h"
#include "core/sync_event_bus.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/home/home_goals.h"
#include "ui/pages/home/home_page.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"
#include "ui/style/icons.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace orvane;

using namespace Qt::StringLiterals;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool save(QWidget& widget, const QString& path)
{
    settle();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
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
    const QString idle = QStringLiteral("idle");
    auto event = [&](int h1, int m1, int h2, int m2, const QString& app, const QString& title, const QColor& color,
                     bool highlighted = false) {
        return TimeBlock(QStringLiteral("evt-%1%2").arg(h1).arg(m1), at(h1, m1), at(h2, m2), app, color, title,
                         highlighted);
    };
    auto idleBlock = [&](int h1, int m1, int h2, int m2) {
        return TimeBlock(QStringLiteral("evt-idle-%1").arg(h1), at(h1, m1), at(h2, m2), idle, Qt::gray, idle, false,
                         insights);
    };
    const QList<TimeBlock> laptop{
        event(8, 5, 8, 40, QStringLiteral("Mail"), zh ? QStringLiteral("收件箱 (12)") : QStringLiteral("Inbox (12)"), chat),
        event(8, 40, 10, 20, QStringLiteral("Code Editor"), QStringLiteral("timeline_content.cpp — orvane"), code, insights),
        idleBlock(10, 20, 10, 45),
        event(10, 45, 11, 5, QStringLiteral("Browser"), QStringLiteral("Qt Documentation — QPainterPath"), web, insights),
        event(11, 5, 11, 9, QStringLiteral("Terminal"), QStringLiteral("ninja -C build"), code),
        event(11, 9, 12, 30, QStringLiteral("Code Editor"), QStringLiteral("generic_timeline.h — orvane"), code, insights),
        idleBlock(12, 30, 13, 20),
        event(13, 20, 14, 0, QStringLiteral("Chat"), zh ? QStringLiteral("团队频道") : QStringLiteral("#team channel"), chat),
        event(14, 0, 16, 45, QStringLiteral("Code Editor"), QStringLiteral("interactive_sunburst.cpp — orvane"), code),
        event(16, 45, 17, 30, QStringLiteral("Video Player"), zh ? QStringLiteral("周末电影") : QStringLiteral("A weekend film"), fun),
    };
    const QList<TimeBlock> desktop{
        event(7, 30, 8, 0, QStringLiteral("Browser"), QStringLiteral("News"), web),
        event(9, 0, 9, 20, QStringLiteral("Spreadsheet"), zh ? QStringLiteral("预算 2026") : QStringLiteral("Budget 2026"), web),
        idleBlock(9, 20, 12, 0),
        event(12, 0, 12, 50, QStringLiteral("Browser"), QStringLiteral("Recipes"), web),
        event(19, 0, 21, 15, QStringLiteral("Game"), QStringLiteral("Chess"), fun),
    };
    const QIcon deviceIcon(renderIcon(IconName::Home, Qt::black, 14));
    if (insights)
        return {TimelineTrack(QStringLiteral("laptop"), QStringLiteral("laptop"), deviceIcon, laptop),
                TimelineTrack(QStringLiteral("desktop-pc"), QStringLiteral("desktop-pc"), deviceIcon, desktop)};
    const QList<TimeBlock> tasks{
        TimeBlock(QStringLiteral("sess-1"), at(8, 40), at(12, 30),
                  zh ? QStringLiteral("时间线组件") : QStringLiteral("Timeline component"), task),
        TimeBlock(QStringLiteral("sess-2"), at(14, 0), at(16, 45),
                  zh ? QStringLiteral("旭日图") : QStringLiteral("Sunburst chart"), task),
    };
    const QList<TimeBlock> activity{
        TimeBlock(QStringLiteral("ab-1"), at(8, 5), at(8, 40), zh ? QStringLiteral("沟通") : QStringLiteral("Communication"),
                  chat, zh ? QStringLiteral("处理邮件") : QStringLiteral("Answering mail")),
        TimeBlock(QStringLiteral("ab-2"), at(8, 40), at(12, 30), zh ? QStringLiteral("深度工作") : QStringLiteral("Deep work"),
                  code, zh ? QStringLiteral("编写时间线的绘制与缩放") : QStringLiteral("Writing the timeline's painting and zoom")),
        TimeBlock(QStringLiteral("ab-3"), at(14, 0), at(16, 45), zh ? QStringLiteral("深度工作") : QStringLiteral("Deep work"),
                  code, zh ? QStringLiteral("旭日图") : QStringLiteral("Sunburst chart")),
    };
    return {TimelineTrack(QStringLiteral("manual"), zh ? QStringLiteral("任务") : QStringLiteral("Tasks"),
                          QIcon(renderIcon(IconName::CheckCircle, Qt::black, 14)), tasks, true),
            TimelineTrack(QStringLiteral("dev-laptop"), QStringLiteral("laptop"), deviceIcon, laptop),
            TimelineTrack(QStringLiteral("activity"), zh ? QStringLiteral("活动") : QStringLiteral("Activity"),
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
        {QStringLiteral("work"), zh ? QStringLiteral("工作") : QStringLiteral("Work"), 5 * 3600 + 20 * 60,
         QColor::fromRgba(0xFF10B981),
         {app("Code Editor", 3 * 3600 + 50 * 60), app("Terminal", 50 * 60), app("Spreadsheet", 40 * 60)}},
        {QStringLiteral("communication"), zh ? QStringLiteral("沟通") : QStringLiteral("Communication"), 95 * 60,
         QColor::fromRgba(0xFFF59E0B), {app("Mail", 35 * 60), app("Chat", 60 * 60)}},
        {QStringLiteral("browsing"), zh ? QStringLiteral("浏览") : QStringLiteral("Browsing"), 70 * 60,
         QColor::fromRgba(0xFF3B82F6), {app("Browser", 70 * 60)}},
        {QStringLiteral("entertainment"), zh ? QStringLiteral("娱乐") : QStringLiteral("Entertainment"), 3 * 3600 + 60,
         QColor::fromRgba(0xFFEC4899), {app("Video Player", 45 * 60), app("Game", 2 * 3600 + 16 * 60)}},
        {QStringLiteral("idle"), zh ? QStringLiteral("空闲") : QStringLiteral("Idle"), 50 * 60,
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
            return isZh() ? QStringLiteral("%1 个类别").arg(n) : QStringLiteral("%1 categories").arg(n);
        };
        auto* chart = new InteractiveSunburst(clock, usageBreakdown(), QString(), subtitle, &page);
        chart->setGeometry(10, 10, 300, 300);
        auto* hovered = new InteractiveSunburst(clock, usageBreakdown(), QString(), subtitle, &page);
        hovered->setGeometry(320, 10, 300, 300);
        auto* empty = new InteractiveSunburst(clock, {}, isZh() ? QStringLiteral("暂无数据") : QStringLiteral("No data yet"),
                                              subtitle, &page);
        empty->setGeometry(630, 10, 120, 300);
        page.show();
        settle();
        // Point at the inner ring, at the Code Editor's arc.
        const QPointF inner = hovered->chartRect().center() + QPointF(45, -120);
        QMouseEvent move(QEvent::MouseMove, inner, hovered->mapToGlobal(inner), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
        ok &= save(page, QStringLiteral("%1/sunburst-%2.png").arg(folder, tag));
    }
    {
        // The calendar on a page background, as the home top bar's pop-up shows it; today is marked too.
        QWidget page;
        page.setAutoFillBackground(true);
        auto* calendar = new MiniCalendar(clock, clock.now().addDays(-3), [](const QDateTime&) {}, &page);
        calendar->move(20, 20);
        auto* running = new TaskDurationTicker(clock, 5 * 3600 + 7 * 60 + 42, true, clock.now(), std::nullopt, &page);
        running->move(20, calendar->sizeHint().height() + 40);
        QFont large = TaskDurationTicker::defaultStyle();
        large.setPixelSize(28);
        auto* stopped = new TaskDurationTicker(clock, 360000, false, clock.now(), large, &page);
        stopped->move(160, calendar->sizeHint().height() + 32);
        page.resize(calendar->sizeHint().width() + 120, calendar->sizeHint().height() + 90);
        page.show();
        ok &= save(page, QStringLiteral("%1/calendar-ticker-%2.png").arg(folder, tag));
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
        ok &= save(window, QStringLiteral("%1/timeline-vertical-%2.png").arg(folder, tag));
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
        ok &= save(window, QStringLiteral("%1/timeline-horizontal-%2.png").arg(folder, tag));
        hoverTimeline(*timeline, QPoint(15 * 60, 90));
        ok &= save(window, QStringLiteral("%1/timeline-horizontal-hover-%2.png").arg(folder, tag));
    }
    return ok;
}


// A clock that stays where the tool puts it (timers still run on the event loop).
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now) : m_now(now.toMSecsSinceEpoch()) {}
    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<Timer> createTimer() const override { return SystemClock().createTimer(); }
    void set(const QDateTime& at) { m_now = at.toMSecsSinceEpoch(); }

private:
    qint64 m_now;
};

class NoForeground final : public ForegroundSource {
public:
    std::optional<ForegroundInfo> sample() override { return std::nullopt; }
};

class NoIdle final : public IdleSource {
public:
    std::optional<int> idleSeconds() override { return 0; }
};

// A heavy working day: about 1,000 events on three devices, categories and todos with sessions, one task running
// since 15:40, and a few applications without a category.
void fillHomeDay(SqliteService& store, ManualClock& clock, const QDate& day)
{
    struct App {
        const char* key;
        const char* name;
        const char* type;
        const char* title;
    };
    const App apps[] = {{"code", "Code Editor", "work", "home_page.cpp — orvane"},
                        {"konsole", "Terminal", "work", "ninja -C build"},
                        {"firefox", "Firefox", "browsing", "Qt documentation — QDateTime"},
                        {"slack", "Chat", "communication", "#team channel"},
                        {"thunderbird", "Mail", "communication", "Inbox (12)"},
                        {"spotify", "Music", "entertainment", "Daily Mix 2"},
                        {"obsidian", "Notes", "productivity", "Daily note"}};
    QList<UsageTypeAssignment> assignments;
    for (const App& app : apps)
        assignments.append({u"app"_s, QString::fromLatin1(app.key), QString::fromLatin1(app.type)});
    store.batchSetUsageTypeAssignments(assignments);
    const char* devices[][2] = {{"linux-laptop", "laptop"}, {"linux-desk", "desk-pc"}, {"win-studio", "studio"}};
    QRandomGenerator random(42);
    QList<UsageEvent> events;
    for (const auto& device : devices) {
        QDateTime at = day.startOfDay().addSecs(8 * 3600 + random.bounded(1800));
        const QDateTime end = day.startOfDay().addSecs(16 * 3600 + 25 * 60);
        for (int n = 0; at < end && n < 330; ++n) {
            const App& app = apps[random.bounded(int(std::size(apps)))];
            UsageEvent event;
            event.platform = u"linux"_s;
            event.deviceId = QString::fromLatin1(device[0]);
            event.deviceName = QString::fromLatin1(device[1]);
            event.category = u"app"_s;
            event.key = QString::fromLatin1(app.key);
            event.appName = QString::fromUtf8(app.name);
            event.title = QString::fromUtf8(app.title);
            event.startTime = at;
            event.durationSeconds = 40 + random.bounded(80);
            event.endTime = at.addSecs(event.durationSeconds);
            events.append(event);
            at = event.endTime.addSecs(random.bounded(20));
        }
    }
    for (int i = 0; i < 6; ++i) {
        UsageEvent event = events.at(i);
        event.key = u"tool-%1"_s.arg(i);
        event.appName = u"Tool %1"_s.arg(i + 1);
        event.startTime = event.startTime.addSecs(5);
        events.append(event);
    }
    store.setCurrentDeviceId(u"linux-laptop"_s);
    store.insertUsageEvents(events);

    auto addTask = [&](const QString& title, const std::optional<QString>& parent, const QString& type,
                       int createdHour) {
        Tasks task;
        task.title = title;
        task.taskType = type;
        task.parentId = parent;
        task.createdAt = QDateTime(day.addDays(-1), QTime(createdHour, 0));
        return store.insertTask(task);
    };
    const bool zh = isZh();
    const QString work = addTask(zh ? u"工作"_s : u"Work"_s, std::nullopt, u"category"_s, 8);
    const QString study = addTask(zh ? u"学习"_s : u"Study"_s, std::nullopt, u"category"_s, 9);
    const QString life = addTask(zh ? u"生活"_s : u"Life"_s, std::nullopt, u"category"_s, 10);
    const QString review = addTask(zh ? u"审阅合并请求 #482"_s : u"Review pull request #482"_s, work, u"todo"_s, 11);
    const QString report = addTask(zh ? u"撰写周报"_s : u"Write the weekly report for the planning meeting"_s, work,
                                   u"todo"_s, 12);
    const QString course = addTask(zh ? u"Qt 课程第 3 章"_s : u"Qt course, chapter 3"_s, study, u"todo"_s, 13);
    addTask(zh ? u"预订牙医"_s : u"Book the dentist"_s, life, u"todo"_s, 14);
    addTask(u"General"_s, work, u"todo"_s, 7);
    const QString done = addTask(zh ? u"发布 1.4 版"_s : u"Release 1.4"_s, work, u"todo"_s, 15);
    auto session = [&](const QString& id, int h1, int m1, int h2, int m2, bool pause = true) {
        clock.set(QDateTime(day, QTime(h1, m1)));
        store.startTask(id);
        clock.set(QDateTime(day, QTime(h2, m2)));
        if (pause)
            store.pauseTask(id);
    };
    session(review, 8, 40, 10, 15);
    session(course, 10, 30, 11, 45);
    session(done, 13, 0, 14, 20);
    store.updateTaskStatus(done, u"completed"_s);
    session(report, 15, 40, 16, 30, false);
}

// Goals as the goals page's providers would give them.
class ShownGoals final : public HomeGoals {
public:
    explicit ShownGoals(bool any)
    {
        QList<Goal> goals;
        if (any) {
            const bool zh = isZh();
            goals = {goal(u"g1"_s, zh ? u"每天专注编程 2 小时"_s : u"Deep work two hours a day"_s, 4),
                     goal(u"g2"_s, zh ? u"少看视频"_s : u"Less video"_s, 0),
                     goal(u"g3"_s, zh ? u"每周学习"_s : u"Weekly learning"_s, 12),
                     goal(u"g4"_s, zh ? u"新目标"_s : u"New goal"_s, 0)};
            m_progress = QHash<QString, GoalProgress>{{u"g1"_s, {0.72, false}}, {u"g2"_s, {1.3, false}},
                                                      {u"g3"_s, {1.0, true}}};
        }
        m_goals.toData(goals);
    }
    const AsyncState<QList<Goal>>& goals() const override { return m_goals; }
    std::optional<QHash<QString, GoalProgress>> progress() const override { return m_progress; }
    void openGoalsPage() override {}
    void openGoalDetail(const Goal&, const std::optional<GoalProgress>&) override {}

private:
    static Goal goal(const QString& id, const QString& title, qint64 streak)
    {
        Goal g;
        g.id = id;
        g.title = title;
        g.currentStreak = streak;
        return g;
    }
    AsyncState<QList<Goal>> m_goals;
    std::optional<QHash<QString, GoalProgress>> m_progress = QHash<QString, GoalProgress>{};
};

bool saveHomePages(const QString& folder, const QString& tag)
{
    const QDate day(2026, 3, 10);
    ManualClock clock(QDateTime(day, QTime(16, 30)));
    NoForeground foreground;
    NoIdle idle;
    UsageAggregator aggregator(foreground, idle, clock, u"linux-laptop"_s, u"laptop"_s,
                               [](const QString&) { return std::optional<QString>(); });
    SyncEventBus bus(clock);
    bool ok = true;
    for (const bool heavy : {false, true}) {
        QTemporaryDir data;
        StoreOptions options;
        options.dataFolder = data.path();
        SqliteService store(clock, options);
        store.open();
        if (heavy)
            fillHomeDay(store, clock, day);
        clock.set(QDateTime(day, QTime(16, 30)));
        bool paused = false;
        for (const auto& [name, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 600, 900}}) {
            HomePage page({store, clock, bus, aggregator, paused, {}, []() -> QCoro::Task<> { co_return; },
                           [] {}, [heavy] { return std::make_shared<ShownGoals>(heavy); }});
            page.resize(width, height);
            page.show();
            settle();
            page.timeline()->scrollArea()->verticalScrollBar()->setValue(7 * 60);
            ok &= save(page, u"%1/home-%2-%3-%4.png"_s.arg(folder, heavy ? u"heavy"_s : u"empty"_s,
                                                          QString::fromLatin1(name), tag));
        }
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
    SqliteService store(clock, storeOptions);
    LocaleNotifier locale(store);
    ThemeModeNotifier themeMode(store);
    FileSecretStore secrets(scratch.path());
    // Pointed nowhere: the pages are only shown, nothing is sent.
    BackendClient backend(BackendConfig::make(u"http://127.0.0.1:9"_s, u"key"_s), secrets,
                          clock);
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
                login.emailField()->setText(u"ann@example"_s);
                login.signInButton()->click();
                ok &= save(login, u"%1/login-error-%2.png"_s.arg(folder, tag));

                VerificationWaitingView waiting;
                waiting.setEmail(u"ann@example.com"_s);
                waiting.resize(420, 520);
                waiting.show();
                ok &= save(waiting, u"%1/login-waiting-%2.png"_s.arg(folder, tag));

                OnboardingPage guide({store, locale, themeMode, &backend, clock}, [] {});
                guide.resize(size.width, size.height);
                guide.show();
                for (int step = 0; step < OnboardingPage::kStepCount; ++step) {
                    guide.goToStep(step);
                    ok &= save(guide, u"%1/onboarding-step%2-%3.png"_s.arg(folder, QString::number(step), tag));
                }

                LegalPage legal(LegalDocumentKind::PrivacyPolicy, &backend, scratch.path());
                legal.resize(size.width, size.height);
                legal.show();
                ok &= save(legal, u"%1/legal-%2.png"_s.arg(folder, tag));
            }
            ok &= saveComponents(folder, QStringLiteral("%1-%2").arg(theme, lang), clock);
            ok &= saveHomePages(folder, QStringLiteral("%1-%2").arg(theme, lang));
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, u"%1/limit-alert-%2-%3-%4.png"_s.arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
