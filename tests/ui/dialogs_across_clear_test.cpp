#include "settings_widgets_fixture.h"

#include "store/commands/device_commands.h"
#include "ui/kit/dialog_form.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/settings/limits/limits_view.h"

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
                  u"slug_aliases"_s, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::settings
