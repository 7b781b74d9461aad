#include "military/GameLists.h"

namespace {

List<SunkShip*> g_sunkShips;
List<UnitHistoryRecord*>* g_history = nullptr;

template <class T>
void DeleteEach(List<T*>& list) {
  for (auto it = list.Begin(); it.IsValid(); it.Next()) delete it.Get();
  list.RemoveAll();
}

}  // namespace

List<SunkShip*>& SunkShipList() { return g_sunkShips; }

void ClearSunkShips() { DeleteEach(g_sunkShips); }

List<UnitHistoryRecord*>* UnitHistoryList() { return g_history; }

void NewUnitHistoryList() {
  DeleteUnitHistoryList();
  g_history = new List<UnitHistoryRecord*>;
}

void DeleteUnitHistoryList() {
  if (!g_history) return;
  DeleteEach(*g_history);
  delete g_history;
  g_history = nullptr;
}
