// The garrison plan: the threat of each neighbour, the need of a province, the areas' needs,
// the armies it picks and splits, its war-readiness answer, and lent armies.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ArmyHoldingPlan.h"
#include "ThreeCountryMap.h"
#include "ai/agents/AIMapMemory.h"
#include "ai/agents/King.h"
#include "ai/agents/ResourceRequest.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/CountrySeams.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/Combat.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "rules/War.h"
#include "support/ProvinceBuilding.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"
#include "world/RevoltEpoch.h"

namespace {

// The map of ThreeCountryMap and province 10, an island of country 4 off 3 across the sea 20.
class GarrisonTest : public ThreeCountryMap {
 protected:
  void SetUp() override {
    ThreeCountryMap::SetUp();
    garrison = king ? king->GetGarrison() : nullptr;
    ASSERT_NE(garrison, nullptr);
  }
  void AddToMap() override {
    Land(10, computer);
    GetProvince(20)->terrain = kTerrainOcean;
    Connect(3, 20);
    Connect(20, 10);
    computer->national_provinces.AddTail(10);
  }
  GarrisonPrefs& Prefs() { return computer->ai_preferences->garrison; }
  // One army each in the capital, inland and on a beach, handed to the garrison by the King's tick.
  struct Guards {
    LandUnit* capital;
    LandUnit* inland;
    LandUnit* beach;
  };
  Guards PostGuards() {
    const Guards guards{Army(computer, 1, 1), Army(computer, 3, 1), Army(computer, 4, 1)};
    GetProvince(4)->beaches = 1;
    king->NotifyTick(0);
    return guards;
  }

