#pragma once

#include "ui/style/icons.h"

#include <QPushButton>

class QLabel;

namespace orvane {

// Grey secondary text that follows the theme (the palette's placeholder colour).
void setMutedText(QWidget* label);
// The filled red confirming button of a destructive dialog.
void setDestructiveStyle(QPushButton* button);

// One tappable row of a settings list: a leading icon, a title (and an optional grey subtitle) and, when asked,
// a chevron at the end. A colour, when given, tints the icon and the title (a destructive entry in red).
class ListRow final : public QPushButton {
    Q_OBJECT
public:
    ListRow(IconName icon, const QString& title, const QString& subtitle = {}, bool chevron = true,
            const QColor& color = {}, QWidget* parent = nullptr);
    ListRow(const char* iconPath, const QString& title, const QString& subtitle = {}, bool chevron = true,
            const QColor& color = {}, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle); // of a row made with one

protected:
    void changeEvent(QEvent* event) override;

private:
    void renderIcons();

    std::optional<IconName> m_iconName;
    const char* m_iconPath = nullptr; // a 24-unit path, when no IconName
    QColor m_color;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QLabel* m_chevron = nullptr;
};

} // namespace orvane
