// Britain and France go to war with Germany and Italy on the 1936 sample world and the
// computer's admirals run the navies for two months: each finds home ports of its own, its
// fleets put to sea, patrol and are sent at the enemy's, so that the two sides' fleets meet at
// sea and fight there, and an admiral whose side is losing takes it out of the battle; where
// a computer-run country's convoys are raided, its admiral's patrols guard those waters. The
// whole model runs hour by hour on the one machine with authority.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/King.h"
#include "ai/plans/NavalAswPlan.h"
#include "core/Log.h"
#include "rules/Combat.h"
#include "country/AIEventRouter.h"
#include "country/AIObject.h"
#include "country/AIPreferences.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

// Hears every convoy raid, as the admirals do.
class RaidWatch : public AIObject {
 public:
  void NotifyConvoyAttacked(Country* owner, Province* province) override {
    if (owner && province) raided.insert({owner->GetIndex(), province->area});
  }
  std::set<std::pair<uint32_t, int32_t>> raided;  // country, sea area
};

// The admirals' answers to their naval battles, each phase, as the naval combat asks them.
int g_withdrawals = 0;
int g_attackerReviews = 0;  // asked of the attacking side's admiral, whose country is at war
bool CountingReview(Country& country, Navalcombat& battle, CombatSide& side) {
  if (&side == battle.attacker) ++g_attackerReviews;
  const bool withdraws = Admiral::ReviewNavalBattle(country, battle, side);
  if (withdraws) ++g_withdrawals;
  return withdraws;
}

class NavalWar1936 : public sampletest::RunningScenario1936 {
 protected:
  void SetUp() override {
    RunningScenario1936::SetUp();
    RunWholeHours();
    g_withdrawals = g_attackerReviews = 0;
    Navalcombat::InstallNavalReview(CountingReview);
  }
  void TearDown() override {
    Navalcombat::InstallNavalReview(Admiral::ReviewNavalBattle);
    RunningScenario1936::TearDown();
  }
  // The game has started, as the clock's raid checks ask.
  static GameFacts* Started() {
    static GameFacts facts;
    facts.running = facts.started = true;
    return &facts;
  }
  ScopedValue<GameFacts* (*)()> startedGame{TheSessionState.game, &NavalWar1936::Started};
  // The areas of the country's patrols now.
  static std::set<int32_t> PatrolledAreas(King& king) {
    std::set<int32_t> out;
    Admiral* admiral = king.GetAdmiral();
    if (!admiral) return out;
    for (const ListNode<CAIAgent*>* n = admiral->GetChildren().GetHead(); n; n = n->next)
      if (auto* plan = n->deleted ? nullptr : dynamic_cast<NavalAswPlan*>(n->value))
        if (plan->IsActive() && plan->GetTargetProvince()) out.insert(plan->GetTargetProvince()->area);
    return out;
  }
};