  Garrison* garrison = nullptr;
};

TEST_F(GarrisonTest, TheKingMakesItAndItIsAPlanOfItsOwnKind) {
  EXPECT_TRUE(garrison->IsActive());
  EXPECT_TRUE(garrison->IsGarrison());
  EXPECT_STREQ(garrison->GetName(), "_CAI_PLAN_DEFEND_");
  EXPECT_EQ(garrison->GetPriority(), 100.0f);
}

// Three meetings of a province with the same neighbour: the threat plus twice the shared
// borders, doubled at the third meeting only for threats below 50.
TEST_F(GarrisonTest, NeighbourContributionsOverThreeMeetings) {
  struct Case {
    uint32_t province;  // borders only the neighbour asked
    uint32_t neighbour;
    int32_t priority;  // country_priorities entry, 0 for none
    std::vector<float> needs;
  };
  // Three of our provinces border the player's country, two border country 7.
  const Case cases[] = {
      {4, 6, 0, {206.0f, 206.0f, 206.0f}},
      {2, 7, 40, {44.0f, 44.0f, 80.0f}},
  };
  Connect(3, 5);
  Connect(1, 5);
  Connect(1, 7);
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
  for (const Case& c : cases) {
    Prefs().country_priorities.clear();
    if (c.priority) Prefs().country_priorities.push_back({c.neighbour, c.priority});
    garrison->RebuildNeighbourThreats();
    for (size_t i = 0; i < c.needs.size(); ++i) {
      EXPECT_EQ(garrison->EvaluateProvince(GetProvince(c.province)), c.needs[i]) << c.province << " meeting " << i;
      EXPECT_TRUE(king->GetMapMemory().Of(GetProvince(c.province)).garrisonFlags & Garrison::kForeignBorder);
    }
  }
}

// A pass judges each neighbouring country once for the provinces of an area: what it writes of
// them is what weighing each alone gives in the pass's order, third meetings included, however
// the countries stand to us from one pass to the next.
TEST_F(GarrisonTest, APassWeighsItsProvincesAsEachWeighedAlone) {
  // Provinces 1 and 4 border the player; 1, 2 and 3 border country 7.
  Connect(1, 5);
  Connect(1, 7);
  Connect(3, 7);
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
  DestroyControlAreas();
  BuildControlAreas();
  RebuildAreaNeighbourLists();
  // One division: the need list keeps one province, and no army is released and weighed again.
  garrison->ReceiveArmy(Army(computer, 2, 1));
  Prefs().country_priorities.push_back({7, 40});  // below 50: its third meeting counts twice
  using Weighed = std::vector<std::pair<float, uint32_t>>;
  // The provinces of the mainland in the order a pass weighs them (the island, weighed after
  // them, borders nobody, and the pass gives its area a fallback need).
  const Area* mainland = GetProvince(1)->area_object;
  const auto walk = [mainland](const std::function<void(Province*)>& f) {
    for (const ListNode<Province*>* n = mainland->provinces.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) f(n->value);
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    float third;  // the need of province 3, where country 7 is met the third time
  };
  const float target = static_cast<float>(Prefs().war_target);
  const Step steps[] = {
      {"as they stand", [] {}, 80.0f},
      {"country 7 listed by the King", [this] { king->SetCountryValue(7, 1.0f); }, 80.0f + target},
      {"country 7 our puppet", [this] { other->relations.master = 4; }, 0.0f},
      {"country 7 an ally, the player listed",
       [this] {
         other->relations.master = 0;
         computer->relations.Get(7).allied = 1;
         king->SetCountryValue(6, 1.0f);
       },
       0.0f},
  };
  for (const Step& step : steps) {
    step.apply();
    garrison->Distribute();
    Weighed passed, alone;
    walk([&](Province* p) { passed.push_back({king->GetMapMemory().Of(p).garrisonNeed, king->GetMapMemory().Of(p).garrisonFlags}); });
    garrison->RebuildNeighbourThreats();
    walk([&](Province* p) { alone.push_back({garrison->EvaluateProvince(p), king->GetMapMemory().Of(p).garrisonFlags}); });
    EXPECT_EQ(passed, alone) << step.change;
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_EQ(alone[2].first, step.third) << step.change;
    EXPECT_TRUE(alone[0].second & Garrison::kForeignBorder) << step.change;
  }
  // The last pass: the ally adds nothing, and the listed player counts at each of its borders.
  EXPECT_FALSE(king->GetMapMemory().Of(GetProvince(2)).garrisonFlags & Garrison::kForeignBorder);
  EXPECT_TRUE(king->GetMapMemory().Of(GetProvince(4)).garrisonFlags & Garrison::kListedBorder);
  computer->relations.Get(7).allied = 0;
}

TEST_F(GarrisonTest, ThreatsOfNeighbours) {
  EXPECT_EQ(garrison->GetThreatOf(player), 200.0f) << "a human-led country outside our alliance";
  EXPECT_EQ(garrison->GetThreatOf(other), 0.0f);
  EXPECT_EQ(garrison->GetThreatOf(computer), 0.0f);
  other->claims[4] = 1;
  EXPECT_EQ(garrison->GetThreatOf(other), 100.0f) << "a claim on us";
  Prefs().country_priorities.push_back({6, -5});
  EXPECT_EQ(garrison->GetThreatOf(player), -1.0f);
  garrison->RebuildNeighbourThreats();
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(4)), 0.0f) << "records at or below 0 add nothing";
}

// The neighbours and their shared borders follow every change of the map made the game's way,
// however many passes ask between two changes; the threats follow the countries' state.
TEST_F(GarrisonTest, NeighbourRecordsFollowOwnersAndLinksBetweenPasses) {
  using Records = std::vector<std::pair<uint32_t, int32_t>>;
  const auto records = [this] {
    garrison->RebuildNeighbourThreats();
    Records out;
    for (const Garrison::NeighbourThreat& r : garrison->GetNeighbourThreats()) {
      EXPECT_EQ(r.hitCount, 0);
      out.push_back({r.countryIndex, r.borderCount});
    }
    return out;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    Records expected;
  };
  const Step steps[] = {
      {"none", [] {}, {{7, 1}, {6, 1}}},
      {"5 goes to country 7", [this] { GetProvince(5)->SetOwner(other, false); }, {{7, 2}}},
      {"asked again", [] {}, {{7, 2}}},
      {"7 goes to the player", [this] { GetProvince(7)->SetOwner(player, false); }, {{6, 1}, {7, 1}}},
      {"we take 5", [this] { GetProvince(5)->SetOwner(computer, false); }, {{6, 2}}},
      {"1 gains a link to 6",
       [this] {
         Connect(1, 6);
         for (auto& [id, entries] : graph)
           GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                          static_cast<int32_t>(entries.size()));
       },
       {{6, 3}}},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(records(), step.expected) << step.change;
  }
  // Country 7 next to us again: its threat is weighed anew on a pass with no map change.
  GetProvince(5)->SetOwner(other, false);
  ASSERT_EQ(records(), (Records{{6, 2}, {7, 1}}));
  EXPECT_EQ(garrison->GetNeighbourThreats()[1].threat, 0.0f);
  other->claims[4] = 1;
  EXPECT_EQ(records(), (Records{{6, 2}, {7, 1}}));
  EXPECT_EQ(garrison->GetNeighbourThreats()[1].threat, 100.0f) << "a claim on us";
}

