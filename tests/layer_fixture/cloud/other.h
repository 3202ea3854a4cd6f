#include "build_settings.h"
