#pragma once

#include "ui/kit/divider.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/search_field.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace orvane::settings {

// How a settings sub-screen is shown: a modal dialog in a window at least 600 pixels wide, else a page pushed
// on the navigation stack (which shows it until it is deleted).
enum class Presentation { Dialog, Page };
using PagePusher = std::function<void(QWidget*)>;
class ScreenFrame;

// Measures the window at the moment of the press and opens the screen made for that presentation. The
// caller does not wait for it. A dialog asks for dialogSize; a smaller window bounds it.
void openScreen(QWidget* from, const std::function<ScreenFrame*(Presentation)>& make, const PagePusher& pushPage,
                QSize dialogSize);

// The frame of a sub-screen: a dialog's bold title with a close cross and an optional grey subtitle over a
// divider, or a page's flat top bar with a back arrow. Either closes the screen.
class ScreenFrame : public QWidget {
    Q_OBJECT
public:
    ScreenFrame(Presentation presentation, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    Presentation presentation() const { return m_presentation; }
    QVBoxLayout* body() const { return m_body; }
    QWidget* titleBar() const { return m_titleBar; }
    QToolButton* closeButton() const { return m_close; }
    void closeScreen();
    // The size the screen asks of the dialog that holds it, whatever its content measures (a list still
    // loading measures a row or two).
    void setPreferredSize(QSize size);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;

private:
    Presentation m_presentation;
    QSize m_preferred;
    QWidget* m_titleBar;
    QVBoxLayout* m_body;
    QToolButton* m_close;
};

// A compact drop-down in an outlined box marked by an icon; outlined in the accent while highlighted. It takes
// the width of its items when first shown: add them all before.
QComboBox* selectorBox(IconName icon, const QString& accessibleName, QWidget* parent, QWidget** box);
void setSelectorHighlighted(QWidget* box, bool on);
// A small rounded chip with an icon and a label; drawn in the accent while active.
QToolButton* compactChip(IconName icon, const QString& label, bool active, QWidget* parent);
// The square badge of an application (blue apps icon) or website (green globe).
QWidget* itemBadge(const QString& kind, int size, QWidget* parent);
// A square tinted with a colour (a category's, or a role of the theme) holding an icon in that colour.
QWidget* iconBadge(IconName icon, const QColor& color, int size, QWidget* parent);
QWidget* iconBadge(IconName icon, ColorRole role, int size, QWidget* parent);
// A rounded square filled with a colour.
QWidget* colourSquare(const QColor& color, int size, int radius, QWidget* parent);
// The empty list: a crossed search and the no-match text while searching, else an inbox and "No Data".
QWidget* emptyState(bool searching, const QString& noMatchText, QWidget* parent);
// The chip of an item's category: tinted with the colour, a dot, the name and an arrow.
QToolButton* categoryChip(const QString& name, const QColor& color, bool small, QWidget* parent);
// The category of an item as a tinted tag with a dot, elided to the width.
QLabel* categoryTag(const QString& name, const QColor& color, int width, QWidget* parent);
// A flat button of an icon and a text in a colour (a card's "Edit", "Delete").
QToolButton* textButton(IconName icon, const QString& text, ColorRole role, QWidget* parent);
// A row's title: one line of semi-bold 14-pixel text, elided.
QWidget* rowTitle(const QString& text, QWidget* parent);

// Awaits a write started by the user: the button (if any) is working meanwhile (setWorking); a failure shows the prefix
// and the error's text over the widget and enables the button again; a write refused because the data was
// cleared meanwhile says so instead. True when the write succeeded and the widget is still there.
QCoro::Task<bool> awaitWrite(QPointer<QWidget> widget, QPointer<QAbstractButton> button, QCoro::Task<> write,
                             QString failurePrefix);
QString saveFailedPrefix();
QString deleteFailedPrefix();

// Asks a yes/no question in a dialog; closing it any other way answers no.
QCoro::Task<bool> confirm(QWidget* context, QString title, QString text, QString confirmLabel, bool danger);

} // namespace orvane::settings
