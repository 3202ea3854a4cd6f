// Lists keep their place: after a reload, a change on the bus, a theme switch and a language switch, the scroll
// position, the selected row (or expanded card) and an open editor's text are what they were, and rows that did
// not change keep their widgets.

#include "core/change_bus.h"
#include "support/event_waits.h"
#include "support/fake_date_time_picker.h"
#include "support/test_app_context.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/notifications/notification_row.h"
#include "ui/pages/notifications/notifications_model.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/pages/reports/report_card.h"
#include "ui/pages/reports/report_list_model.h"
#include "ui/pages/reports/reports_content.h"
#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/record_delegate.h"
#include "ui/pages/settings/data/usage_events_model.h"
#include "ui/pages/settings/devices/login_history_model.h"
#include "ui/pages/settings/devices/login_history_page.h"
#include "ui/section_window_test.h"
#include "ui/style/app_theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <future>

namespace orvane::test {
namespace {

enum class Change { Reload, BusEvent, Theme, Language };

class KeepPlaceTest;

// A list on screen whose place was taken: scrolled half-way down, and where the list has them, a current row and
// an open editor with text typed into it.
class ShownList {
public:
    virtual ~ShownList() = default;
    virtual QAbstractScrollArea& scroller() = 0;
    virtual QString selected() const { return {}; }
    virtual QString editorText() const { return {}; }
    // Changes one row other than the selected one in the source, then makes the list take the change in: by
    // reloading, or (lists that follow the change bus) by the table's change on the bus.
    virtual void reload() = 0;
    virtual void busEvent() {}
    virtual bool tookChange() const = 0; // the changed row shows its new content
    virtual QWidget* sampleRow() const { return nullptr; } // a row widget that must survive
};

struct ListChangeCase {
    const char* name;
    std::unique_ptr<ShownList> (*show)(KeepPlaceTest&);
    Change change;
};

class KeepPlaceTest : public SectionWindowTest, public ::testing::WithParamInterface<ListChangeCase> {
public:
    using SectionWindowTest::bus;
    using SectionWindowTest::clock;
    using SectionWindowTest::dataPath;
    using SectionWindowTest::execute;
    using SectionWindowTest::overlayContent;
    using SectionWindowTest::store;
    using SectionWindowTest::waitForStoreJobs;
    using SectionWindowTest::window;
    using SectionWindowTest::worker;

    void TearDown() override
    {
        AppTheme::apply(*qApp, false);
        switchLanguage(Language::English);
        SectionWindowTest::TearDown();
    }

    static void switchLanguage(Language language)
    {
        setActiveLanguage(language);
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(qApp, &event);
        QApplication::processEvents();
    }

    static void scrollHalfway(QAbstractScrollArea& area)
    {
        QScrollBar* bar = area.verticalScrollBar();
        // Until the layouts settle, a pass may still move the range: set the place again until it holds.
        ASSERT_TRUE(QTest::qWaitFor([bar] {
            if (bar->value() == 0)
                bar->setValue(bar->maximum() / 2);
            QTest::qWait(20);
            return bar->value() > 0;
        }, 30000));
    }

    FakeDateTimePicker picker;
    std::unique_ptr<TestAppContext> app;
};

class RecordEditorList final : public ShownList {
public:
    explicit RecordEditorList(KeepPlaceTest& test) : m_test(test)
    {
        const QDateTime day = localTime(2026, 3, 10);
        QList<UsageEvent> events;
        for (int i = 0; i < 300; ++i)
            events.append(appEvent(u"app-%1"_s.arg(i % 7), day.addSecs(i * 60), 50));
        test.store().usageEvents().insertEvents(events);
        m_editor = new DataCleanerSection(test.worker(), test.clock(), test.picker);
        QObject::connect(m_editor, &DataCleanerSection::loaded, m_editor, [this] { ++m_loads; });
        (new QVBoxLayout(&test.window))->addWidget(m_editor);
        waitForLoad();

        QListView& view = *m_editor->recordView();
        view.setCurrentIndex(m_editor->model().index(150, 0));
        KeepPlaceTest::scrollHalfway(view);
        const QModelIndex current = view.currentIndex();
        const UsageEvent& event = m_editor->model().rowAt(current.row());
        const QRect pencil = m_editor->delegate().editButtonRect(view.visualRect(current), event);
        EXPECT_TRUE(view.viewport()->rect().contains(pencil)) << "row 150 shows half-way down";
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pencil.center());
        m_form = test.overlayContent<CategoryEditForm>();
        if (m_form)
            m_form->categoryField()->setCurrentText(u"learning"_s); // chosen, not saved
        m_changed = m_editor->model().rowAt(10).id.value_or(QString());
    }

