#include "ui/kit/search_field.h"

#include "ui/kit/search_icon.h"
#include "ui/style/themed_style_sheet.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace orvane {

QLineEdit* searchField(const QString& hint, QWidget* parent, SearchLook look, int height, int fontPx)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    addSearchIcon(*field);
    if (look == SearchLook::Filled) {
        field->setFixedHeight(height);
        setThemedStyleSheet(*field, u"QLineEdit { background-color: $(field-fill); border: 1.5px solid transparent;"
                                    " border-radius: %1px; padding: 0 10px; font-size: %2px; color: $(text-primary); }"
                                    " QLineEdit:focus { border-color: $(accent); }"_s.arg(
                                        QString::number(height / 2), QString::number(fontPx)));
    } else {
        addClearButton(*field);
        field->setMinimumHeight(height);
        setThemedStyleSheet(*field,
                            u"QLineEdit { border: 1px solid $(text-muted/0.3); border-radius: 8px; padding: 0 6px;"
                            " background: transparent; color: $(text-primary); }"
                            " QLineEdit:focus { border: 1px solid $(accent); }"_s);
    }
    return field;
}

} // namespace orvane
