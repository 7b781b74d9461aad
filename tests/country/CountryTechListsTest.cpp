// Technologies given, stolen, removed and switched off, research sabotage and the merging
// of trade agreements, on both machines of a game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "country/Country.h"
#include "data/EventAction.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/Treaty.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 1, kB = 2, kC = 3;
constexpr uint32_t kTech = 700;
constexpr int32_t kCombatEventChanceCommand = 156;  // negated when reverted

class CountryTechLists : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(GameDate(0, 1, 0, 1936), kA, kB, 2, [](int) { CountryTable[kC] = new Country(kC); });
    // The technology database is the process's own: one technology for both machines. It
    // raises the chance of combat events by 5.
    technology->SetIdParts(kTechIdType, kTech);
    technology->componentCount = 2;
    auto* command = new EventCommand();
    command->type = kCombatEventChanceCommand;
    command->value = 5.0f;
    technology->effects.commands.AddTail(command);
    GetTechnologyArea(0)->applications.AddTail(technology.get());
  }
  void TearDown() override { GetTechnologyArea(0)->applications.Remove(technology.get()); }
  // The event with the technology id, executed on the host and run on both machines.
  void Send(uint16_t type, uint32_t country, uint32_t id = kTech) {
    world.Use(TwoMachines::kHost);
    auto* e = new IntValueEvent(type, *CountryTable[country]->GetTypedId());
    e->Record().value = id;
    ExecEventNetLocal(e);
    world.Settle();
  }
  template <class Check>
  void OnBoth(Check check) {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      check(*CountryTable[kA]);
    }
    world.Use(TwoMachines::kHost);
  }
  void OnBothSet(const std::function<void(Country&)>& set) {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      set(*CountryTable[kA]);
    }
    world.Use(TwoMachines::kHost);
  }
  static const TypedId kId;
  TwoMachines world;
  std::unique_ptr<TechApplication> technology = std::make_unique<TechApplication>();
};
const TypedId CountryTechLists::kId(kTechIdType, kTech);

TEST_F(CountryTechLists, RemovingAKnownTechnologyMakesItABlueprintAndRevertsItOnce) {
  OnBothSet([](Country& a) {
    a.known_techs.AddTail(kId);
    a.sce_frequency = 6.0f;
  });
  Send(CKQEVT_REMOVE_TECH, kA);
  Send(CKQEVT_REMOVE_TECH, kA);
  OnBoth([](Country& a) {
    EXPECT_FALSE(a.known_techs.Contains(kId));
    EXPECT_EQ(a.blueprints.GetCount(), 1u);
    EXPECT_FLOAT_EQ(a.sce_frequency, 1.0f);
  });
  // An unknown technology id changes nothing.
  Send(CKQEVT_REMOVE_TECH, kA, 999);
  OnBoth([](Country& a) { EXPECT_EQ(a.blueprints.GetCount(), 1u); });
}

TEST_F(CountryTechLists, OnlyAKnownDoctrineNothingBuildsOnIsGivenUpAndThePlayerGivesItUpEverywhere) {
  // A second doctrine of the same tree that requires the first.
  TechApplication later;
  later.SetIdParts(kTechIdType, kTech + 1);
  later.category = kTechLandDoctrines;
  later.required.AddTail(kId);
  GetTechnologyArea(5)->applications.AddTail(&later);
  technology->category = kTechLandDoctrines;
  Country& a = *CountryTable[kA];
  const struct {
    const char* what;
    uint32_t category;
    bool known, laterKnown, projectOnLater;
    bool may;
  } cases[] = {
      {"a known land doctrine", kTechLandDoctrines, true, false, false, true},
      {"a known naval doctrine", kTechNavalDoctrines, true, false, false, true},
      {"a known air doctrine", kTechAirDoctrines, true, false, false, true},
      {"a known infantry technology", kTechInfantry, true, false, false, false},
      {"a known secret weapon", kTechSecretWeapons, true, false, false, false},
      {"a doctrine not known", kTechLandDoctrines, false, false, false, false},
      {"a doctrine a known one requires", kTechLandDoctrines, true, true, false, false},
      {"a doctrine while its tree has a project", kTechLandDoctrines, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    technology->category = c.category;
    later.category = c.category;
    a.known_techs.RemoveAll();
    if (c.known) a.known_techs.AddTail(kId);
    if (c.laterKnown) a.known_techs.AddTail(*later.GetTypedId());
    ResearchProject* project = nullptr;
    if (c.projectOnLater) {
      project = new ResearchProject(&a);
      project->SetApplication(&later);
      a.research_projects.AddTail(project);
    }
    EXPECT_EQ(technology->CanAbandon(&a), c.may);
    if (project) {
      a.research_projects.Remove(project);
      delete project;
    }
  }
  EXPECT_FALSE(technology->CanAbandon(nullptr));
  a.known_techs.RemoveAll();

  // The client's player gives up its own country's doctrine: both machines lose it once.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kB]->known_techs.AddTail(kId);
  }
  world.Use(TwoMachines::kClient);
  technology->PostRemoveTech(CountryTable[kB]);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_FALSE(CountryTable[kB]->known_techs.Contains(kId)) << i;
    EXPECT_EQ(CountryTable[kB]->blueprints.GetCount(), 1u) << i;
  }
  world.Use(TwoMachines::kHost);
  GetTechnologyArea(5)->applications.Remove(&later);
}

