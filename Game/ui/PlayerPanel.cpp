#include "ui/PlayerPanel.h"

#include "engine/Button.h"
#include "rules/RequestHelpers.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

bool SameKind(Unit* a, Unit* b) {
  if (a->IsLand()) return b->IsLand();
  if (a->IsAir()) return b->IsAir();
  if (a->IsNaval()) return b->IsNaval();
  return false;
}

// The unit of the same kind with the most divisions standing with the unit; none when
// every other unit there is empty or of another kind.
Unit* FindFullestNeighbour(Unit* unit) {
  List<Unit*>* here = unit->GetProvinceUnits();
  if (!here) return nullptr;
  Unit* best = nullptr;
  uint32_t bestWeight = 0;
  for (ListNode<Unit*>* n = here->GetHead(); n; n = n->next) {
    Unit* other = n->value;
    if (n->deleted || !other || other == unit || !SameKind(unit, other)) continue;
    const uint32_t weight = other->GetTransportWeight();
    if (weight > bestWeight) {
      best = other;
      bestWeight = weight;
    }
  }
  return best;
}

}  // namespace

PlayerPanel::PlayerPanel(LocalPlayer* panelOwner) : owner(panelOwner) {}

int PlayerPanel::PassCommand(int32_t commandId) {
  if (!owner || !owner->commandHandler) return 0;
  return owner->commandHandler->OnCommand(commandId);
}

void MakeLeaderPicture(std::unique_ptr<Button>& slot, const Leader* leader) {
  MakePicture(slot, leader ? leader->picture.c_str() : "");
}

void RemoveEmptyUnits(Country* holder, uint32_t province) {
  if (!holder) return;
  List<Unit*>& units = holder->units;
  if (units.IsLocked()) return;  // a walk of the list is under way
  units.Lock();
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->value;
    // Requests run at once on the authority and may take units out under the walk.
    if (n->deleted || !unit || unit->location != province) continue;
    if (unit->GetTransportWeight() >= 1 || unit->ignoreEvents) continue;
    Unit* target = FindFullestNeighbour(unit);
    if (!target) {
      PostDisbandUnitRequest(unit);
      continue;
    }
    UnitList pair;
    pair.AddTail(target);
    pair.AddTail(unit);
    holder->PostMergeRequest(pair);
    pair.DeselectAll();
  }
  units.Unlock();
}
