#include "ui/pages/settings/categories/category_screen.h"

#include "ui/kit/announced_message.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/deferred_relook.h"
#include "ui/kit/overlay.h"
#include "ui/kit/row_control_name.h"
#include "ui/kit/usage_type_color.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/pages/settings/categories/color_picker.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/kit/busy_bar.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/labelled_field.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/kit/centred_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::settings {


QString categoryDeletedMessage(const QString& target)
{
    if (target.isEmpty())
        return t({u"Category deleted", u"类型已删除"});
    return (isZh() ? u"类型已删除，记录已转移到 "_s : u"Category deleted, records migrated to "_s) + target;
}

namespace {

QString title(CategoryScreen::Kind kind, Presentation presentation)
{
    if (kind == CategoryScreen::Kind::Manager)
        return t({u"Category Management", u"分类管理"});
    return presentation == Presentation::Dialog ? t({u"Manage Categories", u"管理分类"}) : t({u"Usage Categories", u"使用分类"});
}

} // namespace

CategoryScreen::CategoryScreen(TrackingRulesState& rules, Kind kind, Presentation presentation, QWidget* parent)
    : ScreenFrame(presentation, title(kind, presentation), QString(), parent), m_rules(rules), m_kind(kind),
      m_area(new QStackedWidget(this)), m_listHolder(new QWidget(this))
{
    setObjectName(u"categoryScreen"_s);
    bindToData(*this, BoundStore(rules.store(), u"categories"_s)); // as a dialog, it closes when the data is cleared
    new DeferredRelook(*this, [this] { render(); }); // the new words and colours, once per switch
    const bool dialog = presentation == Presentation::Dialog;
    const QString addText = kind == Kind::Manager ? t({u"Add Category", u"添加分类"}) : t({u"New Category", u"新建分类"});
    // The add action: a button in the dialog's title row, an icon in the page's top bar.
    QToolButton* add = nullptr;
    if (dialog) {
        add = new QToolButton(titleBar());
        add->setText(u"+ "_s + addText);
        add->setAccessibleName(addText);
        add->setCursor(Qt::PointingHandCursor);
        add->setProperty("buttonStyle", kind == Kind::Editor ? u"addFilled"_s : u"addText"_s);
        static_cast<QHBoxLayout*>(titleBar()->layout())->insertWidget(1, add);
    } else {
        add = compactIconButton(IconName::Add, ColorRole::Accent, 24, addText, titleBar());
        static_cast<QHBoxLayout*>(titleBar()->layout())->addWidget(add);
    }
    add->setObjectName(u"addCategory"_s);
    connect(add, &QToolButton::clicked, this, [this] { addOrEdit(std::nullopt); });
    if (dialog && kind == Kind::Manager) {
        auto* hint = plainLabel(
            t({u"Edit category descriptions to help AI more accurately identify which apps belong to each category",
               u"编辑分类描述可以帮助 AI 更准确地识别哪些应用属于该分类"}),
            this, {.style = TextStyle::Label, .role = ColorRole::TextMuted});
        hint->setWordWrap(true);
        body()->addWidget(hint);
    }
    if (!dialog && kind == Kind::Editor) {
        auto* band = new QFrame(this);
        band->setObjectName(u"statBand"_s);
        auto* row = new QHBoxLayout(band);
        row->setContentsMargins(16, 12, 16, 12);
        row->addWidget(iconBadge(IconName::Category, ColorRole::Accent, 36, band));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            plainLabel(t({u"Total Categories", u"分类总数"}), band, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
        m_total = plainLabel(QString(), band, {.style = TextStyle::Heading});
        texts->addWidget(m_total);
        row->addLayout(texts, 1);
        body()->addWidget(band);
    }
    auto* scroll = new QScrollArea(m_area);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_listHolder);
    auto* list = new QVBoxLayout(m_listHolder);
    list->setContentsMargins(dialog ? 0 : 12, dialog ? 0 : 8, dialog ? 0 : 12, 12);
    m_rowList = new VirtualRowList(m_rows, [this](int i, QWidget* parent) {
        QWidget* row = rowOf(m_shown.at(i));
        row->setParent(parent);
        return row;
    }, m_listHolder);
    m_rowList->setSpacing(dialog ? 0 : 8);
    m_rowList->growInside(scroll);
    list->addWidget(m_rowList);
    list->addStretch(1);
    auto* spinner = new QWidget(m_area);
    auto* spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(busyBar(spinner));
    spinnerLayout->addStretch(1);
    auto* failure = centredMessage(t({u"Operation failed, please try again", u"操作失败，请重试"}), ColorRole::Error, m_area);
    announceMessage(*failure);
    m_area->addWidget(spinner);
    m_area->addWidget(failure);
    m_area->addWidget(scroll);
    body()->addWidget(m_area, 1);
    connect(&m_rules, &ProviderBase::changed, this, &CategoryScreen::render);
    render();
}

