#include "ui/root/splash_view.h"

#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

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

constexpr Bi kRebuilding{u"Orvane was closed while it was starting a new database file. It is finishing it now from "
                         u"the kept export; this can take a minute.",
                         u"Orvane 上次在新建数据库文件时被关闭。现在正用保留的导出文件完成它，这可能需要一分钟左右。"};

} // namespace

SplashView::SplashView(QWidget* parent) : QWidget(parent), m_status(new QLabel(this))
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
    layout->addSpacing(16);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMaximumWidth(480);
    setTextColor(*m_status, withOpacity(themeColor(ColorRole::TextPrimary, true), 0.7));
    m_status->hide();
    layout->addWidget(m_status, 0, Qt::AlignCenter);
    layout->addStretch();
}

void SplashView::showRebuilding()
{
    m_status->setText(t(kRebuilding));
    m_status->show();
}

} // namespace orvane
