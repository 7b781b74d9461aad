#pragma once
// A screen rectangle; right and bottom are exclusive.
#include <cstdint>

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int32_t x = 0, y = 0;
};
