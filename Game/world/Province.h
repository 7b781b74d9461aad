#pragma once
// A province record of the map. Its identity part is (4, province id); event delivery finds
// it through the province array, not through a registry.
#include <cstdint>

#include "core/Identity.h"

class Province : public IdentifiedObject {
 public:
  uint32_t GetId() const { return typedId.id; }
};

// The records of all provinces, indexed by province id; none before the map exists.
extern Province* ProvinceArray;
extern uint32_t ProvinceArraySize;

// Makes the array with records for ids 0 .. size - 1, each carrying its (4, id) identity.
void CreateProvinceArray(uint32_t size);
void DestroyProvinceArray();

// The record of a province id; none when there is no array or the id lies outside it.
Province* GetProvince(uint32_t id);
