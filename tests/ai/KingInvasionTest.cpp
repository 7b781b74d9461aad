// The King's invasion planning: how many landings the transports allow, the home port's reach,
// the line each decision leaves in invasions.txt, and the coasts it is told of.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArmyHoldingPlan.h"
#include "ThreeCountryMap.h"
#include "ai/AISeams.h"
#include "ai/agents/AITransportMinister.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"

namespace {

// Lets the King plan landings on a small map of two home ports, two sea provinces and two enemy
// targets. The outcome is read from the army's target and staging port, or from the text added to
// the log file. AddToMap fills a distance table that the scoped members put in place of the game's
// own, and transports have to reach the transport minister before PlanInvasion is called. The last
// test watches the scheduler instead, counting the reviews that a changed coast sets off.
class KingInvasionTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    // Home ports 1 and 3 off sea 20; the enemy's coast 6 and its island 30 off sea 21.
    for (uint32_t id : {20u, 21u}) GetProvince(id)->terrain = kTerrainOcean;
    Land(30, player);
    Connect(1, 20);
    Connect(3, 20);
    Connect(20, 21);
    Connect(21, 6);
    Connect(21, 30);
    GetProvince(6)->beaches = 1;
    GetProvince(30)->beaches = 1;
    GetProvince(30)->points = 1;
    for (uint32_t id : {1u, 3u}) {
      GetProvince(id)->CreatePort();
      qortest::SetBuilding(id, kNavalBase, 1.0f);
    }
    // War is entered on both sides, each under the other's country number.
    computer->relations.Get(6).war = player->relations.Get(4).war = 1;
    int32_t index = 0;
    // Distance looks its cells up by these indices, so they must be given out first. They run from
    // 0 to 3, matching the count of 4 set below.
    for (uint32_t id : {1u, 3u, 6u, 30u}) GetProvince(id)->naval_index = index++;
    Distance(1, 6, 40.0f);
    Distance(3, 6, 40.0f);
    Distance(1, 30, 60.0f);
  }
  void Distance(uint32_t a, uint32_t b, float d) {
    const int32_t i = GetProvince(a)->naval_index, j = GetProvince(b)->naval_index;
    // Both directions are written, so the order of the ports does not matter. Provinces 1 and 6
    // have indices 0 and 2, so their 40 goes into cell 2 and cell 2 * kMaxNavalIndices.
    table[static_cast<size_t>(i) * kMaxNavalIndices + static_cast<size_t>(j)] = d;
    table[static_cast<size_t>(j) * kMaxNavalIndices + static_cast<size_t>(i)] = d;
  }
  InvasionPrefs& Prefs() { return computer->ai_preferences->invasion; }
  AITransportMinister* Minister() { return king->GetTransportMinister(); }
  NavalUnit* Transports(int count) {
    auto* fleet = new NavalUnit(NewTypedId(), computer);
    for (int i = 0; i < count; ++i) {
      auto* ship = new Ship(kNullId, computer);
      ship->type = kTransport;
      // A ship names its fleet and the fleet lists the ship; both links are set by hand here.
      ship->unit = fleet;
      fleet->divisions.AddTail(ship);
    }
    fleet->PlaceIn(1);
    computer->units.AddTail(fleet);
    // The minister gets the fleet only once it is manned, placed in port 1 and listed among the
    // country's units.
    EXPECT_TRUE(Minister()->ReceiveFleet(fleet));
    return fleet;
  }
  // Reads the whole file anew on each call and gives an empty string while there is none, so a
  // caller can measure the length before and after a decision.
  std::string Log() const {
    std::ifstream in(dir / "invasions.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void TearDown() override {
    scheduler.RunAll();  // the ends of what was canceled
    ThreeCountryMap::TearDown();
  }

  // Declared ahead of the scoped value that holds its address: members are destroyed in reverse
  // order, so the table outlives it. Pairs that are not set stay 0.
  std::vector<float> table = std::vector<float>(static_cast<size_t>(kMaxNavalIndices) * kMaxNavalIndices);
  ScopedValue<float*> distances{NavalDistances, table.data()};
  ScopedValue<int32_t> navalIndices{NavalIndexCount, 4};
};

struct Allowance {
  int transports;
  bool runningPlan;
  bool planned;
};

class KingInvasionAllowance : public KingInvasionTest, public ::testing::WithParamInterface<Allowance> {};

// Each ten ships begun allow one landing: none for 0, one for 1 to 10, two for 11. A running
// landing uses one up, so ten ships leave no room for a second and eleven do.
TEST_P(KingInvasionAllowance, TheTransportsAllowOneLandingPerTenShips) {
  const Allowance& c = GetParam();
  Prefs().max_staging_distance = 100000.0f;
  computer->SetName("Home");
  if (c.transports > 0) Transports(c.transports);
  if (c.runningPlan) {
    // A landing on the island, its army still on its way to the staging port.
    LandUnit* gathering = Army(computer, 2, 1);
    gathering->invasionTarget = 30;
    gathering->stagingProvince = 1;
    ASSERT_TRUE(Minister()->ReceiveArmy(gathering));
    // The update turns the army handed over into a staging group, which is what counts as the
    // running landing.
    Minister()->Update();
    ASSERT_EQ(Minister()->GetStagingGroupCount(), 1);
  }
  LandUnit* army = Army(computer, 1, 2);
  // Only text written after this point is examined, so lines left by setting up the running
  // landing cannot satisfy the check.
  const size_t before = Log().size();
  king->PlanInvasion();
  const std::string line = Log().substr(before);
  EXPECT_EQ(line.find("Home initializing invasion of") != std::string::npos, c.planned) << line;
  if (c.planned) {
    // A search backwards from position 0 can match only at the very start, so this tests that the
    // line begins with the date.
    EXPECT_EQ(line.rfind("1936-02-02 : ", 0), 0u) << line;
    EXPECT_EQ(army->invasionTarget, 6);
    // From the port where it stands, unless another landing stages there.
    EXPECT_EQ(army->stagingProvince, c.runningPlan ? 3 : 1);
    EXPECT_EQ(army->GetAIAgent(), Minister());
  }
}

