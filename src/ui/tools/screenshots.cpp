// Renders the shell, the limit alert, the entry pages (sign-in, first-run guide, legal document), the shared
// components (day timeline, mini calendar, duration ticker, sunburst) and the task page to PNG files for looking
// at: both languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]; ORVANE_SCREENSHOTS_TASKS_ONLY=1 renders only the
// task page.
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
#include "ui/tools/task_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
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
        // Zoomed all the way out (Ctrl + wheel down): the whole day in view, short events as thin blocks.
        QWidget* viewport = timeline->scrollArea()->viewport();
        for (int step = 0; step < 15; ++step) {
            QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        ok &= save(window, QStringLiteral("%1/timeline-horizontal-day-%2.png").arg(folder, tag));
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
            if (qEnvironmentVariableIsSet("ORVANE_SCREENSHOTS_TASKS_ONLY")) { // quicker while working on that page
                ok &= renderTaskPages(folder, theme + QLatin1Char('-') + lang);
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

                OnboardingPage guide({store, locale, themeMode, &backend, clock}, [] {});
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
            ok &= saveComponents(folder, QStringLiteral("%1-%2").arg(theme, lang), clock);
            ok &= renderTaskPages(folder, theme + QLatin1Char('-') + lang);
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, u"%1/limit-alert-%2-%3-%4.png"_s.arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
