#include "ui/pages/goals/goal_sheets.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/usage_types_query.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/goals/goal_history.h"
#include "ui/pages/goals/goal_list.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_templates.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/kit/dialog_form.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QPushButton* outlinedButton(IconName icon, const QString& label, ColorRole role, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    followTheme(*button, [button, icon, role] { button->setIcon(QIcon(renderIconPixmap(icon, themeColor(role), 18))); });
    button->setMinimumHeight(38);
    button->setProperty("buttonStyle", u"outlinedTone"_s);
    setTone(*button, role);
    return button;
}

// A small confirmation card: title, question, Cancel and a red Confirm.
class GoalConfirmForm final : public DialogForm {
public:
    explicit GoalConfirmForm(QWidget* parent = nullptr) : DialogForm(parent)
    {
        setTitle(t(text::kDeleteGoal));
        auto* question = new QLabel(t(text::kDeleteGoalQuestion), this);
        question->setWordWrap(true);
        content()->addWidget(question);
        connect(addButton(t(text::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(false); });
        QPushButton* confirm = addButton(t(text::kConfirm), u"filled"_s, ColorRole::DangerBright);
        confirm->setObjectName(u"confirmDelete"_s);
        connect(confirm, &QPushButton::clicked, this, [this] { close(true); });
    }
};

} // namespace

QCoro::Task<bool> confirmGoalDelete(QWidget* context, BoundStore store)
{
    auto* form = new GoalConfirmForm;
    bindToData(*form, store);
    const QVariant answer = co_await Overlay::show(context, form, {.maxWidth = 420});
    co_return answer.isValid() && answer.toBool();
}

