#include "ui/notices/notice_dialogs.h"

#include "core/spawn.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/safe_link.h"
#include "ui/pages/legal/safe_markdown_view.h"
#include "ui/style/icons.h"
#include "ui/notices/update_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kUpdateFromStore{u"Please update from the app store", u"请前往应用商店更新"};
constexpr Bi kNoticeGotIt{u"Got it", u"知道了"};
constexpr qint64 kMaxImageBytes = 5 * 1024 * 1024;
constexpr int kContentSize = 400;

// The image cropped to cover the width × height box, with rounded corners.
QPixmap coverRounded(const QImage& image, int width, int height, qreal dpr)
{
    QPixmap out(QSize(width, height) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), 8, 8);
    painter.setClipPath(clip);
    const QImage scaled = image.scaled(QSize(width, height) * dpr, Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
    const QPoint offset((scaled.width() - width * dpr) / 2, (scaled.height() - height * dpr) / 2);
    painter.drawImage(QRectF(0, 0, width, height), scaled, QRectF(offset, QSizeF(width, height) * dpr));
    return out;
}

} // namespace

ForcedUpgradeDialog::ForcedUpgradeDialog(Notice notice, UrlOpener& opener, QWidget* parent)
    : QWidget(parent), m_notice(std::move(notice)), m_opener(opener)
{
    setObjectName(u"forcedUpgradeDialog"_s);
    setMinimumWidth(320);

    auto* title = plainLabel(m_notice.title, this, {.wrap = true, .objectName = u"forcedUpgradeTitle"_s});
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    title->setAlignment(Qt::AlignCenter);
    auto* body = plainLabel(m_notice.body, this, {.wrap = true, .objectName = u"forcedUpgradeBody"_s});
    body->setAlignment(Qt::AlignCenter);
    setTextStyle(*body, TextStyle::Lead);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(iconLabel(IconName::SystemUpdate, themeColor(ColorRole::Accent), 48, this), 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(body);

    if (m_notice.actionUrl && !m_notice.actionUrl->isEmpty()) {
        const QString label = m_notice.actionLabel && !m_notice.actionLabel->isEmpty() ? *m_notice.actionLabel
                                                                                       : t(text::kUpdateNow);
        auto* action = new QPushButton(label, this);
        action->setObjectName(u"forcedUpgradeAction"_s);
        action->setProperty("buttonStyle", u"filled"_s);
        action->setIcon(
            QIcon(renderIcon(IconName::Download, themeColor(ColorRole::OnAccent), 18, devicePixelRatioF())));
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QPushButton::clicked, this,
                [this] {
                    spawn(openHttpsLink(this, *m_notice.actionUrl, m_opener, text::kCannotOpenDownloadPage),
                          u"forcedUpgrade.open"_s);
                });
        layout->addWidget(action, 0, Qt::AlignHCenter);
    } else {
        auto* hint = plainLabel(t(kUpdateFromStore), this, {.wrap = true, .objectName = u"forcedUpgradeHint"_s});
        setTone(*hint, ColorRole::TextMuted);
        hint->setAlignment(Qt::AlignCenter);
        layout->addWidget(hint);
    }
}

QCoro::Task<> ForcedUpgradeDialog::showFor(QWidget* context, Notice notice, UrlOpener& opener)
{
    auto* content = new ForcedUpgradeDialog(std::move(notice), opener);
    const Overlay::Options options{.dismissible = false, .maxWidth = 480};
    QCoro::Task<QVariant> shown = Overlay::show(context, content, options);
    co_await std::move(shown);
}

WhatsNewDialog::WhatsNewDialog(Notice notice, std::function<void()> onDismiss, UrlOpener& opener, QWidget* parent)
    : QWidget(parent),
      m_notice(std::move(notice)),
      m_onDismiss(std::move(onDismiss)),
      m_image(new QLabel(this)),
      m_body(new SafeMarkdownView(
          [this, &opener](const QUrl& url) { spawn(openHttpsLink(this, url.toString(), opener), u"whatsNew.link"_s); },
                                  this))
{
    setObjectName(u"whatsNewDialog"_s);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(iconLabel(IconName::AutoAwesome, themeColor(ColorRole::Accent), 24, this));
    auto* title = plainLabel(m_notice.title, this, {.wrap = true, .objectName = u"whatsNewTitle"_s});
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    titleRow->addWidget(title, 1);

    m_image->setObjectName(u"whatsNewImage"_s);
    m_image->hide();
    m_body->setObjectName(u"whatsNewBody"_s);
    m_body->setAccessibleName(m_notice.title);
    m_body->setMarkdownText(m_notice.body);
    setTextStyle(*m_body, TextStyle::Lead);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_body->setMinimumHeight(120);

    auto* content = new QVBoxLayout;
    content->setSpacing(16);
    content->addWidget(m_image);
    content->addWidget(m_body, 1);

    auto* gotIt = new QPushButton(t(kNoticeGotIt), this);
    gotIt->setObjectName(u"whatsNewGotIt"_s);
    gotIt->setProperty("buttonStyle", u"text"_s);
    gotIt->setDefault(true);
    gotIt->setCursor(Qt::PointingHandCursor);
    connect(gotIt, &QPushButton::clicked, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(true);
    });
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(gotIt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(titleRow);
    layout->addLayout(content, 1);
    layout->addLayout(actions);
    setMinimumWidth(kContentSize);
    setMinimumHeight(320);

    if (m_notice.imageUrl && !m_notice.imageUrl->isEmpty())
        loadImage(*m_notice.imageUrl);
}

WhatsNewDialog::~WhatsNewDialog() = default;

void WhatsNewDialog::loadImage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s)
        return; // an image that cannot be loaded shows nothing
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(15'000);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        QImage image;
        if (!image.loadFromData(reply->readAll()) || image.isNull())
            return;
        const int width = kContentSize;
        const int height = std::min(kContentSize / 2, image.height() * width / std::max(1, image.width()));
        m_image->setPixmap(coverRounded(image, width, std::max(height, 1), devicePixelRatioF()));
        m_image->show();
    });
}

QCoro::Task<> WhatsNewDialog::showFor(QWidget* context, Notice notice, std::function<void()> onDismiss,
                                      UrlOpener& opener)
{
    auto* content = new WhatsNewDialog(std::move(notice), std::move(onDismiss), opener);
    const Overlay::Options options{.dismissible = true, .maxWidth = kContentSize + 96};
    QCoro::Task<QVariant> shown = Overlay::show(context, content, options);
    co_await std::move(shown);
}

} // namespace orvane
