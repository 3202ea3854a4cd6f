#include "ui/pages/settings/limits/limits_view.h"

#include "core/clock.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/usage_type_color.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/row_control_name.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/style/theme_colors.h"
#include "ui/text/bi.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/icon_button.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::settings {


namespace {



QString appsCount(int n)
{
    return QString::number(n) + (isZh() ? u" 个应用"_s : u" apps"_s);
}

QCoro::Task<> saveVia(QPointer<LimitsData> data, BoundStore store, AppLimitRule rule)
{
    if (data)
        co_await data->saveRule(std::move(store), std::move(rule));
}

QCoro::Task<> deleteVia(QPointer<LimitsData> data, BoundStore store, QString key)
{
    if (data)
        co_await data->deleteRule(std::move(store), std::move(key));
}

// "Add Category Rule": a drop-down of the types without a rule; Next gives the chosen id.
class AddCategoryRuleForm final : public DialogForm {
public:
    explicit AddCategoryRuleForm(const QList<UsageType>& candidates)
    {
        setTitle(t({u"Add Category Rule", u"添加分类规则"}), IconName::Category, ColorRole::Accent);
        auto* box = new QComboBox(this);
        box->setAccessibleName(t({u"Select a category", u"选择分类"}));
        box->setPlaceholderText(t({u"Select a category", u"选择分类"}));
        for (const UsageType& type : candidates) {
            QPixmap dot(12, 12);
            dot.fill(parseUsageTypeColor(type.color));
            box->addItem(QIcon(dot), type.label, type.id);
        }
        box->setCurrentIndex(-1);
        content()->addWidget(box);
        QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
        QPushButton* next = addButton(t({u"Next", u"下一步"}), u"filled"_s);
        next->setEnabled(false);
        connect(box, &QComboBox::currentIndexChanged, next, [next](int index) { next->setEnabled(index >= 0); });
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        connect(next, &QPushButton::clicked, this, [this, box] { close(box->currentData()); });
    }
};

} // namespace

LimitsView::LimitsView(const LimitsContext& context, Presentation presentation, QWidget* parent)
    : CatalogueScreen(m_data, presentation, t({u"Limits", u"使用限制"}),
                      t({u"Manage daily usage limits for apps and categories", u"管理应用和分类的每日使用时间限制"}), parent),
      m_data(context)
{
    setObjectName(u"limitsView"_s);
    bindToData(*this, m_data.shownData(u"limits"_s)); // as a dialog, it closes when the data is cleared
    if (isWide()) {
        m_viewSelector = new SegmentedButton({t({u"By App", u"按应用"}), t({u"By Category", u"按分类"})}, controls());
        m_viewSelector->setCurrentIndex(0);
        connect(m_viewSelector, &SegmentedButton::currentChanged, this, [this](int index) { m_data.setViewMode(index); });
        controlsLayout()->addWidget(m_viewSelector, 0, Qt::AlignLeft);
        fixedControls = 1;
    } else {
        m_fab = new QToolButton(this);
        m_fab->setIcon(QIcon(renderIconPixmap(IconName::Add, themeColor(ColorRole::OnAccent), 24)));
        m_fab->setIconSize(QSize(24, 24));
        m_fab->setFixedSize(56, 56);
        m_fab->setToolTip(plainTooltip(t({u"Add Category Rule", u"添加分类规则"})));
        m_fab->setAccessibleName(t({u"Add Category Rule", u"添加分类规则"}));
        m_fab->setCursor(Qt::PointingHandCursor);
        m_fab->setProperty("buttonStyle", u"fab"_s);
        connect(m_fab, &QToolButton::clicked, this, [this] { addCategoryRule(); });
        m_add = m_fab;
        m_fab->hide(); // the rules' view shows it
    }
    start();
}

QString LimitsView::searchHint() const
{
    return m_data.viewMode() == 1 ? t({u"Search rules...", u"搜索规则..."}) : CatalogueScreen::searchHint();
}

QStringList LimitsView::filterLabels() const
{
    QStringList labels;
    for (LimitViewFilter f : kLimitViewFilters)
        labels << labelOf(f);
    return labels;
}

