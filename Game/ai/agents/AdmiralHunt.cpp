// The Admiral's hunt pass: every idle attack fleet fetches ships, refits, attacks a weaker
// group nearby, hunts a human player's fleet, bombards a coast where a battle is fought,
// strikes a port full of shipping, or patrols its core waters and targets.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/WarRecord.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "world/BattleEpoch.h"

using namespace admiral;

namespace {

GameDate EndOfTime() { return GameDate(1, 1, 1, 9999); }

bool IsIdle(const Unit& unit) { return !unit.IsMoving() && !unit.IsInCombat(); }

void Order(NavalUnit* fleet, uint32_t kind, uint32_t targetId) {
  fleet->mission.IssueOrder(fleet, kind, targetId, 0.2f, 1, 1, GetGameDate(), EndOfTime(), 1);
}

// In a bombardment or convoy attack that has begun.
bool IsBombarding(const Unit& unit) { return unit.IsInCombat() && unit.currentCombat != kNullId; }

// The countries of the table by index, and those of them not led by the computer, for every
// Admiral: most of the table's slots are empty. Who leads a country is fixed by its class, so
// the lists hold while the table holds the same countries and none was made or went since
// (the country list's version moves then: a country made where one went may lie at its
// address). Taken anew without a country list.
struct TableCountryList {
  std::array<const Country*, kCountryCount> table{};
  const void* list = nullptr;
  uint64_t version = 0;
  std::vector<std::pair<uint32_t, const Country*>> present;  // the slot and its country
  std::vector<const Country*> players;
};

TableCountryList& KeptTableCountries() {
  static TableCountryList kept;
  return kept;
}

const TableCountryList& TableCountries() {
  TableCountryList& kept = KeptTableCountries();
  static_assert(sizeof kept.table == sizeof CountryTable);
  if (CountryList && kept.list == CountryList && kept.version == CountryList->GetVersion() &&
      std::memcmp(kept.table.data(), CountryTable, sizeof CountryTable) == 0)
    return kept;
  kept.present.clear();
  kept.players.clear();
  for (uint32_t k = 0; k < static_cast<uint32_t>(kCountryCount); ++k)
    if (const Country* c = CountryTable[k]) {
      kept.present.emplace_back(k, c);
      if (!c->IsComputerControlled()) kept.players.push_back(c);
    }
  std::copy(std::begin(CountryTable), std::end(CountryTable), kept.table.begin());
  kept.list = CountryList;
  kept.version = CountryList ? CountryList->GetVersion() : 0;
  return kept;
}

// No country is made, goes or changes its index while a hunt pass gives its orders: the
// table is compared once a pass (an odd one), anew outside one.
const TableCountryList& PassTableCountries(uint32_t pass, uint32_t& comparedIn) {
  if (pass % 2 == 1 && comparedIn == pass) return KeptTableCountries();
  comparedIn = pass;
  return TableCountries();
}

// The sea neighbours of every province, in the order of its entries, by province id: the
// attacks look two seas out from each fleet, and around a coast most entries are land, whose
// records need not be read. Taken again when an entry (the neighbour epoch), a terrain (the
// sea layout) or the province array changes.
class SeaNeighbourTable {
 public:
  // Whether the test holds for one of the province's sea neighbours, asked in the order of
  // its entries and no further once it does; a province outside the table has its entries
  // walked.
  template <class F>
  bool Any(const Province& province, F test) const {
    const uint32_t id = province.GetId();
    if (id + 1 < first.size() && GetProvince(id) == &province) {
      for (uint32_t i = first[id]; i < first[id + 1]; ++i)
        if (test(GetProvince(ids[i]))) return true;
      return false;
    }
    for (int32_t i = 0; i < province.neighbour_count; ++i)
      if (Province* q = GetProvince(static_cast<uint32_t>(province.neighbours[i].id));
          IsSeaProvince(q) && test(q))
        return true;
    return false;
  }

