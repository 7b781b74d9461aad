#pragma once
// The computer opponent's per-province table: one slot per province id, made empty by the
// database load and reset every game hour.
#include <cstdint>

#include "core/List.h"

inline constexpr int32_t kProvinceSlotCount = 2608;

class ProvinceSlot {
 public:
  ProvinceSlot() = default;
  virtual ~ProvinceSlot() = default;
  ProvinceSlot(const ProvinceSlot&) = delete;
  ProvinceSlot& operator=(const ProvinceSlot&) = delete;

  // Back to the state the constructor leaves.
  void Reset();

  List<uint32_t> entries;  // country indices that noted the province this hour
  uint32_t noted = 0;
  uint32_t limit = 164;
  uint8_t scores[60] = {};
  uint8_t marks[3] = {};
  uint16_t flags = 0;
};

// The hourly reset of every slot and their refill, in this order. The table holds
// kProvinceSlotCount slots; none does nothing.
void ResetProvinceSlots(ProvinceSlot* table);
void RefillProvinceSlots(ProvinceSlot* table);
