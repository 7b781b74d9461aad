// Italy's war on Ethiopia on the 1936 sample world: Ethiopia has no divisions at all, so
// Italy's East African front faces provinces nobody defends. The colonial corps on the border
// is given to that front and walks in; the steps there take weeks.
// The whole model runs hour by hour on the one machine with authority.
#include <gtest/gtest.h>

#include "RunningScenario1936.h"
#include "ai/AICountry.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

class Undefended1936 : public sampletest::RunningScenario1936 {
 protected:
  static int Controlled(const Country& c) {
    int n = 0;
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (GetProvince(id)->IsLand() && GetProvince(id)->controller == &c) ++n;
    return n;
  }
  static int FrontArmies(AICountry& side) {
    int armies = 0;
    for (ListNode<Front*>* n = side.GetKing()->GetFronts().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) armies += static_cast<int>(n->value->GetArmies()->GetCount());
    return armies;
  }
  // Land divisions the country has anywhere.
  static int Divisions(const Country& c) {
    int n = 0;
    for (const ListNode<Unit*>* u = c.units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value && u->value->IsLand()) n += static_cast<int>(u->value->divisions.GetCount());
    return n;
  }
};

TEST_F(Undefended1936, ItalyWalksIntoUndefendedEthiopia) {
  auto* italy = dynamic_cast<AICountry*>(Tagged("ITA"));
  auto* ethiopia = dynamic_cast<AICountry*>(Tagged("ETH"));
  ASSERT_NE(italy, nullptr);
  ASSERT_NE(ethiopia, nullptr);
  ASSERT_EQ(Divisions(*ethiopia), 0) << "the stage: nobody defends Ethiopia";
  const int before = Controlled(*ethiopia);
  ASSERT_GT(before, 0);
  italy->StartAI();
  ethiopia->StartAI();
  if (!italy->IsAtWarWith(ethiopia->GetIndex())) DeclareWar(*italy, *ethiopia);
  RunWholeHours();
  for (int hour = 0; hour < 24; ++hour) Hour();
  EXPECT_GT(FrontArmies(*italy), 0) << "the corps in East Africa holds a front against Ethiopia";
  // Two months: the first step across the border takes over five weeks.
  for (int day = 1; day < 60; ++day)
    for (int hour = 0; hour < 24; ++hour) Hour();
  EXPECT_LT(Controlled(*ethiopia), before) << "Italian armies took undefended Ethiopian provinces";
}

}  // namespace
