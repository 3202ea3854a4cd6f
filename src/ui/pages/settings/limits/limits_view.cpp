#include "ui/pages/settings/limits/limits_view.h"

#include "core/clock.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/tasks/task_dialogs.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/root/app_context.h"
#include "ui/style/theme_colors.h"
#include "ui/text/bi.h"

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

using taskui::colors;
using taskui::rgba;
using taskui::withAlpha;

namespace {

QWidget* hbox(QWidget* parent, int spacing = 8)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

QHBoxLayout* rowOf(QWidget* box)
{
    return static_cast<QHBoxLayout*>(box->layout());
}

QString appsCount(int n)
{
    return QString::number(n) + (isZh() ? u" 个应用"_s : u" apps"_s);
}

QCoro::Task<> saveVia(QPointer<LimitsData> data, AppLimitRule rule)
{
    if (data)
        co_await data->saveRule(std::move(rule));
}

QCoro::Task<> deleteVia(QPointer<LimitsData> data, QString key)
{
    if (data)
        co_await data->deleteRule(std::move(key));
}

// "Add Category Rule": a drop-down of the types without a rule; Next gives the chosen id.
class AddCategoryRuleForm final : public taskui::DialogForm {
public:
    explicit AddCategoryRuleForm(const QList<UsageType>& candidates)
    {
        setTitle(t({u"Add Category Rule", u"添加分类规则"}), IconName::Category, kAccent);
        auto* box = new QComboBox(this);
        box->setAccessibleName(t({u"Select a category", u"选择分类"}));
        box->setPlaceholderText(t({u"Select a category", u"选择分类"}));
        for (const UsageType& type : candidates) {
            QPixmap dot(12, 12);
            dot.fill(parseColor(type.color));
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

LimitsView::LimitsView(AppContext& context, Presentation presentation, QWidget* parent)
    : ScreenFrame(presentation, t({u"Limits", u"使用限制"}),
                  t({u"Manage daily usage limits for apps and categories", u"管理应用和分类的每日使用时间限制"}), parent),
      m_data(context), m_wide(presentation == Presentation::Dialog), m_controls(new QWidget(this)),
      m_search(searchField(QString(), this)), m_area(new QStackedWidget(this)), m_scroll(new QScrollArea(this)),
      m_listHolder(new QWidget(this))
{
    setObjectName(u"limitsView"_s);
    auto* layout = new QVBoxLayout(m_controls);
    layout->setContentsMargins(m_wide ? 0 : 12, 0, m_wide ? 0 : 12, 0);
    layout->setSpacing(8);
    if (m_wide) {
        m_viewSelector = new SegmentedButton({t({u"By App", u"按应用"}), t({u"By Category", u"按分类"})}, m_controls);
        m_viewSelector->setCurrentIndex(0);
        connect(m_viewSelector, &SegmentedButton::currentChanged, this, [this](int index) { m_data.setViewMode(index); });
        layout->addWidget(m_viewSelector, 0, Qt::AlignLeft);
    }
    body()->addWidget(m_controls);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_listHolder);
    new QVBoxLayout(m_listHolder);
    m_listHolder->layout()->setContentsMargins(m_wide ? 0 : 12, 0, m_wide ? 0 : 12, 12);

    auto* spinner = taskui::busyIndicator(m_area);
    auto* spinnerBox = new QWidget(m_area);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(spinner);
    spinnerLayout->addStretch(1);
    auto* errorBox = new QWidget(m_area);
    auto* errorLayout = new QVBoxLayout(errorBox);
    errorLayout->addStretch(1);
    auto* errorText = plainLabel(QString(), errorBox, 14, false, colors(*this).error);
    errorText->setObjectName(u"loadError"_s);
    errorText->setAlignment(Qt::AlignCenter);
    errorText->setWordWrap(true);
    errorLayout->addWidget(errorText);
    auto* retry = new QPushButton(t(text::kRetry), errorBox);
    retry->setAccessibleName(retry->text());
    retry->setProperty("buttonStyle", u"filled"_s);
    connect(retry, &QPushButton::clicked, this, [this] { m_data.loadData(); });
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_area->addWidget(spinnerBox);
    m_area->addWidget(errorBox);
    m_area->addWidget(m_scroll);
    body()->addWidget(m_area, 1);

    connect(m_search, &QLineEdit::textChanged, &m_data, &CatalogueData::setSearch);
    connect(&m_data, &CatalogueData::changed, this, &LimitsView::render);
    connect(&m_data, &CatalogueData::loadStarted, this, [this](bool preserve) {
        m_savedScroll = preserve ? m_scroll->verticalScrollBar()->value() : 0;
    });
    connect(&m_data, &CatalogueData::loadFinished, this, [this](bool preserve) {
        const int offset = preserve ? m_savedScroll : 0;
        QTimer::singleShot(0, this, [this, offset] {
            if (m_list)
                m_list->ensureReachable(offset);
            m_scroll->verticalScrollBar()->setValue(offset);
        });
    });
    if (!m_wide) {
        m_add = new QToolButton(this);
        m_add->setIcon(QIcon(taskui::renderIconPixmap(IconName::Add, Qt::white, 24)));
        m_add->setIconSize(QSize(24, 24));
        m_add->setFixedSize(56, 56);
        m_add->setToolTip(t({u"Add Category Rule", u"添加分类规则"}).toHtmlEscaped());
        m_add->setAccessibleName(t({u"Add Category Rule", u"添加分类规则"}));
        m_add->setCursor(Qt::PointingHandCursor);
        m_add->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 16px; }"_s.arg(rgba(kAccent)));
        connect(m_add, &QToolButton::clicked, this, [this] { addCategoryRule(); });
    }
    render();
    m_data.loadData();
}

QWidget* LimitsView::listContent() const
{
    return m_listHolder;
}

void LimitsView::resizeEvent(QResizeEvent* event)
{
    ScreenFrame::resizeEvent(event);
    placeFab();
}

void LimitsView::placeFab()
{
    if (!m_add || m_wide)
        return;
    m_add->move(width() - m_add->width() - 16, height() - m_add->height() - 16);
    m_add->raise();
}

void LimitsView::render()
{
    const bool byApp = m_data.viewMode() == 0;
    m_search->setPlaceholderText(!byApp ? t({u"Search rules...", u"搜索规则..."})
                                 : m_data.tab() == u"app" ? t({u"Search apps...", u"搜索应用..."})
                                                          : t({u"Search sites...", u"搜索网站..."}));
    m_search->setAccessibleName(m_search->placeholderText());
    if (m_search->text() != m_data.search()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_data.search());
    }
    renderControls();
    if (!m_wide) {
        m_add->setVisible(!byApp);
        placeFab();
    }
    if (m_data.isLoading()) {
        m_area->setCurrentIndex(0);
        return;
    }
    if (!m_data.loadError().isEmpty() && m_data.appItems().isEmpty() && m_data.siteItems().isEmpty() &&
        m_data.devices().isEmpty()) {
        m_area->findChild<QLabel*>(u"loadError"_s)->setText(t({u"Loading failed: ", u"加载失败："}) + m_data.loadError());
        m_area->setCurrentIndex(1);
        return;
    }
    if (!m_data.loadError().isEmpty())
        SnackBar::error(this, t({u"Loading failed: ", u"加载失败："}), m_data.loadError());
    m_area->setCurrentIndex(2);
    renderList();
}

void LimitsView::popupMenu(QToolButton* chip, const QStringList& labels, int current, std::function<void(int)> choose)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < labels.size(); ++i) {
        QAction* action = menu->addAction(labels[i]);
        action->setCheckable(true);
        action->setChecked(i == current);
        connect(action, &QAction::triggered, this, [choose, i] { choose(i); });
    }
    // Dismissing the menu without a choice changes nothing.
    menu->popup(chip->mapToGlobal(QPoint(0, chip->height() + 4)));
}

