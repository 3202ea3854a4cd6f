#include "ui/pages/settings/categories/color_picker.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/usage_type_color.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace orvane::settings {

namespace {

class Swatch final : public QAbstractButton {
public:
    Swatch(const QString& color, QWidget* parent) : QAbstractButton(parent), m_color(parseUsageTypeColor(color))
    {
        setFixedSize(32, 32);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(color);
        setToolTip(color);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(isChecked() ? QPen(themeColor(ColorRole::TextPrimary), 2) : Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (isChecked())
            p.drawPixmap(8, 8, renderIcon(IconName::Check, themeColor(ColorRole::OnAccent), 16, devicePixelRatioF()));
    }

private:
    QColor m_color;
};

} // namespace

const QStringList& ColorPicker::palette()
{
    static const QStringList colors{u"#EF4444"_s, u"#F97316"_s, u"#F59E0B"_s, u"#10B981"_s, u"#06B6D4"_s,
                                    u"#3B82F6"_s, u"#6366F1"_s, u"#8B5CF6"_s, u"#EC4899"_s, u"#64748B"_s};
    return colors;
}

ColorPicker::ColorPicker(QString selected, std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), m_selected(std::move(selected))
{
    auto* layout = new FlowLayout(8, 8, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& color : palette()) {
        auto* swatch = new Swatch(color, this);
        layout->addWidget(swatch);
        m_swatches.append(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, color, onSelect] {
            setSelected(color);
            onSelect(color);
        });
    }
    setSelected(m_selected);
}

void ColorPicker::setSelected(const QString& color)
{
    m_selected = color;
    for (QAbstractButton* swatch : m_swatches)
        swatch->setChecked(swatch->accessibleName() == color);
}

QAbstractButton* ColorPicker::swatch(const QString& color) const
{
    for (QAbstractButton* swatch : m_swatches) {
        if (swatch->accessibleName() == color)
            return swatch;
    }
    return nullptr;
}

} // namespace orvane::settings
