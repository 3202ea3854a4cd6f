#include "ui/pages/tasks/task_filter_bars.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/search_field.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/kit/busy_bar.h"
#include "ui/kit/centred_message.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/sideways_scroll_area.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/tasks/category_tabs.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/kit/divider.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace taskui {

TabChip::TabChip(const QString& label, bool selected, QWidget* parent) : QPushButton(label, parent), m_longPress(new QTimer(this))
{
    setCheckable(true);
    setChecked(selected);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(32);
    setObjectName(u"tabChip"_s);
    setTextStyle(*this, TextStyle::Label);
    setSelected(selected);
    followTheme(*this, [this] { glowInTheme(); });
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        setDown(false);
        emit longPressed();
    });
}

void TabChip::setSelected(bool selected)
{
    setChecked(selected);
    if (!selected) {
        setGraphicsEffect(nullptr);
        return;
    }
    if (graphicsEffect())
        return;
    auto* glow = new QGraphicsDropShadowEffect(this);
    glow->setBlurRadius(12);
    glow->setOffset(0, 2);
    setGraphicsEffect(glow);
    glowInTheme();
}

void TabChip::glowInTheme()
{
    if (auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        glow->setColor(withOpacity(themeColor(ColorRole::Accent), 0.35));
}

void TabChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit secondaryClicked(event->globalPosition().toPoint());
        return;
    }
    m_longPress->start();
    QPushButton::mousePressEvent(event);
}

void TabChip::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasLongPress = event->button() == Qt::LeftButton && !m_longPress->isActive() && !isDown();
    m_longPress->stop();
    if (wasLongPress)
        return; // the long press was the gesture: no tap
    QPushButton::mouseReleaseEvent(event);
}

QLineEdit* taskSearchField(TaskPageState& state, const QString& hint, SearchLook look, QWidget* parent)
{
    QLineEdit* field = searchField(hint, parent, look);
    field->setText(state.filter().state().searchQuery);
    field->setMaxLength(200);
    QObject::connect(field, &QLineEdit::textChanged, &state.filter(), &TaskFilter::setSearch);
    return field;
}

QList<FilterChoice> statusChoices(bool narrowOrder)
{
    QList<FilterChoice> choices{{u"all"_s, t(tasktext::kStatusAll)},
                                {u"pending"_s, t(tasktext::kStatusPending)},
                                {u"completed"_s, t(tasktext::kStatusCompleted)},
                                {u"in_progress"_s, t(tasktext::kStatusInProgress)}};
    if (narrowOrder)
        choices.swapItemsAt(2, 3);
    return choices;
}

QList<FilterChoice> periodChoices(bool narrowLabels)
{
    return {{QString::number(static_cast<int>(TimeRange::Week)), t(tasktext::kWeek)},
            {QString::number(static_cast<int>(TimeRange::Month)), t(tasktext::kMonth)},
            {QString::number(static_cast<int>(TimeRange::Year)), t(tasktext::kYear)},
            {QString::number(static_cast<int>(TimeRange::All)), t(narrowLabels ? tasktext::kAllTime : tasktext::kAll)}};
}

namespace {

// A drop-down behind a small icon, on the same tinted pill as the search field.
QWidget* iconDropdown(IconName icon, const QString& name, const QList<FilterChoice>& choices, QComboBox*& box,
                      QWidget* parent)
{
    auto* pill = new QFrame(parent);
    pill->setObjectName(u"iconDropdown"_s);
    pill->setFixedHeight(36);
    auto* layout = new QHBoxLayout(pill);
    layout->setContentsMargins(10, 0, 6, 0);
    layout->setSpacing(4);
    auto* glyph = new QLabel(pill);
    followTheme(*glyph, [glyph, icon] { glyph->setPixmap(renderIconPixmap(icon, themeColor(ColorRole::TextMuted), 16)); });
    box = new QComboBox(pill);
    box->setAccessibleName(name);
    box->setToolTip(plainTooltip(name));
    for (const FilterChoice& choice : choices)
        box->addItem(choice.label, choice.value);
    setTextStyle(*box, TextStyle::Caption);
    layout->addWidget(glyph);
    layout->addWidget(box);
    return pill;
}

bool categoriesReady(TaskPageState& state)
{
    const auto& s = state.categories().state();
    return s.hasValue() && !s.hasError();
}

} // namespace
} // namespace taskui

