#include "ui/shell/sync_status_icon.h"

#include "core/sync_status.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/shell/title_bar_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_colors.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace orvane {
namespace {

constexpr int kSyncIconSize = 16;

} // namespace

SyncStatusIcon::SyncStatusIcon(QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(kSyncIconSize + 12, kSyncIconSize + 12);
    refresh();
}

void SyncStatusIcon::setSource(SyncStatus* status)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = status;
    if (status) {
        connect(status, &SyncStatus::syncProgressChanged, this, &SyncStatusIcon::onProgressChanged);
        connect(status, &SyncStatus::lastSyncErrorChanged, this, &SyncStatusIcon::refresh);
        connect(status, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            onProgressChanged();
        });
    }
    onProgressChanged();
}

bool SyncStatusIcon::isTurning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

int SyncStatusIcon::angle() const
{
    return m_turn->currentValue().toInt() % 360;
}

void SyncStatusIcon::onProgressChanged()
{
    const bool running = m_source && m_source->syncProgress().has_value();
    if (running && !isTurning()) {
        m_turn->start();
    } else if (!running && isTurning()) {
        m_turn->stop();
        m_turn->setCurrentTime(0);
    }
    refresh();
}

void SyncStatusIcon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void SyncStatusIcon::refresh()
{
    std::optional<QString> error;
    if (m_source && !m_source->syncProgress())
        error = m_source->lastSyncError();
    m_state = m_source && m_source->syncProgress() ? State::Syncing : (error ? State::Failed : State::Idle);
    const QString tip = m_state == State::Syncing ? t(text::kSyncing) : error.value_or(QString());
    setToolTip(plainTooltip(tip));
    setAccessibleName(tip);
    setVisible(m_state != State::Idle);
    update();
}

QSize SyncStatusIcon::sizeHint() const
{
    return m_state == State::Idle ? QSize(0, 0) : QSize(kSyncIconSize + 12, kSyncIconSize + 12);
}

void SyncStatusIcon::paintEvent(QPaintEvent*)
{
    if (m_state == State::Idle)
        return;
    const ThemeColors& colors = ThemeColors::of(AppStyle::isDark(*this));
    const bool syncing = m_state == State::Syncing;
    const QPixmap icon = renderIcon(syncing ? IconName::Sync : IconName::SyncProblem,
                                    syncing ? colors.primary : colors.error, kSyncIconSize, devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    if (syncing)
        painter.rotate(angle());
    painter.drawPixmap(QPointF(-kSyncIconSize / 2.0, -kSyncIconSize / 2.0), icon);
}

} // namespace orvane
