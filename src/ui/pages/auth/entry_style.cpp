#include "ui/pages/auth/entry_style.h"

#include "ui/pages/auth/auth_texts.h"
#include "ui/style/themed_style_sheet.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Shows an arrow; screen readers and the tooltip call it "Back" in the current language.
class BackArrow final : public QToolButton {
public:
    explicit BackArrow(QWidget* parent) : QToolButton(parent) { name(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            name();
    }

private:
    void name()
    {
        setAccessibleName(t(authtext::kBack));
        setToolTip(t(authtext::kBack));
    }
};

} // namespace

QToolButton* EntryStyle::makeBackArrow(QWidget* parent)
{
    auto* arrow = new BackArrow(parent);
    arrow->setText(u"\u2190"_s);
    arrow->setProperty("buttonStyle", u"back"_s);
    arrow->setFixedSize(40, 40);
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

void EntryStyle::apply(QWidget& page, const QString& pageRules)
{
    setThemedStyleSheet(page, uR"(QLineEdit { border: 1px solid $(outline/0.7); border-radius: 8px; padding: 10px 12px;
            background-color: $(surface); color: $(text-primary); }
QLineEdit:focus { border: 1.5px solid $(accent); }
QPushButton[buttonStyle="outlined"] { background: transparent; color: $(accent); border: 1px solid $(accent/0.6);
                                      border-radius: 8px; padding: 8px 24px; font-weight: 600; }
QPushButton[buttonStyle="outlined"]:hover { background-color: $(accent/0.08); }
QPushButton[buttonStyle="outlined"]:disabled { color: $(text-primary/0.38); border-color: $(text-primary/0.38); }
QPushButton[buttonStyle="filled"] { border-radius: 8px; }
QPushButton[buttonStyle="filled"]:disabled { background-color: $(accent/0.5); color: $(on-accent/0.8); }
QLabel[textStyle="error"] { color: $(error); }
QLabel[textStyle="pageTitle"] { color: $(text-primary); font-size: 17pt; font-weight: 600; }
QLabel[textStyle="heading"] { color: $(text-primary); font-size: 24px; font-weight: 700; }
QLabel[textStyle="fieldLabel"] { color: $(text-muted); font-size: 13px; }
QToolButton[buttonStyle="back"] { border: none; border-radius: 20px; font-size: 20px; color: $(text-primary); }
QToolButton[buttonStyle="back"]:hover { background-color: $(text-primary/0.06); }
)"_s + pageRules);
}

} // namespace orvane