DesktopFilterBar::DesktopFilterBar(TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_layout(new QHBoxLayout(this))
{
    setObjectName(u"desktopFilterBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    m_layout->setContentsMargins(16, 0, 16, 0);
    m_layout->setSpacing(0);

    m_controls = new QWidget(this);
    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    m_search = taskui::taskSearchField(m_state, t(tasktext::kSearch), SearchLook::Filled, m_controls);
    m_search->setFixedWidth(200);
    controls->addWidget(m_search);
    controls->addSpacing(8);
    controls->addWidget(taskui::iconDropdown(IconName::FilterList, t(tasktext::kStatusFilter), taskui::statusChoices(false),
                                             m_status, m_controls));
    controls->addSpacing(4);
    controls->addWidget(taskui::iconDropdown(IconName::CalendarToday, t(tasktext::kPeriodFilter),
                                             taskui::periodChoices(false), m_period, m_controls));
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_state.filter().setStatus(m_status->itemData(index).toString());
    });
    connect(m_period, &QComboBox::activated, this, [this](int index) {
        m_state.filter().setTimeRange(static_cast<TimeRange>(m_period->itemData(index).toString().toInt()));
    });
    m_loading = busyBar(this);
    m_loading->setFixedHeight(2);
    m_failure = centredMessage(t(tasktext::kLoadFailed), ColorRole::TextMuted, this);
    // The tabs keep their whole labels: where they do not fit beside the controls, their row scrolls sideways.
    // "More", "New" and the divider stand whole after it, and the area is no wider than its row, so they still
    // follow the last tab where they all fit.
    m_tabStrip = new QWidget(this);
    m_tabArea = new SidewaysScrollArea(m_tabStrip);
    m_tabArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = m_tabRow = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_kanbanHint = new QLabel(row);
    QFont italic = m_kanbanHint->font();
    italic.setItalic(true);
    m_kanbanHint->setFont(italic);
    setTone(*m_kanbanHint, ColorRole::TextMuted);
    rowLayout->addWidget(m_kanbanHint, 1);
    m_tabs = new CategoryTabs(false, row);
    rowLayout->addWidget(m_tabs, 1);
    m_tabArea->setRow(row);
    m_tabEnd = new QWidget(m_tabStrip);
    auto* end = new QHBoxLayout(m_tabEnd);
    end->setContentsMargins(m_tabs->row()->spacing(), 0, 0, 0);
    end->setSpacing(0);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(m_tabs->row()->spacing());
    pills->addWidget(m_tabs->more());
    pills->addWidget(m_tabs->addButton());
    end->addLayout(pills);
    end->addStretch(1);
    end->addSpacing(16);
    QWidget* divider = themeDivider(Qt::Vertical, m_tabEnd);
    divider->setFixedHeight(28);
    end->addWidget(divider);
    auto* strip = new QHBoxLayout(m_tabStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(m_tabArea);
    strip->addWidget(m_tabEnd, 1);
    strip->addSpacing(16);
    connect(m_tabs, &CategoryTabs::selected, this,
            [this](const std::optional<QString>& id) { m_state.filter().selectCategory(id); });
    connect(m_tabs, &CategoryTabs::secondaryClicked, this,
            [this](const Tasks& category, const QPoint& at) { openCategoryMenu(category, at); });
    connect(m_tabs->more(), &QPushButton::clicked, this, &DesktopFilterBar::openMoreList);
    connect(m_tabs->addButton(), &QPushButton::clicked, this, [this] { m_actions.createCategory(); });
    m_layout->addWidget(m_loading, 1);
    m_layout->addWidget(m_failure, 1);
    m_layout->addWidget(m_tabStrip, 1);
    m_layout->addWidget(m_controls);
    chainTabStops({m_tabStrip, m_controls}); // as they stand, left to right: the controls were made first

    connect(&m_state.categories(), &ProviderBase::changed, this, &DesktopFilterBar::render);
    // A keystroke in the search changes nothing else the bar shows: its tabs stay.
    connect(&m_state.filter(), &TaskFilter::changed, this, [this] {
        const TaskFilterState& filter = m_state.filter().state();
        if (m_rendered && m_rendered->copyWith({.searchQuery = filter.searchQuery}) == filter)
            syncControls();
        else
            render();
    });
    connect(&m_state.viewMode(), &TaskViewModeNotifier::changed, this, &DesktopFilterBar::render);
    render();
}

void DesktopFilterBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel();
}

