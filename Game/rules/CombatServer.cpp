#include "rules/CombatServer.h"

#include "core/Log.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/RegistrationWatch.h"
#include "military/Unit.h"
#include "military/UnitOwnerEpoch.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "world/Province.h"
#include "military/UnitStack.h"
#include "rules/ProvinceImprovement.h"
#include <algorithm>
#include <vector>

namespace {

// Compared with mission.type. Air units are tested against 16 for a port strike, fleets against
// 28, so the two must not be mixed.
constexpr uint32_t kMissionRebase = 2;
constexpr uint32_t kMissionAirSuperiority = 8;
constexpr uint32_t kMissionNavalStrike = 15;
constexpr uint32_t kMissionConvoyRaiding = 21;
constexpr uint32_t kMissionShoreBombardment = 24;
constexpr uint32_t kMissionAmphibiousAssault = 25;
constexpr uint32_t kMissionNavalPortStrike = 28;
constexpr uint32_t kMissionNavalAirbaseStrike = 29;
constexpr uint32_t kMissionPortStrike = 16;
constexpr uint32_t kMissionConvoyAirRaiding = 17;
constexpr uint32_t kMissionNuke = 20;

Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

// Port and air-base strikes do not count here, so JoinBattle considers them like ordinary battles
// and JoinMissionBattle has a branch of its own for them.
bool IsMissionKind(uint32_t kind) {
  return kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike;
}

bool IsHostile(const Unit* unit, const Unit* other) {
  // A country is never at war with itself: stack-mates of one owner are passed over unasked.
  return unit && other && unit != other && unit->owner && other->owner && !other->deleteRequested &&
         unit->owner != other->owner && unit->owner->IsAtWarWith(other->owner->GetIndex());
}

// An air strike (missions 9 to 16 or 20) aimed at the province, which is not its base.
bool IsStrikingProvince(const Unit* unit, uint32_t province) {
  const uint32_t m = unit->mission.type;
  return unit->IsAir() && ((m >= 9 && m <= 16) || m == kMissionNuke) && unit->mission.target == province &&
         unit->base != province;
}

// A fleet's port or air-base strike whose target lies on the sea province.
bool IsNavalStrikeOn(const Unit* unit, uint32_t seaProvince) {
  // The fleet lies at sea while its target is the province behind the port, so the target's sea
  // zone is compared rather than the target itself.
  const uint32_t m = unit->mission.type;
  if (!unit->IsNaval() || (m != kMissionNavalPortStrike && m != kMissionNavalAirbaseStrike)) return false;
  const Province* target = GetProvince(unit->mission.target);
  return target && static_cast<uint32_t>(target->port_sea_zone) == seaProvince;
}

bool IsStrategicAir(const Unit* unit) { return unit->IsAir() && unit->mission.IsStrategicStrike(); }

bool AllMissiles(const Unit* unit) {
  // Stays false for a unit without live divisions, which is thus not treated as missiles.
  bool any = false;
  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (!n->value->IsRocket()) return false;
    any = true;
  }
  return any;
}

// The candidates of a strike: the province's units, or those in its naval base.
std::vector<Unit*> StrikeCandidates(Province& province, bool port) {
  // A naval base lists ids, which are resolved and dropped when no unit answers. A port strike on
  // a province without a naval base falls through to all units of the province.
  std::vector<Unit*> out;
  if (port)
    if (auto* base = dynamic_cast<NavalBase*>(province.GetNavalBase())) {
      for (auto* n = base->stationedUnits.GetHead(); n; n = n->next)
        if (Unit* u = n->deleted ? nullptr : FindUnit(n->value)) out.push_back(u);
      return out;
    }
  if (UnitStack* units = province.GetUnits())
    for (auto* n = units->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) out.push_back(n->value);
  return out;
}

// The owners of a province's units as its stack stood at one version of its list and one unit
// owner epoch. Every unit in a province asks each hour whether a foe stands there, and most
// stacks hold one side: the walk over the stack is needed only when some owner noted is at war
// with the asker's. A unit marked for deletion since is still noted, which only sends its asker
// to the walk; the wars are asked as they stand.
struct StackOwners {
  static constexpr uint8_t kKept = 6;
  static constexpr uint8_t kMany = kKept + 1;  // more owners than kept: always walked
  uint64_t version = 0;                        // no list has version 0
  uint32_t ownerEpoch = 0;
  uint8_t count = 0;
  const Country* owners[kKept] = {};
};
std::vector<StackOwners> g_stackOwners;  // by province id

