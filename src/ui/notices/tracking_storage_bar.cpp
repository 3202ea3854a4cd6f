#include "ui/notices/tracking_storage_bar.h"

#include "tracking/usage_persistor.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kCannotStore{u"Tracked activity cannot be saved right now. It is kept and saved as soon as the "
                          u"database can be written again.",
                          u"当前无法保存追踪记录。记录已暂存，数据库恢复可写后会自动保存。"};
} // namespace

TrackingStorageBar::TrackingStorageBar(UsagePersistor& persistor, QWidget* parent)
    : QFrame(parent), m_persistor(persistor), m_message(new QLabel(this))
{
    setObjectName(u"trackingStorageBar"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    announceMessage(*m_message);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(m_message, 1);
    retranslate();
    connect(&persistor, &UsagePersistor::storageFailingChanged, this, &TrackingStorageBar::follow);
    follow();
}

void TrackingStorageBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TrackingStorageBar::follow()
{
    setVisible(m_persistor.storageFailing());
    setToolTip(plainTooltip(m_persistor.storageError()));
}

void TrackingStorageBar::retranslate()
{
    m_message->setText(t(kCannotStore));
}

} // namespace orvane
