#include "ui/kit/keyed_list_model.h"
#include "ui/kit/model_row_list.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

struct Item {
    QString id;
    QString text;
};

KeyedListModel<Item>* makeModel(QObject* parent)
{
    return new KeyedListModel<Item>([](const Item& i) { return i.id; },
                                    [](const Item& a, const Item& b) { return a.text == b.text; }, parent);
}

QList<Item> items(const QString& spec) // "a b c" or "a:x" for an item with another text
{
    QList<Item> list;
    for (const QString& word : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u':');
        list.append({parts[0], parts.value(1, u"t"_s)});
    }
    return list;
}

QString ids(const KeyedListModel<Item>& model)
{
    QStringList out;
    for (const Item& item : model.rows())
        out << item.id + (item.text == u"t" ? QString() : u":"_s + item.text);
    return out.join(u' ');
}

struct DiffCase {
    const char* name;
    const char* from;
    const char* to;
    int inserted;
    int removed;
    int moved;
    int changed;
};

class KeyedListModelDiff : public testing::TestWithParam<DiffCase> {};

TEST_P(KeyedListModelDiff, ReportsOnlyWhatChangedAndEndsInTheNewOrder)
{
    const DiffCase& c = GetParam();
    QObject owner;
    auto* model = makeModel(&owner);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->setRows(items(QString::fromUtf8(c.from)));
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    model->setRows(items(QString::fromUtf8(c.to)));

    EXPECT_EQ(ids(*model), QString::fromUtf8(c.to));
    EXPECT_EQ(inserted.size(), c.inserted);
    EXPECT_EQ(removed.size(), c.removed);
    EXPECT_EQ(moved.size(), c.moved);
    EXPECT_EQ(changed.size(), c.changed);
    EXPECT_EQ(reset.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KeyedListModelDiff,
    testing::Values(DiffCase{"same_rows_say_nothing", "a b c", "a b c", 0, 0, 0, 0},
                    DiffCase{"one_changed_row", "a b c", "a b:x c", 0, 0, 0, 1},
                    DiffCase{"inserted_in_the_middle_and_at_the_end", "a c", "a b c d", 2, 0, 0, 0},
                    DiffCase{"removed", "a b c d", "b d", 0, 2, 0, 0},
                    DiffCase{"moved_to_the_front", "a b c", "c a b", 0, 0, 1, 0},
                    DiffCase{"reversed", "a b c d", "d c b a", 0, 0, 3, 0},
                    DiffCase{"moved_and_changed", "a b c", "c:y a b", 0, 0, 1, 1},
                    DiffCase{"everything_at_once", "a b c d", "e d:z b f", 2, 2, 1, 1},
                    DiffCase{"from_empty", "", "a b", 2, 0, 0, 0},
                    DiffCase{"to_empty", "a b", "", 0, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row a field showing its item's text; a replaced row keeps what was typed into the one it replaces.
class RowListTest : public testing::Test {
protected:
    RowListTest()
        : model(makeModel(&owner))
    {
        model->setRows(items(u"a b c d"_s));
        list = new ModelRowList(*model, [this](int row, QWidget* previous, QWidget* parent) {
            auto* field = new QLineEdit(model->row(row).id + model->row(row).text, parent);
            field->setObjectName(u"field"_s);
            if (auto* before = qobject_cast<QLineEdit*>(previous))
                field->setText(before->text());
            return field;
        });
        list->resize(200, 300);
        list->show();
    }
    ~RowListTest() override { delete list; }

    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list->shownRows(); ++i)
            texts << static_cast<QLineEdit*>(list->rowWidget(i))->text();
        return texts;
    }

    QObject owner;
    KeyedListModel<Item>* model;
    ModelRowList* list = nullptr;
};

TEST_F(RowListTest, KeepsTheWidgetsOfUntouchedRowsAndFollowsInsertsRemovalsAndMoves)
{
    QWidget* b = list->rowWidget(1);
    QWidget* d = list->rowWidget(3);
    model->setRows(items(u"d b e"_s));
    EXPECT_EQ(shown(), (QStringList{u"dt"_s, u"bt"_s, u"et"_s}));
    EXPECT_EQ(list->rowWidget(0), d);
    EXPECT_EQ(list->rowWidget(1), b);
    auto* layout = list->rowLayout();
    for (int i = 0; i < list->shownRows(); ++i)
        EXPECT_EQ(layout->itemAt(i)->widget(), list->rowWidget(i)) << i; // the layout shows the model's order
}

TEST_F(RowListTest, AChangedRowIsBuiltAgainWithItsTypedTextAndFocus)
{
    auto* typed = static_cast<QLineEdit*>(list->rowWidget(2));
    typed->setText(u"half typed"_s);
    list->activateWindow();
    typed->setFocus();
    const bool focused = typed->hasFocus();
    model->setRows(items(u"a b c:new d"_s));
    auto* replacement = static_cast<QLineEdit*>(list->rowWidget(2));
    EXPECT_NE(replacement, typed);
    EXPECT_EQ(replacement->text(), u"half typed"_s);
    if (focused)
        EXPECT_TRUE(replacement->hasFocus());
}

} // namespace
} // namespace orvane
