#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace orvane {

// Filled: a pill of the theme's field fill, `height` tall, its text `fontPx` pixels, an accent border while
// focused. Outlined: a thin rounded border (accent while focused) and a clear button, at least `height` tall.
enum class SearchLook { Filled, Outlined };

// A search field: the magnifier at its start, the hint as its placeholder and accessible name, in the theme's
// colours (followed on a theme switch).
//
//     m_search = searchField(t(text::kSearch), this, SearchLook::Filled, 36, 13);
QLineEdit* searchField(const QString& hint, QWidget* parent, SearchLook look = SearchLook::Outlined, int height = 36,
                       int fontPx = 13);

} // namespace orvane
