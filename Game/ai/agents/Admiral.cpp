// The Admiral's life cycle, its two tick chains, the fleet roles, the home ports, the fleet
// size targets and the fleet computations the other passes share.
#include "ai/agents/Admiral.h"

#include <array>
#include <cmath>

#include "ai/agents/AdmiralShared.h"
#include "ai/agents/King.h"
#include "ai/agents/UnitRoster.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/CountryTable.h"
#include "country/WarRecord.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/PathSearch.h"
#include "world/PortMarker.h"
#include "world/Province.h"

using namespace admiral;

namespace {

constexpr int kFleetArrivedKind = static_cast<int>(AIEventRouter::kFleetArrived);
constexpr int kConvoyAttackedKind = static_cast<int>(AIEventRouter::kConvoyAttacked);

int Rand() { return platform::AuthorityRand(); }

}  // namespace

// The rosters are static, so they are shared by all Admirals and outlive each of them. Countries
// whose index lies outside the table share one roster: do not hold the reference for one of them
// while asking for another.
const std::vector<NavalUnit*>& admiral::NavalUnitsOf(const Country& country) {
  static std::array<NavalUnitRoster, kCountryCount> kept;
  static NavalUnitRoster beyond;  // a country outside the table
  const uint32_t index = country.GetIndex();
  return (index < kept.size() ? kept[index] : beyond).Of(country);
}

Admiral::Admiral(CAIAgent* king) : Agent(king) {}

Admiral::~Admiral() = default;

// Null while there is no country or it has no preferences. Callers test for that and fall back on
// built-in values, such as 25 percent in NeedsRefit.
const AdmiralPrefs* Admiral::Prefs() const {
  return country && country->ai_preferences ? &country->ai_preferences->admiral : nullptr;
}

bool Admiral::IgnoresArea(int32_t area) const {
  const AdmiralPrefs* prefs = Prefs();
  return prefs && prefs->IgnoresArea(area);
}

// The choice goes by fixed country index, not by present fleet size. NotifyTick gives these
// countries the short intervals of both chains, and their operations chain keeps its pace in
// peacetime too.
bool Admiral::IsMajorNavalPower(uint32_t countryIndex) {
  switch (countryIndex) {
    case 1: case 2: case 3: case 4: case 6: case 11: case 44: case 45: case 46: case 49: return true;
    default: return false;
  }
}

// ---- Life cycle

void Admiral::Activate() {
  CAIAgent::Activate();
  aswFleetTarget = 0;
  attackFleetTarget = 0;
  maxFleetSize = 1;
  spareShips = 0;
  mergingFleet = nullptr;
  UpdateHomePorts();
  // Must come before UpdateFleetTargets, which derives the number of ASW fleets from the size of
  // aswAreas.
  CollectAswAreas();
  UpdateFleetTargets();
  Subscribe(kFleetArrivedKind, false);
  Subscribe(kConvoyAttackedKind, false);
  // Starts both chains an hour from now: parameter 0 is the planning chain, 1 the operations
  // chain. Each tick schedules its own successor, so a chain that is not started here does not
  // run.
  ScheduleTickHours(1, 0);
  ScheduleTickHours(1, 1);
}

void Admiral::Deactivate() {
  Unsubscribe(kFleetArrivedKind);
  Unsubscribe(kConvoyAttackedKind);
  CAIAgent::Deactivate();
}

// The Admiral keeps no armies: it passes them on to its owner. The answer is false when there is
// no owner, when the owner is inactive or when it refuses, so the caller still has to place the
// army.
bool Admiral::ReceiveArmy(LandUnit* army) {
  CAIAgent* king = GetOwner();
  return army && king && king->IsActive() && king->ReceiveArmy(army);
}

// ---- The ticks

