// Relation value on both sides, dissent, the resources industry needs, and the priority
// order of reinforcement and upgrade lists. They post no events.
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

void Country::AddRelation(uint32_t other, float change) {
  if (other >= static_cast<uint32_t>(kCountryCount)) return;
  Relation& mine = relations.Get(other);
  mine.SetValue(mine.GetValue() + change);
  if (Country* them = CountryTable[other]) them->relations.Get(GetIndex()).SetValue(mine.GetValue());
}

void Country::SetDissent(float value) { dissent = Clamp(value, 0.0f, 100.0f); }

void Country::AddDissent(float delta) { dissent = Clamp(dissent + delta, 0.0f, 100.0f); }

double Country::GetResourceLimitedIC() const {
  const double byEnergy = (static_cast<double>(energy) - res_reserved[1]) * 0.5;
  const double byMetal = static_cast<double>(metal) - res_reserved[2];
  const double byRare = (static_cast<double>(rare_materials) - res_reserved[3]) * 2.0;
  double limit = byEnergy < byMetal ? byEnergy : byMetal;
  if (byRare < limit) limit = byRare;
  return limit > 0.0 ? limit : 0.0;
}

bool Country::HasResourcesForIC(float needed) const {
  return static_cast<float>(static_cast<int64_t>(GetResourceLimitedIC())) >= needed;
}

void Country::ConsumeICResources(float amount) {
  ic_energy_used += 2.0f * amount;
  ic_metal_used += amount;
  ic_rare_used += 0.5f * amount;
  energy -= 2.0f * amount;
  metal -= amount;
  rare_materials -= 0.5f * amount;
  if (energy < 0.0f) energy = 0.0f;
  if (metal < 0.0f) metal = 0.0f;
  if (rare_materials < 0.0f) rare_materials = 0.0f;
}

// The two special division kinds the key would favour (+200, +100) are named by no test a
// division answers: nothing says which they are, so no division earns those bonuses.
float Country::GetPriorityKey(const Division* division, int32_t upgrade) const {
  // A unit the player put first is served before every other.
  float score = division->unit && division->unit->prioritized ? 1010.0f : 10.0f;
  if (upgrade == 0) {
    score += division->max_strength - division->strength;
    // Divisions facing an enemy at war are refitted first.
    if (const Province* at = division->unit ? division->unit->GetProvince() : nullptr; at && at->BordersEnemy(false))
      score += 50.0f;
    switch (division->type) {
      case 5: score += 50.0f; break;   // armor
      case 3: score += 30.0f; break;   // mechanized
      case 9:                          // garrison
      case 11: score -= 210.0f; break;  // militia
      default: break;
    }
  }
  // A division already being refitted waits behind the others.
  return score - static_cast<float>(division->reinforcing);
}

void Country::InsertByPriority(Division* division, List<Division*>& list, int32_t upgrade) const {
  if (!division) return;
  const float key = GetPriorityKey(division, upgrade);
  for (ListNode<Division*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && GetPriorityKey(n->value, upgrade) < key) {
      list.InsertBefore(division, n);
      return;
    }
  list.AddTail(division);
}