GoalDetailSheet::GoalDetailSheet(DatabaseWorker& store, const Clock& clock, GoalList& goals, Goal goal,
                                 std::optional<GoalEvaluation> evaluation, QWidget* parent)
    : QWidget(parent), m_store(bindToData(*this, BoundStore(store, u"goal"_s))), m_clock(clock), m_goals(goals),
      m_goal(std::move(goal))
{
    setObjectName(u"goalDetail"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 20);
    layout->setSpacing(14);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(directionBadge(m_goal, this));
    auto* title = new QLabel(m_goal.title, this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(*title, TextStyle::Heading);
    Overlay::nameByTitle(*title);
    head->addWidget(title, 1);
    layout->addLayout(head);
    if (m_goal.description && !m_goal.description->isEmpty()) {
        auto* description = new QLabel(*m_goal.description, this);
        description->setObjectName(u"goalDescription"_s);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        setTone(*description, ColorRole::TextMuted);
        layout->addWidget(description);
    }

    m_figures = {text::days(m_goal.currentStreak),
                 evaluation ? QString::number(static_cast<qint64>(evaluation->progress * 100)) + u"%"_s : u"--"_s,
                 goals::formatMinutes(m_goal.targetMinutes)};
    auto* figures = new QHBoxLayout;
    figures->setSpacing(10);
    figures->addWidget(figureTile(IconName::Whatshot, m_figures[0], t(text::kStreak), goals::decreaseColor(), this), 1);
    figures->addWidget(figureTile(IconName::Insights, m_figures[1], t(text::kProgress), themeColor(ColorRole::Accent), this), 1);
    figures->addWidget(figureTile(IconName::Flag, m_figures[2], t(text::kTargetDuration), hueColor(Hue::Teal), this), 1);
    layout->addLayout(figures);

    auto* historyRow = new QHBoxLayout;
    auto* heading = new QLabel(t(text::kHistory), this);
    setTextStyle(*heading, TextStyle::Strong);
    historyRow->addWidget(heading);
    historyRow->addStretch(1);
    m_viewAll = new QPushButton(t(text::kViewAll), this);
    m_viewAll->setAccessibleName(t(text::kViewAll));
    m_viewAll->setFlat(true);
    m_viewAll->setCursor(Qt::PointingHandCursor);
    m_viewAll->setProperty("buttonStyle", u"link"_s);
    connect(m_viewAll, &QPushButton::clicked, this, [this] {
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(u"history"_s);
    });
    historyRow->addWidget(m_viewAll);
    layout->addLayout(historyRow);

    m_chart = new SevenDayChart(m_store.worker(), m_clock, m_goal.id.value_or(QString()), this);
    layout->addWidget(m_chart);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_edit = outlinedButton(IconName::Edit, t(text::kEditGoal), ColorRole::TextPrimary, this);
    m_delete = outlinedButton(IconName::Delete, t(text::kDeleteGoal), ColorRole::DangerBright, this);
    connect(m_edit, &QPushButton::clicked, this, [this] { spawn(edit(), u"editGoal"_s); });
    connect(m_delete, &QPushButton::clicked, this, [this] { spawn(remove(), u"deleteGoal"_s); });
    actions->addWidget(m_edit, 1);
    actions->addWidget(m_delete, 1);
    layout->addLayout(actions);
}

QString GoalDetailSheet::figureText(int index) const
{
    return m_figures.value(index);
}

QCoro::Task<> GoalDetailSheet::edit()
{
    QPointer self(this);
    const std::optional<Goal> edited = co_await GoalDialog::show(this, m_store, m_clock, m_goal);
    if (!self || !edited)
        co_return;
    try {
        Goal changed = *edited;
        co_await m_goals.updateGoal(m_store, std::move(changed));
    } catch (const std::exception& e) {
        SnackBar::error(self, t(text::kGoalSaveFailed), e);
        co_return;
    }
    if (!self)
        co_return;
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish();
}

QCoro::Task<> GoalDetailSheet::remove()
{
    QPointer self(this);
    const bool yes = co_await confirmGoalDelete(this, m_store);
    if (!self || !yes)
        co_return;
    try {
        const QString id = m_goal.id.value_or(QString());
        co_await m_goals.deleteGoal(m_store, id);
    } catch (const std::exception& e) {
        SnackBar::error(self, t(text::kGoalDeleteFailed), e);
        co_return;
    }
    if (!self)
        co_return;
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish();
}

QCoro::Task<> GoalDetailSheet::show(QWidget* context, DatabaseWorker& store, const Clock& clock, GoalList& goals,
                                    Goal goal, std::optional<GoalEvaluation> evaluation)
{
    QPointer<QWidget> guard(context);
    auto* sheet = new GoalDetailSheet(store, clock, goals, goal, evaluation);
    const BoundStore shown = sheet->m_store;
    const QVariant result = co_await Overlay::show(
        context, sheet, {.kind = Overlay::Kind::Sheet, .maxWidth = 640, .draggable = true, .minHeight = 0.3, .maxHeight = 0.9});
    if (guard && result.toString() == u"history"_s)
        co_await showHistory(guard, shown, clock, goal);
}

QCoro::Task<> GoalDetailSheet::showHistory(QWidget* context, BoundStore store, const Clock& clock, Goal goal)
{
    auto* history = new GoalHistoryView(store.worker(), clock, std::move(goal));
    bindToData(*history, store);
    co_await Overlay::show(context, history,
                           {.kind = Overlay::Kind::Sheet, .maxWidth = 640, .draggable = true, .minHeight = 0.4, .maxHeight = 0.9});
}

GoalTemplateSheet::GoalTemplateSheet(DatabaseWorker& store, const Clock& clock, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"goalTemplates"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 20);
    layout->setSpacing(10);
    auto* title = new QLabel(t(text::kGoalTemplates), this);
    setTextStyle(*title, TextStyle::Heading);
    Overlay::nameByTitle(*title);
    layout->addWidget(title);
    auto* subtitle = new QLabel(t(text::kTemplatesSubtitle), this);
    setTone(*subtitle, ColorRole::TextMuted);
    layout->addWidget(subtitle);
    for (const GoalTemplate& goalTemplate : goals::goalTemplates()) {
        auto* row = new QPushButton(this);
        row->setObjectName(u"templateRow"_s);
        row->setCursor(Qt::PointingHandCursor);
        const QString rowTitle = goals::templateTitle(goalTemplate.key);
        row->setAccessibleName(rowTitle);
        row->setMinimumHeight(64);
        row->setStyleSheet(u"#templateRow { background: %1; border: none; border-radius: 12px; text-align: left; }"
                           " #templateRow:hover { background: %2; }"_s.arg(
                               cssRgba(withOpacity(goalTemplate.color, 0.08)),
                               cssRgba(withOpacity(goalTemplate.color, 0.16))));
        auto* inner = new QHBoxLayout(row);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(12);
        auto* tile = new QLabel(row);
        tile->setFixedSize(40, 40);
        tile->setAlignment(Qt::AlignCenter);
        tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(cssRgba(goalTemplate.color)));
        tile->setPixmap(renderIconPixmap(goalTemplate.metricType == u"manual"_s ? IconName::Edit
                                                 : goalTemplate.targetType == u"decrease"_s ? IconName::Timer
                                                                                            : IconName::Flag,
                                                 themeColor(ColorRole::OnAccent), 22));
        inner->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(rowTitle, row);
        setTextStyle(*name, TextStyle::Strong);
        auto* summary = new QLabel(goals::templateSummary(goalTemplate), row);
        setTextStyle(*summary, TextStyle::Caption);
        setTone(*summary, ColorRole::TextMuted);
        texts->addWidget(name);
        texts->addWidget(summary);
        inner->addLayout(texts, 1);
        auto* add = new QLabel(row);
        add->setPixmap(renderIconPixmap(IconName::AddCircle, goalTemplate.color, 24));
        inner->addWidget(add);
        for (QLabel* label : row->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(row, &QPushButton::clicked, this, [this, goalTemplate, &store, &clock] {
            spawn(choose(store, clock, goalTemplate), u"goalTemplate"_s);
        });
        layout->addWidget(row);
        m_rows.append(row);
    }
    layout->addStretch(1);
}

QCoro::Task<> GoalTemplateSheet::choose(DatabaseWorker& store, const Clock& clock, GoalTemplate goalTemplate)
{
    QPointer<GoalTemplateSheet> self(this);
    QList<UsageType> categories;
    try {
        categories = (co_await store.run(UsageTypesQuestion{})).types;
    } catch (const std::exception& e) {
        logWorkFailure(u"Categories could not be read"_s, u"system"_s, e);
    }
    if (!self)
        co_return;
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish(QVariant::fromValue(goals::goalFromTemplate(goalTemplate, categories, clock.now())));
}

QCoro::Task<std::optional<Goal>> GoalTemplateSheet::show(QWidget* context, BoundStore store, const Clock& clock)
{
    auto* sheet = new GoalTemplateSheet(store.worker(), clock);
    bindToData(*sheet, store);
    const QVariant value = co_await Overlay::show(context, sheet,
                                                  {.kind = Overlay::Kind::Sheet, .maxWidth = 640, .draggable = true,
                                                   .minHeight = 0.3, .maxHeight = 0.8});
    if (!value.canConvert<Goal>())
        co_return std::nullopt;
    co_return value.value<Goal>();
}

} // namespace orvane
