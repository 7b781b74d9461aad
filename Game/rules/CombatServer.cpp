#include "rules/CombatServer.h"

#include "core/Log.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "world/Province.h"
#include "military/UnitStack.h"
#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kMissionRebase = 2;
constexpr uint32_t kMissionAirSuperiority = 8;
constexpr uint32_t kMissionNavalStrike = 15;
constexpr uint32_t kMissionConvoyRaiding = 21;
constexpr uint32_t kMissionShoreBombardment = 24;
constexpr uint32_t kMissionAmphibiousAssault = 25;
constexpr uint32_t kMissionNavalPortStrike = 28;

Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

bool IsMissionKind(uint32_t kind) {
  return kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike;
}

bool IsHostile(const Unit* unit, const Unit* other) {
  return unit && other && unit != other && unit->owner && other->owner && !other->deleteRequested &&
         unit->owner->IsAtWarWith(other->owner->GetIndex());
}

bool HasBattleIn(const Unit* unit, uint32_t province) {
  for (auto* n = unit->battles.GetHead(); n; n = n->next)
    if (Combat* battle = FindCombat(n->value); battle && battle->province == province) return true;
  return false;
}

bool SameHour(const GameDate& a, const GameDate& b) {
  return a.hour == b.hour && a.day == b.day && a.month == b.month && a.year == b.year;
}

// The battles of the province, last first, as a copy: a battle may end on the way.
template <class F>
uint32_t WalkBattlesFromLast(Province& province, F&& visit) {
  if (!province.combats) return 0;
  std::vector<TypedId> ids;
  for (auto* n = province.combats->GetHead(); n; n = n->next)
    if (n->value) ids.push_back(*n->value->GetTypedId());
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (Combat* battle = province.FindCombat(*it))
      if (uint32_t kind = visit(*battle)) return kind;
  return 0;
}

}  // namespace

int CombatServer::HandleEvent(CKQEvent* event) {
  if (!IsAuthority()) return 0;
  const uint32_t size = event->GetPayloadCapacity();
  switch (event->GetType()) {
    case CKQEVT_COMBAT_REMOVE_UNIT: {
      if (size < sizeof(CombatUnitPayload)) return 3;
      const auto& record = *reinterpret_cast<const CombatUnitPayload*>(event->GetPayload());
      Combat* battle = FindCombat(record.battle);
      Unit* unit = FindUnit(record.unit);
      if (battle && unit) IssueCombatRemoveUnit(*battle, unit, record.attacker != 0);
      return 3;
    }
    case CKQEVT_COMBAT_ENDED: {
      if (size < sizeof(CombatCreatePayload)) return 3;
      const auto& record = *reinterpret_cast<const CombatCreatePayload*>(event->GetPayload());
      if (Combat* battle = FindCombat(record.battle)) DeleteBattle(*battle);
      return 3;
    }
    case CKQEVT_UNITMOVECANCEL: {
      if (size < sizeof(Size22Payload)) return 3;
      const auto& record = *reinterpret_cast<const Size22Payload*>(event->GetPayload());
      if (Unit* unit = FindUnit(record.unit)) CheckProvinceOccupation(unit, unit->location);
      return 3;
    }
    default:
      return 0;
  }
}

Combat* GetCurrentBattle(const Unit* unit) {
  if (!unit) return nullptr;
  for (auto* n = unit->battles.GetHead(); n; n = n->next)
    if (Combat* battle = FindCombat(n->value); battle && battle->province == unit->location) return battle;
  return nullptr;
}

void CheckProvinceOccupation(Unit* unit, uint32_t provinceId) {
  if (!unit || !IsAuthority()) return;
  const GameDate now = GetGameDate();
  if (unit->occupationChecked && SameHour(unit->lastOccupationCheck, now)) return;
  unit->lastOccupationCheck = now;
  unit->occupationChecked = 1;
  if (provinceId == 0) return;
  Province* p = GetProvince(provinceId);
  if (!p) return;
  if (unit->mission.type != kMissionConvoyRaiding) {
    JoinBattle(*p, unit);
    StartBattle(*p, unit);
  }
  if (!unit->isExiled && unit->location == provinceId && unit->IsLand() && !unit->retreat &&
      !HasBattleIn(unit, provinceId) && unit->divisions.GetCount() > 0)
    p->TakeControl(p->DetermineNewController(unit->owner));
}

uint32_t JoinBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase) return 0;
  // First a battle where the owner already fights, then any that takes the unit.
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t kind = WalkBattlesFromLast(province, [&](Combat& battle) -> uint32_t {
      if (IsMissionKind(battle.kind)) return 0;
      if (pass == 0 && !battle.attackers.ContainsOwner(unit->owner) && !battle.defenders.ContainsOwner(unit->owner))
        return 0;
      return battle.TryAddUnit(unit) ? battle.kind : 0;
    });
    if (kind) return kind;
  }
  return 0;
}

uint32_t StartBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase) return 0;
  if (unit->IsAir()) {
    if (unit->mission.type != kMissionAirSuperiority) return 0;
    GameDate soon = unit->lastActivity;
    soon.AddHours(2);
    if (soon.IsAfter(GetGameDate())) return 0;
  }
  if (HasBattleIn(unit, province.GetId())) return 0;
  Unit* defender = nullptr;
  if (UnitStack* units = province.GetUnits())
    for (auto* n = units->GetHead(); n && !defender; n = n->next)
      if (!n->deleted && IsHostile(unit, n->value) && !n->value->retreat) defender = n->value;
  if (!defender) return 0;
  const uint32_t kind = unit->IsAir() ? kAirCombat : province.IsSea() ? kNavalCombat : kLandCombat;
  CreateBattle(province, kind, NewTypedId(), unit, defender);
  return kind;
}