TEST_F(GarrisonTest, ProvinceNeeds) {
  garrison->RebuildNeighbourThreats();
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(1)), 100.0f);
  EXPECT_EQ(king->GetMapMemory().Of(GetProvince(1)).garrisonFlags, Garrison::kCapital);
  Prefs().province_priorities.push_back({3, 30});
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(3)), 30.0f);
  EXPECT_EQ(king->GetMapMemory().Of(GetProvince(3)).garrisonFlags, Garrison::kPriority);
  Prefs().ignore.push_back(1);
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(1)), 0.0f);
  EXPECT_EQ(king->GetMapMemory().Of(GetProvince(1)).garrisonFlags, Garrison::kCapital) << "the flags stay";
  Prefs().ignore.clear();
  Infrastructure(1, 0.0f);
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(1)), 0.0f);
}

// Battles begun or ended, beaches the map gives and revolt risks told, between two weighings of
// a province (or of others), are seen at the next.
TEST_F(GarrisonTest, BattlesAndBeachesChangedBetweenWeighingsAreSeen) {
  Province* p = GetProvince(3);
  const float beach = static_cast<float>(Prefs().beach);
  struct Step {
    const char* change;
    std::function<void()> apply;
    float need;
    uint32_t flags;
  };
  const Step steps[] = {
      {"nothing", [] {}, 0.0f, 0},
      {"a naval battle", [&] { p->StartCombat(kNullId, kNavalCombat, NewTypedId()); }, 0.0f, 0},
      {"a land battle beside it", [&] { p->StartCombat(kNullId, kLandCombat, NewTypedId()); }, 200.0f,
       Garrison::kBattle},
      {"both over", [&] { p->DeleteCombats(); }, 0.0f, 0},
      {"weighed again", [] {}, 0.0f, 0},
      {"a battle elsewhere", [&] { GetProvince(2)->StartCombat(kNullId, kLandCombat, NewTypedId()); }, 0.0f,
       0},
      {"a land battle here too", [&] { p->StartCombat(kNullId, kLandCombat, NewTypedId()); }, 200.0f,
       Garrison::kBattle},
      {"the other one over", [&] { GetProvince(2)->DeleteCombats(); }, 200.0f, Garrison::kBattle},
      {"this one over", [&] { p->DeleteCombats(); }, 0.0f, 0},
      {"beaches with a new map layout",
       [&] {
         p->beaches = 1;
         Province::NoteSeaLayoutChanged();
       },
       beach, Garrison::kBeach},
      {"a land battle on them", [&] { p->StartCombat(kNullId, kLandCombat, NewTypedId()); }, beach + 200.0f,
       Garrison::kBeach | Garrison::kBattle},
      {"a revolt risk, told",
       [&] {
         p->revolt_risk = 40;
         NoteRevoltRiskChanged();
       },
       beach + 200.0f + 40.0f * 1.5f, Garrison::kBeach | Garrison::kBattle | Garrison::kRevoltRisk},
      {"none again, told",
       [&] {
         p->revolt_risk = 0;
         NoteRevoltRiskChanged();
       },
       beach + 200.0f, Garrison::kBeach | Garrison::kBattle},
      {"the beaches gone with the next layout",
       [&] {
         p->DeleteCombats();
         p->beaches = 0;
         Province::NoteSeaLayoutChanged();
       },
       0.0f, 0},
  };
  Prefs().revolt_risk_mult = 1.5f;
  garrison->RebuildNeighbourThreats();
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(garrison->EvaluateProvince(GetProvince(1)), 100.0f) << step.change;
    EXPECT_EQ(garrison->EvaluateProvince(p), step.need) << step.change;
    EXPECT_EQ(king->GetMapMemory().Of(p).garrisonFlags, step.flags) << step.change;
  }
}

