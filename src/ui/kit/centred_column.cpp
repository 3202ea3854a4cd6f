#include "ui/kit/centred_column.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QWidget* centredColumn(std::initializer_list<QWidget*> items, QWidget* parent, int spacing, int margin)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    if (margin >= 0)
        layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (QWidget* item : items) {
        auto* label = qobject_cast<QLabel*>(item);
        layout->addWidget(item, 0, label && label->wordWrap() ? Qt::Alignment() : Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return box;
}

} // namespace orvane