void DesktopFilterBar::relabel()
{
    m_search->setPlaceholderText(t(tasktext::kSearch));
    m_search->setAccessibleName(t(tasktext::kSearch));
    const auto relabelBox = [](QComboBox* box, const QString& name, const QList<taskui::FilterChoice>& choices) {
        box->setAccessibleName(name);
        box->setToolTip(plainTooltip(name));
        for (qsizetype i = 0; i < choices.size() && i < box->count(); ++i)
            box->setItemText(int(i), choices[i].label);
    };
    relabelBox(m_status, t(tasktext::kStatusFilter), taskui::statusChoices(false));
    relabelBox(m_period, t(tasktext::kPeriodFilter), taskui::periodChoices(false));
    m_failure->setText(t(tasktext::kLoadFailed));
    render();
}

void DesktopFilterBar::syncControls()
{
    const TaskFilterState& filter = m_state.filter().state();
    m_status->setCurrentIndex(std::max(0, m_status->findData(filter.status)));
    m_period->setCurrentIndex(std::max(0, m_period->findData(QString::number(static_cast<int>(filter.timeRange)))));
    if (m_search->text() != filter.searchQuery)
        m_search->setText(filter.searchQuery);
}

void DesktopFilterBar::render()
{
    m_rendered = m_state.filter().state();
    const auto& categories = m_state.categories().state();
    const bool loading = !categories.hasValue() && categories.isLoading();
    m_loading->setVisible(loading);
    m_failure->setVisible(categories.hasError());
    const bool ready = taskui::categoriesReady(m_state);
    m_controls->setVisible(ready);
    m_tabStrip->setVisible(ready);
    syncControls();

    const bool kanban = ready && m_state.viewMode().mode() == TaskViewMode::Kanban;
    m_kanbanHint->setVisible(kanban);
    m_kanbanHint->setText(t(tasktext::kKanbanHint));
    m_tabs->setVisible(ready && !kanban);
    m_tabEnd->setVisible(ready && !kanban);
    if (ready && !kanban)
        m_tabs->setCategories(*categories.value(), m_state.filter().state().selectedCategoryId, 3);
}

QMenu* DesktopFilterBar::openMoreList()
{
    if (m_tabs->more()->isHidden() || !m_state.categories().state().hasValue())
        return nullptr;
    const std::optional<QString> selected = m_state.filter().state().selectedCategoryId;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(t(tasktext::kMore));
    menu->setMinimumWidth(220);
    menu->setObjectName(u"moreCategoriesMenu"_s);
    const QList<Tasks> list = m_state.categories().state().value()->mid(3);
    for (const Tasks& category : list) {
        const bool isSelected = category.id == selected;
        QAction* entry = menu->addAction(
            QIcon(renderIconPixmap(isSelected ? IconName::CheckCircle : IconName::CircleOutlined,
                                   themeColor(isSelected ? ColorRole::Accent : ColorRole::TextMuted), 16)),
            category.title);
        QFont f = menu->font();
        f.setWeight(isSelected ? QFont::DemiBold : QFont::Medium);
        entry->setFont(f);
        entry->setData(category.id.value_or(QString()));
        connect(entry, &QAction::triggered, this, [this, category] { m_state.filter().selectCategory(category.id); });
    }
    // A right click on an entry opens that category's menu over the list.
    menu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menu, &QWidget::customContextMenuRequested, this, [this, menu, list](const QPoint& pos) {
        QAction* entry = menu->actionAt(pos);
        if (!entry)
            return;
        for (const Tasks& category : list) {
            if (category.id.value_or(QString()) == entry->data().toString())
                openCategoryMenu(category, menu->mapToGlobal(pos));
        }
    });
    menu->popup(m_tabs->more()->mapToGlobal(QPoint(0, 40)));
    return menu;
}

