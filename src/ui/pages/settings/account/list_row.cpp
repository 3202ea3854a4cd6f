#include "ui/pages/settings/account/list_row.h"

#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {
constexpr const char* kChevronPath = "M10 6 8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
}

void setMutedText(QWidget* label)
{
    label->setForegroundRole(QPalette::PlaceholderText);
}

void setDestructiveStyle(QPushButton* button)
{
    setStyleProperty(*button, "buttonStyle", u"destructive"_s);
}

ListRow::ListRow(IconName icon, const QString& title, const QString& subtitle, bool chevron, const QColor& color,
                 QWidget* parent)
    : ListRow(static_cast<const char*>(nullptr), title, subtitle, chevron, color, parent)
{
    m_iconName = icon;
    renderIcons();
}

ListRow::ListRow(const char* iconPath, const QString& title, const QString& subtitle, bool chevron,
                 const QColor& color, QWidget* parent)
    : QPushButton(parent), m_iconPath(iconPath), m_color(color), m_icon(new QLabel(this)), m_title(new QLabel(title, this))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setMinimumHeight(subtitle.isEmpty() ? 48 : 60);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(u"rowTitle"_s);
    if (color.isValid())
        setTextColor(*m_title, color);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        setMutedText(m_subtitle);
        setTextStyle(*m_subtitle, TextStyle::Caption);
        texts->addWidget(m_subtitle);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 12, 6);
    layout->setSpacing(16);
    layout->addWidget(m_icon);
    layout->addLayout(texts, 1);
    if (chevron) {
        m_chevron = new QLabel(this);
        layout->addWidget(m_chevron);
    }
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    renderIcons();
}

QString ListRow::title() const
{
    return m_title->text();
}

void ListRow::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void ListRow::setSubtitle(const QString& subtitle)
{
    if (m_subtitle)
        m_subtitle->setText(subtitle);
}

void ListRow::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        renderIcons();
}

void ListRow::renderIcons()
{
    const QColor text = palette().color(QPalette::WindowText);
    const QColor iconColor = m_color.isValid() ? m_color : text;
    if (m_iconName)
        m_icon->setPixmap(renderIcon(*m_iconName, iconColor, 22, devicePixelRatioF()));
    else if (m_iconPath)
        m_icon->setPixmap(renderIconPath(m_iconPath, iconColor, 22, devicePixelRatioF()));
    if (m_chevron)
        m_chevron->setPixmap(renderIconPath(kChevronPath, palette().color(QPalette::PlaceholderText), 20,
                                            devicePixelRatioF()));
}

} // namespace orvane
