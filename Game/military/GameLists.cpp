#include "military/GameLists.h"

#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"

namespace {

List<SunkShip*> g_sunkShips;
List<UnitHistoryRecord*>* g_history = nullptr;

template <class T>
void DeleteEach(List<T*>& list) {
  for (auto it = list.Begin(); it.IsValid(); it.Next()) delete it.Get();
  list.RemoveAll();
}

}  // namespace

SunkShip::~SunkShip() { delete ship; }

List<SunkShip*>& SunkShipList() { return g_sunkShips; }

bool AddSunkShip(Division* ship) {
  if (!ship) return false;
  // A ship listed twice would be deleted twice by its two records, so the whole list is searched
  // first.
  for (ListNode<SunkShip*>* n = g_sunkShips.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ship == ship) return false;
  g_sunkShips.AddTail(new SunkShip(ship));
  return true;
}

int32_t CountShipsSunkBy(const TypedId& sinker) {
  if (sinker.IsNull()) return 0;
  int32_t count = 0;
  for (ListNode<SunkShip*>* n = g_sunkShips.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ship && n->value->ship->sunkBy == sinker) ++count;
  return count;
}

void ClearSunkShips() { DeleteEach(g_sunkShips); }

void DeleteAllUnits() {
  for (Country* c : CountryTable) {
    if (!c) continue;
    std::vector<Unit*> units;
    for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) units.push_back(n->value);
    for (Unit* u : units) delete u;
  }
  // A deleted unit leaves its owner's list at once and goes when its kill event runs: one still
  // queued when the game ends would otherwise outlive it, as the queue is cleared unrun.
  if (!TheScheduler) return;
  std::vector<TypedId> killed;
  TheScheduler->ForEach([&](CKQEvent* event) {
    if (event->GetType() == CKQEVT_KILL) killed.push_back(event->GetReceiver());
  });
  // Each is looked up as it goes: a unit's end may take another (the armies a fleet carries).
  for (const TypedId& id : killed)
    if (Unit* unit = dynamic_cast<Unit*>(FindObject(id))) delete unit;
}

List<UnitHistoryRecord*>* UnitHistoryList() { return g_history; }

void NewUnitHistoryList() {
  // Frees any earlier list, so two calls in a row leak nothing.
  DeleteUnitHistoryList();
  g_history = new List<UnitHistoryRecord*>;
}

void DeleteUnitHistoryList() {
  if (!g_history) return;
  DeleteEach(*g_history);
  delete g_history;
  g_history = nullptr;
}
