#pragma once

#include <QString>

namespace orvane {

// Renders the data section (as it opens, and with CSV, a range, a chosen file and replace mode), the import
// confirmation, and the usage record editor (table, cards with one opened, the type editor) with sample data in
// the active language and theme into folder, names ending in tag.
bool renderDataPages(const QString& folder, const QString& tag);

} // namespace orvane
