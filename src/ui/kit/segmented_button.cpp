#include "ui/kit/segmented_button.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvane {
namespace {

// One segment; the first and the last round their outer corners.
class Segment final : public QAbstractButton {
public:
    Segment(const QString& label, bool first, bool last, QWidget* parent)
        : QAbstractButton(parent), m_first(first), m_last(last)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 32, 34}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, m_last ? -0.5 : 0.5, -0.5);
        constexpr qreal r = 8;
        QPainterPath path;
        path.moveTo(box.left() + (m_first ? r : 0), box.top());
        path.lineTo(box.right() - (m_last ? r : 0), box.top());
        if (m_last)
            path.arcTo(box.right() - 2 * r, box.top(), 2 * r, 2 * r, 90, -90);
        path.lineTo(box.right(), box.bottom() - (m_last ? r : 0));
        if (m_last)
            path.arcTo(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r, 0, -90);
        path.lineTo(box.left() + (m_first ? r : 0), box.bottom());
        if (m_first)
            path.arcTo(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r, 270, -90);
        path.lineTo(box.left(), box.top() + (m_first ? r : 0));
        if (m_first)
            path.arcTo(box.left(), box.top(), 2 * r, 2 * r, 180, -90);
        path.closeSubpath();
        const QColor accent = palette().color(QPalette::Highlight);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(isChecked() ? QColor(accent.red(), accent.green(), accent.blue(), 0x26)
                                     : (underMouse() || hasFocus() ? palette().color(QPalette::AlternateBase) : Qt::transparent));
        painter.drawPath(path);
        QFont font = painter.font();
        font.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(isChecked() ? accent : palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    bool m_first;
    bool m_last;
};

} // namespace

SegmentedButton::SegmentedButton(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new Segment(labels[i], i == 0, i == labels.size() - 1, this);
        m_group->addButton(segment, i);
        layout->addWidget(segment);
    }
    if (!labels.isEmpty())
        m_group->button(0)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedButton::currentChanged);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int SegmentedButton::currentIndex() const
{
    return m_group->checkedId();
}

void SegmentedButton::setCurrentIndex(int index)
{
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

void SegmentedButton::setLabels(const QStringList& labels)
{
    for (int i = 0; i < labels.size() && i < count(); ++i) {
        m_group->button(i)->setText(labels[i]);
        m_group->button(i)->setAccessibleName(labels[i]);
        m_group->button(i)->updateGeometry();
    }
}

QAbstractButton* SegmentedButton::segment(int index) const
{
    return m_group->button(index);
}

int SegmentedButton::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

} // namespace orvane
