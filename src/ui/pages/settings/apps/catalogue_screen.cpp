#include "ui/pages/settings/apps/catalogue_screen.h"

#include "ui/kit/deferred_relook.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/tab_order.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/kit/busy_bar.h"
#include "ui/style/app_style.h"
#include "ui/style/themed_style_sheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

} // namespace

CatalogueScreen::CatalogueScreen(CatalogueData& data, Presentation presentation, const QString& title,
                                 const QString& subtitle, QWidget* parent)
    : ScreenFrame(presentation, title, subtitle, parent), m_data(data), m_wide(presentation == Presentation::Dialog),
      m_controls(new QWidget(this)), m_search(searchField(QString(), this)), m_area(new PageStateView(this)),
      m_scroll(new QScrollArea(this)), m_listHolder(new QWidget(this)),
      m_list(new VirtualRowList(m_rows, [this](int row, QWidget* parent) { return m_build(row, parent); }, m_listHolder))
{
    new DeferredRelook(*this, [this] { render(); }); // the new words and colours, once per switch
    auto* layout = new QVBoxLayout(m_controls);
    layout->setContentsMargins(m_wide ? 0 : 12, 0, m_wide ? 0 : 12, 0);
    layout->setSpacing(8);
    body()->addWidget(m_controls);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_listHolder);
    auto* holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(m_wide ? 0 : 12, 0, m_wide ? 0 : 12, 12);
    m_list->setSpacing(m_wide ? 0 : 8);
    m_list->growInside(m_scroll);
    holder->addWidget(m_list);
    holder->addStretch(1);

    auto* spinnerBox = new QWidget(m_area);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(busyBar(spinnerBox));
    spinnerLayout->addStretch(1);
    QLabel* errorText = m_area->errorText();
    errorText->setObjectName(u"loadError"_s);
    setTextStyle(*errorText, TextStyle::Body);
    setTone(*errorText, ColorRole::Error);
    m_area->retryButton()->setProperty("buttonStyle", u"filled"_s);
    connect(m_area, &PageStateView::retryRequested, this, [this] { m_data.loadData(); });
    m_area->setLoadingView(spinnerBox);
    m_area->setDataView(m_scroll);
    body()->addWidget(m_area, 1);
    m_search->hide(); // until the controls place it
}

void CatalogueScreen::start()
{
    // Connected here: the data lives in the subclass, built after this class.
    connect(m_search, &QLineEdit::textChanged, &m_data, &CatalogueData::setSearch);
    connect(&m_data, &CatalogueData::loadFailed, this, [this](const QString& error) {
        // Told once per failed load; redraws (each search keystroke) do not repeat it.
        if (!m_data.appItems().isEmpty() || !m_data.siteItems().isEmpty() || !m_data.devices().isEmpty())
            SnackBar::show(this, {t({u"Loading failed: ", u"加载失败："}) + error, SnackMessage::Kind::Error});
    });
    connect(&m_data, &CatalogueData::loadStarted, this, [this](bool preserve) {
        m_savedScroll = preserve ? m_scroll->verticalScrollBar()->value() : 0;
    });
    connect(&m_data, &CatalogueData::loadFinished, this, [this](bool preserve) {
        const int offset = preserve ? m_savedScroll : 0;
        QTimer::singleShot(0, this, [this, offset] { m_scroll->verticalScrollBar()->setValue(offset); });
    });
    m_area->showLoading();
    m_data.loadData();
    // The first drawing comes a turn later, in the window that shows the screen: made here, the controls would
    // all be restyled when the screen moves into its dialog (each drop-down making its popup then), in the same
    // stop of the window as the dialog's opening.
    connect(&m_data, &CatalogueData::changed, this, &CatalogueScreen::render);
    QTimer::singleShot(0, this, &CatalogueScreen::render);
}

QVBoxLayout* CatalogueScreen::controlsLayout() const
{
    return static_cast<QVBoxLayout*>(m_controls->layout());
}

QString CatalogueScreen::searchHint() const
{
    return m_data.tab() == u"app" ? t({u"Search apps...", u"搜索应用..."}) : t({u"Search sites...", u"搜索网站..."});
}

void CatalogueScreen::render()
{
    m_search->setPlaceholderText(searchHint());
    m_search->setAccessibleName(m_search->placeholderText());
    if (m_search->text() != m_data.search()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_data.search());
    }
    renderControls();
    afterRender();
    // Tab goes through the controls row by row, as they stand, then the list: the search field and the list, kept
    // across renderings, were made before the rows of controls.
    QList<QWidget*> parts;
    for (int i = 0; i < controlsLayout()->count(); ++i)
        parts << controlsLayout()->itemAt(i)->widget();
    parts << m_area->retryButton() << m_list;
    chainTabStops(parts);
    if (m_data.isLoading()) {
        m_area->showLoading();
        return;
    }
    const bool nothing = m_data.appItems().isEmpty() && m_data.siteItems().isEmpty() && m_data.devices().isEmpty();
    if (!m_data.loadError().isEmpty() && nothing) {
        m_area->showError(t({u"Loading failed: ", u"加载失败："}) + m_data.loadError());
        return;
    }
    m_area->showData();
    renderList();
}

