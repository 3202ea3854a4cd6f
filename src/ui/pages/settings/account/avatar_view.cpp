#include "ui/pages/settings/account/avatar_view.h"

#include "ui/style/theme_roles.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

using namespace Qt::StringLiterals;

AvatarView::AvatarView(int radius, TextStyle letterStyle, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_letterStyle(letterStyle)
{
    setFixedSize(sizeHint());
}

QSize AvatarView::sizeHint() const
{
    return {2 * m_radius, 2 * m_radius};
}

void AvatarView::setLetter(const QString& letter)
{
    m_letter = letter;
    update();
}

void AvatarView::setPicture(const QPixmap& picture)
{
    m_url.clear();
    if (m_reply)
        m_reply->abort();
    m_picture = picture;
    update();
}

void AvatarView::setPictureUrl(const std::optional<QUrl>& url)
{
    const QUrl wanted = url.value_or(QUrl());
    if (wanted == m_url && (!m_picture.isNull() || m_reply))
        return;
    setPicture({});
    m_url = wanted;
    if (wanted.isEmpty())
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(wanted);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, wanted] {
        reply->deleteLater();
        if (wanted != m_url || reply->error() != QNetworkReply::NoError)
            return; // the letter stays
        QPixmap picture;
        if (picture.loadFromData(reply->read(kMaxPictureBytes))) {
            m_picture = picture;
            update();
        }
    });
}

void AvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!m_picture.isNull()) {
        painter.setClipPath(clip);
        const QPixmap scaled = m_picture.scaled(circle.size().toSize() * devicePixelRatioF(),
                                                Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPointF offset((circle.width() * devicePixelRatioF() - scaled.width()) / 2,
                             (circle.height() * devicePixelRatioF() - scaled.height()) / 2);
        painter.drawPixmap(QRectF(offset / devicePixelRatioF(), scaled.deviceIndependentSize()), scaled,
                           scaled.rect());
        return;
    }
    painter.fillPath(clip, themeColor(ColorRole::Accent));
    QFont font = textStyleFont(painter.font(), m_letterStyle);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::OnAccent));
    painter.drawText(circle, Qt::AlignCenter, m_letter);
}

} // namespace orvane