// Whether the walk of StartBattle may find the unit a foe in the stack: false only when no unit
// of it can be hostile to the unit.
bool MayMeetFoe(uint32_t province, const UnitStack& units, const Unit* unit) {
  const Country* own = unit->owner;
  if (!own) return false;
  if (province >= g_stackOwners.size()) g_stackOwners.resize(province + 1);
  StackOwners& noted = g_stackOwners[province];
  if (noted.version != units.GetVersion() || noted.ownerEpoch != GetUnitOwnerEpoch()) {
    noted.version = units.GetVersion();
    noted.ownerEpoch = GetUnitOwnerEpoch();
    noted.count = 0;
    for (auto* n = units.GetHead(); n && noted.count != StackOwners::kMany; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (!u || !u->owner || u->deleteRequested) continue;
      if (std::find(noted.owners, noted.owners + noted.count, u->owner) != noted.owners + noted.count) continue;
      if (noted.count == StackOwners::kKept)
        noted.count = StackOwners::kMany;
      else
        noted.owners[noted.count++] = u->owner;
    }
  }
  if (noted.count == StackOwners::kMany) return true;
  for (uint8_t i = 0; i < noted.count; ++i)
    if (noted.owners[i] != own && own->IsAtWarWith(noted.owners[i]->GetIndex())) return true;
  return false;
}

// Unlike GetCurrentBattle it asks about a given province, not the unit's location. The list holds
// ids, and those without a battle are passed over.
bool HasBattleIn(const Unit* unit, uint32_t province) {
  for (auto* n = unit->battles.GetHead(); n; n = n->next)
    if (Combat* battle = FindCombat(n->value); battle && battle->province == province) return true;
  return false;
}

bool SameAlliance(const Country* a, const Country* b) {
  const uint32_t id = a->GetAllianceIdValue();
  // 0 stands for no alliance; without the test two unallied countries would count as allies.
  return id != 0 && id == b->GetAllianceIdValue();
}

// Whether the unit's stand may move the province to other hands. A land province held by the
// unit's owner stays his when it is his own or its owner is no ally of his: the new controller
// found for him is then the holder, and TakeControl passes over a sea province, one without
// owner or holder, and the holder itself.
bool MayChangeControl(const Province& p, const Country* country) {
  if (!country || p.IsSea() || !p.owner || !p.controller) return false;
  if (country != p.controller) return true;
  return country != p.owner && SameAlliance(p.owner, country);
}

bool SameHour(const GameDate& a, const GameDate& b) {
  return a.hour == b.hour && a.day == b.day && a.month == b.month && a.year == b.year;
}