void Admiral::NotifyTick(int param) {
  // Returning here schedules nothing, so the chain that brought this tick ends.
  if (!active || !country) return;
  TraceTick("admiral");
  if (country->IsUnderPlayerMilitaryControl()) {
    // While the player commands the forces nothing is ordered, but the same parameter is scheduled
    // again after 24 to 71 hours, so both chains survive until control comes back.
    ScheduleTickHours(24 + Rand() % 48, param);
    return;
  }
  const bool major = IsMajorNavalPower(country->GetIndex());
  if (HasNavalBase()) {
    // The home ports are refreshed in both chains before any pass runs, because ports may have
    // changed hands since the last tick.
    UpdateHomePorts();
    LeaveClosedPorts();
    if (param != 0) {
      AssignWolfpacks();
      LaunchAswPatrols();
      HuntAndPatrol();
      ReviewNavalCombats();
      // Operations repeat after 1 or 2 hours for a major power or a country at war, and after 48
      // to 247 hours for the others.
      if (major || country->IsAtWar())
        ScheduleTickHours(1 + Rand() % 2, 1);
      else
        ScheduleTickHours(48 + Rand() % 200, 1);
    } else {
      // Without a home port the planning passes are skipped, but the chain is still scheduled
      // below and tries again later.
      if (!homePorts.empty()) {
        ReviewNavalCombats();
        // The order matters here: the areas feed the fleet targets, and the targets should be
        // current before the passes that organize fleets run.
        CollectAswAreas();
        UpdateFleetTargets();
        OrganizeFleets();
        AssignWolfpacks();
        LaunchAswPatrols();
        RecallAswFleets();
        OrganizeAttackFleets();
        HuntAndPatrol();
        RecallFleets();
      }
      if (major)
        ScheduleTick(1 + Rand() % 2, 0);
      else
        ScheduleTick(3 + Rand() % 6, 0);
    }
  } else {
    // Without a naval base the planning chain carries on as an operations chain.
    ScheduleTickHours(48 + Rand() % 200, 1);
  }
  // Runs after the passes in both chains, with or without a naval base, so fleets emptied during
  // this tick are considered at once.
  DisbandEmptyFleets();
}

// Works in two steps: it gathers the empty fleets first and posts the requests afterwards, so that
// a request which changes the fleet lists cannot disturb the walk over them.
void Admiral::DisbandEmptyFleets() {
  std::vector<NavalUnit*>& empty = scratch.disband;
  empty.clear();
  for (NavalUnit* fleet : scratch.disbandFleets.Live(allFleets)) {
    if (!fleet->divisions.IsEmpty() || fleet->deleteRequested) continue;
    const Province* p = fleet->GetProvince();
    if (!p) continue;
    const bool inPort = p->IsLand() && p->GetPort();
    // An empty fleet at sea goes whatever its role. In port, empty base and submarine fleets stay:
    // a base fleet starts out empty by design and waits there for ships. An empty fleet on land
    // without a port is left alone.
    if (p->IsSea() || (inPort && !baseFleets.Contains(fleet) && !subFleets.Contains(fleet))) empty.push_back(fleet);
  }
  for (NavalUnit* fleet : empty)
    if (Commands(fleet)) PostDisbandUnitRequest(fleet);
}

// ---- Roles

bool Admiral::HasRole(NavalUnit* fleet) const {
  return baseFleets.Contains(fleet) || attackFleets.Contains(fleet) || aswFleets.Contains(fleet) ||
         transportFleets.Contains(fleet) || subFleets.Contains(fleet);
}

// Gives a fleet exactly one role, and the first matching test wins. True means the fleet is held
// and has a role; false means it was not taken.
bool Admiral::ReceiveFleet(NavalUnit* fleet) {
  if (!active || !fleet || !country) return false;
  AddUnit(fleet);
  // AddUnit's outcome is read from the list itself: a fleet that did not get into allFleets must
  // not get a role either, or the role lists would hold a fleet that is not the Admiral's.
  if (!allFleets.Contains(fleet)) return false;
  // Every finished move reports the fleet again: it keeps the role it has.
  if (HasRole(fleet)) return true;
  const char* role;
  if (IsSubmarineFleet(*fleet)) {
    subFleets.AddTail(fleet);
    role = "SUBFLEET";
  } else if (std::find(homePorts.begin(), homePorts.end(), fleet->location) != homePorts.end() &&
             !FindBaseFleetAt(fleet->location) && fleet->divisions.IsEmpty()) {
    baseFleets.AddTail(fleet);
    role = "BASEFLEET";
  } else if (fleet->mission.GetKind() != MISSION_ASW) {
    attackFleets.AddTail(fleet);
    role = "ATTACKFLEET";
  } else if (CountShips(*fleet, kTransport) > 0) {
    transportFleets.AddTail(fleet);
    role = "TRANSPORTFLEET";
  } else {
    aswFleets.AddTail(fleet);
    role = "ASW_FLEET";
  }
  AILog("NAVAL: %s sets (%s - %d ships) as %s", country->GetName(), fleet->GetName(), ShipCount(*fleet), role);
  return true;
}

