#include "accessibility_bus.h"
#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/settings_widgets_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

class AliasEditingOnTheBus : public test::SettingsWidgetsFixture {
protected:
    void TearDown() override
    {
        window.reset();
        settle();
        test::SettingsWidgetsFixture::TearDown();
    }

    static QToolButton* aliasButtonOf(AppManagementView& view, const QString& key)
    {
        for (QToolButton* b : view.listContent()->findChildren<QToolButton*>(u"aliasOpen"_s)) {
            for (QWidget* w = b; b->isVisibleTo(&view) && w; w = w->parentWidget())
                if (w->property("itemKey").toString() == key)
                    return b;
        }
        return nullptr;
    }

    test::LanguageGuard english{Language::English};
};

// Manage Apps in its dialog: Space or Return on an app's alias button puts the keys into the field that takes its
// place, and a reader is told of that field alone, not of the dialog's Close on the way nor of the button again.
TEST_F(AliasEditingOnTheBus, TheKeysGoStraightIntoTheAliasField)
{
    if (!test::runsOnAccessibilityBus())
        return;
    use(u"code"_s, 600);
    use(u"slack"_s, 300);
    store().aliases().set(u"app:code"_s, u"Editor"_s);
    window->setGeometry(100, 100, 900, 700);
    auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
    showScreen(view, Presentation::Dialog);
    for (const auto& [key, press] : {std::pair{u"slack"_s, Qt::Key_Space}, std::pair{u"code"_s, Qt::Key_Return},
                                     std::pair{u"slack"_s, Qt::Key_Return}}) {
        SCOPED_TRACE(key.toStdString() + (press == Qt::Key_Space ? " Space" : " Return"));
        QToolButton* button = aliasButtonOf(*view, key);
        ASSERT_NE(button, nullptr);
        test::focusInActiveWindow(*button, Qt::TabFocusReason);
        QTest::qWait(100); // what the focus queued
        test::FocusEventRecorder told;
        QTest::keyClick(button, press);
        settle();
        QTest::qWait(100);
        ASSERT_NE(view->aliasEditor(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), view->aliasEditor());
        EXPECT_EQ(told.focused, QStringList{u"Enter alias"_s});
        QTest::mouseClick(view->searchBox(), Qt::LeftButton); // leaves the alias as it was
        settle();
    }
}

// Manage Apps as a page: Space on an app's alias button opens its dialog with the keys in the field, and a reader
// is told of that field alone. Save with the name emptied keeps the keys in the field and shows why in
// a transient message, which a reader says once.
TEST_F(AliasEditingOnTheBus, ATransientMessageWhileTheKeysStayIsSaidOnce)
{
    if (!test::runsOnAccessibilityBus())
        return;
    use(u"slack"_s, 300);
    window->setGeometry(100, 100, 400, 700);
    auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Page);
    showScreen(view, Presentation::Page);
    auto* open = view->listContent()->findChild<QToolButton*>(u"aliasButton"_s);
    ASSERT_NE(open, nullptr);
    test::focusInActiveWindow(*open, Qt::TabFocusReason);
    QTest::qWait(100); // what the focus queued
    {
        test::FocusEventRecorder told;
        QTest::keyClick(open, Qt::Key_Space);
        settle();
        QTest::qWait(100);
        EXPECT_EQ(told.focused, QStringList{u"Display Name"_s}) << "the dialog opens with the keys in its field alone";
    }
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);

    test::BusReader reader;
    ASSERT_TRUE(reader.isConnected());
    ASSERT_TRUE(reader.listenForShowing());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Return);
    std::ignore = QTest::qWaitFor([&] { return !reader.messagesSaid().isEmpty(); }, 10000);
    QTest::qWait(200); // a second telling would come by now
    EXPECT_EQ(reader.messagesSaid(), QStringList{u"Name cannot be empty"_s});
    EXPECT_EQ(QApplication::focusWidget(), field);
}

} // namespace
} // namespace orvane::settings
