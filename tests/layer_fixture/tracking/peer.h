#include "cloud/other.h"
