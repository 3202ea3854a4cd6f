#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <unordered_map>

class QPainter;

namespace orvane {

// Premultiplied images of the pieces of timeline blocks (a whole short block; a rounded end or a band of the
// straight middle of a tall one), so that a piece is afterwards copied in one blit instead of filled again with
// anti-aliasing. The day's blocks come in a few sizes and colours, so a still frame draws almost every piece
// from here. An image is made the second time a piece is asked for: a zoom step moves every block to new
// fractions of a pixel, and pieces seen once cost no image. A piece is keyed by everything that decides its
// pixels; everything is dropped at once past a memory budget.
//
//     if (const QImage* image = cache.image(key, [&](QPainter& p) { drawPiece(p, ...); }))
//         painter.drawImage(at, *image);
//     else
//         drawPiece(painter, ...);
class BlockPieceCache final {
public:
    struct Key {
        int kind = 0;       // the caller's own tag for what is drawn
        QSize size;         // the piece's size (painter units)
        QRectF shape;       // the block's rectangle, relative to the piece's top-left
        double radius = 0;
        quint64 fill = 0;   // QRgba64 of the fill and of the outline
        quint64 outline = 0;
        double outlineWidth = 0;
        bool dashed = false;
        bool antialiased = true;
        double ratio = 1;   // device pixels per painter unit

        bool operator==(const Key&) const = default;
    };

    // The image of `key` (`size` x `ratio` pixels at that device pixel ratio), drawn by `draw` on a transparent
    // image with the painter's origin at the piece's top-left; none the first time `key` is asked for.
    const QImage* image(const Key& key, const std::function<void(QPainter&)>& draw);

    static constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;
    static constexpr size_t kMaxKeys = 4096;

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    void clear();

    std::unordered_map<Key, QImage, KeyHash> m_images; // a null image: seen once
    qsizetype m_bytes = 0;
};

} // namespace orvane