// Takes the fleet out of each role list without asking which one held it. mergingFleet is cleared
// as well, so it does not go on pointing at a fleet that has left its role.
void Admiral::RemoveFromRoles(NavalUnit* fleet) {
  subFleets.Remove(fleet);
  attackFleets.Remove(fleet);
  baseFleets.Remove(fleet);
  aswFleets.Remove(fleet);
  transportFleets.Remove(fleet);
  if (mergingFleet == fleet) mergingFleet = nullptr;
}

void Admiral::ReleaseFleet(NavalUnit* fleet) {
  allFleets.Remove(fleet);
  RemoveFromRoles(fleet);
}

// ---- Effects

NavalUnit* Admiral::CreateFleet(uint32_t provinceId) {
  if (!country || !GetProvince(provinceId)) return nullptr;
  const TypedId id = NewTypedId();
  country->PostCreateFleet(id, provinceId, kNullId, "");
  return dynamic_cast<NavalUnit*>(dynamic_cast<Unit*>(FindObject(id)));
}

// The answer comes from looking for the ship in the target fleet after the request, so false also
// covers a move that was posted but did not take place.
bool Admiral::MoveShip(Division* ship, NavalUnit* into) {
  if (!ship || !into || !country) return false;
  PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), ship);
  return into->divisions.Contains(ship);
}

// The fleet leaves the Admiral's lists and loses its agent before the merge, so no list still
// names it once its ships have gone over. Merging a base fleet into itself is ruled out first.
void Admiral::MergeIntoBase(NavalUnit* fleet, NavalUnit* baseFleet) {
  if (!fleet || !baseFleet || fleet == baseFleet) return;
  ReleaseFleet(fleet);
  fleet->SetAIAgent(nullptr);
  List<NavalUnit*> merged;
  merged.AddTail(fleet);
  MergeUnitsInto(baseFleet, &merged);
}

// Province 0 stands for no destination, so results of the port searches can be passed on without a
// test.
void Admiral::Send(NavalUnit* fleet, uint32_t provinceId) {
  if (fleet && provinceId != 0) OrderUnitMove(fleet, GetProvince(provinceId), 0);
}

// ---- Home ports and targets

const std::vector<uint32_t>& Admiral::ControlledPorts() const {
  const List<uint32_t>& held = country->controlled_provinces;
  if (controlledPortsOf == country && controlledPortsVersion == held.GetVersion() &&
      controlledPortsLayout == Province::GetSeaLayoutEpoch())
    return controlledPorts;
  controlledPorts.clear();
  for (const ListNode<uint32_t>* n = held.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && p->GetPort())
      controlledPorts.push_back(n->value);
  controlledPortsOf = country;
  controlledPortsVersion = held.GetVersion();
  controlledPortsLayout = Province::GetSeaLayoutEpoch();
  return controlledPorts;
}

const std::vector<uint32_t>& Admiral::ControlledNavalBases() const {
  // This call must come first: it brings controlledPortsVersion and controlledPortsLayout up to
  // date, and the comparison below relies on them.
  const std::vector<uint32_t>& held = ControlledPorts();
  if (navalBasesBorderEpoch == Province::GetBorderEpoch() && navalBasesOfPorts == controlledPortsVersion &&
      navalBasesLayout == controlledPortsLayout && navalBasesOf == country)
    return navalBases;
  navalBases.clear();
  for (uint32_t id : held)
    if (const Province* p = GetProvince(id); p && p->GetNavalBase()) navalBases.push_back(id);
  navalBasesBorderEpoch = Province::GetBorderEpoch();
  navalBasesOfPorts = controlledPortsVersion;
  navalBasesLayout = controlledPortsLayout;
  navalBasesOf = country;
  return navalBases;
}

