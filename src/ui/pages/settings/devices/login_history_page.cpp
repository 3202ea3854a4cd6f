#include "ui/pages/settings/devices/login_history_page.h"

#include "cloud/backend/backend_client.h"
#include "cloud/devices/device_service.h"
#include "core/spawn.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/pill.h"
#include "ui/pages/settings/account/account_icons.h"
#include "ui/pages/settings/devices/device_access.h"
#include "ui/pages/settings/devices/device_format.h"
#include "ui/pages/settings/devices/device_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/root/app_context.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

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

namespace {


QString textOr(const QJsonObject& record, const QString& column, const QString& fallback)
{
    const QJsonValue value = record.value(column);
    return value.isString() ? value.toString() : fallback;
}

} // namespace

LoginHistoryView::LoginHistoryView(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    render();
    spawn(loadHistory(), u"loginHistory.load"_s);
}

QCoro::Task<> LoginHistoryView::loadHistory()
{
    QPointer self(this);
    try {
        DeviceService service = deviceServiceOf(m_context);
        const QList<QJsonObject> page = co_await service.getLoginHistory(int(m_records.size()));
        if (!self)
            co_return;
        m_records.append(page);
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
    m_records = std::move(records);
    m_more = more;
    m_loading = false;
    render();
}

void LoginHistoryView::render()
{
    settings::discardLater(m_content);
    m_loadMore = nullptr;
    m_content = new QWidget(this);
    auto* outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_loading && m_records.isEmpty()) {
        outer->addWidget(new BusySpinner(32, m_content), 0, Qt::AlignCenter);
    } else if (m_records.isEmpty()) {
        auto* none = new QLabel(t(text::devices::kNoLoginHistory), m_content);
        none->setObjectName(u"noHistory"_s);
        setMutedText(none);
        outer->addWidget(none, 0, Qt::AlignCenter);
    } else {
        auto* list = new QWidget;
        auto* layout = new QVBoxLayout(list);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(8);
        for (const QJsonObject& record : std::as_const(m_records))
            layout->addWidget(buildTile(record));
        if (m_more) {
            layout->addSpacing(8);
            if (m_loading) {
                layout->addWidget(new BusySpinner(24, list), 0, Qt::AlignHCenter);
            } else {
                m_loadMore = new QPushButton(t(text::devices::kLoadMore), list);
                m_loadMore->setObjectName(u"loadMore"_s);
                m_loadMore->setAccessibleName(m_loadMore->text());
                m_loadMore->setProperty("buttonStyle", u"text"_s);
                connect(m_loadMore, &QPushButton::clicked, this, &LoginHistoryView::loadMore);
                layout->addWidget(m_loadMore, 0, Qt::AlignHCenter);
            }
            layout->addSpacing(8);
        }
        layout->addStretch();
        auto* scroll = new QScrollArea(m_content);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(list);
        outer->addWidget(scroll);
    }
    m_layout->addWidget(m_content);
}

QWidget* LoginHistoryView::buildTile(const QJsonObject& record)
{
    const QString device = textOr(record, u"device_name"_s, t(text::devices::kUnknown));
    const QString platform = textOr(record, u"platform"_s, u"unknown"_s);
    const bool isNew = record.value(u"is_new_device"_s).toBool(false);
    const qint64 loggedInAt = record.value(u"logged_in_at"_s).toVariant().toLongLong();
    const QString version = textOr(record, u"app_version"_s, QString());

    auto* tile = new QFrame;
    tile->setObjectName(u"historyTile"_s);
    tile->setStyleSheet(AppStyle::cardDecoration(*this).styleSheet(u"QFrame#historyTile"_s));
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
    auto* title = new ElidedLabel(device + u" ("_s + platform + u')', tile);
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
    QFont small = second->font();
    small.setPixelSize(12);
    second->setFont(small);
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    return tile;
}

void LoginHistoryView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        render();
}

} // namespace orvane
