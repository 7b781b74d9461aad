#include "scripting/EventDatabase.h"

EventDatabase* TheEventDatabase = nullptr;
