#include "ui/notices/app_update_dialog.h"

#include "cloud/update/app_update_service.h"
#include "core/app_log_service.h"
#include "core/spawn.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/safe_link.h"
#include "ui/style/icons.h"
#include "ui/notices/update_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/text/user_error_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kUpdateTitle{u"Update Available", u"发现新版本"};
constexpr Bi kDownloadComplete{u"Download Complete", u"下载完成"};
constexpr Bi kUnknownError{u"Unknown error", u"未知错误"};
constexpr Bi kSkip{u"Skip this version", u"跳过该版本"};
constexpr Bi kLater{u"Later", u"稍后再说"};
constexpr Bi kInstall{u"Install Update", u"安装更新"};

QString messageFor(const QString& version)
{
    return isZh() ? u"v"_s + version + u" 已发布，立即更新体验新功能。"_s
                  : u"v"_s + version + u" is now available. Update now to enjoy new features."_s;
}

QString httpsRequired(const QString& url)
{
    return isZh() ? u"更新地址必须使用 HTTPS："_s + url : u"Update URL must use HTTPS: "_s + url;
}

// The failure as the dialog shows it: a refused address in the user's language, anything else in its own words.
QString failureText(const std::exception& e)
{
    if (const auto* insecure = dynamic_cast<const InsecureUpdateUrl*>(&e))
        return httpsRequired(insecure->url());
    return userErrorText(e);
}

