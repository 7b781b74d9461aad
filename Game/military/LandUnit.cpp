// Armies: boarding and landing, where they may step and retreat, their speed, digging in and
// the balance of infantry and armour.
#include <algorithm>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/Difficulty.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitKindRules.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "world/Area.h"
#include "world/LocalPlayerSide.h"
#include "world/MapFiles.h"
#include "world/PathSearch.h"
#include "world/Province.h"
#include "world/UnitSprite.h"
#include "world/Weather.h"

namespace {

constexpr int32_t kMotorized = 2;
constexpr int32_t kMechanized = 3;
constexpr int32_t kLightArmor = 4;
constexpr int32_t kParatrooper = 6;
constexpr int32_t kMarine = 7;
constexpr int32_t kBergsjaeger = 8;
constexpr int32_t kMilitia = 11;
constexpr int32_t kTraitDesertFox = 18;
constexpr int32_t kTerrainDesert = 3;
constexpr int32_t kMessageArmyLoaded = 141;
constexpr int32_t kMessageArmyUnloaded = 142;
constexpr uint32_t kArmyEmbarked = 0;
constexpr int32_t kDifficultySpeed = 6;
constexpr int32_t kLogisticsPosition = 6;
constexpr int32_t kSpeedyPersonality = 33;
constexpr float kLandingDays = 7.0f;

// The owner's movement column of the province's terrain and of its weather; -1 for none.
int32_t TerrainMoveColumn(int32_t terrain) {
  switch (terrain) {
    case 1: return 41;  // forest
    case 2: return 39;  // mountain
    case 3: return 38;  // desert
    case 4: return 43;  // marsh
    case 5: return 40;  // hills
    case 6: return 42;  // jungle
    case 7: return 44;  // urban
    // MoveFactor turns -1 into a factor of 1, so plain terrain needs no column.
    default: return -1;
  }
}

int32_t WeatherMoveColumn(int32_t weather) {
  switch (weather) {
    case kWeatherFrozen: return 33;
    case kWeatherRaining: return 34;
    case kWeatherSnowing: return 32;
    case kWeatherStorm: return 35;
    case kWeatherBlizzard: return 31;
    case kWeatherMuddy: return 36;
    default: return -1;
  }
}

float MoveFactor(const Country* owner, int32_t type, int32_t column) {
  if (!owner || column < 0 || type < 0 || type >= kDivisionTypes) return 1.0f;
  // The entry is a signed percentage: -20 gives 0.8 and 15 gives 1.15.
  return 1.0f + static_cast<float>(static_cast<int16_t>(owner->unit_values[type][column])) * 0.01f;
}

// One such division is enough to make CanAcceptDivision refuse and GetDivisionTypeToAdd ask for
// nothing.
bool IsStatic(int32_t type) { return type == kGarrison || type == kMilitia; }
// Motorized counts as infantry here, though GetCompositionType counts it as mobile. Cavalry and
// headquarters belong to neither this group nor the armoured one.
bool IsInfantryLike(int32_t type) {
  return type == kInfantry || type == kMotorized || type == kMarine || type == kParatrooper || type == kBergsjaeger;
}

// The armoured share must lie strictly inside this band.
bool InBand(float share) { return share > 0.332f && share < 0.667f; }

struct Mix {
  int32_t count = 0;
  int32_t mechanized = 0;
  int32_t heavy = 0;  // light armour and armour
  int32_t statics = 0;
  int32_t Armoured() const { return mechanized + heavy; }
  // A delta of -1 takes a division out, which lets CanAcceptDivision try an exchange on the counts
  // without touching the unit.
  void Count(int32_t type, int32_t delta) {
    count += delta;
    if (type == kMechanized) mechanized += delta;
    if (type == kLightArmor || type == kArmor) heavy += delta;
    if (IsStatic(type)) statics += delta;
  }
};

Mix CountMix(const Unit& unit) {
  Mix m;
  ForEachLiveDivision(unit, [&](const Division& d) { m.Count(d.type, 1); });
  return m;
}

// Keeps the two armoured kinds level: with 1 mechanized and 2 heavy it asks for mechanized, and a
// tie does the same.
int32_t ArmouredChoice(const Mix& m) { return m.mechanized <= m.heavy ? kMechanized : kArmor; }

// A neighbour next to a province held by a country at war with its controller.
bool IsFrontline(const Province& p) {
  // Without a controller there is nobody to be at war with, so the province is no front. Otherwise
  // a single hostile land neighbour settles it.
  if (!p.controller) return false;
  for (int32_t i = 0; i < p.neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id));
    if (n && n->IsLand() && n->controller && n->controller->IsAtWarWith(p.controller->GetIndex())) return true;
  }
  return false;
}

