#include "ui/shell/user_menu_button.h"

#include "ui/kit/busy_spinner.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/profile_identity.h"
#include "ui/kit/url_opener.h"
#include "ui/shell/title_bar_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kSide = 32;

} // namespace

UserMenuButton::UserMenuButton(QWidget* parent)
    : QAbstractButton(parent), m_spinner(new BusySpinner(24, this)), m_errorIcon(new QLabel(this))
{
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &UserMenuButton::openMenu);
    m_spinner->setStrokeWidth(1.5);
    m_spinner->move((kSide - 24) / 2, (kSide - 24) / 2);
    m_errorIcon->setFixedSize(kSide, kSide);
    static_cast<QLabel*>(m_errorIcon)->setAlignment(Qt::AlignCenter);
    render();
}

void UserMenuButton::setProfileState(ProfileState* profile)
{
    if (m_profile)
        disconnect(m_profile, nullptr, this, nullptr);
    m_profile = profile;
    if (profile)
        connect(profile, &ProviderBase::changed, this, &UserMenuButton::render);
    render();
}

void UserMenuButton::fetchAvatar(const QUrl& url)
{
    if (url == m_avatarUrl)
        return;
    m_avatarUrl = url;
    m_avatarImage = QPixmap();
    if (m_avatarReply)
        m_avatarReply->abort();
    if (url.isEmpty())
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_avatarReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (url != m_avatarUrl || reply->error() != QNetworkReply::NoError)
            return; // the letter stays
        QPixmap image;
        if (image.loadFromData(reply->read(kMaxAvatarBytes)))
            m_avatarImage = image;
        update();
    });
}

void UserMenuButton::render()
{
    m_shown.reset();
    if (!m_profile) {
        m_look = Look::SignedOut;
    } else if (const auto& state = m_profile->state(); state.isLoading()) {
        m_look = Look::Loading;
    } else if (state.hasError()) {
        m_look = Look::Error;
    } else if (state.hasValue() && state.value()->has_value()) {
        m_look = Look::Avatar;
        m_shown = **state.value();
    } else {
        m_look = Look::SignedOut;
    }
    fetchAvatar(m_shown ? avatarSource(*m_shown).value_or(QUrl()) : QUrl());
    m_spinner->setVisible(m_look == Look::Loading);
    m_errorIcon->setVisible(m_look == Look::Error);
    if (m_look == Look::Error)
        static_cast<QLabel*>(m_errorIcon)->setPixmap(
            renderIcon(IconName::ErrorOutline, ThemeColors::of(AppStyle::isDark(*this)).error, 14, devicePixelRatioF()));
    setVisible(m_look != Look::SignedOut);
    setCursor(m_look == Look::Avatar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    renderTexts();
    update();
}

void UserMenuButton::renderTexts()
{
    setToolTip(m_look == Look::Avatar ? t(text::kUser) : QString());
    // Heard by the name the avatar stands for, which its letter and menu show.
    setAccessibleName(m_shown ? profileDisplayName(*m_shown) : t(text::kUser));
}

void UserMenuButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        renderTexts();
}

QMenu* UserMenuButton::openMenu()
{
    if (m_look != Look::Avatar || !m_shown)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* name = new QLabel(profileDisplayName(*m_shown), menu);
    name->setObjectName(u"userMenuName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setContentsMargins(16, 8, 16, 8);
    QFont font = textStyleFont(name->font(), TextStyle::Label);
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    QPalette readable = name->palette(); // the entry cannot be chosen, but reads in full colour
    readable.setColor(QPalette::Disabled, QPalette::WindowText, readable.color(QPalette::Active, QPalette::WindowText));
    name->setPalette(readable);
    auto* entry = new QWidgetAction(menu);
    entry->setDefaultWidget(name);
    entry->setEnabled(false);
    menu->addAction(entry);
    menu->popup(mapToGlobal(QPoint(0, 32)));
    return menu;
}

void UserMenuButton::paintEvent(QPaintEvent*)
{
    if (m_look != Look::Avatar || !m_shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (!m_avatarImage.isNull()) {
        QPainterPath circle;
        circle.addEllipse(centre, 11, 11);
        painter.setClipPath(circle);
        painter.drawPixmap(QRectF(centre.x() - 11, centre.y() - 11, 22, 22), m_avatarImage, QRectF(m_avatarImage.rect()));
        return;
    }
    painter.drawEllipse(centre, 11, 11);
    QFont font = textStyleFont(painter.font(), TextStyle::Micro);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::OnAccent));
    painter.drawText(QRectF(centre.x() - 11, centre.y() - 11, 22, 22), Qt::AlignCenter, avatarLetter(*m_shown));
}

} // namespace orvane
