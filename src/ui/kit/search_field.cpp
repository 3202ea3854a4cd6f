#include "ui/kit/search_field.h"

#include "ui/kit/search_icon.h"
#include "ui/style/typography.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace orvane {

QLineEdit* searchField(const QString& hint, QWidget* parent, SearchLook look)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    addSearchIcon(*field);
    switch (look) {
    case SearchLook::Filled:
        field->setFixedHeight(36);
        setTextStyle(*field, TextStyle::Label);
        setStyleProperty(*field, "searchLook", u"filled"_s);
        break;
    case SearchLook::FilledTall:
        field->setFixedHeight(42);
        setStyleProperty(*field, "searchLook", u"filledTall"_s);
        break;
    case SearchLook::Outlined:
        addClearButton(*field);
        field->setMinimumHeight(36);
        setStyleProperty(*field, "searchLook", u"outlined"_s);
        break;
    }
    return field;
}

} // namespace orvane
