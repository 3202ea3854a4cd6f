// The data section and the usage record editor for the screenshot tool, over a store with one day of usage
// (applications, websites, idle time, Chinese titles, an event of a type that no longer exists).
#include "ui/tools/data_screenshots.h"

#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "store/commands/usage_type_commands.h"
#include "store/database_worker.h"
#include "store/store_options.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/overlay.h"
#include "ui/kit/url_opener.h"
#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/data_details_page.h"
#include "ui/pages/settings/data/data_management_section.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using shots::finishOverlays;
using shots::save;
using shots::settle;
using Host = shots::SectionHost;
using shots::ShotSize;

// Answers every range pick at once with the first week of the month.
class WeekPicker final : public DateTimePicker {
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget*, QDate initial, QDate, QDate) override { co_return initial; }
    QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget*, DateRange, QDate, QDate) override
    {
        const QDate today = QDate::currentDate();
        co_return DateRange{QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), 7)};
    }
    QCoro::Task<std::optional<QTime>> pickTime(QWidget*, QTime initial) override { co_return initial; }
};

class NoOpener final : public UrlOpener {
public:
    QCoro::Task<bool> openUrl(QUrl) override { co_return false; }
    QCoro::Task<bool> openFolder(QString) override { co_return false; }
};

void fillDay(DatabaseWorker& store, bool zh)
{
    const QDate today = QDate::currentDate();
    struct Item {
        const char* category;
        const char* key;
        const char* app;
        QString title;
        int startMinute;
        int minutes;
    };
    const QList<Item> items{
        {"app", "code", "Visual Code", u"main.cpp - orvane - Code"_s, 8 * 60 + 5, 50},
        {"site", "github.com", "github.com", zh ? u"拉取请求 #482 · 审查意见, \"已解决\""_s : u"Pull request #482 - review, \"resolved\""_s,
         9 * 60, 20},
        {"idle", "idle", nullptr, QString(), 9 * 60 + 25, 15},
        {"app", "thunderbird", "Thunderbird", zh ? u"收件箱 (12) - Thunderbird"_s : u"Inbox (12) - Thunderbird"_s,
         9 * 60 + 45, 10},
        {"app", "wechat", zh ? "微信" : "WeChat", zh ? u"项目讨论群"_s : u"Project group"_s, 10 * 60, 12},
        {"app", "com.example.very.long.application.identifier.that.goes.on", "Example", QString(), 10 * 60 + 15, 5},
    };
    QList<UsageEvent> events;
    for (const Item& item : items) {
        UsageEvent event;
        event.platform = u"linux"_s;
        event.deviceId = u"linux-screens"_s;
        event.category = QString::fromLatin1(item.category);
        event.key = QString::fromLatin1(item.key);
        if (item.app)
            event.appName = QString::fromUtf8(item.app);
        if (!item.title.isEmpty())
            event.title = item.title;
        event.startTime = today.startOfDay().addSecs(item.startMinute * 60);
        event.endTime = event.startTime.addSecs(item.minutes * 60);
        event.durationSeconds = item.minutes * 60;
        events.append(event);
    }
    store.wait(commands::AssignUsageType{u"app"_s, u"code"_s, u"work"_s});
    store.wait(seed::UsageEvents{events});
}

} // namespace

bool renderDataPages(const QString& folder, const QString& tag)
{
    const bool zh = isZh();
    QTemporaryDir scratch;
    SystemClock clock;
    StoreOptions options;
    options.dataFolder = scratch.path();
    ChangeBus bus(clock);
    DatabaseWorker store(clock, bus, options);
    fillDay(store, zh);
    NoOpener opener;
    WeekPicker weekPicker;
    bool ok = true;

    for (const ShotSize& size : {ShotSize{"wide", 1000, 1000}, ShotSize{"narrow", 420, 1000}}) {
        const QString sized = size.tagged(tag);
        Host host(size.width, size.height);
        auto* section = new DataManagementSection({store, clock, weekPicker, opener});
        host.layout->addWidget(section);
        host.window.show();
        ok &= save(host.window, u"%1/data-section-%2.png"_s.arg(folder, sized));

        section->setImportFile(u"C:\\Users\\ann\\Documents\\exports\\delmavrik_export_2026-03-07T21-05-09.json"_s);
        // CSV, a range and replace mode, as a user would choose them.
        for (QAbstractButton* button : section->findChildren<QAbstractButton*>()) {
            if (button->text() == u"CSV"_s || button->text() == t(text::data::kReplace))
                button->click();
        }
        auto picking = standardDateTimePicker().pickDateRange(
            section, {QDate::currentDate().addDays(-30), QDate::currentDate()}, QDate(2020, 1, 1), QDate::currentDate());
        settle();
        ok &= save(host.window, u"%1/data-section-range-picker-%2.png"_s.arg(folder, sized));
        finishOverlays(host.window);
        auto chosen = section->pickDateRange();
        ok &= save(host.window, u"%1/data-section-filled-%2.png"_s.arg(folder, sized));

        auto importing = section->doImport();
        settle();
        ok &= save(host.window, u"%1/data-import-confirm-%2.png"_s.arg(folder, sized));
        finishOverlays(host.window);

        Host pageHost(size.width, size.height);
        pageHost.layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new DataDetailsPage(store, clock, standardDateTimePicker());
        pageHost.layout->addWidget(page);
        pageHost.window.show();
        shots::settleJobs(store); // the day's records, loaded on the worker
        ok &= save(pageHost.window, u"%1/data-details-%2.png"_s.arg(folder, sized));
        if (auto* expand = page->findChild<QToolButton*>(u"expand"_s)) {
            expand->setChecked(true);
            ok &= save(pageHost.window, u"%1/data-details-card-open-%2.png"_s.arg(folder, sized));
        }
        // The editor and its day's records exist once the page has loaded; a page still loading has nothing to edit.
        if (auto* editor = page->editor(); editor && !editor->state().rawLogs.isEmpty()) {
            const UsageEvent& last = editor->state().rawLogs.last();
            auto editing = editor->showEditDialog(last.id.value_or(QString()), u"no_longer_a_type"_s);
            settle();
            ok &= save(pageHost.window, u"%1/data-edit-category-%2.png"_s.arg(folder, sized));
            finishOverlays(pageHost.window);
        } else {
            ok = false;
            std::fprintf(stderr, "data details: the record editor had no records to edit\n");
        }
    }
    return ok;
}

} // namespace orvane
