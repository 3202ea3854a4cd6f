#include "ui/dialogs/app_limit_alert_dialog.h"

#include "ui/kit/window_block.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kTimeWindowTitle{u"Outside Available Hours", u"非可用时段"};
constexpr Bi kWarningTitle{u"Approaching Limit", u"即将达到上限"};
constexpr Bi kLimitTitle{u"Usage Limit Reached", u"已达到使用上限"};
constexpr Bi kGotIt{u"Got it", u"知道了"};

const QString kWarningType = u"warning"_s;
const QString kTimeWindowType = u"time_window"_s;

constexpr int kIconSize = 24;

} // namespace

AppLimitAlertDialog::AppLimitAlertDialog(AppLimitNotice notice, QString targetName, QWidget* parent)
    : QDialog(parent),
      m_notice(std::move(notice)),
      m_targetName(std::move(targetName)),
      m_icon(new QLabel(this)),
      m_title(new QLabel(this)),
      m_message(new QLabel(this)),
      m_gotIt(new QPushButton(this))
{
    setObjectName(u"appLimitAlertDialog"_s);
    setModal(true);
    setMinimumWidth(360);
    setMaximumWidth(480);

    const Icon icon = iconFor(m_notice);
    m_icon->setPixmap(renderIcon(icon.name, icon.color, kIconSize, devicePixelRatioF()));
    m_icon->setFixedSize(kIconSize, kIconSize);

    m_title->setObjectName(u"limitAlertTitle"_s);
    setTextStyle(*m_title, TextStyle::Title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);

    m_message->setObjectName(u"limitAlertMessage"_s);
    m_message->setTextFormat(Qt::PlainText); // the key is data and is shown as it is stored
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_gotIt->setObjectName(u"gotItButton"_s);
    m_gotIt->setProperty("buttonStyle", u"text"_s);
    m_gotIt->setCursor(Qt::PointingHandCursor);
    m_gotIt->setDefault(true);
    connect(m_gotIt, &QPushButton::clicked, this, &QDialog::accept);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_gotIt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(titleRow);
    layout->addWidget(m_message);
    layout->addLayout(actions);

    retranslate();
}

AppLimitAlertDialog* AppLimitAlertDialog::showFor(const AppLimitNotice& notice, QWidget* parent)
{
    auto* dialog = new AppLimitAlertDialog(notice, notice.appKey, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Modality keeps clicks and keys from the window behind, not a screen reader's actions: block it until the
    // alert goes.
    if (parent)
        connect(dialog, &QObject::destroyed, dialog, [block = std::make_shared<WindowBlock>(*parent->window())] {});
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

AppLimitAlertDialog::Icon AppLimitAlertDialog::iconFor(const AppLimitNotice& notice)
{
    if (notice.type == kWarningType)
        return {IconName::WarningRounded, themeColor(ColorRole::Warning)};
    return {IconName::Block, themeColor(ColorRole::DangerBright)};
}

QString AppLimitAlertDialog::buildTitle(const AppLimitNotice& notice)
{
    if (notice.type == kTimeWindowType)
        return t(kTimeWindowTitle);
    if (notice.type == kWarningType)
        return t(kWarningTitle);
    return t(kLimitTitle);
}

QString AppLimitAlertDialog::buildMessage(const AppLimitNotice& notice, const QString& targetName)
{
    const bool zh = isZh();
    if (notice.type == kTimeWindowType) {
        return targetName +
            (zh ? u" 当前不在可用时段内，请稍后再试。"_s
                : u" is not within available hours, please try again later."_s);
    }
    if (notice.type == kWarningType) {
        const QString minutes = QString::number(notice.remainingMinutes);
        return zh ? targetName + u" 今日剩余 "_s + minutes + u" 分钟，请注意时间。"_s
                  : targetName + u" has "_s + minutes +
                u" minutes remaining today, please watch your time."_s;
    }
    const QString minutes = QString::number(notice.usedMinutes);
    return zh ? targetName + u" 今日已使用 "_s + minutes + u" 分钟，已超过设定上限。"_s
              : targetName + u" has been used for "_s + minutes +
            u" minutes today, exceeding the set limit."_s;
}

void AppLimitAlertDialog::reject()
{
    // Only "Got it" closes the alert.
}

void AppLimitAlertDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void AppLimitAlertDialog::retranslate()
{
    const QString title = buildTitle(m_notice);
    setWindowTitle(title);
    m_title->setText(title);
    m_message->setText(buildMessage(m_notice, m_targetName));
    m_gotIt->setText(t(kGotIt));
}

} // namespace orvane
