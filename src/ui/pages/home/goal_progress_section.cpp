#include "ui/pages/home/goal_progress_section.h"

#include "ui/components/line_limited_label.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/choosable.h"
#include "ui/kit/ring_painter.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/home/home_goals.h"
#include "ui/pages/home/home_icons.h"
#include "ui/kit/plain_label.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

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

// A frame that runs an action when pressed anywhere on it, on Space and Enter once Tab has reached it, or through
// a screen reader's Press.
class TappableFrame : public QFrame {
public:
    TappableFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        offerChoice(*this, QAccessible::Button, [this] {
            if (m_onTap)
                m_onTap();
        });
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
    explicit MiniRing(QWidget* parent) : QWidget(parent) { setFixedSize(36, 36); }

    void setProgress(const GoalStanding& progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = home::goalColor(m_progress);
        const RingPainter ring{.stroke = 3, .inset = 1, .track = faint(AppStyle::isDark(*this)), .color = color};
        ring.paint(painter, QRectF(rect()), std::clamp(m_progress.progress, 0.0, 1.0));
        if (m_progress.achieved) {
            const QPixmap check = homePixmap(HomeIcon::Check, color, 14);
            painter.drawPixmap(QPointF((width() - 14) / 2.0, (height() - 14) / 2.0), check);
            return;
        }
        QFont font = textStyleFont(painter.font(), TextStyle::Micro);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, home::goalPercentText(m_progress));
    }

private:
    GoalStanding m_progress;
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

// A goal's card in the strip: its ring, its title on at most two lines and its streak while above 0. Pressed, it
// opens the details of the goal it shows now.
class GoalMiniCard final : public TappableFrame {
public:
    explicit GoalMiniCard(std::shared_ptr<HomeGoals> goals, QWidget* parent)
        : TappableFrame([this, goals = std::move(goals)] { goals->openGoalDetail(m_goal, m_standing); }, parent),
          m_ring(new MiniRing(this)),
          m_title(new LineLimitedLabel(2, this)),
          m_streakRow(new QWidget(this)),
          m_streak(plainLabel(QString(), m_streakRow, {.style = TextStyle::CaptionStrong, .objectName = u"goalStreak"_s}))
    {
        setObjectName(u"goalCard"_s);
        setFixedWidth(130);
        styleLabel(*m_title, {.style = TextStyle::CaptionStrong, .objectName = u"goalTitle"_s});
        auto* cardRow = new QHBoxLayout(this);
        cardRow->setContentsMargins(10, 10, 10, 10);
        cardRow->setSpacing(8);
        cardRow->addWidget(m_ring);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addStretch(1);
        texts->addWidget(m_title);
        auto* streak = new QHBoxLayout(m_streakRow);
        streak->setContentsMargins(0, 0, 0, 0);
        streak->setSpacing(2);
        auto* flame = new QLabel(m_streakRow);
        followTheme(*flame, [flame, days = m_streak] {
            flame->setPixmap(homePixmap(HomeIcon::Fire, hueColor(Hue::Orange), 12));
            setTextColor(*days, hueColor(Hue::Orange));
        });
        streak->addWidget(flame);
        streak->addWidget(m_streak);
        streak->addStretch(1);
        texts->addWidget(m_streakRow);
        texts->addStretch(1);
        cardRow->addLayout(texts, 1);
    }

    void setGoal(const Goal& goal, const std::optional<GoalStanding>& standing)
    {
        m_goal = goal;
        m_standing = standing;
        setAccessibleName(goal.title);
        m_ring->setProgress(standing.value_or(GoalStanding{}));
        m_title->setText(goal.title);
        m_streak->setText(QString::number(goal.currentStreak));
        m_streakRow->setVisible(goal.currentStreak > 0);
    }

private:
    Goal m_goal;
    std::optional<GoalStanding> m_standing;
    MiniRing* m_ring;
    LineLimitedLabel* m_title;
    QWidget* m_streakRow;
    QLabel* m_streak;
};

} // namespace home

GoalProgressSection::GoalProgressSection(std::shared_ptr<HomeGoals> goals, QWidget* parent)
    : QWidget(parent), m_goals(std::move(goals)), m_layout(new QVBoxLayout(this)),
      m_failed(plainLabel(QString(), this, {.style = TextStyle::Caption, .role = ColorRole::Neutral500, .objectName = u"goalsFailed"_s})),
      m_spinner(new BusySpinner(20, this))
{
    setObjectName(u"goalStrip"_s);
    m_invitation = buildInvitation();
    m_list = buildList();
    static_cast<BusySpinner*>(m_spinner)->setStrokeWidth(2);
    m_layout->addWidget(m_failed);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_layout->addWidget(m_invitation);
    m_layout->addWidget(m_list);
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
    if (event->type() == QEvent::LanguageChange)
        render();
}