    QAbstractScrollArea& scroller() override { return *m_editor->recordView(); }
    QString selected() const override
    {
        const QModelIndex current = m_editor->recordView()->currentIndex();
        return current.isValid() ? m_editor->model().rowAt(current.row()).id.value_or(QString()) : QString();
    }
    QString editorText() const override { return m_form ? m_form->categoryField()->currentText() : QString(); }
    void reload() override
    {
        m_test.store().usageEvents().updateEventCategory(m_changed, u"work"_s);
        // The reload waits behind a slow job, as on a busy machine: meanwhile the rows stay where they were.
        std::promise<void> release;
        auto slowJob = m_test.worker().run([done = release.get_future().share()](SqliteService&) { done.wait(); });
        const QPoint place = currentRowPlace();
        m_editor->loadData();
        EXPECT_TRUE(passQueuedEvents()); // the relayout of the load's start
        EXPECT_EQ(currentRowPlace(), place);
        release.set_value();
        waitForLoad();
        EXPECT_TRUE(QTest::qWaitFor([&] { return slowJob.isReady(); }, 30000));
    }
    bool tookChange() const override { return m_editor->model().rowAt(m_editor->model().rowOf(m_changed)).type == u"work"_s; }

private:
    void waitForLoad()
    {
        const int target = m_loads + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_loads >= target; }, 30000));
    }
    QPoint currentRowPlace() const
    {
        QListView& view = *m_editor->recordView();
        return view.viewport()->mapTo(m_editor, view.visualRect(view.currentIndex()).topLeft());
    }

    KeepPlaceTest& m_test;
    DataCleanerSection* m_editor;
    CategoryEditForm* m_form = nullptr;
    QString m_changed;
    int m_loads = 0;
};

class NotificationsList final : public ShownList {
public:
    explicit NotificationsList(KeepPlaceTest& test) : m_test(test)
    {
        for (int i = 0; i < 50; ++i) {
            AppNotification n;
            n.type = u"daily_summary"_s;
            n.title = u"Summary %1"_s.arg(i);
            n.body = u"Body"_s;
            n.createdAt = test.clock().now().addSecs(-i * 60);
            m_ids.append(*test.store().notifications().insertNotification(n).id);
        }
        test.window.resize(600, 500);
        m_page = new NotificationsPage({test.worker(), test.clock()});
        (new QVBoxLayout(&test.window))->addWidget(m_page);
        test.waitForStoreJobs();
        KeepPlaceTest::scrollHalfway(*m_page->scrollArea());
        m_sample = m_page->rowFor(m_ids.at(25));
    }

    QAbstractScrollArea& scroller() override { return *m_page->scrollArea(); }
    void reload() override
    {
        m_test.store().notifications().markAsRead(m_ids.at(26));
        m_page->load();
        m_test.waitForStoreJobs();
    }
    void busEvent() override
    {
        m_test.store().notifications().markAsRead(m_ids.at(26));
        m_test.bus().notifyTable(u"notifications"_s);
        m_test.waitForStoreJobs();
    }
    bool tookChange() const override // a row next to the one in view, so that its widget is made
    {
        return m_page->rowFor(m_ids.at(26))->notification().isRead;
    }
    QWidget* sampleRow() const override { return m_sample; }

private:
    KeepPlaceTest& m_test;
    NotificationsPage* m_page;
    QStringList m_ids;
    QPointer<QWidget> m_sample;
};

