#include "ui/components/block_piece_cache.h"

#include <QHashFunctions>
#include <QPainter>

#include <cmath>

namespace orvane {

size_t BlockPieceCache::KeyHash::operator()(const Key& key) const
{
    return qHashMulti(0, key.kind, key.size.width(), key.size.height(), key.shape.x(), key.shape.y(),
                      key.shape.width(), key.shape.height(), key.radius, key.fill, key.outline, key.outlineWidth,
                      key.dashed, key.antialiased, key.ratio);
}

const QImage* BlockPieceCache::image(const Key& key, const std::function<void(QPainter&)>& draw)
{
    const auto found = m_images.find(key);
    if (found == m_images.end()) {
        if (m_images.size() >= kMaxKeys)
            clear();
        m_images.emplace(key, QImage());
        return nullptr;
    }
    if (!found->second.isNull())
        return &found->second;
    QImage image(static_cast<int>(std::ceil(key.size.width() * key.ratio)),
                 static_cast<int>(std::ceil(key.size.height() * key.ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, key.antialiased);
        draw(painter);
    }
    if (m_bytes + image.sizeInBytes() > kMaxBytes)
        clear();
    m_bytes += image.sizeInBytes();
    QImage& slot = m_images[key];
    slot = std::move(image);
    return &slot;
}

void BlockPieceCache::clear()
{
    m_images.clear();
    m_bytes = 0;
}

} // namespace orvane