void GoalProgressSection::render()
{
    const auto& goals = m_goals->goals();
    const bool failed = goals.hasError();
    const bool loading = !failed && !goals.hasValue();
    const bool empty = !failed && !loading && goals.value()->isEmpty();
    const bool listed = !failed && !loading && !empty;
    if (failed)
        m_layout->setContentsMargins(16, 0, 16, 0);
    else if (loading)
        m_layout->setContentsMargins(0, 8, 0, 8);
    else
        m_layout->setContentsMargins(empty ? 16 : 0, 0, empty ? 16 : 0, 0);
    m_failed->setVisible(failed);
    m_spinner->setVisible(loading);
    m_invitation->setVisible(empty);
    m_list->setVisible(listed);
    m_failed->setText(t(kGoalsFailed));
    m_invitation->setAccessibleName(t(kCreateFirstGoal));
    m_invitationText->setText(t(kCreateFirstGoal));
    m_heading->setText(t(kGoals));
    m_viewAll->setText(t(kViewAll));
    m_viewAll->setAccessibleName(m_viewAll->text());
    if (listed)
        fillCards();
}

QWidget* GoalProgressSection::buildInvitation()
{
    auto* invitation = new TappableFrame([goals = m_goals] { goals->openGoalsPage(); }, this);
    invitation->setObjectName(u"goalInvitation"_s);
    auto* row = new QHBoxLayout(invitation);
    row->setContentsMargins(12, 10, 12, 10);
    auto* flag = new QLabel(invitation);
    auto* chevron = new QLabel(invitation);
    followTheme(*invitation, [flag, chevron] {
        flag->setPixmap(renderIcon(IconName::FlagOutlined, themeColor(ColorRole::Neutral500), 18, flag->devicePixelRatioF()));
        chevron->setPixmap(homePixmap(HomeIcon::ChevronRight, themeColor(ColorRole::Neutral500), 18));
    });
    row->addWidget(flag);
    m_invitationText = plainLabel(QString(), invitation, {.style = TextStyle::Caption, .role = ColorRole::Neutral500});
    row->addWidget(m_invitationText, 1);
    row->addWidget(chevron);
    return invitation;
}

QWidget* GoalProgressSection::buildList()
{
    auto* list = new QWidget(this);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(16, 0, 16, 0);
    auto* flag = new QLabel(list);
    followTheme(*flag, [flag] {
        flag->setPixmap(renderIcon(IconName::Flag, themeColor(ColorRole::Neutral500), 16, flag->devicePixelRatioF()));
    });
    heading->addWidget(flag);
    m_heading = plainLabel(QString(), list, {.style = TextStyle::Strong, .role = ColorRole::Neutral500});
    heading->addWidget(m_heading);
    heading->addStretch(1);
    m_viewAll = new QPushButton(list);
    m_viewAll->setObjectName(u"goalsViewAll"_s);
    m_viewAll->setFlat(true);
    m_viewAll->setCursor(Qt::PointingHandCursor);
    m_viewAll->setProperty("buttonStyle", u"link"_s);
    setTextStyle(*m_viewAll, TextStyle::Caption);
    connect(m_viewAll, &QPushButton::clicked, this, [goals = m_goals] { goals->openGoalsPage(); });
    heading->addWidget(m_viewAll);
    column->addLayout(heading);

    auto* scroll = new QScrollArea(list);
    scroll->setObjectName(u"goalCards"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(72);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the wheel scrolls the row sideways
    scroll->viewport()->installEventFilter(this);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    m_cardRow = new QHBoxLayout(strip);
    m_cardRow->setContentsMargins(16, 0, 16, 0);
    m_cardRow->setSpacing(10);
    m_cardRow->addStretch(1);
    scroll->setWidget(strip);
    column->addWidget(scroll);
    return list;
}

void GoalProgressSection::fillCards()
{
    // The cards take the goals' order; those of goals no longer listed go.
    const std::optional<QHash<QString, GoalStanding>> progress = m_goals->progress();
    QHash<QString, home::GoalMiniCard*> kept = std::exchange(m_cards, {});
    const QList<Goal>& goals = *m_goals->goals().value();
    for (qsizetype i = 0; i < goals.size(); ++i) {
        const Goal& goal = goals[i];
        const QString id = goal.id.value_or(QString());
        home::GoalMiniCard* card = kept.take(id);
        if (!card)
            card = new home::GoalMiniCard(m_goals, m_cardRow->parentWidget());
        std::optional<GoalStanding> entry;
        if (progress && goal.id && progress->contains(*goal.id))
            entry = progress->value(*goal.id);
        card->setGoal(goal, entry);
        m_cardRow->removeWidget(card);
        m_cardRow->insertWidget(int(i), card);
        m_cards.insert(id, card);
    }
    for (home::GoalMiniCard* gone : std::as_const(kept)) {
        gone->hide();
        gone->setParent(nullptr); // it may be the card whose press led here
        gone->deleteLater();
    }
    // Tab goes from the strip's head along the cards as they stand, though they come after what was made before.
    QList<QWidget*> parts{m_invitation, m_viewAll};
    for (const Goal& goal : goals)
        parts << m_cards.value(goal.id.value_or(QString()));
    chainTabStops(parts);
}

} // namespace orvane
