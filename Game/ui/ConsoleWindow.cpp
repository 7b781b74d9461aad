#include "ui/ConsoleWindow.h"

ConsoleWindow* TheConsoleWindow = nullptr;
uint8_t NoAutoPause = 0;
