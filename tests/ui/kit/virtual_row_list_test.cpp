#include "ui/kit/keyed_list_model.h"
#include "ui/kit/virtual_row_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct SizedRow {
    QString id;
    QString text = u"t"_s;
    int height = 30;
};

QList<SizedRow> many(int count, int height)
{
    QList<SizedRow> list;
    for (int i = 0; i < count; ++i)
        list.append({QString::number(i), u"t"_s, height});
    return list;
}

// Each row a field showing its item's id and text, as tall as the item says.
class ModelListTest : public testing::Test {
protected:
    ModelListTest()
        : model([](const SizedRow& i) { return i.id; },
                [](const SizedRow& a, const SizedRow& b) { return a.text == b.text && a.height == b.height; })
    {
    }

    VirtualRowList* makeList(QWidget* parent = nullptr)
    {
        auto* list = new VirtualRowList(model, [this](int row, QWidget* parent) {
            ++made;
            auto* field = new QLineEdit(model.rowAt(row).id + model.rowAt(row).text, parent);
            field->setObjectName(u"field"_s);
            field->setFixedHeight(model.rowAt(row).height);
            return field;
        }, parent);
        list->setSpacing(10);
        return list;
    }

    QStringList shown(const VirtualRowList& list) const
    {
        QStringList texts;
        for (QWidget* row : list.rowWidgets())
            texts << static_cast<QLineEdit*>(row)->text();
        return texts;
    }

    static QLineEdit* field(const VirtualRowList& list, int row)
    {
        return static_cast<QLineEdit*>(list.widgetAt(row));
    }

    KeyedListModel<SizedRow> model;
    int made = 0;
};

TEST_F(ModelListTest, KeepsTheWidgetsOfUntouchedRowsAndFollowsInsertsRemovalsAndMoves)
{
    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}});
    std::unique_ptr<VirtualRowList> list(makeList());
    list->resize(200, 400);
    list->show();
    QWidget* b = list->widgetAt(1);
    QWidget* d = list->widgetAt(3);

    model.setRows(QList<SizedRow>{{u"d"_s}, {u"b"_s}, {u"e"_s}});

    EXPECT_EQ(shown(*list), (QStringList{u"dt"_s, u"bt"_s, u"et"_s}));
    EXPECT_EQ(list->widgetAt(0), d);
    EXPECT_EQ(list->widgetAt(1), b);
    EXPECT_EQ(list->widgetAt(1)->y(), 40); // placed in the model's order, one row and a gap down
    EXPECT_EQ(list->contentHeight(), 3 * 30 + 2 * 10);
}

TEST_F(ModelListTest, AChangedRowIsUpdatedInPlaceOrMadeAgainWithWhatItCarries)
{
    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s}, {u"c"_s}});
    std::unique_ptr<VirtualRowList> updating(makeList());
    updating->setUpdateHook([this](QWidget* row, int index) {
        static_cast<QLineEdit*>(row)->setText(model.rowAt(index).text);
    });
    std::unique_ptr<VirtualRowList> remaking(makeList());
    remaking->setCarryHook([](QWidget* previous, QWidget* made) {
        static_cast<QLineEdit*>(made)->setText(static_cast<QLineEdit*>(previous)->text() + u"+"_s);
    });
    for (VirtualRowList* list : {updating.get(), remaking.get()}) {
        list->resize(200, 400);
        list->show();
    }
    const QPointer<QWidget> kept = updating->widgetAt(1);
    const QPointer<QWidget> replaced = remaking->widgetAt(1);
    const QPointer<QWidget> untouched = remaking->widgetAt(0);

    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s, u"new"_s}, {u"c"_s}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(updating->widgetAt(1), kept.data());
    EXPECT_EQ(field(*updating, 1)->text(), u"new"_s);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(field(*remaking, 1)->text(), u"bt+"_s);
    EXPECT_EQ(remaking->widgetAt(0), untouched.data());
}

TEST_F(ModelListTest, ARowBeingTypedInIsMadeAgainOnlyOnceTheFocusLeavesIt)
{
    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s}});
    std::unique_ptr<VirtualRowList> list(makeList());
    list->resize(200, 400);
    list->show();
    QApplication::setActiveWindow(list.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    QLineEdit* typed = field(*list, 1);
    typed->setFocus();
    if (!typed->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    typed->setText(u"half typed"_s);

    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s, u"new"_s}});
    QCoreApplication::processEvents();
    EXPECT_EQ(field(*list, 1), typed);
    EXPECT_EQ(typed->text(), u"half typed"_s);

    field(*list, 0)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(field(*list, 1)->text(), u"bnew"_s);
}

