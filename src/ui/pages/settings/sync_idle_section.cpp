#include "ui/pages/settings/sync_idle_section.h"

#include "core/failure_log.h"
#include "core/spawn.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/exempt_apps_dialog.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

SyncIdleSection::SyncIdleSection(DatabaseWorker& store, const Clock& clock, UsageAggregator* aggregator,
                                 CloudSyncControl* sync, QWidget* parent)
    : QWidget(parent), m_state(new SyncIdleState(store, aggregator, sync, this)), m_clock(clock),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    build();
    connect(m_state, &SyncIdleState::changed, this, &SyncIdleSection::scheduleRender);
    render();
}

template<typename W>
W* SyncIdleSection::shown(W* widget) const
{
    return widget->isVisibleTo(this) ? widget : nullptr;
}

SwitchRow* SyncIdleSection::cloudSyncRow() const { return shown(m_cloudSync); }
QComboBox* SyncIdleSection::intervalChoice() const { return shown(m_interval); }
SwitchRow* SyncIdleSection::idleRow() const { return shown(m_idle); }
QSlider* SyncIdleSection::thresholdSlider() const { return shown(m_threshold); }
QLabel* SyncIdleSection::thresholdLabel() const { return shown(m_thresholdValue); }
QAbstractButton* SyncIdleSection::exemptRow() const { return shown(m_exemptRow); }
QPushButton* SyncIdleSection::presetsButton() const { return shown(m_presets); }

void SyncIdleSection::scheduleRender()
{
    // Deferred, and not while the slider's steps are being stored, so that a drag is not moved under the mouse.
    if (m_thresholdWrites > 0 || m_renderPending)
        return;
    m_renderPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_renderPending = false;
            render();
        },
        Qt::QueuedConnection);
}

void SyncIdleSection::run(QCoro::Task<> write, std::function<void()> done)
{
    spawn(runWrite(std::move(write), std::move(done)), u"syncIdleSave"_s);
}

QCoro::Task<> SyncIdleSection::runWrite(QCoro::Task<> write, std::function<void()> done)
{
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && done)
        done();
    if (failure) {
        SnackBar::error(self, t(tx::kSaveFailed), failure, u"Sync and idle preference could not be saved"_s);
        if (self)
            scheduleRender(); // the controls go back to the stored values
    }
}

void SyncIdleSection::build()
{
    m_failed = plainLabel(QString(), this, {.style = TextStyle::Body, .role = ColorRole::TextMuted});
    m_layout->addWidget(m_failed, 0, Qt::AlignCenter);
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_syncTitle = plainLabel(QString(), m_content, {.style = TextStyle::Heading}));
    column->addWidget(m_syncSubtitle = plainLabel(QString(), m_content, {.style = TextStyle::Label, .role = ColorRole::TextMuted}));
    column->addWidget(themeDivider(m_content));

    // Cloud sync: only a signed-in user with a sync service can switch it. The switch shows the choice at once
    // and goes back, with a message, when the service fails to carry it out.
    m_cloudSync = new SwitchRow(QString(), QString(), false, m_content);
    connect(m_cloudSync, &SwitchRow::toggled, this, [this](bool on) {
        QPointer self(this);
        spawn([](QPointer<SyncIdleSection> section, bool wanted) -> QCoro::Task<> {
            try {
                co_await section->m_state->setCloudSyncEnabled(wanted);
            } catch (const std::exception& e) {
                const bool enableFailed = section && !section->m_state->isCloudSyncEnabled();
                SnackBar::error(section, t(enableFailed ? tx::kCloudSyncOnFailed : tx::kCloudSyncOffFailed), e,
                                u"Cloud sync switch failed"_s);
            }
        }(self, on),
              u"toggleCloudSync"_s);
    });
    column->addWidget(m_cloudSync);

    m_intervalRow = new QWidget(m_content);
    auto* row = new QHBoxLayout(m_intervalRow);
    row->setContentsMargins(0, 6, 0, 6);
    row->addWidget(m_intervalTitle = plainLabel(QString(), m_intervalRow, {.style = TextStyle::Body}), 1);
    m_interval = new QComboBox(m_intervalRow);
    for (int seconds : SyncIdleState::kIntervalChoices)
        m_interval->addItem(QString(), seconds);
    connect(m_interval, &QComboBox::activated, this, [this](int index) {
        const int seconds = m_interval->itemData(index).toInt();
        run(m_state->setSyncInterval(seconds));
    });
    row->addWidget(m_interval);
    column->addWidget(m_intervalRow);
    column->addSpacing(8);
    column->addWidget(themeDivider(m_content));
    column->addSpacing(8);
    buildIdlePart(column);
}

