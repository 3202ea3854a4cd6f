#include "ui/kit/keyed_rows_model.h"
#include "ui/kit/model_row_column.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct Item {
    QString id;
    QString text;
    friend bool operator==(const Item&, const Item&) = default;
};

class ItemsModel final : public KeyedRowsModel<Item> {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(rowAt(index.row()).text) : QVariant();
    }

protected:
    QString idOf(const Item& item) const override { return item.id; }
};

// "a b c": rows a, b and c; "b*" is row b with other content.
QList<Item> items(const char* spec)
{
    QList<Item> rows;
    for (const QString& word : QString::fromLatin1(spec).split(u' ', Qt::SkipEmptyParts)) {
        const QString id = word.left(1);
        rows.append({id, word.endsWith(u'*') ? id + u" changed"_s : id});
    }
    return rows;
}

QString ids(const ItemsModel& model)
{
    QStringList out;
    for (const Item& item : model.rows())
        out.append(item.id + (item.text.endsWith(u"changed"_s) ? u"*"_s : QString()));
    return out.join(u' ');
}

struct DiffCase {
    const char* name;
    const char* before;
    const char* after;
    int inserted;
    int removed;
    int changed;
    bool reset;
};

class KeyedRowsDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(KeyedRowsDiff, TouchesOnlyTheRowsThatChangedAndKeepsTheOthersIndexes)
{
    const DiffCase& c = GetParam();
    ItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(items(c.before));
    QList<QPersistentModelIndex> kept;
    for (int row = 0; row < model.rowCount(); ++row)
        kept.append(model.index(row, 0));

    int inserted = 0, removed = 0, changed = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](auto, int f, int l) { inserted += l - f + 1; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](auto, int f, int l) { removed += l - f + 1; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& f, const QModelIndex& l) { changed += l.row() - f.row() + 1; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    const QList<Item> before = model.rows();
    model.setRows(items(c.after));

    EXPECT_EQ(ids(model), QString::fromLatin1(c.after).trimmed());
    EXPECT_EQ(resets, c.reset ? 1 : 0);
    if (c.reset)
        return;
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(changed, c.changed);
    for (int row = 0; row < kept.size(); ++row) { // every row that stayed is still where its index says
        if (kept[row].isValid())
            EXPECT_EQ(model.rowAt(kept[row].row()).id, before[row].id);
        else
            EXPECT_EQ(model.rowOf(before[row].id), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyedRowsDiff, ::testing::Values(
    DiffCase{"same", "a b c", "a b c", 0, 0, 0, false},
    DiffCase{"oneChanged", "a b c", "a b* c", 0, 0, 1, false},
    DiffCase{"insertedAtEachEnd", "b c", "a b c d", 2, 0, 0, false},
    DiffCase{"insertedInTheMiddle", "a d", "a b c d", 2, 0, 0, false},
    DiffCase{"removedRuns", "a b c d e f", "a d f", 0, 3, 0, false},
    DiffCase{"mixed", "a b c d", "x a* c y d z", 3, 1, 1, false},
    DiffCase{"allReplaced", "a b", "c d", 2, 2, 0, false},
    DiffCase{"fromEmpty", "", "a b", 2, 0, 0, false},
    DiffCase{"toEmpty", "a b", "", 0, 2, 0, false},
    DiffCase{"reordered", "a b c", "c a b", 0, 0, 0, true},
    DiffCase{"repeatedIds", "a b", "a a b", 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedRowsModel, AppendAndReplaceReportOnlyTheirRows)
{
    ItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(items("a b"));
    const QPersistentModelIndex b = model.index(1, 0);
    model.appendRows(items("c d"));
    EXPECT_EQ(ids(model), u"a b c d"_s);
    EXPECT_EQ(b.row(), 1);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    model.replaceRow(2, items("c").first()); // the same content: nothing to say
    model.replaceRow(2, items("c*").first());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ids(model), u"a b c* d"_s);
}

TEST(ModelRowColumn, KeepsTheWidgetsOfRowsThatStayAndRenewsChangedOnes)
{
    ItemsModel model;
    model.setRows(items("a b c"));
    int updates = 0;
    ModelRowColumn withUpdate(&model, [&](const QModelIndex& index) { return new QLabel(index.data().toString()); },
                            [&](QWidget* row, const QModelIndex& index) {
                                ++updates;
                                static_cast<QLabel*>(row)->setText(index.data().toString());
                            });
    ModelRowColumn replacing(&model, [&](const QModelIndex& index) { return new QLabel(index.data().toString()); });
    const QPointer<QWidget> a = withUpdate.rowWidget(0);
    const QPointer<QWidget> b = withUpdate.rowWidget(1);
    const QPointer<QWidget> c = withUpdate.rowWidget(2);
    const QPointer<QWidget> replacedB = replacing.rowWidget(1);

    model.setRows(items("a b* d"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(withUpdate.rowCount(), 3);
    EXPECT_EQ(withUpdate.rowWidget(0), a);
    EXPECT_EQ(withUpdate.rowWidget(1), b);
    EXPECT_EQ(static_cast<QLabel*>(b.data())->text(), u"b changed"_s);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(static_cast<QLabel*>(withUpdate.rowWidget(2))->text(), u"d"_s);
    EXPECT_TRUE(replacedB.isNull()); // without an update, a changed row gets a new widget in its place
    EXPECT_EQ(static_cast<QLabel*>(replacing.rowWidget(1))->text(), u"b changed"_s);
    EXPECT_EQ(replacing.rowLayout()->indexOf(replacing.rowWidget(1)), 1);
}

} // namespace
} // namespace orvane
