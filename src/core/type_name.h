#pragma once

#include <QString>

#include <typeinfo>

namespace orvane {

// A type's name as its source spells it ("orvane::commands::ClearAllData"), for logs and reports.
QString typeName(const std::type_info& type);

} // namespace orvane