QList<UsageType> CategoryScreen::shownCategories() const
{
    const auto& state = m_rules.state();
    if (!state.hasValue())
        return {};
    QList<UsageType> types = state.value()->usageTypes;
    if (m_kind == Kind::Manager && state.value()->syntheticDefault)
        types.removeFirst(); // the manager shows only what the store holds
    return types;
}

void CategoryScreen::render()
{
    const auto& state = m_rules.state();
    if (!state.hasValue()) {
        m_area->setCurrentIndex(state.hasError() ? 1 : 0);
        return;
    }
    m_area->setCurrentIndex(2);
    m_shown = shownCategories();
    if (m_total)
        m_total->setText(QString::number(m_shown.size()));
    const QVariantList look{isZh(), palette().color(QPalette::Window)};
    QList<KeyedRow> rows;
    rows.reserve(m_shown.size());
    for (const UsageType& type : std::as_const(m_shown)) {
        rows.append({type.id, QVariantList{type.label, type.color.value_or(QString()),
                                           type.description.value_or(QString()), look}});
    }
    m_rows.setRows(std::move(rows));
    m_rowList->setVisible(!m_shown.isEmpty());
    replaceEmptyState(m_empty,
                      m_shown.isEmpty() ? centredMessage(t({u"No Data", u"暂无数据"}), ColorRole::TextMuted, m_listHolder)
                                        : nullptr,
                      static_cast<QVBoxLayout*>(m_listHolder->layout()));
}