bool GivesAccess(const Country* holder, const Country* owner) {
  return holder && owner && holder->HasMilitaryAccessTo(owner->GetIndex());
}

bool OnPath(const Unit& unit, uint32_t id) {
  for (const ListNode<uint16_t>* n = unit.movePath.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == id) return true;
  return false;
}

void TellPlayer(const Unit& unit, int32_t type, const Province* p) {
  if (!unit.owner || !unit.owner->IsLocalPlayer()) return;
  if (LocalPlayerSide* side = GetLocalPlayerSide())
    side->Notify(type, unit.owner->GetIndex(), unit.GetName(), p ? p->GetName() : "", p ? p->GetId() : 0);
}

}  // namespace

LandUnit::LandUnit(const TypedId& id, Country* unitOwner) : Unit(id, unitOwner) {
  SetFigureKind(*this, 0);
  symbolPicture = "gfx\\army.bmp";
}

// Covers four moves. Without a carrier the army walks; with one it lands if its location is 0,
// gets off if it is still listed as carried, and boards otherwise. The landing test must precede
// the other two, because an army at sea is also in the carried list.
void LandUnit::EnterProvince(uint32_t provinceId, NavalUnit* carrier) {
  Province* p = ::GetProvince(provinceId);
  if (!carrier) {
    // An army cannot walk into the sea, so the call ends without any change.
    if (provinceId != 0 && p && p->IsSea()) return;
    if (prevprov != 0) paratrooper = 0;
    ArriveInProvince(provinceId);
    return;
  }
  if (location == 0) {
    const bool seaTransport = carrier->mission.type == MISSION_SEA_TRANSPORT;
    carrier->UnboardUnit(this);
    TellPlayer(*this, kMessageArmyUnloaded, p);
    paratrooper = 0;
    float fuel = 0.0f;
    float supplies = 0.0f;
    // Sums seven days of basic use, not lowered by present strength: a division using 2 supplies a
    // day asks for 14, and a stockpile of 10 cuts that to 10. Landing from a sea transport mission
    // also halves organisation, so 60 becomes 30; other missions leave it alone.
    ForEachLiveDivision(*this, [&](Division& d) {
      fuel += kLandingDays * d.GetFuelUse();
      supplies += kLandingDays * d.GetSupplyUse();
      if (seaTransport) d.SetOrganisation(d.organisation * 0.5f);
    });
    if (owner) {
      // What comes ashore is what the nation has: the stocks never go negative.
      fuel = std::clamp(fuel, 0.0f, std::max(0.0f, owner->GetStockpile(0)));
      supplies = std::clamp(supplies, 0.0f, std::max(0.0f, owner->GetStockpile(5)));
      if (p) {
        p->AddOilPool(fuel, false);
        p->AddSupplyPool(supplies);
      }
      owner->AddToStockpile(0, -fuel);
      owner->AddToStockpile(5, -supplies);
    }
    lastActivity = GetGameDate();
    ArriveInProvince(provinceId);
    return;
  }
  // Reached only with a location other than 0, so the army leaves the fleet without a landing: no
  // goods are moved and no message is sent.
  if (carrier->carried.Contains(this)) {
    carrier->UnboardUnit(this);
    return;
  }
  paratrooper = 0;
  carrier->LoadUnit(this);
  if (IsAuthority()) AIEventRouter::BroadcastUnit(kArmyEmbarked, this);
  TellPlayer(*this, kMessageArmyLoaded, p);
}