// Our capital 1 borders only our 2, and 2 our 1 and 3 and country 7's 7: what one weighing finds
// of their neighbours' controllers is not taken on by the next once one changes hands the game's
// way, or becomes sea.
TEST_F(GarrisonTest, WeighingSeesNeighboursChangeHands) {
  Province* const capital = GetProvince(1);
  Country* const ours = computer;
  Country* const theirs = player;
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool foreign;  // whether 1 borders another country
    bool kept;     // whether the last weighing's finding that 1 is inland is taken on
  };
  const Step steps[] = {
      {"as it stands", [] {}, false, false},
      {"weighed again", [] {}, false, true},
      {"2 taken by the player", [&] { GetProvince(2)->SetController(theirs, 1); }, true, false},
      {"weighed again", [] {}, true, false},
      {"2 taken back", [&] { GetProvince(2)->SetController(ours, 1); }, false, false},
      {"weighed again", [] {}, false, true},
      {"3 taken by the player", [&] { GetProvince(3)->SetController(theirs, 1); }, false, false},
      {"weighed again", [] {}, false, true},
      {"3 taken back", [&] { GetProvince(3)->SetController(ours, 1); }, false, false},
      {"2 given to country 7, which claims ours",
       [&] {
         other->claims[4] = 1;
         GetProvince(2)->ChangeOwner(other, 1);
       },
       true, false},
      {"2 given back", [&] { GetProvince(2)->ChangeOwner(ours, 1); }, false, false},
      {"weighed again", [] {}, false, true},
      {"2 sea with a new layout",
       [] {
         GetProvince(2)->terrain = kTerrainOcean;
         Province::NoteSeaLayoutChanged();
       },
       false, false},
      {"weighed again", [] {}, false, false},
      {"the sea's controller the player", [&] { GetProvince(2)->SetController(theirs, 0); }, true, false},
  };
  using Weighed = std::vector<std::pair<float, uint32_t>>;
  const auto weigh = [this] {
    Weighed out;
    for (uint32_t id : {1u, 2u}) {
      garrison->RebuildNeighbourThreats();
      out.push_back({garrison->EvaluateProvince(GetProvince(id)), king->GetMapMemory().Of(GetProvince(id)).garrisonFlags});
    }
    return out;
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(garrison::KnownInterior(garrison::SketchOf(capital)), step.kept) << step.change;
    const Weighed weighed = weigh();
    EXPECT_EQ((weighed[0].second & Garrison::kForeignBorder) != 0, step.foreign) << step.change;
    // The same as weighings that walk the records anew.
    Province::NoteBorderChanged();
    EXPECT_EQ(weigh(), weighed) << step.change;
  }
}

TEST_F(GarrisonTest, AProvinceWithoutPassableNeighboursKeepsItsLastNeed) {
  Province* p = GetProvince(1);
  king->GetMapMemory().Of(p).garrisonNeed = 55.0f;
  king->GetMapMemory().Of(p).garrisonFlags = Garrison::kBeach;
  NeighbourEntry blocked{2, kNeighbourImpassable, 0};
  p->SetNeighbours(&blocked, 1, 1);
  EXPECT_EQ(garrison->EvaluateProvince(p), 0.0f);
  EXPECT_EQ(king->GetMapMemory().Of(p).garrisonNeed, 55.0f);
  EXPECT_EQ(king->GetMapMemory().Of(p).garrisonFlags, Garrison::kBeach);
}

TEST_F(GarrisonTest, SecureWithThreeInFourBorderProvincesHeld) {
  // 1, 2, 3 and 4 all border the player's country.
  for (uint32_t id : {1u, 2u, 3u}) Connect(id, 6);
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
  Army(computer, 1, 1);
  Army(computer, 2, 1);
  EXPECT_FALSE(garrison->IsSecureAgainst(6)) << "2 of 4";
  Army(computer, 3, 1);
  EXPECT_TRUE(garrison->IsSecureAgainst(6)) << "exactly 0.75";
  // A country out of reach overland is no war the garrison is ready for.
  EXPECT_FALSE(garrison->IsSecureAgainst(9)) << "a country that borders nothing of ours";
}

