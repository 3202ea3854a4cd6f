#include "ui/kit/busy_bar.h"

#include <QProgressBar>

namespace orvane {

QWidget* busyBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

} // namespace orvane