void LandUnit::UpdateDigIn() {
  // Digging in needs an army at rest on land and an owner at war. Each call adds 1 up to
  // kMaxDigIn, so the number of calls sets the pace.
  if (IsMoving() || GetCarrierFleet() || retreat || IsInCombat() || !owner || !owner->IsAtWar()) return;
  digIn = std::min(digIn + 1.0f, kMaxDigIn);
}

bool LandUnit::CanMoveTo(uint32_t provinceId) const {
  if (provinceId == 0 || (owner && owner->GetIndex() == kRebelCountry) || !owner) return false;
  // Staying put is allowed before any access test, so a unit is not judged against the province it
  // already stands in.
  if (provinceId == location) return true;
  if (location == 0) {
    const NavalUnit* fleet = GetCarrierFleet();
    // On board, the only way off is into the province where the fleet lies.
    return fleet && fleet->location == provinceId;
  }
  Province* here = ::GetProvince(location);
  Province* there = ::GetProvince(provinceId);
  if (!here || !there || !here->IsAdjacentTo(static_cast<int32_t>(provinceId))) return false;
  // Ocean is open only where a fleet with room for this army already waits.
  if (there->terrain == kTerrainOcean && !(there->GetUnits() && FindFleetWithRoomFor(*there->GetUnits(), this)))
    return false;
  if (!CanEnterProvince(there)) return false;
  LandPathStrategy strategy;
  // Being adjacent is not enough, as the path search must also find a way across. It comes after
  // the cheaper tests, and the const_cast is there because FindPath is given a non-const unit.
  if (!PathFinder::FindPath(strategy, const_cast<LandUnit*>(this), here, there) || strategy.IsEmpty()) return false;
  if (owner->CanEnterProvince(there)) return true;
  // When the owner may not enter outright, access from the province's owner or war with it still
  // opens the way. A province lacking an owner or a controller is open.
  if (there->owner && there->controller)
    return GivesAccess(there->owner, owner) || there->owner->IsAtWarWith(owner->GetIndex());
  return true;
}

// Scores each neighbour and returns the best, or 0 when there is nowhere to go. Land earns points
// for friendly control and loses them for lack of supply; ocean counts only with transport room.
uint32_t LandUnit::GetRetreatProvince(bool force) const {
  if (!IsAuthority() || !owner || owner->GetIndex() == kRebelCountry) return 0;
  if (const NavalUnit* fleet = GetCarrierFleet()) return fleet->location;
  if (!force && location != 0)
    for (auto* n = battles.GetHead(); n; n = n->next)
      if (const Combat* battle = n->deleted ? nullptr : FindCombat(n->value); battle && battle->province != location)
        return location;
  const Province* here = ::GetProvince(location);
  if (!here || !here->neighbours) return 0;
  const uint32_t ownerIndex = owner->GetIndex();
  uint32_t best = 0;
  float bestScore = 0.0f;
  bool found = false;
  for (int32_t i = 0; i < here->neighbour_count; ++i) {
    const NeighbourEntry& e = here->neighbours[i];
    Province* p = ::GetProvince(static_cast<uint32_t>(e.id));
    if (!p || e.kind == kNeighbourImpassable) continue;
    // A retreat into an enemy army would end in the unit's loss.
    if (HasHostileArmyIn(p)) continue;
    float s = 0.0f;
    if (GivesAccess(p->controller, owner) && !IsFrontline(*p)) s = 10000.0f;
    // The way out must not lead across the map: it is the previous province, one beside it, or one
    // on the planned path. A unit without a previous province is free of this.
    const bool pathRule = prevprov == 0 || static_cast<uint32_t>(e.id) == prevprov ||
                          p->IsAdjacentTo(static_cast<int32_t>(prevprov)) || OnPath(*this, static_cast<uint32_t>(e.id));
    if (p->IsLand() && CanEnterProvince(p) && pathRule) {
      // An own province in an area of 6 scores -1 + 200 + 6 + 10 = 215, and 5000 more if the unit
      // came from there. A division modifier of 0.2 lowers 215 to 172, and lack of supply lowers
      // that to 17.2.
      s -= 1.0f;
      if (!(p->controller && p->controller->IsAtWarWith(ownerIndex))) {
        s += 200.0f + static_cast<float>(p->area_object ? p->area_object->provinces.GetCount() : 0);
        if (p->owner == owner) s += 10.0f;
        if (static_cast<uint32_t>(e.id) == prevprov) s += 5000.0f;
      }
      s *= 1.0f - p->GetAverageDivisionModifier(this);
      if (!owner->IsProvinceSupplied(p->GetId())) s *= 0.1f;
    } else if (p->terrain == kTerrainOcean && p->GetUnits()) {
      const uint32_t room = GetFreeTransportRoom(*p->GetUnits(), owner);
      const uint32_t weight = GetTransportWeight();
      // Weight already heading for the same water is counted too, so the space is not promised
      // twice. The 50 points beat the unsupplied 17.2 above but lose to supplied friendly land.
      if (room >= weight && room >= weight + GetWeightHeadingInto(owner, *p)) s = 50.0f;
    }
    // A score of 0.1 or less is no refuge. The strict comparison keeps the first neighbour among
    // equals.
    if (s > 0.1f && (!found || s > bestScore)) {
      found = true;
      bestScore = s;
      best = static_cast<uint32_t>(e.id);
    }
  }
  return best == location ? 0 : best;
}

