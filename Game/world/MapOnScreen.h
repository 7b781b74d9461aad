#pragma once
// The provinces on screen, in the map's drawing order: those Map::IsProvinceOnScreen finds,
// worked out again only when the view, the screen, the province records or the drawing order
// changed, not on every frame.
#include <cstdint>
#include <vector>

class Map;

const std::vector<uint32_t>& ProvincesOnScreen(Map& map);
// The province records or the drawing order changed: the next call works the list out anew.
void ForgetProvincesOnScreen();
