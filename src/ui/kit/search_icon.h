#pragma once

class QLineEdit;

namespace orvane {

// The magnifier at the start of a search field, in the theme's muted text colour. Screen readers hear it as
// "Search" in the current language, and pressing it puts the focus in the field.
//
//     auto* search = new QLineEdit(this);
//     addSearchIcon(*search);
void addSearchIcon(QLineEdit& field);

} // namespace orvane