bool Admiral::HasNavalBase() const {
  // Naval bases stand in ports as a rule: those are asked first, every province held only
  // when none of them has one.
  if (!ControlledNavalBases().empty()) return true;
  // Remembers the answer of the full walk, so a country without any base does not pay for it at
  // every tick. The key holds everything that makes the answer stale: country, province list,
  // borders and sea layout.
  const NavalBaseAnswer now{country, country->controlled_provinces.GetVersion(), Province::GetBorderEpoch(),
                            Province::GetSeaLayoutEpoch()};
  if (navalBaseAnswer == now) return hasNavalBase;
  hasNavalBase = false;
  for (const ListNode<uint32_t>* n = country->controlled_provinces.GetHead(); n && !hasNavalBase; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && p->GetNavalBase())
      hasNavalBase = true;
  navalBaseAnswer = now;
  return hasNavalBase;
}

// True when a controlled port shares its area or its region with the capital. The result is kept
// until the capital, the ports or the layout changes; an unknown capital gives false.
bool Admiral::HasHomeRegionPort() const {
  const uint32_t capitalId = country->GetCapital();
  // Called before the comparison because it refreshes the port version and layout that the
  // remembered answer is checked against.
  const std::vector<uint32_t>& held = ControlledPorts();
  if (homeRegionPortOf == country && homeRegionPortCapital == capitalId &&
      homeRegionPortPorts == controlledPortsVersion && homeRegionPortLayout == controlledPortsLayout)
    return hasHomeRegionPort;
  hasHomeRegionPort = false;
  // A province's area and region move only with the sea layout.
  if (const Province* capital = GetProvince(capitalId))
    for (uint32_t id : held) {
      const Province* p = GetProvince(id);
      if (p && (p->area == capital->area || p->region == capital->region)) {
        hasHomeRegionPort = true;
        break;
      }
    }
  homeRegionPortOf = country;
  homeRegionPortCapital = capitalId;
  homeRegionPortPorts = controlledPortsVersion;
  homeRegionPortLayout = controlledPortsLayout;
  return hasHomeRegionPort;
}

// Rebuilds the list from the first source that applies: the preference file's bases, fixed ports
// for three countries, or the best base in the capital's area. Without a port in the home region
// it returns early and the previous list stays as it was.
void Admiral::UpdateHomePorts() {
  if (!country || !HasHomeRegionPort()) return;
  homePorts.clear();
  const uint32_t index = country->GetIndex();
  // This does not cap the list. It only decides whether the capital-area search below may run:
  // countries wanting 2 or 3 ports never use it.
  const int wanted = index == 1 || index == 49 ? 3 : index == 2 ? 2 : 1;
  const AdmiralPrefs* prefs = Prefs();
  const auto add = [this](uint32_t id) {
    // A port found twice is kept once.
    if (id != 0 && std::find(homePorts.begin(), homePorts.end(), id) == homePorts.end()) homePorts.push_back(id);
  };
  // A country with listed bases does not get the fixed ports, even when it controls none of those
  // listed.
  if (prefs && !prefs->base.empty()) {
    for (int32_t id : prefs->base)
      if (const Province* p = GetProvince(static_cast<uint32_t>(id)); p && p->controller == country) add(p->GetId());
  } else if (index == 1) {
    for (uint32_t id : {5u, 21u, 906u, 1353u}) add(ResolveHomePort(id));
  } else if (index == 2) {
    for (uint32_t id : {32u, 365u}) add(ResolveHomePort(id));
  } else if (index == 49) {
    for (uint32_t id : {633u, 765u, 663u}) add(ResolveHomePort(id));
  }
  const CountryArea* capitalArea = country->GetCapitalArea();
  if (wanted >= 2 || !homePorts.empty() || !capitalArea) return;
  int32_t best = 0;
  uint32_t bestId = 0;
  for (Province* p : CapitalAreaBases(*capitalArea)) {
    // The score is cut to a whole number at each step. With industry 12, base level 3.5, port
    // weight 4 and anti-air 2 it runs 12, then 362, 366 and 386, so the level of the naval base
    // usually decides.
    const int32_t i1 = static_cast<int32_t>(p->GetBaseIndustry());
    const int32_t i2 = static_cast<int32_t>(p->GetNavalBase()->currentLevel * 100.0f + static_cast<float>(i1));
    const int32_t i3 = static_cast<int32_t>(PortTransportWeight(*p)) + i2;
    const int32_t score = static_cast<int32_t>(p->GetAntiAirLevel() * 10.0f + static_cast<float>(i3));
    if (score > best) {
      best = score;
      bestId = p->GetId();
    }
  }
  // bestId is still 0 when no base scored above 0, and add ignores that, leaving the list empty.
  add(bestId);
}

