#pragma once
// Province ids read from scenario and saved-game records.
#include <cstdint>
#include <cstdlib>

#include "world/Province.h"

// Anything outside the province table reads as 0 (no province), so a bad file cannot index
// past it.
inline uint32_t ProvinceIdFrom(const char* text) {
  const long id = std::strtol(text ? text : "", nullptr, 10);
  return id > 0 && static_cast<unsigned long>(id) < kProvinceCount ? static_cast<uint32_t>(id) : 0;
}
