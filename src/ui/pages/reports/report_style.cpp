#include "ui/pages/reports/report_style.h"

#include "ui/style/theme_colors.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane {

void applyOutlinedStyle(QPushButton& button)
{
    const QColor accent = ThemeColors::light().primary; // the same blue in both themes
    QColor hover = accent;
    hover.setAlphaF(0.08);
    button.setStyleSheet(u"QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: 18px;"
                         " padding: 8px 16px; font-weight: 600; }"
                         "QPushButton:hover { background-color: %2; }"
                         "QPushButton:disabled { color: rgba(128, 128, 128, 200); border-color: rgba(128, 128, 128, 120); }"_s
                             .arg(accent.name(), hover.name(QColor::HexArgb)));
}

} // namespace orvane
