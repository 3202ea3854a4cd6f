#pragma once

#include "ui/pages/insights/insights_records.h"
#include "ui/text/bi.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class DateTimePicker;
class SegmentedButton;

// Pieces shared by the insights page's header and its day and period views.
namespace insightsui {

// 45m, 0m, 2h, 1h 5m: whole minutes below an hour, whole hours alone when no minute is left.
QString formatDuration(qint64 seconds);
// 1:05:09, 5:09, 0:09.
QString formatClock(qint64 seconds);
// Always hours and minutes: 0h 5m, 2h 0m.
QString formatHourMinute(qint64 seconds);
// The summary strip's "1h 5m", with 时 and 分 in Chinese.
QString formatSummaryDuration(qint64 seconds);
// A task's recorded time in the period lists: minutes below an hour, else the hour-minute form.
QString formatTaskDuration(qint64 seconds);

// The date navigator's label: Today / MM-dd, the week's first and last day, yyyy-MM, the year.
QString dateLabel(InsightsScope scope, const QDateTime& selected, const DateTimeRange& range, const QDateTime& now);

// A device icon drawn in a colour: all devices, phone, tablet, laptop, desktop or another computer.
enum class DeviceKind { All, IPhone, Tablet, Android, Laptop, Desktop, Computer };
QPixmap deviceIcon(DeviceKind kind, const QColor& color, int size);
// Small line icons of these views.
enum class Glyph { ChevronLeft, ChevronRight, Clock, Focus, TaskDone, Eye, EyeOff, Sleep, Coffee, App, Task };
QPixmap glyph(Glyph glyph, const QColor& color, int size);

// A titled card: the card surface, the title in capitals, the content below at full width (filling the rest of
// the card unless compact). The title follows the language.
class BentoCard final : public QFrame {
    Q_OBJECT
public:
    BentoCard(Bi title, QWidget* child, bool compact = false, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void nameList(); // a list of rows in the card is called by its title

    Bi m_titleText;
    QLabel* m_title;
    QWidget* m_child;
};

// The margins of a grid of bento cards (rows of cards in `rows`, the layout of `body`) and the gaps between them,
// as the window's width asks at every resize.
void spaceBentoGrid(QWidget& body, QVBoxLayout& rows);

// Total, focus and task count in three chips (a figure with an icon above its label) with thin rules between
// them. New figures and a language switch update the chips in place.
class SummaryStrip final : public QWidget {
    Q_OBJECT
public:
    explicit SummaryStrip(QWidget* parent = nullptr);
    void setFigures(qint64 totalSeconds, qint64 focusSeconds, qsizetype taskCount);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Chip {
        QWidget* box;
        QLabel* value;
        QLabel* caption;
        Bi label;
    };
    Chip chip(Glyph icon, Bi label);
    void relabel();

    QList<Chip> m_chips;
    qint64 m_total = 0;
    qint64 m_focus = 0;
    qsizetype m_tasks = 0;
};

// A row of a selectable list: a dot, the label and a trailing figure. Selected rows are tinted with the dot's
// colour (or a given tint) and bold; while another row is selected the others are dimmed. A row given a tap is
// chosen by a click, by Space or Enter once Tab has reached it, and by a screen reader's Press.
constexpr int kListRowHeight = 32; // of a one-line row

class ListRow final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor dot{};
        QString text{};
        QString trailing{};
        bool selected = false;
        bool dimmed = false;
        std::optional<QColor> tint{};      // default: the dot's colour at 10 %
        bool accentTitle = false;          // selected title in the accent colour
        bool monospaceTrailing = false;
        int textLines = 1;
        bool dividerAbove = false;         // a one-pixel rule along the top
        bool operator==(const Look&) const = default;
    };
    ListRow(const Look& look, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // A new look repaints the row only when it differs.
    void setLook(const Look& look);
    void setOnTap(std::function<void()> onTap);

    bool isSelected() const { return m_look.selected; }
    bool isDimmed() const { return m_look.dimmed; }
    QColor tint() const;
    const QString& text() const { return m_look.text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tap();

    Look m_look;
    std::function<void()> m_onTap;
};

// The previous and next arrows around the date or range label; the label opens the date picker.
class DateNavigator final : public QFrame {
    Q_OBJECT
public:
    explicit DateNavigator(DateTimePicker& picker, QWidget* parent = nullptr);

    // The period shown; its texts and colours are those in force at the call.
    void setPeriod(InsightsScope scope, const QDateTime& selected, const DateTimeRange& range, const QDateTime& now);

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* labelButton() const { return m_label; }

signals:
    void previous();
    void next();
    void datePicked(const QDate& date);

private:
    QToolButton* m_previous;
    QToolButton* m_label;
    QToolButton* m_next;
    QDate m_selected; // where the picker opens
    QDate m_today;    // the last day it offers
};

// The four scopes as one segmented control.
SegmentedButton* scopeSelector(InsightsScope scope, std::function<void(InsightsScope)> onChanged,
                               QWidget* parent = nullptr);

} // namespace insightsui
} // namespace orvane
