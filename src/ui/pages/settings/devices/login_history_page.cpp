#include "ui/pages/settings/devices/login_history_page.h"

#include "ui/kit/deferred_relook.h"
#include "cloud/backend/backend_client.h"
#include "cloud/devices/device_service.h"
#include "core/spawn.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/pill.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/kit/working_control.h"
#include "ui/pages/settings/account/account_icons.h"
#include "ui/pages/settings/devices/device_format.h"
#include "ui/pages/settings/devices/login_history_model.h"
#include "ui/pages/settings/devices/device_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

LoginHistoryView::LoginHistoryView(DevicesContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new LoginHistoryModel(this))
    , m_firstLoad(new BusySpinner(32, this))
    , m_none(new QLabel(this))
    , m_scroll(new QScrollArea(this))
{
    m_none->setObjectName(u"noHistory"_s);
    // A tile takes the words and colours in force when made: after a switch, the tiles are made again, once.
    new DeferredRelook(*this, [this] { m_model->refreshAll(); });
    setMutedText(m_none);

    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    // A tile has no state of its own: a changed record (or a new look) gets a fresh one in the same place.
    m_rows = new VirtualRowList(*m_model, [this](int row, QWidget* parent) {
        QWidget* tile = buildTile(m_model->rowAt(row));
        tile->setParent(parent);
        return tile;
    }, list);
    m_rows->setSpacing(8);
    m_rows->growInside(m_scroll);
    layout->addWidget(m_rows);
    m_footer = new QWidget(list);
    auto* footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 8, 0, 8);
    m_loadMore = new QPushButton(m_footer);
    m_loadMore->setObjectName(u"loadMore"_s);
    m_loadMore->setProperty("buttonStyle", u"text"_s);
    connect(m_loadMore, &QPushButton::clicked, this, &LoginHistoryView::loadMore);
    footer->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    m_moreSpinner = new BusySpinner(24, m_footer);
    footer->addWidget(m_moreSpinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_footer);
    layout->addStretch();
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(list);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_firstLoad, 0, Qt::AlignCenter);
    outer->addWidget(m_none, 0, Qt::AlignCenter);
    outer->addWidget(m_scroll);
    renderTexts();
    render();
    spawn(loadHistory(), u"loginHistory.load"_s);
}

const QList<QJsonObject>& LoginHistoryView::records() const
{
    return m_model->rows();
}

QPushButton* LoginHistoryView::loadMoreButton() const
{
    return m_footer->isHidden() ? nullptr : m_loadMore;
}

QCoro::Task<> LoginHistoryView::loadHistory()
{
    QPointer self(this);
    try {
        DeviceService service = m_context.deviceService();
        const QList<QJsonObject> page = co_await service.getLoginHistory(int(m_model->rowCount()));
        if (!self)
            co_return;
        m_model->appendRows(page);
        m_more = page.size() == DeviceService::kLoginHistoryPageSize;
    } catch (const std::exception&) {
        m_more = false;
    }
    if (!self)
        co_return;
    m_loading = false;
    render();
}

void LoginHistoryView::loadMore()
{
    if (m_loading)
        return;
    m_loading = true;
    render();
    spawn(loadHistory(), u"loginHistory.more"_s);
}

void LoginHistoryView::showRecords(QList<QJsonObject> records, bool more)
{
    m_model->setRows(std::move(records));
    m_more = more;
    m_loading = false;
    render();
}

void LoginHistoryView::render()
{
    const bool empty = m_model->rowCount() == 0;
    m_firstLoad->setVisible(m_loading && empty);
    m_none->setVisible(!m_loading && empty);
    m_scroll->setVisible(!empty);
    m_footer->setVisible(m_more);
    setWorking(*m_loadMore, m_loading);
    m_moreSpinner->setVisible(m_loading);
}

void LoginHistoryView::renderTexts()
{
    m_none->setText(t(text::devices::kNoLoginHistory));
    m_loadMore->setText(t(text::devices::kLoadMore));
    m_loadMore->setAccessibleName(m_loadMore->text());
}

QWidget* LoginHistoryView::buildTile(const QJsonObject& record)
{
    const QString platform = LoginHistoryModel::textOr(record, u"platform"_s, u"unknown"_s);
    const bool isNew = record.value(u"is_new_device"_s).toBool(false);
    const qint64 loggedInAt = record.value(u"logged_in_at"_s).toVariant().toLongLong();
    const QString version = LoginHistoryModel::textOr(record, u"app_version"_s, QString());

    auto* tile = new QFrame;
    tile->setObjectName(u"historyTile"_s);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(16);
    auto* icon = new QLabel(tile);
    const bool phone = platform == u"android"_s || platform == u"ios"_s;
    icon->setPixmap(renderIconPath(phone ? device_format::platformIcon(platform) : account_icons::kDesktop,
                                   isNew ? themeColor(ColorRole::Attention) : palette().color(QPalette::WindowText), 28, devicePixelRatioF()));
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new ElidedLabel(LoginHistoryModel::deviceText(record), tile);
    title->setObjectName(u"historyTitle"_s);
    title->setSizePolicy(QSizePolicy::Preferred, title->sizePolicy().verticalPolicy()); // as wide as its text, less when short of room
    titleRow->addWidget(title);
    if (isNew) {
        auto* badge = new Pill(t(text::devices::kNew), themeColor(ColorRole::Attention), tile);
        badge->setObjectName(u"newBadge"_s);
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QString line = device_format::loginTime(loggedInAt);
    if (!version.isEmpty())
        line += u"  v"_s + version;
    auto* second = new QLabel(line, tile);
    second->setObjectName(u"historyLine"_s);
    second->setTextFormat(Qt::PlainText);
    setMutedText(second);
    setTextStyle(*second, TextStyle::Caption);
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    return tile;
}

void LoginHistoryView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        renderTexts();
}

} // namespace orvane