class LoginHistoryList final : public ShownList {
public:
    explicit LoginHistoryList(KeepPlaceTest& test)
    {
        test.app = std::make_unique<TestAppContext>(test.clock(), test.worker(), test.dataPath());
        m_view = new LoginHistoryView(DevicesContext::from(test.app->context()));
        (new QVBoxLayout(&test.window))->addWidget(m_view);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_view->isLoading(); }, 30000));
        for (int i = 0; i < 120; ++i) {
            m_rows.append(QJsonObject{{"id", i}, {"device_name", u"desk %1"_s.arg(i)}, {"platform", "linux"},
                                      {"logged_in_at", qint64(1'700'000'000'000) - i * 60'000}});
        }
        m_view->showRecords(m_rows, true);
        KeepPlaceTest::scrollHalfway(*m_view->scrollArea());
    }

    QAbstractScrollArea& scroller() override { return *m_view->scrollArea(); }
    void reload() override
    {
        m_rows[3].insert(u"device_name"_s, u"renamed"_s);
        m_view->showRecords(m_rows, true);
    }
    bool tookChange() const override { return m_view->records().at(3).value(u"device_name"_s) == u"renamed"_s; }

private:
    LoginHistoryView* m_view;
    QList<QJsonObject> m_rows;
};

// The daily AI reports, one of them expanded: the expanded card stands for the selection.
class ReportsList final : public ShownList {
public:
    explicit ReportsList(KeepPlaceTest& test) : m_test(test)
    {
        for (int day = 1; day <= 25; ++day) {
            const qint64 start = QDate(2026, 2, day).startOfDay().toMSecsSinceEpoch();
            test.execute(u"INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, "
                          "created_at, updated_at) VALUES (?, 'daily', ?, ?, ?, 'Report', 'Text', 0, 0)"_s,
                         {u"d%1"_s.arg(day), start, start + 1, QDate(2026, 2, day).toString(Qt::ISODate)});
        }
        m_content = new ReportsContent({test.worker(), test.clock(), test.bus(), {}});
        QObject::connect(m_content, &ReportsContent::reportsLoaded, m_content, [this] { ++m_loads; });
        (new QVBoxLayout(&test.window))->addWidget(m_content);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_content->isLoading(); }, 30000));
        m_tester = std::make_unique<QAbstractItemModelTester>(&m_content->model(u"daily"_s),
                                                              QAbstractItemModelTester::FailureReportingMode::Fatal);
        ReportCard* expanded = m_content->cards(u"daily"_s).at(12);
        expanded->setExpanded(true);
        m_sample = expanded;
        KeepPlaceTest::scrollHalfway(scroller());
    }

    QAbstractScrollArea& scroller() override { return *m_content->list(u"daily"_s); }
    QString selected() const override
    {
        QStringList expanded;
        for (ReportCard* card : m_content->cards(u"daily"_s)) {
            if (card->isExpanded())
                expanded.append(card->report().id);
        }
        return expanded.join(u',');
    }
    void reload() override
    {
        retitle();
        m_content->loadReports();
        waitForLoad();
    }
    void busEvent() override
    {
        retitle();
        m_test.bus().notifyTable(u"ai_reports"_s);
        m_test.clock().advance(ChangeBus::kBatchDelayMs);
        waitForLoad();
    }
    bool tookChange() const override
    {
        const ReportListModel& model = m_content->model(u"daily"_s);
        const int row = model.rowOf(u"d3"_s);
        auto* card = static_cast<ReportCard*>(m_content->list(u"daily"_s)->widgetAt(row));
        return model.rowAt(row).title == u"Renamed"_s && card->report().title == u"Renamed"_s;
    }
    QWidget* sampleRow() const override { return m_sample; }

private:
    void retitle() { m_test.execute(u"UPDATE ai_reports SET title = 'Renamed' WHERE id = 'd3'"_s); }
    void waitForLoad()
    {
        const int target = m_loads + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_loads >= target; }, 30000));
    }

    KeepPlaceTest& m_test;
    ReportsContent* m_content;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QPointer<QWidget> m_sample;
    int m_loads = 0;
};

TEST_P(KeepPlaceTest, ScrollSelectionAndEditorStay)
{
    const ListChangeCase& c = GetParam();
    std::unique_ptr<ShownList> list = c.show(*this);
    QApplication::processEvents();
    const int scroll = list->scroller().verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    const QString selected = list->selected();
    const QString editorText = list->editorText();
    QWidget* sample = list->sampleRow();

    switch (c.change) {
    case Change::Reload:
        list->reload();
        EXPECT_TRUE(list->tookChange());
        break;
    case Change::BusEvent:
        list->busEvent();
        EXPECT_TRUE(list->tookChange());
        break;
    case Change::Theme:
        AppTheme::apply(*qApp, true);
        break;
    case Change::Language:
        switchLanguage(Language::Chinese);
        break;
    }
    QApplication::processEvents();

    EXPECT_EQ(list->scroller().verticalScrollBar()->value(), scroll);
    EXPECT_EQ(list->selected(), selected);
    EXPECT_EQ(list->editorText(), editorText);
    EXPECT_EQ(list->sampleRow(), sample);
}

template<typename List>
std::unique_ptr<ShownList> show(KeepPlaceTest& test)
{
    return std::make_unique<List>(test);
}

INSTANTIATE_TEST_SUITE_P(Lists, KeepPlaceTest, ::testing::Values(
    ListChangeCase{"recordEditorReload", show<RecordEditorList>, Change::Reload},
    ListChangeCase{"recordEditorTheme", show<RecordEditorList>, Change::Theme},
    ListChangeCase{"recordEditorLanguage", show<RecordEditorList>, Change::Language},
    ListChangeCase{"notificationsReload", show<NotificationsList>, Change::Reload},
    ListChangeCase{"notificationsBusEvent", show<NotificationsList>, Change::BusEvent},
    ListChangeCase{"notificationsTheme", show<NotificationsList>, Change::Theme},
    ListChangeCase{"notificationsLanguage", show<NotificationsList>, Change::Language},
    ListChangeCase{"loginHistoryReload", show<LoginHistoryList>, Change::Reload},
    ListChangeCase{"loginHistoryTheme", show<LoginHistoryList>, Change::Theme},
    ListChangeCase{"loginHistoryLanguage", show<LoginHistoryList>, Change::Language},
    ListChangeCase{"reportsReload", show<ReportsList>, Change::Reload},
    ListChangeCase{"reportsBusEvent", show<ReportsList>, Change::BusEvent},
    ListChangeCase{"reportsTheme", show<ReportsList>, Change::Theme},
    ListChangeCase{"reportsLanguage", show<ReportsList>, Change::Language}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