void SyncIdleSection::buildIdlePart(QVBoxLayout* column)
{
    column->addWidget(m_idleTitle = plainLabel(QString(), m_content, {.style = TextStyle::Heading}));
    column->addWidget(m_idleSubtitle = plainLabel(QString(), m_content, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    m_idle = new SwitchRow(QString(), QString(), false, m_content);
    connect(m_idle, &SwitchRow::toggled, this, [this](bool on) { run(m_state->setIdleDetectionEnabled(on)); });
    column->addWidget(m_idle);

    // Shown while idle detection is on.
    m_idlePart = new QWidget(m_content);
    auto* part = new QVBoxLayout(m_idlePart);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(4);
    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(m_thresholdTitle = plainLabel(QString(), m_idlePart, {.style = TextStyle::Body}), 1);
    m_thresholdValue =
        plainLabel(QString(), m_idlePart, {.style = TextStyle::Strong, .role = ColorRole::Accent});
    thresholdRow->addWidget(m_thresholdValue);
    part->addLayout(thresholdRow);
    m_threshold = new QSlider(Qt::Horizontal, m_idlePart);
    m_threshold->setRange(SyncIdleState::kMinThreshold, SyncIdleState::kMaxThreshold);
    m_threshold->setSingleStep(1);
    m_threshold->setPageStep(1);
    // Each step is stored at once; the slider keeps a drag and the keyboard focus, and only its value label
    // follows.
    connect(m_threshold, &QSlider::valueChanged, this, [this](int minutes) {
        m_thresholdValue->setText(tx::minutes(minutes));
        ++m_thresholdWrites;
        run(m_state->setIdleThresholdMinutes(minutes), [this] {
            if (--m_thresholdWrites > 0)
                return;
            if (m_threshold->value() != m_state->idleThresholdMinutes()) { // not stored: back to what is
                const QSignalBlocker quiet(m_threshold);
                m_threshold->setValue(m_state->idleThresholdMinutes());
            }
            m_thresholdValue->setText(tx::minutes(m_state->idleThresholdMinutes()));
        });
    });
    part->addWidget(m_threshold);
    part->addWidget(m_thresholdHint = plainLabel(QString(), m_idlePart, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    part->addWidget(themeDivider(m_idlePart));

    m_exemptRow = new RowButton(QString(), m_idlePart);
    auto* row = new QHBoxLayout(m_exemptRow);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    m_exemptIcon = new QLabel(m_exemptRow);
    row->addWidget(m_exemptIcon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_exemptTitle = plainLabel(QString(), m_exemptRow, {.style = TextStyle::Body}));
    m_exemptCount = plainLabel(QString(), m_exemptRow, {.style = TextStyle::Caption, .wrap = true, .role = ColorRole::TextMuted});
    texts->addWidget(m_exemptCount);
    row->addLayout(texts, 1);
    m_exemptChevron = new QLabel(m_exemptRow);
    row->addWidget(m_exemptChevron);
    connect(m_exemptRow, &QAbstractButton::clicked, this, [this] { spawn(openExemptApps(), u"openExemptApps"_s); });
    part->addWidget(m_exemptRow);

    m_presets = new QPushButton(m_idlePart);
    m_presets->setObjectName(u"idlePresets"_s);
    followTheme(*m_presets, [this] { m_presets->setIcon(pathIcon(icon_path::kMagicWand, themeColor(ColorRole::Accent))); });
    connect(m_presets, &QPushButton::clicked, this, [this] {
        run(m_state->useSystemPresets(),
            [this] { SnackBar::show(this, {t(tx::kAddedPresets), SnackMessage::Kind::Success}); });
    });
    part->addWidget(m_presets, 0, Qt::AlignLeft);
    column->addWidget(m_idlePart);
}

void SyncIdleSection::render()
{
    const bool failed = m_state->loadFailed();
    m_failed->setText(t(tx::kOperationFailed));
    m_failed->setVisible(failed);
    m_content->setVisible(!failed);
    if (failed)
        return;
    const QColor grey = greyText(*this);
    const auto showIcon = [](QLabel* label, const QPixmap& icon) {
        label->setPixmap(icon);
        label->setFixedSize(icon.deviceIndependentSize().toSize());
    };

    m_syncTitle->setText(t(tx::kSyncAndData));
    m_syncSubtitle->setText(t(tx::kSyncAndDataSubtitle));
    const bool canToggle = m_state->canToggleCloudSync();
    m_cloudSync->setTexts(t(tx::kCloudSync), t(canToggle ? tx::kCloudSyncSubtitle : tx::kSignInToSync));
    m_cloudSync->setOn(m_state->isCloudSyncEnabled());
    m_cloudSync->toggle()->setEnabled(canToggle);
    m_intervalRow->setVisible(m_state->isCloudSyncEnabled());
    m_intervalTitle->setText(t(tx::kSyncInterval));
    m_interval->setAccessibleName(t(tx::kSyncInterval));
    for (int i = 0; i < m_interval->count(); ++i)
        m_interval->setItemText(i, tx::minutes(m_interval->itemData(i).toInt() / 60));
    m_interval->setCurrentIndex(m_interval->findData(m_state->shownIntervalChoice()));

    m_idleTitle->setText(t(tx::kIdleDetection));
    m_idleSubtitle->setText(t(tx::kIdleDetectionSubtitle));
    m_idle->setTexts(t(tx::kEnableIdleDetection), t(tx::kEnableIdleDetectionSubtitle));
    m_idle->setOn(m_state->idleDetectionEnabled());
    m_idlePart->setVisible(m_state->idleDetectionEnabled());
    m_thresholdTitle->setText(t(tx::kIdleThreshold));
    m_threshold->setAccessibleName(t(tx::kIdleThreshold));
    {
        const QSignalBlocker quiet(m_threshold); // showing the stored value writes nothing
        m_threshold->setValue(std::clamp(m_state->idleThresholdMinutes(), SyncIdleState::kMinThreshold,
                                         SyncIdleState::kMaxThreshold));
    }
    m_thresholdValue->setText(tx::minutes(m_state->idleThresholdMinutes()));
    m_thresholdHint->setText(t(tx::kIdleThresholdHint));

    const int count = static_cast<int>(m_state->exemptApps().size());
    m_exemptRow->setAccessibleName(t(tx::kExemptApps));
    showIcon(m_exemptIcon, renderIconPath(icon_path::kApps, grey, 22, 2.0));
    m_exemptTitle->setText(t(tx::kExemptApps));
    m_exemptCount->setText(count == 0 ? t(tx::kNoExemptApps) : tx::appCount(count));
    showIcon(m_exemptChevron, renderIconPath(icon_path::kChevronRight, grey, 20, 2.0));
    m_presets->setText(t(tx::kUseSystemPresets));
    m_presets->setVisible(count == 0);
}

QCoro::Task<> SyncIdleSection::openExemptApps()
{
    QPointer self(this);
    const BoundStore shown(m_state->store(), u"exempt apps"_s); // as the candidates are read
    ExemptCandidates candidates;
    try {
        candidates = co_await m_state->loadExemptCandidates(m_clock);
    } catch (const std::exception& e) {
        logWorkFailure(u"Exempt apps could not be read"_s, u"system"_s, e);
        co_return;
    }
    if (!self)
        co_return;
    // Named before the wait: g++ 12 mishandles temporaries with captures inside a co_await expression.
    ExemptAppsDialog::SaveAction save = [guard = QPointer<SyncIdleState>(m_state), shown](QStringList list) {
        if (!guard)
            throw std::runtime_error("The settings page was closed");
        return guard->setExemptApps(shown, std::move(list));
    };
    ExemptSelection selection(std::move(candidates), m_state->exemptApps());
    co_await ExemptAppsDialog::showFor(this, shown, std::move(selection), std::move(save));
}

void SyncIdleSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        scheduleRender();
}

} // namespace orvane::settings
