#pragma once

#include "store/store_fault.h"

#include <QString>

namespace orvane {

// What the user can do about a full disk or a used-up quota, in the active language; empty for any other fault.
QString freeSpaceText(StoreFault fault);

} // namespace orvane
