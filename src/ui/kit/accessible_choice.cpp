#include "ui/kit/accessible_choice.h"

#include "ui/kit/in_view_accessible.h"

#include <QAccessibleActionInterface>
#include <QComboBox>

namespace orvane {
namespace {

class ChoosingComboAccessible final : public InViewAccessibleWidget {
public:
    explicit ChoosingComboAccessible(QComboBox* box) : InViewAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return box()->currentText();
        return InViewAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            names << showMenuAction();
            for (int i = 0; i < box()->count(); ++i)
                names << box()->itemText(i);
        }
        return names + QAccessibleWidget::actionNames();
    }

    QString localizedActionDescription(const QString& action) const override
    {
        return box()->findText(action, Qt::MatchExactly) >= 0 ? action : QAccessibleWidget::localizedActionDescription(action);
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == showMenuAction()) {
            box()->showPopup();
            return;
        }
        const int index = box()->findText(action, Qt::MatchExactly);
        if (index < 0) {
            QAccessibleWidget::doAction(action);
            return;
        }
        box()->setCurrentIndex(index);
        emit box()->activated(index); // as a pick in the popup list
        emit box()->textActivated(box()->itemText(index));
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

} // namespace

QAccessibleInterface* choosingComboAccessible(QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new ChoosingComboAccessible(box) : nullptr;
}

} // namespace orvane
