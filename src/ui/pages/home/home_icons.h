#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace orvane {

// Icons that only the home page draws (24-unit Material paths).
enum class HomeIcon {
    Sparkle,
    Computer,
    PlayCircleFilled,
    PauseCircleFilled,
    PlayCircleOutline,
    StopCircle,
    Timer,
    Fire,
    Bolt,
    ChevronLeft,
    ChevronRight,
    ErrorOutline,
    Refresh,
    Apps,
    CategoryOutlined,
    Check,
};

QPixmap homePixmap(HomeIcon icon, const QColor& color, int size);
QIcon homeIcon(HomeIcon icon, const QColor& color, int size);

} // namespace orvane
