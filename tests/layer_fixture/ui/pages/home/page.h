#include "ui/shell/down.h"