void LimitsView::renderControls()
{
    // Rebuilt only when what they show changes, so that typing in the search field keeps its focus.
    QString signature = QString::number(m_data.viewMode()) + m_data.tab() + QString::number(m_data.tabsShown()) +
        QString::number(static_cast<int>(m_data.filter())) + QString::number(static_cast<int>(m_data.sort())) +
        QString::number(static_cast<int>(m_data.timeRange())) + m_data.selectedDeviceId().value_or(u"-"_s) +
        QString::number(m_data.appItems().size()) + u'/' + QString::number(m_data.siteItems().size());
    for (const DeviceOverview& device : m_data.devices())
        signature += u'|' + device.deviceId + device.displayName();
    if (signature == m_controlsSignature)
        return;
    m_controlsSignature = signature;
    auto* layout = static_cast<QVBoxLayout*>(m_controls->layout());
    // Everything after the view selector is rebuilt; the search field is kept.
    while (layout->count() > (m_wide ? 1 : 0)) {
        QLayoutItem* item = layout->takeAt(layout->count() - 1);
        if (item->widget() && item->widget() != m_search) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_search->setParent(m_controls);
    const bool byApp = m_data.viewMode() == 0;
    const bool tabs = byApp && m_data.tabsShown();
    QStringList deviceLabels{t({u"All Devices", u"全部设备"})};
    int deviceIndex = 0;
    for (const DeviceOverview& device : m_data.devices()) {
        deviceLabels << device.displayName();
        if (m_data.selectedDeviceId() == device.deviceId)
            deviceIndex = static_cast<int>(deviceLabels.size()) - 1;
    }
    QStringList rangeLabels, filterLabels, sortLabels;
    for (TimeRange r : kTimeRanges)
        rangeLabels << labelOf(r);
    for (LimitViewFilter f : kLimitViewFilters)
        filterLabels << labelOf(f);
    for (MappingSort s : kMappingSorts)
        sortLabels << labelOf(s);
    const auto chooseDevice = [this](int index) {
        m_data.setSelectedDeviceId(index == 0 ? std::nullopt
                                              : std::optional<QString>(m_data.devices().at(index - 1).deviceId));
    };

    if (m_wide) {
        if (byApp) {
            QWidget* top = hbox(m_controls);
            if (tabs) {
                for (const QString& key : {u"app"_s, u"site"_s}) {
                    const bool app = key == u"app";
                    const int n = static_cast<int>(app ? m_data.appItems().size() : m_data.siteItems().size());
                    const QString label = (app ? t({u"Apps", u"应用"}) : t({u"Sites", u"网站"})) + u" ("_s +
                        QString::number(n) + u")"_s;
                    QToolButton* button = compactChip(app ? IconName::Apps : IconName::Public, label,
                                                      m_data.tab() == key, top);
                    connect(button, &QToolButton::clicked, this, [this, key] { m_data.setTab(key); });
                    rowOf(top)->addWidget(button);
                }
            }
            rowOf(top)->addStretch(1);
            QWidget* box = nullptr;
            QComboBox* device = selectorBox(IconName::Devices, t({u"All Devices", u"全部设备"}), top, &box);
            device->addItems(deviceLabels);
            if (m_data.selectedDeviceId() && deviceIndex == 0)
                device->setCurrentIndex(-1); // the chosen device is gone from the data
            else
                device->setCurrentIndex(deviceIndex);
            setSelectorHighlighted(box, m_data.selectedDeviceId().has_value());
            connect(device, &QComboBox::activated, this, chooseDevice);
            rowOf(top)->addWidget(box);
            QComboBox* range = selectorBox(IconName::DateRange, t({u"Time range", u"时间范围"}), top, &box);
            range->addItems(rangeLabels);
            range->setCurrentIndex(static_cast<int>(m_data.timeRange()));
            connect(range, &QComboBox::activated, this, [this](int i) { m_data.setTimeRange(kTimeRanges[i]); });
            rowOf(top)->addWidget(box);
            layout->addWidget(top);
        }
        QWidget* searchRow = hbox(m_controls);
        rowOf(searchRow)->addWidget(m_search, 1);
        m_search->show();
        if (byApp) {
            QWidget* box = nullptr;
            QComboBox* filter = selectorBox(IconName::FilterList, t({u"Filter", u"筛选"}), searchRow, &box);
            filter->addItems(filterLabels);
            filter->setCurrentIndex(static_cast<int>(m_data.filter()));
            setSelectorHighlighted(box, m_data.filter() != LimitViewFilter::All);
            connect(filter, &QComboBox::activated, this, [this](int i) { m_data.setFilter(kLimitViewFilters[i]); });
            rowOf(searchRow)->addWidget(box);
            QComboBox* sort = selectorBox(IconName::Sort, t({u"Sort", u"排序"}), searchRow, &box);
            sort->addItems(sortLabels);
            sort->setCurrentIndex(static_cast<int>(m_data.sort()));
            connect(sort, &QComboBox::activated, this, [this](int i) { m_data.setSort(kMappingSorts[i]); });
            rowOf(searchRow)->addWidget(box);
        }
        layout->addWidget(searchRow);
        if (!byApp) {
            QWidget* header = hbox(m_controls);
            rowOf(header)->addWidget(plainLabel(t({u"Category Rules", u"分类规则"}), header, 15, true));
            rowOf(header)->addStretch(1);
            m_add = new QToolButton(header);
            m_add->setText(u"+ "_s + t({u"Add Category Rule", u"添加分类规则"}));
            m_add->setAccessibleName(t({u"Add Category Rule", u"添加分类规则"}));
            m_add->setCursor(Qt::PointingHandCursor);
            m_add->setStyleSheet(u"QToolButton { background: %1; color: white; border: none; border-radius: 8px;"
                                 " padding: 7px 14px; font-weight: 600; }"_s.arg(rgba(kAccent)));
            connect(m_add, &QToolButton::clicked, this, [this] { addCategoryRule(); });
            rowOf(header)->addWidget(m_add);
            layout->addWidget(header);
        } else {
            m_add = nullptr;
        }
        return;
    }

    // Narrow: the tab toggle beside the search field, then a row of chips that scrolls sideways.
    QWidget* searchRow = hbox(m_controls);
    if (tabs) {
        QToolButton* toggle = compactChip(m_data.tab() == u"app" ? IconName::Apps : IconName::Public,
                                          t({u"App/Sites", u"应用/网站"}), true, searchRow);
        connect(toggle, &QToolButton::clicked, this,
                [this] { m_data.setTab(m_data.tab() == u"app" ? u"site"_s : u"app"_s); });
        rowOf(searchRow)->addWidget(toggle);
    }
    rowOf(searchRow)->addWidget(m_search, 1);
    m_search->show();
    layout->addWidget(searchRow);
    auto* chipScroll = new QScrollArea(m_controls);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrolled by wheel or drag
    chipScroll->setWidgetResizable(true);
    QWidget* chips = hbox(chipScroll, 6);
    chipScroll->setWidget(chips);
    QToolButton* mode = compactChip(byApp ? IconName::Apps : IconName::Category,
                                    byApp ? t({u"By App", u"按应用"}) : t({u"By Category", u"按分类"}), true, chips);
    connect(mode, &QToolButton::clicked, this, [this] { m_data.setViewMode(m_data.viewMode() == 0 ? 1 : 0); });
    rowOf(chips)->addWidget(mode);
    if (byApp) {
        QToolButton* filter = compactChip(IconName::FilterList, labelOf(m_data.filter()),
                                          m_data.filter() != LimitViewFilter::All, chips);
        connect(filter, &QToolButton::clicked, this, [this, filter, filterLabels] {
            popupMenu(filter, filterLabels, static_cast<int>(m_data.filter()),
                      [this](int i) { m_data.setFilter(kLimitViewFilters[i]); });
        });
        QToolButton* sort = compactChip(IconName::Sort, m_data.sort() == MappingSort::Duration ? t({u"Duration", u"时长"})
                                                                                               : t({u"Name", u"名称"}),
                                        false, chips);
        connect(sort, &QToolButton::clicked, this, [this, sort, sortLabels] {
            popupMenu(sort, sortLabels, static_cast<int>(m_data.sort()), [this](int i) { m_data.setSort(kMappingSorts[i]); });
        });
        QToolButton* range = compactChip(IconName::DateRange, labelOf(m_data.timeRange()), false, chips);
        connect(range, &QToolButton::clicked, this, [this, range, rangeLabels] {
            popupMenu(range, rangeLabels, static_cast<int>(m_data.timeRange()),
                      [this](int i) { m_data.setTimeRange(kTimeRanges[i]); });
        });
        rowOf(chips)->addWidget(filter);
        rowOf(chips)->addWidget(sort);
        rowOf(chips)->addWidget(range);
        if (!m_data.devices().isEmpty()) {
            const QString label = m_data.selectedDeviceId() ? m_data.selectedDeviceName() : t({u"All Devices", u"全部设备"});
            QToolButton* device = compactChip(IconName::Devices, label, m_data.selectedDeviceId().has_value(), chips);
            device->setAccessibleName(t({u"Device", u"设备"}) + u": "_s + label);
            connect(device, &QToolButton::clicked, this, [this, device, deviceLabels, deviceIndex, chooseDevice] {
                popupMenu(device, deviceLabels, deviceIndex, chooseDevice);
            });
            rowOf(chips)->addWidget(device);
        }
    }
    rowOf(chips)->addStretch(1);
    chipScroll->setFixedHeight(chips->sizeHint().height() + 6);
    layout->addWidget(chipScroll);
    layout->addWidget(divider(m_controls));
}

void LimitsView::renderList()
{
    auto* holder = static_cast<QVBoxLayout*>(m_listHolder->layout());
    taskui::clearLayout(holder);
    m_list = nullptr;
    const bool searching = !m_search->text().isEmpty();
    const QString noMatch = t({u"No matching rules", u"没有匹配的规则"});
    if (m_data.viewMode() == 0) {
        const QList<AppManagementItem> items = m_data.filteredItems();
        if (items.isEmpty()) {
            holder->addWidget(emptyState(searching, noMatch, m_listHolder), 1);
            return;
        }
        m_list = new LazyList(m_scroll, m_wide ? 0 : 8, m_listHolder);
        m_list->setRows(static_cast<int>(items.size()), [this, items](int i) { return appRow(items[i]); });
    } else {
        const QList<UsageType> types = m_data.filteredCategories();
        if (types.isEmpty()) {
            holder->addWidget(emptyState(searching, noMatch, m_listHolder), 1);
            return;
        }
        m_list = new LazyList(m_scroll, m_wide ? 0 : 8, m_listHolder);
        m_list->setRows(static_cast<int>(types.size()), [this, types](int i) { return categoryRow(types[i]); });
    }
    holder->addWidget(m_list);
    holder->addStretch(1);
}

QWidget* LimitsView::limitText(const std::optional<AppLimitRule>& rule, QWidget* parent)
{
    const ThemeColors& c = colors(*this);
    if (!rule)
        return plainLabel(t({u"Not Set", u"未设置"}), parent, 12, false, withAlpha(c.onSurfaceVariant, 0.6));
    QLabel* label = plainLabel(formatLimit(rule->dailyLimitMinutes), parent, 12, true,
                               m_wide && !rule->isEnabled ? c.onSurfaceVariant : kAccent);
    if (!m_wide)
        label->setStyleSheet(u"color: %1; background: %2; border-radius: 4px; padding: 2px 6px;"_s.arg(
            rgba(kAccent), rgba(withAlpha(kAccent, 0.1))));
    return label;
}

QWidget* LimitsView::ruleSwitch(const QString& key, const std::optional<AppLimitRule>& rule, QWidget* parent)
{
    if (!rule) {
        auto* none = new QWidget(parent);
        none->setFixedWidth(m_wide ? 50 : 0);
        return none;
    }
    auto* holder = new QWidget(parent);
    holder->setFixedWidth(50);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new ToggleSwitch(holder);
    toggle->setAccessibleName(t({u"Enable Limit", u"启用限制"}) + u": "_s + key);
    toggle->setChecked(rule->isEnabled);
    connect(toggle, &ToggleSwitch::toggled, this, [this, key](bool on) { this->toggle(key, on); });
    layout->addWidget(toggle);
    return holder;
}

QCoro::Task<> LimitsView::toggle(QString key, bool enabled)
{
    QPointer self(this);
    try {
        co_await m_data.toggleAppRule(key, enabled);
    } catch (const std::exception& e) {
        if (self)
            SnackBar::error(this, t({u"Save failed: ", u"保存失败："}), QString::fromUtf8(e.what()));
    }
}

QWidget* LimitsView::appRow(const AppManagementItem& item)
{
    const ThemeColors& c = colors(*this);
    const std::optional<AppLimitRule> rule = m_data.ruleOf(item.key);
    auto* row = new QFrame(m_listHolder);
    row->setObjectName(u"limitRow"_s);
    row->setProperty("itemKey", item.key);
    auto* name = new taskui::ElidedLabel(item.shownName(), row);
    QFont nf = name->font();
    nf.setPixelSize(14);
    nf.setWeight(QFont::DemiBold);
    name->setFont(nf);
    name->setMinimumHeight(QFontMetrics(nf).height());
    auto* key = new taskui::ElidedLabel(item.key, row);
    key->setColor(c.onSurfaceVariant);
    QLabel* chip = categoryTag(m_data.getTypeName(item.type), m_data.getTypeColor(item.type), m_wide ? 90 : 110, row);
    QLabel* duration = plainLabel(formatDuration(item.duration), row, 12, false, c.onSurfaceVariant);
    QToolButton* edit = nullptr;
    if (m_wide) {
        row->setStyleSheet(u"QFrame#limitRow { border-bottom: 1px solid %1; }"_s.arg(rgba(withAlpha(c.onSurfaceVariant, 0.15))));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 8, 4, 8);
        layout->setSpacing(10);
        layout->addWidget(itemBadge(item.kind, 36, row));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(name);
        names->addWidget(key);
        layout->addLayout(names, 1);
        duration->setFixedWidth(60);
        duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(duration);
        chip->setFixedWidth(90);
        layout->addWidget(chip);
        QWidget* limit = limitText(rule, row);
        limit->setFixedWidth(70);
        static_cast<QLabel*>(limit)->setAlignment(Qt::AlignCenter);
        layout->addWidget(limit);
        layout->addWidget(ruleSwitch(item.key, rule, row));
        edit = taskui::iconButton(IconName::Edit, c.onSurfaceVariant, 18, t({u"Edit", u"编辑"}), row);
        layout->addWidget(edit);
    } else {
        row->setStyleSheet(u"QFrame#limitRow { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            rgba(c.cardFill), rgba(c.cardBorder)));
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->addWidget(itemBadge(item.kind, 40, row));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(name);
        names->addWidget(key);
        top->addLayout(names, 1);
        if (rule)
            top->addWidget(ruleSwitch(item.key, rule, row));
        layout->addLayout(top);
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(8);
        auto* timer = new QLabel(row);
        timer->setPixmap(taskui::renderIconPixmap(IconName::Timer, c.onSurfaceVariant, 14));
        bottom->addWidget(timer);
        bottom->addWidget(duration);
        chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        bottom->addWidget(chip, 0);
        bottom->addWidget(limitText(rule, row));
        bottom->addStretch(1);
        auto* text = new QToolButton(row);
        text->setText(t({u"Edit", u"编辑"}));
        text->setAccessibleName(text->text());
        text->setIcon(QIcon(taskui::renderIconPixmap(IconName::Edit, kAccent, 14)));
        text->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        text->setCursor(Qt::PointingHandCursor);
        text->setStyleSheet(u"QToolButton { color: %1; border: none; background: transparent; }"_s.arg(rgba(kAccent)));
        bottom->addWidget(text);
        edit = text;
        layout->addLayout(bottom);
    }
    connect(edit, &QToolButton::clicked, this, [this, item] { editItem(item); });
    return row;
}

QWidget* LimitsView::categoryRow(const UsageType& type)
{
    const ThemeColors& c = colors(*this);
    const std::optional<AppLimitRule> rule = m_data.getCategoryRule(type.id);
    const QString key = categoryRuleKey(type.id);
    const QColor colour = parseColor(type.color);
    auto* row = new QFrame(m_listHolder);
    row->setObjectName(u"limitRow"_s);
    row->setProperty("itemKey", key);
    auto* name = new taskui::ElidedLabel(type.label, row);
    QFont nf = name->font();
    nf.setPixelSize(14);
    nf.setWeight(QFont::DemiBold);
    name->setFont(nf);
    name->setMinimumHeight(QFontMetrics(nf).height());
    QLabel* count = plainLabel(appsCount(m_data.getAppCountForType(type.id)), row, 12, false, c.onSurfaceVariant);
    QLabel* duration = plainLabel(formatDuration(m_data.getCategoryDuration(type.id)), row, 12, false, c.onSurfaceVariant);
    QToolButton* edit = nullptr;
    QToolButton* remove = nullptr;
    if (m_wide) {
        row->setStyleSheet(u"QFrame#limitRow { border-bottom: 1px solid %1; }"_s.arg(rgba(withAlpha(c.onSurfaceVariant, 0.15))));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 8, 4, 8);
        layout->setSpacing(10);
        layout->addWidget(iconBadge(IconName::Category, colour, 36, row));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(name);
        names->addWidget(count);
        layout->addLayout(names, 1);
        duration->setFixedWidth(60);
        duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(duration);
        QWidget* limit = limitText(rule, row);
        limit->setFixedWidth(70);
        static_cast<QLabel*>(limit)->setAlignment(Qt::AlignCenter);
        layout->addWidget(limit);
        layout->addWidget(ruleSwitch(key, rule, row));
        edit = taskui::iconButton(IconName::Edit, c.onSurfaceVariant, 18, t({u"Edit", u"编辑"}), row);
        layout->addWidget(edit);
        if (rule) {
            remove = taskui::iconButton(IconName::Delete, kDanger, 18, t({u"Delete", u"删除"}), row);
            layout->addWidget(remove);
        } else {
            auto* space = new QWidget(row);
            space->setFixedWidth(26);
            layout->addWidget(space);
        }
    } else {
        row->setStyleSheet(u"QFrame#limitRow { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            rgba(c.cardFill), rgba(c.cardBorder)));
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->addWidget(iconBadge(IconName::Category, colour, 40, row));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(name);
        names->addWidget(count);
        top->addLayout(names, 1);
        if (rule)
            top->addWidget(ruleSwitch(key, rule, row));
        layout->addLayout(top);
        auto* bottom = new QHBoxLayout;
        auto* timer = new QLabel(row);
        timer->setPixmap(taskui::renderIconPixmap(IconName::Timer, c.onSurfaceVariant, 14));
        bottom->addWidget(timer);
        bottom->addWidget(duration);
        bottom->addWidget(limitText(rule, row));
        bottom->addStretch(1);
        const auto textButton = [row](IconName icon, const QString& text, const QColor& colour) {
            auto* button = new QToolButton(row);
            button->setText(text);
            button->setAccessibleName(text);
            button->setIcon(QIcon(taskui::renderIconPixmap(icon, colour, 14)));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(u"QToolButton { color: %1; border: none; background: transparent; }"_s.arg(rgba(colour)));
            return button;
        };
        edit = textButton(IconName::Edit, t({u"Edit", u"编辑"}), kAccent);
        bottom->addWidget(edit);
        if (rule) {
            remove = textButton(IconName::Delete, t({u"Delete", u"删除"}), kDanger);
            bottom->addWidget(remove);
        }
        layout->addLayout(bottom);
    }
    connect(edit, &QToolButton::clicked, this, [this, type] { editCategory(type); });
    if (remove)
        connect(remove, &QToolButton::clicked, this, [this, key] { confirmDelete(key); });
    return row;
}

void LimitsView::editItem(const AppManagementItem& item)
{
    openEditor(item.key, item.shownName(), item.key, std::nullopt);
}

void LimitsView::editCategory(const UsageType& type)
{
    openEditor(categoryRuleKey(type.id), type.label, categoryRuleKey(type.id), type.id);
}

void LimitsView::openEditor(QString key, QString label, QString subtitle, std::optional<QString> categoryId)
{
    const std::optional<AppLimitRule> existing = m_data.ruleOf(key);
    const QPointer<LimitsData> data(&m_data);
    LimitRuleEditor::DeleteAction onDelete;
    if (existing)
        onDelete = [data, key] { return deleteVia(data, key); };
    auto* editor = new LimitRuleEditor(key, label, subtitle, categoryId, existing,
                                       [data](AppLimitRule rule) { return saveVia(data, std::move(rule)); }, onDelete,
                                       m_data.context().clock().now());
    Overlay::open(this, editor, {.maxWidth = 520});
}

QCoro::Task<> LimitsView::confirmDelete(QString key)
{
    QPointer self(this);
    const bool yes = co_await confirm(this, t({u"Delete", u"删除"}), t({u"Delete this rule?", u"确定删除此规则？"}),
                                      t({u"Delete", u"删除"}), true);
    if (!self || !yes)
        co_return;
    try {
        co_await m_data.deleteRule(key);
    } catch (const std::exception& e) {
        if (self)
            SnackBar::error(this, t({u"Delete failed: ", u"删除失败："}), QString::fromUtf8(e.what()));
    }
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
