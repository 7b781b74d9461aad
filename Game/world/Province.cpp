#include "world/Province.h"

#include "country/Country.h"
#include "events/SessionState.h"

Province* ProvinceArray = nullptr;
uint32_t ProvinceArraySize = 0;

bool ListEqual<Province*>::IsEqual(const Province* a, const Province* b) { return a->GetId() == b->GetId(); }

Province::~Province() { delete port; }

void Province::SetController(Country* country, uint8_t /*flag*/) {
  const uint32_t id = GetId();
  if (controller) controller->controlledProvinces.Remove(id);
  controller = country;
  if (country && !country->controlledProvinces.Contains(id)) country->controlledProvinces.AddTail(id);
  controlDate = GetGameDate();
}

void Province::ChangeOwner(Country* country, uint8_t flag) {
  Country* oldOwner = owner;
  owner = country;
  if (oldOwner && controller == oldOwner) SetController(country, flag);
}

UnitHolder* Province::CreatePort() {
  if (!port) port = new UnitHolder();
  return port;
}

int Province::FindSupplySource(const Country* country) const {
  if (!country || !controller) return 0;
  if (controller == country) return 1;
  return country->IsAllied(controller->GetIndex()) ? 1 : 0;
}

void CreateProvinceArray(uint32_t size) {
  DestroyProvinceArray();
  ProvinceArray = new Province[size];
  ProvinceArraySize = size;
  for (uint32_t i = 0; i < size; ++i) ProvinceArray[i].SetIdParts(4, i);
}

void DestroyProvinceArray() {
  delete[] ProvinceArray;
  ProvinceArray = nullptr;
  ProvinceArraySize = 0;
}

// Ids arrive in events from the network and in files, so they are checked against the array.
Province* GetProvince(uint32_t id) {
  if (!ProvinceArray || id >= ProvinceArraySize) return nullptr;
  return &ProvinceArray[id];
}