TEST_F(ModelListTest, WidgetsOfRowsThatWentShowRowsThatCameWhereTheReuseHookTakesThem)
{
    model.setRows(QList<SizedRow>{{u"a"_s}, {u"b"_s}, {u"c"_s, u"t"_s, 60}});
    std::unique_ptr<VirtualRowList> list(makeList());
    list->setReuseHook([this](QWidget* row, int index) { // a widget takes only rows of its own height
        const SizedRow& item = model.rowAt(index);
        if (row->height() != item.height)
            return false;
        static_cast<QLineEdit*>(row)->setText(item.id + item.text);
        return true;
    });
    list->resize(200, 400);
    list->show();
    ASSERT_EQ(made, 3);
    const QPointer<QWidget> tall = list->widgetAt(2);

    model.setRows(QList<SizedRow>{{u"d"_s, u"t"_s, 60}, {u"e"_s}, {u"f"_s}});
    EXPECT_EQ(made, 3) << "every new row found a widget of its height";
    EXPECT_EQ(shown(*list), (QStringList{u"dt"_s, u"et"_s, u"ft"_s}));
    EXPECT_EQ(list->widgetAt(0), tall.data());
    EXPECT_EQ(list->widgetAt(1)->y(), 70);

    const QPointer<QWidget> spare = list->widgetAt(1);
    model.setRows(QList<SizedRow>{{u"d"_s, u"t"_s, 60}, {u"g"_s, u"t"_s, 90}});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(made, 4) << "no widget took the taller row";
    EXPECT_EQ(shown(*list), (QStringList{u"dt"_s, u"gt"_s}));
    EXPECT_TRUE(spare.isNull()) << "widgets no row took go";

    // Scrolling a long list moves its widgets down instead of making new ones.
    model.setRows(many(1000, 30));
    const int madeForTheView = made;
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_LT(made - madeForTheView, 3) << "about a view's worth of rows came in";
    ASSERT_NE(field(*list, 999), nullptr);
    EXPECT_EQ(field(*list, 999)->text(), u"999t"_s);
}

// Tab goes through the rows in the order they stand, from the list on and before what follows it, also after
// a scroll or a search handed widgets made for some rows to others, and a row's own controls stay in their order.
TEST_F(ModelListTest, TabFollowsTheRowsOnScreenAfterWidgetsAreReused)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* before = new QLineEdit(u"before"_s, &page);
    layout->addWidget(before);
    VirtualRowList* list = new VirtualRowList(model, [this](int row, QWidget* parent) {
        auto* rowWidget = new QWidget(parent);
        auto* fields = new QHBoxLayout(rowWidget);
        for (const QString& part : {u"a"_s, u"b"_s}) {
            auto* field = new QLineEdit(model.rowAt(row).id + part, rowWidget);
            field->setObjectName(part);
            fields->addWidget(field);
        }
        rowWidget->setFixedHeight(40);
        return rowWidget;
    }, &page);
    list->setReuseHook([this](QWidget* row, int index) {
        for (const QString& part : {u"a"_s, u"b"_s})
            row->findChild<QLineEdit*>(part)->setText(model.rowAt(index).id + part);
        return true;
    });
    layout->addWidget(list);
    auto* after = new QLineEdit(u"after"_s, &page);
    layout->addWidget(after);
    page.resize(300, 400);
    page.show();

    model.setRows(many(40, 30));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2); // the widgets of the top go down
    model.setRows(QList<SizedRow>{{u"9"_s}, {u"30"_s}, {u"3"_s}, {u"20"_s}}); // a search keeps a few, reuses others
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList reached;
    for (QWidget* w = before->nextInFocusChain(); w && w != before; w = w->nextInFocusChain()) {
        if (auto* field = qobject_cast<QLineEdit*>(w); field && field->isVisible())
            reached << field->text();
    }
    EXPECT_EQ(reached, (QStringList{u"9a"_s, u"9b"_s, u"30a"_s, u"30b"_s, u"3a"_s, u"3b"_s, u"20a"_s, u"20b"_s,
                                    u"after"_s}));
    QStringList byPlace;
    for (QWidget* row : list->rowWidgets())
        byPlace << row->findChild<QLineEdit*>(u"a"_s)->text();
    EXPECT_EQ(byPlace, (QStringList{u"9a"_s, u"30a"_s, u"3a"_s, u"20a"_s}));
}

