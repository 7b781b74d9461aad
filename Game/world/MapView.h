#pragma once
// Where the map view looks: the map position of its top-left corner, in map pixels.
#include <cstdint>

struct MapPoint {
  int32_t x = 0;
  int32_t y = 0;
};

MapPoint GetMapViewOrigin();
void SetMapViewOrigin(int32_t x, int32_t y);
