// The settings screens of limits, the app catalogue and the usage categories for the screenshot tool: a store
// with a month of usage of applications and websites on two devices, aliases, rules and categories.
#include "ui/tools/settings_screenshots.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "store/commands/app_limit_commands.h"
#include "store/commands/catalogue_commands.h"
#include "store/commands/usage_type_commands.h"
#include "store/queries/app_limits_query.h"
#include "store/queries/usage_types_query.h"
#include "ui/context/app_context.h"
#include "ui/kit/overlay.h"
#include "ui/kit/usage_type_color.h"
#include "ui/pages/settings/apps/app_management_section.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/settings/limits/limits_section.h"
#include "ui/pages/settings/limits/limits_view.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "store/database_worker.h"
#include "ui/tools/seed_jobs.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

bool save(QWidget& widget, const QString& path)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

void fill(DatabaseWorker& store, bool zh)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct App {
        const char16_t* key;
        const char16_t* name;
        int minutesPerDay;
        bool site;
    };
    const App apps[] = {
        {u"code", u"Visual Studio Code", 190, false},  {u"firefox", u"Firefox", 120, false},
        {u"slack", u"Slack", 45, false},               {u"terminal", u"GNOME Terminal", 80, false},
        {u"wechat", zh ? u"微信" : u"WeChat", 35, false}, {u"spotify", u"Spotify", 60, false},
        {u"steam", u"Steam", 25, false},                {u"libreoffice", u"LibreOffice Writer", 20, false},
        {u"zoom", u"Zoom", 15, false},                  {u"gimp", u"", 5, false},
        {u"github.com", u"", 70, true},                 {u"youtube.com", u"", 55, true},
        {u"stackoverflow.com", u"", 30, true},          {u"bilibili.com", u"", 40, true},
        {u"docs.qt.io", u"", 25, true},                 {u"news.ycombinator.com", u"", 12, true},
    };
    QList<UsageEvent> events;
    for (int day = 0; day < 28; ++day) {
        const QDateTime start = now.addDays(-day).addSecs(-3600 * 3);
        int n = 0;
        for (const App& app : apps) {
            UsageEvent e;
            e.platform = u"linux"_s;
            e.deviceId = n % 3 == 0 ? u"win-laptop"_s : u"linux-desk"_s;
            e.deviceName = n % 3 == 0 ? u"Laptop"_s : u"Desk"_s;
            e.deviceType = u"desktop"_s;
            e.category = app.site ? u"site"_s : u"app"_s;
            e.key = QString::fromUtf16(app.key);
            if (!app.site)
                e.appName = QString::fromUtf16(app.name);
            e.startTime = start.addSecs(-60 * 5 * n);
            e.durationSeconds = app.minutesPerDay * 60 * (1 + day % 3) / 2;
            e.endTime = e.startTime.addSecs(e.durationSeconds);
            events.append(e);
            ++n;
        }
    }
    store.wait(seed::UsageEvents{events});
    store.wait(commands::SetAlias{u"app:code"_s, zh ? u"代码编辑器"_s : u"Code editor"_s});
    store.wait(commands::SetAlias{u"site:github.com"_s, u"GitHub"_s});
    store.wait(commands::SetAlias{u"device:win-laptop"_s, zh ? u"笔记本"_s : u"Laptop"_s});
    const QList<UsageType> types = store.wait(UsageTypesQuestion{}).types;
    if (types.size() > 2) {
        store.wait(commands::AssignUsageType{u"app"_s, u"code"_s, types[0].id});
        store.wait(commands::AssignUsageType{u"app"_s, u"terminal"_s, types[0].id});
        store.wait(commands::AssignUsageType{u"site"_s, u"youtube.com"_s, types[2].id});
        store.wait(commands::AssignUsageType{u"app"_s, u"steam"_s, types[2].id});
    }
    AppLimitRule rule;
    rule.appKey = u"steam"_s;
    rule.dailyLimitMinutes = 60;
    rule.isAutoClose = true;
    store.wait(commands::SaveAppLimit{rule});
    rule.appKey = u"youtube.com"_s;
    rule.dailyLimitMinutes = 90;
    rule.isEnabled = false;
    rule.isAutoClose = false;
    store.wait(commands::SaveAppLimit{rule});
    if (!types.isEmpty()) {
        rule.appKey = u"category:"_s + types.last().id;
        rule.categoryId = types.last().id;
        rule.dailyLimitMinutes = 120;
        rule.isEnabled = true;
        store.wait(commands::SaveAppLimit{rule});
    }
}

} // namespace

