#include "rules/Combat.h"

#include <algorithm>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"

namespace {

Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

void Unlist(Unit* unit, const TypedId& battle) {
  if (unit) unit->battles.Remove(battle);
}

}  // namespace

Combat* FindCombat(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Combat*>(FindObject(id)); }

bool CombatSide::Contains(const Unit* unit) const {
  return unit && std::find(units.begin(), units.end(), *unit->GetTypedId()) != units.end();
}

bool CombatSide::ContainsOwner(const Country* country) const {
  if (!country) return false;
  for (const TypedId& id : units)
    if (const Unit* u = FindUnit(id); u && u->owner == country) return true;
  return false;
}

Country* CombatSide::GetCountry() const {
  for (const TypedId& id : units)
    if (const Unit* u = FindUnit(id); u && u->owner) return u->owner;
  return nullptr;
}

bool CombatSide::CanFight() const {
  for (const TypedId& id : units)
    if (const Unit* u = FindUnit(id); u && !u->deleteRequested && u->divisions.GetCount() > 0) return true;
  return false;
}

void CombatSide::Add(Unit* unit) {
  if (unit && !Contains(unit)) units.push_back(*unit->GetTypedId());
}

bool CombatSide::Remove(const Unit* unit) {
  if (!unit) return false;
  auto it = std::find(units.begin(), units.end(), *unit->GetTypedId());
  if (it == units.end()) return false;
  units.erase(it);
  return true;
}

void CombatSide::Retreat(Combat& battle, Unit* unit, uint32_t province) {
  if (!IsAuthority() || battle.phases < battle.GetMinimumPhases()) return;
  auto* retreat = new CombatRetreatEvent(CKQEVT_COMBAT_RETREAT, *battle.GetTypedId());
  retreat->Record().unit = unit ? *unit->GetTypedId() : kNullId;
  retreat->Record().province = province;
  retreat->Record().attacker = this == &battle.attackers ? 1 : 0;
  ExecEventNetLocal(retreat);
}

Combat::Combat(uint32_t battleKind, const TypedId& id, uint32_t battleProvince, const GameDate& date)
    : NamedObject("Combat"), RegisteredObject(id), kind(battleKind), province(battleProvince), startDate(date) {}

Combat::~Combat() { EndOfLife(); }

void Combat::EndOfLife() {
  for (const TypedId& id : attackers.units) Unlist(FindUnit(id), typedId);
  for (const TypedId& id : defenders.units) Unlist(FindUnit(id), typedId);
  attackers.units.clear();
  defenders.units.clear();
}

int Combat::HandleEvent(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_COMBAT_REMOVE_UNIT: {
      if (event->GetPayloadCapacity() < sizeof(CombatUnitPayload)) return 3;
      const auto& record = *reinterpret_cast<const CombatUnitPayload*>(event->GetPayload());
      Unit* unit = FindUnit(record.unit);
      if (!unit) return 3;
      CombatSide& side = record.attacker ? attackers : defenders;
      if (side.Remove(unit)) Unlist(unit, typedId);
      return 3;
    }
    case CKQEVT_COMBAT_STARTED:
      started = 1;
      return 3;
    default:
      return 0;
  }
}

uint32_t Combat::GetMinimumPhases() const {
  switch (kind) {
    case kAirCombat:
    case kGroundStrike:
    case kNavalStrike:
    case kStrategicStrike:
      return 2;
    case kNavalCombat:
    case kPortStrike:
    case kAirbaseStrike:
      return 4;
    default:
      return 0;
  }
}

bool Combat::IsValid() const { return attackers.CanFight() && defenders.CanFight(); }

void Combat::AddAttacker(Unit* unit) {
  if (!unit || attackers.Contains(unit) || defenders.Contains(unit)) return;
  attackers.Add(unit);
  if (!unit->battles.Contains(typedId)) unit->battles.AddTail(typedId);
}

void Combat::AddDefender(Unit* unit) {
  if (!unit || attackers.Contains(unit) || defenders.Contains(unit)) return;
  defenders.Add(unit);
  if (!unit->battles.Contains(typedId)) unit->battles.AddTail(typedId);
}

bool Combat::TryAddUnit(Unit* unit) {
  if (!IsAuthority() || !unit || !unit->owner) return false;
  if (attackers.Contains(unit) || defenders.Contains(unit)) return false;
  const Country* owner = unit->owner;
  auto friendOf = [owner](const Country* c) {
    return c && (c == owner || owner->IsAlliedWith(c->GetIndex()));
  };
  Country* a = attackers.GetCountry();
  Country* d = defenders.GetCountry();
  if (attackers.ContainsOwner(owner) || friendOf(a)) {
    AddAttacker(unit);
    return true;
  }
  if (defenders.ContainsOwner(owner) || friendOf(d)) {
    AddDefender(unit);
    return true;
  }
  if (d && owner->IsAtWarWith(d->GetIndex())) {
    AddAttacker(unit);
    return true;
  }
  if (a && owner->IsAtWarWith(a->GetIndex())) {
    AddDefender(unit);
    return true;
  }
  return false;
}

void Combat::Result() { DeleteBattle(*this); }

void ReleaseUnitFromBattles(Unit* unit) {
  if (!unit) return;
  while (auto* node = unit->battles.GetHead()) {
    const TypedId id = node->value;
    if (Combat* battle = FindCombat(id)) {
      battle->attackers.Remove(unit);
      battle->defenders.Remove(unit);
    }
    unit->battles.RemoveNode(node);
  }
}
