// Britain's King ships a corps across the Channel on the 1936 sample world: the transport plan
// asks for ships, the transport minister's fleet comes, the corps boards it, the fleet sails and
// the corps lands on the French coast. The whole model runs hour by hour on the one machine with
// authority.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "ai/AISeams.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/King.h"
#include "ai/agents/ResourceRequest.h"
#include "ai/plans/AITransport.h"
#include "country/AIEventRouter.h"
#include "data/UnitModelFiles.h"
#include "core/UserSettings.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/CombatServer.h"
#include "rules/GameReceiver.h"
#include "rules/RulesSeams.h"
#include "rules/UnitServer.h"
#include "scenario/ScenarioReader.h"
#include "world/Area.h"
#include "world/Map.h"
#include "world/PathSearch.h"

namespace {

class SeaCrossing1936 : public sampletest::RunningScenario1936 {
 protected:
  template <class U>
  static U* Named(Country& c, const char* name) {
    for (ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
      if (auto* u = dynamic_cast<U*>(n->deleted ? nullptr : n->value); u && std::string(u->GetName()) == name) return u;
    return nullptr;
  }
  // The other country's coast on the sea before the port: a land province of its without units.
  static uint32_t CoastAcross(const Country& other, uint32_t port) {
    const int sea = AITransportMinister::GetSeaZone(static_cast<int>(port));
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      if (p->IsLand() && p->owner == &other && p->controller == &other && (!p->GetUnits() || p->GetUnits()->IsEmpty()) &&
          AITransportMinister::GetSeaZone(static_cast<int>(id)) == sea)
        return id;
    }
    return 0;
  }
};

TEST_F(SeaCrossing1936, BritainShipsACorpsAcrossTheChannelThroughATransportPlan) {
  Country* britain = Tagged("ENG");
  Country* france = Tagged("FRA");
  ASSERT_NE(ComputerLeader::Of(britain), nullptr) << "a computer-run Britain on the machine with authority";
  ASSERT_NE(france, nullptr);
  // Allies, each open to the other's troops: the corps lands where France holds the coast.
  for (auto [from, to] : {std::pair<Country*, Country*>{britain, france}, std::pair<Country*, Country*>{france, britain}}) {
    from->relations.Get(to->GetIndex()).allied = 1;
    from->relations.Get(to->GetIndex()).SetAccess(1);
  }
  NavalUnit* fleet = Named<NavalUnit>(*britain, "Transport Fleet");
  LandUnit* corps = Named<LandUnit>(*britain, "1st Army Corps");
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(corps, nullptr);
  ASSERT_GE(fleet->CountTransports(), corps->GetSize());
  const uint32_t port = fleet->location;
  ASSERT_TRUE(GetProvince(port)->IsLand()) << "the fleet lies in port";
  const uint32_t target = CoastAcross(*france, port);
  ASSERT_NE(target, 0u) << "a French coast on the sea before " << GetProvince(port)->GetName();

  britain->StartAI();
  King* king = ComputerLeader::Of(britain)->GetKing();
  ASSERT_NE(king, nullptr);
  ASSERT_EQ(fleet->GetAIAgent(), king->GetTransportMinister()) << "a fleet with transports goes to the minister";
  ASSERT_EQ(corps->GetAIAgent(), king);

  ASSERT_EQ(king->ShipArmyTo(corps, GetProvince(target)), 0);
  auto* plan = dynamic_cast<AITransport*>(corps->GetAIAgent());
  ASSERT_NE(plan, nullptr);
  const TypedId planId = *plan->GetTypedId();
  ASSERT_NE(plan->GetWaypoint(), nullptr);
  EXPECT_TRUE(plan->GetWaypoint()->IsSea()) << "the embarkation point is at sea";
  EXPECT_NE(plan->requests[ResourceRequest::kFleets], nullptr) << "ships requested";

  // Each stage seen once, in order: the ships are given to the plan, sail out of port to the
  // embarkation point, take the corps aboard, and the corps lands.
  enum Stage { kRequested, kGiven, kSailed, kLoaded, kLanded };
  std::vector<Stage> seen{kRequested};
  const auto note = [&](Stage s) {
    if (seen.back() < s) seen.push_back(s);
  };
  bool boardedAtSea = false;
  for (int hour = 1; hour <= 60 * 24 && seen.back() != kLanded; ++hour) {
    Hour();
    auto* alive = dynamic_cast<AITransport*>(FindReceiver(planId));
    if (alive && fleet->GetAIAgent() == alive) note(kGiven);
    if (seen.back() == kGiven && fleet->location != port) note(kSailed);
    if (corps->GetCarrier() == fleet) {
      note(kLoaded);
      boardedAtSea = boardedAtSea || GetProvince(fleet->location)->IsSea();
    }
    if (corps->location == target && !corps->GetCarrier() && !corps->IsMoving()) note(kLanded);
  }
  ASSERT_EQ(seen.size(), 5u) << "stages reached: " << seen.size() << "; the corps stands in "
                             << corps->location << ", the fleet in " << fleet->location;
  EXPECT_TRUE(boardedAtSea) << "the corps went aboard where the fleet waited off the coast";
  EXPECT_EQ(GetProvince(target)->controller, france);
  // The plan finishes on the landing: the corps goes back to the King, the ships to the minister.
  EXPECT_EQ(FindReceiver(planId), nullptr);
  EXPECT_EQ(corps->GetAIAgent(), king);
  EXPECT_EQ(fleet->GetAIAgent(), king->GetTransportMinister());
}

}  // namespace