// Only the choice of provinces is kept. Base levels, industry and anti-air are read afresh by the
// caller, which may use GetNavalBase without a test because provinces lacking one are filtered out
// here.
const std::vector<Province*>& Admiral::CapitalAreaBases(const CountryArea& area) {
  const AreaBasesKey now{&area, area.provinces.GetVersion(), Province::GetBorderEpoch(),
                         Province::GetSeaLayoutEpoch()};
  if (capitalAreaBasesKey == now) return capitalAreaBases;
  capitalAreaBases.clear();
  for (const ListNode<Province*>* n = area.provinces.GetHead(); n; n = n->next)
    if (Province* p = n->deleted ? nullptr : n->value; p && p->GetPort() && p->GetNavalBase())
      capitalAreaBases.push_back(p);
  capitalAreaBasesKey = now;
  return capitalAreaBases;
}

// Returns the wanted port itself while the country controls it, otherwise a substitute among its
// naval bases, then the hub of the capital's area, and 0 when there is none of these.
uint32_t Admiral::ResolveHomePort(uint32_t provinceId) const {
  if (!country) return 0;
  if (const Province* p = GetProvince(provinceId); p && p->controller == country) return provinceId;
  int64_t best = 99999999;
  uint32_t found = 0;
  for (uint32_t id : ControlledNavalBases()) {
    const Province* p = GetProvince(id);
    // Port weight shortens the distance: a base 300 away with weight 20 counts as 300 / 2 = 150
    // and beats one 200 away with weight 0. The best value is stored without its fraction, so near
    // ties go to the base found first.
    const float value = GetProvinceDistance(provinceId, p->GetId()) /
                        (0.05f * static_cast<float>(PortTransportWeight(*p)) + 1.0f);
    if (value < static_cast<float>(best)) {
      best = static_cast<int64_t>(value);
      found = p->GetId();
    }
  }
  if (found != 0) return found;
  const CountryArea* capitalArea = country->GetCapitalArea();
  return capitalArea ? static_cast<uint32_t>(capitalArea->hub) : 0;
}

void Admiral::UpdateFleetTargets() {
  if (!country) return;
  const AdmiralPrefs* prefs = Prefs();
  const uint32_t index = country->GetIndex();
  attackFleetTarget = prefs ? prefs->num_attack_fleets : 0;
  // From here on the target is at least 1, which the division by it further down depends on.
  if (attackFleetTarget <= 0) attackFleetTarget = index == 1 || index == 49 ? 3 : index == 11 ? 2 : 1;
  // One fleet for every two areas, plus one: 5 areas give 3 fleets, and none still gives 1.
  aswFleetTarget = static_cast<int32_t>(aswAreas.size()) / 2 + 1;
  maxFleetSize = 5;
  int32_t capital = 0;
  for (NavalUnit* fleet : Snapshot(allFleets)) capital += CountRole(*fleet, kCapitalRole, true);
  const int32_t q = capital / attackFleetTarget;
  // The size follows the capital ships per attack fleet, rounded down. With 3 attack fleets, 24
  // capital ships give 8 each and a limit of 16, while 15 give 5 each and leave the limit at 5.
  if (q > 5) maxFleetSize = 2 * q;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* other = CountryTable[i];
    if (!other || !IsAtWarRecord(*other, index)) continue;
    // The limit rises to the largest single enemy fleet, so that own fleets may grow to match it;
    // the cap of 30 is applied last and holds against this too.
    for (const Unit* unit : NavalUnitsOf(*other)) maxFleetSize = std::max(maxFleetSize, ShipCount(*unit));
  }
  maxFleetSize = std::min(maxFleetSize, 30);
}

