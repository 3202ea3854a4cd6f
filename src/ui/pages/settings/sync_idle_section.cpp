#include "ui/pages/settings/sync_idle_section.h"

#include "core/app_log_service.h"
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
    connect(m_state, &SyncIdleState::changed, this, &SyncIdleSection::scheduleRender);
    render();
}

void SyncIdleSection::scheduleRender()
{
    // Deferred, since the change may come from one of the controls about to be replaced.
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
    QString failure;
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        AppLogService::logSystem(u"Sync and idle preference could not be saved"_s, {{u"error"_s, failure}});
    }
    if (!self)
        co_return;
    if (done)
        done();
    if (!failure.isEmpty()) {
        SnackBar::error(this, t(tx::kSaveFailed), failure);
        scheduleRender(); // the controls go back to the stored values
    }
}

void SyncIdleSection::render()
{
    delete m_content;
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_cloudSync = m_idle = nullptr;
    m_interval = nullptr;
    m_threshold = nullptr;
    m_thresholdValue = nullptr;
    m_exemptRow = m_presets = nullptr;

    if (m_state->loadFailed()) {
        column->addWidget(plainLabel(t(tx::kOperationFailed), m_content, {.style = TextStyle::Body, .role = ColorRole::TextMuted}), 0,
                          Qt::AlignCenter);
        return;
    }

    column->addWidget(plainLabel(t(tx::kSyncAndData), m_content, {.style = TextStyle::Heading}));
    column->addWidget(plainLabel(t(tx::kSyncAndDataSubtitle), m_content, {.style = TextStyle::Label, .role = ColorRole::TextMuted}));
    column->addWidget(themeDivider(m_content));

    // Cloud sync: only a signed-in user with a sync service can switch it; the switch shows what is stored.
    const bool canToggle = m_state->canToggleCloudSync();
    m_cloudSync = new SwitchRow(t(tx::kCloudSync), t(canToggle ? tx::kCloudSyncSubtitle : tx::kSignInToSync),
                                m_state->isCloudSyncEnabled(), m_content);
    m_cloudSync->toggle()->setEnabled(canToggle && !m_state->isToggling());
    connect(m_cloudSync, &SwitchRow::toggled, this, [this](bool on) {
        QPointer self(this);
        spawn([](QPointer<SyncIdleSection> section, bool wanted) -> QCoro::Task<> {
            try {
                co_await section->m_state->setCloudSyncEnabled(wanted);
            } catch (const std::exception& e) {
                AppLogService::logSystem(u"Cloud sync switch failed"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
                if (section)
                    SnackBar::error(section, t(tx::kSaveFailed), QString::fromUtf8(e.what()));
            }
        }(self, on),
              u"toggleCloudSync"_s);
    });
    column->addWidget(m_cloudSync);

    if (m_state->isCloudSyncEnabled()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 6, 0, 6);
        row->addWidget(plainLabel(t(tx::kSyncInterval), m_content, {.style = TextStyle::Body}), 1);
        m_interval = new QComboBox(m_content);
        m_interval->setAccessibleName(t(tx::kSyncInterval));
        for (int seconds : SyncIdleState::kIntervalChoices)
            m_interval->addItem(tx::minutes(seconds / 60), seconds);
        m_interval->setCurrentIndex(m_interval->findData(m_state->shownIntervalChoice()));
        connect(m_interval, &QComboBox::activated, this, [this](int index) {
            const int seconds = m_interval->itemData(index).toInt();
            run(m_state->setSyncInterval(seconds));
        });
        row->addWidget(m_interval);
        column->addLayout(row);
    }
    column->addSpacing(8);
    column->addWidget(themeDivider(m_content));
    column->addSpacing(8);
    buildIdlePart(column);
}

