#include "ui/pages/settings/settings_widgets.h"

#include "ui/kit/toggle_switch.h"
#include "ui/style/app_style.h"
#include "ui/style/themed_style_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane::settings {

using namespace Qt::StringLiterals;

QIcon pathIcon(const char* path, const QColor& color, int size)
{
    return QIcon(renderIconPath(path, color, size, 2.0));
}

void discardLater(QWidget* content)
{
    if (!content)
        return;
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
}

QColor greyText(const QWidget& context)
{
    return themeColor(ColorRole::TextSecondary, AppStyle::isDark(context));
}

RowButton::RowButton(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void RowButton::paintEvent(QPaintEvent*)
{
    if (!isEnabled() || !(underMouse() || isDown() || hasFocus()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(themeColor(ColorRole::Overlay), (isDown() ? 40 : 20) / 255.0));
    painter.drawRoundedRect(rect(), 6, 6);
}

SwitchRow::SwitchRow(const QString& title, const QString& subtitle, bool on, QWidget* parent, const char* iconPath)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    if (iconPath) {
        QLabel* icon = iconLabel(iconPath, greyText(*parent), 22, this);
        followTheme(*icon, [icon, iconPath] { icon->setPixmap(renderIconPath(iconPath, greyText(*icon), 22, 2.0)); });
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(QString(), this, {.style = TextStyle::Body, .wrap = true});
    texts->addWidget(m_title);
    m_subtitle = plainLabel(QString(), this, {.style = TextStyle::Caption, .wrap = true, .role = ColorRole::TextMuted});
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setChecked(on);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &ToggleSwitch::clicked, this, &SwitchRow::toggled);
    setTexts(title, subtitle);
}

void SwitchRow::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_switch->setAccessibleName(title);
}

void SwitchRow::setOn(bool on)
{
    m_switch->setChecked(on);
}

} // namespace orvane::settings
