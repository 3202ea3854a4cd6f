#pragma once

#include <QColor>
#include <QIcon>

namespace orvane::data_icons {

// 24-unit paths of the icons that only the data section and the record editor use.
inline constexpr const char* kChevronLeft = "M15.41 7.41L14 6l-6 6 6 6 1.41-1.41L10.83 12z";
inline constexpr const char* kChevronRight = "M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
inline constexpr const char* kRefresh =
    "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 "
    "2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";
inline constexpr const char* kEdit =
    "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02"
    "-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
inline constexpr const char* kCoffee =
    "M20 3H4v10c0 2.21 1.79 4 4 4h6c2.21 0 4-1.79 4-4v-3h2c1.11 0 2-.9 2-2V5c0-1.11-.89-2-2-2zm0 5h-2V5h2v3zM4 "
    "19h16v2H4z";
inline constexpr const char* kCalendar =
    "M20 3h-1V1h-2v2H7V1H5v2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm0 18H4V8h16v13z";
inline constexpr const char* kClose =
    "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z";
inline constexpr const char* kDownload = "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z";
inline constexpr const char* kUpload = "M9 16h6v-6h4l-7-7-7 7h4zm-4 2h14v2H5z";
inline constexpr const char* kList =
    "M3 13h2v-2H3v2zm0 4h2v-2H3v2zm0-8h2V7H3v2zm4 4h14v-2H7v2zm0 4h14v-2H7v2zM7 7v2h14V7H7z";
inline constexpr const char* kArrowBack = "M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z";

// The icon in one colour, and a paler one for the disabled state.
QIcon icon(const char* path, const QColor& color, int size = 20);
// The pencil crossed out: what an idle record shows instead of its edit button.
QIcon editOffIcon(const QColor& color, int size = 18);

} // namespace orvane::data_icons
