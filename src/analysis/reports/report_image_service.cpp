#include "analysis/reports/report_image_service.h"

#include "core/file_write.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

std::optional<QByteArray> ReportImageService::captureReportImage(const ReportImageSource& source)
{
    if (!source.paint)
        return std::nullopt;
    try {
        if (source.size.isEmpty())
            throw std::runtime_error("the view part has no size");
        QImage image(source.size * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            throw std::runtime_error("no memory for the image");
        image.setDevicePixelRatio(kPixelRatio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            source.paint(painter);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG") || png.isEmpty())
            throw std::runtime_error("PNG encoding gave no data");
        return png;
    } catch (const std::exception& e) {
        qDebug().noquote() << u"ReportImageService: capture failed: "_s + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

QString ReportImageService::defaultReportsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents + u"/exports/reports"_s;
}

std::optional<QString> ReportImageService::saveReportImage(const QByteArray& png, const QDateTime& now,
                                                           const QString& folder)
{
    try {
        const QString dir = folder.isEmpty() ? defaultReportsFolder() : folder;
        if (dir.isEmpty())
            throw std::runtime_error("no documents folder");
        if (!QDir().mkpath(dir))
            throw std::runtime_error("cannot create " + dir.toStdString());
        const QString stem = dir + u"/report_"_s + now.toLocalTime().toString(u"yyyy-MM-ddTHH-mm-ss"_s);
        // NewOnly claims the name atomically: two saves in one second cannot both take it.
        for (int n = 0;; ++n) {
            QFile file(n == 0 ? stem + u".png"_s : stem + u'-' + QString::number(n) + u".png"_s);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (file.exists() && n < 10'000)
                    continue;
                throw std::runtime_error(file.errorString().toStdString());
            }
            if (QString reason; !writeWhole(file, png, &reason)) {
                file.remove();
                throw std::runtime_error(reason.toStdString());
            }
            return file.fileName();
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << u"ReportImageService: save failed: "_s + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace orvane
