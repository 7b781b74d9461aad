// The province's battles and the change of control that occupation brings.
#include "country/Country.h"
#include "core/Log.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "rules/Combat.h"
#include "world/Province.h"

namespace {
constexpr uint16_t kCombatCreate = 29;
constexpr uint16_t kCombatDelete = 30;
constexpr uint16_t kProvChangeControl = 124;
}  // namespace

int Province::HandleBattleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  if (type != kCombatCreate && type != kCombatDelete) return 0;
  if (event->GetPayloadCapacity() < sizeof(CombatCreatePayload)) return 3;
  const auto& record = *reinterpret_cast<const CombatCreatePayload*>(event->GetPayload());
  if (type == kCombatCreate) {
    // An id already taken would leave two objects under one name.
    if (record.battle.IsNull() || FindObject(record.battle)) {
      SaveDebugLog("Battle %d.%u not created in province %u: its id is taken\n", record.battle.type,
                   record.battle.id, GetId());
      return 3;
    }
    if (!combats) combats = new List<Combat*>();
    combats->AddTail(new Combat(record.kind, record.battle, GetId(), record.date));
    return 3;
  }
  Combat* battle = FindCombat(record.battle);
  if (!battle) {
    SaveDebugLog("Battle %d.%u to delete is not in province %u\n", record.battle.type, record.battle.id, GetId());
    return 3;
  }
  combats->Remove(battle);
  delete battle;
  return 3;
}

Combat* Province::FindCombat(const TypedId& id) const {
  if (!combats) return nullptr;
  for (auto* n = combats->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && *n->value->GetTypedId() == id) return n->value;
  return nullptr;
}

void Province::DeleteCombats() {
  if (combats)
    for (auto* n = combats->GetHead(); n; n = n->next)
      if (!n->deleted) delete n->value;
  delete combats;
  combats = nullptr;
}

void Province::TakeControl(Country* country) {
  if (IsSea() || !owner || !controller || !country || country == controller) return;
  auto* change = new ProvinceEvent(kProvChangeControl, *country->GetTypedId());
  change->Record().provinceId = GetId();
  change->Record().peaceful = 0;
  ExecEventNetLocal(change);
  // PENDING(air bases): the air units based here are sent away.
}

Country* Province::DetermineNewController(Country* country) const {
  if (!country || country == controller || country == owner) return country;
  // PENDING(puppets): the master's and the alliances' rules.
  if (owner && country->IsAlliedWith(owner->GetIndex())) return owner;
  if (!controller || country->IsAtWarWith(controller->GetIndex())) return country;
  return controller;
}