  // Asked once for each look: nothing changes the map while the seas are asked, an order is
  // given only as the last.
  static const SeaNeighbourTable& Current() {
    if (table.neighbourEpoch != Province::GetNeighbourEpoch() ||
        table.layout != Province::GetSeaLayoutEpoch() || table.array != ProvinceArray ||
        table.size != ProvinceArraySize)
      table.Build();
    return table;
  }

 private:
  static SeaNeighbourTable table;

  void Build() {
    first.clear();
    ids.clear();
    // Only provinces of the array are sea, so every id kept is below its size; an array too
    // large for the ids leaves every province to the walk of its entries.
    for (uint32_t id = 0; ProvinceArraySize <= 0xffffu && id < ProvinceArraySize; ++id) {
      first.push_back(static_cast<uint32_t>(ids.size()));
      const Province* p = GetProvince(id);
      for (int32_t i = 0; p && i < p->neighbour_count; ++i)
        if (const auto next = static_cast<uint32_t>(p->neighbours[i].id); IsSeaProvince(GetProvince(next)))
          ids.push_back(static_cast<uint16_t>(next));
    }
    first.push_back(static_cast<uint32_t>(ids.size()));
    neighbourEpoch = Province::GetNeighbourEpoch();
    layout = Province::GetSeaLayoutEpoch();
    array = ProvinceArray;
    size = ProvinceArraySize;
  }

  std::vector<uint32_t> first{0};  // each province's first entry, and the end
  std::vector<uint16_t> ids;
  uint32_t neighbourEpoch = 0;
  uint32_t layout = 0;
  const Province* array = nullptr;
  uint32_t size = 0;
};

SeaNeighbourTable SeaNeighbourTable::table;

}  // namespace

void Admiral::HuntAndPatrol() {
  if (!country) return;
  ++huntPass;
  HuntFleets();
  ++huntPass;
}

void Admiral::HuntFleets() {
  const AdmiralPrefs* prefs = Prefs();
  claimedProvinces.clear();
  for (NavalUnit* f : scratch.hunt.Live(attackFleets)) {
    if (!Commands(f)) continue;
    claimedProvinces.push_back(f->IsMoving() ? f->GetDestination() : f->location);
    bool merged = false;
    if (f == mergingFleet) {
      NavalUnit* b = FindBaseFleetAt(NearestHomePort(*f, false));
      if (b && b != f && f->location == b->location) {
        AILog("NAVAL: %s merges (%s - %d ships) from ATTACKFLEET to Base", country->GetName(), f->GetName(),
              ShipCount(*f));
        MergeIntoBase(f, b);
        mergingFleet = nullptr;
        merged = true;
      }
    }
    if (merged || !prefs) continue;
    int32_t onDuty = 0;
    for (const ListNode<NavalUnit*>* n = attackFleets.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->coreDuty) ++onDuty;
    if (onDuty < prefs->min_core_attack_fleets) f->coreDuty = 1;
  }
  for (NavalUnit* f : scratch.hunt.Live(attackFleets)) {
    if (!Commands(f) || !(scratch.hunt.IsCopyOf(attackFleets) || attackFleets.Contains(f)) || !IsIdle(*f))
      continue;
    const float w = static_cast<float>(ShipCount(*f)) * GetBalanceRatio(*f);
    if (static_cast<float>(maxFleetSize) * 0.8f > w && ShipCount(*f) < 30) {
      const bool escorts = CountCapital(*f) >= CountEscorts(*f);
      if (NavalUnit* g = FindBaseFleetWithShip(*f, escorts)) {
        const float r = country->IsAtWar() ? (0.9f - w / static_cast<float>(maxFleetSize)) * 6.0f : 25.0f;
        if (GetProvinceDistance(f->location, g->location) < r * r) {
          if (f->location != g->location) {
            AILog("NAVAL: %s sends %s to base in %s for get ships from basefleet", country->GetName(), f->GetName(),
                  g->GetProvince()->GetName());
            Send(f, g->location);
            continue;
          }
          RefitFromBaseFleet(f, g);
        }
      }
    }
    if (NeedsRefit(*f)) {
      if (IsSeaProvince(f->GetProvince())) Send(f, NearestHomePort(*f, f->coreDuty != 0));
      continue;
    }
    if (f->GetAverageOrganisation() <= 25.0f) {
      if (IsSeaProvince(f->GetProvince())) Send(f, NearestControlledProvince(f->location, f->coreDuty != 0));
      continue;
    }
    if (f->mission.GetKind() == MISSION_SHORE_BOMBARDMENT) {
      TryShoreBombardment(f);
      continue;
    }
    if (f->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE) {
      TryPortStrike(f);
      continue;
    }
    if (platform::AuthorityRand() % 100 < 50 && (AttackAdjacentFleets(f) || AttackNearbyFleets(f))) continue;
    if (HuntEnemyFleet(f) || TryShoreBombardment(f) || (HasCarrier(*f) && TryPortStrike(f))) continue;
    if (!Commands(f)) continue;
    const uint32_t t = ChoosePatrolTarget(*f);
    if (t == f->location) {
      AILog("NAVAL: %s is already patrolling %s with (%s -%d ships).", country->GetName(),
            GetProvince(t) ? GetProvince(t)->GetName() : "", f->GetName(), ShipCount(*f));
    } else if (t != 0) {
      Send(f, t);
      AILog("NAVAL: %s sends (%s -%d ships) to %s to hunt.", country->GetName(), f->GetName(), ShipCount(*f),
            GetProvince(t) ? GetProvince(t)->GetName() : "");
    }
  }
}

