#pragma once
// A production order: a division, a brigade, a building or convoy ships being built.
#include <cstdint>

#include "core/Identity.h"
#include "core/NamedObject.h"

class Development : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  explicit Development(const TypedId& id);

  using NamedObject::HandleEvent;

  int8_t type = 0;
  int8_t extra = 0;
  int8_t extras[4] = {};  // extra 1 to 4
  uint16_t province = 0;
  char name[40] = {};
  int8_t model = 0;
  int8_t brigadeModel = 0;
  int8_t brigadeModels[4] = {};  // brigade models 1 to 4
  uint8_t size = 0;
  int32_t days = 0;
  float cost = 0.0f;
  float manpower = 0.0f;
};
