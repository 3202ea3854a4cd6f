#include "core/low.h"
#include "ui/pages/home/page.h"
#include "ui/shell/sibling.h"

struct LowRecord;

class ShellBar {
};