void Admiral::UpdateStrikeLists() {
  if (strikeListEpoch == Province::GetSeaLayoutEpoch()) return;
  coastalLand.clear();
  ports.clear();
  for (uint32_t id = 0; id <= kLastProvince; ++id) {
    const Province* p = GetProvince(id);
    if (!p) continue;
    if (!p->IsSea() && p->coastal) coastalLand.push_back(id);
    if (p->GetPort()) ports.push_back(id);
  }
  strikeListEpoch = Province::GetSeaLayoutEpoch();
}

const std::vector<uint32_t>& Admiral::EnemyPorts() {
  UpdateStrikeLists();
  if (huntPass % 2 == 1 && enemyPortsPass == huntPass && enemyPortsLayout == strikeListEpoch)
    return enemyPorts;
  enemiesScratch.clear();
  const uint32_t self = country->GetIndex();
  const TableCountryList& table = PassTableCountries(huntPass, tablePass);
  if (self == kRebelCountry) {
    for (const auto& [k, enemy] : table.present)
      if (IsAtWarRecord(*country, enemy->GetIndex()))
        enemiesScratch.push_back({enemy, enemy->controlled_provinces.GetVersion()});
  } else {
    // IsAtWarRecord read off the own records of the countries there are, the war byte
    // first: few of them hold one, and the rebels are always at war. A country sits at its
    // own index in the table.
    const Relation* records = country->relations.records;
    static_assert(std::tuple_size_v<decltype(warBits)> * 64 >= kCountryCount);
    if (warBitsEpoch != WarFlag::GetEpoch() || warBitsOwner != country) {
      warBits.fill(0);
      for (uint32_t k = 0; k < static_cast<uint32_t>(kCountryCount); ++k)
        if (records[k].war) warBits[k / 64] |= uint64_t{1} << (k % 64);
      warBitsEpoch = WarFlag::GetEpoch();
      warBitsOwner = country;
    }
    // Only the slots with a war byte and the rebels' are asked, in index order: the table's
    // empty slots and the countries at peace are passed over unread.
    std::array<uint64_t, std::tuple_size_v<decltype(warBits)>> asked = warBits;
    asked[kRebelCountry / 64] |= uint64_t{1} << (kRebelCountry % 64);
    for (uint32_t word = 0; word < asked.size(); ++word)
      for (uint64_t bits = asked[word]; bits != 0; bits &= bits - 1) {
        const uint32_t k = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
        const Country* enemy = k < table.table.size() ? table.table[k] : nullptr;
        if (!enemy || (k != kRebelCountry && (records[k].warOverride || k == self))) continue;
        if (IsAtWarRecord(*country, enemy->GetIndex()))
          enemiesScratch.push_back({enemy, enemy->controlled_provinces.GetVersion()});
      }
  }
  if (listedPortsLayout != strikeListEpoch || enemiesScratch != listedPortsEnemies) {
    listedPorts.clear();
    // Every province a country holds is on its list: the enemies' lists are short beside the
    // map's ports (at peace only the rebels' is walked). Taken to id order.
    for (const EnemyList& record : enemiesScratch)
      for (const ListNode<uint32_t>* n = record.enemy->controlled_provinces.GetHead(); n; n = n->next)
        if (!n->deleted && std::binary_search(ports.begin(), ports.end(), n->value))
          listedPorts.push_back({n->value, record.enemy});
    std::stable_sort(listedPorts.begin(), listedPorts.end(),
                     [](const ListedPort& a, const ListedPort& b) { return a.id < b.id; });
    std::swap(listedPortsEnemies, enemiesScratch);
    listedPortsLayout = strikeListEpoch;
  }
  enemyPorts.clear();
  for (const ListedPort& entry : listedPorts) {
    const Province* p = GetProvince(entry.id);
    if (p && p->controller == entry.enemy && (enemyPorts.empty() || enemyPorts.back() != entry.id))
      enemyPorts.push_back(entry.id);
  }
  enemyPortsPass = huntPass;
  enemyPortsLayout = strikeListEpoch;
  return enemyPorts;
}

