#include "ui/pages/tasks/category_dialogs.h"

#include "store/database_worker.h"
#include "store/queries/tasks_list_query.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/overlay.h"
#include "core/spawn.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/notice_box.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/pages/tasks/task_writes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

CreateCategoryForm::CreateCategoryForm(TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : DialogForm(parent)
{
    const BoundStore store = bindToData(*this, BoundStore(state.store(), u"task category"_s));
    setTitle(t(tasktext::kCreateCategory));
    auto name = labelledField(t(tasktext::kCategoryName), t(tasktext::kCategoryNameHint), 100, true, this);
    m_name = name.edit;
    content()->addWidget(name.box);
    content()->addWidget(noticeBox(IconName::InfoOutlined, t(tasktext::kGeneralCreated), ColorRole::Info, this));
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    m_create = addButton(t(tasktext::kCreate), u"filled"_s);
    connect(m_create, &QPushButton::clicked, this, [this, store, &state, &actions] {
        const QString text = m_name->text().trimmed();
        if (text.isEmpty())
            return;
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &actions, state.createCategory(store, text), t(tasktext::kErrorPrefix),
                             [this, text, &actions] {
                                 close(true);
                                 actions.showSuccess(tasktext::categoryCreated(text), 4000);
                             }),
              u"createCategory"_s);
    });
    m_name->setFocus();
}

RenameCategoryForm::RenameCategoryForm(const Tasks& category, TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : DialogForm(parent)
{
    const BoundStore store = bindToData(*this, BoundStore(state.store(), u"task category"_s));
    setTitle(tasktext::renameTitle(category.title));
    auto name = labelledField(t(tasktext::kNewName), {}, 100, true, this);
    m_name = name.edit;
    m_name->setText(category.title);
    content()->addWidget(name.box);
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    m_save = addButton(t(tasktext::kSave), u"filled"_s);
    connect(m_save, &QPushButton::clicked, this, [this, store, category, &state, &actions] {
        const QString text = m_name->text().trimmed();
        if (text.isEmpty() || text == category.title) {
            close();
            return;
        }
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &actions, state.renameCategory(store, *category.id, text),
                             t(tasktext::kErrorPrefix),
                             [this, text, &actions] {
                                 close(true);
                                 actions.showSuccess(tasktext::categoryRenamed(text), 4000);
                             }),
              u"renameCategory"_s);
    });
    m_name->setFocus();
    m_name->selectAll();
}

QString CategoryDeletion::targetTitle() const
{
    for (const Tasks& other : others)
        if (other.id == target)
            return other.title;
    return {};
}

DeleteCategoryChoiceForm::DeleteCategoryChoiceForm(CategoryDeletion& deletion, QWidget* parent)
    : DialogForm(parent), m_deletion(deletion)
{
    setTitle(tasktext::deleteCategoryTitle(deletion.category.title), IconName::Warning, ColorRole::Warning);
    // The choices scroll when the window is too low for them.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(
        plainLabel(tasktext::activeTasksCount(deletion.openCount), body, {.style = TextStyle::Strong, .wrap = true}));
    if (deletion.completedCount > 0)
        layout->addWidget(plainLabel(tasktext::excludingCompleted(deletion.completedCount), body,
                                     {.style = TextStyle::Caption, .wrap = true, .role = ColorRole::TextMuted}));
    layout->addWidget(plainLabel(t(tasktext::kWhatToDo), body, {.wrap = true}));
    auto* group = new QButtonGroup(this);
    m_delete = new QRadioButton(t(tasktext::kDeleteAllTasks), body);
    m_delete->setAccessibleName(t(tasktext::kDeleteAllTasks));
    group->addButton(m_delete);
    layout->addWidget(m_delete);
    layout->addWidget(noticeBox(IconName::Warning, t(tasktext::kCannotBeUndoneBang), ColorRole::Error, body));
    if (!deletion.others.isEmpty()) {
        m_move = new QRadioButton(t(tasktext::kMoveToOther), body);
        m_move->setAccessibleName(t(tasktext::kMoveToOther));
        group->addButton(m_move);
        layout->addWidget(m_move);
        layout->addWidget(plainLabel(t(tasktext::kTargetCategory), body,
                                     {.style = TextStyle::Caption, .wrap = true, .role = ColorRole::TextMuted}));
        m_target = new QComboBox(body);
        m_target->setAccessibleName(t(tasktext::kTargetCategory));
        for (const Tasks& other : deletion.others)
            m_target->addItem(QFontMetrics(m_target->font()).elidedText(other.title, Qt::ElideRight, 280),
                              other.id.value_or(QString()));
        m_target->setCurrentIndex(std::max(0, m_target->findData(deletion.target.value_or(QString()))));
        connect(m_target, &QComboBox::activated, this, [this](int index) {
            m_deletion.target = m_target->itemData(index).toString();
        });
        layout->addWidget(m_target);
    }
    if (deletion.hasGeneralTask) {
        m_generalNote = plainLabel({}, body, {.wrap = true, .role = ColorRole::TextMuted});
        auto* note = new QFrame(body);
        note->setObjectName(u"generalNote"_s);
        auto* noteLayout = new QHBoxLayout(note);
        noteLayout->setContentsMargins(12, 10, 12, 10);
        noteLayout->addWidget(m_generalNote);
        layout->addWidget(note);
    }
    scroll->setWidget(body);
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 4, 420));
    content()->addWidget(scroll);
    connect(m_delete, &QRadioButton::toggled, this, [this](bool on) {
        m_deletion.deleteTasks = on;
        refresh();
    });
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    m_next = addButton(t(tasktext::kNext), u"filled"_s, ColorRole::Warning);
    connect(m_next, &QPushButton::clicked, this, [this] { close(true); });
    (deletion.deleteTasks ? m_delete : m_move)->setChecked(true);
    refresh();
}