void SyncIdleSection::buildIdlePart(QVBoxLayout* column)
{
    const QColor grey = greyText(*this);
    column->addWidget(plainLabel(t(tx::kIdleDetection), m_content, {.style = TextStyle::Heading}));
    column->addWidget(plainLabel(t(tx::kIdleDetectionSubtitle), m_content, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));

    m_idle = new SwitchRow(t(tx::kEnableIdleDetection), t(tx::kEnableIdleDetectionSubtitle),
                           m_state->idleDetectionEnabled(), m_content);
    connect(m_idle, &SwitchRow::toggled, this,
            [this](bool on) { run(m_state->setIdleDetectionEnabled(on)); });
    column->addWidget(m_idle);
    if (!m_state->idleDetectionEnabled())
        return;

    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(plainLabel(t(tx::kIdleThreshold), m_content, {.style = TextStyle::Body}), 1);
    m_thresholdValue = plainLabel(tx::minutes(m_state->idleThresholdMinutes()), m_content,
                                  {.style = TextStyle::Strong, .role = ColorRole::Accent});
    thresholdRow->addWidget(m_thresholdValue);
    column->addLayout(thresholdRow);
    m_threshold = new QSlider(Qt::Horizontal, m_content);
    m_threshold->setAccessibleName(t(tx::kIdleThreshold));
    m_threshold->setRange(SyncIdleState::kMinThreshold, SyncIdleState::kMaxThreshold);
    m_threshold->setSingleStep(1);
    m_threshold->setPageStep(1);
    m_threshold->setValue(std::clamp(m_state->idleThresholdMinutes(), SyncIdleState::kMinThreshold,
                                     SyncIdleState::kMaxThreshold));
    // Each step is stored at once; the slider stays (keeping a drag and the keyboard focus) and only its
    // value label follows.
    connect(m_threshold, &QSlider::valueChanged, this, [this](int minutes) {
        m_thresholdValue->setText(tx::minutes(minutes));
        ++m_thresholdWrites;
        run(m_state->setIdleThresholdMinutes(minutes), [this] {
            if (--m_thresholdWrites > 0 || !m_threshold)
                return;
            if (m_threshold->value() != m_state->idleThresholdMinutes()) { // not stored: back to what is
                const QSignalBlocker quiet(m_threshold);
                m_threshold->setValue(m_state->idleThresholdMinutes());
            }
            m_thresholdValue->setText(tx::minutes(m_state->idleThresholdMinutes()));
        });
    });
    column->addWidget(m_threshold);
    column->addWidget(plainLabel(t(tx::kIdleThresholdHint), m_content, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    column->addWidget(themeDivider(m_content));

    const int count = static_cast<int>(m_state->exemptApps().size());
    m_exemptRow = new RowButton(t(tx::kExemptApps), m_content);
    auto* row = new QHBoxLayout(m_exemptRow);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    row->addWidget(iconLabel(icon_path::kApps, grey, 22, m_exemptRow));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(t(tx::kExemptApps), m_exemptRow, {.style = TextStyle::Body}));
    auto* subtitle = plainLabel(count == 0 ? t(tx::kNoExemptApps) : tx::appCount(count), m_exemptRow,
                                {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addWidget(iconLabel(icon_path::kChevronRight, grey, 20, m_exemptRow));
    connect(m_exemptRow, &QAbstractButton::clicked, this, [this] { spawn(openExemptApps(), u"openExemptApps"_s); });
    column->addWidget(m_exemptRow);

    if (count == 0) {
        m_presets = new QPushButton(pathIcon(icon_path::kMagicWand, themeColor(ColorRole::Accent)), t(tx::kUseSystemPresets), m_content);
        setThemedStyleSheet(*m_presets, u"QPushButton { border: 1px solid $(accent); border-radius: 18px; padding: 6px 16px;"
                                        " color: $(accent); background: transparent; font-weight: 600; }"
                                        " QPushButton:hover { background: $(accent/0.0784); }"_s);
        connect(m_presets, &QPushButton::clicked, this, [this] {
            run(m_state->useSystemPresets(),
                [this] { SnackBar::show(this, {t(tx::kAddedPresets), SnackMessage::Kind::Success}); });
        });
        column->addWidget(m_presets, 0, Qt::AlignLeft);
    }
}

QCoro::Task<> SyncIdleSection::openExemptApps()
{
    QPointer self(this);
    ExemptCandidates candidates;
    try {
        candidates = co_await m_state->loadExemptCandidates(m_clock);
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Exempt apps could not be read"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
        co_return;
    }
    if (!self)
        co_return;
    // Named before the wait: g++ 12 mishandles temporaries with captures inside a co_await expression.
    ExemptAppsDialog::SaveAction save = [guard = QPointer<SyncIdleState>(m_state)](QStringList list) {
        if (!guard)
            throw std::runtime_error("The settings page was closed");
        return guard->setExemptApps(std::move(list));
    };
    ExemptSelection selection(std::move(candidates), m_state->exemptApps());
    co_await ExemptAppsDialog::showFor(this, std::move(selection), std::move(save));
}

void SyncIdleSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        scheduleRender();
}

} // namespace orvane::settings
