#include "shell/AppWindow.h"

platform::DisplayBackend* MainWindow = nullptr;
int32_t WindowedFlag = 0;
// A window is active from its creation on until it is switched away from.
int32_t AppActiveFlag = 1;
int32_t ActiveCursorIndex = 0;
