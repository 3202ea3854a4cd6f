#include "ui/pages/settings/devices/devices_section.h"

#include "store/commands/device_commands.h"
#include "store/database_worker.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "cloud/devices/device_service.h"
#include "cloud/sync/sync_service.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/menu_entry_access.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/account/account_icons.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/pages/settings/devices/device_format.h"
#include "ui/pages/settings/devices/device_texts.h"
#include "ui/pages/settings/devices/login_history_page.h"
#include "ui/pages/settings/prompt_form.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {


bool listsDevice(const QList<DeviceOverview>& devices, const QString& deviceId)
{
    return std::any_of(devices.begin(), devices.end(),
                       [&](const DeviceOverview& device) { return device.deviceId == deviceId; });
}

// The progress view of a merge: a spinner that neither a tap outside nor Esc closes.
Overlay* openProgress(QWidget* context)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(new BusySpinner(32, content), 0, Qt::AlignHCenter);
    auto* label = new QLabel(t(text::devices::kMerging), content);
    Overlay::nameByTitle(*label);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return Overlay::open(context, content, {.dismissible = false, .maxWidth = 320});
}

} // namespace

DevicesSection::DevicesSection(DevicesContext context, PageOpener openPage, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_openPage(std::move(openPage))
    , m_thisDeviceId(m_context.thisDeviceId)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    build();
    render();
    spawn(loadDevices(), u"devices.load"_s);
}

QStringList DevicesSection::menuEntries(const DeviceOverview& device) const
{
    if (device.deviceId == m_thisDeviceId)
        return {kAlias};
    return {kAlias, kMerge, kLogout, kWipe};
}

QCoro::Task<> DevicesSection::loadDevices()
{
    QPointer self(this);
    try {
        DeviceService service = m_context.deviceService();
        QList<DeviceOverview> devices = co_await service.getDeviceList();
        if (!self)
            co_return;
        m_devices = std::move(devices);
    } catch (const std::exception&) {
        // The old list stays.
    }
    if (!self)
        co_return;
    m_loading = false;
    render();
}

void DevicesSection::showDevices(QList<DeviceOverview> devices)
{
    m_devices = std::move(devices);
    m_loading = false;
    render();
}

void DevicesSection::build()
{
    m_layout->setSpacing(8);
    m_spinner = new BusySpinner(24, this);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_none = new QLabel(this);
    m_none->setObjectName(u"noDevices"_s);
    setMutedText(m_none);
    m_layout->addWidget(m_none, 0, Qt::AlignCenter);
    m_list = new VirtualRowList(m_model, [this](int row, QWidget* parent) {
        const DeviceOverview& device = m_model.rowAt(row);
        return buildTile(device, device.deviceId == m_thisDeviceId, parent);
    }, this);
    m_list->setSpacing(8);
    m_list->growInside(nullptr); // a handful of devices, among the page's other sections
    m_layout->addWidget(m_list);
    m_layout->addSpacing(8);
    m_history = new ListRow(account_icons::kHistory, QString(), {}, true, {}, this);
    m_history->setObjectName(u"loginHistory"_s);
    connect(m_history, &QPushButton::clicked, this, &DevicesSection::openLoginHistory);
    m_layout->addWidget(m_history);
    restyle();
}

// What follows the language and the theme: texts and icon colours (the cards take the theme from the style sheet).
void DevicesSection::restyle()
{
    m_none->setText(t(text::devices::kNoDevices));
    m_history->setTitle(t(text::devices::kLoginHistory));
    m_list->refreshAll();
}

void DevicesSection::render()
{
    const bool listed = !m_loading && m_devices && !m_devices->isEmpty();
    m_spinner->setVisible(m_loading);
    m_none->setVisible(!m_loading && !listed);
    m_list->setVisible(listed);
    m_history->setVisible(listed);
    m_model.setRows(m_devices.value_or(QList<DeviceOverview>{}));
    // Tiles that stayed: their "last active" moves on.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_context.clock.nowMs());
    for (int row = 0; row < m_model.rowCount(); ++row)
        if (QWidget* tile = m_list->widgetAt(row))
            tile->findChild<QLabel*>(u"deviceLine"_s)->setText(deviceLine(m_model.rowAt(row), now));
}

