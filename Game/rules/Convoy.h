#pragma once
// A convoy: a country's regular shipping between two of its provinces. Each province on the
// route lists it; its country keeps it in its list of convoys.
#include <cstdint>

#include "core/Identity.h"
#include "core/List.h"

class Convoy : public RegisteredObject {
 public:
  Convoy(uint32_t countryIndex, uint32_t start, uint32_t end)
      : country(countryIndex), start_province(start), end_province(end) {}

  uint32_t GetStartProvince() const { return start_province; }
  uint32_t GetEndProvince() const { return end_province; }

  uint32_t country = 0;
  uint32_t start_province = 0;
  uint32_t end_province = 0;
  List<uint32_t> route;  // province ids, start to end
};