TEST_F(CountryTechLists, AStolenTechnologyIsKnownAtOnceAndItsProjectEnds) {
  OnBothSet([](Country& a) {
    auto* project = new ResearchProject(&a);
    project->SetApplication(FindTechApplication(kId));
    a.research_projects.AddTail(project);
  });
  Send(CKQEVT_STEAL_TECH, kA);
  Send(CKQEVT_STEAL_TECH, kA);  // known already: its effects are not run again
  OnBoth([](Country& a) {
    EXPECT_TRUE(a.known_techs.Contains(kId));
    EXPECT_EQ(a.known_techs.GetCount(), 1u);
    EXPECT_TRUE(a.research_projects.IsEmpty());
    EXPECT_FLOAT_EQ(a.sce_frequency, 6.0f);
  });
}

TEST_F(CountryTechLists, GainingAddsOneBlueprintUnlessDeactivated) {
  Send(CKQEVT_GAIN_TECH, kA);
  Send(CKQEVT_GAIN_TECH, kA);
  OnBoth([](Country& a) { EXPECT_EQ(a.blueprints.GetCount(), 1u); });
  OnBothSet([](Country& a) {
    a.blueprints.RemoveAll();
    a.deactivated_techs.AddTail(kId);
  });
  Send(CKQEVT_GAIN_TECH, kA);
  OnBoth([](Country& a) { EXPECT_TRUE(a.blueprints.IsEmpty()); });
}

TEST_F(CountryTechLists, DeactivationAndItsReversalsTouchOnlyTheirList) {
  Send(CKQEVT_REACTIVATE_TECH, kA);
  Send(CKQEVT_ACTIVATE_TECH, kA);
  OnBoth([](Country& a) { EXPECT_TRUE(a.deactivated_techs.IsEmpty()); });
  Send(CKQEVT_DEACTIVATE_TECH, kA);
  Send(CKQEVT_DEACTIVATE_TECH, kA);
  OnBoth([](Country& a) { EXPECT_EQ(a.deactivated_techs.GetCount(), 1u); });
  Send(CKQEVT_REACTIVATE_TECH, kA);
  OnBoth([](Country& a) { EXPECT_TRUE(a.deactivated_techs.IsEmpty()); });
}

TEST_F(CountryTechLists, SabotageClearsTheSameProjectOnBothMachines) {
  OnBothSet([](Country& a) {
    for (int k = 0; k < 3; ++k) {
      auto* project = new ResearchProject(&a);
      project->SetApplication(FindTechApplication(kId));
      project->SetProgress(0, 50.0f);
      project->SetProgress(1, 40.0f);
      a.research_projects.AddTail(project);
    }
  });
  // The host's generator moves on while the client's does not.
  world.Use(TwoMachines::kHost);
  platform::GameRand();
  ExecEventNetLocal(new ResearchSabotagedEvent(CKQEVT_RESEARCH_SABOTAGED, *CountryTable[kA]->GetTypedId()));
  world.Settle();
  int cleared[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    int position = 0, count = 0;
    for (auto* n = CountryTable[kA]->research_projects.GetHead(); n; n = n->next, ++position) {
      const auto* project = dynamic_cast<ResearchProject*>(n->value);
      if (project->GetProgress(0) == 0 && project->GetProgress(1) == 0) {
        cleared[i] = position;
        ++count;
      }
    }
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(cleared[0], cleared[1]);
  // Without a project the event is not used up.
  world.Use(TwoMachines::kHost);
  ResearchSabotagedEvent e(CKQEVT_RESEARCH_SABOTAGED, *CountryTable[kB]->GetTypedId());
  EXPECT_EQ(CountryTable[kB]->HandleEvent(&e), 0);
}

TEST_F(CountryTechLists, TradeAgreementsBetweenOnePairMergeIntoOne) {
  world.Use(TwoMachines::kHost);
  auto trade = [](uint32_t from, uint32_t to, float oil) {
    auto* t = new Treaty(kNullId);
    t->Init(Treaty::kTrade);
    t->first = from;
    t->second = to;
    t->oil = oil;
    AddTreaty(t);
    return t;
  };
  Treaty* xy = trade(kA, kB, 10.0f);
  Treaty* yx = trade(kB, kA, 4.0f);
  Treaty* other = trade(kA, kC, 7.0f);
  CountryTable[kA]->trade_treaties.AddTail(yx);
  EventDiplomaticRequest e(CKQEVT_MERGE_TRADE, *CountryTable[kA]->GetTypedId());
  e.Record().target = kA;
  e.Record().requester = kB;
  CountryTable[kA]->HandleEvent(&e);
  List<Treaty*>* treaties = GetTreatyList();
  EXPECT_EQ(treaties->GetCount(), 2u);
  EXPECT_TRUE(treaties->Contains(xy));
  EXPECT_TRUE(treaties->Contains(other));
  EXPECT_FLOAT_EQ(xy->oil, 6.0f);
  EXPECT_FLOAT_EQ(other->oil, 7.0f);
  EXPECT_FALSE(CountryTable[kA]->trade_treaties.Contains(yx));
  DeleteAllTreaties();
}

TEST(TreatyMerge, TheSameDirectionAddsAndTheOppositeSubtracts) {
  Treaty a(kNullId), same(kNullId), opposite(kNullId);
  a.first = same.first = 1;
  a.second = same.second = opposite.first = 2;
  opposite.second = 1;
  a.metal = 5.0f;
  same.metal = 3.0f;
  opposite.metal = 10.0f;
  same.money = 2.0f;
  a.Merge(same);
  EXPECT_FLOAT_EQ(a.metal, 8.0f);
  EXPECT_FLOAT_EQ(a.money, 2.0f);
  a.Merge(opposite);
  EXPECT_FLOAT_EQ(a.metal, -2.0f);
}

}  // namespace
