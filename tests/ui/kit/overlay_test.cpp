#include "cloud/backend_task_runner.h"
#include "support/accessible_press.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/overlay.h"
#include "ui/kit/window_block.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest()
    {
        window.resize(800, 600);
        window.show();
    }

    // A small form whose button finishes its overlay with a value.
    static QWidget* form(QLineEdit** field = nullptr)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        auto* edit = new QLineEdit(content);
        auto* ok = new QPushButton(u"OK"_s, content);
        ok->setObjectName(u"ok"_s);
        layout->addWidget(edit);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, content,
                         [content, edit] { Overlay::containing(content)->finish(edit->text()); });
        if (field)
            *field = edit;
        return content;
    }

    QWidget window;
};

struct DismissCase {
    const char* name;
    bool dismissible;
    bool byEscape; // else a tap on the scrim
    bool closes;
};

class OverlayDismissal : public OverlayTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(OverlayDismissal, ScrimAndEscapeCloseOnlyADismissibleOverlay)
{
    const DismissCase& c = GetParam();
    QLineEdit* field = nullptr;
    QPointer<Overlay> overlay = Overlay::open(&window, form(&field), {.dismissible = c.dismissible});
    std::optional<QVariant> answer;
    QObject::connect(overlay, &Overlay::finished, [&](const QVariant& value) { answer = value; });

