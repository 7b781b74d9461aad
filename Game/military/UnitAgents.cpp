/*
 * Answers whether the computer player may use a unit, judged by combat, supply, organisation and
 * whose ground it stands on, and unties a unit from its AI objects.
 */
#include "core/List.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

// The owner's own ground or an ally's.
bool IsOnFriendlyGround(const Country* owner, const Country* controller) {
  return controller == owner || (owner && controller && owner->IsAlliedWith(controller->GetIndex()));
}

}  // namespace

bool Unit::IsAvailableToAI() const {
  // Tested first, so a retreating or fighting unit counts as available even when unsupplied or
  // empty.
  if (retreat || IsInCombat()) return true;
  const Province* p = GetProvince();
  const Country* controller = p ? p->controller : nullptr;
  if (IsLand() && controller && owner &&
      (controller->IsAtWarWith(owner->GetIndex()) || owner->relations.HasAccess(controller->GetIndex())) &&
      HasUnsuppliedDivision())
    return false;
  if (divisions.IsEmpty()) return false;
  if (IsNaval()) return true;
  // Organisation 1.0 passes even on allied ground; 0.9 there is refused below.
  if (GetAverageOrganisation() >= 1.0f) return true;
  if (!controller) return false;
  if (IsOnFriendlyGround(owner, controller)) return false;
  if (owner && controller->IsAtWarWith(owner->GetIndex())) return false;
  if (!owner) return true;
  if (owner->relations.HasAccess(controller->GetIndex())) return false;
  return true;
}

void Unit::LeaveAgents() {
  if (AIObject* agent = aiAgent) {
    aiAgent = nullptr;
    agent->ReleaseUnit(this);
  }
  // The head is read afresh each pass and unlinked before the call, so UnwatchUnit may change this
  // list.
  while (ListNode<AIObject*>* n = watchingAgents.GetHead()) {
    AIObject* watcher = n->value;
    watchingAgents.RemoveNode(n);
    if (watcher) watcher->UnwatchUnit(this);
  }
}
