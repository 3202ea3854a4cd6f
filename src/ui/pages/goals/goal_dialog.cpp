#include "ui/pages/goals/goal_dialog.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/chip.h"
#include "ui/kit/tab_order.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/labelled_field.h"
#include "ui/style/app_style.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QComboBox>
#include <QHash>
#include <QSignalBlocker>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct MetricEntry {
    const char16_t* type;
    Bi label;
    IconName icon;
};

constexpr MetricEntry kMetrics[] = {
    {u"category", text::kMetricCategory, IconName::Category}, {u"app", text::kMetricApp, IconName::GridView},
    {u"task", text::kMetricTask, IconName::CheckCircleOutlined}, {u"total", text::kMetricTotal, IconName::Timer},
    {u"manual", text::kMetricManual, IconName::Edit},
};

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextStyle(*label, TextStyle::CaptionStrong);
    setTone(*label, ColorRole::TextMuted);
    return label;
}

} // namespace

GoalDialog::GoalDialog(DatabaseWorker& store, const Clock& clock, std::optional<Goal> editing, QWidget* parent)
    : DialogForm(parent), m_store(store), m_clock(clock), m_editing(std::move(editing)),
      m_form(GoalForm::fromGoal(m_editing))
{
    setObjectName(u"goalDialog"_s);
    setTitle(t(m_editing ? text::kEditGoal : text::kCreateGoal));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    const LabelledField title = labelledField(t(text::kGoalTitle), QString(), 0, false, body);
    m_title = title.edit;
    m_title->setText(m_form.title);
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& value) {
        m_form.title = value;
        refresh();
    });
    layout->addWidget(title.box);

    layout->addWidget(sectionLabel(t(text::kDescriptionOptional), body));
    m_description = formTextArea(t(text::kDescriptionOptional), 2, body);
    m_description->setPlainText(m_form.description);
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_form.description = m_description->toPlainText(); });
    layout->addWidget(m_description);

    layout->addWidget(sectionLabel(t(text::kCondition), body));
    m_condition = new SegmentedButton({u"≥ "_s + t(text::kAtLeast), u"≤ "_s + t(text::kNoMoreThan)}, body);
    m_condition->setCurrentIndex(m_form.targetType == u"decrease"_s ? 1 : 0);
    connect(m_condition, &SegmentedButton::currentChanged, this,
            [this](int index) { m_form.targetType = index == 1 ? u"decrease"_s : u"increase"_s; });
    layout->addWidget(m_condition);

    layout->addWidget(sectionLabel(t(text::kMetricType), body));
    auto* metrics = new QWidget(body);
    auto* flow = new FlowLayout(8, 4, metrics);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MetricEntry& entry : kMetrics) {
        auto* chip = new Chip(t(entry.label), metrics);
        chip->setLeadingIcon(entry.icon);
        chip->setCheckable(true);
        const QString type = QString::fromUtf16(entry.type);
        chip->setChecked(type == m_form.metricType);
        connect(chip, &Chip::clicked, this, [this, type] { chooseMetric(type); });
        flow->addWidget(chip);
        m_metricChips.append(chip);
    }
    layout->addWidget(metrics);

    // The metric's choices: category chips or one item list, made once and filled with each metric's options.
    m_selector = new QWidget(body);
    auto* selector = new QVBoxLayout(m_selector);
    selector->setContentsMargins(0, 0, 0, 0);
    selector->setSpacing(6);
    m_categoriesLabel = sectionLabel(t(text::kSelectCategories), m_selector);
    selector->addWidget(m_categoriesLabel);
    m_categoryBox = new QWidget(m_selector);
    auto* chips = new FlowLayout(8, 4, m_categoryBox);
    chips->setContentsMargins(0, 0, 0, 0);
    selector->addWidget(m_categoryBox);
    m_itemLabel = sectionLabel(t(text::kRelatedItem), m_selector);
    selector->addWidget(m_itemLabel);
    m_item = new QComboBox(m_selector);
    m_item->setAccessibleName(t(text::kRelatedItem));
    m_item->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_item->setMinimumContentsLength(20);
    connect(m_item, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_form.metricKey = m_item->itemData(index).toString();
        refresh();
    });
    selector->addWidget(m_item);
    layout->addWidget(m_selector);

    m_targetLabel = sectionLabel(QString(), body);
    layout->addWidget(m_targetLabel);
    m_slider = new QSlider(Qt::Horizontal, body);
    m_slider->setAccessibleName(t(text::kTargetDuration));
    m_slider->setRange(1, 96); // 5 to 480 minutes in steps of 5
    m_slider->setValue(static_cast<int>(std::clamp(m_form.targetMinutes / 5.0, 1.0, 96.0)));
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        m_form.targetMinutes = step * 5.0;
        refresh();
    });
    layout->addWidget(m_slider);

    layout->addWidget(sectionLabel(t(text::kPeriod), body));
    m_period = new SegmentedButton({t(text::kDaily), t(text::kWeekly)}, body);
    m_period->setCurrentIndex(m_form.period == u"weekly"_s ? 1 : 0);
    connect(m_period, &SegmentedButton::currentChanged, this,
            [this](int index) { m_form.period = index == 1 ? u"weekly"_s : u"daily"_s; });
    layout->addWidget(m_period);

    m_hint = new QLabel(body);
    setTextStyle(*m_hint, TextStyle::Caption);
    setTone(*m_hint, ColorRole::Error);
    announceMessage(*m_hint);
    layout->addWidget(m_hint);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->setMinimumHeight(std::min(600, body->sizeHint().height() + 60)); // room for the chips to wrap
    content()->addWidget(scroll);
    setMaximumWidth(460);

    auto* cancel = addButton(t(text::kCancel), u"text"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    m_save = addButton(t(text::kSave), u"filled"_s, ColorRole::Accent);
    m_save->setObjectName(u"goalSave"_s);
    connect(m_save, &QPushButton::clicked, this, &GoalDialog::save);
    spawn(loadOptions(), u"goalDialogOptions"_s);
    refresh();
}

