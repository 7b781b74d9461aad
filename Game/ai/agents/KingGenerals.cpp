// The King's Generals: one per control area of the country, made as areas join, canceled as
// they go, and offered the King's armies after each review of army requests.
#include <vector>

#include "ai/agents/General.h"
#include "ai/agents/King.h"
#include "military/Unit.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

bool MarkedForRemoval(const Unit& unit) { return unit.ignoreEvents || unit.deleteRequested; }

// Reads the links of the first area alone, so the answer runs one way: the second area's own links
// are not consulted.
bool IsNeighbour(const Area* of, const Area* other) {
  for (const ListNode<AreaLink*>* l = of->links.GetHead(); l; l = l->next)
    if (!l->deleted && l->value && l->value->area == other) return true;
  return false;
}

// Casting before the subtraction keeps the difference in double. The root is left out because the
// result serves just to rank generals by nearness.
double SquaredDistance(const Province& a, const Province& b) {
  const double dx = static_cast<double>(a.army_point.x) - b.army_point.x;
  const double dy = static_cast<double>(a.army_point.y) - b.army_point.y;
  return dx * dx + dy * dy;
}

}  // namespace

// A canceled general still in the list counts as absent, so EnsureGeneral can make a new one for
// the same area.
General* King::FindGeneral(const Area* area) const {
  if (!area) return nullptr;
  for (const ListNode<CAIMinister*>* n = generals.GetHead(); n; n = n->next)
    if (General* general = n->deleted || !n->value ? nullptr : n->value->AsGeneral();
        general && general->GetArea() == area && !general->IsCanceled())
      return general;
  return nullptr;
}

void King::EnsureGeneral(Area* area) {
  if (!area || FindGeneral(area)) return;
  auto* general = new General(this);
  general->SetParent(this);
  AddChild(general);
  // The capital's general goes in front because OfferArmyToGenerals walks from the head and keeps
  // the earlier of equal scores.
  if (area->IsCapitalArea())
    generals.AddHead(general);
  else
    generals.AddTail(general);
  general->StartForArea(area);
}

void King::OnAreaAdded(Area* area) {
  if (IsActive()) EnsureGeneral(area);
}

void King::OnAreaRemoved(Area* area) {
  if (!area) return;
  // Each cancel changes the list: look again from the front until none is left.
  while (General* general = FindGeneral(area)) {
    generals.Remove(general);
    general->Cancel();
  }
}

// Returns true when the chosen general takes the army. A general that already holds it is skipped,
// and a refusal is not followed by a second choice.
bool King::OfferArmyToGenerals(LandUnit* army) {
  if (!army || army->location == 0 || !army->IsAvailableToAI() || MarkedForRemoval(*army)) return false;
  const Province* at = army->GetProvince();
  const Area* own = at ? at->area_object : nullptr;
  General* chosen = nullptr;
  double best = 0.0;
  for (ListNode<CAIMinister*>* n = generals.GetHead(); n; n = n->next) {
    General* general = n->deleted || !n->value ? nullptr : n->value->AsGeneral();
    if (!general || general->HoldsUnit(army)) continue;
    const Area* area = general->GetArea();
    if (own && area == own) {
      chosen = general;
      break;
    }
    // Lower is better. A general of the army's own area has already won above; a neighbouring
    // capital scores 0, another neighbour 1, and the rest their squared distance. Without a
    // distance the score is one worse than the best so far, so such a general is taken just when
    // nobody is chosen yet.
    double score = 0.0;
    if (own && area && IsNeighbour(own, area))
      score = area->IsCapitalArea() ? 0.0 : 1.0;
    else if (const Province* first = area ? area->GetFirstProvince() : nullptr; first && at)
      score = SquaredDistance(*at, *first);
    else
      score = best + 1.0;
    if (!chosen || score < best) {
      chosen = general;
      best = score;
    }
  }
  return chosen && chosen->ReceiveArmy(army);
}
