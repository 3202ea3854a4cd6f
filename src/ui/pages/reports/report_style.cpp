#include "ui/pages/reports/report_style.h"

#include "ui/style/themed_style_sheet.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane {

void applyOutlinedStyle(QPushButton& button)
{
    setThemedStyleSheet(button, u"QPushButton { background: transparent; color: $(accent); border: 1px solid $(accent);"
                                " border-radius: 18px; padding: 8px 16px; font-weight: 600; }"
                                "QPushButton:hover { background-color: $(accent/0.08); }"
                                "QPushButton:disabled { color: $(text-dim/0.784); border-color: $(text-dim/0.4706); }"_s);
}

} // namespace orvane