QCoro::Task<std::optional<Goal>> GoalDialog::show(QWidget* context, BoundStore store, const Clock& clock,
                                                  std::optional<Goal> editing)
{
    auto* dialog = new GoalDialog(store.worker(), clock, std::move(editing));
    bindToData(*dialog, store);
    const QVariant value = co_await Overlay::show(context, dialog, {.maxWidth = 480});
    if (!value.canConvert<Goal>())
        co_return std::nullopt;
    co_return value.value<Goal>();
}

void GoalDialog::chooseMetric(const QString& type)
{
    m_form.setMetricType(type);
    for (qsizetype i = 0; i < m_metricChips.size(); ++i)
        m_metricChips[i]->setChecked(QStringView(kMetrics[i].type) == type);
    spawn(loadOptions(), u"goalDialogOptions"_s);
    refresh();
}

QCoro::Task<> GoalDialog::loadOptions()
{
    const quint64 generation = ++m_optionsGeneration; // a quicker later choice of metric wins
    QPointer<GoalDialog> self(this);
    QList<MetricOption> options;
    try {
        GoalOptionsQuestion question{m_form.metricType, m_form.needsCategories()};
        options = (co_await m_store.run(std::move(question))).options;
    } catch (const std::exception& e) {
        logWorkFailure(u"Goal dialog options could not be read"_s, u"system"_s, e);
    }
    if (!self || generation != m_optionsGeneration)
        co_return;
    showOptions(options);
}

void GoalDialog::showOptions(const QList<MetricOption>& options)
{
    const bool categories = m_form.needsCategories() && !options.isEmpty();
    const bool items = !m_form.needsCategories() && !options.isEmpty();
    m_categoriesLabel->setVisible(categories);
    m_categoryBox->setVisible(categories);
    m_itemLabel->setVisible(items);
    m_item->setVisible(items);
    m_selector->setVisible(categories || items);

    // The chips of the categories still offered stay (with their focus); they take the options' order.
    QLayout* flow = m_categoryBox->layout();
    QHash<QString, Chip*> kept;
    for (Chip* chip : std::as_const(m_categoryChips)) {
        flow->removeWidget(chip);
        kept.insert(chip->property("optionKey").toString(), chip);
    }
    m_categoryChips.clear();
    for (const MetricOption& option : categories ? options : QList<MetricOption>{}) {
        Chip* chip = kept.take(option.key);
        if (!chip) {
            chip = new Chip(option.label, m_categoryBox);
            chip->setCheckable(true);
            chip->setProperty("optionKey", option.key);
            connect(chip, &Chip::toggled, this, [this, key = option.key](bool on) {
                m_form.setCategoryChosen(key, on);
                refresh();
            });
        }
        chip->setText(option.label);
        const QSignalBlocker quiet(chip);
        chip->setChecked(m_form.categories.contains(option.key));
        flow->addWidget(chip);
        m_categoryChips.append(chip);
    }
    for (Chip* gone : std::as_const(kept))
        gone->deleteLater();

    const QSignalBlocker quiet(m_item);
    m_item->clear();
    for (const MetricOption& option : items ? options : QList<MetricOption>{})
        m_item->addItem(option.label, option.key);
    m_item->setCurrentIndex(m_form.metricKey ? m_item->findData(*m_form.metricKey) : -1);
    chainTabStops({m_metricChips.last(), m_selector, m_slider}); // the chips, made now, where they stand
}

void GoalDialog::refresh()
{
    m_targetLabel->setText(t(text::kTargetDuration) + u": "_s
                           + goals::formatMinutes(static_cast<qint64>(m_form.targetMinutes)));
    m_save->setEnabled(m_form.canSave());
    QString hint;
    if (!m_form.title.trimmed().isEmpty() && !m_form.canSave())
        hint = t(m_form.needsCategories() ? text::kChooseCategory : text::kChooseItem);
    setAnnouncedText(*m_hint, hint);
    m_hint->setVisible(!hint.isEmpty());
}

void GoalDialog::save()
{
    if (!m_form.canSave())
        return;
    close(QVariant::fromValue(m_form.toGoal(m_editing, m_clock.now())));
}

} // namespace orvane
