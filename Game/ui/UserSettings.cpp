#include "ui/UserSettings.h"

UserSettings* TheUserSettings = nullptr;
