#include "ui/kit/keyed_rows_model.h"
#include "ui/pages/settings/apps/keyed_rows.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct KeyedItem {
    QString id;
    QString text;
    friend bool operator==(const KeyedItem&, const KeyedItem&) = default;
};

class ItemsModel final : public KeyedRowsModel<KeyedItem> {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(rowAt(index.row()).text) : QVariant();
    }

protected:
    QString idOf(const KeyedItem& item) const override { return item.id; }
};

QList<KeyedItem> items(const QString& layout) // "a b c", or "b:x" for row b with another content
{
    QList<KeyedItem> list;
    for (const QString& word : layout.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u':');
        list.append({parts[0], parts.value(1, u"t"_s)});
    }
    return list;
}

QString shownLayout(const KeyedRowsModel<KeyedItem>& model)
{
    QStringList out;
    for (const KeyedItem& item : model.rows())
        out << item.id + (item.text == u"t" ? QString() : u":"_s + item.text);
    return out.join(u' ');
}

QString keys(const KeyedRowsModelBase& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.keyAt(row);
    return out.join(u' ');
}

struct DiffCase {
    const char* name;
    const char* before;
    const char* after;
    int inserted; // rows
    int removed;  // rows
    int moved;    // single rows
    int changed;  // rows
    const char* keys = nullptr; // where ids repeat: the keys that tell them apart
};

class KeyedRowsDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(KeyedRowsDiff, ReportsOnlyWhatChangedAndRowsThatStayKeepTheirIndexes)
{
    const DiffCase& c = GetParam();
    ItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(items(QString::fromUtf8(c.before)));
    QList<QPersistentModelIndex> kept;
    QStringList keptKeys;
    for (int row = 0; row < model.rowCount(); ++row) {
        kept.append(model.index(row));
        keptKeys.append(model.keyAt(row));
    }

    int inserted = 0, removed = 0, changed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](auto, int f, int l) { inserted += l - f + 1; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](auto, int f, int l) { removed += l - f + 1; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& f, const QModelIndex& l) { changed += l.row() - f.row() + 1; });
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setRows(items(QString::fromUtf8(c.after)));

    EXPECT_EQ(shownLayout(model), QString::fromUtf8(c.after).simplified());
    if (c.keys) {
        EXPECT_EQ(keys(model), QString::fromUtf8(c.keys));
    }
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(moved.size(), c.moved);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(reset.size(), 0);
    for (int i = 0; i < kept.size(); ++i) { // every row that stayed is still where its index says
        if (kept[i].isValid())
            EXPECT_EQ(model.keyAt(kept[i].row()), keptKeys[i]);
        else
            EXPECT_EQ(model.rowOf(keptKeys[i]), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedRowsDiff,
    ::testing::Values(
        DiffCase{"same", "a b c", "a b c", 0, 0, 0, 0},
        DiffCase{"oneChanged", "a b c", "a b:x c", 0, 0, 0, 1},
        DiffCase{"insertedAtEachEnd", "b c", "a b c d", 2, 0, 0, 0},
        DiffCase{"insertedInTheMiddle", "a d", "a b c d", 2, 0, 0, 0},
        DiffCase{"insertedInTheMiddleAndAtTheEnd", "a c", "a b c d", 2, 0, 0, 0},
        DiffCase{"insertedAround", "b d", "a b c d e", 3, 0, 0, 0},
        DiffCase{"removed", "a b c d", "b d", 0, 2, 0, 0},
        DiffCase{"removedRuns", "a b c d e f", "a d f", 0, 3, 0, 0},
        DiffCase{"filtered", "a b c d e", "b d", 0, 3, 0, 0},
        DiffCase{"movedToTheFront", "a b c", "c a b", 0, 0, 1, 0},
        DiffCase{"reversed", "a b c d", "d c b a", 0, 0, 3, 0},
        DiffCase{"movedAndChanged", "a b c", "c:y a b", 0, 0, 1, 1},
        DiffCase{"mixed", "a b c d", "x a:x c y d z", 3, 1, 0, 1},
        DiffCase{"everythingAtOnce", "a b c d", "e d:z b f", 2, 2, 1, 1},
        DiffCase{"allReplaced", "a b", "c d", 2, 2, 0, 0},
        DiffCase{"allNew", "a b", "x y z", 3, 2, 0, 0},
        DiffCase{"fromEmpty", "", "a b", 2, 0, 0, 0},
        DiffCase{"toEmpty", "a b", "", 0, 2, 0, 0},
        DiffCase{"repeatedIdAdded", "a b", "a a b", 1, 0, 0, 0, "a a\x1f" "1 b"},
        DiffCase{"repeatedIdMoved", "a a b", "a b a", 0, 0, 1, 0, "a b a\x1f" "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedRowsModel, AppendAndReplaceReportOnlyTheirRows)
{
    ItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(items(u"a b"_s));
    const QPersistentModelIndex b = model.index(1);
    model.appendRows(items(u"c d"_s));
    EXPECT_EQ(shownLayout(model), u"a b c d"_s);
    EXPECT_EQ(b.row(), 1);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    model.replaceRow(2, items(u"c"_s).first()); // the same content: nothing to say
    model.replaceRow(2, items(u"c:x"_s).first());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(shownLayout(model), u"a b c:x d"_s);
}

// The settings lists' rows compare by the values they show, so texts that would join to the same string (one
// holding the separator) still count as a change, and equal values as none.
TEST(KeyedRowModelTest, ARowChangesExactlyWhenOneOfItsShownValuesDoes)
{
    settings::KeyedRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<settings::KeyedRow> first{{u"a"_s, {u"x\x1fy"_s, u"z"_s}}, {u"b"_s, {1, QColor(Qt::red)}}};
    model.setRows(first);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setRows(first);
    EXPECT_TRUE(changed.isEmpty());

    model.setRows({{u"a"_s, {u"x"_s, u"y\x1fz"_s}}, {u"b"_s, {1, QColor(Qt::red)}}});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 0);

    model.setRows({{u"a"_s, {u"x"_s, u"y\x1fz"_s}}, {u"b"_s, {1, QColor(Qt::blue)}}, {u"c"_s, {}}});
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0), settings::KeyedRowModel::ShownRole).toList().at(1).value<QColor>(),
              QColor(Qt::blue));
}

} // namespace
} // namespace orvane
