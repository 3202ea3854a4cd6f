#include "ui/kit/enter_clicks.h"

#include "ui/kit/application_filter.h"
#include "ui/kit/working_control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace orvane {
namespace {

bool clicksOnEnter(const QAbstractButton& button)
{
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return false;
    // A dialog window's buttons (and a default one anywhere) take Enter themselves.
    const auto* push = qobject_cast<const QPushButton*>(&button);
    return !push || (!push->autoDefault() && !push->isDefault());
}

class EnterClicks final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || isWorking(*button) || !clicksOnEnter(*button))
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void installEnterClicksButtons()
{
    installApplicationFilterOnce<EnterClicks>();
}

} // namespace orvane