// The battles of the province, last first, as a copy: a battle may end on the way.
template <class F>
uint32_t WalkBattlesFromLast(Province& province, F&& visit) {
  // A non-zero answer from visit ends the walk and becomes its result; 0 goes on to the next
  // battle. Each id is looked up in the province just before its visit, since an earlier visit may
  // have ended that battle.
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

// Answers 3 for its three event types, even when the payload is too short or the objects are gone,
// and 0 for others or without authority. The size is tested before each cast, since a shorter
// payload would be read past its end.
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

// Only a battle where the unit stands counts; one in another province, or an id whose battle is
// gone, gives no result.
Combat* GetCurrentBattle(const Unit* unit) {
  if (!unit) return nullptr;
  for (auto* n = unit->battles.GetHead(); n; n = n->next)
    if (Combat* battle = FindCombat(n->value); battle && battle->province == unit->location) return battle;
  return nullptr;
}

void CheckProvinceOccupation(Unit* unit, uint32_t provinceId, uint64_t foundAt) {
  if (!unit || !IsAuthority()) return;
  const GameDate now = GetGameDate();
  if (unit->occupationChecked && SameHour(unit->lastOccupationCheck, now)) return;
  unit->lastOccupationCheck = now;
  unit->occupationChecked = 1;
  if (provinceId == 0) return;
  Province* p = GetProvince(provinceId);
  if (!p) return;
  const TypedId id = *unit->GetTypedId();
  RegistrationWatch stillRegistered(id, unit, foundAt);
  if (!AllMissiles(unit) && unit->mission.type != kMissionConvoyRaiding) {
    // Without battles in the province there is none to join.
    if (p->combats) JoinBattle(*p, unit);
    StartBattle(*p, unit);
  }
  // The battles may have destroyed the unit. It is looked up again after each step that may
  // have, and only then: a striking air unit passes here every hour.
  if (!stillRegistered()) return;
  // A unit is of one kind: an army is no striking air unit and no fleet.
  const bool land = unit->IsLand();
  bool acted = false;
  if (!unit->isExiled && unit->location == provinceId && land && !unit->retreat &&
      !HasBattleIn(unit, provinceId) && unit->divisions.GetCount() > 0 && MayChangeControl(*p, unit->owner)) {
    Country* taker = p->DetermineNewController(unit->owner);
    // Only a change of hands runs events that may take the unit away.
    if (taker && taker != p->controller) {
      p->TakeControl(taker);
      acted = true;
    }
  }
  if (!land && !unit->isExiled && unit->location == provinceId && IsStrikingProvince(unit, provinceId) &&
      !unit->IsMoving()) {
    JoinMissionBattle(*p, unit);
    if (!stillRegistered()) return;
    acted = false;
    if (!GetCurrentBattle(unit) && IsStrikingProvince(unit, provinceId)) {
      StartMissionBattle(*p, unit);
      if (!stillRegistered()) return;
    }
    if (!GetCurrentBattle(unit) && IsStrikingProvince(unit, provinceId)) {
      Mission::Perform(unit);
      if (!stillRegistered()) return;
    }
  }
  // A day's quiet is counted for fleets striking a port only: most units passing here are
  // armies, and most fleets on other duties.
  const auto quietForADay = [&] {
    GameDate quiet = unit->lastActivity;
    quiet.AddHours(23);
    return now.IsAfter(quiet);
  };
  if (!land && unit->IsNaval() && !unit->IsMoving() && IsNavalStrikeOn(unit, provinceId) && quietForADay() &&
      !GetCurrentBattle(unit)) {
    if (Province* target = GetProvince(unit->mission.target)) StartMissionBattle(*target, unit);
    if (stillRegistered() && GetCurrentBattle(unit)) unit->lastActivity = now;
    acted = true;
  }
  if (acted && !stillRegistered()) return;
  if (unit->battles.IsEmpty() && unit->currentCombat.IsNull() && unit->mission.target == provinceId &&
      !unit->IsMoving() && p->IsSea() && unit->mission.type == kMissionConvoyAirRaiding) {
    unit->RaidConvoys();
  }
}

uint32_t JoinBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase) return 0;
  // First a battle where the owner already fights, then any that takes the unit.
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t kind = WalkBattlesFromLast(province, [&](Combat& battle) -> uint32_t {
      if (IsMissionKind(battle.kind)) return 0;
      if (pass == 0 && !battle.attacker->ContainsOwner(unit->owner) && !battle.defender->ContainsOwner(unit->owner))
        return 0;
      return battle.ConsiderJoin(unit) ? battle.kind : 0;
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
  // Only a unit it may fight: of its own kind, and a fleet at sea only once it is found.
  Unit* defender = nullptr;
  if (UnitStack* units = province.GetUnits(); units && MayMeetFoe(province.GetId(), *units, unit))
    for (auto* n = units->GetHead(); n && !defender; n = n->next)
      if (!n->deleted && IsHostile(unit, n->value) && unit->CanFight(n->value, nullptr)) defender = n->value;
  if (!defender) return 0;
  const uint32_t kind = unit->IsAir() ? kAirCombat : province.IsSea() ? kNavalCombat : kLandCombat;
  CreateBattle(province, kind, NewTypedId(), unit, defender);
  return kind;
}

uint32_t JoinMissionBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase || !unit->owner) return 0;
  const bool strategic = IsStrategicAir(unit);
  Country* owner = unit->owner;
  auto atWar = [owner](const Country* c) { return c && owner->IsAtWarWith(c->GetIndex()); };
  uint32_t joined = WalkBattlesFromLast(province, [&](Combat& battle) -> uint32_t {
    if (IsMissionKind(battle.kind)) {
      if (strategic != (battle.kind == kStrategicStrike)) return 0;
      // An air unit comes as attacker, so its enemy is the defending country; any other unit is
      // the one being struck and looks at the attackers.
      const bool ok = unit->IsAir() ? atWar(battle.defender->GetCountry()) : atWar(battle.attacker->GetCountry());
      return ok && battle.ConsiderJoin(unit) ? battle.kind : 0;
    }
    if ((battle.kind == kPortStrike || battle.kind == kAirbaseStrike) && unit->IsAir() &&
        battle.defender->ContainsOwner(owner) && battle.ConsiderJoin(unit))
      return battle.kind;
    return 0;
  });
  // A strategic unit ends here, joined or not; the second walk is for the others.
  if (joined || strategic) return joined;
  return WalkBattlesFromLast(province, [&](Combat& battle) -> uint32_t {
    if (!IsMissionKind(battle.kind)) return 0;
    const bool taken = battle.ConsiderJoin(unit);
    // Taken without the owner on a side yet: a side of its own.
    const bool ownerThere = battle.attacker->ContainsOwner(owner) || battle.defender->ContainsOwner(owner);
    return taken && !ownerThere ? battle.kind : 0;
  });
}