TEST_F(NavalWar1936, FleetsMeetTheEnemyAtSeaAndPatrolsGuardRaidedWaters) {
  std::vector<Country*> sides[2];
  for (const char* tag : {"ENG", "FRA"}) sides[0].push_back(Tagged(tag));
  for (const char* tag : {"GER", "ITA"}) sides[1].push_back(Tagged(tag));
  std::vector<Country*> all;
  for (auto& side : sides)
    for (Country* c : side) {
      ASSERT_NE(ComputerLeader::Of(c), nullptr);
      all.push_back(c);
    }
  // The same draws whatever ran before in this process.
  platform::GameSrand(1936);
  platform::AuthorityRandom().Seed(1936);
  for (Country* c : all) c->StartAI();
  for (Country* a : sides[0])
    for (Country* b : sides[1]) DeclareWar(*a, *b);
  // The United States stay at peace; their built-in home ports are none of theirs on our map
  // and resolve to their naval base.
  Country* usa = Tagged("USA");
  ASSERT_NE(ComputerLeader::Of(usa), nullptr);
  usa->StartAI();
  std::vector<Country*> admirals = all;
  admirals.push_back(usa);
  for (Country* c : admirals) {
    King* king = ComputerLeader::Of(c)->GetKing();
    ASSERT_NE(king, nullptr);
    Admiral* admiral = king->GetAdmiral();
    ASSERT_NE(admiral, nullptr) << c->GetName();
    EXPECT_FALSE(admiral->GetHomePorts().empty()) << c->GetName() << " finds its home ports";
    for (uint32_t port : admiral->GetHomePorts()) {
      const Province* p = GetProvince(port);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->controller, c) << c->GetName() << " home port " << port;
      EXPECT_NE(p->GetPort(), nullptr) << c->GetName() << " home port " << port;
    }
  }
  // The admirals' decisions, by kind, from their log.
  std::map<std::string, int> orders;
  SetAILogListener([&](const char* line) {
    const std::string l = line;
    if (l.find("NAVAL") == std::string::npos) return;
    if (l.find("to tackle") != std::string::npos || l.find("to attack enemy fleets") != std::string::npos ||
        l.find("scrambles") != std::string::npos || l.find("enemy fleets close to") != std::string::npos)
      ++orders["attack"];
    if (l.find("patrolling") != std::string::npos || l.find("to hunt") != std::string::npos) ++orders["patrol"];
    if (l.find("on wolfpack duty") != std::string::npos) ++orders["wolfpack"];
  });
  int meetings = 0;  // hours x sea provinces where fleets of both sides lay
  std::set<uint32_t> seaBattles;  // the naval battles fought, by id
  RaidWatch watch;
  AIEventRouter::Subscribe(AIEventRouter::kConvoyAttacked, &watch, false);
  std::map<uint32_t, std::set<int32_t>> patrolled;  // country: areas patrolled at some hour
  for (int hour = 0; hour < 60 * 24; ++hour) {
    Hour();
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      if (!p || !p->IsSea() || !p->GetUnits()) continue;
      int mask = 0;
      for (ListNode<Unit*>* n = p->GetUnits()->GetHead(); n; n = n->next)
        if (n->value && n->value->IsNaval() && n->value->owner) {
          const uint32_t i = n->value->owner->GetIndex();
          mask |= (i == 1 || i == 2) ? 1 : (i == 3 || i == 6) ? 2 : 0;
        }
      if (mask == 3) ++meetings;
      if (p->combats)
        for (const ListNode<Combat*>* b = p->combats->GetHead(); b; b = b->next)
          if (!b->deleted && b->value && b->value->kind == kNavalCombat && b->value->started) {
            const uint32_t battle = b->value->GetTypedId()->id;  // copied out of the packed id
            seaBattles.insert(battle);
          }
    }
    for (Country* c : all)
      if (King* king = ComputerLeader::Of(c)->GetKing())
        for (int32_t area : PatrolledAreas(*king)) patrolled[c->GetIndex()].insert(area);
  }
  AIEventRouter::Unsubscribe(AIEventRouter::kConvoyAttacked, &watch);

  SetAILogListener(nullptr);
  EXPECT_GT(meetings, 0) << "the admirals never brought their fleets against the enemy's";
  EXPECT_GT(seaBattles.size(), 0u) << "fleets of both sides met " << meetings << " times but never fought";
  EXPECT_GT(g_attackerReviews, 0) << "the attacker's admiral never looked at its battle";
  EXPECT_GT(g_withdrawals, 0) << "no admiral took a losing side out of its battle (" << seaBattles.size()
                              << " sea battles)";
  EXPECT_GT(orders["attack"], 0) << "no fleet sent at an enemy fleet";
  EXPECT_GT(orders["patrol"], 0) << "no fleet patrolling";
  EXPECT_GT(orders["wolfpack"], 0) << "no wolfpack sent raiding";
  EXPECT_GT(watch.raided.size(), 0u) << "no convoy raided";
  int checked = 0;  // raided areas whose owner's admiral should guard them
  for (const auto& [country, area] : watch.raided) {
    const Country* c = CountryTable[country];
    if (!c || !c->IsComputerControlled() || c->ai_preferences->admiral.IgnoresArea(area)) continue;
    const bool mine = std::find(all.begin(), all.end(), c) != all.end();
    if (!mine) continue;
    const std::set<int32_t>& areas = patrolled[country];
    ++checked;
    bool covered = areas.count(area) > 0;
    for (int32_t a : areas) covered = covered || AreasAreNeighbours(a, area);
    EXPECT_TRUE(covered) << c->GetName() << "'s convoys raided in " << GetAreaName(area) << " without a patrol";
  }
  EXPECT_GT(checked, 0) << "no raided waters a computer admiral of the war guards";
}

}  // namespace
