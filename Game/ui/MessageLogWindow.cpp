#include "ui/MessageLogWindow.h"

MessageLogWindow* TheMessageLogWindow = nullptr;
