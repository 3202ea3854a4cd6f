#pragma once

#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

// The frame of an in-window dialog: an optional icon and a title, the content, then the buttons on the right.
// close() ends the overlay that shows it with a value. The first filled button in the accent is the default one:
// Return or Enter in a field of the dialog clicks it (a focused button takes Enter itself).
//
//     class RenameForm final : public DialogForm { ... setTitle(t(text::kRename)); content()->addWidget(field);
//         connect(addButton(t(text::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); }); };
//     co_await Overlay::show(this, new RenameForm(...), {});
class DialogForm : public QWidget {
    Q_OBJECT
public:
    explicit DialogForm(QWidget* parent = nullptr);

protected:
    void setTitle(const QString& title, std::optional<IconName> icon = std::nullopt, QColor iconColor = {});
    void setTitle(const QString& title, IconName icon, ColorRole iconColor); // follows the theme
    QVBoxLayout* content() const { return m_content; }
    // "text" or "filled"; a filled button in the accent unless given another colour.
    QPushButton* addButton(const QString& text, const QString& style, std::optional<ColorRole> fill = {});
    void close(QVariant value = {});
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* addTitle(const QString& title, bool withIcon);

    QVBoxLayout* m_content;
    QWidget* m_buttons;
    QPushButton* m_default = nullptr;
};

} // namespace orvane