uint32_t JoinMissionBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase) return 0;
  // PENDING(air missions): the strike battles joined by mission.
  (void)province;
  return 0;
}

bool DetectFleet(const Unit& air, const Unit& fleet) {
  float detection = 0.0f;
  for (auto* n = air.divisions.GetHead(); n; n = n->next)
    if (auto* wing = dynamic_cast<const AirWing*>(n->value)) detection += wing->GetSurfaceDetection();
  bool found = false;
  for (auto* n = fleet.divisions.GetHead(); n; n = n->next)
    if (auto* ship = dynamic_cast<const Ship*>(n->value)) {
      const int roll = platform::GameRand() % 1000;
      if (static_cast<float>(roll) < detection + ship->GetVisibility()) found = true;
    }
  return found;
}

void StartMissionBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase || GetCurrentBattle(unit) || !IsAuthority()) return;
  // The naval strike on a fleet at sea; the other strikes come with the air missions.
  if (!unit->IsAir() || unit->mission.type != kMissionNavalStrike) return;
  Unit* target = nullptr;
  if (UnitStack* units = province.GetUnits())
    for (auto* n = units->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsNaval() && !GetCurrentBattle(n->value) && IsHostile(unit, n->value))
        target = n->value;
  if (!target) return;
  const uint32_t m = target->mission.type;
  const bool idle = target->battles.IsEmpty() && m != kMissionShoreBombardment && m != kMissionAmphibiousAssault &&
                    m != kMissionNavalPortStrike;
  if (idle && !DetectFleet(*unit, *target)) return;
  CreateBattle(province, kNavalStrike, NewTypedId(), unit, target);
}

void CreateBattle(Province& province, uint32_t kind, const TypedId& id, Unit* attacker, Unit* defender) {
  const GameDate now = GetGameDate();
  auto* create = new CombatCreateEvent(CKQEVT_COMBAT_CREATE, *province.GetTypedId());
  create->Record().kind = kind;
  create->Record().battle = id;
  create->Record().date = now;
  ExecEventNetLocal(create);
  Combat* battle = province.FindCombat(id);
  if (!battle) {
    SaveDebugLog("Battle %d.%u not registered by province %u\n", id.type, id.id, province.GetId());
    return;
  }
  battle->AddAttacker(attacker);
  battle->AddDefender(defender);
  if (UnitStack* units = province.GetUnits())
    for (auto* n = units->GetHead(); n; n = n->next) {
      Unit* u = n->value;
      if (n->deleted || !u || u == attacker || u == defender || u->mission.type == kMissionConvoyRaiding) continue;
      battle->TryAddUnit(u);
    }
  auto* started = new CombatCreateEvent(CKQEVT_COMBAT_STARTED, id);
  started->Record().kind = kind;
  started->Record().battle = id;
  started->Record().date = now;
  ExecEventNetLocal(started);
}

void DeleteBattle(Combat& battle) {
  DebugTrace("Server: %s will now be deleted!\n", battle.GetName());
  auto* remove = new CombatCreateEvent(CKQEVT_COMBAT_DELETE, TypedId(4, battle.province));
  remove->Record().kind = battle.kind;
  remove->Record().battle = *battle.GetTypedId();
  remove->Record().date = GetGameDate();
  ExecEventNetLocal(remove);
}

void IssueCombatRemoveUnit(Combat& battle, Unit* unit, bool attacking) {
  if (!unit) return;
  auto* remove = new CombatUnitEvent(CKQEVT_COMBAT_REMOVE_UNIT, *battle.GetTypedId());
  remove->Record().battle = *battle.GetTypedId();
  remove->Record().unit = *unit->GetTypedId();
  remove->Record().attacker = attacking ? 1 : 0;
  ExecEventNetLocal(remove);
}

void WithdrawFromBattle(Combat& battle, Unit* unit) { IssueCombatRemoveUnit(battle, unit, battle.IsAttacker(unit)); }

void WithdrawFromAllBattles(Unit* unit) {
  if (!unit) return;
  for (uint32_t left = unit->battles.GetCount() + 1; left > 0 && unit->battles.GetHead(); --left) {
    const TypedId id = unit->battles.GetHead()->value;
    Combat* battle = FindCombat(id);
    if (!battle) {
      unit->battles.Remove(id);
      continue;
    }
    IssueCombatRemoveUnit(*battle, unit, battle->IsAttacker(unit));
  }
}

void ValidateCountryBattles(Country* country) {
  if (!country || !IsAuthority()) return;
  std::vector<TypedId> invalid;
  for (auto* n = country->units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* b = n->value->battles.GetHead(); b; b = b->next)
      if (Combat* battle = FindCombat(b->value); battle && !battle->IsValid())
        if (std::find(invalid.begin(), invalid.end(), b->value) == invalid.end()) invalid.push_back(b->value);
  }
  for (const TypedId& id : invalid)
    if (Combat* battle = FindCombat(id); battle && !battle->IsValid()) {
      DebugTrace("Server: Invalid combat detected! (%s)\n", battle->GetName());
      battle->Result();
    }
  country->units.Lock();
  for (auto* n = country->units.GetHead(); n; n = n->next) {
    Unit* u = n->value;
    if (!n->deleted && u && !u->deleteRequested && u->battles.IsEmpty() && !u->retreat)
      CheckProvinceOccupation(u, u->location);
  }
  country->units.Unlock();
}
