#include "ui/kit/dialog_form.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/overlay.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

DialogForm::DialogForm(QWidget* parent) : QWidget(parent), m_content(new QVBoxLayout), m_buttons(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 16);
    layout->setSpacing(16);
    m_content->setSpacing(12);
    layout->addLayout(m_content);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    layout->addWidget(m_buttons);
    setMinimumWidth(380);
}

void DialogForm::setTitle(const QString& title, std::optional<IconName> icon, QColor iconColor)
{
    if (QLabel* glyph = addTitle(title, icon.has_value()))
        glyph->setPixmap(renderIconPixmap(*icon, iconColor, 24));
}

void DialogForm::setTitle(const QString& title, IconName icon, ColorRole iconColor)
{
    QLabel* glyph = addTitle(title, true);
    followTheme(*glyph, [glyph, icon, iconColor] { glyph->setPixmap(renderIconPixmap(icon, themeColor(iconColor), 24)); });
}

QLabel* DialogForm::addTitle(const QString& title, bool withIcon)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QLabel* glyph = nullptr;
    if (withIcon) {
        glyph = new QLabel(this);
        row->addWidget(glyph);
    }
    auto* text = new ElidedLabel(title, this);
    Overlay::nameByTitle(*text);
    text->setWholeTextTooltip(true);
    setTextStyle(*text, TextStyle::Title);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    text->setMinimumHeight(textLineHeight(*text, TextStyle::Title));
    row->addWidget(text, 1);
    m_content->insertLayout(0, row);
    return glyph;
}

QPushButton* DialogForm::addButton(const QString& text, const QString& style, std::optional<ColorRole> fill)
{
    auto* button = new QPushButton(text, m_buttons);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("buttonStyle", style);
    if (fill)
        setFill(*button, *fill);
    else if (style == u"filled"_s && !m_default) {
        m_default = button;
        button->setDefault(true);
    }
    m_buttons->layout()->addWidget(button);
    return button;
}

void DialogForm::close(QVariant value)
{
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish(std::move(value));
}

void DialogForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && m_default && m_default->isVisible()
        && m_default->isEnabled()) {
        if (!event->isAutoRepeat())
            m_default->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvane
