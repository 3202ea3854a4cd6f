#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <unordered_map>

class QPainter;

namespace orvane {

// Premultiplied images of the pieces of tall timeline blocks (a rounded end, a band of the straight middle),
// so that a piece drawn once is afterwards copied in one blit instead of filled again with anti-aliasing. The
// day's blocks come in a few widths and colours, so a frame draws almost every piece from here. A piece is
// keyed by everything that decides its pixels; the images are all dropped when they pass a memory budget.
//
//     const QImage& image = cache.image(key, [&](QPainter& p) { drawPiece(p, ...); });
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

    // The image of `key`: `size` x `ratio` pixels at that device pixel ratio, drawn by `draw` on a transparent
    // image the first time (the painter's origin at the piece's top-left).
    const QImage& image(const Key& key, const std::function<void(QPainter&)>& draw);

    static constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, QImage, KeyHash> m_images;
    qsizetype m_bytes = 0;
};

} // namespace orvane
