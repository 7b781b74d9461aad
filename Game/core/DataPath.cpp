#include "core/DataPath.h"

char ModFolder[256] = "";
char ModPrefix[256] = "";
