#include "ui/kit/accessible_slider.h"

#include "ui/kit/in_view_accessible.h"

#include <QSlider>

namespace orvane {
namespace {

class InViewSliderAccessible final : public InViewAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit InViewSliderAccessible(QSlider* slider) : InViewAccessibleWidget(slider, QAccessible::Slider)
    {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return InViewAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(slider()->value());
        return InViewAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }
};

} // namespace

QAccessibleInterface* inViewSliderAccessible(QObject* object)
{
    auto* slider = qobject_cast<QSlider*>(object);
    return slider ? new InViewSliderAccessible(slider) : nullptr;
}

} // namespace orvane
