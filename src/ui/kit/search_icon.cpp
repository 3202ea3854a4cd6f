#include "ui/kit/search_icon.h"

#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/text/bi.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kSearch{u"Search", u"搜索"};
constexpr Bi kClear{u"Clear", u"清除"};

// Names a button of the field again when the field hears of a language change.
class ActionNamer final : public QObject {
public:
    ActionNamer(QLineEdit& field, QAction& icon, Bi text) : QObject(&field), m_icon(icon), m_text(text)
    {
        field.installEventFilter(this);
        name();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::LanguageChange)
            name();
        return false;
    }

private:
    void name() { m_icon.setText(t(m_text)); }

    QAction& m_icon;
    Bi m_text;
};

} // namespace

void addSearchIcon(QLineEdit& field)
{
    QAction* icon = field.addAction(QIcon(), QLineEdit::LeadingPosition);
    followTheme(field, [icon] { icon->setIcon(QIcon(renderIconPixmap(IconName::Search, themeColor(ColorRole::TextMuted), 18))); });
    QObject::connect(icon, &QAction::triggered, &field, [target = &field] { target->setFocus(Qt::OtherFocusReason); });
    new ActionNamer(field, *icon, kSearch);
}

void addClearButton(QLineEdit& field)
{
    QAction* clear = field.addAction(QIcon(), QLineEdit::TrailingPosition);
    clear->setObjectName(u"clearSearch"_s);
    followTheme(field, [clear] { clear->setIcon(QIcon(renderIconPixmap(IconName::Close, themeColor(ColorRole::TextMuted), 16))); });
    clear->setVisible(!field.text().isEmpty());
    QObject::connect(&field, &QLineEdit::textChanged, clear, [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    QObject::connect(clear, &QAction::triggered, &field, [target = &field] {
        target->clear();
        target->setFocus(Qt::OtherFocusReason);
    });
    new ActionNamer(field, *clear, kClear);
}

} // namespace orvane
