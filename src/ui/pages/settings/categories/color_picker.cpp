#include "ui/pages/settings/categories/color_picker.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/usage_type_color.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace orvane::settings {

namespace {

// The colours offered, each stored as its text and named for the eye and for screen readers by what it looks like.
struct PaletteColour {
    const char16_t* text;
    Bi name;
};

constexpr PaletteColour kPalette[] = {
    {u"#EF4444", {u"Red", u"红色"}},      {u"#F97316", {u"Orange", u"橙色"}}, {u"#F59E0B", {u"Amber", u"琥珀色"}},
    {u"#10B981", {u"Green", u"绿色"}},    {u"#06B6D4", {u"Cyan", u"青色"}},   {u"#3B82F6", {u"Blue", u"蓝色"}},
    {u"#6366F1", {u"Indigo", u"靛蓝色"}}, {u"#8B5CF6", {u"Violet", u"紫色"}}, {u"#EC4899", {u"Pink", u"粉色"}},
    {u"#64748B", {u"Gray", u"灰色"}},
};

class Swatch final : public QAbstractButton {
public:
    Swatch(const PaletteColour& colour, QWidget* parent)
        : QAbstractButton(parent), m_text(QString::fromUtf16(colour.text)), m_name(colour.name),
          m_color(parseUsageTypeColor(m_text))
    {
        setFixedSize(32, 32);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        relabel();
    }

    const QString& colorText() const { return m_text; }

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

    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            relabel();
    }

private:
    void relabel()
    {
        setAccessibleName(t(m_name));
        setToolTip(t(m_name));
    }

    QString m_text;
    Bi m_name;
    QColor m_color;
};

Swatch* asSwatch(QAbstractButton* button)
{
    return static_cast<Swatch*>(button);
}

} // namespace

ColorPicker::ColorPicker(QString selected, std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), m_selected(std::move(selected))
{
    auto* layout = new FlowLayout(8, 8, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const PaletteColour& colour : kPalette) {
        auto* swatch = new Swatch(colour, this);
        layout->addWidget(swatch);
        m_swatches.append(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, color = swatch->colorText(), onSelect] {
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
        swatch->setChecked(asSwatch(swatch)->colorText() == color);
}

QAbstractButton* ColorPicker::swatch(const QString& color) const
{
    for (QAbstractButton* swatch : m_swatches) {
        if (asSwatch(swatch)->colorText() == color)
            return swatch;
    }
    return nullptr;
}

} // namespace orvane::settings