void CatalogueScreen::showRows(QList<KeyedRow> rows, VirtualRowList::Factory build, const QString& noMatchText)
{
    m_build = std::move(build);
    m_rows.setRows(std::move(rows));
    const bool empty = m_rows.rowCount() == 0;
    m_list->setVisible(!empty);
    replaceEmptyState(m_empty, empty ? emptyState(!m_search->text().isEmpty(), noMatchText, m_listHolder) : nullptr,
                      static_cast<QVBoxLayout*>(m_listHolder->layout()));
}

QVariantList CatalogueScreen::lookKey() const
{
    return {isZh(), palette().color(QPalette::Window)};
}

void CatalogueScreen::popupMenu(QToolButton* chip, const QStringList& labels, int current, std::function<void(int)> choose,
                                std::function<void()> dismissed)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < labels.size(); ++i) {
        QAction* action = menu->addAction(labels[i]);
        action->setCheckable(true);
        action->setChecked(i == current);
        connect(action, &QAction::triggered, this, [choose, i] { choose(i); });
    }
    if (dismissed) {
        // The menu hides before its chosen action fires: whether there was a choice is known a turn later.
        auto chosen = std::make_shared<bool>(false);
        connect(menu, &QMenu::triggered, this, [chosen] { *chosen = true; });
        connect(menu, &QMenu::aboutToHide, this, [this, chosen, dismissed] {
            QTimer::singleShot(0, this, [chosen, dismissed] {
                if (!*chosen)
                    dismissed();
            });
        });
    }
    menu->popup(chip->mapToGlobal(QPoint(0, chip->height() + 4)));
}