TEST_F(GarrisonTest, NotReadyForAnotherWarWhileAtWar) {
  // 1, 2, 3 and 4 all border the player's country.
  for (uint32_t id : {1u, 2u, 3u}) Connect(id, 6);
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
  for (uint32_t id : {1u, 2u, 3u}) Army(computer, id, 1);
  EXPECT_TRUE(garrison->IsSecureAgainst(6)) << "three in four border provinces held";
  // At war with the third country, which borders nothing of ours.
  computer->relations.Get(7).war = 1;
  computer->relations.UpdateAtWarFlag();
  ASSERT_TRUE(computer->IsAtWar());
  EXPECT_FALSE(garrison->IsSecureAgainst(6)) << "the garrison keeps to the war it has";
}

TEST_F(GarrisonTest, PickingThreeFromAnArmyOfFiveSplitsIt) {
  LandUnit* army = Army(computer, 2, 5);
  ASSERT_TRUE(garrison->ReceiveArmy(army));
  List<LandUnit*> out;
  garrison->PickArmies(3, 3, &out);
  ASSERT_EQ(out.GetCount(), 1u);
  LandUnit* part = out.GetHead()->value;
  EXPECT_NE(part, army);
  EXPECT_EQ(part->divisions.GetCount(), 3u);
  EXPECT_EQ(army->divisions.GetCount(), 2u);
  EXPECT_EQ(part->location, 2u);
  EXPECT_EQ(part->GetAIAgent(), garrison);
}

TEST_F(GarrisonTest, TheBestArmyMustReachTheProvinceOverRoads) {
  LandUnit* near = Army(computer, 3, 1);
  LandUnit* worn = Army(computer, 1, 1);
  worn->divisions.GetHead()->value->strength = 40.0f;  // 60 short: scores worse than 3's distance
  garrison->ReceiveArmy(near);
  garrison->ReceiveArmy(worn);
  EXPECT_EQ(garrison->FindArmyFor(4, nullptr), near);
  EXPECT_EQ(garrison->FindArmyFor(1, nullptr), near);
  Infrastructure(2, 0.0f);
  EXPECT_EQ(garrison->FindArmyFor(1, nullptr), nullptr) << "no second choice once the best cannot pass";
  List<LandUnit*> exclude;
  exclude.AddTail(near);
  EXPECT_EQ(garrison->FindArmyFor(1, &exclude), worn);
  Infrastructure(3, 0.0f);
  EXPECT_EQ(garrison->FindArmyFor(1, nullptr), near) << "an army in a roadless province goes anyway";
}

TEST_F(GarrisonTest, TheTickPutsIdleArmiesOnAntiPartisanDutyWhereTheyStand) {
  LandUnit* army = Army(computer, 1, 1);
  garrison->ReceiveArmy(army);
  garrison->NotifyTick(0);
  EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ANTI_PARTISAN));
  EXPECT_EQ(army->mission.target, army->location);
}

TEST_F(GarrisonTest, ATutorialThatHaltsTheComputerEndsTheTicksForGood) {
  LandUnit* army = Army(computer, 1, 1);
  garrison->ReceiveArmy(army);
  const auto queuedTicks = [&] {
    int n = 0;
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_AI_TICK && e->GetReceiver() == *garrison->GetTypedId()) ++n;
    });
    return n;
  };
  const int before = queuedTicks();
  {
    qortest::ScopedLocalPlayerSide side;
    side.haltsComputerOpponents = true;
    garrison->NotifyTick(0);
  }
  EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_NONE));
  EXPECT_EQ(queuedTicks(), before) << "no next tick";
  garrison->NotifyTick(0);
  EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ANTI_PARTISAN));
  EXPECT_EQ(queuedTicks(), before + 1);
}

TEST_F(GarrisonTest, TheKingHandsItIdleArmiesAndTakesMostBackAtWar) {
  const auto [capital, inland, beach] = PostGuards();
  for (LandUnit* army : {capital, inland, beach}) EXPECT_EQ(army->GetAIAgent(), garrison);
  // The release of a war: the supply capital and the beaches keep their guards.
  garrison->ReleaseUnits(true);
  EXPECT_EQ(capital->GetAIAgent(), garrison) << "the supply capital keeps its guard";
  EXPECT_EQ(beach->GetAIAgent(), garrison) << "so does a beach";
  EXPECT_EQ(inland->GetAIAgent(), king);
  EXPECT_FALSE(garrison->GetArmies()->Contains(inland));
  // The war itself releases them and shares them out again: 4 faces the player at 5 and
  // holds a front, which takes the armies in it and next to it; 1 holds none.
  garrison->ReceiveArmy(inland);
  computer->relations.Get(6).war = player->relations.Get(4).war = 1;
  computer->relations.atWar = player->relations.atWar = 1;
  king->NotifyWar(computer, player);
  const AIObject* front = AIMapMemory::Of(GetProvince(4)).front;
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).front, nullptr);
  EXPECT_EQ(capital->GetAIAgent(), garrison);
  EXPECT_EQ(beach->GetAIAgent(), front);
  EXPECT_EQ(inland->GetAIAgent(), front);
}

