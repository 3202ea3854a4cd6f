#include "ui/pages/home/home_top_bar.h"

#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace orvane {
namespace {

QToolButton* makeTrackingToggle(bool paused, QWidget* parent)
{
    const QColor color = paused ? hueColor(Hue::Orange) : hueColor(Hue::Green);
    auto* toggle = new QToolButton(parent);
    toggle->setObjectName(u"trackingToggle"_s);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setIcon(homeIcon(paused ? HomeIcon::PauseCircleFilled : HomeIcon::PlayCircleFilled, color, 18));
    toggle->setIconSize(QSize(18, 18));
    toggle->setText(t(paused ? text::kTrackingPaused : text::kTracking));
    toggle->setToolTip(t(paused ? text::kResumeTracking : text::kPauseTracking).toHtmlEscaped());
    toggle->setAccessibleName(toggle->text());
    toggle->setAccessibleDescription(t(paused ? text::kResumeTracking : text::kPauseTracking));
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setProperty("paused", paused);
    return toggle;
}

QWidget* deviceSelector(const HomeData& data, const std::function<void(const QString&)>& select, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(u"deviceSelector"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    holder->setObjectName(u"deviceSelectorHolder"_s);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    auto* pills = new QFrame(holder);
    pills->setObjectName(u"devicePills"_s);
    auto* row = new QHBoxLayout(pills);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    for (const QString& device : data.devices) {
        const bool selected = device == data.selectedDevice;
        auto* pill = new QToolButton(pills);
        pill->setObjectName(u"devicePill"_s);
        pill->setText(device == HomeData::kAllDevices ? t(text::kAllDevicesPill) : device);
        pill->setAccessibleName(pill->text());
        pill->setCheckable(true);
        pill->setChecked(selected);
        pill->setCursor(Qt::PointingHandCursor);
        QObject::connect(pill, &QToolButton::clicked, pills, [select, device] { select(device); });
        row->addWidget(pill);
    }
    outer->addWidget(pills);
    scroll->setWidget(holder);
    scroll->setFixedHeight(pills->sizeHint().height() + 2);
    return scroll;
}

} // namespace

QToolButton* dayArrowButton(bool next, const QColor& color, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(next ? u"nextDay"_s : u"previousDay"_s);
    arrow->setIcon(homeIcon(next ? HomeIcon::ChevronRight : HomeIcon::ChevronLeft, color, 22));
    arrow->setIconSize(QSize(22, 22));
    arrow->setAutoRaise(true);
    arrow->setCursor(Qt::PointingHandCursor);
    const Bi& name = next ? text::kNextDay : text::kPreviousDay;
    arrow->setToolTip(t(name).toHtmlEscaped());
    arrow->setAccessibleName(t(name));
    return arrow;
}

HomeTopBar::HomeTopBar(const HomeData& data, bool trackingPaused, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"homeTopBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    const bool dark = AppStyle::isDark(*this);
    const ThemeColors& colors = ThemeColors::of(dark);
    const LayoutScale layout = LayoutScale::of(*this);
    setFixedHeight(qRound(layout.scale(56, 50, 64)));
    const int padding = qRound(layout.scale(24));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(4);
    auto* previous = dayArrowButton(false, colors.onSurfaceVariant, this);
    auto* next = dayArrowButton(true, colors.onSurfaceVariant, this);
    m_date = new QPushButton(home::wideDateText(data.date), this);
    m_date->setObjectName(u"homeDate"_s);
    m_date->setFlat(true);
    m_date->setCursor(Qt::PointingHandCursor);
    m_date->setAccessibleName(m_date->text());
    setTextStyle(*m_date, TextStyle::Strong);
    row->addWidget(previous);
    row->addWidget(m_date);
    row->addWidget(next);
    row->addSpacing(16);
    m_toggle = makeTrackingToggle(trackingPaused, this);
    row->addWidget(m_toggle);
    row->addSpacing(12);
    row->addWidget(deviceSelector(data, actions.selectDevice, this), 1);

    connect(previous, &QToolButton::clicked, this, [step = actions.stepDay] { step(-1); });
    connect(next, &QToolButton::clicked, this, [step = actions.stepDay] { step(1); });
    connect(m_date, &QPushButton::clicked, this, [open = actions.openCalendar] { open(); });
    connect(m_toggle, &QToolButton::clicked, this, [toggle = actions.toggleTracking] { toggle(); });
}

} // namespace orvane
