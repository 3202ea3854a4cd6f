#include "ui/style/icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace orvane {
namespace {

struct IconPath {
    const char* path;
    bool outlineStroke; // drawn as a stroke of the path instead of filling it
};

IconPath iconPath(IconName name)
{
    switch (name) {
    case IconName::Home:
        return {"M10 20v-6h4v6h5v-8h3L12 3 2 12h3v8z", false};
    case IconName::HomeOutlined:
        return {"M12 5.69l5 4.5V18h-2v-6H9v6H7v-7.81l5-4.5M12 3L2 12h3v8h6v-6h2v6h6v-8h3L12 3z", false};
    case IconName::CheckCircle:
        return {"M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 1.41-1.41L10 "
                "14.17l7.59-7.59L19 8l-9 9z",
                false};
    case IconName::CheckCircleOutlined:
        return {"M16.59 7.58L10 14.17l-3.59-3.58L5 12l5 5 8-8zM12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 "
                "10-10S17.52 2 12 2zm0 18c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z",
                false};
    case IconName::Insights:
        return {"M21 8c-1.45 0-2.26 1.44-1.93 2.51l-3.55 3.56c-.3-.09-.74-.09-1.04 0l-2.55-2.55C12.27 10.45 "
                "11.46 9 10 9c-1.45 0-2.27 1.44-1.93 2.52l-4.56 4.55C2.44 15.74 1 16.55 1 18c0 1.1.9 2 2 2 "
                "1.45 0 2.26-1.44 1.93-2.51l4.55-4.56c.3.09.74.09 1.04 0l2.55 2.55C12.73 16.55 13.54 18 15 "
                "18c1.45 0 2.27-1.44 1.93-2.52l3.56-3.55c1.07.33 2.51-.48 2.51-1.93 0-1.1-.9-2-2-2zM15 "
                "9l.94-2.07L18 6l-2.06-.93L15 3l-.92 2.07L12 6l2.08.93zM3.5 11L4 9l2-.5L4 8l-.5-2L3 8l-2 "
                ".5L3 9z",
                false};
    case IconName::InsightsOutlined:
        return {"M21 8c-1.45 0-2.26 1.44-1.93 2.51l-3.55 3.56c-.3-.09-.74-.09-1.04 0l-2.55-2.55C12.27 10.45 "
                "11.46 9 10 9c-1.45 0-2.27 1.44-1.93 2.52l-4.56 4.55C2.44 15.74 1 16.55 1 18c0 1.1.9 2 2 2 "
                "1.45 0 2.26-1.44 1.93-2.51l4.55-4.56c.3.09.74.09 1.04 0l2.55 2.55C12.73 16.55 13.54 18 15 "
                "18c1.45 0 2.27-1.44 1.93-2.52l3.56-3.55c1.07.33 2.51-.48 2.51-1.93 0-1.1-.9-2-2-2z",
                false};
    case IconName::Flag:
        return {"M14.4 6L14 4H5v17h2v-7h5.6l.4 2h7V6z", false};
    case IconName::FlagOutlined:
        return {"M12.36 6l.4 2H18v6h-3.36l-.4-2H7V6h5.36M14 4H5v17h2v-7h5.6l.4 2h7V6h-5.6L14 4z", false};
    case IconName::Settings:
    case IconName::SettingsOutlined:
        return {"M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92"
                "-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-"
                ".48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 "
                "0-.59.22L2.74 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 "
                "1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 "
                "2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.56 1.62-.94l2.39"
                ".96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62"
                "-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z",
                name == IconName::SettingsOutlined};
    case IconName::WarningRounded:
        return {"M4.47 21h15.06c1.54 0 2.5-1.67 1.73-3L13.73 4.99c-.77-1.33-2.69-1.33-3.46 0L2.74 18c-.77 1.33"
                ".19 3 1.73 3zM12 14c-.55 0-1-.45-1-1v-2c0-.55.45-1 1-1s1 .45 1 1v2c0 .55-.45 1-1 1zm1 4h-2v-2h2"
                "v2z",
                false};
    case IconName::Block:
        return {"M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zM4 12c0-4.42 3.58-8 8-8 "
                "1.85 0 3.55.63 4.9 1.69L5.69 16.9C4.63 15.55 4 13.85 4 12zm8 8c-1.85 0-3.55-.63-4.9-1.69L18.31"
                " 7.1C19.37 8.45 20 10.15 20 12c0 4.42-3.58 8-8 8z",
                false};
    }
    return {"", false};
}

QByteArray iconSvg(const IconPath& icon, const QColor& color)
{
    const QByteArray hex = color.name(QColor::HexRgb).toLatin1();
    const QByteArray opacity = QByteArray::number(color.alphaF(), 'f', 3);
    const QByteArray paint = icon.outlineStroke
        ? "fill=\"none\" stroke=\"" + hex + "\" stroke-opacity=\"" + opacity + "\" stroke-width=\"1.7\""
        : "fill=\"" + hex + "\" fill-opacity=\"" + opacity + "\"";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path " + paint + " d=\"" +
        QByteArray(icon.path) + "\"/></svg>";
}

QPixmap renderSvg(const IconPath& icon, const QColor& color, int size, qreal devicePixelRatio)
{
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(iconSvg(icon, color));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QPixmap renderIcon(IconName name, const QColor& color, int size, qreal devicePixelRatio)
{
    return renderSvg(iconPath(name), color, size, devicePixelRatio);
}

QPixmap renderIconPath(const char* path, const QColor& color, int size, qreal devicePixelRatio)
{
    return renderSvg({path, false}, color, size, devicePixelRatio);
}

QIcon makeToggleIcon(IconName normal, const QColor& normalColor, IconName selected, const QColor& selectedColor,
                     int size, qreal devicePixelRatio)
{
    QIcon icon;
    icon.addPixmap(renderIcon(normal, normalColor, size, devicePixelRatio), QIcon::Normal, QIcon::Off);
    icon.addPixmap(renderIcon(selected, selectedColor, size, devicePixelRatio), QIcon::Normal, QIcon::On);
    icon.addPixmap(renderIcon(normal, normalColor, size, devicePixelRatio), QIcon::Active, QIcon::Off);
    icon.addPixmap(renderIcon(selected, selectedColor, size, devicePixelRatio), QIcon::Active, QIcon::On);
    return icon;
}

} // namespace orvane
