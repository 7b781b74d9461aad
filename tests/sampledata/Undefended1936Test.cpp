// Italy's war on Ethiopia on the 1936 sample world: Ethiopia has no divisions at all, so
// Italy's East African front faces provinces nobody defends. The sample keeps Italy's corps at
// home, where no front faces Ethiopia; here one stands on the border from the start, is given
// to that front and walks in. The steps there take weeks.
// The whole model runs hour by hour on the one machine with authority.
#include <gtest/gtest.h>

#include <string>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "military/Unit.h"
#include "world/PathSearch.h"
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
  static int FrontArmies(const ComputerLeader& side) {
    int armies = 0;
    for (ListNode<Front*>* n = side.GetKing()->GetFronts().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) armies += static_cast<int>(n->value->GetArmies()->GetCount());
    return armies;
  }
  // The country's own province nearest the other's capital that borders it.
  static uint32_t BorderNearest(const Country& side, const Country& other) {
    const Province* capital = GetProvince(other.capital);
    uint32_t best = 0;
    float nearest = 0.0f;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      if (!p->IsLand() || p->controller != &side || p->owner != &side || !p->BordersControlledBy(&other)) continue;
      const float d = GetProvinceDistance(id, capital->GetId());
      if (!best || d < nearest) {
        best = id;
        nearest = d;
      }
    }
    return best;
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
  Country* italy = Tagged("ITA");
  Country* ethiopia = Tagged("ETH");
  ASSERT_NE(ComputerLeader::Of(italy), nullptr);
  ASSERT_NE(ComputerLeader::Of(ethiopia), nullptr);
  ASSERT_EQ(Divisions(*ethiopia), 0) << "the stage: nobody defends Ethiopia";
  const int before = Controlled(*ethiopia);
  const uint32_t border = BorderNearest(*italy, *ethiopia);
  ASSERT_NE(border, 0u);
  Unit* corps = nullptr;
  for (ListNode<Unit*>* n = italy->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand() && std::string(n->value->GetName()) == "2nd Army Corps")
      corps = n->value;
  ASSERT_NE(corps, nullptr);
  corps->PlaceIn(border);
  ASSERT_GT(before, 0);
  italy->StartAI();
  ethiopia->StartAI();
  if (!italy->IsAtWarWith(ethiopia->GetIndex())) DeclareWar(*italy, *ethiopia);
  RunWholeHours();
  for (int hour = 0; hour < 24; ++hour) Hour();
  EXPECT_GT(FrontArmies(*ComputerLeader::Of(italy)), 0) << "the corps in East Africa holds a front against Ethiopia";
  // Two months: the first step across the border takes over five weeks.
  for (int day = 1; day < 60; ++day)
    for (int hour = 0; hour < 24; ++hour) Hour();
  EXPECT_LT(Controlled(*ethiopia), before) << "Italian armies took undefended Ethiopian provinces";
}

}  // namespace