QWidget* CategoryScreen::rowOf(const UsageType& type)
{
    const bool dialog = presentation() == Presentation::Dialog;
    const bool editor = m_kind == Kind::Editor;
    auto* row = new QFrame(m_listHolder);
    row->setObjectName(u"categoryRow"_s);
    row->setProperty("categoryId", type.id);
    row->setProperty("rowLook", dialog ? u"line"_s : u"card"_s);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(dialog ? 4 : 12, 10, dialog ? 4 : 12, 10);
    layout->setSpacing(12);
    const int square = !dialog && editor ? 32 : 24;
    layout->addWidget(colourSquare(parseUsageTypeColor(type.color), square, 6, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* label = plainLabel(type.label, row, {.style = dialog ? TextStyle::Body : TextStyle::Strong});
    label->setWordWrap(!dialog);
    texts->addWidget(label);
    if (editor) {
        QLabel* id = plainLabel(type.id, row, {.style = TextStyle::Small, .role = ColorRole::TextMuted});
        QFont mono(u"monospace"_s);
        id->setFont(mono);
        texts->addWidget(id);
    } else if (type.description && !type.description->isEmpty()) {
        QLabel* description = plainLabel(*type.description, row, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        description->setWordWrap(true);
        description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 2 + 2);
        texts->addWidget(description);
    }
    layout->addLayout(texts, 1);
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
    if (!editor || dialog) {
        edit = compactIconButton(IconName::Edit, ColorRole::TextMuted, 18, t({u"Edit", u"编辑"}), row);
        layout->addWidget(edit);
        if (editor) {
            remove = compactIconButton(IconName::Delete, ColorRole::Danger, 16, t({u"Delete Category", u"删除类型"}), row);
            layout->addWidget(remove);
        }
    } else {
        auto* buttons = new QHBoxLayout;
        edit = textButton(IconName::Edit, t({u"Edit", u"编辑"}), ColorRole::Accent, row);
        buttons->addWidget(edit);
        remove = textButton(IconName::Delete, t({u"Delete", u"删除"}), ColorRole::Danger, row);
        buttons->addWidget(remove);
        layout->addLayout(buttons);
        layout->setAlignment(buttons, Qt::AlignBottom);
    }
    nameForRow({edit, remove}, type.label);
    connect(edit, &QAbstractButton::clicked, this, [this, type] { addOrEdit(type); });
    if (remove)
        connect(remove, &QAbstractButton::clicked, this, [this, type] { this->remove(type); });
    return row;
}

QCoro::Task<> CategoryScreen::addOrEdit(std::optional<UsageType> category)
{
    QPointer self(this);
    auto* form = new CategoryForm(m_rules, m_kind, presentation() == Presentation::Dialog, category);
    if (form->deleteButton() && category) {
        // The manager deletes from its edit dialog: the delete dialog opens over it and both close after.
        const UsageType edited = *category;
        connect(form->deleteButton(), &QPushButton::clicked, this, [this, form, edited] {
            QPointer<DialogForm> editForm(form);
            [](QPointer<CategoryScreen> screen, QPointer<DialogForm> editForm, UsageType edited) -> QCoro::Task<> {
                if (!screen)
                    co_return;
                const bool deleted = co_await screen->deleteFlow(edited);
                if (deleted && editForm)
                    if (Overlay* overlay = Overlay::containing(editForm))
                        overlay->finish();
            }(QPointer(this), editForm, edited);
        });
    }
    co_await Overlay::show(this, form);
    Q_UNUSED(self);
}

QCoro::Task<> CategoryScreen::remove(UsageType category)
{
    co_await deleteFlow(category);
}

QCoro::Task<bool> CategoryScreen::deleteFlow(UsageType category)
{
    QPointer self(this);
    const QVariant answer = co_await Overlay::show(this, new DeleteCategoryForm(m_rules, category, shownCategories()));
    if (!answer.isValid())
        co_return false;
    if (self)
        SnackBar::show(this, {categoryDeletedMessage(answer.toString()), SnackMessage::Kind::Success});
    co_return true;
}

CategoryForm::CategoryForm(TrackingRulesState& rules, CategoryScreen::Kind kind, bool dialog,
                           std::optional<UsageType> category, QWidget* parent)
    : DialogForm(parent), m_rules(rules), m_store(bindToData(*this, BoundStore(rules.store(), u"category"_s))),
      m_kind(kind), m_category(std::move(category))
{
    setMinimumWidth(400);
    setTitle(m_category ? t({u"Edit Category", u"编辑类型"}) : t({u"New Category", u"新建类型"}));
    const bool counter = kind == CategoryScreen::Kind::Editor && dialog;
    const LabelledField name = labelledField(t({u"Name", u"名称"}), QString(), counter ? 100 : 0, counter, this);
    m_name = name.edit;
    if (m_category) {
        m_name->setText(m_category->label);
        m_name->setEnabled(false);
    }
    content()->addWidget(name.box);
    if (kind == CategoryScreen::Kind::Manager) {
        content()->addWidget(
            plainLabel(t({u"Description", u"分类描述"}), this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
        m_description = formTextArea(t({u"Description", u"分类描述"}), 3, this);
        m_description->setPlaceholderText(t({u"Describe what types of apps belong to this category. AI will use this description for classification.",
                                             u"描述该分类包含哪些类型的应用，AI 将根据此描述进行分类"}));
        m_description->setPlainText(m_category ? m_category->description.value_or(QString()) : QString());
        content()->addWidget(m_description);
    }
    content()->addWidget(plainLabel(t({u"Color", u"颜色"}), this,
                                    {.style = TextStyle::Strong, .role = ColorRole::TextMuted}));
    m_color = m_category && m_category->color && !m_category->color->isEmpty() ? *m_category->color : u"#7C3AED"_s;
    m_picker = new ColorPicker(m_color, [this](const QString& color) { m_color = color; }, this);
    content()->addWidget(m_picker);
    QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    if (kind == CategoryScreen::Kind::Manager && m_category) {
        m_delete = addButton(t({u"Delete", u"删除"}), u"text"_s);
        setTone(*m_delete, ColorRole::Danger);
    }
    m_save = addButton(t({u"Save", u"保存"}), u"filled"_s);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<> CategoryForm::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        SnackBar::show(this, {t({u"Name cannot be empty", u"名称不能为空"}), SnackMessage::Kind::Warning});
        co_return;
    }
    std::optional<QString> description;
    if (m_description)
        description = m_description->toPlainText().trimmed();
    QPointer self(this);
    QCoro::Task<> write = m_category ? m_rules.updateUsageType(m_store, m_category->id, m_color, description)
                                     : m_rules.addUsageType(m_store, name, m_color, description);
    if (co_await awaitWrite(this, m_save, std::move(write), saveFailedPrefix()) && self)
        close(true);
}

DeleteCategoryForm::DeleteCategoryForm(TrackingRulesState& rules, const UsageType& category,
                                       const QList<UsageType>& shown, QWidget* parent)
    : DialogForm(parent), m_rules(rules), m_store(bindToData(*this, BoundStore(rules.store(), u"category"_s))),
      m_category(category)
{
    setMinimumWidth(400);
    setTitle(t({u"Delete Category", u"删除类型"}));
    const QString question = isZh() ? u"确定要删除类型 \""_s + category.label + u"\" 吗？"_s
                                    : u"Are you sure you want to delete category \""_s + category.label + u"\"?"_s;
    QLabel* ask = plainLabel(question, this, {.style = TextStyle::Body});
    ask->setWordWrap(true);
    content()->addWidget(ask);
    QList<UsageType> others;
    for (const UsageType& type : shown) {
        if (type.id != category.id)
            others.append(type);
    }
    if (!others.isEmpty()) {
        m_migrate = new QCheckBox(t({u"Migrate records to another category", u"转移记录到其他类型"}), this);
        m_migrate->setAccessibleName(m_migrate->text());
        m_migrate->setChecked(true);
        content()->addWidget(m_migrate);
        content()->addWidget(plainLabel(t({u"Move all usage records under this category to the specified one",
                                           u"将该类型下的所有使用记录转移到指定类型"}),
                                        this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
        m_target = new QComboBox(this);
        m_target->setAccessibleName(t({u"Target Category", u"转移目标类型"}));
        m_target->setPlaceholderText(t({u"Target Category", u"转移目标类型"}));
        for (const UsageType& type : others) {
            QPixmap square(16, 16);
            square.fill(parseUsageTypeColor(type.color));
            m_target->addItem(QIcon(square), type.label, type.id);
        }
        m_target->setCurrentIndex(-1);
        content()->addWidget(m_target);
        connect(m_migrate, &QCheckBox::toggled, this, [this] {
            m_target->setCurrentIndex(-1); // clearing clears the target; ticking again starts with none
            refresh();
        });
        connect(m_target, &QComboBox::currentIndexChanged, this, &DeleteCategoryForm::refresh);
    } else {
        QLabel* warning =
            plainLabel(t({u"This is the only category. Records under it will become uncategorized after deletion.",
                          u"这是唯一的类型，删除后该类型下的记录将变为未分类状态。"}),
                       this, {.style = TextStyle::Label, .role = ColorRole::Attention});
        warning->setWordWrap(true);
        content()->addWidget(warning);
    }
    QLabel* note = plainLabel(t({u"Note: Associated app category mapping rules will also be removed.",
                                 u"注意：删除后会同时移除关联的应用分类映射规则。"}),
                              this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    note->setWordWrap(true);
    content()->addWidget(note);
    QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    m_delete = addButton(t({u"Delete", u"删除"}), u"filled"_s, ColorRole::Danger);
    connect(m_delete, &QPushButton::clicked, this, [this] { run(); });
    refresh();
}

void DeleteCategoryForm::refresh()
{
    if (m_target)
        m_target->setEnabled(m_migrate->isChecked());
    m_delete->setEnabled(!m_migrate || !m_migrate->isChecked() || m_target->currentIndex() >= 0);
}

QCoro::Task<> DeleteCategoryForm::run()
{
    std::optional<QString> target;
    if (m_migrate && m_migrate->isChecked() && m_target->currentIndex() >= 0)
        target = m_target->currentData().toString();
    QPointer self(this);
    const bool deleted = co_await awaitWrite(this, m_delete, m_rules.deleteUsageType(m_store, m_category.id, target),
                                             deleteFailedPrefix());
    if (!self)
        co_return;
    refresh();
    if (deleted)
        close(target.value_or(QString()));
}

} // namespace orvane::settings
