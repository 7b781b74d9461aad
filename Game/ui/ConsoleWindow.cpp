#include "ui/ConsoleWindow.h"

ConsoleWindow* TheConsoleWindow = nullptr;
