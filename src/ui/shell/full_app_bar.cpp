#include "ui/shell/full_app_bar.h"

#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/context/remote_updates.h"
#include "ui/kit/accessible_actions.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/kit/snack_bar.h"
#include "ui/notices/offered_update.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/notification_bell.h"
#include "ui/shell/sync_status_icon.h"
#include "ui/shell/title_bar_texts.h"
#include "ui/shell/user_menu_button.h"
#include "ui/shell/window_caption_button.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kAppBarHeight = 40;

// Pressing and dragging moves the window; a double click maximises or restores it.
class DragArea final : public QWidget {
public:
    DragArea(std::function<void()> toggleMaximized, QWidget* parent)
        : QWidget(parent), m_toggle(std::move(toggleMaximized))
    {
        setObjectName(u"titleDragArea"_s);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_toggle();
    }

private:
    std::function<void()> m_toggle;
};

} // namespace

FullAppBar::FullAppBar(AppContext& context, PagePusher pushPage, QWidget* parent)
    : QWidget(parent), m_context(context), m_pushPage(std::move(pushPage))
{
    setObjectName(u"fullAppBar"_s);
    setFixedHeight(kAppBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* drag = new DragArea([this] { toggleMaximized(); }, this);
    auto* dragLayout = new QHBoxLayout(drag);
    dragLayout->setContentsMargins(16, 0, 0, 0);
    dragLayout->setSpacing(0);
    auto* logo = new QLabel(drag);
    logo->setPixmap(renderIcon(IconName::Logo, themeColor(ColorRole::Accent), 18, devicePixelRatioF()));
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* name = new QLabel(t(text::kAppName), drag);
    name->setObjectName(u"appBarName"_s);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont nameFont = textStyleFont(name->font(), TextStyle::Label);
    nameFont.setWeight(QFont::DemiBold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    name->setFont(nameFont);
    m_badge = new Pill(QString(), themeColor(ColorRole::Accent), drag);
    m_badge->setSolid(true);
    m_badge->setCursor(Qt::PointingHandCursor);
    QFont badgeFont = textStyleFont(m_badge->font(), TextStyle::Micro);
    badgeFont.setWeight(QFont::Bold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_badge->setFont(badgeFont);
    const auto askForUpdate = [this] {
        if (m_shownUpdate)
            emit updateRequested(*m_shownUpdate);
    };
    connect(m_badge, &Pill::clicked, this, askForUpdate);
    offerActions(*m_badge, QAccessible::Button, {{QAccessibleActionInterface::pressAction(), askForUpdate}});
    dragLayout->addWidget(logo);
    dragLayout->addSpacing(8);
    dragLayout->addWidget(name);
    dragLayout->addSpacing(8);
    dragLayout->addWidget(m_badge);
    dragLayout->addStretch(1);

    m_sync = new SyncStatusIcon(this);
    m_bell = new NotificationBell(context.store(), this);
    connect(m_bell, &QToolButton::clicked, this, &FullAppBar::openNotifications);
    m_theme = new IconButton(IconName::DarkMode, 16, QString(), this);
    m_theme->setObjectName(u"themeToggle"_s);
    connect(m_theme, &QToolButton::clicked, this, [this] { spawn(toggleTheme(), u"theme_toggle"_s); });
    m_user = new UserMenuButton(this);
    auto* divider = new QWidget(this);
    divider->setObjectName(u"verticalDivider"_s);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(1, 20);
    m_minimize = new WindowCaptionButton(IconName::WindowMinimize, [this] { window()->showMinimized(); }, false, this);
    m_maximize = new WindowCaptionButton(IconName::WindowMaximize, [this] { toggleMaximized(); }, false, this);
    m_close = new WindowCaptionButton(IconName::WindowClose, [this] { window()->close(); }, true, this);
    m_close->setObjectName(u"windowClose"_s);
    m_minimize->setObjectName(u"windowMinimize"_s);
    m_maximize->setObjectName(u"windowMaximize"_s);
    // What a system title bar does answers over in-window dialogs: the drag area (kept enabled by the name and
    // logo it holds) and the three window buttons; so does the theme toggle, which changes colours only. The
    // badge, the bell and the user menu open dialogs and pages, so a dialog holds them back.
    for (QWidget* own : std::initializer_list<QWidget*>{logo, name, m_theme, m_minimize, m_maximize, m_close})
        Overlay::staysUsable(*own);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(2);
    layout->addWidget(drag, 1);
    layout->addWidget(m_sync);
    layout->addWidget(m_bell);
    layout->addWidget(m_theme);
    layout->addWidget(m_user);
    layout->addSpacing(8);
    layout->addWidget(divider);
    layout->addSpacing(4);
    layout->addWidget(m_minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);

    connect(&context.themeMode(), &ThemeModeNotifier::changed, this, &FullAppBar::renderTheme);
    connect(&context, &AppContext::availableUpdateChanged, this, &FullAppBar::renderUpdate);
    if (RemoteUpdates* updates = context.remoteUpdates())
        connect(updates, &RemoteUpdates::configChanged, this, &FullAppBar::renderUpdate);
    connect(&context, &AppContext::syncStatusChanged, this, [this] { m_sync->setSource(m_context.syncStatus()); });
    m_sync->setSource(context.syncStatus());
    m_user->setProfileState(dynamic_cast<UserMenuButton::ProfileState*>(context.userProfile()));
    renderTexts();
    renderUpdate();
}

QCoro::Task<> FullAppBar::toggleTheme()
{
    QPointer<FullAppBar> self(this);
    try {
        co_await m_context.themeMode().toggle();
    } catch (const std::exception& e) {
        // The new theme holds for this run; only storing it failed.
        SnackBar::error(self, t(text::kThemeSaveFailed), e);
    }
}

void FullAppBar::openNotifications()
{
    // One notifications page: the bell brings an open one forward rather than stacking another.
    if (!m_notifications) {
        m_notifications = new NotificationsPage(NotificationsContext::from(m_context));
        connect(m_notifications, &QObject::destroyed, m_bell, &NotificationBell::reload);
    }
    m_pushPage(m_notifications);
}

void FullAppBar::renderTheme()
{
    const bool dark = m_context.themeMode().mode() == ThemeMode::Dark;
    m_theme->setIconName(dark ? IconName::LightMode : IconName::DarkMode);
    m_theme->setToolTipText(t(dark ? text::kThemeToLight : text::kThemeToDark));
}

void FullAppBar::renderTexts()
{
    renderTheme();
    renderMaximized();
    m_minimize->setAccessibleName(t(text::kMinimize));
    m_close->setAccessibleName(t(text::kCloseWindow));
    m_bell->setToolTipText(t(text::kNotificationsBell));
}

void FullAppBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        renderTexts();
}

void FullAppBar::renderUpdate()
{
    m_shownUpdate = offeredUpdate(m_context);
    m_badge->setVisible(m_shownUpdate.has_value());
    if (m_shownUpdate)
        m_badge->setText(u"NEW v"_s + m_shownUpdate->version);
}

void FullAppBar::renderMaximized()
{
    m_maximize->setIconName(m_maximized ? IconName::WindowRestore : IconName::WindowMaximize);
    m_maximize->setAccessibleName(t(m_maximized ? text::kRestore : text::kMaximize));
}

void FullAppBar::toggleMaximized()
{
    QWidget* target = window();
    if (target->isMaximized())
        target->showNormal();
    else
        target->showMaximized();
}

void FullAppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
        m_maximized = m_window->isMaximized();
        renderMaximized();
    }
}

bool FullAppBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        m_maximized = m_window->isMaximized();
        renderMaximized();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FullAppBar::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = ThemeColors::of(AppStyle::isDark(*this));
    QPainter painter(this);
    painter.fillRect(rect(), colors.appBarBackground);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.divider);
}

} // namespace orvane
