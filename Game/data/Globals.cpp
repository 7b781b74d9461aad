#include "data/Globals.h"

Globals* TheGlobals = nullptr;

int Globals::HandleEvent(CKQEvent* /*event*/) { return 0; }
