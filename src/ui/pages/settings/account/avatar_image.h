#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// An avatar ready to upload: re-encoded from the decoded pixels (so nothing of the original file but its
// picture goes up: no location or camera metadata), at most 512 × 512 pixels and 2 MB.
struct AvatarImage {
    QByteArray bytes;
    QString extension; // "png", "jpg" or "webp", taken from the image's own bytes
    QString contentType;

    static constexpr int kMaxSide = 512;
    static constexpr qint64 kMaxUploadBytes = 2 * 1024 * 1024;
    static constexpr qint64 kMaxPickedBytes = 32 * 1024 * 1024; // larger files are refused before decoding

    // Decodes a picked file's bytes whatever its name says. Throws std::runtime_error with a text for the user
    // when the bytes are not a PNG, JPEG or WebP image, or are too large.
    static AvatarImage fromPickedBytes(const QByteArray& picked);
};

} // namespace orvane