// The slowest division sets the pace. With a maximum speed of 10, terrain cost 2 and a terrain
// entry of -20, v is 4; at supply level 0.5 the army makes 2, and the closing 0.75 leaves 1.5.
float LandUnit::GetSpeed(Province* province) const {
  if (divisions.IsEmpty()) return 1.0f;
  // A terrain cost of 0 or less would make the step free or negative: it counts as 1.
  double cost = province ? GetTerrainFactor(province->terrain) : 1.0;
  if (!(cost > 0.0)) cost = 1.0;
  const int32_t terrainColumn = province ? TerrainMoveColumn(province->terrain) : -1;
  const int32_t weatherColumn = province ? WeatherMoveColumn(province->weather) : -1;
  float speed = 200.0f;
  bool disorganised = false;
  ForEachLiveDivision(*this, [&](const Division& d) {
    float v = static_cast<float>(d.GetMaxSpeed() / cost);
    v *= MoveFactor(owner, d.type, terrainColumn);
    v *= MoveFactor(owner, d.type, weatherColumn);
    speed = std::min(speed, v);
    if (d.organisation < 1.0f) disorganised = true;
  });
  // A retreating army is spared both the halving for disorganised divisions and the supply
  // penalty. Otherwise one division below organisation 1 slows the whole unit.
  if (!retreat) {
    if (disorganised) speed *= 0.5f;
    // A supply level above 1 gives no extra speed, and an army out of supply keeps a tenth.
    speed *= IsInSupply() ? std::min(GetSupplyLevel(), 1.0f) : 0.1f;
  }
  if (const Country* home = GetController(); home && home->GetCabinetPersonality(kLogisticsPosition) == kSpeedyPersonality)
    speed *= 1.1f;
  speed *= 1.0f + GetDifficultyModifier(owner, kDifficultySpeed);
  // The floor is applied before the 0.75, so the lowest result is 0.75, not 1.
  if (speed < 1.0f) speed = 1.0f;
  speed *= 0.75f;
  if (province && province->terrain == kTerrainDesert && leader && leader->HasTrait(kTraitDesertFox) &&
      static_cast<int32_t>(divisions.GetCount()) <= leader->GetMaxDivisions())
    speed *= 1.2f;
  return speed;
}