bool DetectFleet(const Unit& air, const Unit& fleet) {
  float detection = 0.0f;
  for (auto* n = air.divisions.GetHead(); n; n = n->next)
    if (auto* wing = dynamic_cast<const AirWing*>(n->value)) detection += wing->GetSurfaceDetection();
  bool found = false;
  for (auto* n = fleet.divisions.GetHead(); n; n = n->next)
    if (auto* ship = dynamic_cast<const Ship*>(n->value)) {
      const int roll = platform::AuthorityRand() % 1000;
      if (static_cast<float>(roll) < detection + ship->GetVisibility()) found = true;
    }
  return found;
}

void StartMissionBattle(Province& province, Unit* unit) {
  if (!unit || unit->mission.type == kMissionRebase || GetCurrentBattle(unit) || !IsAuthority()) return;
  const uint32_t m = unit->mission.type;
  const bool strategic = IsStrategicAir(unit) || (unit->IsNaval() && m == kMissionNavalAirbaseStrike);
  const bool port = (unit->IsAir() && m == kMissionPortStrike) || (unit->IsNaval() && m == kMissionNavalPortStrike);
  Unit* target = nullptr;
  uint32_t kind = 0;
  // No early exit: the last suitable candidate decides target and kind together.
  for (Unit* c : StrikeCandidates(province, port)) {
    if (c == unit || GetCurrentBattle(c)) continue;
    if (unit->IsAir() != c->IsAir()) {
      if (!IsHostile(unit, c)) continue;
      target = c;
      // Sea or a fleet comes first: even a strategic wing gets a naval strike when its target is a
      // fleet.
      kind = province.IsSea() || c->IsNaval() ? kNavalStrike : strategic ? kStrategicStrike : kGroundStrike;
    } else if (unit->IsNaval() && m == kMissionNavalPortStrike && c->IsNaval() && IsHostile(unit, c)) {
      target = c;
      kind = kPortStrike;
    }
  }
  if (kind == kNavalStrike) {
    Unit* air = unit->IsAir() ? unit : target;
    Unit* fleet = unit->IsAir() ? target : unit;
    const uint32_t fm = fleet->mission.type;
    // Only a fleet without battles and on none of these three missions can stay hidden.
    // DetectFleet stands last so that its rolls are drawn only when they count. An unseen fleet
    // clears the kind, and the strike drops to the cases below.
    if (air->mission.type == kMissionNavalStrike && fleet->IsNaval() && air->IsAir() && fleet->battles.IsEmpty() &&
        fm != kMissionShoreBombardment && fm != kMissionAmphibiousAssault && fm != kMissionNavalPortStrike &&
        !DetectFleet(*air, *fleet))
      kind = 0;
  }
  if (kind != 0) {
    Unit* air = unit->IsAir() ? unit : (target && target->IsAir() ? target : nullptr);
    // The air unit attacks even when the other side set this off: an army that finds an enemy wing
    // here becomes the defender.
    Unit* attacker = air ? air : unit;
    Unit* defender = kind == kStrategicStrike ? nullptr : (attacker == unit ? target : unit);
    CreateBattle(province, kind, NewTypedId(), attacker, defender);
    return;
  }
  // No opponent was found or the fleet stayed hidden: what is left is a strike on the province,
  // which needs a holder.
  if (!province.controller) return;
  if (unit->IsAir() && (IsStrategicAir(unit) || m == kMissionPortStrike))
    CreateBattle(province, kStrategicStrike, NewTypedId(), unit, nullptr);
  else if (unit->IsNaval() && m == kMissionNavalAirbaseStrike)
    CreateBattle(province, kAirbaseStrike, NewTypedId(), unit, nullptr);
  else if (unit->IsNaval() && m == kMissionNavalPortStrike)
    CreateBattle(province, kPortStrike, NewTypedId(), unit, nullptr);
}

