#include "ui/pages/goals/goals_page.h"

#include "core/clock.h"
#include "core/spawn.h"
#include "ui/kit/centred_column.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/chip.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/working_control.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/goals/goal_sheets.h"
#include "ui/pages/goals/goal_suggestions.h"
#include "ui/kit/overlay.h"
#include "ui/kit/page_state_view.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr char kGoalMime[] = "application/x-orvane-goal-position";

struct FilterEntry {
    goals::GoalFilter filter;
    Bi label;
    const char16_t* prefix;
    std::optional<IconName> icon;
};

const FilterEntry kFilters[] = {
    {goals::GoalFilter::All, text::kFilterAll, u"", std::nullopt},
    {goals::GoalFilter::Achieved, text::kAchieved, u"", IconName::CheckCircleOutlined},
    {goals::GoalFilter::InProgress, text::kInProgress, u"", IconName::Timer},
    {goals::GoalFilter::AtLeast, text::kAtLeast, u"≥ ", std::nullopt},
    {goals::GoalFilter::NoMoreThan, text::kNoMoreThan, u"≤ ", std::nullopt},
    {goals::GoalFilter::Daily, text::kDaily, u"", std::nullopt},
    {goals::GoalFilter::Weekly, text::kWeekly, u"", std::nullopt},
};

bool sameEvaluation(const std::optional<GoalEvaluation>& a, const std::optional<GoalEvaluation>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->actualMinutes == b->actualMinutes && a->targetMinutes == b->targetMinutes && a->progress == b->progress
        && a->achieved == b->achieved;
}

bool sameGoalRow(const GoalListRow& a, const GoalListRow& b)
{
    return a.goal.toMap() == b.goal.toMap() && sameEvaluation(a.evaluation, b.evaluation);
}

void stylePillButton(QPushButton* button, IconName icon, bool filled)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(renderIconPixmap(icon, themeColor(filled ? ColorRole::OnAccent : ColorRole::Accent), 18)));
    button->setMinimumHeight(40);
    button->setProperty("buttonStyle", filled ? u"pillFilled"_s : u"pillOutlined"_s);
}

QPushButton* pillButton(const QString& text, IconName icon, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    stylePillButton(button, icon, filled);
    return button;
}

} // namespace

GoalRow::GoalRow(GoalCard* card, int position, QWidget* parent) : QWidget(parent), m_card(card), m_position(position)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* handle = new QLabel(this);
    handle->setObjectName(u"dragHandle"_s);
    handle->setCursor(Qt::SizeAllCursor);
    handle->setFixedWidth(24);
    handle->installEventFilter(this);
    m_handle = handle;
    labelHandle();
    layout->addWidget(handle);
    card->setParent(this);
    layout->addWidget(card, 1);
    card->installEventFilter(this);
}

void GoalRow::labelHandle()
{
    m_handle->setAccessibleName(t(text::kDragToReorder));
    m_handle->setToolTip(t(text::kDragToReorder));
    QColor faded = palette().color(QPalette::WindowText);
    faded.setAlphaF(0.45);
    m_handle->setPixmap(renderIconPixmap(IconName::DragIndicator, faded, 20));
}

void GoalRow::setGoal(const Goal& goal, std::optional<GoalEvaluation> evaluation)
{
    labelHandle();
    m_card->setGoal(goal, std::move(evaluation));
}

void GoalRow::resetSwipe()
{
    m_offset = 0;
    m_swiping = false;
    m_press.reset();
    m_card->move(m_handle->geometry().right() + 1 + layout()->spacing(), m_card->y());
    layout()->invalidate();
    layout()->activate();
    update();
}

void GoalRow::startDrag()
{
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kGoalMime), QByteArray::number(m_position));
    drag->setMimeData(mime);
    drag->setPixmap(m_card->grab());
    drag->exec(Qt::MoveAction);
}