// The wars of a saved game, told again as the loaded game starts, wait for the King's first tick:
// until the clock has run, the guards keep their duty and no front is made, so the game saves as
// it was read. The tick then shares the armies out as the war itself does.
TEST_F(GarrisonTest, ASavedGamesWarToldAtItsStartWaitsForTheFirstTick) {
  ScenarioHeader header;
  header.saved = 1;
  ScopedService<ScenarioHeader> headerService{TheScenarioHeader, &header};
  const auto [capital, inland, beach] = PostGuards();
  garrison->NotifyTick(0);
  for (LandUnit* army : {capital, inland, beach}) {
    ASSERT_EQ(army->GetAIAgent(), garrison);
    ASSERT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ANTI_PARTISAN));
  }
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  auto* war = new War(kNullId);
  war->SetAttackers(new CountryGroup(kNullId, CountryGroup::kWarSide));
  war->SetDefenders(new CountryGroup(kNullId, CountryGroup::kWarSide));
  war->GetAttackers()->GetMembers().AddTail(6);
  war->GetDefenders()->GetMembers().AddTail(4);
  globals.wars.AddTail(war);
  computer->relations.Get(6).war = player->relations.Get(4).war = 1;
  computer->relations.atWar = player->relations.atWar = 1;

  AIEventRouter::ReplayWars();
  EXPECT_FALSE(AIEventRouter::IsReplayingWars());
  for (LandUnit* army : {capital, inland, beach}) {
    EXPECT_EQ(army->GetAIAgent(), garrison) << "held until the first tick";
    EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ANTI_PARTISAN));
    EXPECT_FALSE(army->IsMoving());
  }
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, nullptr) << "no front before the first tick";

  king->NotifyTick(0);
  const AIObject* front = AIMapMemory::Of(GetProvince(4)).front;
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(capital->GetAIAgent(), garrison) << "the supply capital keeps its guard";
  EXPECT_EQ(inland->GetAIAgent(), front);
  EXPECT_EQ(beach->GetAIAgent(), front);
}

// A game loaded with armies already guarding keeps their duty through the new agents; one on
// duty elsewhere is stopped.
TEST_F(GarrisonTest, ArmiesGuardingWhereTheyStandKeepTheirDutyWhenAdopted) {
  LandUnit* guard = Army(computer, 2, 1);
  guard->mission.type = MISSION_ANTI_PARTISAN;
  guard->mission.target = 2;
  LandUnit* away = Army(computer, 3, 1);
  away->mission.type = MISSION_ANTI_PARTISAN;
  away->mission.target = 4;
  king->NotifyTick(0);
  EXPECT_EQ(guard->GetAIAgent(), garrison);
  EXPECT_EQ(guard->mission.type, static_cast<uint32_t>(MISSION_ANTI_PARTISAN));
  EXPECT_EQ(away->mission.type, static_cast<uint32_t>(MISSION_NONE));
}

// The garrison hands a marching army to the King without halting it; a guard's duty ends.
TEST_F(GarrisonTest, ArmiesLeaveTheGarrisonWithoutLosingTheirMarch) {
  LandUnit* marching = Army(computer, 2, 1);
  LandUnit* guard = Army(computer, 3, 1);
  garrison->ReceiveArmy(marching);
  garrison->ReceiveArmy(guard);
  garrison->NotifyTick(0);
  marching->mission.IssueNoMission(marching);
  marching->movePath.AddTail(3);
  {
    RecordingSink sink;
    king->ReceiveArmy(marching);
    EXPECT_TRUE(sink.events.empty()) << "no order for the marching army";
  }
  EXPECT_EQ(marching->GetAIAgent(), king);
  EXPECT_FALSE(garrison->GetArmies()->Contains(marching));
  king->ReceiveArmy(guard);
  EXPECT_EQ(guard->mission.type, static_cast<uint32_t>(MISSION_NONE));
  marching->movePath.RemoveAll();
}