void DeleteCategoryChoiceForm::refresh()
{
    if (m_target)
        m_target->setEnabled(!m_deletion.deleteTasks);
    if (m_generalNote)
        m_generalNote->setText(m_deletion.deleteTasks ? tasktext::generalAlsoDeleted(m_deletion.category.title)
                                                  : tasktext::generalAlsoMoved(m_deletion.category.title));
}

FinalConfirmationForm::FinalConfirmationForm(const CategoryDeletion& deletion, QWidget* parent)
    : DialogForm(parent)
{
    setTitle(t(tasktext::kFinalConfirmation), IconName::Error, ColorRole::Error);
    content()->addWidget(plainLabel(t(tasktext::kAboutTo), this, {.style = TextStyle::Strong, .wrap = true}));
    content()->addWidget(plainLabel(tasktext::bulletDeleteCategory(deletion.category.title), this, {.wrap = true}));
    const int count = deletion.openCount + deletion.completedCount;
    content()->addWidget(plainLabel(deletion.deleteTasks ? tasktext::bulletDeleteTasks(count)
                                                         : tasktext::bulletMoveTasks(count, deletion.targetTitle()),
                                    this, {.wrap = true}));
    content()->addWidget(noticeBox(IconName::Warning, t(tasktext::kThisCannotBeUndone), ColorRole::Error, this, true));
    content()->addWidget(plainLabel(tasktext::typeToConfirm(deletion.category.title), this, {.wrap = true}));
    auto name = labelledField({}, t(tasktext::kCategoryNameField), 0, false, this);
    m_name = name.edit;
    m_name->setAccessibleName(t(tasktext::kCategoryNameField));
    content()->addWidget(name.box);
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    m_confirm = addButton(t(tasktext::kDeleteForever), u"filled"_s, ColorRole::Error);
    const QString title = deletion.category.title;
    connect(m_confirm, &QPushButton::clicked, this, [this, title] {
        if (m_name->text().trimmed() != title) {
            SnackBar::show(this, {t(tasktext::kNameMismatch), SnackMessage::Kind::Error});
            return;
        }
        close(true);
    });
    connect(m_name, &QLineEdit::returnPressed, m_confirm, &QPushButton::click);
    m_name->setFocus();
}

QCoro::Task<> runDeleteCategoryFlow(QPointer<QWidget> page, TaskPageState* state, TaskPageActions* actions, Tasks category)
{
    if (!page || !category.id)
        co_return;
    // The set that the deletion deletes or moves, whatever the page's filter shows.
    CategoryDeletion deletion;
    deletion.category = category;
    const QString categoryId = *category.id;
    const BoundStore store(state->store(), u"task category deletion"_s); // as the set to delete is read
    TaskCategoriesQuestion question{categoryId};
    const QList<Tasks> tasks = (co_await store.run(std::move(question))).tasks;
    if (!page)
        co_return;
    for (const Tasks& task : tasks) {
        ++(task.status == QLatin1String("completed") ? deletion.completedCount : deletion.openCount);
        // Only the category's own General task is named: a General task moved in from another category, or
        // any other task whose title merely starts with "General", is an ordinary task here.
        deletion.hasGeneralTask = deletion.hasGeneralTask || task.title == u"General "_s + category.title;
    }
    if (const auto& categories = state->categories().state().value()) {
        for (const Tasks& other : *categories)
            if (other.id != category.id)
                deletion.others.append(other);
    }
    if (deletion.others.isEmpty() && deletion.openCount > 0) {
        actions->showWarning(t(tasktext::kLastCategoryRefused));
        co_return;
    }
    deletion.deleteTasks = deletion.others.isEmpty();
    if (!deletion.others.isEmpty())
        deletion.target = deletion.others.first().id;

    auto* choiceForm = new DeleteCategoryChoiceForm(deletion);
    bindToData(*choiceForm, store);
    const QVariant choice = co_await Overlay::show(page, choiceForm);
    if (!page || !choice.isValid())
        co_return;
    auto* confirmation = new FinalConfirmationForm(deletion);
    bindToData(*confirmation, store);
    const QVariant confirmed = co_await Overlay::show(page, confirmation);
    if (!page || !confirmed.isValid())
        co_return;
    const QString title = category.title;
    const std::optional<QString> target = deletion.deleteTasks ? std::nullopt : deletion.target;
    QCoro::Task<> write = state->deleteCategory(store, categoryId, deletion.deleteTasks, target);
    std::function<void()> reportDeleted = [actions, title] {
        actions->showSuccess(tasktext::categoryDeleted(title), 4000);
    };
    QCoro::Task<> written = awaitTaskWrite(page, actions, std::move(write), t(tasktext::kErrorPrefix),
                                           std::move(reportDeleted));
    co_await std::move(written);
}

} // namespace orvane
