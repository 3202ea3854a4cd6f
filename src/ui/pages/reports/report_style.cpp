#include "ui/pages/reports/report_style.h"

#include "ui/style/typography.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane {

void applyOutlinedStyle(QPushButton& button)
{
    setStyleProperty(button, "buttonStyle", u"reportOutlined"_s);
}

} // namespace orvane