const std::vector<const Country*>& Admiral::HuntedCountries() {
  if (huntPass % 2 == 1 && huntedPass == huntPass) return hunted;
  hunted.clear();
  const uint32_t self = country->GetIndex();
  for (const Country* other : PassTableCountries(huntPass, tablePass).players)
    if (other->relations.Get(self).war) hunted.push_back(other);
  huntedPass = huntPass;
  return hunted;
}

void Admiral::UpdateCoastalBattles() {
  UpdateStrikeLists();
  if (coastalBattleEpoch == GetBattleEpoch() && coastalBattleLayout == strikeListEpoch) return;
  coastalBattles.clear();
  for (uint32_t id : coastalLand)
    if (const Province* p = GetProvince(id); p && p->combats) coastalBattles.push_back(id);
  coastalBattleEpoch = GetBattleEpoch();
  coastalBattleLayout = strikeListEpoch;
}

uint32_t Admiral::ChoosePatrolTarget(const NavalUnit& fleet) const {
  const AdmiralPrefs* prefs = Prefs();
  const bool core = fleet.coreDuty != 0;
  if (!country || !country->IsAtWar() || !prefs) return NearestHomePort(fleet, core);
  int32_t best = 700;
  uint32_t target = 0;
  for (int32_t p : prefs->core) {
    const uint32_t id = static_cast<uint32_t>(p);
    int32_t d = static_cast<int32_t>(GetProvinceDistance(fleet.location, id));
    for (const ListNode<NavalUnit*>* n = attackFleets.GetHead(); n; n = n->next) {
      const NavalUnit* other = n->deleted ? nullptr : n->value;
      if (other && (other->location == id || (other->IsMoving() && other->GetDestination() == id))) d *= 3;
    }
    if (d + 500 < best) {
      best = d + 500;
      target = id;
    }
  }
  if (!core)
    for (const ProvinceTarget& pair : prefs->target) {
      const uint32_t id = static_cast<uint32_t>(pair.province);
      int32_t d = static_cast<int32_t>(GetProvinceDistance(fleet.location, id));
      for (const ListNode<NavalUnit*>* n = attackFleets.GetHead(); n; n = n->next) {
        const NavalUnit* other = n->deleted ? nullptr : n->value;
        if (other && (other->location == id || (other->IsMoving() && other->GetDestination() == id))) d *= 3;
      }
      const float score = static_cast<float>(d) - static_cast<float>(pair.value) + 500.0f;
      if (score < static_cast<float>(best)) {
        best = static_cast<int32_t>(score);
        target = id;
      }
    }
  return target != 0 ? target : NearestHomePort(fleet, core);
}