void LimitsView::resizeEvent(QResizeEvent* event)
{
    CatalogueScreen::resizeEvent(event);
    placeFab();
}

void LimitsView::placeFab()
{
    if (!m_fab)
        return;
    m_fab->move(width() - m_fab->width() - 16, height() - m_fab->height() - 16);
    m_fab->raise();
}

void LimitsView::afterRender()
{
    if (m_fab) {
        m_fab->setVisible(m_data.viewMode() == 1);
        placeFab();
    }
}

void LimitsView::addWideExtras()
{
    if (m_data.viewMode() == 0) {
        m_add = nullptr;
        return;
    }
    auto* header = new QWidget(controls());
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plainLabel(t({u"Category Rules", u"分类规则"}), header, {.style = TextStyle::Strong}));
    row->addStretch(1);
    m_add = new QToolButton(header);
    m_add->setText(u"+ "_s + t({u"Add Category Rule", u"添加分类规则"}));
    m_add->setAccessibleName(t({u"Add Category Rule", u"添加分类规则"}));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setProperty("buttonStyle", u"addFilled"_s);
    connect(m_add, &QToolButton::clicked, this, [this] { addCategoryRule(); });
    row->addWidget(m_add);
    controlsLayout()->addWidget(header);
}

void LimitsView::addNarrowLeadingChips(QWidget* chips)
{
    const bool byApp = m_data.viewMode() == 0;
    QToolButton* mode = compactChip(byApp ? IconName::Apps : IconName::Category,
                                    byApp ? t({u"By App", u"按应用"}) : t({u"By Category", u"按分类"}), true, chips);
    mode->setObjectName(u"viewModeToggle"_s);
    connect(mode, &QToolButton::clicked, this, [this] { m_data.setViewMode(m_data.viewMode() == 0 ? 1 : 0); });
    static_cast<QHBoxLayout*>(chips->layout())->addWidget(mode);
}

QVariant LimitsView::ruleShown(const QString& key) const
{
    const std::optional<AppLimitRule> rule = m_data.ruleOf(key);
    return rule ? QVariant(QVariantList{rule->isEnabled, rule->dailyLimitMinutes}) : QVariant();
}

int LimitsView::tagWidth() const
{
    // Wide enough for the longest category name (the table's column is the same in every row), within limits.
    QFont f = textStyleFont(font(), TextStyle::Small);
    f.setBold(true);
    const QFontMetrics metrics(f);
    int widest = 0;
    for (const UsageType& type : m_data.usageTypes())
        widest = std::max(widest, metrics.horizontalAdvance(u"● "_s + type.label));
    return std::clamp(widest + 16, isWide() ? 90 : 110, 150);
}

void LimitsView::renderList()
{
    const QString noMatch = t({u"No matching rules", u"没有匹配的规则"});
    const QVariantList look{lookKey(), tagWidth()};
    QList<KeyedRow> rows;
    if (m_data.viewMode() == 0) {
        m_items = m_data.filteredItems();
        m_types.clear();
        for (const AppManagementItem& item : std::as_const(m_items))
            rows.append({u"app:"_s + item.key,
                         QVariantList{item.shownName(), item.duration, m_data.getTypeName(item.type),
                                      m_data.getTypeColor(item.type), item.kind, ruleShown(item.key), look}});
        showRows(std::move(rows), [this](int i, QWidget*) { return appRow(m_items.at(i)); }, noMatch);
    } else {
        m_types = m_data.filteredCategories();
        m_items.clear();
        for (const UsageType& type : std::as_const(m_types))
            rows.append({u"category:"_s + type.id,
                         QVariantList{type.label, type.color.value_or(QString()), m_data.getAppCountForType(type.id),
                                      m_data.getCategoryDuration(type.id), ruleShown(categoryRuleKey(type.id)),
                                      look}});
        showRows(std::move(rows), [this](int i, QWidget*) { return categoryRow(m_types.at(i)); }, noMatch);
    }
}

