#include "ui/root/splash_view.h"

#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// A 24 × 24 circular progress indicator in the accent colour.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(24, 24);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
        m_timer.start(33);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(themeColor(ColorRole::Accent, true), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF arc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.drawArc(arc, -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

SplashView::SplashView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Dark in either theme: the splash shows before the chosen theme is known.
    palette.setColor(QPalette::Window, themeColor(ColorRole::Page, true));
    setPalette(palette);

    auto* name = new QLabel(u"Orvane"_s, this);
    QFont font = textStyleFont(name->font(), TextStyle::Figure);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    name->setFont(font);
    setTextColor(*name, withOpacity(themeColor(ColorRole::TextPrimary, true), 0.9));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(name, 0, Qt::AlignCenter);
    layout->addSpacing(24);
    layout->addWidget(new Spinner(this), 0, Qt::AlignCenter);
    layout->addStretch();
}

} // namespace orvane