// ---- Shared computations

float Admiral::GetFleetStrength(const std::vector<NavalUnit*>& fleets) const {
  float sum = 0.0f;
  for (const NavalUnit* fleet : fleets) sum += FleetStrength(*fleet);
  return sum;
}

float Admiral::GetFleetStrength(NavalUnit* fleet) const { return fleet ? FleetStrength(*fleet) : 0.0f; }

float Admiral::GetProvinceFleetStrength(Province* province) const {
  float sum = 0.0f;
  ForUnitsIn(province, [&](Unit& unit) {
    if (unit.IsNaval()) sum += FleetStrength(unit);
  });
  return sum;
}

// Rates the mix of capital ships and escorts from 0 to 1. With 4 capital ships, 2 escorts give
// 0.5, 4 to 6 give 1, and 12 give 6 / 12 = 0.5, so too many escorts count against a fleet as well.
float Admiral::GetBalanceRatio(const NavalUnit& fleet) {
  const int32_t c = CountCapital(fleet);
  const int32_t e = CountEscorts(fleet);
  if (c == 0 && e == 0) return 0.0f;
  // No division by zero here: with no capital ships this branch would need zero escorts too, and
  // that case has already returned.
  if (e <= c) return static_cast<float>(e) / static_cast<float>(c);
  if (e < c + 2) return 1.0f;
  return static_cast<float>(c + 2) / static_cast<float>(e);
}

// One ship in poor state is enough to send the whole fleet back. The limits are percentages of
// each ship's own maximum: at 25, a ship with a maximum organisation of 60 fails below 15. A fleet
// without ships never needs a refit.
bool Admiral::NeedsRefit(const NavalUnit& fleet) const {
  const AdmiralPrefs* prefs = Prefs();
  const float org = prefs ? prefs->return_org : 25.0f;
  const float dmg = prefs ? prefs->return_dmg : 25.0f;
  for (const ListNode<Division*>* n = fleet.divisions.GetHead(); n; n = n->next) {
    const Division* ship = n->deleted ? nullptr : n->value;
    if (!ship) continue;
    if (ship->organisation < ship->GetMaxOrganisation() * org * 0.01f || ship->outOfSupply ||
        ship->strength < ship->max_strength * dmg * 0.01f)
      return true;
  }
  return false;
}

Division* Admiral::PickShip(const NavalUnit& fleet, bool takeSubmarines, bool escortsOnly, bool keepCarriers) {
  // With takeSubmarines set, the last submarine in the list is returned before the other filters
  // are looked at, so escortsOnly does not hold it back.
  if (takeSubmarines)
    for (const ListNode<Division*>* n = fleet.divisions.GetTail(); n; n = n->prev)
      if (Division* ship = n->deleted ? nullptr : n->value; ship && ship->IsSubmarine()) return ship;
  const bool carriesLand = fleet.HasCarriedLandUnits();
  for (const ListNode<Division*>* n = fleet.divisions.GetTail(); n; n = n->prev) {
    Division* ship = n->deleted ? nullptr : n->value;
    if (!ship) continue;
    if (escortsOnly && ship->GetNavalRole() != kScreenRole) continue;
    if (keepCarriers && ship->type == kCarrier) continue;
    if (ship->type == kTransport && !carriesLand) continue;
    if (ship->IsSubmarine() && !takeSubmarines) continue;
    return ship;
  }
  return nullptr;
}

// A base fleet that has ships is preferred over an empty one at the same port. The empty one still
// counts as found, which keeps ReceiveFleet from setting up a second base fleet there.
NavalUnit* Admiral::FindBaseFleetAt(uint32_t provinceId) const {
  NavalUnit* empty = nullptr;
  for (const ListNode<NavalUnit*>* n = baseFleets.GetHead(); n; n = n->next) {
    NavalUnit* fleet = n->deleted ? nullptr : n->value;
    if (!fleet || fleet->location != provinceId) continue;
    if (!fleet->divisions.IsEmpty()) return fleet;
    if (!empty) empty = fleet;
  }
  return empty;
}

