#pragma once
// A control area: a connected piece of land held by one country, of one sea region or of
// the lakes. PENDING(control areas): links, convoys, hub choice and the area kinds' classes.
#include <cstdint>

#include "core/List.h"

class Province;

class Area {
 public:
  virtual ~Area() = default;

  List<Province*> provinces;  // in the order they joined
  uint32_t kind = 0;          // 0 country area, 1 lake area, 2 sea area
  int32_t hub = 0;
};
