#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace orvane {

// Filled: a pill of the theme's field fill, 36 pixels tall with the label text style, or 42 tall with the body
// text, an accent border while focused. Outlined: a thin rounded border (accent while focused) and a clear
// button, at least 36 tall.
enum class SearchLook { Filled, FilledTall, Outlined };

// A search field: the magnifier at its start, the hint as its placeholder and accessible name, in the theme's
// colours (from the application style sheet, followed on a theme switch).
//
//     m_search = searchField(t(text::kSearch), this, SearchLook::Filled);
QLineEdit* searchField(const QString& hint, QWidget* parent, SearchLook look = SearchLook::Outlined);

} // namespace orvane
