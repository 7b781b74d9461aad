// What a country's cabinet does to its rules.
#include "country/Country.h"
#include "data/Minister.h"

namespace {

// The minister last found for each country and post. The rules ask for the same few ministers
// many times an hour, and the registry's ministers rarely change between two asks (its other
// entries, fleets and plans, come and go all the time).
struct FoundMinister {
  uint64_t stamp;
  TypedId id;
  Minister* minister;
};
FoundMinister g_found[kCountryCount][kCabinetPositions];

}  // namespace

Minister* Country::GetMinister(int32_t position) const {
  if (position < 0 || position >= kCabinetPositions || ministers[position].IsNull()) return nullptr;
  const TypedId id = ministers[position];
  const uint64_t stamp = ObjectRegistryTypeStamp(id.type);
  const uint32_t index = GetIndex();
  if (stamp == 0 || index >= static_cast<uint32_t>(kCountryCount)) return dynamic_cast<Minister*>(FindObject(id));
  // What the registry gives for an id depends on its state alone, not on who asks.
  FoundMinister& found = g_found[index][position];
  if (found.stamp != stamp || !(found.id == id)) found = {stamp, id, dynamic_cast<Minister*>(FindObject(id))};
  return found.minister;
}
