#pragma once

#include "ui/style/typography.h"

#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvane {

// A round avatar: a picture (given, or fetched from an https address) or else a letter on the accent colour.
class AvatarView final : public QWidget {
    Q_OBJECT
public:
    AvatarView(int radius, TextStyle letterStyle, QWidget* parent = nullptr);

    void setLetter(const QString& letter);
    void setPicture(const QPixmap& picture);       // shown at once; a null picture shows the letter
    void setPictureUrl(const std::optional<QUrl>& url); // fetched; the letter shows until it arrives
    bool hasPicture() const { return !m_picture.isNull(); }
    QString letter() const { return m_letter; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;

    int m_radius;
    TextStyle m_letterStyle;
    QString m_letter;
    QPixmap m_picture;
    QUrl m_url;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

} // namespace orvane