bool Admiral::MayFightIn(const NavalUnit& fleet, const Province* province) const {
  return IsSeaProvince(province) && !IgnoresArea(province->area) && (!fleet.coreDuty || IsCoreWater(province->GetId()));
}

bool Admiral::IsEnemyFleet(Unit& unit) const {
  const NavalUnit* other = unit.AsNavalUnit();
  return other && other->owner && country->IsAtWarWith(other->owner->GetIndex());
}

bool Admiral::HoldsEnemyFleet(Province& province) const {
  bool any = false;
  ForUnitsIn(&province, [&](Unit& unit) { any = any || IsEnemyFleet(unit); });
  return any;
}

bool Admiral::TryAttack(NavalUnit* fleet, Province* province) {
  if (!fleet || !province || !country) return false;
  // Only fleets of countries at war with us are weighed: our own and our allies' are no target.
  std::vector<NavalUnit*> enemies;
  ForUnitsIn(province, [&](Unit& unit) {
    if (IsEnemyFleet(unit)) enemies.push_back(unit.AsNavalUnit());
  });
  if (enemies.empty()) return false;
  const float own = GetFleetStrength(fleet);
  const float other = GetFleetStrength(enemies);
  if (!(other * 0.5f < own)) return false;
  claimedProvinces.push_back(enemies.front()->location);
  Send(fleet, enemies.front()->location);
  RequestAirCover(fleet);
  return true;
}

bool Admiral::AttackAdjacentFleets(NavalUnit* fleet) {
  Province* here = fleet ? fleet->GetProvince() : nullptr;
  if (!here) return false;
  return SeaNeighbourTable::Current().Any(*here, [&](Province* q) {
    // Most seas hold no enemy fleet, and TryAttack finds nothing there: their terms are not asked.
    if (!HoldsEnemyFleet(*q) || !MayFightIn(*fleet, q) || !TryAttack(fleet, q)) return false;
    AILog("NAVAL: %s noticed an enemy fleet to tackle in %s and sends (%s -%d ships) there.",
          country->GetName(), q->GetName(), fleet->GetName(), ShipCount(*fleet));
    return true;
  });
}

bool Admiral::AttackNearbyFleets(NavalUnit* fleet) {
  Province* here = fleet ? fleet->GetProvince() : nullptr;
  if (!here) return false;
  const SeaNeighbourTable& seas = SeaNeighbourTable::Current();
  return seas.Any(*here, [&](Province* q) {
    if (CountEnemyDivisions(q, country) >= 1) return false;
    return seas.Any(*q, [&](Province* t) {
      if (!HoldsEnemyFleet(*t) || !MayFightIn(*fleet, t) || !TryAttack(fleet, t)) return false;
      AILog("NAVAL: %s has noticed enemy fleets close to %s,  and sends (%s -%d ships) there.",
            country->GetName(), q->GetName(), fleet->GetName(), ShipCount(*fleet));
      return true;
    });
  });
}

