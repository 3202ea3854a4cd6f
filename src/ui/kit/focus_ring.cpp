#include "ui/kit/focus_ring.h"

#include "ui/kit/application_filter.h"
#include "ui/style/theme_roles.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace orvane {
namespace {

constexpr int kRingWidth = 2;
constexpr int kRingOutset = kRingWidth + 1; // a pixel clear between the control and the ring
constexpr qreal kRingRadius = 6;

bool typesText(const QWidget& widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

// A field drawn without a frame of its own sits in a box or row that frames it (a number with its unit, a row that
// adds a task): without the ring, only its caret would show that it has the keys.
bool framedByItsBox(const QWidget& widget)
{
    const auto* line = qobject_cast<const QLineEdit*>(&widget);
    return line && !line->hasFrame() && widget.parentWidget() && !widget.parentWidget()->isWindow();
}

// The control the ring goes round while `widget` has the keys, if any.
QWidget* ringedFor(QWidget* widget)
{
    if (!widget || widget->isWindow() || widget->window()->windowType() == Qt::Popup)
        return nullptr;
    if (!typesText(*widget))
        return widget;
    return framedByItsBox(*widget) ? widget->parentWidget() : nullptr;
}

bool isScrollAreaView(const QWidget& widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

// The ring's place around `control` in `host`, one of its ancestors.
QRect ringAround(const QWidget& control, const QWidget& host)
{
    return QRect(control.mapTo(&host, QPoint(0, 0)), control.size())
        .adjusted(-kRingOutset, -kRingOutset, kRingOutset, kRingOutset);
}

// The widget the ring is drawn in: the nearest ancestor of the control with room for it all round, short of a
// scroll area's view, which clips what it holds, and of the window.
QWidget* hostFor(const QWidget& control)
{
    QWidget* host = control.parentWidget();
    while (!host->rect().contains(ringAround(control, *host)) && !isScrollAreaView(*host) && !host->isWindow())
        host = host->parentWidget();
    return host;
}

// A focus frame, which the accessibility tree leaves out, drawn by hand: Qt's follows the style's size and place.
class Ring final : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColor(ColorRole::FocusRing), kRingWidth));
        const qreal inset = kRingWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRingRadius, kRingRadius);
    }
};

// Moves the one ring to the control that takes the keys, and along with it as it or what holds it moves, resizes,
// shows or hides. Where there is no room for it outside, the ring keeps within the widget it is drawn in.
class FocusRing final : public QObject {
public:
    explicit FocusRing(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            m_control = ringedFor(now);
            place();
        });
    }
    ~FocusRing() override { delete m_ring.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            if (m_control && watched != m_ring && watched->isWidgetType()
                && (watched == m_control || static_cast<QWidget*>(watched)->isAncestorOf(m_control)))
                place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        if (!m_control || !m_control->isVisible()) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        QWidget* host = hostFor(*m_control);
        if (!m_ring)
            m_ring = new Ring(host);
        else if (m_ring->parentWidget() != host)
            m_ring->setParent(host);
        const QRect ring = ringAround(*m_control, *host) & host->rect();
        if (ring.isEmpty()) {
            m_ring->hide();
            return;
        }
        m_ring->setGeometry(ring);
        m_ring->raise();
        m_ring->show();
    }

    QPointer<QWidget> m_control;
    QPointer<Ring> m_ring;
};

} // namespace

void installFocusRing()
{
    installApplicationFilterOnce<FocusRing>();
}

} // namespace orvane
