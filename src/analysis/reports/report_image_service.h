#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace orvane {

// What a report image is taken of: the logical size of a part of a view and how that part paints itself (for
// a widget, QWidget::render onto the painter). An empty paint step means the part is gone (no longer shown).
struct ReportImageSource {
    QSize size;
    std::function<void(QPainter&)> paint;
};

// Turns a report card into PNG bytes at three device pixels per logical pixel, and saves such images in the
// documents folder's "exports/reports". Failures are written to the debug output and answered with nothing.
//
//     const auto png = ReportImageService::captureReportImage({card->size(), [card](QPainter& p) { card->render(&p); }});
//     if (png)
//         path = ReportImageService::saveReportImage(*png, clock.now());
class ReportImageService final {
public:
    ReportImageService() = delete;

    static constexpr qreal kPixelRatio = 3.0;

    // Nothing, without a diagnostic line, for a source that is gone; nothing with one when rendering or encoding
    // fails.
    static std::optional<QByteArray> captureReportImage(const ReportImageSource& source);

    // Writes the bytes to "report_<local time stamp>.png" in the folder (empty: the documents folder's
    // "exports/reports", made when missing) and returns the file's path. A name already taken, e.g. by an image
    // saved within the same second, gets "-1", "-2", … before ".png"; no file is ever replaced.
    static std::optional<QString> saveReportImage(const QByteArray& png, const QDateTime& now,
                                                  const QString& folder = {});

    static QString defaultReportsFolder(); // "" when there is no documents folder
};

} // namespace orvane