bool Admiral::HuntEnemyFleet(NavalUnit* fleet) {
  if (!fleet || !country) return false;
  const float own = GetFleetStrength(fleet);
  float best = 60.0f;
  NavalUnit* target = nullptr;
  for (const Country* other : HuntedCountries()) {
    for (const ListNode<Unit*>* n = other->units.GetHead(); n; n = n->next) {
      NavalUnit* u = n->deleted || !n->value ? nullptr : n->value->AsNavalUnit();
      const Province* p = u ? u->GetProvince() : nullptr;
      if (!MayFightIn(*fleet, p) || u->mission.GetKind() == MISSION_CONVOY_RAIDING) continue;
      const auto claims = std::count(claimedProvinces.begin(), claimedProvinces.end(), u->location);
      if (claims >= 2) continue;
      const float k = own * (claims == 0 ? 1.0f : 0.5f);
      const float d = GetProvinceDistance(fleet->location, u->location);
      if (GetFleetStrength(u) * 0.76f < k && d < best) {
        best = d;
        target = u;
      }
    }
  }
  if (!target) return false;
  const uint32_t where = target->location;
  Send(fleet, where);
  RequestAirCover(fleet);
  claimedProvinces.push_back(where);
  AILog("NAVAL: %s is hunting down an enemy fleet to tackle in %s and sends (%s -%d ships) there.", country->GetName(),
        GetProvince(where)->GetName(), fleet->GetName(), ShipCount(*fleet));
  return true;
}

bool Admiral::TryShoreBombardment(NavalUnit* fleet) {
  if (!fleet || !country) return false;
  if (IsBombarding(*fleet)) return true;
  const bool onMission = fleet->mission.GetKind() == MISSION_SHORE_BOMBARDMENT;
  const uint32_t self = country->GetIndex();
  const Province* here = fleet->GetProvince();
  float best = 40.0f;
  uint32_t found = 0;
  const auto consider = [&](uint32_t id) {
    Province* p = GetProvince(id);
    if (!p || p->IsSea() || !p->coastal || !p->combats || !p->controller || p->controller->GetIndex() == kRebels)
      return;
    const Province* zone = GetProvince(static_cast<uint32_t>(p->port_sea_zone));
    if (zone && IgnoresArea(zone->area)) return;
    if (fleet->coreDuty && !(zone && IsCoreWater(zone->GetId()))) return;
    bool qualifies = p->controller->HasMilitaryAccessTo(self);
    if (!qualifies && country->IsAtWarWith(p->controller->GetIndex()))
      for (const ListNode<Combat*>* n = p->combats->GetHead(); n && !qualifies; n = n->next) {
        const Combat* battle = n->deleted ? nullptr : n->value;
        if (!battle || battle->kind == 4 || battle->kind == 5 || battle->kind == 6) continue;
        for (const CombatSide* side : {battle->attacker, battle->defender}) {
          if (side->countries.empty()) continue;
          const Country* first = CountryTable[side->countries.front()];
          if (first && first->HasMilitaryAccessTo(self)) qualifies = true;
        }
      }
    if (!qualifies || !here) return;
    const float d = p->GetNavalDistance(here->GetId());
    if (d < best) {
      best = d;
      found = id;
    }
  };
  if (onMission) {
    consider(fleet->mission.target);
  } else {
    UpdateCoastalBattles();
    for (uint32_t id : coastalBattles) consider(id);
  }
  if (found != 0) {
    if (!onMission) Order(fleet, MISSION_SHORE_BOMBARDMENT, found);
    return true;
  }
  if (onMission) fleet->mission.IssueNoMission(fleet);
  return false;
}

