#include "ui/kit/search_icon.h"

#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/text/bi.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace orvane {
namespace {

constexpr Bi kSearch{u"Search", u"搜索"};

// Names the magnifier again when the field hears of a language change.
class SearchIconNamer final : public QObject {
public:
    SearchIconNamer(QLineEdit& field, QAction& icon) : QObject(&field), m_icon(icon)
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
    void name() { m_icon.setText(t(kSearch)); }

    QAction& m_icon;
};

} // namespace

void addSearchIcon(QLineEdit& field)
{
    QAction* icon = field.addAction(QIcon(), QLineEdit::LeadingPosition);
    followTheme(field, [icon] { icon->setIcon(QIcon(renderIconPixmap(IconName::Search, themeColor(ColorRole::TextMuted), 18))); });
    QObject::connect(icon, &QAction::triggered, &field, [target = &field] { target->setFocus(Qt::OtherFocusReason); });
    new SearchIconNamer(field, *icon);
}

} // namespace orvane
