#include "world/Map.h"

Map* TheMap = nullptr;

int Map::HandleEvent(CKQEvent* /*event*/) { return 0; }