bool renderSettingsScreens(const QString& folder, const QString& tag, UsageAggregator& aggregator,
                           UsagePersistor& persistor, AppLimitEnforcer& enforcer)
{
    using namespace settings;
    QTemporaryDir data;
    SystemClock clock;
    StoreOptions options;
    options.dataFolder = data.path();
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, options);
    worker.setCurrentDeviceId(u"linux-desk"_s);
    fill(worker, isZh());
    AppContext context(clock, worker, aggregator, persistor, u"linux-desk"_s, enforcer, bus);

    bool ok = true;
    const auto shot = [&](QWidget& widget, const QString& name) {
        ok &= save(widget, u"%1/%2-%3.png"_s.arg(folder, name, tag));
    };
    // Section cards, wide and narrow.
    for (const int width : {900, 420}) {
        QWidget host;
        host.setAutoFillBackground(true);
        host.resize(width, 300);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(new LimitsSection(LimitsContext::from(context), {}, &host));
        layout->addWidget(new AppManagementSection(AppManagementContext::from(context), {}, &host));
        layout->addStretch(1);
        host.show();
        shot(host, width > 600 ? u"settings-limits-card-wide"_s : u"settings-limits-card-narrow"_s);
    }
    // The limits browser: dialog and page, by app and by category.
    for (const Presentation p : {Presentation::Dialog, Presentation::Page}) {
        const bool dialog = p == Presentation::Dialog;
        LimitsView view(LimitsContext::from(context), p);
        view.setAutoFillBackground(true);
        view.resize(dialog ? QSize(850, 650) : QSize(400, 760));
        view.show();
        const QString name = dialog ? u"settings-limits-dialog"_s : u"settings-limits-page"_s;
        shot(view, name + u"-apps"_s);
        view.data().setTab(u"site"_s);
        shot(view, name + u"-sites"_s);
        view.data().setViewMode(1);
        shot(view, name + u"-categories"_s);
        view.data().setViewMode(0);
        view.searchBox()->setText(u"zzz"_s);
        shot(view, name + u"-nomatch"_s);
    }
    // The app catalogue: dialog with an alias being edited, page with its cards.
    for (const Presentation p : {Presentation::Dialog, Presentation::Page}) {
        const bool dialog = p == Presentation::Dialog;
        AppManagementView view(AppManagementContext::from(context), p);
        view.setAutoFillBackground(true);
        view.resize(dialog ? QSize(850, 650) : QSize(400, 760));
        view.show();
        const QString name = dialog ? u"settings-apps-dialog"_s : u"settings-apps-page"_s;
        shot(view, name);
        if (dialog && view.data().appItems().size() > 1) {
            view.startEditing(view.data().filteredItems().at(1));
            shot(view, name + u"-editing"_s);
        }
        view.data().setTab(u"site"_s);
        shot(view, name + u"-sites"_s);
    }
    // The category screens, and the dialogs they open.
    for (const auto kind : {CategoryScreen::Kind::Manager, CategoryScreen::Kind::Editor}) {
        const QString base = kind == CategoryScreen::Kind::Manager ? u"settings-category-manager"_s : u"settings-category-editor"_s;
        for (const Presentation p : {Presentation::Dialog, Presentation::Page}) {
            const bool dialog = p == Presentation::Dialog;
            CategoryScreen screen(TrackingRulesState::of(context), kind, p);
            screen.setAutoFillBackground(true);
            screen.resize(dialog ? (kind == CategoryScreen::Kind::Manager ? QSize(550, 500) : QSize(600, 600)) : QSize(400, 760));
            screen.show();
            shot(screen, base + (dialog ? u"-dialog"_s : u"-page"_s));
        }
        const QList<UsageType> types = TrackingRulesState::of(context).state().value()->usageTypes;
        CategoryForm form(TrackingRulesState::of(context), kind, true, types.value(1));
        form.setAutoFillBackground(true);
        form.resize(440, form.sizeHint().height());
        form.show();
        shot(form, base + u"-edit"_s);
        DeleteCategoryForm removal(TrackingRulesState::of(context), types.value(1), types);
        removal.setAutoFillBackground(true);
        removal.resize(440, removal.sizeHint().height());
        removal.show();
        shot(removal, base + u"-delete"_s);
    }
    // The rule editor of an existing rule.
    {
        std::optional<AppLimitRule> rule;
        for (const AppLimitRule& stored : worker.wait(AppLimitsQuestion{}).rules) {
            if (stored.appKey == u"steam"_s)
                rule = stored;
        }
        LimitRuleEditor editor(u"steam"_s, u"Steam"_s, u"steam"_s, std::nullopt, rule,
                               [](AppLimitRule) -> QCoro::Task<> { co_return; },
                               []() -> QCoro::Task<> { co_return; }, clock);
        editor.setAutoFillBackground(true);
        editor.resize(500, editor.sizeHint().height());
        editor.show();
        shot(editor, u"settings-limit-editor"_s);
        LimitRuleEditor fresh(u"category:work"_s, u"Work"_s, u"category:work"_s,
                              LimitRuleEditor::Category{u"work"_s, parseUsageTypeColor(u"#2563EB"_s)}, std::nullopt,
                              [](AppLimitRule) -> QCoro::Task<> { co_return; }, {}, clock);
        fresh.alertSwitch()->setChecked(false);
        fresh.setAutoFillBackground(true);
        fresh.resize(500, fresh.sizeHint().height());
        fresh.show();
        shot(fresh, u"settings-limit-editor-new"_s);
    }
    return ok;
}

} // namespace orvane