QString DevicesSection::deviceLine(const DeviceOverview& device, const QDateTime& now)
{
    return device_format::platformName(device.platform.value_or(QString())) + u" · "_s + t(text::devices::kLastActive)
           + device_format::lastActive(device.lastActive, now);
}

QWidget* DevicesSection::buildTile(const DeviceOverview& device, bool isThisDevice, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(u"deviceTile"_s);
    tile->setProperty("deviceId", device.deviceId);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(16);

    const QString platform = device.platform.value_or(QString());
    auto* icon = new QLabel(tile);
    icon->setPixmap(renderIconPath(device_format::platformIcon(platform),
                                   isThisDevice ? themeColor(ColorRole::Accent) : palette().color(QPalette::WindowText), 28,
                                   devicePixelRatioF()));
    layout->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* name = new ElidedLabel(device.displayName(), tile);
    name->setObjectName(u"deviceName"_s);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    name->setSizePolicy(QSizePolicy::Preferred, name->sizePolicy().verticalPolicy()); // as wide as its text, less when short of room
    titleRow->addWidget(name);
    if (isThisDevice) {
        auto* badge = new Pill(t(text::devices::kCurrentDevice), themeColor(ColorRole::Accent), tile);
        badge->setObjectName(u"currentBadge"_s);
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_context.clock.nowMs());
    auto* line = new QLabel(deviceLine(device, now), tile);
    line->setObjectName(u"deviceLine"_s);
    line->setTextFormat(Qt::PlainText);
    setMutedText(line);
    setTextStyle(*line, TextStyle::Caption);
    texts->addWidget(line);
    layout->addLayout(texts, 1);

    auto* more = new IconButton(IconName::MoreVert, 20, t(text::devices::kMoreActions), tile);
    more->setObjectName(u"deviceMenu"_s);
    more->setRowItem(device.displayName());
    // Made with the row, so that a screen reader reaches every entry as one of the button's actions.
    auto* menu = new QMenu(more);
    for (const QString& entry : menuEntries(device)) {
        const bool danger = entry == kLogout || entry == kWipe;
        const char* path = entry == kAlias   ? nullptr
                           : entry == kMerge ? account_icons::kMerge
                           : entry == kLogout ? account_icons::kLogout
                                              : account_icons::kDeleteForever;
        const QColor color = danger ? themeColor(ColorRole::Danger) : palette().color(QPalette::WindowText);
        const QPixmap pixmap = path ? renderIconPath(path, color, 18, devicePixelRatioF())
                                    : renderIcon(IconName::Edit, color, 18, devicePixelRatioF());
        const Bi& label = entry == kAlias   ? text::devices::kEditAlias
                          : entry == kMerge ? text::devices::kMergeIntoThis
                          : entry == kLogout ? text::devices::kRemoteLogout
                                             : text::devices::kRemoteWipe;
        QAction* action = menu->addAction(QIcon(pixmap), t(label));
        connect(action, &QAction::triggered, this, [this, device, entry] { runEntry(device, entry); });
    }
    offerMenuEntries(*more, *menu);
    layout->addWidget(more);
    return tile;
}

void DevicesSection::runEntry(const DeviceOverview& device, const QString& entry)
{
    if (entry == kAlias)
        spawn(editAlias(device), u"devices.alias"_s);
    else if (entry == kMerge && device.deviceId != m_thisDeviceId)
        spawn(mergeDevice(device), u"devices.merge"_s);
    else if (entry == kLogout && device.deviceId != m_thisDeviceId)
        spawn(remoteLogout(device), u"devices.logout"_s);
    else if (entry == kWipe && device.deviceId != m_thisDeviceId)
        spawn(remoteWipe(device), u"devices.wipe"_s);
}

