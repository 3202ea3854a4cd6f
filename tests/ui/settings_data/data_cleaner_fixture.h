#pragma once

#include "data_fixture.h"

#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/record_delegate.h"
#include "ui/pages/settings/data/usage_events_model.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace orvane::test {

// The record editor in a shown window, over the test's store.
class DataCleanerTest : public DataViewTest {
protected:
    void open()
    {
        editor = new DataCleanerSection(worker(), clock(), picker);
        tester = std::make_unique<QAbstractItemModelTester>(&editor->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        (new QVBoxLayout(&window))->addWidget(editor);
        waitForLoad();
    }

    void waitForLoad(int loads = 1)
    {
        const int target = loadCount + loads;
        if (!connected) {
            QObject::connect(editor, &DataCleanerSection::loaded, &window, [this] { ++loadCount; });
            connected = true;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return loadCount >= target; }, 30000));
    }

    QString dayLabel() { return child<QPushButton>(u"dayLabel"_s)->text(); }

    QString typeOf(const QString& id)
    {
        return value(u"SELECT type FROM usage_events WHERE id = ?"_s, {id}).toString();
    }

    QString idOf(const QString& key, const QDateTime& start)
    {
        return value(u"SELECT id FROM usage_events WHERE key = ? AND start_time = ?"_s,
                     {key, start.toMSecsSinceEpoch()}).toString();
    }

    // Where the event's row shows its pencil, in the list's viewport; empty where it has none.
    QRect pencil(const QString& id)
    {
        const QModelIndex index = editor->model().index(editor->model().rowOf(id), 0);
        editor->recordView()->scrollTo(index);
        return editor->delegate().editButtonRect(editor->recordView()->visualRect(index),
                                                 editor->model().rowAt(index.row()));
    }

    void clickPencil(const QString& id)
    {
        const QRect at = pencil(id);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(editor->recordView()->viewport(), Qt::LeftButton, {}, at.center());
    }

    QString shown(const QString& id, UsageEventsModel::Column column)
    {
        return editor->model().index(editor->model().rowOf(id), column).data().toString();
    }

    // Every column of every stored event, by event id.
    QMap<QString, QMap<QString, QString>> storedEvents()
    {
        QMap<QString, QMap<QString, QString>> events;
        SQLite::Statement query(db(), "SELECT * FROM usage_events");
        while (query.executeStep()) {
            QMap<QString, QString> columns;
            for (int i = 0; i < query.getColumnCount(); ++i)
                columns.insert(QString::fromUtf8(query.getColumnName(i)), QString::fromStdString(query.getColumn(i).getString()));
            events.insert(columns.value(u"id"_s), columns);
        }
        return events;
    }

    // Opens the type editor of the event, chooses the type and the batch option, saves.
    void edit(const QString& id, const QString& type, bool batch)
    {
        clickPencil(id);
        QAbstractButton* save = overlayButton(u"save"_s);
        ASSERT_NE(save, nullptr);
        auto* form = qobject_cast<CategoryEditForm*>(save->parentWidget());
        ASSERT_NE(form, nullptr);
        form->categoryField()->setCurrentText(type);
        form->batchOption()->setChecked(batch);
        save->click();
        waitForLoad();
    }

    DataCleanerSection* editor = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    int loadCount = 0;
    bool connected = false;
};

} // namespace orvane::test
