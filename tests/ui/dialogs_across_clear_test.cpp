#include "settings_widgets_fixture.h"

#include "store/commands/device_commands.h"
#include "support/fake_date_time_picker.h"
#include "ui/kit/dialog_form.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/goals/goal_list.h"
#include "ui/pages/goals/goal_sheets.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/settings/limits/limits_view.h"
#include "ui/pages/tasks/task_dialogs.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

// The data is cleared (a remote wipe, say) while a dialog shows it, and the user's save lands before the interface
// has heard of the clear: nothing of the former data is written into the cleared store, the dialog closes, and the
// user is told why.
class DialogsAcrossClear;

struct ClearCase {
    const char* name;
    // Opens the dialog over the former data and edits it; gives the widget whose overlay must close.
    std::function<QWidget*(DialogsAcrossClear&)> openAndEdit;
    std::function<void(DialogsAcrossClear&, QWidget*)> save;
    QString table; // where the save would write
    bool closedByTheClear = true; // else the user's own click closed it first, with nothing to tell
};

class DialogsAcrossClear : public test::SettingsWidgetsFixture, public ::testing::WithParamInterface<ClearCase> {
public:
    using SettingsWidgetsFixture::context;
    using SettingsWidgetsFixture::settle;
    using SettingsWidgetsFixture::window;

    AppManagementView* openApps()
    {
        auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
        Overlay::open(window.get(), view, {.maxWidth = 850});
        settle();
        return view;
    }
    template<typename T>
    T* topmost() { return overlayContent<T>(); }

    // A goal of the former data, its detail sheet open.
    GoalDetailSheet* openGoal()
    {
        Goal goal;
        goal.title = u"Read"_s;
        goal.metricType = u"manual"_s;
        goal.targetMinutes = 30;
        goal.createdAt = clock().now();
        worker().wait([&goal](SqliteService& store) { goal.id = store.goals().insertGoal(goal); });
        goals = std::make_unique<GoalList>(worker());
        GoalDetailSheet::show(window.get(), worker(), clock(), *goals, goal, std::nullopt);
        return topmost<GoalDetailSheet>();
    }
    // A task of the former data, its edit form open over the task page's state.
    EditTaskForm* openTaskEditor()
    {
        Tasks task;
        worker().wait([&task](SqliteService& store) {
            const QString work = store.tasks().createDailyWithGeneral(u"Work"_s);
            task = *store.tasks().getTaskById(work);
        });
        tasks = std::make_unique<TaskPageState>(worker(), clock(), bus());
        taskActions.showWarning = [this](const QString& text) { SnackBar::show(window.get(), {text}); };
        taskActions.showError = [this](const QString& prefix, const std::exception& error) {
            SnackBar::error(window.get(), prefix, error);
        };
        taskActions.showSuccess = [this](const QString& text, int) { SnackBar::show(window.get(), {text}); };
        auto* form = new EditTaskForm(task, *tasks, taskActions);
        Overlay::open(window.get(), form, {});
        settle();
        return form;
    }
    // The record editor's category dialog over an event of the former data.
    CategoryEditForm* openRecordEditor()
    {
        auto* editor = new DataCleanerSection(worker(), clock(), picker, window.get());
        const QString id = value(u"SELECT id FROM usage_events LIMIT 1"_s).toString();
        editor->showEditDialog(id, u"default"_s);
        return topmost<CategoryEditForm>();
    }

    std::unique_ptr<GoalList> goals;
    GoalDialog* goalEditor = nullptr; // over the sheet
    std::unique_ptr<TaskPageState> tasks;
    TaskPageActions taskActions;
    test::FakeDateTimePicker picker;
};

TEST_P(DialogsAcrossClear, TheSaveIsRefusedAndTheDialogCloses)
{
    use(u"code"_s, 600);
    QWidget* dialog = GetParam().openAndEdit(*this);
    ASSERT_TRUE(dialog);
    const QPointer<Overlay> overlay = Overlay::containing(dialog);
    ASSERT_TRUE(overlay);
    clearSnacks();

    worker().wait(commands::ClearAllData{}); // the interface hears of it only once its events run
    GetParam().save(*this, dialog);
    settle();

    EXPECT_EQ(count(GetParam().table), 0) << "nothing of the former data in the cleared store";
    EXPECT_TRUE(!overlay || overlay->isFinished());
    if (GetParam().closedByTheClear)
        EXPECT_EQ(snack(), u"The local data was cleared; nothing was saved"_s);
}

QPushButton* buttonIn(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogsAcrossClear,
    ::testing::Values(
        ClearCase{"limit_rule_editor",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      auto* view = new LimitsView(LimitsContext::from(test.context()), Presentation::Dialog);
                      Overlay::open(test.window.get(), view, {.maxWidth = 850});
                      test.settle();
                      view->editItem(view->data().appItems().first());
                      auto* editor = test.topmost<LimitRuleEditor>();
                      if (editor)
                          editor->presetChips().at(0)->click(); // 30m
                      return editor;
                  },
                  [](DialogsAcrossClear&, QWidget* dialog) {
                      static_cast<LimitRuleEditor*>(dialog)->saveButton()->click();
                  },
                  u"app_limits"_s},
        ClearCase{"alias_dialog",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      AppManagementView* view = test.openApps();
                      view->editAliasInDialog(view->data().appItems().first());
                      auto* form = test.topmost<DialogForm>();
                      if (form)
                          form->findChild<QLineEdit*>()->setText(u"Editor"_s);
                      return form;
                  },
                  [](DialogsAcrossClear&, QWidget* dialog) { buttonIn(dialog, u"Save"_s)->click(); },
                  u"slug_aliases"_s},
        ClearCase{"alias_saved_as_the_screen_closes",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      AppManagementView* view = test.openApps();
                      view->startEditing(view->data().appItems().first());
                      if (!view->aliasEditor())
                          return nullptr;
                      view->aliasEditor()->setText(u"Editor"_s);
                      return view;
                  },
                  [](DialogsAcrossClear&, QWidget* dialog) {
                      QTest::mouseClick(static_cast<AppManagementView*>(dialog)->closeButton(), Qt::LeftButton);
                  },
                  u"slug_aliases"_s, false},
        // The goal editor over the goal's detail sheet: both close, and the edited goal is not written back.
        ClearCase{"goal_editor",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      GoalDetailSheet* sheet = test.openGoal();
                      if (!sheet)
                          return nullptr;
                      sheet->editButton()->click();
                      test.goalEditor = test.topmost<GoalDialog>();
                      if (!test.goalEditor)
                          return nullptr;
                      test.goalEditor->titleField()->setText(u"Read more"_s);
                      return sheet;
                  },
                  [](DialogsAcrossClear& test, QWidget*) { test.goalEditor->saveButton()->click(); },
                  u"goals"_s},
        ClearCase{"task_edit_form",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      EditTaskForm* form = test.openTaskEditor();
                      form->titleField()->setText(u"Job"_s);
                      return form;
                  },
                  [](DialogsAcrossClear&, QWidget* dialog) { static_cast<EditTaskForm*>(dialog)->saveButton()->click(); },
                  u"tasks"_s},
        ClearCase{"record_editor",
                  [](DialogsAcrossClear& test) -> QWidget* {
                      CategoryEditForm* form = test.openRecordEditor();
                      if (form)
                          form->categoryField()->setCurrentIndex(form->categoryField()->count() - 1);
                      return form;
                  },
                  [](DialogsAcrossClear&, QWidget* dialog) { buttonIn(dialog, u"Save"_s)->click(); },
                  u"usage_events"_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::settings
