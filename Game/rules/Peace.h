#pragma once
// A peace offer: the war it ends, who offers it to whom, the provinces that change hands
// and the further terms.
#include <cstdint>

#include "core/Identity.h"
#include "core/NamedObject.h"

class Peace : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint32_t kMaxProvinces = 2608;

  // Registers under the given id; the null id takes a new one.
  explicit Peace(const TypedId& id);

  using NamedObject::HandleEvent;

  // Appends one province and its new owner; false when the offer is full.
  bool AddProvince(uint32_t province, uint32_t newOwner);

  uint32_t type = 0;
  TypedId war;
  uint32_t from = 0;  // the offering country
  uint32_t to = 0;    // the country the offer is put to
  uint32_t furtherWord = 0;
  uint32_t provinceCount = 0;
  uint32_t provinces[kMaxProvinces] = {};
  uint32_t newOwners[kMaxProvinces] = {};
  uint8_t seperateFrom = 0;  // the offering country makes peace alone
  uint8_t seperateTo = 0;    // the receiving country makes peace alone
  int32_t recipients = 0;
  int32_t accepted = 0;
  int32_t declined = 0;
  uint8_t annexation = 0;
  uint8_t demanding = 0;
  float value = 0.0f;
  int32_t worth = 0;
  uint8_t puppet = 0;
  uint8_t access = 0;
  uint8_t disarm = 0;
};
