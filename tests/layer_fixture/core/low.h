#include "store/high.h"
