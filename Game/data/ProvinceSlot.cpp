#include "data/ProvinceSlot.h"

#include <cstring>

void ProvinceSlot::Reset() {
  entries.RemoveAll();
  noted = 0;
  limit = 164;
  std::memset(scores, 0, sizeof scores);
  std::memset(marks, 0, sizeof marks);
  flags = 0;
}

void ResetProvinceSlots(ProvinceSlot* table) {
  if (!table) return;
  for (int32_t i = 0; i < kProvinceSlotCount; ++i) table[i].Reset();
}

// PENDING(computer opponent): the agents' notes for each province.
void RefillProvinceSlots(ProvinceSlot* /*table*/) {}
