#pragma once

class QLineEdit;

namespace orvane {

// The magnifier at the start of a search field, in the theme's muted text colour. Screen readers hear it as
// "Search" in the current language, and pressing it puts the focus in the field.
//
//     auto* search = new QLineEdit(this);
//     addSearchIcon(*search);
void addSearchIcon(QLineEdit& field);

// The button at the end of a search field that empties it, shown while the field holds text. Drawn from the
// interface's own icons: the style's clear button would load Qt's image plugins the first time a field is made.
// Screen readers hear it as "Clear" in the current language.
void addClearButton(QLineEdit& field);

} // namespace orvane
