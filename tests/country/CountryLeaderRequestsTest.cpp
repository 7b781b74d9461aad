// The leader panel's requests as a country takes them from another machine: a promotion or
// a change of a unit's leader counts only from the host or from the player who leads the
// country.
#include <gtest/gtest.h>

#include "ProductionWorld.h"
#include "military/Leader.h"

namespace {

using namespace countrytest;

class CountryLeaderRequests : public ProductionWorld {
 protected:
  TypedId AddUnit(uint32_t country, uint32_t province) {
    return world.AddUnit(country, province, TwoMachines::kArmy, 2, kInfantry,
                         [country](Unit& u) { CountryTable[country]->units.AddTail(&u); });
  }
  Leader* PoolLeader(uint32_t country, uint32_t id) {
    auto* l = new Leader(TypedId(kLeaderIdType, id));
    l->rank = 2;
    l->SetSkill(3);
    l->startYear = 1930;
    CountryTable[country]->leaders.AddTail(l);
    l->SetCountry(CountryTable[country]);
    return l;
  }
  // Run on the host as received from the given player (2 is the client, who leads B).
  static void Receive(CKQEvent* e, uint8_t player) {
    e->fromPlayer = player;
    ExecEvent(e);
  }
  static CKQEvent* Replace(uint32_t receiver, const TypedId& unit, const TypedId& leader) {
    auto* e = new EventSize26(CKQEVT_REPLACE_LEADER, *CountryTable[receiver]->GetTypedId());
    e->Record().unit = unit;
    e->Record().leader = leader;
    return e;
  }
  static CKQEvent* Promote(uint32_t receiver, const Leader* leader) {
    auto* e = new PromoteLeaderEvent(CKQEVT_PROMOTE_LEADER, *CountryTable[receiver]->GetTypedId());
    e->Record().leader = *leader->GetTypedId();
    e->Record().value = 0;
    return e;
  }
};

TEST_F(CountryLeaderRequests, APromotionOrLeaderChangeCountsOnlyFromTheHostOrTheCountrysLeader) {
  world.Use(TwoMachines::kHost);
  struct Case {
    const char* what;
    uint32_t country;
    uint8_t player;
    bool taken;
  };
  const Case cases[] = {
      {"the client orders the host's country", kA, 2, false},
      {"a stranger orders the client's country", kB, 7, false},
      {"the host orders its own country", kA, 0, true},
      {"the client orders its own country", kB, 2, true},
  };
  uint32_t nextId = 70001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TypedId unit = AddUnit(c.country, c.country == kA ? 1 : 3);
    Leader* promoted = PoolLeader(c.country, nextId++);
    Leader* given = PoolLeader(c.country, nextId++);
    Receive(Promote(c.country, promoted), c.player);
    Receive(Replace(c.country, unit, *given->GetTypedId()), c.player);
    world.Pump();
    EXPECT_EQ(promoted->rank, c.taken ? 1 : 2);
    Unit* u = TwoMachines::UnitOf(unit);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->leader, c.taken ? given : nullptr);
  }
}

}  // namespace
