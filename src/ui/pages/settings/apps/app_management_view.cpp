#include "ui/pages/settings/apps/app_management_view.h"

#include "core/spawn.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/usage_type_color.h"
#include "ui/kit/overlay.h"
#include "ui/kit/row_control_name.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/tab_order.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/labelled_field.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::settings {


std::optional<QString> aliasToStore(const QString& typed, const std::optional<QString>& current, bool submitted)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!submitted && text == current.value_or(QString()))
        return std::nullopt;
    return text;
}

namespace {

// "Change Category": whether the recorded history takes the new type too. Confirm runs the write and closes
// only when it succeeded; a failure is shown and the question stays.
class ChangeCategoryForm final : public DialogForm {
public:
    explicit ChangeCategoryForm(std::function<QCoro::Task<>(bool)> write) : m_write(std::move(write))
    {
        setTitle(t({u"Change Category", u"更改分类"}));
        m_history = new QCheckBox(t({u"Also update history", u"同时更新历史记录"}), this);
        m_history->setAccessibleName(m_history->text());
        m_history->setChecked(true);
        content()->addWidget(m_history);
        auto* line = plainLabel(t({u"Update all usage records of this app/site to the new type",
                                   u"将所有该应用/网站的历史记录更新为新类型"}),
                                this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        line->setWordWrap(true);
        content()->addWidget(line);
        QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
        m_confirm = addButton(t({u"Confirm", u"确定"}), u"filled"_s);
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        connect(m_confirm, &QPushButton::clicked, this, [this] { run(); });
    }

private:
    QCoro::Task<> run()
    {
        QPointer self(this);
        const bool history = m_history->isChecked();
        if (co_await awaitWrite(this, m_confirm, m_write(history), saveFailedPrefix()) && self)
            close(history);
    }

    std::function<QCoro::Task<>(bool)> m_write;
    QCheckBox* m_history;
    QPushButton* m_confirm;
};

// The page's alias dialog: the field starts with the alias, else the display name. Save and "Delete Alias" run
// their write and close the dialog only once it has finished; a failure is shown and the dialog stays.
class AliasForm final : public DialogForm {
public:
    using SaveAction = std::function<QCoro::Task<>(QString)>;
    using DeleteAction = std::function<QCoro::Task<>()>;
    AliasForm(const AppManagementItem& item, SaveAction saveAction, DeleteAction deleteAction)
        : m_saveAction(std::move(saveAction)), m_deleteAction(std::move(deleteAction))
    {
        setTitle(item.hasAlias() ? t({u"Edit Alias", u"编辑别名"}) : t({u"Set Alias", u"设置别名"}));
        auto* key = plainLabel(item.key, this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        key->setWordWrap(true);
        content()->addWidget(key);
        const LabelledField field = labelledField(
            t({u"Display Name", u"显示名称"}),
            item.kind == u"app" ? t({u"e.g. Chrome Browser", u"例如：Chrome浏览器"}) : t({u"e.g. GitHub", u"例如：GitHub"}),
            0, false, this);
        m_field = field.edit;
        m_field->setText(item.alias.value_or(item.displayName));
        content()->addWidget(field.box);
        if (item.hasAlias()) {
            QPushButton* remove = addButton(t({u"Delete Alias", u"删除别名"}), u"text"_s);
            setTone(*remove, ColorRole::Danger);
            connect(remove, &QPushButton::clicked, this, [this, remove] { run(m_deleteAction(), remove, deleteFailedPrefix()); });
        }
        QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
        QPushButton* save = addButton(t({u"Save", u"保存"}), u"filled"_s);
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        connect(save, &QPushButton::clicked, this, [this, save] {
            const QString text = m_field->text().trimmed();
            if (text.isEmpty()) {
                SnackBar::show(this, {t({u"Name cannot be empty", u"名称不能为空"}), SnackMessage::Kind::Warning});
                return;
            }
            run(m_saveAction(text), save, saveFailedPrefix());
        });
        QMetaObject::invokeMethod(m_field, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }

private:
    QCoro::Task<> run(QCoro::Task<> write, QPushButton* button, QString failurePrefix)
    {
        QPointer self(this);
        if (co_await awaitWrite(this, button, std::move(write), std::move(failurePrefix)) && self)
            close(true);
    }

    SaveAction m_saveAction;
    DeleteAction m_deleteAction;
    QLineEdit* m_field;
};

// What the alias button of an app's row does, said with the app's name: each row has one.
Bi aliasAction(const AppManagementItem& item)
{
    return item.hasAlias() ? Bi{u"Edit Alias", u"编辑别名"} : Bi{u"Set Alias", u"设置别名"};
}

QCoro::Task<> assignVia(QPointer<AppManagementData> data, BoundStore store, AppManagementItem item, QString typeId,
                        bool history)
{
    if (data)
        co_await data->changeCategory(std::move(store), std::move(item), std::move(typeId), history);
}

} // namespace

AppManagementView::AppManagementView(const AppManagementContext& context, Presentation presentation, QWidget* parent)
    : CatalogueScreen(m_data, presentation, t({u"App Management", u"应用管理"}),
                      t({u"Manage app and site name mappings and categories", u"管理应用和网站的名称映射与分类"}), parent),
      m_data(context)
{
    setObjectName(u"appManagementView"_s);
    bindToData(*this, m_data.shownData(u"apps"_s)); // as a dialog, it closes when the data is cleared
    start();
}

QStringList AppManagementView::filterLabels() const
{
    QStringList labels;
    for (AppStatusFilter f : kAppStatusFilters)
        labels << labelOf(f);
    return labels;
}

void AppManagementView::renderList()
{
    m_items = m_data.filteredItems();
    QList<KeyedRow> rows;
    rows.reserve(m_items.size());
    bool editingShown = false;
    const QVariantList look = lookKey();
    for (const AppManagementItem& item : std::as_const(m_items)) {
        editingShown = editingShown || (m_editingItem && m_editingItem->key == item.key);
        rows.append({item.key, QVariantList{item.shownName(), item.alias.has_value(), item.duration,
                                            m_data.getTypeName(item.type), m_data.getTypeColor(item.type), item.kind,
                                            look}});
    }
    if (!editingShown)
        stopEditing();
    showRows(std::move(rows),
             [this](int i, QWidget* parent) {
                 return isWide() ? row(m_items.at(i), parent) : card(m_items.at(i), parent);
             },
             t({u"No matches found", u"未找到匹配项"}));
}

QToolButton* AppManagementView::categoryMenu(const AppManagementItem& item, bool small, QWidget* parent)
{
    QToolButton* chip = categoryChip(m_data.getTypeName(item.type), m_data.getTypeColor(item.type), small, parent);
    chip->setObjectName(u"categoryMenu"_s);
    // Every row has one, most showing the same category: a screen reader hears whose it is, and the category.
    chip->setAccessibleName(nameForRow(t({u"Switch Category", u"切换分类"}), item.shownName()));
    chip->setAccessibleDescription(m_data.getTypeName(item.type));
    // The chip owns its menu, so that screen readers announce a menu button and can open it; a click opens it
    // too. The entries are made each time it opens.
    auto* menu = new QMenu(chip);
    menu->setAccessibleName(t({u"Switch Category", u"切换分类"}));
    chip->setMenu(menu);
    connect(chip, &QToolButton::clicked, menu,
            [chip, menu] { menu->popup(chip->mapToGlobal(QPoint(0, chip->height() + 2))); });
    connect(menu, &QMenu::aboutToShow, this, [this, menu, item] {
        menu->clear();
        for (const UsageType& type : m_data.usageTypes()) {
            QPixmap square(12, 12);
            square.fill(parseUsageTypeColor(type.color));
            QAction* action = menu->addAction(QIcon(square), type.label);
            QFont f = action->font();
            f.setBold(type.id == item.type);
            action->setFont(f);
            connect(action, &QAction::triggered, this, [this, item, id = type.id] { changeCategory(item, id); });
            if (type.id == item.type)
                menu->setActiveAction(action);
        }
    });
    return chip;
}

QWidget* AppManagementView::aliasCell(const AppManagementItem& item, QWidget* parent)
{
    auto* stack = new QStackedWidget(parent);
    stack->setFixedWidth(140);
    auto* box = new QFrame(stack);
    box->setObjectName(u"aliasBox"_s);
    box->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(4);
    auto* open = new QToolButton(box);
    open->setObjectName(u"aliasOpen"_s);
    open->setAutoRaise(true);
    open->setCursor(Qt::PointingHandCursor);
    setTextStyle(*open, TextStyle::Caption);
    box->setProperty("hasAlias", item.hasAlias());
    if (item.hasAlias()) {
        const QFont f = textStyleFont(open->font(), TextStyle::Caption);
        open->setText(QFontMetrics(f).elidedText(*item.alias, Qt::ElideRight, 100));
    } else {
        open->setText(t({u"Click to set alias", u"点击设置别名"}));
    }
    open->setAccessibleName(nameForRow(t(aliasAction(item)), item.shownName()));
    layout->addWidget(open, 1, Qt::AlignLeft);
    connect(open, &QToolButton::clicked, this, [this, item] { startEditing(item); });
    if (item.hasAlias()) {
        IconButton* cross = compactIconButton(IconName::Close, ColorRole::TextFaint, 12,
                                          t({u"Delete Alias", u"删除别名"}), box);
        cross->setRowItem(item.shownName());
        cross->setObjectName(u"aliasDelete"_s);
        connect(cross, &QToolButton::clicked, this, [this, item] { removeAlias(item); });
        layout->addWidget(cross);
    }
    stack->addWidget(box);
    stack->setProperty("itemKey", item.key);
    return stack;
}

QWidget* AppManagementView::row(const AppManagementItem& item, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(u"catalogueRow"_s);
    row->setProperty("rowLook", u"line"_s);
    row->setProperty("itemKey", item.key);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(10);
    layout->addWidget(itemBadge(item.kind, 40, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    QWidget* name = rowTitle(item.hasAlias() ? *item.alias : item.displayName, row);
    names->addWidget(name);
    auto* key = new ElidedLabel(item.key, row);
    setTone(*key, ColorRole::TextMuted);
    names->addWidget(key);
    layout->addLayout(names, 1);
    layout->addWidget(aliasCell(item, row));
    QLabel* duration = plainLabel(formatDuration(item.duration), row, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    duration->setFixedWidth(60);
    duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(duration);
    QToolButton* menu = categoryMenu(item, false, row);
    menu->setFixedWidth(120);
    layout->addWidget(menu);
    return row;
}

QWidget* AppManagementView::card(const AppManagementItem& item, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(u"catalogueRow"_s);
    card->setProperty("itemKey", item.key);
    card->setProperty("rowLook", u"card"_s);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(itemBadge(item.kind, 40, card));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name =
        plainLabel(item.hasAlias() ? *item.alias : item.displayName, card, {.style = TextStyle::Strong});
    name->setWordWrap(true);
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
    names->addWidget(name);
    auto* key = new ElidedLabel(item.key, card);
    setTone(*key, ColorRole::TextMuted);
    names->addWidget(key);
    top->addLayout(names, 1);
    top->addWidget(categoryMenu(item, true, card), 0, Qt::AlignTop);
    layout->addLayout(top);
    auto* bottom = new QHBoxLayout;
    auto* timer = new QLabel(card);
    followTheme(*timer, [timer] { timer->setPixmap(renderIconPixmap(IconName::Timer, themeColor(ColorRole::TextMuted), 14)); });
    bottom->addWidget(timer);
    bottom->addWidget(plainLabel(formatDuration(item.duration), card, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    if (item.hasAlias()) {
        bottom->addSpacing(12);
        QLabel* badge = plainLabel(*item.alias, card, {.style = TextStyle::CaptionStrong});
        badge->setObjectName(u"aliasBadge"_s);
        badge->setMaximumWidth(120);
        bottom->addWidget(badge);
    }
    bottom->addStretch(1);
    QToolButton* aliasButton =
        textButton(IconName::Edit, item.hasAlias() ? t({u"Alias", u"别名"}) : t({u"Set Alias", u"设置别名"}), ColorRole::Accent, card);
    aliasButton->setObjectName(u"aliasButton"_s);
    aliasButton->setAccessibleName(nameForRow(t(aliasAction(item)), item.shownName()));
    connect(aliasButton, &QToolButton::clicked, this, [this, item] { editAliasInDialog(item); });
    bottom->addWidget(aliasButton);
    layout->addLayout(bottom);
    return card;
}

void AppManagementView::startEditing(const AppManagementItem& item)
{
    stopEditing();
    QStackedWidget* cell = nullptr;
    for (QStackedWidget* stack : listHolder()->findChildren<QStackedWidget*>()) {
        if (stack->property("itemKey").toString() == item.key)
            cell = stack;
    }
    if (!cell)
        return;
    m_data.setEditingKey(item.key);
    m_editingItem = item;
    m_editingStore = m_data.shownData(u"apps.alias"_s);
    m_editingCell = cell;
    // The field stands in a part of its own, which the keys can enter before it shows.
    auto* part = new QWidget(cell);
    auto* partLayout = new QHBoxLayout(part);
    partLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QLineEdit(part);
    partLayout->addWidget(m_editor);
    m_editor->setPlaceholderText(t({u"Enter alias", u"输入别名"}));
    m_editor->setAccessibleName(m_editor->placeholderText());
    m_editor->setText(item.alias.value_or(QString()));
    m_editor->setObjectName(u"aliasEditor"_s);
    cell->addWidget(part);
    swapKeepingKeys(*cell, *cell->currentWidget(), *part, [cell, part] { cell->setCurrentWidget(part); });
    m_editor->setFocus();
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { finishEditing(true); });
    qApp->installEventFilter(this);
}

bool AppManagementView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != m_editor.data() && !m_editor->isAncestorOf(widget) && widget->isWindow() == false) {
            // A tap that closes the screen (its close cross, the dialog's scrim) stores the edit on its way out.
            Overlay* overlay = Overlay::containing(this);
            const bool closing = widget == closeButton() || closeButton()->isAncestorOf(widget) ||
                (overlay && widget == overlay);
            finishEditing(false, closing);
        }
    }
    return CatalogueScreen::eventFilter(watched, event);
}

void AppManagementView::stopEditing()
{
    qApp->removeEventFilter(this);
    if (m_editingCell && m_editor) {
        m_editingCell->setCurrentIndex(0);
        m_editor->parentWidget()->hide();
        m_editor->parentWidget()->deleteLater();
    }
    m_editor = nullptr;
    m_editingCell = nullptr;
    m_editingItem.reset();
    m_editingStore.reset();
    m_data.setEditingKey(std::nullopt);
}

void AppManagementView::finishEditing(bool submitted, bool closing)
{
    if (!m_editor || !m_editingItem)
        return;
    const AppManagementItem item = *m_editingItem;
    const BoundStore store = *m_editingStore;
    const std::optional<QString> alias = aliasToStore(m_editor->text(), item.alias, submitted);
    stopEditing();
    if (alias && closing)
        m_data.saveSlugQuietly(store, item, *alias);
    else if (alias)
        awaitWrite(this, nullptr, saveAndTell(this, store, item, *alias), saveFailedPrefix());
}

QCoro::Task<> AppManagementView::saveAndTell(QPointer<AppManagementView> view, BoundStore store, AppManagementItem item,
                                             QString alias)
{
    if (!view)
        co_return;
    co_await view->m_data.saveSlug(store, item, alias);
    if (!view)
        co_return;
    QPointer<AppManagementData> data(&view->m_data);
    QPointer<QWidget> shown(view.data());
    SnackBar::show(view, {t({u"Alias updated", u"别名已更新"}), SnackMessage::Kind::Success, 6000, false,
                          t({u"Sync History", u"同步历史记录"}), [data, shown, store, item, alias] {
                              if (data)
                                  spawn(syncAliasHistory(data, shown, store, item, alias), u"syncAliasHistory"_s);
                          }});
}

QCoro::Task<> AppManagementView::deleteAndTell(QPointer<AppManagementView> view, BoundStore store, AppManagementItem item)
{
    if (!view)
        co_return;
    co_await view->m_data.deleteSlug(std::move(store), item);
    if (view)
        SnackBar::show(view, {t({u"Alias deleted", u"别名已删除"}), SnackMessage::Kind::Success});
}

QCoro::Task<> AppManagementView::syncAliasHistory(QPointer<AppManagementData> data, QPointer<QWidget> view,
                                                  BoundStore store, AppManagementItem item, QString alias)
{
    QCoro::Task<> write = data->syncHistory(std::move(store), item, alias);
    const bool written = co_await awaitWrite(view, nullptr, std::move(write), saveFailedPrefix());
    if (written)
        SnackBar::show(view, {t({u"History synced", u"历史记录已同步"}), SnackMessage::Kind::Success});
}

QCoro::Task<> AppManagementView::removeAlias(AppManagementItem item)
{
    stopEditing();
    co_await awaitWrite(this, nullptr, deleteAndTell(this, m_data.shownData(u"apps.alias"_s), std::move(item)),
                        deleteFailedPrefix());
}

QCoro::Task<> AppManagementView::editAliasInDialog(AppManagementItem item)
{
    const QPointer<AppManagementView> view(this);
    const BoundStore shown = m_data.shownData(u"apps.alias"_s);
    auto* form = new AliasForm(
        item, [view, shown, item](QString alias) { return saveAndTell(view, shown, item, std::move(alias)); },
        [view, shown, item] { return deleteAndTell(view, shown, item); });
    bindToData(*form, shown);
    co_await Overlay::show(this, form);
}

QCoro::Task<> AppManagementView::changeCategory(AppManagementItem item, QString typeId)
{
    QPointer self(this);
    QPointer<AppManagementData> data(&m_data);
    const BoundStore shown = m_data.shownData(u"apps.category"_s);
    auto* form = new ChangeCategoryForm(
        [data, shown, item, typeId](bool history) { return assignVia(data, shown, item, typeId, history); });
    bindToData(*form, shown);
    const QVariant answer = co_await Overlay::show(this, form);
    if (!self || !answer.isValid())
        co_return;
    SnackBar::show(this, {answer.toBool() ? t({u"Category updated, history synced", u"分类已更新，历史记录已同步"})
                                          : t({u"Category updated (future records only)", u"分类已更新（仅影响未来记录）"}),
                          SnackMessage::Kind::Success});
}

} // namespace orvane::settings
