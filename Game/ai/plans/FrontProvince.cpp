#include "ai/plans/FrontProvince.h"

#include <algorithm>

#include "ai/plans/Garrison.h"
#include "country/Country.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "military/Unit.h"
#include "world/Province.h"

FrontProvince::FrontProvince(uint32_t provinceId) { province = provinceId; }

void FrontProvince::Reset() {
  FrontSector::Reset();
  divisions = supportDivisions = friendlyNeighbours = adjacentEnemyDivisions = 0;
  defenceStrength = threat = defenceBonus = effectiveThreat = worth = oddsBonus = 0.0f;
  exposed = flankThreat = noEnemyInfrastructure = strongEnough = sharedTarget = 0;
  donorDepth = sortKey = 0;
}

void FrontProvince::Reuse(uint32_t provinceId) {
  Reset();
  keptFlag = 0;
  province = provinceId;
}

int32_t FrontProvince::GetCommandLimit() const {
  int32_t limit = 0;
  bool inRange = false;
  for (auto* n = defenders.GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!u) continue;
    limit = std::max(limit, u->GetLeader()->GetMaxDivisions());
    inRange = inRange || u->IsInHQRange();
  }
  if (inRange) limit = static_cast<int32_t>(static_cast<float>(limit) * GetMiscCombat(38));
  return limit;
}

bool FrontProvince::IsFrontLine(const Province& province, const Country& country) {
  bool quiet = false;
  return IsFrontLine(province, country, quiet);
}

bool FrontProvince::IsFrontLine(const Province& province, const Country& country, bool& quiet) {
  // Most neighbours are no enemy's: who holds them is asked before their buildings, which lie
  // apart from the province's record, and the province's own only when an enemy is next door.
  bool enemy = false;
  // The enemy mark is set before the alliance and infrastructure tests, so a neighbour that fails
  // only those still keeps quiet false.
  const auto facesEnemy = [&](const Province& n) {
    if (n.IsSea()) return false;
    const Country* c = n.controller;
    if (!c || c == &country || !IsAtWarRecord(country, c->GetIndex())) return false;
    enemy = true;
    return !country.relations.IsAllied(c->GetIndex()) && !n.HasNoInfrastructure();
  };
  // The neighbours must be asked first, because asking them is what sets the enemy mark. With the
  // province's own infrastructure tested first, one without any would be reported quiet beside an
  // enemy.
  const bool line = garrison::AnyPassableNeighbour(&province, facesEnemy) && !province.HasNoInfrastructure();
  quiet = !enemy;
  return line;
}

void QuietProvinces::TakeStamp() {
  border = Province::GetBorderEpoch();
  links = Province::GetNeighbourEpoch();
  wars = WarFlag::GetEpoch();
  if (++stamp == 0) {
    // Worn round: no entry may carry a stamp that comes again, nor anything kept by the count.
    for (std::vector<Entry>* table : {&entries, &enemyFree, &enemyBeside})
      for (Entry& e : *table) e.stamp = 0;
    stamp = 1;
    ++forgotten;
  }
}

void QuietProvinces::NoteQuiet(uint32_t provinceId, uint32_t country, uint32_t at) {
  if (entries.size() != kProvinceCount) entries.assign(kProvinceCount, Entry{});
  if (provinceId < entries.size()) entries[provinceId] = Entry{at, country};
  NoteEnemyFree(provinceId, country, at);
}

// Kept in a table of its own because Forget clears only the quiet entries, and this answer
// outlasts a front taking the province in.
void QuietProvinces::NoteEnemyFree(uint32_t provinceId, uint32_t country, uint32_t at) {
  if (enemyFree.size() != kProvinceCount) enemyFree.assign(kProvinceCount, Entry{});
  if (provinceId < enemyFree.size()) enemyFree[provinceId] = Entry{at, country};
}

void QuietProvinces::NoteEnemyBeside(uint32_t provinceId, uint32_t country, uint32_t at) {
  if (enemyBeside.size() != kProvinceCount) enemyBeside.assign(kProvinceCount, Entry{});
  if (provinceId < enemyBeside.size()) enemyBeside[provinceId] = Entry{at, country};
}
