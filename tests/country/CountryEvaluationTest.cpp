// The values with which a country judges deals, proposals and wars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../world/AreaWorld.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/Deal.h"
#include "country/WarDesire.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Convoy.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"

namespace {

GameFacts g_facts;
GameFacts* Facts() { return &g_facts; }

class CountryEvaluation : public worldtest::AreaWorld {
 protected:
  void SetUp() override {
    AreaWorld::SetUp();
    timer.SetDate(GameDate(0, 0, 4, 1936));
    g_facts = GameFacts{};
    c = &MakeCountry(5);
    x = &MakeComputer(6);
    y = &MakeCountry(7);
    for (uint32_t id = 1; id <= 3; ++id) Land(id, c);
    Land(4, x);
    Land(5, y);
    Chain(1, 5);
    FinishGraph();
    c->capital = 1;
    x->capital = 4;
    y->capital = 5;
    for (Country* k : {c, x, y})
      for (int i = 0; i < kResourceKinds; ++i) k->ai_preferences->trade.values[i] = 1.0f;
  }
  void TearDown() override {
    ConsoleSwitches.acceptAll = 0;  // a test that switches it on must not leak it into the next
    units.clear();
    AreaWorld::TearDown();
  }
  Country& MakeComputer(uint32_t index) {
    // A country the computer leads.
    countries.push_back(std::make_unique<Country>(index));
    qortest::Lead<qortest::ComputerController>(*countries.back());
    CountryTable[index] = countries.back().get();
    return *countries.back();
  }
  // A land division of the country, in an army of its own.
  void GiveArmy(Country& owner) {
    units.push_back(std::make_unique<LandUnit>(kNullId, &owner));
    auto* d = new ArmyDivision(kNullId, &owner);
    d->type = 0;
    units.back()->divisions.AddTail(d);
    if (!owner.units.Contains(units.back().get())) owner.units.AddTail(units.back().get());
  }
  // Two more countries beside the fixture's, 8 and 9 holding and seated in 6 and 7; 8 with an army.
  std::pair<Country*, Country*> AddEightAndNine() {
    Country& d = MakeCountry(8);
    Country& e = MakeCountry(9);
    Land(6, &d);
    Land(7, &e);
    d.capital = 6;
    e.capital = 7;
    GiveArmy(d);
    return {&d, &e};
  }
  War& StartWar(uint32_t attacker, uint32_t defender) {
    auto* war = new War(kNullId);
    auto* a = new CountryGroup(kNullId, CountryGroup::kWarSide);
    a->GetMembers().AddTail(attacker);
    auto* d = new CountryGroup(kNullId, CountryGroup::kWarSide);
    d->GetMembers().AddTail(defender);
    war->SetAttackers(a);
    war->SetDefenders(d);
    globals.wars.AddTail(war);
    countrytest_MakeWar(*CountryTable[attacker], *CountryTable[defender]);
    return *war;
  }
  static void countrytest_MakeWar(Country& a, Country& b) {
    a.relations.Get(b.GetIndex()).war = b.relations.Get(a.GetIndex()).war = 1;
    a.relations.UpdateAtWarFlag();
    b.relations.UpdateAtWarFlag();
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, Facts};
  std::vector<std::unique_ptr<LandUnit>> units;
  Country* c = nullptr;  // led by a human
  Country* x = nullptr;  // led by the computer
  Country* y = nullptr;
};

// Received money against given metal: the metal costs 10 (doubled without a surplus); the
// money is worth two thirds of itself.
TEST_F(CountryEvaluation, DealChanceFollowsGainOverEffectiveCost) {
  x->metal = 100.0f;
  struct Case {
    float money, metal;
    int32_t chance;
  } cases[] = {
      {0.0f, 0.0f, 0},       // empty
      {3.0f, 0.0f, 100},     // a gift
      {15.0f, -5.0f, 100},   // gain equal to the cost
      {11.25f, -5.0f, 50},   // three quarters
      {7.5f, -5.0f, 0},      // half
      {0.0f, -5.0f, 0},      // all cost
  };
  for (const Case& k : cases) {
    Deal deal;
    deal.money = k.money;
    deal.metal = k.metal;
    EXPECT_EQ(c->EvaluateDeal(x, deal), k.chance) << k.money << " for " << k.metal;
  }
  EXPECT_EQ(c->EvaluateDeal(nullptr, Deal{}), 0);
}

TEST_F(CountryEvaluation, OilAskedAtWarCountsThreeTimesAfterTheStockTest) {
  x->oil = 10.0f;
  StartWar(6, 7);
  Deal deal;
  deal.oil = -5.0f;  // half the stock: allowed, then weighed as 15
  // 15 -> (1 + 0.01) x 15, doubled: 30.3; three quarters of it in money gives 50.
  deal.money = 30.3f * 0.75f / 0.6666667f;
  EXPECT_EQ(c->EvaluateDeal(x, deal), 50);
  deal.oil = -5.01f;  // beyond half the stock, whatever the factor
  EXPECT_EQ(c->EvaluateDeal(x, deal), 0);
  // At peace the same oil costs 10: the chance is full.
  countrytest_MakeWar(*x, *y);
  x->relations.Get(7).war = y->relations.Get(6).war = 0;
  x->relations.UpdateAtWarFlag();
  deal.oil = -5.0f;
  EXPECT_EQ(c->EvaluateDeal(x, deal), 100);
}

TEST_F(CountryEvaluation, AcceptAllFavoursHumansOnly) {
  ConsoleSwitches.acceptAll = 1;
  EXPECT_TRUE(IsAcceptAll());
  EXPECT_EQ(c->EvaluateDeal(x, Deal{}), 100);  // a human proposer
  EXPECT_EQ(x->EvaluateDeal(c, Deal{}), 0);    // a computer proposer is weighed
  EXPECT_EQ(x->EvaluateNonAggressionOffer(5), 100);
  EXPECT_EQ(x->EvaluateTerritoryDemand(5), 100);
  EXPECT_EQ(x->EvaluateMilitaryAccessRequest(5), 100);
  ConsoleSwitches.acceptAll = 0;
  EXPECT_FALSE(IsAcceptAll());
  EXPECT_EQ(c->EvaluateDeal(x, Deal{}), 0);
}

// A favored value of -100 would make the cost divisor 0: it counts as the least divisor.
TEST_F(CountryEvaluation, AFavoredValueOfMinusHundredNeverDividesByZero) {
  x->ai_preferences->trade.favored.push_back({5, -100});
  x->metal = 100.0f;
  Deal deal;
  deal.money = 15.0f;
  deal.metal = -5.0f;
  EXPECT_EQ(c->EvaluateDeal(x, deal), 0);
  deal.metal = 0.0f;
  EXPECT_EQ(c->EvaluateDeal(x, deal), 100);
}

TEST_F(CountryEvaluation, TradeValueIsTheComputersOwnPriceWhenSet) {
  globals.resourceValues[2] = 3.0f;
  globals.resourceValues[3] = 4.0f;
  x->ai_preferences->trade.values[2] = 0.0f;
  x->ai_preferences->trade.values[3] = -0.5f;
  EXPECT_FLOAT_EQ(x->GetTradeResourceValue(2), 0.0f);
  EXPECT_FLOAT_EQ(x->GetTradeResourceValue(3), 4.0f);
  CountryControllerTable[6] = 1;  // a human's prices are the table's
  EXPECT_FLOAT_EQ(x->GetTradeResourceValue(2), 3.0f);
  CountryControllerTable[6] = 0;
}

TEST_F(CountryEvaluation, StandingWithoutWarIsHundredOrFiftyWithoutTheCapital) {
  EXPECT_EQ(c->GetWarStanding(), 100);
  GetProvince(1)->SetController(y, 0);
  EXPECT_EQ(c->GetWarStanding(), 50);
  GetProvince(1)->SetController(c, 0);
  // Rebels hold one owned province: one against the two still controlled, 50 per cent.
  auto& rebels = MakeCountry(kRebelCountry);
  GetProvince(3)->SetController(&rebels, 0);
  EXPECT_EQ(c->GetWarStanding(), 50);
}

TEST_F(CountryEvaluation, WarDesireIsMinusOneOutsideSpringForANorthernCapital) {
  GiveArmy(*c);
  GetProvince(1)->city_point.y = 3000;
  for (int month = 0; month < 12; ++month) {
    timer.SetDate(GameDate(0, 0, month, 1936));
    const float desire = c->GetWarDesire(7);
    if (month >= 3 && month <= 5)
      EXPECT_NE(desire, -1.0f) << month;
    else
      EXPECT_EQ(desire, -1.0f) << month;
  }
  // A capital further south knows no season.
  GetProvince(1)->city_point.y = 3300;
  timer.SetDate(GameDate(0, 0, 8, 1936));
  EXPECT_NE(c->GetWarDesire(7), -1.0f);
  // A peace treaty rules the war out in any month.
  auto* peace = new Treaty(kNullId);
  peace->Init(Treaty::kPeace);
  peace->first = 5;
  peace->second = 7;
  AddTreaty(peace);
  EXPECT_EQ(c->GetWarDesire(7), -1.0f);
}

// A wish that ends at the season draws from the generator exactly what a weighed one draws, so
// the month never shifts the game's later draws: one, and a second for a combat preference.
TEST_F(CountryEvaluation, WarDesireDrawsTheSameWhetherItEndsAtTheSeasonOrIsWeighed) {
  GiveArmy(*c);
  GetProvince(1)->city_point.y = 3000;
  struct Case {
    int month;
    int32_t combat;
    int draws;
  };
  for (const Case& k : {Case{0, 0, 1}, Case{4, 0, 1}, Case{0, 40, 2}, Case{4, 40, 2}}) {
    c->ai_preferences->combat.clear();
    if (k.combat) c->ai_preferences->combat.push_back({7, k.combat});
    timer.SetDate(GameDate(0, 0, k.month, 1936));
    platform::AuthorityRandom().Seed(4711);
    const float desire = c->GetWarDesire(7);
    EXPECT_EQ(desire == -1.0f, k.month == 0) << k.month << " " << k.combat;
    const int after = platform::AuthorityRand();
    platform::AuthorityRandom().Seed(4711);
    for (int i = 0; i < k.draws; ++i) platform::AuthorityRand();
    EXPECT_EQ(after, platform::AuthorityRand()) << k.month << " " << k.combat;
  }
}

// The foreign minister asks the war wish over the countries it read once a round, after its
// own check that the war may be declared: every wish and side strength, and every draw from
// the generator, must be the plain ones, whichever wars, guarantees and alliances stand.
TEST_F(CountryEvaluation, AWarWishOverTheCountriesReadOnceIsThePlainWish) {
  GiveArmy(*c);
  GiveArmy(*y);
  auto [dp, ep] = AddEightAndNine();
  Country& d = *dp;
  Country& e = *ep;
  c->ai_preferences->combat.push_back({7, 40});
  struct Step {
    const char* what;
    std::function<void()> change;
  } const steps[] = {
      {"at peace", [] {}},
      {"8 attacks 7", [&] { StartWar(8, 7); }},
      {"7 attacks 9, whom 5 guarantees",
       [&] {
         StartWar(7, 9);
         c->relations.Get(9).date = timer.date;
         e.lastpeace = timer.date;
       }},
      {"5 and 6 allied", [&] { c->relations.Get(6).allied = x->relations.Get(5).allied = 1; }},
      {"8's war suspended", [&] { d.relations.Get(7).warOverride = 1; }},
      {"6 guarantees 7", [&] { x->relations.Get(7).date = timer.date; }},
  };
  int weighed = 0;
  for (const Step& step : steps) {
    step.change();
    for (int month : {0, 4, 8}) {
      timer.SetDate(GameDate(0, 0, month, 1936));
      const std::vector<uint32_t> existing = ExistingCountryIndices();
      for (Country* asker : {c, x, y, &d, &e})
        for (uint32_t target : {5u, 6u, 7u, 8u, 9u, kRebelCountry}) {
          SCOPED_TRACE(std::string(step.what) + " month " + std::to_string(month) + " " +
                       std::to_string(asker->GetIndex()) + " on " + std::to_string(target));
          platform::AuthorityRandom().Seed(99);
          const float plain = asker->GetWarDesire(target);
          const int plainNext = platform::AuthorityRand();
          platform::AuthorityRandom().Seed(99);
          const float read = asker->CanDeclareWarOn(target, false)
                                 ? WarDesireWhenDeclarable(*asker, target, &existing)
                                 : -1.0f;
          EXPECT_EQ(platform::AuthorityRand(), plainNext);
          EXPECT_EQ(std::memcmp(&plain, &read, sizeof plain), 0) << plain << " " << read;
          // With the guaranteed countries too, as the minister asks out of season.
          const std::vector<uint32_t> guaranteed = GuaranteedCountryIndices(*asker, existing);
          platform::AuthorityRandom().Seed(99);
          const float settled = asker->CanDeclareWarOn(target, false)
                                    ? WarDesireWhenDeclarable(*asker, target, &existing, &guaranteed)
                                    : -1.0f;
          EXPECT_EQ(platform::AuthorityRand(), plainNext);
          EXPECT_EQ(std::memcmp(&plain, &settled, sizeof plain), 0) << plain << " " << settled;
          weighed += plain != -1.0f;
          const Country* enemy = GetCountryByIndex(static_cast<int32_t>(target));
          for (bool withoutGuarantors : {false, true}) {
            const float side = asker->GetSideStrength(withoutGuarantors, enemy);
            const float sideRead = SideStrengthOf(*asker, withoutGuarantors, enemy, &existing);
            EXPECT_EQ(std::memcmp(&side, &sideRead, sizeof side), 0) << side << " " << sideRead;
          }
        }
    }
  }
  EXPECT_GT(weighed, 0) << "some wishes get past the season and the wars";
}

// A war wish weighs the two sides from what it read of every country about the asker, kept
// for every target of a round: both strengths must be SideStrengthOf's to the bit, whichever
// wars, guarantees, alliances and strengths stand, with a side kept over all of a step's askers
// and targets (a change of asker reads it afresh) and with the table read whole or from a list.
TEST_F(CountryEvaluation, TheSidesAWarWishWeighsAreThePlainSideStrengths) {
  GiveArmy(*c);
  GiveArmy(*y);
  auto [dp, ep] = AddEightAndNine();
  Country& d = *dp;
  Country& e = *ep;
  Country& first = MakeCountry(0);
  CountryGroup alliance{kNullId, CountryGroup::kAlliance};
  // Ahead of the first year weighed and over five years behind the second.
  const GameDate guaranteed(0, 0, 4, 1940);
  float strength = 1.0f;
  for (Country* k : {c, x, y, &d, &e, &first}) {
    k->land_strength = strength;
    k->naval_strength = 0.37f * strength;
    k->air_strength = 0.011f;
    strength *= 1.7f;
  }
  struct Step {
    const char* what;
    std::function<void()> change;
  } const steps[] = {
      {"at peace", [] {}},
      {"8 attacks 7", [&] { StartWar(8, 7); }},
      {"7 attacks 9, whom 5 guarantees",
       [&] {
         StartWar(7, 9);
         c->relations.Get(9).date = guaranteed;
       }},
      {"5, 6 and 8 in an alliance",
       [&] {
         for (uint32_t m : {5u, 6u, 8u}) alliance.GetMembers().AddTail(m);
         for (Country* k : {c, x, &d}) k->SetAlliance(&alliance);
         for (Country* k : {c, x, &d})
           for (uint32_t m : {5u, 6u, 8u})
             if (m != k->GetIndex()) k->relations.Get(m).allied = 1;
       }},
      {"0 fights 5 and 7", [&] { StartWar(0, 5), StartWar(0, 7); }},
      {"8's war suspended", [&] { d.relations.Get(7).warOverride = 1; }},
      {"6 and 0 guarantee 7",
       [&] {
         x->relations.Get(7).date = guaranteed;
         first.relations.Get(7).date = guaranteed;
       }},
      {"the rebels rise", [&] { MakeCountry(kRebelCountry).land_strength = 3.5f; }},
      {"strengths move",
       [&] {
         y->land_strength += 2.25f;
         d.naval_strength = 0.0f;
       }},
      {"9 alone at war with 5", [&] { e.relations.Get(5).war = 1; }},
      {"8 leaves the alliance",
       [&] {
         alliance.GetMembers().Remove(8);
         d.SetAlliance(nullptr);
         for (Country* k : {c, x}) k->relations.Get(8).allied = d.relations.Get(k->GetIndex()).allied = 0;
       }},
  };
  int counted = 0;
  for (const Step& step : steps) {
    step.change();
    for (int year : {1936, 1948}) {
      timer.SetDate(GameDate(0, 0, 4, year));
      const std::vector<uint32_t> existing = ExistingCountryIndices();
      for (const std::vector<uint32_t>* list :
           {&existing, static_cast<const std::vector<uint32_t>*>(nullptr)}) {
        OwnWarSide kept;
        for (Country* asker : {c, x, y, &d, &e, &first})
          for (uint32_t target : {0u, 5u, 6u, 7u, 8u, 9u, kRebelCountry}) {
            const Country* t = GetCountryByIndex(static_cast<int32_t>(target));
            if (!t || t == asker) continue;
            SCOPED_TRACE(std::string(step.what) + " " + std::to_string(year) +
                         (list ? " listed " : " table ") + std::to_string(asker->GetIndex()) + " on " +
                         std::to_string(target));
            const float own = SideStrengthOf(*asker, true, t);
            const float theirs = SideStrengthOf(*t, false, asker);
            const WarSides sides = WarSidesOf(*asker, *t, kept, list);
            EXPECT_EQ(std::memcmp(&own, &sides.own, sizeof own), 0) << own << " " << sides.own;
            EXPECT_EQ(std::memcmp(&theirs, &sides.target, sizeof theirs), 0) << theirs << " " << sides.target;
            counted += own != asker->GetStrength() || theirs != t->GetStrength();
            // The wish with the kept side, and its draws, are the plain ones.
            platform::AuthorityRandom().Seed(7);
            const float plain = asker->GetWarDesire(target);
            const int plainNext = platform::AuthorityRand();
            platform::AuthorityRandom().Seed(7);
            const float read = asker->CanDeclareWarOn(target, false)
                                   ? WarDesireWhenDeclarable(*asker, target, list, nullptr, &kept)
                                   : -1.0f;
            EXPECT_EQ(platform::AuthorityRand(), plainNext);
            EXPECT_EQ(std::memcmp(&plain, &read, sizeof plain), 0) << plain << " " << read;
          }
      }
    }
  }
  EXPECT_GT(counted, 0) << "some sides add allies, enemies or guarantors";
  for (Country* k : {c, x, &d}) k->SetAlliance(nullptr);
}

// A side kept for a round answers whether a peace treaty binds its country to the target as the
// treaty list does: in either order, of that type only, never a removed one, read afresh for
// another asker and after Forget.
TEST_F(CountryEvaluation, AKeptSideKnowsThePeaceTreatiesTheListHolds) {
  GiveArmy(*c);
  GiveArmy(*x);
  Country& d = *AddEightAndNine().first;
  struct Made {
    uint32_t type, first, second;
    bool removed;
  };
  struct Case {
    const char* what;
    std::vector<Made> treaties;
  };
  const Case cases[] = {
      {"none", {}},
      {"5 and 7 at peace", {{Treaty::kPeace, 5, 7, false}}},
      {"7 and 5 at peace", {{Treaty::kPeace, 7, 5, false}}},
      {"a trade and a pact", {{Treaty::kTrade, 5, 7, false}, {Treaty::kNonAggression, 6, 8, false}}},
      {"a peace removed", {{Treaty::kPeace, 5, 7, true}, {Treaty::kPeace, 9, 8, false}}},
      {"many",
       {{Treaty::kPeace, 6, 5, false},
        {Treaty::kTrade, 8, 9, false},
        {Treaty::kPeace, 7, 6, false},
        {Treaty::kPeace, 8, 5, false},
        {Treaty::kPeace, 9, 6, false}}},
  };
  int ruledOut = 0;
  OwnWarSide kept;
  for (const Case& k : cases) {
    DeleteAllTreaties();
    for (const Made& m : k.treaties) {
      auto* t = new Treaty(kNullId);
      t->Init(m.type);
      t->first = m.first;
      t->second = m.second;
      AddTreaty(t);
      if (m.removed) RemoveTreaty(t);
    }
    kept.Forget();
    for (Country* asker : {c, x, &d, c})
      for (uint32_t target : {5u, 6u, 7u, 8u, 9u}) {
        if (target == asker->GetIndex()) continue;
        SCOPED_TRACE(std::string(k.what) + " " + std::to_string(asker->GetIndex()) + " on " +
                     std::to_string(target));
        platform::AuthorityRandom().Seed(7);
        const float plain = asker->GetWarDesire(target);
        const int plainNext = platform::AuthorityRand();
        platform::AuthorityRandom().Seed(7);
        const bool declarable = asker->CanDeclareWarOn(target, false);
        const float read =
            declarable ? WarDesireWhenDeclarable(*asker, target, nullptr, nullptr, &kept) : -1.0f;
        EXPECT_EQ(platform::AuthorityRand(), plainNext);
        EXPECT_EQ(std::memcmp(&plain, &read, sizeof plain), 0) << plain << " " << read;
        if (FindTreatyBetween(asker->GetIndex(), target, Treaty::kPeace)) {
          EXPECT_EQ(read, -1.0f);
          ruledOut += declarable;
        }
      }
  }
  EXPECT_GT(ruledOut, 3) << "peace treaties rule out wars that could be declared";
  DeleteAllTreaties();
}

// A wish asked only whether it passes a mark (and whether it is under 0) may be settled by a bound
// without the wars on the target and the two sides: its answers, and its draws, must be the whole
// wish's, whichever governments, relations, preferences, wars, guarantees and overlords stand.
TEST_F(CountryEvaluation, AWarWishAskedOnlyAgainstAMarkAnswersAsTheWholeWish) {
  int32_t saved[kIdeologyCount];
  for (int32_t row = 0; row < kIdeologyCount; ++row) {
    saved[row] = GetIdeologyMatrixValue(row, 0);
    SetIdeologyMatrixValue(row, 0, row);
  }
  GiveArmy(*c);
  GiveArmy(*x);
  GiveArmy(*y);
  auto [dp, ep] = AddEightAndNine();
  Country& d = *dp;
  Country& e = *ep;
  GiveArmy(e);
  Country* all[] = {c, x, y, &d, &e};
  const auto govern = [](Country& k, int32_t category, int32_t defense) {
    k.policy->sliders[kSliderDemocratic] = category;
    k.policy->sliders[kSliderPoliticalLeft] = 0;
    k.policy->sliders[kSliderDefenseLobby] = defense;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  } const steps[] = {
      {"as set up", [] {}},
      {"all neighbours, relations at the floor",
       [&] {
         for (Country* k : all)
           for (Country* o : all) {
             k->neighbours[o->GetIndex()] = 1;
             k->relations.Get(o->GetIndex()).SetValue(-200.0f);
           }
       }},
      {"keen on war, protecting some (twice, and one negatively)",
       [&] {
         for (Country* k : all) {
           k->ai_preferences->war = 100;
           k->ai_preferences->protect = {{9, 30}, {8, -20}, {9, 80}, {7, 15}};
         }
       }},
      {"strong democracies and a belligerent 7",
       [&] {
         c->land_strength = 20.0f;
         x->land_strength = 12.0f;
         govern(*c, 4, 9);
         govern(*x, 5, 8);
         govern(*y, 1, 5);
         y->belligerence = 60.0f;
         e.belligerence = 20.0f;
       }},
      {"a feeble 9 and combat wishes",
       [&] {
         e.land_strength = 0.1f;
         for (Country* k : all) k->ai_preferences->combat = {{7, 40}, {9, 10}};
       }},
      {"8 attacks 7, 7 attacks 9", [&] { StartWar(8, 7), StartWar(7, 9); }},
      {"5 guarantees 9",
       [&] {
         c->relations.Get(9).date = timer.date;
         e.lastpeace = timer.date;
       }},
      {"democracies at both ends of the defence lobby, a negative belligerence",
       [&] {
         govern(*c, 4, 2);
         govern(*x, 4, 9);
         govern(d, 4, 0);
         y->belligerence = -30.0f;
         for (Country* k : all) k->ai_preferences->war = 60;
       }},
      {"5 under 6, 9 under 8",
       [&] {
         c->relations.master = 6;
         e.relations.master = 8;
       }},
  };
  int settled = 0, passed = 0;
  for (const Step& step : steps) {
    step.change();
    for (int month : {4, 8}) {
      timer.SetDate(GameDate(0, 0, month, 1936));
      const std::vector<uint32_t> existing = ExistingCountryIndices();
      for (Country* asker : all) {
        const std::vector<uint32_t> guaranteed = GuaranteedCountryIndices(*asker, existing);
        for (uint32_t target : {5u, 6u, 7u, 8u, 9u}) {
          if (!asker->CanDeclareWarOn(target, false)) continue;
          platform::AuthorityRandom().Seed(3);
          const float wish = WarDesireWhenDeclarable(*asker, target, &existing, &guaranteed);
          // Fixed marks, and the wish itself and the float below it: a bound under the wish shows.
          for (float above : {0.0f, 50.0f, 300.0f, wish, std::nextafter(wish, -1e9f)})
            for (bool sign : {false, true}) {
              SCOPED_TRACE(std::string(step.what) + " month " + std::to_string(month) + " " +
                           std::to_string(asker->GetIndex()) + " on " + std::to_string(target) + " above " +
                           std::to_string(above) + (sign ? " with sign" : ""));
              platform::AuthorityRandom().Seed(3);
              const float plain = WarDesireWhenDeclarable(*asker, target, &existing, &guaranteed);
              const int plainNext = platform::AuthorityRand();
              platform::AuthorityRandom().Seed(3);
              const float answer =
                  WarDesireAnswer(*asker, target, WarWishQuestion{above, sign}, existing, guaranteed);
              EXPECT_EQ(platform::AuthorityRand(), plainNext);
              EXPECT_EQ(answer > above, plain > above) << plain << " " << answer;
              if (sign) {
                EXPECT_EQ(answer < 0.0f, plain < 0.0f) << plain << " " << answer;
              }
              settled += std::memcmp(&plain, &answer, sizeof plain) != 0;
              passed += plain > above;
            }
        }
      }
    }
  }
  EXPECT_GT(settled, 0) << "some wishes are settled by the bound";
  EXPECT_GT(passed, 0) << "some wishes pass their mark";
  for (int32_t row = 0; row < kIdeologyCount; ++row) SetIdeologyMatrixValue(row, 0, saved[row]);
}

// The units lent by a country are looked for only while some unit names it as its lender: the
// answer is the whole walk over the others' units, in its order, through loans made, ended and
// lent units destroyed, and none from a country at war with the lender.
TEST_F(CountryEvaluation, ExpeditionaryUnitsAreTheWalkOverTheOthersUnits) {
  auto walk = [](const Country& lender) {
    std::vector<Unit*> out;
    for (uint32_t k = 0; k < kCountryCount; ++k) {
      const Country* other = CountryTable[k];
      if (!other || other == &lender || lender.IsAtWarWith(k)) continue;
      for (const ListNode<Unit*>* n = other->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->GetController() == &lender) out.push_back(n->value);
    }
    return out;
  };
  auto gathered = [](const Country& lender) {
    List<Unit*> list;
    lender.GatherExpeditionaryUnits(list);
    std::vector<Unit*> out;
    for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
      if (!n->deleted) out.push_back(n->value);
    return out;
  };
  auto expectWalk = [&](const char* when) {
    for (const Country* k : {c, x, y})
      EXPECT_EQ(gathered(*k), walk(*k)) << when << ", country " << k->GetIndex();
  };
  for (Country* k : {c, x, y, x, y}) GiveArmy(*k);
  expectWalk("nothing lent");
  EXPECT_TRUE(gathered(*c).empty());
  units[4]->SetControllerIndex(5);  // y's second army
  units[1]->control = 5;            // x's first
  units[3]->control = 6;            // x's second, named by x itself
  expectWalk("two loans by c, one named by x");
  EXPECT_EQ(gathered(*c), (std::vector<Unit*>{units[1].get(), units[4].get()}));
  countrytest_MakeWar(*c, *y);
  expectWalk("c at war with y");
  EXPECT_EQ(gathered(*c), std::vector<Unit*>{units[1].get()});
  units[1]->SetControllerIndex(Unit::kNoCountryIndex);
  expectWalk("x's loan ended");
  EXPECT_TRUE(gathered(*c).empty());
  c->relations.Get(7).war = y->relations.Get(5).war = 0;
  c->relations.UpdateAtWarFlag();
  y->relations.UpdateAtWarFlag();
  expectWalk("peace with y");
  units.erase(units.begin() + 4);  // the lent army of y is destroyed
  expectWalk("the lent army destroyed");
  EXPECT_TRUE(gathered(*c).empty());
  units[1]->SetControllerIndex(5);
  expectWalk("lent again");
  EXPECT_EQ(gathered(*c), std::vector<Unit*>{units[1].get()});
}

TEST_F(CountryEvaluation, RebelsNeverAlly) {
  ConsoleSwitches.acceptAll = 1;
  auto& rebels = MakeCountry(kRebelCountry);
  EXPECT_EQ(c->EvaluateAllianceOffer(kRebelCountry), 0);
  EXPECT_EQ(rebels.EvaluateAllianceOffer(5), 0);
  EXPECT_EQ(x->EvaluateAllianceOffer(5), 100);  // accept-all for a human proposer otherwise
  ConsoleSwitches.acceptAll = 0;
}

// The proposer fights country 7; the addressed country fought 7 some months ago.
TEST_F(CountryEvaluation, AnEnemyOfThePartnerFoughtWithinEighteenMonthsRefuses) {
  GiveArmy(*c);
  c->relations.Get(6).value = 200.0f;
  c->policy->sliders[6] = 5;
  StartWar(6, 7);
  c->war_dates[7] = GameDate(0, 0, 11, 1934);  // 17 months before May 1936
  EXPECT_EQ(c->EvaluateAllianceOffer(6), 0);
  c->war_dates[7] = GameDate(0, 0, 10, 1934);  // 18 months
  EXPECT_GT(c->EvaluateAllianceOffer(6), 0);
}

// The preferred enemy weighs the ideologies: 150 a step of category apart, and a democracy
// turns from democracies (-3000) towards the others (+500). Both candidates border it.
TEST_F(CountryEvaluation, ThePreferredEnemyIsTheFarthestIdeologyAndForADemocracyNoDemocracy) {
  int32_t saved[kIdeologyCount];
  for (int32_t row = 0; row < kIdeologyCount; ++row) {
    saved[row] = GetIdeologyMatrixValue(row, 0);
    SetIdeologyMatrixValue(row, 0, row);
  }
  struct Case {
    int32_t own, six, seven;
    uint32_t enemy;
  } cases[] = {{4, 4, 1, 7}, {4, 5, 3, 6}, {1, 2, 8, 7}, {8, 0, 7, 6}, {1, 8, 8, 6}};
  for (const Case& k : cases) {
    const int32_t categories[] = {k.own, k.six, k.seven};
    Country* countries3[] = {c, x, y};
    for (int i = 0; i < 3; ++i) {
      countries3[i]->policy->sliders[kSliderDemocratic] = categories[i];
      countries3[i]->policy->sliders[kSliderPoliticalLeft] = 0;
    }
    c->neighbours[6] = c->neighbours[7] = 1;
    EXPECT_EQ(c->GetPreferredEnemy(), k.enemy) << k.own << " " << k.six << " " << k.seven;
  }
  for (int32_t row = 0; row < kIdeologyCount; ++row) SetIdeologyMatrixValue(row, 0, saved[row]);
}

TEST_F(CountryEvaluation, AComputersAccessRequestStartsAtFifty) {
  for (float relation : {-200.0f, 0.0f, 200.0f}) {
    c->relations.Get(6).value = relation;
    c->relations.Get(6).allied = relation > 0.0f;
    // 50, plus 5 for equal strengths.
    EXPECT_EQ(c->EvaluateMilitaryAccessRequest(6), 55) << relation;
  }
  c->relations.Get(7).value = 200.0f;
  EXPECT_EQ(c->EvaluateMilitaryAccessRequest(7), 55);  // a human: 50 from the relation, 5 from strength
  c->relations.Get(7).value = 0.0f;
  EXPECT_EQ(c->EvaluateMilitaryAccessRequest(7), 5);
}

TEST_F(CountryEvaluation, ADemandForEveryProvinceStopsAtTenPlusTheClaimAcceptance) {
  for (uint32_t id = 1; id <= 3; ++id) x->national_provinces.AddTail(id);
  x->land_strength = 1000.0f;
  c->neighbours[6] = 1;
  c->ai_preferences->claim_acceptance = 20;
  EXPECT_EQ(c->EvaluateTerritoryDemand(6), 30);
  x->national_provinces.Clear();
  x->national_provinces.AddTail(1);
  EXPECT_EQ(c->EvaluateTerritoryDemand(6), 70);  // capped at 50 only
}

// The air planner's values against province 1 (the human country's) for the computer's group.
// A country's air bases are taken again at most once an hour, and then from what changed: a
// base built, a province handed over and a base torn down are seen in the next hour.
TEST_F(CountryEvaluation, TheAirBasesAreTakenAgainInTheHourAfterAChange) {
  const auto bases = [](Country& k) {
    std::vector<uint32_t> ids;
    for (const ListNode<uint32_t>* n = k.GetAirBaseProvinces().GetHead(); n; n = n->next)
      if (!n->deleted) ids.push_back(n->value);
    return ids;
  };
  int hour = 0;
  const auto nextHour = [&] { timer.SetDate(GameDate(++hour, 0, 4, 1936)); };
  EXPECT_TRUE(bases(*c).empty());
  ProvinceImprovement* base = NewImprovement(kAirBase);
  base->SetKind(kAirBase);
  base->province = 2;
  base->baseLevel = base->currentLevel = 1.0f;
  GetProvince(2)->SetImprovement(kAirBase, base);
  EXPECT_TRUE(bases(*c).empty()) << "the hour keeps its list";
  nextHour();
  EXPECT_EQ(bases(*c), std::vector<uint32_t>{2});
  nextHour();
  EXPECT_EQ(bases(*c), std::vector<uint32_t>{2}) << "nothing changed";
  GetProvince(2)->SetControllerOnLoad(x);  // only the countries' lists change
  nextHour();
  EXPECT_TRUE(bases(*c).empty()) << "the province changed hands";
  EXPECT_EQ(bases(*x), std::vector<uint32_t>{2});
  GetProvince(2)->SetImprovement(kAirBase, ProvinceImprovement::GetEmpty());
  nextHour();
  EXPECT_TRUE(bases(*x).empty()) << "the base is gone";
}

TEST_F(CountryEvaluation, AirMissionValuesFollowTheWeights) {
  CombatValue own, enemy;
  own.country = 6;
  own.airKillPower = 10.0f;
  own.strategicKillPower = 2.0f;
  enemy.airVulnerability = 1.0f;
  // Not at war: the ground attack finds no enemy division, the logistical strike no target.
  EXPECT_EQ(x->GetGroundAttackValue(own, enemy, 1), -1000000.0f);
  const float exchange = 10.0f;  // E.A1 x O.S1 with nothing lost
  EXPECT_FLOAT_EQ(x->GetLogisticalStrikeValue(own, enemy, 1), exchange * x->AirMarshal().logisticalstrikedesirability);
  const float superiority = x->GetAirSuperiorityValue(own, enemy, 1);
  EXPECT_GE(superiority, exchange * x->AirMarshal().airsuperioritydesirability);
  EXPECT_LT(superiority, exchange * x->AirMarshal().airsuperioritydesirability + 1.0f);
  EXPECT_EQ(x->GetNavalStrikeValue(own, enemy, 1), 0.0f);  // a land area
  globals.combatValues[41] = 2.0f;
  EXPECT_EQ(Country::MapUnitKindToSlotGroup(21), 5);
  EXPECT_EQ(Country::MapUnitKindToSlotGroup(27), 0);
  EXPECT_EQ(Country::MapUnitKindToSlotGroup(15), 1);
  EXPECT_EQ(Country::MapUnitKindToSlotGroup(12), 0);
  // A loss tolerance of 0 from a file counts as 0.01: the loss weighs, and stays finite.
  x->ai_preferences->air_marshal.airsuperioritylosstolerance = 0.0f;
  own.airVulnerability = 1.0f;
  enemy.airKillPower = 1.0f;
  const float value = x->GetAirSuperiorityValue(own, enemy, 1);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_LT(value, (exchange - 100.0f) * x->AirMarshal().airsuperioritydesirability + 1.0f);
}

// Many air superiority values of the same forces at once are those of one call each, draw for
// draw: added to the sum in the same order, under anti-air and losses, and a count of 0 adds
// nothing.
TEST_F(CountryEvaluation, AirSuperiorityValuesAddedAtOnceAreThoseOfOneCallEach) {
  ProvinceImprovement* guns = NewImprovement(kAntiAir);
  guns->SetKind(kAntiAir);
  guns->province = 4;
  guns->baseLevel = guns->currentLevel = 3.0f;
  GetProvince(4)->SetImprovement(kAntiAir, guns);
  ASSERT_GT(GetProvince(4)->GetAntiAirLevel(), 0.0f);
  CombatValue own, enemy;
  own.country = 6;
  own.airKillPower = 10.3f;
  own.airVulnerability = 0.7f;
  enemy.airKillPower = 2.9f;
  enemy.airVulnerability = 1.1f;
  x->ai_preferences->air_marshal.airsuperioritylosstolerance = 0.3f;
  for (const int32_t count : {0, 1, 9}) {
    SCOPED_TRACE(count);
    platform::AuthorityRandom().Seed(1940);
    float each = 0.37f;
    for (int32_t i = 0; i < count; ++i) each += x->GetAirSuperiorityValue(own, enemy, 4);
    const uint32_t afterEach = platform::AuthorityRandom().State();
    platform::AuthorityRandom().Seed(1940);
    const float added = x->AddAirSuperiorityValues(0.37f, own, enemy, 4, count);
    EXPECT_EQ(std::memcmp(&each, &added, sizeof added), 0) << each << " " << added;
    EXPECT_EQ(platform::AuthorityRandom().State(), afterEach);
  }
}

// The enemy convoys whose routes pass a sea province, each of two ships or more, are what a
// convoy raid there is worth: their mean escorts and transports, each at least the raider's
// naval kill power.
TEST_F(CountryEvaluation, AConvoyRaidIsWorthTheEnemyConvoysSailingThrough) {
  Sea(10, 100);
  Sea(11, 100);
  countrytest_MakeWar(*c, *x);
  const auto convoy = [](Country& owner, std::vector<uint32_t> route, int32_t transports, int32_t escorts) {
    auto* made = new Convoy(owner.GetIndex(), route.front(), route.back());
    for (uint32_t id : route) made->route.AddTail(id);
    made->transports = transports;
    made->escorts = escorts;
    owner.convoys.AddTail(made);
  };
  convoy(*c, {1, 10, 2}, 8, 2);
  convoy(*c, {3, 10, 2}, 4, 4);
  convoy(*c, {1, 10, 3}, 1, 0);   // one ship alone
  convoy(*y, {5, 10, 5}, 20, 20);  // of a country at peace with X
  convoy(*c, {1, 11, 3}, 20, 20);  // elsewhere
  AirMarshalPrefs& w = x->ai_preferences->air_marshal;
  w.convoyraidtolerance = 2.0f;
  w.convoyraiddesirability = 0.5f;
  CombatValue own, enemy;
  own.country = 6;
  own.airKillPower = 10.0f;
  own.surfaceVulnerability = 4.0f;
  enemy.airVulnerability = 1.0f;  // B = 10, nothing lost
  struct Case {
    float killPower;
    float m1, m2;  // escorts, transports
  };
  for (const Case k : {Case{1.0f, 3.0f, 6.0f}, Case{5.0f, 5.0f, 6.0f}, Case{7.0f, 7.0f, 7.0f}}) {
    own.navalKillPower = k.killPower;
    const float expected = (k.m2 * 100.0f + k.m1 * 50.0f - own.surfaceVulnerability * k.m1 / 2.0f + 10.0f) * 0.5f * 3.0f;
    EXPECT_FLOAT_EQ(x->GetConvoyRaidValue(own, enemy, 10), expected) << "kill power " << k.killPower;
  }
  // Only enemy convoys of two ships or more passing the sea province count: none does at 11
  // for Y, and land is never raided.
  EXPECT_GT(x->GetConvoyRaidValue(own, enemy, 11), 0.0f);
  EXPECT_EQ(y->GetConvoyRaidValue(own, enemy, 10), 0.0f) << "at peace with every convoy's owner";
  EXPECT_EQ(x->GetConvoyRaidValue(own, enemy, 1), 0.0f) << "a land province";
  Sea(12, 100);
  EXPECT_EQ(x->GetConvoyRaidValue(own, enemy, 12), 0.0f) << "an empty sea";
}

}  // namespace