void DevicesSection::message(const QString& text, bool failure)
{
    SnackBar::show(this, {text, failure ? SnackMessage::Kind::Error : SnackMessage::Kind::Success});
}

QCoro::Task<> DevicesSection::editAlias(DeviceOverview device)
{
    QPointer self(this);
    auto* answerForm = new PromptForm({.title = t(text::devices::kEditAlias),
                              .field = PromptForm::Field{t(text::devices::kDeviceAlias), t(text::devices::kAliasHint),
                                                         device.alias.value_or(QString())},
                              .confirmLabel = t(text::devices::kSave)}); // built before the await: GCC 12 mishandles temporaries in it
    const BoundStore store = bindToData(*answerForm, BoundStore(m_context.store, u"devices.alias"_s));
    const QVariant answer = co_await Overlay::show(this, answerForm);
    if (!self || !answer.isValid())
        co_return;
    const QString alias = answer.toString();
    try {
        store.ensureCurrent(u"rename"_s);
        DeviceService devices = m_context.deviceService();
        co_await devices.updateDeviceAlias(device.deviceId, alias);
        if (!self)
            co_return;
        commands::NameDevice name{device.deviceId, alias};
        co_await store.run(std::move(name));
        if (!self)
            co_return;
        co_await loadDevices();
    } catch (const PastGenerationError&) {
        tellDataCleared(self);
    } catch (const std::exception&) {
        if (self)
            message(t(text::devices::kOperationFailed), true);
    }
}

void DevicesSection::restoreMaintenance(const DevicesContext& context, bool paused)
{
    if (SyncService* sync = context.sync ? context.sync() : nullptr)
        sync->setMaintenancePaused(paused);
}

QCoro::Task<> DevicesSection::mergeDevice(DeviceOverview device)
{
    QPointer self(this);
    const QString name = device.displayName();
    auto* answerForm = new PromptForm({.title = t(text::devices::kMergeIntoThis),
                                                                        .text = text::devices::mergeQuestion(name),
                                                                        .note = t(text::devices::kMergeNote)}); // built before the await: GCC 12 mishandles temporaries in it
    const QVariant answer = co_await Overlay::show(this, answerForm);
    if (!self || !answer.toBool() || m_thisDeviceId.isEmpty() || device.deviceId == m_thisDeviceId)
        co_return;
    BackendClient* client = m_context.backend ? m_context.backend() : nullptr;
    if (!client)
        co_return;
    QPointer<Overlay> progress = openProgress(this);
    const auto closeProgress = [&progress] {
        if (progress)
            progress->finish();
    };
    // Every kind of sync waits while the rows move; whatever pause there was before comes back afterwards, also
    // when this section is gone meanwhile.
    const DevicesContext context = m_context; // kept by this call: the section may go meanwhile
    SyncService* const syncAtStart = context.sync ? context.sync() : nullptr;
    const bool wasPaused = syncAtStart && syncAtStart->isMaintenancePaused();
    restoreMaintenance(context, true);
    const QString source = device.deviceId;
    const QString target = m_thisDeviceId;
    DeviceService devices(*client, context.clock);
    try {
        bool merged = true;
        try {
            co_await devices.mergeDevice(source, target);
        } catch (const BackendTimeoutError&) {
            // No answer within 30 s, or given up as sent while the backend hung: the backend may have merged.
            merged = false;
        }
        if (!self) {
            restoreMaintenance(context, wasPaused);
            co_return;
        }
        if (!merged) {
            // No answer is not a refusal: the registry tells whether the backend merged meanwhile.
            const QList<DeviceOverview> listed = co_await devices.getDeviceList();
            if (!self) {
                restoreMaintenance(context, wasPaused);
                co_return;
            }
            merged = listsDevice(listed, target) && !listsDevice(listed, source);
            if (!merged) {
                restoreMaintenance(context, wasPaused);
                closeProgress();
                if (!listed.isEmpty())
                    m_devices = listed;
                render();
                message(t(text::devices::kMergeUnknown), true);
                co_return;
            }
        }
        commands::MergeDevices merge{source, target};
        co_await context.store.run(std::move(merge));
    } catch (const std::exception& e) {
        restoreMaintenance(context, wasPaused);
        if (self) {
            closeProgress();
            SnackBar::error(this, t(text::devices::kMergeFailed), e);
        }
        co_return;
    }
    restoreMaintenance(context, wasPaused);
    if (SyncService* sync = context.sync ? context.sync() : nullptr; sync && !wasPaused)
        spawn(sync->syncBidirectionalIncremental(), u"devices.mergeSync"_s);
    closeProgress();
    if (!self)
        co_return;
    message(t(text::devices::kDeviceMerged), false);
    co_await loadDevices();
}

