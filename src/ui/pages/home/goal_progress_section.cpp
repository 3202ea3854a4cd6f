#include "ui/pages/home/goal_progress_section.h"

#include "ui/components/text_lines.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/ring_painter.h"
#include "ui/pages/home/home_goals.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/style/theme_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace orvane {
namespace {

constexpr Bi kGoals{u"Goals", u"目标"};
constexpr Bi kViewAll{u"View All", u"查看全部"};
constexpr Bi kCreateFirstGoal{u"Tap + to create your first goal", u"点击 + 创建你的第一个目标"};
constexpr Bi kGoalsFailed{u"Failed to load goals", u"目标加载失败"};

QColor faint(bool dark, float alpha = 0.12f)
{
    return withOpacity(themeColor(ColorRole::Ink, dark), alpha);
}

// A frame that runs an action when pressed anywhere on it.
class TappableFrame final : public QFrame {
public:
    TappableFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The 36-pixel ring of a mini card with a check or the percentage in its middle.
class MiniRing final : public QWidget {
public:
    MiniRing(const GoalStanding& progress, bool dark, QWidget* parent)
        : QWidget(parent), m_progress(progress), m_color(home::goalColor(progress)), m_track(faint(dark))
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const RingPainter ring{.stroke = 3, .inset = 1, .track = m_track, .color = m_color};
        ring.paint(painter, QRectF(rect()), std::clamp(m_progress.progress, 0.0, 1.0));
        if (m_progress.achieved) {
            const QPixmap check = homePixmap(HomeIcon::Check, m_color, 14);
            painter.drawPixmap(QPointF((width() - 14) / 2.0, (height() - 14) / 2.0), check);
            return;
        }
        QFont font = textStyleFont(painter.font(), TextStyle::Micro);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignCenter, home::goalPercentText(m_progress));
    }

private:
    GoalStanding m_progress;
    QColor m_color;
    QColor m_track;
};

} // namespace

namespace home {

QColor goalColor(const GoalStanding& progress)
{
    if (progress.achieved)
        return hueColor(Hue::Green);
    return progress.progress > 0.6 ? hueColor(Hue::Orange) : themeColor(ColorRole::Accent);
}

QString goalPercentText(const GoalStanding& progress)
{
    if (progress.achieved)
        return {};
    return QString::number(qint64(progress.progress * 100)) + u"%"_s;
}

qint64 bestStreak(const AsyncState<QList<Goal>>& goals)
{
    qint64 best = 0;
    if (goals.hasValue() && !goals.hasError()) {
        for (const Goal& goal : *goals.value())
            best = std::max(best, goal.currentStreak);
    }
    return best;
}

} // namespace home

GoalProgressSection::GoalProgressSection(std::shared_ptr<HomeGoals> goals, QWidget* parent)
    : QWidget(parent), m_goals(std::move(goals)), m_layout(new QVBoxLayout(this))
{
    setObjectName(u"goalStrip"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_goals.get(), &HomeGoals::changed, this, &GoalProgressSection::render);
    render();
}

bool GoalProgressSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        if (auto* scroll = qobject_cast<QScrollArea*>(watched->parent())) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            QScrollBar* bar = scroll->horizontalScrollBar();
            bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GoalProgressSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        render();
}

