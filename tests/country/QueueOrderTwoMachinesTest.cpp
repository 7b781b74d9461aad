// What the host posts for every machine runs on every machine at the same point of its queue. A
// client runs the host's events in the order they came, each with the local events it brings
// before the next; the host, which posts them, queues them there too. Here the host's rules
// remove a unit and then put a pool division into it: the removal's kill of the unit runs before
// the division's move on both machines, so the unit is gone and the division stays in the pool
// on both, and both stand alike at the day's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;

// A's units and pool as one line, so the machines compare at a glance.
std::string Holdings() {
  const Country& a = *CountryTable[kA];
  std::string out = "units";
  for (const ListNode<Unit*>* n = a.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      out += " " + std::to_string(n->value->GetTypedId()->id) + "x" + std::to_string(n->value->divisions.GetCount());
  out += " pool";
  for (const ListNode<Division*>* n = a.division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out += " " + std::to_string(n->value->GetTypedId()->id);
  return out;
}

TEST(QueueOrderTwoMachines, TheHostsEventsRunBehindTheLocalEventsTheOneBeforeBroughtAsOnTheClient) {
  TwoMachines world;
  world.StartTwoCountries(GameDate(0, 1, 0, 1936), kA, kB, 2, [](int) {});
  const TypedId army = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  const TypedId reserve(4712, 900);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    auto* division = new ArmyDivision(reserve, CountryTable[kA]);
    division->type = kInfantry;
    CountryTable[kA]->division_pool.AddTail(division);
    world.AtEnd(i, [reserve] {
      if (auto* d = dynamic_cast<Division*>(FindObject(reserve))) {
        CountryTable[kA]->division_pool.Remove(d);
        delete d;
      }
    });
  }
  world.Use(TwoMachines::kHost);
  // The host's rules post both for every machine, one after the other.
  auto* removal = new EventSize22(CKQEVT_UNITDELETE, *CountryTable[kA]->GetTypedId());
  removal->Record().unit = army;
  PostEventNetLocal(removal);
  auto* move = new AddDivisionEvent(CKQEVT_ADD_DIVISION, *CountryTable[kA]->GetTypedId());
  move->Record().holder = army;
  move->Record().division = reserve;
  PostEventNetLocal(move);
  world.Settle();

  std::vector<std::string> seen;
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    EXPECT_EQ(TwoMachines::UnitOf(army), nullptr) << "machine " << i << ": the kill deleted the unit";
    EXPECT_NE(FindObject(reserve), nullptr) << "machine " << i << ": the division was never put into it";
    seen.push_back(Holdings());
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], "units pool 900");

}

}  // namespace
