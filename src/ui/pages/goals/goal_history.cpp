#include "ui/pages/goals/goal_history.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/goals_query.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/overlay.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QString dayLabel(const QDate& day)
{
    return QString::number(day.month()) + u"/"_s + QString::number(day.day());
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

QColor muted(const QWidget& widget)
{
    return AppStyle::colors(widget).onSurfaceVariant;
}

} // namespace

namespace goals {

// Seven columns: minutes, bar on one scale, status dot, day label.
class WeekBars final : public QWidget {
public:
    WeekBars(qint64 target, QWidget* parent) : QWidget(parent), m_target(target) { setMinimumHeight(180); }

    void setRecords(QList<GoalRecord> records, const QDate& today)
    {
        m_records = std::move(records);
        m_days = goals::lastDays(today, 7);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qint64 scale = goals::weekScale(m_records, m_days, m_target);
        const qreal column = width() / 7.0;
        const QFont small = textStyleFont(font(), TextStyle::Micro);
        painter.setFont(small);
        const int textH = QFontMetrics(small).height();
        const qreal barTop = textH + 4;
        const qreal barBottom = height() - textH - 4 - 18;
        for (int i = 0; i < 7; ++i) {
            const GoalRecord* record = goals::recordOn(m_records, m_days[i]);
            const bool achieved = record && record->isAchieved;
            const qint64 actual = record ? record->actualMinutes : 0;
            const qreal fraction = std::clamp(static_cast<double>(actual) / static_cast<double>(scale), 0.05, 1.0);
            const qreal barH = (barBottom - barTop - textH) * fraction;
            const qreal x = i * column;
            const QRectF bar(x + column * 0.25, barBottom - barH, column * 0.5, barH);
            QColor fill = achieved ? goals::increaseColor() : themeColor(ColorRole::Accent);
            if (!achieved)
                fill.setAlphaF(0.5);
            fillRounded(painter, bar, 4, fill);
            painter.setPen(achieved ? goals::increaseColor() : muted(*this));
            painter.drawText(QRectF(x, bar.top() - textH - 2, column, textH), Qt::AlignCenter,
                             QString::number(actual) + u"m"_s);
            const QRectF dot(x + column / 2 - 7, barBottom + 3, 14, 14);
            if (achieved) {
                painter.drawPixmap(dot.toRect(), renderIcon(IconName::CheckCircle, goals::increaseColor(), 14, devicePixelRatioF()));
            } else {
                painter.setPen(QPen(muted(*this), 1.2));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
            }
            painter.setPen(muted(*this));
            painter.drawText(QRectF(x, height() - textH, column, textH), Qt::AlignCenter, dayLabel(m_days[i]));
        }
    }

private:
    QList<GoalRecord> m_records;
    qint64 m_target;
    QList<QDate> m_days;
};

// Thirty day cells in rows of seven, the oldest first whatever its weekday.
class MonthCells final : public QWidget {
public:
    explicit MonthCells(QWidget* parent) : QWidget(parent) { setMinimumHeight(200); }

    void setRecords(QList<GoalRecord> records, const QDate& today)
    {
        m_records = std::move(records);
        m_today = today;
        m_days = goals::lastDays(today, 30);
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return 5 * (w - 24) / 7 + 16; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal gap = 4;
        const qreal cell = std::min((width() - 6 * gap) / 7.0, (height() - 4 * gap) / 5.0);
        const bool dark = AppStyle::colors(*this).isDark;
        QFont f = textStyleFont(font(), TextStyle::Micro);
        for (int i = 0; i < m_days.size(); ++i) {
            const QRectF r((i % 7) * (cell + gap), (i / 7) * (cell + gap), cell, cell);
            const GoalRecord* record = goals::recordOn(m_records, m_days[i]);
            const double ratio = goals::recordRatio(record);
            QColor fill;
            if (record && record->isAchieved) {
                fill = goals::increaseColor();
            } else if (record && ratio > 0) {
                fill = themeColor(ColorRole::Accent);
                fill.setAlphaF(0.3 + 0.4 * ratio);
            } else {
                fill = withOpacity(themeColor(ColorRole::Ink, dark), (dark ? 13 : 10) / 255.0);
            }
            fillRounded(painter, r, 4, fill);
            const bool isToday = m_days[i] == m_today;
            if (isToday) {
                painter.setPen(QPen(muted(*this), 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
            }
            f.setWeight(isToday ? QFont::Bold : QFont::Normal);
            painter.setFont(f);
            painter.setPen(record && record->isAchieved ? themeColor(ColorRole::OnAccent) : muted(*this));
            painter.drawText(r, Qt::AlignCenter, QString::number(m_days[i].day()));
        }
    }

private:
    QList<GoalRecord> m_records;
    QDate m_today;
    QList<QDate> m_days;
};


} // namespace goals

SevenDayChart::SevenDayChart(DatabaseWorker& store, const Clock& clock, QString goalId, QWidget* parent)
    : QWidget(parent), m_store(store), m_clock(clock), m_goalId(std::move(goalId))
{
    setMinimumHeight(80);
    spawn(reload(), u"goalSevenDays"_s);
}

QCoro::Task<> SevenDayChart::reload()
{
    const QDate today = m_clock.now().date();
    QPointer<SevenDayChart> self(this);
    QList<GoalRecord> records;
    try {
        GoalRecordsQuestion question{m_goalId, today, 7};
        records = (co_await m_store.run(std::move(question))).records;
    } catch (const std::exception& e) {
        logWorkFailure(u"Goal records could not be read"_s, u"system"_s, e);
    }
    if (!self)
        co_return;
    m_today = today;
    m_records = records;
    update();
}

QList<int> SevenDayChart::barHeights() const
{
    QList<int> heights;
    for (const QDate& day : goals::lastDays(m_today, 7))
        heights.append(std::clamp(static_cast<int>(goals::recordRatio(goals::recordOn(m_records, day)) * 50), 4, 50));
    return heights;
}

void SevenDayChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont small = textStyleFont(font(), m_records.isEmpty() ? TextStyle::Label : TextStyle::Micro);
    painter.setFont(small);
    painter.setPen(muted(*this));
    if (m_records.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, t(text::kNoData));
        return;
    }
    const QList<QDate> days = goals::lastDays(m_today, 7);
    const QList<int> heights = barHeights();
    const qreal column = width() / 7.0;
    const int textH = QFontMetrics(small).height();
    const qreal bottom = height() - textH - 4;
    for (int i = 0; i < 7; ++i) {
        const GoalRecord* record = goals::recordOn(m_records, days[i]);
        QColor fill = record && record->isAchieved ? goals::increaseColor() : themeColor(ColorRole::Accent);
        if (!(record && record->isAchieved))
            fill.setAlphaF(0.5);
        const qreal x = i * column + (column - 24) / 2;
        fillRounded(painter, QRectF(x, bottom - heights[i], 24, heights[i]), 4, fill);
        painter.drawText(QRectF(i * column, height() - textH, column, textH), Qt::AlignCenter, dayLabel(days[i]));
    }
}