// Picks the nearest base fleet that has a ship of the wanted kind, an escort or a capital ship,
// and returns null when none has one.
NavalUnit* Admiral::FindBaseFleetWithShip(const NavalUnit& fleet, bool escortWanted) const {
  float best = 9999999.0f;
  NavalUnit* found = nullptr;
  for (const ListNode<NavalUnit*>* n = baseFleets.GetHead(); n; n = n->next) {
    NavalUnit* base = n->deleted ? nullptr : n->value;
    if (!base) continue;
    const bool has = escortWanted ? CountEscorts(*base) > 0 : CountRole(*base, kCapitalRole, true) > 0;
    if (!has) continue;
    const float d = GetProvinceDistance(fleet.location, base->location);
    if (d < best) {
      best = d;
      found = base;
    }
  }
  return found;
}

bool Admiral::IsCoreWater(uint32_t provinceId) const {
  const AdmiralPrefs* prefs = Prefs();
  if (!prefs || prefs->core.empty()) return false;
  // The list is compared by value, so edited preferences also clear the remembered answers.
  if (coreWaterBorderEpoch != Province::GetBorderEpoch() || coreWaterList != prefs->core) {
    coreWater.assign(kProvinceCount, 0);
    coreWaterList = prefs->core;
    coreWaterBorderEpoch = Province::GetBorderEpoch();
  }
  // Ids beyond the table are worked out each time instead of being stored, which keeps the index
  // within bounds.
  if (provinceId >= coreWater.size()) return AsksCoreWater(*prefs, provinceId);
  uint8_t& known = coreWater[provinceId];
  // 0 means not asked yet, 1 core water, 2 not core water. The separate value for no lets negative
  // answers be remembered too.
  if (!known) known = AsksCoreWater(*prefs, provinceId) ? 1 : 2;
  return known == 1;
}

// A province counts when it is listed itself or borders a listed one; the search goes no further
// than that one step.
bool Admiral::AsksCoreWater(const AdmiralPrefs& prefs, uint32_t provinceId) {
  const auto listed = [&prefs](int32_t id) {
    return std::find(prefs.core.begin(), prefs.core.end(), id) != prefs.core.end();
  };
  if (listed(static_cast<int32_t>(provinceId))) return true;
  const Province* p = GetProvince(provinceId);
  if (!p) return false;
  for (int32_t i = 0; i < p->neighbour_count; ++i)
    if (listed(p->neighbours[i].id)) return true;
  return false;
}

uint32_t Admiral::NearestHomePort(const NavalUnit& fleet, bool coreOnly) const {
  // The answer is a province id in every case, never 0, so callers cannot read a missing home port
  // from it.
  if (homePorts.empty()) return 1;
  if (homePorts.size() == 1) return homePorts.front();
  int32_t best = 999999;
  // Stays the answer when coreOnly rules out every port, as happens when the preferences list no
  // core water and each port has a sea zone. A single home port is returned above without the core
  // test.
  uint32_t found = homePorts.front();
  for (uint32_t port : homePorts) {
    const Province* p = GetProvince(port);
    if (coreOnly && p && p->port_sea_zone > 0 && !IsCoreWater(static_cast<uint32_t>(p->port_sea_zone))) continue;
    const int32_t d = static_cast<int32_t>(GetProvinceDistance(fleet.location, port));
    if (d < best) {
      best = d;
      found = port;
    }
  }
  return found;
}

// Considers every controlled province, with or without a port, by distance alone. When none
// qualifies it falls back on the hub of the capital's area, and on 0 without such an area.
uint32_t Admiral::NearestControlledProvince(uint32_t provinceId, bool coreOnly) const {
  if (!country) return 0;
  float best = 1.0e9f;
  uint32_t found = 0;
  for (const ListNode<uint32_t>* n = country->controlled_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p) continue;
    if (coreOnly && p->port_sea_zone > 0 && !IsCoreWater(static_cast<uint32_t>(p->port_sea_zone))) continue;
    const float d = GetProvinceDistance(provinceId, p->GetId());
    if (d < best) {
      best = d;
      found = p->GetId();
    }
  }
  if (found != 0) return found;
  const CountryArea* capitalArea = country->GetCapitalArea();
  return capitalArea ? static_cast<uint32_t>(capitalArea->hub) : 0;
}
