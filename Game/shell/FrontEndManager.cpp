#include "shell/FrontEndManager.h"

FrontEndManager* TheFrontEndManager = nullptr;
