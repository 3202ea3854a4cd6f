#include "ui/pages/settings/account/avatar_image.h"

#include "ui/pages/settings/account/account_texts.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

struct Format {
    QByteArray reader; // as QImageReader names it
    QString extension;
    QString contentType;
};

const Format kFormats[] = {
    {"png", u"png"_s, u"image/png"_s},
    {"jpeg", u"jpg"_s, u"image/jpeg"_s},
    {"webp", u"webp"_s, u"image/webp"_s},
};

[[noreturn]] void refuse(const Bi& text)
{
    throw std::runtime_error(t(text).toStdString());
}

} // namespace

AvatarImage AvatarImage::fromPickedBytes(const QByteArray& picked)
{
    if (picked.size() > kMaxPickedBytes)
        refuse(text::account::kImageTooLarge);
    QBuffer input;
    input.setData(picked);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // the orientation tag is applied before the metadata goes
    const QByteArray detected = reader.format();
    const Format* format = nullptr;
    for (const Format& candidate : kFormats) {
        if (candidate.reader == detected)
            format = &candidate;
    }
    if (!format)
        refuse(text::account::kUnsupportedImage);
    QImage image = reader.read();
    if (image.isNull())
        refuse(text::account::kUnsupportedImage);
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Only the pixels go on: a decoded image keeps the file's text chunks, which the writer would store again.
    const QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    image = pixels.copy();

    AvatarImage avatar;
    QBuffer output(&avatar.bytes);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, format->reader);
    if (format->reader != "png")
        writer.setQuality(90);
    if (!writer.write(image))
        refuse(text::account::kUnsupportedImage);
    if (avatar.bytes.size() > kMaxUploadBytes)
        refuse(text::account::kImageTooLarge);
    avatar.extension = format->extension;
    avatar.contentType = format->contentType;
    return avatar;
}

} // namespace orvane