QCoro::Task<> DevicesSection::remoteLogout(DeviceOverview device)
{
    QPointer self(this);
    // Built before the await: GCC 12 destroys temporaries of a braced list in a co_await expression twice.
    auto* answerForm = new PromptForm({.title = t(text::devices::kRemoteLogout),
                                       .text = t(text::devices::kRemoteLogoutQuestion),
                                       .confirmLabel = t(text::devices::kRemoteLogout),
                                       .destructive = true});
    const QVariant answer = co_await Overlay::show(this, answerForm);
    if (!self || !answer.toBool() || device.deviceId == m_thisDeviceId)
        co_return;
    co_await sendRemoteRequest(&DeviceService::requestRemoteLogout, device.deviceId, text::devices::kDeviceLoggedOut,
                               text::devices::kLogoutFailed);
}

QCoro::Task<> DevicesSection::remoteWipe(DeviceOverview device)
{
    QPointer self(this);
    const QString name = device.displayName();
    auto* firstForm = new PromptForm({.title = t(text::devices::kRemoteWipe),
                                      .text = text::devices::wipeWarning(name),
                                      .confirmLabel = t(text::devices::kContinue),
                                      .destructive = true,
                                      .warning = true}); // built before the await, as above
    const QVariant first = co_await Overlay::show(this, firstForm);
    if (!self || !first.toBool() || device.deviceId == m_thisDeviceId)
        co_return;
    auto* secondForm = new PromptForm({.title = t(text::devices::kConfirmRemoteWipe),
                                       .text = text::devices::wipeTypeName(name),
                                       .field = PromptForm::Field{{}, name, {}, name},
                                       .confirmLabel = t(text::devices::kConfirmWipe),
                                       .destructive = true}); // built before the await, as above
    const QVariant second = co_await Overlay::show(this, secondForm);
    if (!self || second.toString() != name)
        co_return;
    co_await sendRemoteRequest(&DeviceService::requestRemoteWipe, device.deviceId, text::devices::kWipeSent,
                               text::devices::kWipeFailed);
}

QCoro::Task<> DevicesSection::sendRemoteRequest(RemoteRequest request, QString deviceId, Bi sentText,
                                                Bi failedTitle)
{
    QPointer self(this);
    try {
        DeviceService devices = m_context.deviceService();
        co_await (devices.*request)(deviceId);
        if (!self)
            co_return;
        message(t(sentText), false);
        co_await loadDevices();
    } catch (const std::exception& e) {
        SnackBar::error(self, t(failedTitle), e);
    }
}

void DevicesSection::openLoginHistory()
{
    auto* page = new SubPage(t(text::devices::kLoginHistory), new LoginHistoryView(m_context), false);
    page->setObjectName(u"loginHistoryPage"_s);
    SubPage::open(this, page, m_openPage);
}

void DevicesSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        restyle();
}

} // namespace orvane