INSTANTIATE_TEST_SUITE_P(Ships, KingInvasionAllowance,
                         ::testing::Values(Allowance{0, false, false}, Allowance{1, false, true},
                                           Allowance{10, true, false}, Allowance{11, true, true}));

struct Reach {
  float maxDistance;
  bool planned;
};

class KingInvasionReach : public KingInvasionTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(KingInvasionReach, ATargetBeyondTheFarthestNavalDistanceIsNeverChosen) {
  Prefs().max_staging_distance = 100000.0f;
  // However much it is wanted.
  Prefs().targets.push_back({6, 1000});
  // The limit is inclusive: 6 lies 40 from both ports, so 39 rules it out and 40 admits it. The
  // weight of 1000 cannot make up for a distance beyond the limit.
  Prefs().max_distance = GetParam().maxDistance;
  Transports(5);
  LandUnit* army = Army(computer, 1, 2);
  king->PlanInvasion();
  EXPECT_EQ(army->invasionTarget == 6, GetParam().planned);
}

INSTANTIATE_TEST_SUITE_P(Distances, KingInvasionReach, ::testing::Values(Reach{39.0f, false}, Reach{40.0f, true}));

TEST_F(KingInvasionTest, NoLandingWithoutThePreferenceOrAPortAtHome) {
  Prefs().max_staging_distance = 100000.0f;
  Transports(5);
  LandUnit* army = Army(computer, 1, 2);
  Prefs().invasion = 0;
  king->PlanInvasion();
  EXPECT_EQ(army->invasionTarget, 0);
  Prefs().invasion = 1;
  Prefs().max_staging_distance = 1.0f;
  king->PlanInvasion();
  EXPECT_EQ(army->invasionTarget, 0) << "no staging port near enough";
  Prefs().max_staging_distance = 100000.0f;
  // The same army and ships now get their landing, which shows that the two refusals came from the
  // settings and not from the map.
  king->PlanInvasion();
  EXPECT_EQ(army->invasionTarget, 6);
}

// The world tells a computer-run country's King that a sea area came to border, or left, one
// of its areas: the fleet requests waiting are weighed again. A player's area tells nobody.
TEST_F(KingInvasionTest, ACoastWonOrLostWeighsTheWaitingFleetRequestsAgain) {
  // Connects the world's changes to the AI for this test; the coast notices reach the King through
  // it.
  ScopedSeams aiSeams(InstallAISeams, RemoveAISeams);
  CountryArea* home = GetProvince(1)->area_object->AsCountryArea();
  CountryArea* theirs = GetProvince(6)->area_object->AsCountryArea();
  SeaArea* sea = GetProvince(20)->area_object->AsSeaArea();
  SeaArea* theirSea = GetProvince(21)->area_object->AsSeaArea();
  ASSERT_TRUE(home && theirs && sea && theirSea);
  ASSERT_EQ(home->GetController(), computer);
  ASSERT_GT(home->GetLinkCount(sea), 0);
  // The player's area must really border its sea, or the zero expected at the end would prove
  // nothing.
  ASSERT_GT(theirs->GetLinkCount(theirSea), 0);
  // Counts the reviews still waiting in the scheduler without running them. Events of this type
  // serve other requests too, so the receiver and request kind 6 are checked as well.
  const auto fleetReviews = [&] {
    int n = 0;
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_TICK_RESOURCE && e->GetReceiver() == *king->GetTypedId())
        if (auto* review = dynamic_cast<TickResourceEvent*>(e); review && review->Record().requestKind == 6) ++n;
    });
    return n;
  };
  // Runs what is due within the hour, which empties the count, so each later check sees only the
  // reviews set off since.
  const auto nextHour = [&] {
    timer.date.AddHours(1);
    scheduler.RunAll();
  };
  auto* plan = new ArmyHoldingPlan(king, 2.0f);
  plan->SetParent(king);
  king->AddChild(plan);
  plan->Activate();
  king->RequestFleets(plan, 1.0f, 0, GetProvince(6), 0);
  nextHour();
  ASSERT_EQ(fleetReviews(), 0);
  ASSERT_FALSE(king->GetRequestQueue(6).IsEmpty()) << "no fleet to give: the request waits";
  const int32_t links = home->GetLinkCount(sea);
  // Takes away every link at once, so that the border itself disappears instead of merely growing
  // shorter.
  home->AdjustLink(sea, -links);
  EXPECT_EQ(fleetReviews(), 1) << "a coast lost";
  nextHour();
  home->AdjustLink(sea, links);
  EXPECT_EQ(fleetReviews(), 1) << "a coast won";
  nextHour();
  const int32_t theirLinks = theirs->GetLinkCount(theirSea);
  theirs->AdjustLink(theirSea, -theirLinks);
  // Loss and return are made without an hour between them, so the one count of 0 covers both.
  theirs->AdjustLink(theirSea, theirLinks);
  EXPECT_EQ(fleetReviews(), 0) << "the player's coast";
}

}  // namespace