// The steps depend on their order: the battle has to exist before units are added, and both sides
// are filled before it starts. The create event goes to the province, the start event to the
// battle. The defender is null for a strike with no opposing unit.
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
  battle->PostAddAttacker(attacker);
  battle->PostAddDefender(defender);
  const bool port = kind == kNavalStrike && attacker && attacker->IsAir() && province.GetNavalBase();
  for (Unit* u : StrikeCandidates(province, port)) {
    if (u == attacker || u == defender || u->mission.type == kMissionConvoyRaiding) continue;
    // Each join runs events: the battle is looked up again.
    if (Combat* again = province.FindCombat(id)) again->ConsiderJoin(u);
  }
  auto* started = new CombatCreateEvent(CKQEVT_COMBAT_STARTED, id);
  started->Record().kind = kind;
  started->Record().battle = id;
  started->Record().date = now;
  ExecEventNetLocal(started);
}

// The event goes to the province, as the one for creation does. The battle may be gone when this
// returns, so a caller must not use the reference afterwards.
void DeleteBattle(Combat& battle) {
  DebugTrace("Server: %s will now be deleted!\n", battle.GetName());
  auto* remove = new CombatCreateEvent(CKQEVT_COMBAT_DELETE, TypedId(4, battle.province));
  remove->Record().kind = battle.kind;
  remove->Record().battle = *battle.GetTypedId();
  remove->Record().date = GetGameDate();
  ExecEventNetLocal(remove);
}

// The flag has to name the side the unit is on; WithdrawFromBattle works it out, while other
// callers pass it themselves.
void IssueCombatRemoveUnit(Combat& battle, Unit* unit, bool attacking) {
  if (!unit) return;
  auto* remove = new CombatUnitEvent(CKQEVT_COMBAT_REMOVE_UNIT, *battle.GetTypedId());
  remove->Record().battle = *battle.GetTypedId();
  remove->Record().unit = *unit->GetTypedId();
  remove->Record().attacker = attacking ? 1 : 0;
  ExecEventNetLocal(remove);
}

void WithdrawFromBattle(Combat& battle, Unit* unit) { IssueCombatRemoveUnit(battle, unit, battle.IsAttacker(unit)); }

void CombatServer::PostRemoveUnit(Combat& battle, Unit* unit, bool attacking) { IssueCombatRemoveUnit(battle, unit, attacking); }

void CombatServer::RemoveUnitFromBattles(Unit* unit) { WithdrawFromAllBattles(unit); }

void CombatServer::RemoveUnitFromCombat(Combat& battle, Unit* unit) { WithdrawFromBattle(battle, unit); }

void WithdrawFromAllBattles(Unit* unit) {
  if (!unit) return;
  // The count bounds the loop: with three battles there are at most four rounds, even if a removal
  // leaves its entry at the head.
  for (uint32_t left = unit->battles.GetCount() + 1; left > 0 && unit->battles.GetHead(); --left) {
    const TypedId id = unit->battles.GetHead()->value;
    Combat* battle = FindCombat(id);
    if (!battle) {
      // No battle answers to this id, so there is none to send an event to; the entry is dropped
      // directly.
      unit->battles.Remove(id);
      continue;
    }
    IssueCombatRemoveUnit(*battle, unit, battle->IsAttacker(unit));
  }
}

void ValidateCountryBattles(Country* country) {
  if (!country || !IsAuthority()) return;
  // Gathered first and ended afterwards, since ending a battle can change the lists being walked.
  // A battle shared by several units is entered once.
  std::vector<TypedId> invalid;
  for (auto* n = country->units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* b = n->value->battles.GetHead(); b; b = b->next)
      if (Combat* battle = FindCombat(b->value); battle && !battle->IsValid())
        if (std::find(invalid.begin(), invalid.end(), b->value) == invalid.end()) invalid.push_back(b->value);
  }
  // Checked again, as ending one battle may have ended or changed another.
  for (const TypedId& id : invalid)
    if (Combat* battle = FindCombat(id); battle && !battle->IsValid()) {
      DebugTrace("Server: Invalid combat detected! (%s)\n", battle->GetName());
      battle->Result();
    }
  // The list is locked for the walk because the checks run events that can take units away.
  country->units.Lock();
  for (auto* n = country->units.GetHead(); n; n = n->next) {
    Unit* u = n->value;
    if (!n->deleted && u && !u->deleteRequested && u->battles.IsEmpty() && !u->retreat)
      CheckProvinceOccupation(u, u->location);
  }
  country->units.Unlock();
}