bool Admiral::TryPortStrike(NavalUnit* fleet) {
  if (!fleet || !country) return false;
  if (IsBombarding(*fleet)) return true;
  if (fleet->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE) {
    if (IsSeaProvince(fleet->GetProvince())) return false;
    Province* target = GetProvince(fleet->mission.target);
    if (!target || !target->GetPort() || target->GetPort()->units.IsEmpty()) fleet->mission.IssueNoMission(fleet);
  }
  float defence = 0.0f;
  ForShips(*fleet, [&](Division& division) {
    if (const auto* ship = AsShip(division)) defence += ship->seadefence * ship->strength * 0.01f;
  });
  const Province* here = fleet->GetProvince();
  uint32_t bestWeight = 0;
  uint32_t found = 0;
  const auto consider = [&](uint32_t id) {
    Province* p = GetProvince(id);
    if (!p || !p->GetPort() || p->GetPort()->units.IsEmpty()) return;
    const Province* zone = GetProvince(static_cast<uint32_t>(p->port_sea_zone));
    if (zone && IgnoresArea(zone->area)) return;
    if (fleet->coreDuty && !(zone && IsCoreWater(zone->GetId()))) return;
    if (!(p->GetNavalDistance(here->GetId()) < 40.0f)) return;
    float guard = p->GetAntiAirLevel() * 20.0f;
    ForUnitsIn(p, [&](Unit& unit) {
      if (unit.IsAir()) guard += 5.0f * static_cast<float>(ShipCount(unit));
    });
    if (!(defence > guard)) return;
    const uint32_t weight = PortTransportWeight(*p);
    if (weight > bestWeight) {
      bestWeight = weight;
      found = id;
    }
  };
  if (here)
    for (uint32_t id : EnemyPorts()) consider(id);
  if (found != 0) {
    Order(fleet, MISSION_NAVAL_PORT_STRIKE, found);
    return true;
  }
  if (fleet->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE) fleet->mission.IssueNoMission(fleet);
  return false;
}

void Admiral::RefitFromBaseFleet(NavalUnit* fleet, NavalUnit* baseFleet) {
  BalanceWithBase(fleet, baseFleet, false, false);
}

void Admiral::BalanceWithBase(NavalUnit* fleet, NavalUnit* baseFleet, bool capped, bool keepCarriers) {
  if (!fleet || !baseFleet || fleet == baseFleet || !country) return;
  int32_t c = CountCapital(*fleet);
  int32_t e = CountEscorts(*fleet);
  const auto count = [&](const Division& ship, int32_t delta) {
    if (ship.GetNavalRole() == kScreenRole)
      e += delta;
    else if (ship.GetNavalRole() == kCapitalRole && ship.type != kTransport)
      c += delta;
  };
  while (ShipCount(*baseFleet) > 0 && !(capped && ShipCount(*fleet) >= maxFleetSize)) {
    Division* s = PickShip(*baseFleet, false, c >= e, false);
    if (!s) break;
    count(*s, 1);
    AILog("NAVAL: %s transfers %s from basefleet(%s) to attackfleet(%s).", country->GetName(), s->GetName(),
          baseFleet->GetName(), fleet->GetName());
    if (!MoveShip(s, fleet)) break;
  }
  const int32_t limit = std::min(2 * c + 1, maxFleetSize);
  while (ShipCount(*fleet) > limit) {
    Division* s = PickShip(*fleet, true, c < e, keepCarriers);
    if (!s) break;
    count(*s, -1);
    AILog("NAVAL: %s transfers %s TO basefleet(%s) from attackfleet(%s).", country->GetName(), s->GetName(),
          baseFleet->GetName(), fleet->GetName());
    if (!MoveShip(s, baseFleet)) break;
  }
}

void Admiral::RequestAirCover(NavalUnit* fleet) {
  auto* king = dynamic_cast<King*>(GetOwner());
  AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr;
  if (!fleet || !marshal) return;
  const GameDate today = GetGameDate();
  GameDate when = today;
  uint32_t where = fleet->location;
  if (fleet->IsMoving()) {
    fleet->GetArrivalDate(when);
    where = fleet->GetDestination();
  }
  GameDate from = when;
  from.AddDays(-2);
  if (from.ToHours() < today.ToHours()) from = today;
  GameDate until = when;
  until.AddDays(10);
  const Province* p = GetProvince(where);
  const float w = p && p->IsSea() && p->shore ? 10.0f : 1.0f;
  const float ships = static_cast<float>(ShipCount(*fleet));
  marshal->AddAirSupremacyBonus(where, from, until, 1.0f, ships * 500000.0f * w);
  marshal->AddNavalStrikeBonus(where, from, until, 1.0f, ships * 900000.0f);
}
