#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace orvane {

// The interface's vector icons (24-unit Material paths), drawn in any colour and size.
enum class IconName {
    Home,
    HomeOutlined,
    CheckCircle,
    CheckCircleOutlined,
    Insights,
    InsightsOutlined,
    Flag,
    FlagOutlined,
    Settings,
    SettingsOutlined,
    WarningRounded,
    Block,
    PlayArrow,
    Stop,
    PlayCircle,
    StopCircle,
    Lock,
    Edit,
    Delete,
    Add,
    AddCircle,
    InfoOutlined,
    Search,
    FilterList,
    CalendarToday,
    Share,
    GridView,
    ViewList,
    Refresh,
    Warning,
    Error,
    MoreVert,
    CircleOutlined,
    Category,
    AutoAwesome,
    Undo,
    ArrowUpward,
    ArrowDropDown,
    ExpandMore,
    ExpandLess,
    Logo,
    Sync,
    SyncProblem,
    Notifications,
    NotificationsOutlined,
    LightMode,
    DarkMode,
    ErrorOutline,
    WindowMinimize,
    WindowMaximize,
    WindowRestore,
    WindowClose,
    DoneAll,
    Summary,
    Trophy,
    Timer,
    ArrowBack,
    Whatshot,
    DragIndicator,
    Close,
    Lightbulb,
    Campaign,
    Construction,
    SystemUpdate,
    Download,
    InstallDesktop,
    Apps,
    Public,
    Devices,
    DateRange,
    Sort,
    Inbox,
    Check,
};

QPixmap renderIcon(IconName name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
// The same at twice the density, sharp on high-density screens, for labels and buttons.
QPixmap renderIconPixmap(IconName name, const QColor& color, int size);

// An icon that shows `normal` when off and `selected` (in its own colour) when on, as checkable
// buttons use it.
QIcon makeToggleIcon(IconName normal, const QColor& normalColor, IconName selected, const QColor& selectedColor,
                     int size, qreal devicePixelRatio = 1.0);

// A 24-unit SVG path filled in the colour, for icons that only one page uses.
QPixmap renderIconPath(const char* path, const QColor& color, int size, qreal devicePixelRatio = 1.0);

} // namespace orvane