QWidget* LimitsView::limitText(const std::optional<AppLimitRule>& rule, QWidget* parent)
{
    if (!rule)
        return plainLabel(t({u"Not Set", u"未设置"}), parent, {.style = TextStyle::Caption, .role = ColorRole::TextFaint});
    QLabel* label = plainLabel(formatLimit(rule->dailyLimitMinutes), parent,
                               {.style = TextStyle::CaptionStrong,
                                .role = isWide() && !rule->isEnabled ? ColorRole::Neutral500 : ColorRole::Accent});
    if (!isWide())
        label->setObjectName(u"limitBadge"_s);
    return label;
}

QWidget* LimitsView::ruleSwitch(const QString& key, const QString& title, const std::optional<AppLimitRule>& rule,
                                QWidget* parent)
{
    if (!rule) {
        auto* none = new QWidget(parent);
        none->setFixedWidth(isWide() ? 50 : 0);
        return none;
    }
    auto* holder = new QWidget(parent);
    holder->setFixedWidth(50);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new ToggleSwitch(holder);
    toggle->setAccessibleName(nameForRow(t({u"Enable Limit", u"启用限制"}), title));
    toggle->setChecked(rule->isEnabled);
    connect(toggle, &ToggleSwitch::toggled, this, [this, key](bool on) { this->toggle(key, on); });
    layout->addWidget(toggle);
    return holder;
}

QCoro::Task<> LimitsView::toggle(QString key, bool enabled)
{
    co_await awaitWrite(this, nullptr, m_data.toggleAppRule(key, enabled), saveFailedPrefix());
}