bool GoalRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle) {
        if (event->type() == QEvent::MouseButtonPress) {
            startDrag();
            return true;
        }
        return false;
    }
    if (watched != m_card)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            m_press = e->globalPosition();
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_press)
            return false;
        const qreal dx = e->globalPosition().x() - m_press->x();
        const qreal towardsStart = layoutDirection() == Qt::RightToLeft ? dx : -dx;
        if (!m_swiping && towardsStart > QApplication::startDragDistance())
            m_swiping = true;
        if (m_swiping) {
            m_offset = std::max<qreal>(0, towardsStart);
            const int home = m_handle->geometry().right() + 1 + layout()->spacing();
            m_card->move(layoutDirection() == Qt::RightToLeft ? home + int(m_offset) : home - int(m_offset), m_card->y());
            update();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_swiping) {
            m_press.reset();
            return false;
        }
        const bool away = m_offset > m_card->width() * 0.4;
        m_press.reset();
        m_swiping = false;
        if (away)
            emit swipedAway();
        else
            resetSwipe();
        return true;
    }
    default:
        return false;
    }
}

void GoalRow::paintEvent(QPaintEvent*)
{
    if (m_offset <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = hueColor(Hue::Red);
    QColor tint = red;
    tint.setAlphaF(0.15);
    const QRect behind = QRect(m_handle->geometry().right() + 1 + layout()->spacing(), 0, 0, height()).adjusted(0, 0, width(), 0);
    QPainterPath path;
    path.addRoundedRect(QRectF(behind).intersected(QRectF(rect())), 12, 12);
    painter.fillPath(path, tint);
    const int icon = 22;
    painter.drawPixmap(width() - icon - 16, (height() - icon) / 2, renderIcon(IconName::Delete, red, icon, devicePixelRatioF()));
}

GoalsPage::GoalsPage(GoalsContext context, QWidget* parent)
    : QWidget(parent), m_store(context.store), m_clock(context.clock), m_providers(std::move(context.providers)),
      m_suggestions(std::move(context.suggestions)), m_aiAccount(std::move(context.aiAccount)),
      m_model([](const GoalListRow& row) { return row.goal.id.value_or(QString()); }, sameGoalRow)
{
    setObjectName(u"goalsPage"_s);
    setAcceptDrops(true);
    build();
    connect(m_providers.list.get(), &ProviderBase::changed, this, &GoalsPage::render);
    connect(m_providers.progress.get(), &ProviderBase::changed, this, &GoalsPage::render);
    render();
}

void GoalsPage::build()
{
    const ThemeColors& c = AppStyle::colors(*this);
    auto* title = new QLabel(t(text::kGoalsTitle), this);
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title); // the sheet's name where Home shows the page in one
    auto* suggest = new IconButton(IconName::AutoAwesome, 20, t(text::kAiSuggestions), this);
    suggest->setObjectName(u"aiSuggestionsButton"_s);
    suggest->setVisible(bool(m_suggestions));
    connect(suggest, &QToolButton::clicked, this, [this] { spawn(showAiSuggestions(), u"goalSuggestions"_s); });
    auto* templates = new IconButton(IconName::GridView, 20, t(text::kGoalTemplates), this);
    templates->setObjectName(u"goalTemplatesButton"_s);
    connect(templates, &QToolButton::clicked, this, [this] { spawn(createFromTemplate(), u"goalTemplates"_s); });
    auto* create = new IconButton(IconName::Add, 22, t(text::kCreateGoal), this);
    create->setObjectName(u"createGoalButton"_s);
    connect(create, &QToolButton::clicked, this, [this] { spawn(createGoal(), u"createGoal"_s); });
    auto* back = new IconButton(IconName::ArrowBack, 20, t(text::kBackFromGoals), this);
    back->setObjectName(u"goalsBack"_s);
    back->hide();
    connect(back, &QToolButton::clicked, this, [this] {
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish();
    });
    m_back = back;
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 16, 6);
    header->addWidget(back);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(suggest);
    header->addWidget(templates);
    header->addWidget(create);

    m_stack = new PageStateView(this);
    m_stack->errorIcon()->setPixmap(renderIconPixmap(IconName::ErrorOutline, c.error, 48));
    m_stack->errorLayout()->setSpacing(12);
    m_errorText = m_stack->errorText();
    m_errorText->setObjectName(u"goalsError"_s);
    m_stack->retryButton()->setObjectName(u"goalsRetry"_s);
    stylePillButton(m_stack->retryButton(), IconName::Refresh, false);
    connect(m_stack, &PageStateView::retryRequested, this, [this] { m_providers.list->invalidate(); });

    auto* flag = new QLabel;
    QColor faded = c.onSurfaceVariant;
    faded.setAlphaF(0.5);
    flag->setPixmap(renderIconPixmap(IconName::FlagOutlined, faded, 72));
    auto* emptyTitle = new QLabel(t(text::kNoGoalsYet));
    setTextStyle(*emptyTitle, TextStyle::Heading);
    auto* emptyHint = new QLabel(t(text::kCreateFirstGoal));
    setTone(*emptyHint, ColorRole::TextMuted);
    auto* emptyCreate = pillButton(t(text::kCreateGoal), IconName::Add, true, nullptr);
    connect(emptyCreate, &QPushButton::clicked, this, [this] { spawn(createGoal(), u"createGoal"_s); });
    auto* emptyTemplate = pillButton(t(text::kFromTemplate), IconName::GridView, false, nullptr);
    connect(emptyTemplate, &QPushButton::clicked, this, [this] { spawn(createFromTemplate(), u"goalTemplates"_s); });
    m_stack->setEmptyView(centredColumn({flag, emptyTitle, emptyHint, emptyCreate, emptyTemplate}, m_stack, 12));

    auto* goalsView = new QWidget(m_stack);
    auto* goalsLayout = new QVBoxLayout(goalsView);
    goalsLayout->setContentsMargins(0, 0, 0, 0);
    goalsLayout->setSpacing(0);
    auto* chipScroll = new QScrollArea(goalsView);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the wheel scrolls it sideways
    chipScroll->viewport()->installEventFilter(this);
    m_chipScroll = chipScroll;
    chipScroll->setFixedHeight(48);
    chipScroll->setWidgetResizable(true);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(16, 8, 16, 8);
    chipRow->setSpacing(8);
    for (const FilterEntry& entry : kFilters) {
        auto* chip = new Chip(QString::fromUtf16(entry.prefix) + t(entry.label), chips);
        chip->setLeadingIcon(entry.icon);
        chip->setCheckable(true);
        connect(chip, &Chip::clicked, this, [this, filter = entry.filter] { chooseFilter(filter); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    chipScroll->setWidget(chips);
    goalsLayout->addWidget(chipScroll);

    m_listStack = new QStackedWidget(goalsView);
    m_rowList = new VirtualRowList(m_model, [this](int row, QWidget* parent) {
        QWidget* goalRow = buildRow(row);
        goalRow->setParent(parent);
        return goalRow;
    }, m_listStack);
    // A changed goal's card shows it in place, also while minutes are typed into its quick log.
    m_rowList->setUpdateHook([this](QWidget* goalRow, int index) {
        const GoalListRow& row = m_model.rowAt(index);
        static_cast<GoalRow*>(goalRow)->setGoal(row.goal, row.evaluation);
    });
    m_rowList->setPlacedHook([](QWidget* goalRow, int index) { static_cast<GoalRow*>(goalRow)->setPosition(index); });
    m_rowList->setMargins({16, 8, 16, 80});
    m_rowList->setSpacing(8);
    m_listStack->addWidget(m_rowList);
    auto* noMatch = new QLabel(t(text::kNoMatchingGoals));
    setTone(*noMatch, ColorRole::TextMuted);
    m_listStack->addWidget(centredColumn({noMatch}, m_listStack, 12));
    goalsLayout->addWidget(m_listStack, 1);
    m_stack->setDataView(goalsView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_stack, 1);

    m_fab = new QPushButton(this);
    m_fab->setObjectName(u"goalFab"_s);
    m_fab->setAccessibleName(t(text::kCreateGoal));
    m_fab->setToolTip(t(text::kCreateGoal));
    m_fab->setCursor(Qt::PointingHandCursor);
    m_fab->setIcon(QIcon(renderIconPixmap(IconName::Add, themeColor(ColorRole::OnAccent), 26)));
    m_fab->setIconSize(QSize(26, 26));
    m_fab->setFixedSize(56, 56);
    m_fab->setProperty("buttonStyle", u"fab"_s);
    connect(m_fab, &QPushButton::clicked, this, [this] { spawn(createGoal(), u"createGoal"_s); });
}

void GoalsPage::setClosable(bool closable)
{
    m_back->setVisible(closable);
}

GoalsPage::View GoalsPage::view() const
{
    return static_cast<View>(m_stack->state());
}

QList<Goal> GoalsPage::shownGoals() const
{
    const auto& list = m_providers.list->state();
    if (!list.hasValue())
        return {};
    const auto& progress = m_providers.progress->state();
    return goals::applyFilter(*list.value(), progress.hasValue() ? *progress.value() : GoalEvaluations{}, m_filter);
}

void GoalsPage::render()
{
    const auto& list = m_providers.list->state();
    m_fab->setVisible(list.hasValue() && !list.value()->isEmpty());
    m_fab->raise();
    if (list.hasError()) {
        m_errorText->setToolTip(plainTooltip(list.error()));
        m_stack->showError(t(text::kGoalsLoadFailed));
        return;
    }
    if (!list.hasValue()) {
        m_stack->showLoading();
        return;
    }
    if (list.value()->isEmpty()) {
        m_stack->showEmpty();
        return;
    }
    m_stack->showData();
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(kFilters[i].filter == m_filter);

    const auto& progressState = m_providers.progress->state();
    const GoalEvaluations progress = progressState.hasValue() ? *progressState.value() : GoalEvaluations{};
    const QList<Goal> shown = shownGoals();
    QList<GoalListRow> rows;
    rows.reserve(shown.size());
    for (const Goal& goal : shown) {
        const auto entry = progress.constFind(goal.id.value_or(QString()));
        rows.append({goal, entry != progress.constEnd() ? std::optional(*entry) : std::nullopt});
    }
    m_model.setRows(std::move(rows));
    m_listStack->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

QWidget* GoalsPage::buildRow(int index)
{
    const GoalListRow& row = m_model.rowAt(index);
    const QString id = row.goal.id.value_or(QString());
    auto* card = new GoalCard(row.goal, row.evaluation, true);
    auto* goalRow = new GoalRow(card, index);
    connect(card, &GoalCard::tapped, this, [this, id] { spawn(openDetail(id), u"goalDetail"_s); });
    connect(card, &GoalCard::logged, this, [this, id](qint64 minutes) { logMinutes(id, minutes); });
    connect(goalRow, &GoalRow::swipedAway, this, [this, id] { spawn(swipeDelete(id), u"deleteGoal"_s); });
    connect(card, &GoalCard::deleteRequested, this, [this, id] { spawn(swipeDelete(id), u"deleteGoal"_s); });
    return goalRow;
}

QList<GoalCard*> GoalsPage::cards() const
{
    QList<GoalCard*> cards;
    for (QWidget* goalRow : m_rowList->rowWidgets())
        cards.append(static_cast<GoalRow*>(goalRow)->card());
    return cards;
}

bool GoalsPage::noMatchShown() const
{
    return view() == View::Goals && m_listStack->currentIndex() == 1;
}

GoalRow* GoalsPage::rowFor(const QString& goalId) const
{
    const int index = m_model.rowOf(goalId);
    return index < 0 ? nullptr : static_cast<GoalRow*>(m_rowList->widgetAt(index));
}

void GoalsPage::chooseFilter(goals::GoalFilter filter)
{
    m_filter = goals::toggledFilter(m_filter, filter);
    render();
}

void GoalsPage::dropGoal(int from, int to)
{
    const auto& list = m_providers.list->state();
    if (!list.hasValue())
        return;
    const std::optional<QList<Goal>> order = goals::reordered(*list.value(), shownGoals(), from, to);
    if (!order)
        return;
    spawn(reportFailure(m_providers.list->reorderGoals(*order), t(text::kGoalReorderFailed)), u"reorderGoals"_s);
}

QCoro::Task<bool> GoalsPage::reportFailure(QCoro::Task<> write, QString prefix)
{
    QPointer self(this);
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        if (!self)
            throw;
        SnackBar::error(this, prefix, e);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> GoalsPage::createGoal()
{
    const BoundStore store(m_store, u"goal editor"_s);
    co_await storeNewGoal(store, GoalDialog::show(this, store, m_clock));
}

QCoro::Task<> GoalsPage::createFromTemplate()
{
    const BoundStore store(m_store, u"goal template"_s);
    co_await storeNewGoal(store, GoalTemplateSheet::show(this, store, m_clock));
}

QCoro::Task<> GoalsPage::showAiSuggestions()
{
    if (!m_suggestions)
        co_return;
    if (m_aiAccount && !m_aiAccount()) {
        SnackBar::show(this, {t(text::kAiNeedsAccount)});
        co_return;
    }
    QPointer self(this);
    QPointer<Overlay> progress = Overlay::open(this, analyzingCard(), {.dismissible = false, .maxWidth = 360});
    const auto closeProgress = [&progress] {
        if (progress && !progress->isFinished())
            progress->finish();
    };
    // The suggestions are made of the data of now: once it is cleared, none of them is saved.
    const BoundStore asked(m_store, u"goal suggestion"_s);
    try {
        const QList<GoalSuggestion> suggestions = co_await m_suggestions();
        if (!self)
            co_return;
        closeProgress();
        if (suggestions.isEmpty()) {
            SnackBar::show(this, {t(text::kNoSuggestions)});
            co_return;
        }
        auto* form = new GoalSuggestionsForm(suggestions);
        const BoundStore store = bindToData(*form, asked);
        const QVariant chosen = co_await Overlay::show(this, form, {.maxWidth = 480});
        if (!self || !chosen.isValid() || chosen.toInt() < 0 || chosen.toInt() >= suggestions.size())
            co_return;
        Goal suggested = goals::goalFromSuggestion(suggestions[chosen.toInt()], m_clock.now());
        co_await m_providers.list->createGoal(store, std::move(suggested));
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        closeProgress();
        SnackBar::error(this, t(text::kNoSuggestions) + u": "_s, e);
    }
}

QCoro::Task<> GoalsPage::storeNewGoal(BoundStore store, QCoro::Task<std::optional<Goal>> chosen)
{
    QPointer self(this);
    const std::optional<Goal> goal = co_await std::move(chosen);
    if (!self || !goal)
        co_return;
    try {
        Goal fresh = *goal;
        co_await m_providers.list->createGoal(store, std::move(fresh));
    } catch (const std::exception& e) {
        SnackBar::error(self, t(text::kGoalSaveFailed), e);
    }
}

QCoro::Task<> GoalsPage::openDetail(QString goalId)
{
    const auto& list = m_providers.list->state();
    if (!list.hasValue())
        co_return;
    for (const Goal& goal : *list.value()) {
        if (goal.id != goalId)
            continue;
        const auto& progress = m_providers.progress->state();
        std::optional<GoalEvaluation> evaluation;
        if (progress.hasValue() && progress.value()->contains(goalId))
            evaluation = progress.value()->value(goalId);
        // The providers are shared with the sheet, so that a page leaving meanwhile cannot pull them away.
        const GoalProviders keep = m_providers;
        co_await GoalDetailSheet::show(this, m_store, m_clock, *keep.list, goal, evaluation);
        co_return;
    }
}

QCoro::Task<> GoalsPage::swipeDelete(QString goalId)
{
    QPointer self(this);
    const BoundStore store(m_store, u"goal deletion"_s);
    const bool yes = co_await confirmGoalDelete(this, store);
    if (!self)
        co_return;
    GoalRow* row = rowFor(goalId);
    if (!yes) {
        if (row)
            row->resetSwipe();
        co_return;
    }
    if (row)
        row->hide();
    QPointer<GoalRow> shownRow(row);
    try {
        co_await m_providers.list->deleteGoal(store, goalId);
    } catch (const std::exception& e) {
        row = self ? shownRow.data() : nullptr;
        if (row) {
            row->resetSwipe();
            row->show();
        }
        SnackBar::error(self, t(text::kGoalDeleteFailed), e, u"Goal could not be deleted"_s);
    }
}

void GoalsPage::logMinutes(const QString& goalId, qint64 minutes)
{
    const int index = m_model.rowOf(goalId);
    if (index < 0)
        return;
    const Goal& goal = m_model.rowAt(index).goal;
    if (const qint64 maximum = goals::quickLogMaximum(goal); minutes > maximum) {
        SnackBar::show(this, {text::quickLogAboveLimit(maximum, goal.isWeekly()), SnackMessage::Kind::Error});
        return;
    }
    spawn(logTypedMinutes(goalId, minutes), u"logGoalMinutes"_s);
}

// The typed minutes stay in their field until they are stored, so that after a refusal (a locked store, say) the
// user presses Return again. The card may be made anew meanwhile: its field is looked up again afterwards.
QCoro::Task<> GoalsPage::logTypedMinutes(QString goalId, qint64 minutes)
{
    QPointer self(this);
    const QPointer<QLineEdit> typedInto = quickLogField(goalId);
    if (typedInto)
        setWorking(*typedInto, true);
    QCoro::Task<> write = m_providers.progress->logManualProgress(goalId, minutes);
    const bool stored = co_await reportFailure(std::move(write), t(text::kGoalLogFailed));
    if (typedInto)
        setWorking(*typedInto, false);
    if (!self || !stored)
        co_return;
    if (QLineEdit* field = quickLogField(goalId))
        field->clear();
}

QLineEdit* GoalsPage::quickLogField(const QString& goalId) const
{
    const GoalRow* goalRow = rowFor(goalId);
    const QuickLogInput* log = goalRow ? goalRow->card()->quickLog() : nullptr;
    return log ? log->field() : nullptr;
}

void GoalsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange && event->type() != QEvent::PaletteChange)
        return;
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setText(QString::fromUtf16(kFilters[i].prefix) + t(kFilters[i].label));
    m_model.refreshAll(); // the cards are drawn again in the new words and colours, keeping what was typed
}

bool GoalsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chipScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = m_chipScroll->horizontalScrollBar();
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GoalsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fab->move(width() - m_fab->width() - 24, height() - m_fab->height() - 24);
    m_fab->raise();
}

void GoalsPage::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kGoalMime)))
        event->acceptProposedAction();
}

void GoalsPage::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kGoalMime)))
        event->acceptProposedAction();
}

int GoalsPage::dropPosition(QPoint pagePos) const
{
    const QList<GoalCard*> shown = cards();
    int position = 0;
    for (GoalCard* card : shown) {
        const QWidget* row = card->parentWidget();
        const QPoint centre = row->mapTo(this, QPoint(0, row->height() / 2));
        if (pagePos.y() < centre.y())
            return position;
        ++position;
    }
    return position;
}

void GoalsPage::dropEvent(QDropEvent* event)
{
    const QByteArray data = event->mimeData()->data(QString::fromLatin1(kGoalMime));
    if (data.isEmpty())
        return;
    event->acceptProposedAction();
    const int from = data.toInt();
    int to = dropPosition(event->position().toPoint());
    // The position between rows is where the goal lands: below its own place it counts past itself.
    const int count = static_cast<int>(cards().size());
    if (to >= count)
        to = count;
    QPointer self(this);
    QMetaObject::invokeMethod(this, [self, from, to] {
        if (self)
            self->dropGoal(from, to);
    }, Qt::QueuedConnection);
}

} // namespace orvane