void CatalogueScreen::renderControls()
{
    // Rebuilt only when what they show changes, so that typing in the search field keeps its focus.
    QString signature = controlsKey() + m_data.tab() + QString::number(m_data.tabsShown()) +
        QString::number(filterIndex()) + QString::number(static_cast<int>(m_data.sort())) +
        QString::number(static_cast<int>(m_data.timeRange())) + m_data.selectedDeviceId().value_or(u"-"_s) +
        QString::number(m_data.appItems().size()) + u'/' + QString::number(m_data.siteItems().size()) +
        QString::number(isZh()) + palette().color(QPalette::Window).name();
    for (const DeviceOverview& device : m_data.devices())
        signature += u'|' + device.deviceId + device.displayName();
    if (signature == m_controlsSignature)
        return;
    m_controlsSignature = signature;
    const bool searching = m_search->hasFocus();
    QVBoxLayout* layout = controlsLayout();
    while (layout->count() > fixedControls) {
        QLayoutItem* item = layout->takeAt(layout->count() - 1);
        if (item->widget()) {
            m_search->setParent(m_controls); // kept
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_search->setParent(m_controls);
    const bool items = showsItems();
    const bool tabs = items && m_data.tabsShown();
    QStringList deviceLabels{t({u"All Devices", u"全部设备"})};
    int deviceIndex = 0;
    for (const DeviceOverview& device : m_data.devices()) {
        deviceLabels << device.displayName();
        if (m_data.selectedDeviceId() == device.deviceId)
            deviceIndex = static_cast<int>(deviceLabels.size()) - 1;
    }
    QStringList rangeLabels, sortLabels;
    for (TimeRange r : kTimeRanges)
        rangeLabels << labelOf(r);
    for (MappingSort s : kMappingSorts)
        sortLabels << labelOf(s);
    const auto chooseDevice = [this](int index) {
        m_data.setSelectedDeviceId(index <= 0 ? std::nullopt
                                              : std::optional<QString>(m_data.devices().at(index - 1).deviceId));
    };

    if (m_wide) {
        if (items) {
            QWidget* top = hbox(m_controls);
            if (tabs) {
                for (const QString& key : {u"app"_s, u"site"_s}) {
                    const bool app = key == u"app";
                    const int n = static_cast<int>(app ? m_data.appItems().size() : m_data.siteItems().size());
                    const QString label = (app ? t({u"Apps", u"应用"}) : t({u"Sites", u"网站"})) + u" ("_s +
                        QString::number(n) + u")"_s;
                    QToolButton* button = compactChip(app ? IconName::Apps : IconName::Public, label,
                                                      m_data.tab() == key, top);
                    button->setObjectName(u"tab-"_s + key);
                    connect(button, &QToolButton::clicked, this, [this, key] { m_data.setTab(key); });
                    rowOf(top)->addWidget(button);
                }
            }
            rowOf(top)->addStretch(1);
            QWidget* box = nullptr;
            QComboBox* device = selectorBox(IconName::Devices, t({u"All Devices", u"全部设备"}), top, &box);
            device->setObjectName(u"deviceSelector"_s);
            device->addItems(deviceLabels);
            // A chosen device that the data no longer lists shows nothing.
            device->setCurrentIndex(m_data.selectedDeviceId() && deviceIndex == 0 ? -1 : deviceIndex);
            setSelectorHighlighted(box, m_data.selectedDeviceId().has_value());
            connect(device, &QComboBox::activated, this, chooseDevice);
            rowOf(top)->addWidget(box);
            QComboBox* range = selectorBox(IconName::DateRange, t({u"Time range", u"时间范围"}), top, &box);
            range->setObjectName(u"rangeSelector"_s);
            range->addItems(rangeLabels);
            range->setCurrentIndex(static_cast<int>(m_data.timeRange()));
            connect(range, &QComboBox::activated, this, [this](int i) { m_data.setTimeRange(kTimeRanges[i]); });
            rowOf(top)->addWidget(box);
            layout->addWidget(top);
        }
        QWidget* searchRow = hbox(m_controls);
        rowOf(searchRow)->addWidget(m_search, 1);
        m_search->show();
        if (items) {
            QWidget* box = nullptr;
            QComboBox* filter = selectorBox(IconName::FilterList, t({u"Filter", u"筛选"}), searchRow, &box);
            filter->setObjectName(u"filterSelector"_s);
            filter->addItems(filterLabels());
            filter->setCurrentIndex(filterIndex());
            setSelectorHighlighted(box, highlightsFilterBox() && filterIndex() != 0);
            connect(filter, &QComboBox::activated, this, [this](int i) { chooseFilter(i); });
            rowOf(searchRow)->addWidget(box);
            QComboBox* sort = selectorBox(IconName::Sort, t({u"Sort", u"排序"}), searchRow, &box);
            sort->setObjectName(u"sortSelector"_s);
            sort->addItems(sortLabels);
            sort->setCurrentIndex(static_cast<int>(m_data.sort()));
            connect(sort, &QComboBox::activated, this, [this](int i) { m_data.setSort(kMappingSorts[i]); });
            rowOf(searchRow)->addWidget(box);
        }
        layout->addWidget(searchRow);
        addWideExtras();
        if (searching)
            m_search->setFocus();
        return;
    }

    // Narrow: the tab toggle beside the search field, then a row of chips that scrolls sideways.
    QWidget* searchRow = hbox(m_controls);
    if (tabs) {
        QToolButton* toggle = compactChip(m_data.tab() == u"app" ? IconName::Apps : IconName::Public,
                                          t({u"App/Sites", u"应用/网站"}), true, searchRow);
        toggle->setObjectName(u"tabToggle"_s);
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
    addNarrowLeadingChips(chips);
    if (items) {
        const QStringList filters = filterLabels();
        QToolButton* filter = compactChip(IconName::FilterList, filters.value(filterIndex()), filterIndex() != 0, chips);
        filter->setObjectName(u"filterChip"_s);
        connect(filter, &QToolButton::clicked, this, [this, filter, filters] {
            popupMenu(filter, filters, filterIndex(), [this](int i) { chooseFilter(i); });
        });
        QToolButton* sort = compactChip(IconName::Sort, m_data.sort() == MappingSort::Duration ? t({u"Duration", u"时长"})
                                                                                               : t({u"Name", u"名称"}),
                                        false, chips);
        sort->setObjectName(u"sortChip"_s);
        connect(sort, &QToolButton::clicked, this, [this, sort, sortLabels] {
            popupMenu(sort, sortLabels, static_cast<int>(m_data.sort()), [this](int i) { m_data.setSort(kMappingSorts[i]); });
        });
        QToolButton* range = compactChip(IconName::DateRange, labelOf(m_data.timeRange()), false, chips);
        range->setObjectName(u"rangeChip"_s);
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
            device->setObjectName(u"deviceChip"_s);
            device->setAccessibleName(t({u"Device", u"设备"}) + u": "_s + label);
            connect(device, &QToolButton::clicked, this, [this, device, deviceLabels, deviceIndex, chooseDevice] {
                popupMenu(device, deviceLabels, deviceIndex, chooseDevice, [chooseDevice] { chooseDevice(0); });
            });
            rowOf(chips)->addWidget(device);
        }
    }
    rowOf(chips)->addStretch(1);
    chipScroll->setFixedHeight(chips->sizeHint().height() + 4);
    layout->addWidget(chipScroll);
    layout->addWidget(themeDivider(m_controls));
    if (searching)
        m_search->setFocus();
}

} // namespace orvane::settings