// Need of an area other than the capital's: raw need (its provinces) x the factor, 1 while
// the factor is above 0.01, and 0 for a poor island the preferences evacuate.
TEST_F(GarrisonTest, AreaNeedsAndFactors) {
  Area* island = GetProvince(10)->area_object;
  ASSERT_NE(island, nullptr);
  ASSERT_NE(island, GetProvince(1)->area_object);
  garrison->ReceiveArmy(Army(computer, 1, 2));
  struct Case {
    float factor;  // area_multiplier of the island; 0 for no entry
    int need;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{0.005f, 0}, Case{0.02f, 1}}) {
    Prefs().area_multiplier.clear();
    if (c.factor > 0.0f) Prefs().area_multiplier.push_back({10, c.factor});
    garrison->Distribute();
    garrison->Distribute();  // the capital area's divisions of the last pass lift the skip
    EXPECT_EQ(AIMapMemory::Of(island).garrisonNeed, c.need) << c.factor;
  }
  computer->ai_preferences->evac_islands = 0;
  Prefs().area_multiplier.clear();
  garrison->Distribute();
  EXPECT_EQ(AIMapMemory::Of(island).garrisonNeed, 1) << "kept when islands are not evacuated";
}

// The pass keeps the room of its working lists from area to area and pass to pass: each area
// counts only the divisions bound for it and the armies standing in it, whichever area came before.
TEST_F(GarrisonTest, EachAreaCountsOnlyWhatIsBoundForItOrStandsInIt) {
  const Area* mainland = GetProvince(1)->area_object;
  const Area* island = GetProvince(10)->area_object;
  ASSERT_NE(island, mainland);
  garrison->ReceiveArmy(Army(computer, 2, 2));
  struct Step {
    int32_t boundFor;  // a pool division redeployed to the province; 0 for none
    int mainland;
    int island;
  };
  for (const Step& step : {Step{0, 2, 0}, Step{10, 2, 1}, Step{0, 2, 1}, Step{2, 3, 1}, Step{10, 3, 2}}) {
    if (step.boundFor) {
      auto* d = new ArmyDivision(kNullId, computer);
      d->redeployTarget = step.boundFor;
      computer->division_pool.AddTail(d);
    }
    garrison->Distribute();
    EXPECT_EQ(AIMapMemory::Of(mainland).garrisonDivisions, step.mainland) << step.boundFor;
    EXPECT_EQ(AIMapMemory::Of(island).garrisonDivisions, step.island) << step.boundFor;
  }
}

// An army lent to an ally stays lent while the lent divisions less its own stay within the
// limit; else it comes back to its country.
TEST_F(GarrisonTest, BorrowedArmiesGoBackAboveTheLimit) {
  computer->relations.master = 7;  // linked to the lender
  struct Case {
    int own;
    int otherBorrowed;
    bool stays;
  };
  // exp_force_ratio 0.66 of 30 land divisions: limit 20.
  for (const Case& c : {Case{6, 20, true}, Case{5, 21, false}}) {
    LandUnit* home = Army(computer, 1, c.own);
    LandUnit* four = Army(other, 7, 4);
    LandUnit* rest = Army(other, 7, c.otherBorrowed);
    four->SetControllerIndex(4);
    rest->SetControllerIndex(4);
    king->NotifyTick(0);
    EXPECT_EQ(king->GetExpeditionaryUnits().Contains(four), c.stays) << c.own;
    EXPECT_TRUE(king->GetExpeditionaryUnits().Contains(rest)) << c.own;
    EXPECT_EQ(king->GetExpeditionaryWeight(), c.stays ? 24 : 21) << c.own;
    for (Unit* u : std::vector<Unit*>{home, four, rest}) {
      u->owner->units.Remove(u);
      delete u;
    }
  }
}

