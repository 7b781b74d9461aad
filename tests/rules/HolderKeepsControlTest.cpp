// The occupation check passes over a unit standing in a land province its own country holds,
// unless the owner is another country of its alliance: for every other such stand the rule
// for the new controller names the holder again.
#include <gtest/gtest.h>

#include "../world/AreaWorld.h"
#include "country/Country.h"
#include "rules/CountryGroup.h"
#include "world/Area.h"
#include "world/Province.h"

using worldtest::AreaWorld;

namespace {

using HolderKeepsControl = AreaWorld;

TEST_F(HolderKeepsControl, TheHoldersStandNamesTheHolderButForAnAlliedOwner) {
  enum Setup { kPeace, kAtWar, kPuppet };
  struct Case {
    const char* name;
    uint32_t province, holder;      // 1..6 A's (capital 1), 7-8 B's (A's ally), 9 C's
    uint32_t beside, besideHolder;  // a neighbour taken by another country (0: none)
    Setup setup;
    bool biggerHolder;  // the holder's industry more than twice the owner's
    uint32_t expected;
  };
  const Case cases[] = {
      {"own province at peace", 3, 1, 0, 0, kPeace, false, 1},
      {"own capital at war", 1, 1, 0, 0, kAtWar, false, 1},
      {"own province beside the enemy's conquest", 6, 1, 7, 3, kAtWar, false, 1},
      {"a conquest of a far bigger country", 9, 1, 0, 0, kAtWar, true, 1},
      {"a conquest beside the owner's own conquest", 9, 1, 8, 3, kAtWar, false, 1},
      {"an ally's province held by its enemy", 7, 3, 0, 0, kAtWar, true, 3},
      {"a puppet's province held by its master", 9, 1, 0, 0, kPuppet, true, 1},
      {"an ally holding the owner's province", 6, 2, 0, 0, kPeace, false, 1},
  };
  for (const Case& c : cases) {
    Country& a = MakeCountry(1);
    Country& b = MakeCountry(2);
    Country& cc = MakeCountry(3);
    Country* byIndex[] = {nullptr, &a, &b, &cc};
    CountryGroup alliance{TypedId(6, 901), CountryGroup::kAlliance};
    alliance.GetMembers().AddTail(1);
    alliance.GetMembers().AddTail(2);
    a.SetAlliance(&alliance);
    b.SetAlliance(&alliance);
    for (uint32_t id = 1; id <= 6; ++id) Land(id, &a);
    Land(7, &b);
    Land(8, &b);
    Land(9, &cc);
    Chain(1, 9);
    FinishGraph();
    a.capital = 1;
    b.capital = 8;
    cc.capital = 9;
    if (c.setup == kAtWar) {
      SetWar(a, cc);
      SetWar(b, cc);
    } else if (c.setup == kPuppet) {
      cc.relations.master = 1;
    }
    Country& holder = *byIndex[c.holder];
    Province* p = GetProvince(c.province);
    Country& owner = *p->owner;
    p->SetController(&holder, 0);
    if (c.beside) GetProvince(c.beside)->SetController(byIndex[c.besideHolder], 0);
    holder.ic = c.biggerHolder ? 100 : 1;
    owner.ic = c.biggerHolder && &owner != &holder ? 10 : 1;
    BuildControlAreas();
    const bool alliedOwner = &owner != &holder && owner.GetAllianceIdValue() != 0 &&
                             owner.GetAllianceIdValue() == holder.GetAllianceIdValue();
    Country* got = p->DetermineNewController(&holder);
    ASSERT_NE(got, nullptr) << c.name;
    EXPECT_EQ(got->GetIndex(), c.expected) << c.name;
    // The kept case is the one the occupation check may pass over.
    EXPECT_EQ(got == &holder, !alliedOwner) << c.name;
    Restart();
  }
}

}  // namespace