TEST_F(ModelListTest, ALongListMakesOnlyTheRowsNearTheViewAndMeasuresThem)
{
    model.setRows(many(1000, 30));
    std::unique_ptr<VirtualRowList> list(makeList());
    list->resize(200, 400);
    list->show();
    QCoreApplication::processEvents();

    EXPECT_LT(list->rowWidgets().size(), 50);
    EXPECT_EQ(list->contentHeight(), 1000 * 30 + 999 * 10);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_NE(list->widgetAt(999), nullptr);
    EXPECT_EQ(list->widgetAt(999)->geometry().bottom(), 399);
    EXPECT_LT(list->rowWidgets().size(), 50);

    // A row that grows is measured again and pushes the ones below it down.
    model.replaceRow(998, {u"998"_s, u"t"_s, 90});
    QCoreApplication::processEvents();
    EXPECT_EQ(list->contentHeight(), 999 * 30 + 90 + 999 * 10);
    EXPECT_EQ(list->widgetAt(999)->y() - list->widgetAt(998)->y(), 100);
}

// Pages keep their own copy of the shown rows, replaced just before the model's, and their rows are made from
// that copy: the model's steps from the old list to the new one must not make rows in between.
TEST_F(ModelListTest, RowsMadeFromThePagesOwnCopyOfTheNewListMatchTheirKeys)
{
    QList<SizedRow> pageRows = many(20, 30);
    model.setRows(pageRows);
    VirtualRowList list(model, [&](int row, QWidget* parent) {
        return new QLineEdit(pageRows.at(row).id + pageRows.at(row).text, parent);
    });
    list.setSpacing(10);
    list.resize(200, 200);
    list.show();
    QCoreApplication::processEvents();

    pageRows.clear();
    for (int i = 0; i < 20; i += 2)
        pageRows.append({QString::number(i)});
    model.setRows(pageRows);
    QCoreApplication::processEvents();

    ASSERT_GE(list.rowWidgets().size(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(field(list, row)->text(), model.rowAt(row).id + u"t"_s) << "row " << row;
}

TEST_F(ModelListTest, InsideAScrolledPageItGrowsToItsRowsAndMakesThoseInThePagesView)
{
    model.setRows(many(500, 30));
    QScrollArea page;
    page.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(u"above"_s));
    VirtualRowList* list = makeList(content);
    list->growInside(&page);
    column->addWidget(list);
    page.setWidget(content);
    page.resize(200, 400);
    page.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(list->height(), 500 * 30 + 499 * 10);
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_LT(list->rowWidgets().size(), 50);
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus(); // the first row's field, which the shown window gave it: that row would stay made
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    EXPECT_NE(list->widgetAt(499), nullptr);
    EXPECT_EQ(list->widgetAt(0), nullptr);
}

// Replacing the rows while one of them holds the focus: hiding it hands the focus to a neighbour that is also
// going, and the page scrolls to show that neighbour; the list places its rows only once the new ones are known.
TEST_F(ModelListTest, ReplacingTheRowsWhileOneHoldsTheFocusInsideAScrolledPage)
{
    model.setRows(many(20, 30));
    QScrollArea page;
    page.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    VirtualRowList* list = makeList(content);
    list->growInside(&page);
    column->addWidget(list);
    page.setWidget(content);
    page.resize(200, 100);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QLineEdit* focused = field(*list, 1);
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    if (!focused->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";

    for (const QList<SizedRow>& next : {QList<SizedRow>{}, many(40, 30)}) {
        model.setRows(QList<SizedRow>{});
        model.setRows(next);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->height(), next.isEmpty() ? 0 : 40 * 30 + 39 * 10);
        if (!next.isEmpty())
            field(*list, 0)->setFocus();
    }
    model.setRows(QList<SizedRow>{{u"x"_s}});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(*list), QStringList{u"xt"_s});
}

// End and Home go to the last and the first row, whether the list scrolls itself or grows inside a scrolled page:
// the row is made, shown and focused, however far it was.
TEST_F(ModelListTest, EndAndHomeFocusTheLastAndFirstRowWhereverTheListScrolls)
{
    model.setRows(many(200, 30));
    for (const bool insidePage : {false, true}) {
        SCOPED_TRACE(insidePage ? "inside a scrolled page" : "scrolling itself");
        QScrollArea page;
        page.setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLabel(u"above"_s, content));
        auto* list = new VirtualRowList(model, [this](int row, QWidget* parent) {
            auto* button = new QPushButton(model.rowAt(row).id, parent); // leaves Home and End to the list
            button->setFixedHeight(model.rowAt(row).height);
            return button;
        }, content);
        if (insidePage)
            list->growInside(&page);
        column->addWidget(list, 1);
        page.setWidget(content);
        page.resize(200, 300);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        QWidget* viewport = insidePage ? page.viewport() : list->viewport();
        const auto focusedRow = [&]() -> QString {
            auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (!button)
                return {};
            const QRect place(button->mapTo(viewport, QPoint(0, 0)), button->size());
            return viewport->rect().contains(place) ? button->text() : u"out of view"_s;
        };
        list->widgetAt(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(focusedRow(), u"199"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        EXPECT_EQ(focusedRow(), u"0"_s);
    }
}

} // namespace
} // namespace orvane