    if (c.byEscape)
        QTest::keyClick(field, Qt::Key_Escape); // the focused field lets Esc through to the overlay
    else
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_EQ(answer.has_value(), c.closes);
    if (c.closes) {
        EXPECT_FALSE(answer->isValid());
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(overlay.isNull());
    } else {
        EXPECT_TRUE(overlay->isVisible());
        QObject::disconnect(overlay, &Overlay::finished, nullptr, nullptr);
        overlay->finish();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, OverlayDismissal,
                         ::testing::Values(DismissCase{"tapOutsideDismissible", true, false, true},
                                           DismissCase{"escapeDismissible", true, true, true},
                                           DismissCase{"tapOutsideModal", false, false, false},
                                           DismissCase{"escapeModal", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayTest, TapInsideTheCardKeepsItOpen)
{
    Overlay* overlay = Overlay::open(&window, form(), {});
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->cardGeometry().center());
    EXPECT_FALSE(overlay->isFinished());
    overlay->finish();
}

TEST_F(OverlayTest, TabCyclesInsideTheCardNeverToThePageBelow)
{
    auto* below = new QLineEdit(&window);
    below->show();
    QLineEdit* field = nullptr;
    Overlay* overlay = Overlay::open(&window, form(&field), {});
    QApplication::setActiveWindow(&window);
    field->setFocus();
    auto* ok = overlay->findChild<QPushButton*>(u"ok"_s);
    ok->setFocusPolicy(Qt::StrongFocus);
    std::vector<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{ok, field, ok, field}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    overlay->finish();
}

// Whatever lies behind the topmost overlay takes no click, key or screen reader's action, and gets them back,
// with its focus, once the overlay is gone; a control that was disabled before stays so.
TEST_F(OverlayTest, WhatLiesBehindTakesNoInputWhileAnOverlayIsOpen)
{
    installClickingButtonAccessibility();
    auto* page = new QWidget(&window);
    auto* exportButton = new QPushButton(u"Export"_s, page);
    auto* off = new QPushButton(u"Off"_s, page);
    off->setEnabled(false);
    page->setGeometry(window.rect());
    page->show();
    QApplication::setActiveWindow(&window);
    exportButton->setFocus();
    QSignalSpy exports(exportButton, &QPushButton::clicked);

    Overlay* first = Overlay::open(&window, form(), {});
    test::accessiblePress(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTest::keyClick(exportButton, Qt::Key_Space);
    EXPECT_EQ(exports.count(), 0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(exportButton)->state().disabled);

    // A dialog opened from the first one blocks it in turn, and gives it back when it closes.
    auto* firstOk = first->findChild<QPushButton*>(u"ok"_s);
    QSignalSpy firstOks(firstOk, &QPushButton::clicked);
    Overlay* second = Overlay::open(first->content(), form(), {});
    test::accessiblePress(firstOk);
    EXPECT_EQ(firstOks.count(), 0);
    second->finish();
    EXPECT_TRUE(firstOk->isEnabled());
    EXPECT_FALSE(exportButton->isEnabled());

    first->finish();
    EXPECT_EQ(QApplication::focusWidget(), exportButton);
    test::accessiblePress(exportButton);
    EXPECT_EQ(exports.count(), 1);
    EXPECT_FALSE(off->isEnabled());
}

// What the window's code says of the controls an overlay covers is what they have once it closes, and none acts
// before: one enabled meanwhile (a render of its state) waits, and one disabled stays disabled.
TEST_F(OverlayTest, WhatIsSaidBehindAnOverlayIsWhatItGetsBack)
{
    auto* rendered = new QPushButton(u"Export"_s, &window);
    auto* refused = new QPushButton(u"Import"_s, &window);
    rendered->show();
    refused->show();

    Overlay* overlay = Overlay::open(&window, form(), {});
    rendered->setEnabled(true);
    refused->setEnabled(false);
    EXPECT_FALSE(rendered->isEnabled()) << "enabled behind the overlay";

    overlay->finish();
    EXPECT_TRUE(rendered->isEnabled());
    EXPECT_FALSE(refused->isEnabled());
}

// A window with a title bar of its own: the bar stays uncovered, and the window's own buttons on it answer over an
// overlay (a press on one leaves the overlay open) while the bar's other buttons and the page wait. A dialog of the
// system blocks everything, the overlay and the window's buttons included, and the window gets back what it had.
TEST_F(OverlayTest, TheWindowsOwnButtonsAnswerOverAnOverlayButNotOverASystemDialog)
{
    installClickingButtonAccessibility();
    QMainWindow main;
    auto* bar = new QWidget;
    bar->setFixedHeight(40);
    auto* barLayout = new QHBoxLayout(bar);
    auto* minimize = new QPushButton(u"Minimize"_s, bar);
    auto* bell = new QPushButton(u"Bell"_s, bar);
    barLayout->addWidget(bell);
    barLayout->addWidget(minimize);
    Overlay::staysUsable(*minimize);
    main.setMenuWidget(bar);
    auto* page = new QPushButton(u"Export"_s);
    main.setCentralWidget(page);
    main.resize(800, 600);
    main.show();
    QSignalSpy minimizes(minimize, &QPushButton::clicked);
    QSignalSpy bells(bell, &QPushButton::clicked);
    QSignalSpy exports(page, &QPushButton::clicked);

    QPointer<Overlay> overlay = Overlay::open(page, form(), {});
    EXPECT_EQ(overlay->geometry(), QRect(0, 40, 800, 560));
    QTest::mouseClick(minimize, Qt::LeftButton);
    test::accessiblePress(minimize);
    for (QWidget* held : std::initializer_list<QWidget*>{bell, page})
        test::accessiblePress(held);
    EXPECT_EQ(minimizes.count(), 2);
    EXPECT_EQ(bells.count() + exports.count(), 0);
    EXPECT_FALSE(overlay->isFinished());

    auto* ok = overlay->findChild<QPushButton*>(u"ok"_s);
    QSignalSpy oks(ok, &QPushButton::clicked);
    {
        const WindowBlock block(*ok);
        for (QWidget* held : std::initializer_list<QWidget*>{minimize, ok})
            test::accessiblePress(held);
        EXPECT_EQ(minimizes.count(), 2);
        EXPECT_EQ(oks.count(), 0);
    }
    EXPECT_TRUE(minimize->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(bell->isEnabled());

    overlay->finish();
    test::accessiblePress(bell);
    test::accessiblePress(page);
    EXPECT_EQ(bells.count(), 1);
    EXPECT_EQ(exports.count(), 1);
}

// Closing the area an overlay was opened from (a page that goes, a dialog that closes) closes the overlay too.
TEST_F(OverlayTest, AnOverlayClosesWithTheAreaItWasOpenedFrom)
{
    auto* page = new QWidget(&window);
    auto* field = new QLineEdit(page);
    Overlay::closeWith(*page);
    page->show();
    QPointer<Overlay> dialog = Overlay::open(field, form(), {});
    QPointer<Overlay> nested = Overlay::open(dialog->content(), form(), {});
    QPointer<Overlay> unowned = Overlay::open(&window, form(), {}); // opened by the window itself

    window.hide(); // a window sent to the tray keeps its dialogs
    window.show();
    EXPECT_FALSE(dialog->isFinished());

    page->hide();
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_TRUE(nested->isFinished());
    EXPECT_FALSE(unowned->isFinished());
    unowned->finish();
}

TEST_F(OverlayTest, AwaitedDialogHandsBackTheValueItFinishedWith)
{
    QLineEdit* field = nullptr;
    QWidget* content = form(&field);
    QTimer::singleShot(0, content, [&] {
        field->setText(u"Write report"_s);
        QTest::mouseClick(content->findChild<QPushButton*>(u"ok"_s), Qt::LeftButton);
    });
    const QVariant answer = test::runTask(Overlay::show(&window, content, {.dismissible = false}));
    EXPECT_EQ(answer.toString(), u"Write report"_s);
}

TEST_F(OverlayTest, WindowGoingAwayEndsTheWaitWithNoValue)
{
    auto* host = new QWidget;
    host->resize(400, 300);
    host->show();
    QTimer::singleShot(0, host, [host] { host->deleteLater(); });
    const QVariant answer = test::runTask(Overlay::show(host, form()));
    EXPECT_FALSE(answer.isValid());
}

TEST_F(OverlayTest, DraggedSheetStaysWithinItsHeightLimits)
{
    Overlay* sheet = Overlay::open(&window, form(),
                                   {.kind = Overlay::Kind::Sheet, .draggable = true, .minHeight = 0.3, .maxHeight = 0.8});
    const QRect start = sheet->cardGeometry();
    EXPECT_EQ(start.bottom(), window.rect().bottom());
    EXPECT_GE(start.height(), 180);

    const QPoint handle(start.center().x(), start.top() + 5);
    QTest::mousePress(sheet, Qt::LeftButton, {}, handle);
    QMouseEvent up(QEvent::MouseMove, QPointF(handle.x(), 0), sheet->mapToGlobal(QPointF(handle.x(), 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet, &up);
    EXPECT_EQ(sheet->cardGeometry().height(), 480); // 0.8 × 600
    QMouseEvent down(QEvent::MouseMove, QPointF(handle.x(), 590), sheet->mapToGlobal(QPointF(handle.x(), 590)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet, &down);
    EXPECT_EQ(sheet->cardGeometry().height(), 180); // 0.3 × 600
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(handle.x(), 590));
    EXPECT_FALSE(sheet->isFinished());
    sheet->finish();
}

TEST_F(OverlayTest, ADraggableSheetShowsItsHandleAndDragsFromIt)
{
    Overlay* sheet = Overlay::open(&window, form(), {.kind = Overlay::Kind::Sheet, .draggable = true});
    QApplication::processEvents();
    const QRect card = sheet->cardGeometry();
    const QPoint handle(card.center().x(), card.top() + 10);
    const QColor outline = ThemeColors::of(AppStyle::isDark(window)).outline;
    EXPECT_EQ(QColor(window.grab().toImage().pixel(handle)).rgb(), outline.rgb()) << "the card covers the handle";

    // A real press lands on the card, above the content, and still drags the sheet.
    QWidget* under = window.childAt(handle);
    ASSERT_NE(under, nullptr);
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&window, handle));
    QMouseEvent up(QEvent::MouseMove, QPointF(handle.x(), 100), sheet->mapToGlobal(QPointF(handle.x(), 100)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet, &up);
    EXPECT_GT(sheet->cardGeometry().height(), card.height());
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(handle.x(), 100));
    sheet->finish();
}

} // namespace
} // namespace orvane