bool LandUnit::CanAcceptDivision(int32_t type, const Division* removed) const {
  // The change is tried on a count of the divisions, never on the unit. Removing comes before
  // adding, so a full army can still exchange one division for another; kNoDivisionType tests the
  // removal alone.
  Mix m = CountMix(*this);
  if (removed) m.Count(removed->type, -1);
  if (type != kNoDivisionType) m.Count(type, 1);
  // The count must be at least 1 before the share is worked out, or the division below would be by
  // zero.
  if (m.count < 1 || m.count > GetLeader()->GetMaxDivisions() || m.statics > 0) return false;
  return InBand(static_cast<float>(m.Armoured()) / static_cast<float>(m.count));
}

int32_t LandUnit::GetDivisionTypeToAdd() const {
  const Mix m = CountMix(*this);
  // Without divisions there is no share to balance.
  if (m.statics > 0 || m.count == 0) return kNoDivisionType;
  const float n = static_cast<float>(m.count);
  const float armoured = static_cast<float>(m.Armoured());
  const float share = armoured / n;
  // Too little armour asks for armour and too much for infantry: 1 of 5 is 0.2, so the scarcer
  // armoured kind is returned.
  if (share < 0.333f) return ArmouredChoice(m);
  if (share > 0.666f) return kInfantry;
  if (InBand((armoured + 1.0f) / n)) return ArmouredChoice(m);
  // With 2 armoured of 4, the test above sees 0.75 and fails, while 2 of 5 is 0.4, so infantry is
  // asked for.
  if (InBand(armoured / (n + 1.0f))) return kInfantry;
  return kNoDivisionType;
}

// Picks a division but does not take it out; the unit still holds it when this returns.
Division* LandUnit::GetDivisionToRemove() const {
  const Mix m = CountMix(*this);
  if (m.count == 0) return nullptr;
  const float n = static_cast<float>(m.count);
  const float armoured = static_cast<float>(m.Armoured());
  const float share = armoured / n;
  auto armouredGroup = [&](int32_t t) {
    // Takes from the larger armoured kind, and from the heavy one on a tie, the mirror of
    // ArmouredChoice, which would then add mechanized.
    return m.mechanized <= m.heavy ? (t == kArmor || t == kLightArmor) : t == kMechanized;
  };
  bool (*pick)(int32_t) = nullptr;
  bool armouredPick = false;
  // Static divisions go first, because no share can make the army acceptable while one remains.
  if (m.statics > 0)
    pick = IsStatic;
  else if (share > 0.666f)
    armouredPick = true;
  else if (share < 0.333f)
    pick = IsInfantryLike;
  else if (InBand((armoured - 1.0f) / n))
    armouredPick = true;
  else if (m.count > 1 && InBand(armoured / (n - 1.0f)))
    pick = IsInfantryLike;
  if (!pick && !armouredPick) return nullptr;
  // The first match in list order is returned. A group can be chosen and still match nothing, for
  // example when cavalry is all there is, and the result is then null.
  for (auto* node = divisions.GetHead(); node; node = node->next) {
    Division* d = node->deleted ? nullptr : node->value;
    if (d && (armouredPick ? armouredGroup(d->type) : pick(d->type))) return d;
  }
  return nullptr;
}

int32_t LandUnit::GetCompositionType() const {
  int32_t count = 0, garrison = 0, militia = 0, mountain = 0, mobile = 0, marine = 0, infantry = 0;
  ForEachLiveDivision(*this, [&](const Division& d) {
    ++count;
    garrison += d.type == kGarrison;
    militia += d.type == kMilitia;
    mountain += d.type == kBergsjaeger;
    // Relies on types 2 to 5 being consecutive: motorized, mechanized, light armour and armour.
    mobile += d.type >= kMotorized && d.type <= kArmor;
    marine += d.type == kMarine;
    infantry += d.type == kInfantry;
  });
  // Only an army of a single kind gets a type: 3 infantry give kInfantry, and one marine among
  // them gives kNoDivisionType. With no live divisions every count is 0 and this first test
  // matches.
  if (garrison == count) return kGarrison;
  if (militia == count) return kMilitia;
  if (mountain == count) return kBergsjaeger;
  if (mobile == count) return kMechanized;
  if (marine == count) return kMarine;
  if (infantry == count) return kInfantry;
  return kNoDivisionType;
}
