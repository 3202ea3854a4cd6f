#include "ui/pages/home/home_top_bar.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/tab_order.h"
#include "ui/kit/window_width_sizes.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace orvane {

namespace {

// Named, and its tooltip written, in the language shown.
class DayArrow final : public QToolButton {
public:
    DayArrow(bool next, QWidget* parent) : QToolButton(parent), m_name(next ? text::kNextDay : text::kPreviousDay)
    {
        relabel();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            relabel();
    }

private:
    void relabel()
    {
        setToolTip(plainTooltip(t(m_name)));
        setAccessibleName(t(m_name));
    }

    Bi m_name;
};

} // namespace

QToolButton* dayArrowButton(bool next, QWidget* parent)
{
    auto* arrow = new DayArrow(next, parent);
    arrow->setObjectName(next ? u"nextDay"_s : u"previousDay"_s);
    followTheme(*arrow, [arrow, next] {
        const QColor color = ThemeColors::of(AppStyle::isDark(*arrow)).onSurfaceVariant;
        arrow->setIcon(homeIcon(next ? HomeIcon::ChevronRight : HomeIcon::ChevronLeft, color, 22));
    });
    arrow->setIconSize(QSize(22, 22));
    arrow->setAutoRaise(true);
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

HomeTopBar::HomeTopBar(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(u"homeTopBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(4);
    followWindowWidth(*this, [this, row](const LayoutScale& scale) {
        setFixedHeight(qRound(scale.scale(56, 50, 64)));
        const int padding = qRound(scale.scale(24));
        row->setContentsMargins(padding, 0, padding, 0);
    });
    m_previous = dayArrowButton(false, this);
    m_next = dayArrowButton(true, this);
    m_date = new QPushButton(this);
    m_date->setObjectName(u"homeDate"_s);
    m_date->setFlat(true);
    m_date->setCursor(Qt::PointingHandCursor);
    setTextStyle(*m_date, TextStyle::Strong);
    row->addWidget(m_previous);
    row->addWidget(m_date);
    row->addWidget(m_next);
    row->addSpacing(16);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(u"trackingToggle"_s);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setIconSize(QSize(18, 18));
    m_toggle->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_toggle);
    row->addSpacing(12);
    row->addWidget(makeDeviceSelector(), 1);

    connect(m_previous, &QToolButton::clicked, this, [this] { m_actions.stepDay(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_actions.stepDay(1); });
    connect(m_date, &QPushButton::clicked, this, [this] { m_actions.openCalendar(); });
    connect(m_toggle, &QToolButton::clicked, this, [this] { m_actions.toggleTracking(); });
}

QWidget* HomeTopBar::makeDeviceSelector()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"deviceSelector"_s);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to its pills, which come with the day: no unnamed stop before
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    holder->setObjectName(u"deviceSelectorHolder"_s);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    m_pills = new QFrame(holder);
    m_pills->setObjectName(u"devicePills"_s);
    auto* row = new QHBoxLayout(m_pills);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    outer->addWidget(m_pills);
    scroll->setWidget(holder);
    m_deviceScroll = scroll;
    return scroll;
}

void HomeTopBar::setData(const HomeData& data, bool trackingPaused)
{
    m_date->setText(home::wideDateText(data.date));
    m_date->setAccessibleName(m_date->text());

    const QColor color = trackingPaused ? hueColor(Hue::Orange) : hueColor(Hue::Green);
    m_toggle->setIcon(homeIcon(trackingPaused ? HomeIcon::PauseCircleFilled : HomeIcon::PlayCircleFilled, color, 18));
    m_toggle->setText(t(trackingPaused ? text::kTrackingPaused : text::kTracking));
    m_toggle->setToolTip(plainTooltip(t(trackingPaused ? text::kResumeTracking : text::kPauseTracking)));
    m_toggle->setAccessibleName(m_toggle->text());
    m_toggle->setAccessibleDescription(t(trackingPaused ? text::kResumeTracking : text::kPauseTracking));
    setStyleProperty(*m_toggle, "paused", trackingPaused ? u"true"_s : u"false"_s);

    // The pills of devices still listed stay (with their focus) and take the list's order.
    auto* row = static_cast<QHBoxLayout*>(m_pills->layout());
    QHash<QString, QToolButton*> kept = std::exchange(m_devicePills, {});
    for (QToolButton* pill : std::as_const(kept))
        row->removeWidget(pill);
    for (const QString& device : data.devices) {
        QToolButton* pill = kept.take(device);
        if (!pill) {
            pill = new QToolButton(m_pills);
            pill->setObjectName(u"devicePill"_s);
            pill->setCheckable(true);
            pill->setCursor(Qt::PointingHandCursor);
            connect(pill, &QToolButton::clicked, this, [this, device] { m_actions.selectDevice(device); });
        }
        pill->setText(device == HomeData::kAllDevices ? t(text::kAllDevicesPill) : device);
        pill->setAccessibleName(pill->text());
        pill->setChecked(device == data.selectedDevice);
        row->addWidget(pill);
        m_devicePills.insert(device, pill);
    }
    for (QToolButton* gone : std::as_const(kept)) {
        gone->hide();
        gone->setParent(nullptr); // it may be the sender of the click that led here
        gone->deleteLater();
    }
    m_deviceScroll->setFixedHeight(m_pills->sizeHint().height() + 2);
    chainTabStops({m_previous, m_date, m_next, m_toggle, m_pills}); // as they stand, left to right
}

} // namespace orvane