QMenu* DesktopFilterBar::openCategoryMenu(const Tasks& category, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(category.title);
    QAction* rename = menu->addAction(QIcon(renderIconPixmap(IconName::Edit, themeColor(ColorRole::TextPrimary), 18)),
                                      t(tasktext::kRename));
    QAction* remove = menu->addAction(QIcon(renderIconPixmap(IconName::Delete, themeColor(ColorRole::Error), 18)),
                                      t(tasktext::kDelete));
    TaskPageActions* actions = &m_actions;
    QObject* page = window();
    connect(rename, &QAction::triggered, page, [actions, category, page] {
        QTimer::singleShot(0, page, [actions, category] { actions->renameCategory(category); });
    });
    connect(remove, &QAction::triggered, page, [actions, category, page] {
        QTimer::singleShot(0, page, [actions, category] { actions->deleteCategory(category); });
    });
    menu->popup(globalPos);
    return menu;
}

MobileFilterBar::MobileFilterBar(TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions)
{
    setObjectName(u"mobileFilterBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    m_chipArea = new SidewaysScrollArea(this);
    m_chipArea->setFixedHeight(40);
    m_chips = new CategoryTabs(true);
    m_chipArea->setRow(m_chips);
    connect(m_chips, &CategoryTabs::selected, this,
            [this](const std::optional<QString>& id) { m_state.filter().selectCategory(id); });
    connect(m_chips, &CategoryTabs::longPressed, this, [this](const Tasks& category) { m_actions.categoryOptions(category); });
    connect(m_chips, &CategoryTabs::secondaryClicked, this,
            [this](const Tasks& category) { m_actions.categoryOptions(category); });
    connect(m_chips->addButton(), &QPushButton::clicked, this, [this] { m_actions.createCategory(); });
    layout->addWidget(m_chipArea);
    m_loading = busyBar(this);
    m_loading->setFixedHeight(2);
    layout->addWidget(m_loading);
    m_failure = centredMessage(t(tasktext::kLoadFailed), ColorRole::TextMuted, this);
    layout->addWidget(m_failure);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search = taskui::taskSearchField(m_state, t(tasktext::kSearchTasks), SearchLook::FilledTall, this);
    searchRow->addWidget(m_search, 1);
    m_filters = new IconButton(IconName::FilterList, 22, t(tasktext::kFilters), this);
    m_filters->setIconRole(ColorRole::TextMuted);
    m_filters->setButtonSize(42);
    m_filters->setObjectName(u"mobileFilters"_s);
    IconButton* filters = m_filters;
    connect(filters, &QToolButton::clicked, this, [this] { m_actions.filterOptions(); });
    searchRow->addWidget(filters);
    layout->addLayout(searchRow);

    connect(&m_state.categories(), &ProviderBase::changed, this, &MobileFilterBar::render);
    connect(&m_state.filter(), &TaskFilter::changed, this, &MobileFilterBar::render);
    render();
}

QWidget* MobileFilterBar::chips() const
{
    return m_chips;
}

void MobileFilterBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_search->setPlaceholderText(t(tasktext::kSearchTasks));
    m_search->setAccessibleName(t(tasktext::kSearchTasks));
    m_filters->setToolTipText(t(tasktext::kFilters));
    render();
}

void MobileFilterBar::render()
{
    const TaskFilterState& filter = m_state.filter().state();
    if (m_search->text() != filter.searchQuery)
        m_search->setText(filter.searchQuery);
    const auto& categories = m_state.categories().state();
    m_loading->setVisible(!categories.hasValue() && categories.isLoading());
    m_failure->setVisible(categories.hasError());
    m_failure->setText(t(tasktext::kLoadFailed));
    const bool ready = taskui::categoriesReady(m_state);
    m_chipArea->setVisible(ready);
    if (ready)
        m_chips->setCategories(*categories.value(), filter.selectedCategoryId, categories.value()->size());
}

} // namespace orvane