void logFailure(const std::exception& e)
{
    AppLogService::logSystem(u"Update failed"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
}

QPushButton* button(const Bi& text, const QString& name, const QString& style, QWidget* parent)
{
    auto* b = new QPushButton(t(text), parent);
    b->setObjectName(name);
    b->setProperty("buttonStyle", style);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

AppUpdateDialog::AppUpdateDialog(QString url, QString version, Actions actions, QWidget* parent)
    : QWidget(parent),
      m_url(std::move(url)),
      m_version(std::move(version)),
      m_actions(std::move(actions)),
      m_message(new QLabel(this)),
      m_progressBar(new QProgressBar(this)),
      m_percent(new QLabel(this)),
      m_doneIcon(new QLabel(this)),
      m_doneText(new QLabel(t(kDownloadComplete), this)),
      m_error(new QLabel(this)),
      m_skip(button(kSkip, u"skipVersionButton"_s, u"text"_s, this)),
      m_later(button(kLater, u"laterButton"_s, u"text"_s, this)),
      m_updateNow(button(text::kUpdateNow, u"updateNowButton"_s, u"filled"_s, this)),
      m_install(button(kInstall, u"installUpdateButton"_s, u"filled"_s, this)),
      m_retry(button(text::kRetry, u"retryButton"_s, u"filled"_s, this))
{
    setObjectName(u"appUpdateDialog"_s);
    setMinimumWidth(360);

    auto* icon = new QLabel(this);
    icon->setPixmap(renderIcon(IconName::SystemUpdate, themeColor(ColorRole::Accent), 48, devicePixelRatioF()));
    icon->setFixedSize(48, 48);
    auto* title = new QLabel(t(kUpdateTitle), this);
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    title->setAlignment(Qt::AlignCenter);

    m_message->setObjectName(u"updateMessage"_s);
    m_message->setTextFormat(Qt::PlainText); // the version comes from the remote configuration
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    setTextStyle(*m_message, TextStyle::Lead);
    m_message->setText(messageFor(m_version));

    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(t(text::kUpdateNow));
    m_percent->setObjectName(u"updatePercent"_s);
    setTone(*m_percent, ColorRole::TextMuted);
    m_percent->setAlignment(Qt::AlignCenter);
    setTextStyle(*m_percent, TextStyle::Lead);
    m_doneIcon->setPixmap(renderIcon(IconName::CheckCircle, themeColor(ColorRole::Success), 32, devicePixelRatioF()));
    m_doneIcon->setAlignment(Qt::AlignCenter);
    m_doneText->setObjectName(u"updateDone"_s);
    m_doneText->setAlignment(Qt::AlignCenter);
    setTone(*m_doneText, ColorRole::Success);
    m_error->setObjectName(u"updateError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    announceMessage(*m_error);
    m_error->setAlignment(Qt::AlignCenter);
    setTone(*m_error, ColorRole::Danger);
    setTextStyle(*m_error, TextStyle::Lead);
    const QColor onAccent = themeColor(ColorRole::OnAccent);
    m_updateNow->setIcon(QIcon(renderIcon(IconName::Download, onAccent, 18, devicePixelRatioF())));
    m_install->setIcon(QIcon(renderIcon(IconName::InstallDesktop, onAccent, 18, devicePixelRatioF())));

    connect(m_skip, &QPushButton::clicked, this, &AppUpdateDialog::skip);
    connect(m_later, &QPushButton::clicked, this, &AppUpdateDialog::close);
    const auto download = [this] { spawn(startDownload(), u"appUpdate.download"_s); };
    connect(m_updateNow, &QPushButton::clicked, this, download);
    connect(m_retry, &QPushButton::clicked, this, download);
    connect(m_install, &QPushButton::clicked, this, &AppUpdateDialog::install);

    auto* actionsRow = new QHBoxLayout;
    actionsRow->addStretch(1);
    for (QPushButton* b : {m_skip, m_later, m_updateNow, m_install, m_retry})
        actionsRow->addWidget(b);
    actionsRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(m_message);
    layout->addSpacing(12);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_percent);
    layout->addWidget(m_doneIcon);
    layout->addWidget(m_doneText);
    layout->addWidget(m_error);
    layout->addSpacing(8);
    layout->addLayout(actionsRow);
    render();
}

QCoro::Task<> AppUpdateDialog::showFor(QWidget* context, QString url, QString version, Actions actions)
{
    auto* content = new AppUpdateDialog(std::move(url), std::move(version), std::move(actions));
    const Overlay::Options options{.dismissible = true, .maxWidth = 480};
    QCoro::Task<QVariant> shown = Overlay::show(context, content, options);
    co_await std::move(shown);
}

void AppUpdateDialog::close()
{
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish();
    else
        hide();
}

QString AppUpdateDialog::percentText(double progress)
{
    return QString::number(static_cast<int>(std::floor(std::clamp(progress, 0.0, 1.0) * 100))) + u'%';
}

QCoro::Task<> AppUpdateDialog::openReleasePage()
{
    try {
        AppUpdateService::checkUrl(m_url);
    } catch (const std::exception& e) {
        logFailure(e);
        fail(e);
        co_return;
    }
    // Where no browser opens, the dialog stays, and a message shows the address to copy.
    QPointer self(this);
    UrlOpener& opener = m_actions.openLink ? *m_actions.openLink : DesktopUrlOpener::instance();
    QCoro::Task<bool> opening = openHttpsLink(this, m_url, opener, text::kCannotOpenDownloadPage);
    if (co_await std::move(opening) && self)
        close();
}

void AppUpdateDialog::fail(const std::exception& e)
{
    m_state = State::Error;
    m_errorMessage = failureText(e);
    render();
}

QCoro::Task<> AppUpdateDialog::startDownload()
{
    if (!m_actions.canDownload || !m_actions.download) {
        // Nothing here can check a download: the address is offered as a link to the release page.
        co_await openReleasePage();
        co_return;
    }
    m_state = State::Downloading;
    m_progress = 0;
    m_errorMessage.clear();
    render();
    QPointer self(this);
    try {
        // Named, not a temporary of the co_await expression (the compiler destroys those twice).
        const std::function<void(double)> onProgress = [self](double progress) {
            if (!self || !self->isVisible())
                return;
            self->m_progress = progress;
            self->render();
        };
        QCoro::Task<QString> download = m_actions.download(m_url, onProgress);
        const QString file = co_await std::move(download);
        if (!self || !self->isVisible())
            co_return; // closed meanwhile (the overlay took the dialog with it): nothing uses the file
        m_state = State::Done;
        m_downloadedFile = file;
    } catch (const std::exception& e) {
        logFailure(e);
        if (self && self->isVisible())
            fail(e);
        co_return;
    }
    render();
}

void AppUpdateDialog::install()
{
    if (m_downloadedFile.isEmpty() || !m_actions.install)
        return;
    // A refused file keeps the dialog in its state; the failure goes to the error reporting.
    spawn([](std::function<void(const QString&)> install, QString file) -> QCoro::Task<> {
        install(file);
        co_return;
    }(m_actions.install, m_downloadedFile),
          u"appUpdate.install"_s);
}

void AppUpdateDialog::skip()
{
    if (m_actions.skipVersion)
        m_actions.skipVersion(m_version);
    close();
}

void AppUpdateDialog::render()
{
    const bool downloading = m_state == State::Downloading;
    m_progressBar->setVisible(downloading);
    m_progressBar->setValue(static_cast<int>(std::clamp(m_progress, 0.0, 1.0) * 1000));
    m_percent->setVisible(downloading);
    m_percent->setText(percentText(m_progress));
    m_doneIcon->setVisible(m_state == State::Done);
    m_doneText->setVisible(m_state == State::Done);
    setAnnouncedText(*m_error, m_errorMessage.isEmpty() ? t(kUnknownError) : m_errorMessage);
    m_error->setVisible(m_state == State::Error);
    m_skip->setVisible(m_state == State::Idle);
    m_later->setVisible(m_state == State::Idle);
    m_updateNow->setVisible(m_state == State::Idle);
    m_install->setVisible(m_state == State::Done);
    m_retry->setVisible(m_state == State::Error);
    updateGeometry();
    // The keys go to the action the state offers, which screen readers then tell as focused; Esc still closes.
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* holder = Overlay::containing(this) ? static_cast<const QWidget*>(Overlay::containing(this)) : this;
    const bool keysHere = focus && (focus == holder || holder->isAncestorOf(focus));
    if (QPushButton* action = offeredAction(); action && keysHere)
        action->setFocus(Qt::OtherFocusReason);
}

void AppUpdateDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QPushButton* action = offeredAction())
        action->setFocus(Qt::OtherFocusReason); // the field the dialog opens on
}

QPushButton* AppUpdateDialog::offeredAction() const
{
    return m_state == State::Idle   ? m_updateNow
         : m_state == State::Done   ? m_install
         : m_state == State::Error  ? m_retry
                                    : nullptr;
}

} // namespace orvane