// An idle army in an ally's area that the ally leads against an enemy is lent to the ally,
// unless our preferences or the ally's refuse.
TEST_F(GarrisonTest, ArmiesAreLentOnlyWhereBothSidesAgree) {
  CountryGroup alliance{TypedId(6, 901), CountryGroup::kAlliance};
  alliance.GetMembers().AddTail(4);
  alliance.GetMembers().AddTail(7);
  computer->SetAlliance(&alliance);
  other->SetAlliance(&alliance);
  for (uint32_t id = 30; id < 36; ++id) {
    Land(id, other);
    Connect(id, id == 30 ? 7 : id - 1);
  }
  Connect(7, 6);
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
  other->relations.Get(6).war = player->relations.Get(7).war = 1;
  DestroyControlAreas();
  BuildControlAreas();
  RebuildAreaNeighbourLists();
  struct Case {
    const char* what;
    bool listed;
    bool unwanted;
    int lent;
  };
  for (const Case& c : {Case{"lent", false, false, 2}, Case{"no_exp_forces_to", true, false, 0},
                        Case{"dont_want_exp_forces", false, true, 0}}) {
    computer->ai_preferences->no_exp_forces_to.clear();
    if (c.listed) computer->ai_preferences->no_exp_forces_to.push_back(7);
    other->dont_want_exp_forces[4] = c.unwanted ? 1 : 0;
    LandUnit* home = Army(computer, 1, 10);
    LandUnit* abroad = Army(computer, 7, 2);
    king->NotifyTick(0);
    EXPECT_EQ(king->GetExpeditionaryWeight(), c.lent) << c.what;
    for (Unit* u : std::vector<Unit*>{home, abroad}) {
      computer->units.Remove(u);
      delete u;
    }
  }
  computer->SetAlliance(nullptr);
  other->SetAlliance(nullptr);
  DestroyControlAreas();
}


TEST_F(GarrisonTest, ARequestTakesOnlyTheSurplusOfTheGarrisonsArea) {
  struct Case {
    const char* what;
    bool garrisons;   // else the King commands it
    int32_t lack;
    int32_t need;
    int taken;        // divisions that go; 0: the army stays whole
    int32_t lackAfter;
  } const cases[] = {
      {"an area that lacks divisions keeps them", true, 2, 3, 0, 2},
      {"a surplus of two: two go, two stay", true, -2, 3, 2, 0},
      {"a balanced area keeps all but one", true, 0, 3, 1, 1},
      {"a surplus above the army: all go", true, -5, 3, 4, -1},
      {"a lack without need is no lack", true, 2, 0, 1, 3},
      {"the King's army goes whole", false, 2, 3, 4, 6},
  };
  Area* area = GetProvince(3)->area_object;
  ASSERT_NE(area, nullptr);
  for (const Case& c : cases) {
    LandUnit* army = Army(computer, 3, 4);
    if (c.garrisons)
      ASSERT_TRUE(garrison->ReceiveArmy(army)) << c.what;
    else
      army->SetAIAgent(king);
    AIMapMemory::Of(area).garrisonLack = c.lack;
    AIMapMemory::Of(area).garrisonNeed = c.need;
    ArmyHoldingPlan requester(king, 1000.0f);  // ranks above the garrison
    requester.SetParent(king);
    king->AddChild(&requester);
    requester.Activate();
    std::unique_ptr<ResourceRequest> request(ResourceRequest::Create(&requester, ResourceRequest::kArmies));
    request->SetAmount(10.0f);
    request->target = GetProvince(1);
    request->FulfilFromCountry(*king);
    if (c.taken == 0) {
      EXPECT_EQ(army->GetAIAgent(), garrison) << c.what;
      EXPECT_EQ(army->divisions.GetCount(), 4u) << c.what;
      EXPECT_TRUE(requester.armies.IsEmpty()) << c.what;
    } else {
      EXPECT_EQ(army->GetAIAgent(), &requester) << c.what;
      EXPECT_EQ(army->divisions.GetCount(), static_cast<uint32_t>(c.taken)) << c.what;
      EXPECT_EQ(requester.armies.GetCount(), 1u) << c.what << ": the part left behind is not taken";
      EXPECT_EQ(request->GetAmount(), 10.0f - static_cast<float>(c.taken)) << c.what;
    }
    // What stays is the garrison's, in the province.
    int stay = 0;
    for (const ListNode<LandUnit*>* n = garrison->GetArmies()->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->location == 3) stay += static_cast<int>(n->value->divisions.GetCount());
    EXPECT_EQ(stay, c.garrisons ? 4 - c.taken : 0) << c.what;
    EXPECT_EQ(AIMapMemory::Of(area).garrisonLack, c.lackAfter) << c.what;
    king->ReleaseRequests(&requester);
    qortest::DeleteUnitsOf(computer);
    king->RemoveChild(&requester);
  }
}

}  // namespace