GoalHistoryView::GoalHistoryView(DatabaseWorker& store, const Clock& clock, Goal goal, QWidget* parent)
    : QWidget(parent), m_store(store), m_clock(clock), m_goal(std::move(goal))
{
    setObjectName(u"goalHistory"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 20);
    layout->setSpacing(14);
    auto* title = new QLabel(text::historyTitle(m_goal.title), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(*title, TextStyle::Heading);
    Overlay::nameByTitle(*title);
    layout->addWidget(title);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(10);
    const struct {
        Bi label;
        QColor color;
    } tiles[] = {{text::kAchievementRate, goals::increaseColor()},
                 {text::kTotalAchieved, themeColor(ColorRole::Accent)},
                 {text::kLongestStreak, goals::decreaseColor()}};
    for (const auto& tile : tiles) {
        QLabel* value = nullptr;
        figures->addWidget(figureTile(std::nullopt, QString(), t(tile.label), tile.color, this, &value), 1);
        m_figures.append(value);
    }
    layout->addLayout(figures);

    m_tabs = new SegmentedButton({t(text::kWeekView), t(text::kMonthView)}, this);
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);

    m_stack = new QStackedWidget(this);
    auto* spinnerBox = new QWidget(m_stack);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(new BusySpinner(28, spinnerBox), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerBox);
    m_error = new QLabel(m_stack);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    setTone(*m_error, ColorRole::Error);
    announceMessage(*m_error);
    m_stack->addWidget(m_error);
    m_week = new goals::WeekBars(m_goal.targetMinutes, m_stack);
    m_stack->addWidget(m_week);
    m_month = new goals::MonthCells(m_stack);
    m_stack->addWidget(m_month);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &SegmentedButton::currentChanged, this, [this] { render(); });
    spawn(load(), u"goalHistory"_s);
}

QCoro::Task<> GoalHistoryView::load()
{
    QPointer<GoalHistoryView> self(this);
    try {
        GoalRecordsQuestion question{m_goal.id.value_or(QString()), m_clock.now().date(), 30};
        QList<GoalRecord> records = (co_await m_store.run(std::move(question))).records;
        if (!self)
            co_return;
        m_records = std::move(records);
        m_state = State::Loaded;
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        logWorkFailure(u"Goal history could not be read"_s, u"system"_s, e);
        m_records.clear();
        m_state = State::Failed;
        setAnnouncedText(*m_error, t(text::kHistoryLoadFailed) + userErrorText(e));
    }
    const QDate today = m_clock.now().date();
    m_week->setRecords(m_records, today);
    m_month->setRecords(m_records, today);
    render();
}

void GoalHistoryView::render()
{
    const goals::HistoryFigures figures = goals::historyFigures(m_records);
    m_figures[0]->setText(QString::number(figures.achievementRate) + u"%"_s);
    m_figures[1]->setText(QString::number(figures.achieved));
    m_figures[2]->setText(text::days(m_goal.longestStreak));
    if (m_state == State::Failed)
        m_stack->setCurrentIndex(1);
    else if (m_state == State::Loading)
        m_stack->setCurrentIndex(0);
    else
        m_stack->setCurrentIndex(m_tabs->currentIndex() == 1 ? 3 : 2);
}

QString GoalHistoryView::figureText(int index) const
{
    return m_figures.value(index) ? m_figures[index]->text() : QString();
}

QString GoalHistoryView::errorText() const
{
    return m_state == State::Failed ? m_error->text() : QString();
}

} // namespace orvane
