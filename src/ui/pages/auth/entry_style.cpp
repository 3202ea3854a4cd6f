#include "ui/pages/auth/entry_style.h"

#include "ui/pages/auth/auth_texts.h"
#include "ui/style/typography.h"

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

void EntryStyle::apply(QWidget& page)
{
    setStyleProperty(page, "entryPage", u"true"_s);
}

} // namespace orvane