void GoalProgressSection::render()
{
    home::retire(m_content);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    const auto& goals = m_goals->goals();
    if (goals.hasError()) {
        column->setContentsMargins(16, 0, 16, 0);
        auto* failed =
            plainLabel(t(kGoalsFailed), m_content, {.style = TextStyle::Caption, .role = ColorRole::Neutral500});
        failed->setObjectName(u"goalsFailed"_s);
        column->addWidget(failed);
    } else if (!goals.hasValue()) {
        column->setContentsMargins(0, 8, 0, 8);
        auto* spinner = new BusySpinner(20, m_content);
        spinner->setStrokeWidth(2);
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (goals.value()->isEmpty()) {
        column->setContentsMargins(16, 0, 16, 0);
        auto* invitation = new TappableFrame([goals = m_goals] { goals->openGoalsPage(); }, m_content);
        invitation->setObjectName(u"goalInvitation"_s);
        invitation->setAccessibleName(t(kCreateFirstGoal));
        auto* row = new QHBoxLayout(invitation);
        row->setContentsMargins(12, 10, 12, 10);
        auto* flag = new QLabel(invitation);
        flag->setPixmap(renderIcon(IconName::FlagOutlined, themeColor(ColorRole::Neutral500), 18, devicePixelRatioF()));
        row->addWidget(flag);
        row->addWidget(
            plainLabel(t(kCreateFirstGoal), invitation, {.style = TextStyle::Caption, .role = ColorRole::Neutral500}),
            1);
        auto* chevron = new QLabel(invitation);
        chevron->setPixmap(homePixmap(HomeIcon::ChevronRight, themeColor(ColorRole::Neutral500), 18));
        row->addWidget(chevron);
        column->addWidget(invitation);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* heading = new QHBoxLayout;
        heading->setContentsMargins(16, 0, 16, 0);
        auto* flag = new QLabel(m_content);
        flag->setPixmap(renderIcon(IconName::Flag, themeColor(ColorRole::Neutral500), 16, devicePixelRatioF()));
        heading->addWidget(flag);
        heading->addWidget(
            plainLabel(t(kGoals), m_content,
                       {.style = TextStyle::Strong, .role = ColorRole::Neutral500}));
        heading->addStretch(1);
        auto* viewAll = new QPushButton(t(kViewAll), m_content);
        viewAll->setObjectName(u"goalsViewAll"_s);
        viewAll->setFlat(true);
        viewAll->setCursor(Qt::PointingHandCursor);
        viewAll->setAccessibleName(viewAll->text());
        viewAll->setProperty("buttonStyle", u"link"_s);
        setTextStyle(*viewAll, TextStyle::Caption);
        connect(viewAll, &QPushButton::clicked, this, [goals = m_goals] { goals->openGoalsPage(); });
        heading->addWidget(viewAll);
        column->addLayout(heading);
        column->addWidget(buildCards());
    }
    m_layout->addWidget(m_content);
}

QWidget* GoalProgressSection::buildCards()
{
    const bool dark = AppStyle::isDark(*this);
    const std::optional<QHash<QString, GoalStanding>> progress = m_goals->progress();
    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(u"goalCards"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(72);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the wheel scrolls the row sideways
    scroll->viewport()->installEventFilter(this);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    for (const Goal& goal : *m_goals->goals().value()) {
        std::optional<GoalStanding> entry;
        if (progress && goal.id && progress->contains(*goal.id))
            entry = progress->value(*goal.id);
        auto* card = new TappableFrame([goals = m_goals, goal, entry] { goals->openGoalDetail(goal, entry); }, strip);
        card->setObjectName(u"goalCard"_s);
        card->setAccessibleName(goal.title);
        card->setFixedWidth(130);
        auto* cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(10, 10, 10, 10);
        cardRow->setSpacing(8);
        cardRow->addWidget(new MiniRing(entry.value_or(GoalStanding{}), dark, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addStretch(1);
        auto* title = plainLabel(goal.title, card, {.style = TextStyle::CaptionStrong});
        title->setObjectName(u"goalTitle"_s);
        constexpr int kTitleWidth = 130 - 2 * 10 - 36 - 8;
        if (const auto lines = TextLines::layout(goal.title, title->font(), kTitleWidth, 2))
            title->setText(lines->lines.join(u'\n'));

        texts->addWidget(title);
        if (goal.currentStreak > 0) {
            auto* streak = new QHBoxLayout;
            streak->setSpacing(2);
            auto* flame = new QLabel(card);
            flame->setPixmap(homePixmap(HomeIcon::Fire, hueColor(Hue::Orange), 12));

            streak->addWidget(flame);
            auto* days = plainLabel(QString::number(goal.currentStreak), card,
                                    {.style = TextStyle::CaptionStrong, .color = hueColor(Hue::Orange)});
            days->setObjectName(u"goalStreak"_s);
            streak->addWidget(days);
            streak->addStretch(1);
            texts->addLayout(streak);
        }
        texts->addStretch(1);
        cardRow->addLayout(texts, 1);
        row->addWidget(card);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    return scroll;
}

} // namespace orvane
