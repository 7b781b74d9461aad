// Germany goes to war with Poland on the 1936 sample world and both Kings hold the border for
// a month: every province of either side that faces the other lies on exactly one front of its
// own King, the fronts of both sides have armies, and no province lies on two fronts.
// The whole model runs hour by hour on the one machine with authority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/AIMapMemory.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "country/AIEventRouter.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

class Fronts1936 : public sampletest::RunningScenario1936 {
 protected:
  static std::vector<Front*> FrontsOf(King& king) {
    std::vector<Front*> out;
    for (ListNode<Front*>* n = king.GetFronts().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) out.push_back(n->value);
    return out;
  }
  // What a month of war left on one side's border.
  void ExpectBorderHeld(Country& side, Country& enemy) {
    SCOPED_TRACE(side.GetName());
    const ComputerLeader* leader = ComputerLeader::Of(&side);
    ASSERT_NE(leader, nullptr);
    King* king = leader->GetKing();
    ASSERT_NE(king, nullptr);
    const std::vector<Front*> fronts = FrontsOf(*king);
    ASSERT_FALSE(fronts.empty());
    int armies = 0;
    for (Front* f : fronts) armies += static_cast<int>(f->GetArmies()->GetCount());
    EXPECT_GT(armies, 0) << "armies assigned to the fronts";
    int facing = 0;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      int holding = 0;
      for (Front* f : fronts) holding += f->FindProvince(id) ? 1 : 0;
      EXPECT_LE(holding, 1) << p->GetName() << " lies on two fronts";
      if (holding == 1) {
        EXPECT_NE(king->FindOwnFront(AIMapMemory::Of(p).front), nullptr) << p->GetName();
        EXPECT_TRUE(FrontProvince::IsFrontLine(*p, side)) << p->GetName() << " holds no front line";
      }
      if (p->IsLand() && p->controller == &side && FrontProvince::IsFrontLine(*p, side) &&
          p->BordersControlledBy(&enemy)) {
        ++facing;
        EXPECT_EQ(holding, 1) << p->GetName() << " faces the enemy outside any front";
      }
    }
    EXPECT_GT(facing, 0) << "the two share a border";
  }
};

TEST_F(Fronts1936, GermanyAndPolandHoldTheirBorderThroughAMonthOfWar) {
  Country* germany = Tagged("GER");
  Country* poland = Tagged("POL");
  ASSERT_NE(ComputerLeader::Of(germany), nullptr);
  ASSERT_NE(ComputerLeader::Of(poland), nullptr);
  germany->StartAI();
  poland->StartAI();
  germany->BeginWarWith(poland->GetIndex());
  poland->BeginWarWith(germany->GetIndex());
  AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, germany->GetIndex(), poland->GetIndex());
  for (int hour = 0; hour < 30 * 24; ++hour) Hour();
  ExpectBorderHeld(*germany, *poland);
  ExpectBorderHeld(*poland, *germany);
}

}  // namespace