QWidget* LimitsView::ruleRow(const RowParts& parts)
{
    const std::optional<AppLimitRule> rule = m_data.ruleOf(parts.key);
    auto* row = new QFrame(listHolder());
    row->setObjectName(u"limitRow"_s);
    row->setProperty("itemKey", parts.key);
    QWidget* badge = parts.badge(row);
    QWidget* name = rowTitle(parts.title, row);
    QLabel* line = plainLabel(parts.line, row, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    QLabel* duration = plainLabel(formatDuration(parts.seconds), row, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    const int chipWidth = tagWidth();
    QLabel* chip = parts.type ? categoryTag(m_data.getTypeName(*parts.type), m_data.getTypeColor(*parts.type),
                                            chipWidth, row)
                              : nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(name);
    names->addWidget(line);
    if (isWide()) {
        // A table row: the columns keep their widths from row to row.
        row->setProperty("rowLook", u"line"_s);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 8, 4, 8);
        layout->setSpacing(10);
        layout->addWidget(badge);
        layout->addLayout(names, 1);
        duration->setFixedWidth(60);
        duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(duration);
        if (chip) {
            chip->setFixedWidth(chipWidth);
            layout->addWidget(chip);
        }
        QWidget* limit = limitText(rule, row);
        limit->setFixedWidth(70);
        static_cast<QLabel*>(limit)->setAlignment(Qt::AlignCenter);
        layout->addWidget(limit);
        layout->addWidget(ruleSwitch(parts.key, parts.title, rule, row));
        edit = compactIconButton(IconName::Edit, ColorRole::TextMuted, 18, t({u"Edit", u"编辑"}), row);
        layout->addWidget(edit);
        if (parts.deletable && rule) {
            remove = compactIconButton(IconName::Delete, ColorRole::Danger, 18, t({u"Delete", u"删除"}), row);
            layout->addWidget(remove);
        } else if (parts.deletable) {
            auto* space = new QWidget(row);
            space->setFixedWidth(26);
            layout->addWidget(space);
        }
    } else {
        // A card of two rows.
        row->setProperty("rowLook", u"card"_s);
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->addWidget(badge);
        top->addLayout(names, 1);
        if (rule)
            top->addWidget(ruleSwitch(parts.key, parts.title, rule, row));
        layout->addLayout(top);
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(8);
        auto* timer = new QLabel(row);
        followTheme(*timer, [timer] { timer->setPixmap(renderIconPixmap(IconName::Timer, themeColor(ColorRole::TextMuted), 14)); });
        bottom->addWidget(timer);
        bottom->addWidget(duration);
        if (chip)
            bottom->addWidget(chip);
        bottom->addWidget(limitText(rule, row));
        bottom->addStretch(1);
        edit = textButton(IconName::Edit, t({u"Edit", u"编辑"}), ColorRole::Accent, row);
        bottom->addWidget(edit);
        if (parts.deletable && rule) {
            remove = textButton(IconName::Delete, t({u"Delete", u"删除"}), ColorRole::Danger, row);
            bottom->addWidget(remove);
        }
        layout->addLayout(bottom);
    }
    nameForRow({edit, remove}, parts.title);
    connect(edit, &QAbstractButton::clicked, this, parts.edit);
    if (remove)
        connect(remove, &QAbstractButton::clicked, this, [this, key = parts.key] { confirmDelete(key); });
    return row;
}

QWidget* LimitsView::appRow(const AppManagementItem& item)
{
    const int size = isWide() ? 36 : 40;
    return ruleRow({item.key, [kind = item.kind, size](QWidget* row) { return itemBadge(kind, size, row); },
                    item.shownName(), item.key, item.duration, item.type, false, [this, item] { editItem(item); }});
}

QWidget* LimitsView::categoryRow(const UsageType& type)
{
    const QColor colour = parseUsageTypeColor(type.color);
    const int size = isWide() ? 36 : 40;
    return ruleRow({categoryRuleKey(type.id),
                    [colour, size](QWidget* row) { return iconBadge(IconName::Category, colour, size, row); },
                    type.label, appsCount(m_data.getAppCountForType(type.id)), m_data.getCategoryDuration(type.id),
                    std::nullopt, true, [this, type] { editCategory(type); }});
}

void LimitsView::editItem(const AppManagementItem& item)
{
    openEditor(item.key, item.shownName(), item.key, std::nullopt);
}

void LimitsView::editCategory(const UsageType& type)
{
    openEditor(categoryRuleKey(type.id), type.label, categoryRuleKey(type.id),
               LimitRuleEditor::Category{type.id, parseUsageTypeColor(type.color)});
}

void LimitsView::openEditor(QString key, QString label, QString subtitle,
                            std::optional<LimitRuleEditor::Category> category)
{
    const std::optional<AppLimitRule> existing = m_data.ruleOf(key);
    const QPointer<LimitsData> data(&m_data);
    const BoundStore shown = m_data.shownData(u"limits.editor"_s);
    LimitRuleEditor::DeleteAction onDelete;
    if (existing)
        onDelete = [data, shown, key] { return deleteVia(data, shown, key); };
    auto* editor = new LimitRuleEditor(key, label, subtitle, std::move(category), existing,
                                       [data, shown](AppLimitRule rule) { return saveVia(data, shown, std::move(rule)); },
                                       onDelete, m_data.clock());
    bindToData(*editor, shown);
    Overlay::open(this, editor, {.maxWidth = 520});
}

QCoro::Task<> LimitsView::confirmDelete(QString key)
{
    QPointer self(this);
    const BoundStore shown = m_data.shownData(u"limits.delete"_s);
    const bool yes = co_await confirm(this, t({u"Delete", u"删除"}), t({u"Delete this rule?", u"确定删除此规则？"}),
                                      t({u"Delete", u"删除"}), true);
    if (!self || !yes)
        co_return;
    co_await awaitWrite(this, nullptr, m_data.deleteRule(shown, key), deleteFailedPrefix());
}

QCoro::Task<> LimitsView::addCategoryRule()
{
    const QList<UsageType> candidates = m_data.addCategoryCandidates();
    if (candidates.isEmpty())
        co_return;
    QPointer self(this);
    const QVariant chosen = co_await Overlay::show(this, new AddCategoryRuleForm(candidates));
    if (!self || !chosen.isValid())
        co_return;
    for (const UsageType& type : candidates) {
        if (type.id == chosen.toString())
            editCategory(type);
    }
}

} // namespace orvane::settings
