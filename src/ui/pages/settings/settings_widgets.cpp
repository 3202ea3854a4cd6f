#include "ui/pages/settings/settings_widgets.h"

#include "ui/kit/toggle_switch.h"
#include "ui/style/app_style.h"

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
    if (iconPath)
        row->addWidget(iconLabel(iconPath, greyText(*parent), 22, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = plainLabel(title, this, {.style = TextStyle::Body});
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub = plainLabel(subtitle, this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setAccessibleName(title);
    m_switch->setChecked(on);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &ToggleSwitch::clicked, this, &SwitchRow::toggled);
}

} // namespace orvane::settings
