// The hourly supply and fuel draws, the statistics of borders, capitals and the replacement
// capital, and the way to the other capitals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Palette.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "EconomyWorld.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "rules/Convoy.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"

using countrytest::EconomyWorld;

namespace {

// Runs countries and provinces of a small allied world through hourly draws, border counts,
// capital choice and reach, then checks the stocks and tallies left behind. The fixture supplies
// countries a, b and c, and the tests change their fields directly before calling the method under
// test. The border tests turn a country's statistics into text with Borders and compare the
// incrementally updated state with a full RecomputeBorderStatistics. Steps within a test build on
// each other, so their order matters.
class CountrySupplyTest : public worldtest::AlliedLineWorld<EconomyWorld> {
 protected:
  void SetUp() override {
    // The economy base has to be set up before SetUpWorld runs, and every test relies on both
    // having finished.
    EconomyWorld::SetUp();
    SetUpWorld();
  }
};

TEST_F(CountrySupplyTest, AtHomeADrawOf24ADayTakesOneAnHour) {
  a->supplies = 10.0f;
  // The amount is per day and the call takes one hour's share: 24 / 24 = 1. The last argument
  // decides whether the draw is carried out (1) or only tested (0).
  EXPECT_TRUE(a->DrawSupplies(24.0f, 4, 0));
  EXPECT_FLOAT_EQ(a->supplies, 10.0f) << "a test draws nothing";
  EXPECT_TRUE(a->DrawSupplies(24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 9.0f);
  EXPECT_FLOAT_EQ(a->supplies_consumed, 1.0f);
  // The tally stands on province 1, not on province 4 where the draw was asked for, and it grows
  // by the whole daily amount of 24 although only 1 left the stock.
  EXPECT_FLOAT_EQ(GetProvince(1)->supply_delivered_today, 24.0f);
  // No province: nothing to draw. A negative draw takes nothing.
  EXPECT_TRUE(a->DrawSupplies(24.0f, 0, 1));
  EXPECT_TRUE(a->DrawSupplies(-24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 9.0f);
  // Short of the hour's share: what is left goes, and the draw fails.
  a->supplies = 0.5f;
  // The hour needs 1 and only 0.5 is there, so the stock drops to 0 rather than below it.
  EXPECT_FALSE(a->DrawSupplies(24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 0.0f);
}

TEST_F(CountrySupplyTest, FuelAtHomeIsDrawnOnlyWhenItIsThere) {
  a->oil = 0.5f;
  // Unlike supplies, a fuel draw that falls short leaves the stock alone: 0.5 is less than the 1
  // needed and stays 0.5.
  EXPECT_FALSE(a->DrawFuel(24.0f, 48.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->oil, 0.5f);
  a->oil = 3.0f;
  // The stock pays by the first amount, 24 / 24 = 1, so 3 becomes 2.
  EXPECT_TRUE(a->DrawFuel(24.0f, 10.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->oil, 2.0f);
  // The tallies take the larger of the two amounts.
  EXPECT_FLOAT_EQ(GetProvince(1)->fuel_delivered_today, 24.0f);
  EXPECT_TRUE(a->DrawFuel(24.0f, 48.0f, 4, 1));
  // The tally adds up over the draws: max(24, 10) = 24 from the first, then max(24, 48) = 48,
  // together 72.
  EXPECT_FLOAT_EQ(GetProvince(1)->fuel_delivered_today, 72.0f);
}

TEST_F(CountrySupplyTest, AnAllysCapitalPaysFromItsStock) {
  b->supplies = 5.0f;
  a->supplies = 5.0f;
  // Province 9 is supplied through B here, so B pays 48 / 24 = 2 and goes from 5 to 3 while A's
  // own stock is untouched.
  EXPECT_TRUE(a->DrawSupplies(48.0f, 9, 1));
  EXPECT_FLOAT_EQ(b->supplies, 3.0f);
  EXPECT_FLOAT_EQ(a->supplies, 5.0f);
}

TEST_F(CountrySupplyTest, APoolAtOrBelowTheHoursDrawEmptiesAndFails) {
  // With B's capital moved to 7, province 8 no longer pays from the national stock but from its
  // own supplypool.
  b->capital = 7;
  GetProvince(8)->supply_link = 8;
  struct Case {
    float pool, after;
    bool drawn;
  };
  // The hour's draw is 1. A pool of 5 keeps 4, but a pool of exactly 1 already counts as too
  // small: it is emptied and the draw fails, just as with 0.5.
  for (const Case k : {Case{5.0f, 4.0f, true}, Case{1.0f, 0.0f, false}, Case{0.5f, 0.0f, false}}) {
    SCOPED_TRACE(k.pool);
    GetProvince(8)->supplypool = k.pool;
    GetProvince(8)->supply_link = 8;
    EXPECT_EQ(a->DrawSupplies(24.0f, 9, 1), k.drawn);
    EXPECT_FLOAT_EQ(GetProvince(8)->supplypool, k.after);
  }
  // A source nobody holds fails.
  GetProvince(8)->supply_link = 8;
  GetProvince(8)->supplypool = 5.0f;
  // The pool of 5 would be enough, so the missing controller alone makes this draw fail.
  GetProvince(8)->controller = nullptr;
  EXPECT_FALSE(a->DrawSupplies(24.0f, 9, 1));
  GetProvince(8)->controller = b;
}

TEST_F(CountrySupplyTest, CapitalDistances) {
  // Capital 0 means there is none, and every distance then takes the far value 9999.
  a->capital = 0;
  a->ComputeCapitalDistances();
  for (float d : a->capital_distance) EXPECT_FLOAT_EQ(d, 9999.0f);
  a->capital = 1;
  a->ComputeCapitalDistances();
  EXPECT_FLOAT_EQ(a->capital_distance[1], 0.0f);
  EXPECT_FLOAT_EQ(a->capital_distance[4], 9999.0f) << "not in play";
  EXPECT_LT(a->capital_distance[2], 9999.0f);
}

TEST_F(CountrySupplyTest, AReplacementCapitalOnlyWhenBothAreLost) {
  Hold(1, c);
  a->current_capital = 2;
  EXPECT_FALSE(a->ChooseReplacementCapital()) << "the replacement still stands";
  EXPECT_EQ(a->current_capital, 2u);
  // Province 5 becomes a national province before 2 is lost, so that there is a candidate to
  // choose once both capitals are gone.
  a->national_provinces.AddTail(5);
  Hold(2, c);
  EXPECT_TRUE(a->ChooseReplacementCapital());
  EXPECT_EQ(a->current_capital, 5u);
  // Only regular countries, and only while another country holds the capital.
  Hold(1, a);
  // Province 2 is still held by C, but with the real capital back in A's hands no replacement is
  // looked for and current_capital stays as it is.
  a->current_capital = 2;
  EXPECT_FALSE(a->ChooseReplacementCapital());
  EXPECT_EQ(a->current_capital, 2u);
}

TEST_F(CountrySupplyTest, BordersAndConnections) {
  a->RecomputeBorderStatistics();
  EXPECT_EQ(a->neighbours[2], 1);
  EXPECT_EQ(a->neighbours[3], 0);
  EXPECT_FLOAT_EQ(a->border_share[2], 1.0f);
  b->RecomputeBorderStatistics();
  // Shares are fractions of the whole border: B's is split evenly between countries 1 and 3,
  // whereas A borders only country 2 and gives it the full 1.0.
  EXPECT_FLOAT_EQ(b->border_share[1], 0.5f);
  EXPECT_FLOAT_EQ(b->border_share[3], 0.5f);
  Country& empty = MakeCountry(4);
  // A country without provinces must come out with zeros, not with the result of a division by
  // zero.
  empty.RecomputeBorderStatistics();
  EXPECT_FLOAT_EQ(empty.coastal_ratio, 0.0f);
  for (float share : empty.border_share) EXPECT_FLOAT_EQ(share, 0.0f);

  EXPECT_TRUE(a->IsConnectedToCapital(4));
  EXPECT_TRUE(a->IsConnectedToCapital(8)) << "in B's capital area";
  EXPECT_FALSE(a->IsConnectedToCapital(20)) << "A's own island";
  EXPECT_TRUE(a->IsConnectedToCapital(9));
  // The war is entered only on C's side, and that is enough to cut A off from province 9.
  c->relations.Get(1).war = 1;
  EXPECT_FALSE(a->IsConnectedToCapital(9)) << "the owner fights A";
}

// What a country's border statistics hold, as one line.
std::string Borders(const Country& k) {
  // Floats are printed with the stream's default six significant digits, so two states count as
  // equal when they agree that far.
  std::ostringstream out;
  out << "ports " << k.port_count << " naval " << k.naval_base_count << " air " << k.air_base_count << " coast "
      << k.coastal_ratio;
  // Countries with nothing but zeros are left out, which keeps failure messages readable without
  // hiding a difference.
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (k.claims[i] || k.neighbours[i] || k.border_share[i] != 0.0f)
      out << " [" << i << " claim " << int{k.claims[i]} << " next " << int{k.neighbours[i]} << " share "
          << k.border_share[i] << ']';
  return out.str();
}

TEST_F(CountrySupplyTest, TheHourCountsBordersAgainExactlyWhenSomethingTheyAreCountedFromChanged) {
  GetProvince(20)->continent = 1;  // A's island lies on another continent
  std::vector<Country*> all{a, b, c};
  for (Country* k : all) k->RecomputeBorderStatistics();
  // No real count would give 7 here, so finding it still in place after the hourly update proves
  // that the count was skipped.
  a->claims[9] = 7;  // planted: a count clears it
  for (Country* k : all) k->UpdateBorderStatistics();
  EXPECT_EQ(a->claims[9], 7) << "nothing changed, nothing is counted again";
  a->RecomputeBorderStatistics();

  // Two of the changes share this object: one puts it into the slot without a kind, the next sets
  // the kind through this pointer, with no call on the province.
  auto* airfield = new ProvinceImprovement();
  struct Change {
    const char* what;
    std::function<void()> make;
    bool changesThem;  // whether the statistics of some country differ afterwards
  };
  // The changes run in this order on the same world and are not undone. The removal of C must come
  // last, because it clears c, which earlier steps use.
  const std::vector<Change> changes = {
      {"B's province 8 taken by A", [&] { GetProvince(8)->ChangeOwner(a, 1); }, true},
      {"a core of A in C's province", [&] { a->national_provinces.AddTail(9); }, true},
      {"the core given up", [&] { a->national_provinces.Remove(9); }, true},
      {"a port built at 6", [&] { GetProvince(6)->CreatePort(); }, true},
      {"a naval base built at 6", [&] {
         auto* base = new NavalBase();
         base->SetKind(kNavalBase);
         GetProvince(6)->SetImprovement(kNavalBase, base);
       }, true},
      {"an air base slot filled before it is one", [&] { GetProvince(5)->SetImprovement(kAirBase, airfield); }, false},
      {"the slot made an air base", [&] { airfield->SetKind(kAirBase); }, true},
      {"A's capital held by C: A supplies from its island", [&] {
         a->current_capital = 20;
         GetProvince(1)->SetController(c, 0);
       }, true},
      {"A's replacement capital moved back to the mainland", [&] { a->current_capital = 2; }, true},
      {"C takes another tag", [&] {
         BreakGuaranteeEvent tag(CKQEVT_CHANGE_TAG, *c->GetTypedId());
         tag.Record().country = 10;
         c->OnChangeTag(&tag);
       }, true},
      {"C gone", [&] {
         // Its areas and their groups go with it: the world's tear-down frees only those of the
         // countries left.
         DestroyAreaGroups();
         // The areas are gathered first because removing one changes the list being walked.
         std::vector<CountryArea*> areas;
         for (auto* n = c->tracked_objects.GetHead(); n; n = n->next)
           if (!n->deleted) areas.push_back(TrackedArea(n->value));
         for (CountryArea* area : areas) {
           c->RemoveTrackedObject(area);
           delete area;
         }
         // The index is read from C itself, since the step before gave it another tag, and this
         // must happen before the erase below destroys the object.
         CountryTable[c->GetIndex()] = nullptr;
         std::erase_if(countries, [&](const std::unique_ptr<Country>& k) { return k.get() == c; });
         // C was put last into the list, so this drops exactly its pointer and the loops below no
         // longer touch it.
         all.pop_back();
         c = nullptr;
       }, true},
  };
  for (const Change& change : changes) {
    std::map<const Country*, std::string> before, hourly;
    for (Country* k : all) before[k] = Borders(*k);
    change.make();
    bool changed = false;
    // All hourly results are stored before the first full count, so that a full count cannot stand
    // in for an hourly one.
    for (Country* k : all) {
      k->UpdateBorderStatistics();
      hourly[k] = Borders(*k);
      changed = changed || hourly[k] != before[k];
    }
    for (Country* k : all) {
      k->RecomputeBorderStatistics();
      EXPECT_EQ(hourly[k], Borders(*k)) << change.what << ", country " << k->GetIndex();
    }
    std::string counted;
    for (Country* k : all) counted += "\n" + before[k] + "\n-> " + hourly[k];
    // Without this check a change that moved nothing would pass the comparison above unnoticed.
    EXPECT_EQ(changed, change.changesThem) << change.what << counted;
  }
  // The new tag's pictures stay loaded until let go.
  DeleteAllPalettes();
}

// An agreement counts the two parties' borders again only when what they are counted from moved
// on: after each, both stand as a count would leave them (a third country's wait for its hour).
TEST_F(CountrySupplyTest, AnAgreementLeavesTheBordersAsACountWould) {
  for (Country* k : {a, b, c}) k->RecomputeBorderStatistics();
  const std::vector<Country*> parties{a, c};
  a->national_provinces.AddTail(9);  // a core of A in C's province, not yet counted
  struct Case {
    const char* what;
    uint32_t action, reply;
  };
  // The declined trade comes twice: first with the new core still uncounted, then after province 9
  // has changed hands.
  for (const Case& k : {Case{"C's trade declined", 18, 1}, Case{"C yields to A's demand", 17, 2},
                        Case{"C's pact cancelled", 20, 0}, Case{"C's trade declined again", 18, 1}}) {
    EventDiplomatic event(CKQEVT_DIPLOMATIC_EVENT, *a->GetTypedId(), k.action, k.reply, 3, 1, 0, kNullId);
    EXPECT_EQ(a->OnDiplomaticEvent(&event), 3) << k.what;
    // Both parties are recorded before either is counted again, so the text shows what the
    // agreement itself left behind.
    std::map<const Country*, std::string> after;
    for (Country* x : parties) after[x] = Borders(*x);
    for (Country* x : parties) {
      x->RecomputeBorderStatistics();
      EXPECT_EQ(after[x], Borders(*x)) << k.what << ", country " << x->GetIndex();
    }
  }
  EXPECT_EQ(GetProvince(9)->owner, a) << "the demanded province changed hands";
  // With province 9 now A's own, its core there no longer makes a claim on country 3.
  EXPECT_EQ(a->claims[3], 0) << "A claims nothing of C any more";
}

TEST_F(CountrySupplyTest, TheWayToAnotherCapitalFollowsAlliancesAndControlFromDayToDay) {
  // C is at war with D, so A looks for a way to C's capital 9 over its side's land: B's 7 and 8.
  Country& d = MakeCountry(4);
  Country& neutral = MakeCountry(5);
  // The war is entered on both sides, and the at-war flags are then refreshed because they are
  // held apart from the relations.
  c->relations.Get(4).war = d.relations.Get(3).war = 1;
  c->relations.UpdateAtWarFlag();
  d.relations.UpdateAtWarFlag();
  // Each call stands for one day: it updates A's reach and returns the factor for C, country 3.
  auto reachOfC = [&] {
    a->UpdateReach();
    return a->per_country_factor[3];
  };
  EXPECT_FLOAT_EQ(reachOfC(), 1.0f) << "over an ally's land";
  // A second update without any change must keep the result and not lose it.
  EXPECT_FLOAT_EQ(reachOfC(), 1.0f) << "the next day, nothing changed";
  b->SetAlliance(nullptr);
  EXPECT_FLOAT_EQ(reachOfC(), 0.0f) << "B left the alliance";
  b->SetAlliance(&alliance);
  EXPECT_FLOAT_EQ(reachOfC(), 1.0f) << "B is back";
  // Only the controller changes here; B still owns province 7 and is still allied, so control
  // alone closes the way.
  GetProvince(7)->SetController(&neutral, 0);
  EXPECT_FLOAT_EQ(reachOfC(), 0.0f) << "a neutral holds the way";
  GetProvince(7)->SetController(b, 0);
  EXPECT_FLOAT_EQ(reachOfC(), 1.0f) << "B holds it again";
}

// A's convoy made and given its route by the events the convoy server answers with: flag 1 a
// supply convoy, 0 a resource convoy.
Convoy* MakeRoutedConvoy(Country& owner, uint32_t number, std::vector<uint16_t> route, uint8_t flag) {
  const TypedId id(4712, number);
  CreateConvoyEvent create(CKQEVT_CREATE_CONVOY, *owner.GetTypedId());
  create.Record().convoy = id;
  create.Record().startProvince = route.front();
  create.Record().endProvince = route.back();
  create.Record().flag = flag;
  owner.HandleEvent(&create);
  auto* convoy = dynamic_cast<Convoy*>(FindObject(id));
  if (!convoy) return nullptr;
  ConvoyPathEvent path(id, 0, route);
  convoy->HandleEvent(&path);
  return convoy;
}

void SendToConvoy(Convoy& convoy, uint16_t type, uint32_t value) {
  ConvoyEvent e(type, *convoy.GetTypedId());
  e.Record().convoy = *convoy.GetTypedId();
  e.Record().value = value;
  convoy.HandleEvent(&e);
}

// Where a draw of 24 a day through A's island 20 took the hour's share from.
std::string DrawnFrom(Country& a) {
  Province* island = GetProvince(20);
  const float home = a.supplies, pool = island->supplypool;
  if (!a.DrawSupplies(24.0f, 20, 1)) return "nothing";
  if (a.supplies < home && island->supplypool == pool) return "home";
  if (island->supplypool < pool && a.supplies == home) return "the island";
  return "both";
}

// A's island 20 lies beyond the sea 21 from 6; supplies stored there make it its own source.
TEST_F(CountrySupplyTest, ASupplyConvoyFromHomeFeedsTheIslandFromHomeWhileItHasItsRoute) {
  ASSERT_NE(AreaOf(20), AreaOf(1)) << "the island is an area of its own";
  a->supplies = 100.0f;
  GetProvince(20)->AddSupplyPool(100.0f);
  ASSERT_EQ(GetProvince(20)->supply_link, 20);
  EXPECT_EQ(DrawnFrom(*a), "the island") << "no convoy";

  Convoy* resources = MakeRoutedConvoy(*a, 1, {20, 21, 6}, 0);
  ASSERT_NE(resources, nullptr);
  EXPECT_TRUE(a->tracked_objects2.IsEmpty()) << "a resource convoy carries no supplies";
  EXPECT_EQ(DrawnFrom(*a), "the island");

  Convoy* supply = MakeRoutedConvoy(*a, 2, {6, 21, 20}, 1);
  ASSERT_NE(supply, nullptr);
  ASSERT_EQ(a->tracked_objects2.GetCount(), 1u);
  EXPECT_EQ(a->tracked_objects2.GetHead()->value, supply);
  const float consumedBefore = a->supplies_consumed;
  const float capitalTally = GetProvince(1)->supply_delivered_today;
  const float islandTally = GetProvince(20)->supply_delivered_today;
  const float before = a->supplies;
  EXPECT_EQ(DrawnFrom(*a), "home");
  EXPECT_FLOAT_EQ(before - a->supplies, 1.0f) << "the hour's share";
  EXPECT_FLOAT_EQ(a->supplies_consumed - consumedBefore, 1.0f);
  EXPECT_FLOAT_EQ(GetProvince(1)->supply_delivered_today - capitalTally, 24.0f) << "booked on the capital";
  EXPECT_FLOAT_EQ(GetProvince(20)->supply_delivered_today - islandTally, 24.0f) << "and on the landing";
  supply->transports = supply->escorts = 0;
  EXPECT_EQ(DrawnFrom(*a), "home") << "an emptied convoy still joins the two";

  // A second route of the same convoy is listed once.
  ConvoyPathEvent again(*supply->GetTypedId(), 0, std::vector<uint16_t>{6, 21, 20});
  supply->HandleEvent(&again);
  EXPECT_EQ(a->tracked_objects2.GetCount(), 1u);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool listed;
  };
  const Step steps[] = {
      {"it carries no supplies", [&] { SendToConvoy(*supply, CKQEVT_CONVOY_TOGGLE_SUPPLIES, 0); }, false},
      {"it carries them again", [&] { SendToConvoy(*supply, CKQEVT_CONVOY_TOGGLE_SUPPLIES, 1); }, true},
      {"its route is lost",
       [&] {
         ConvoyPathEvent none(*supply->GetTypedId(), 0, std::vector<uint16_t>{6});
         supply->HandleEvent(&none);
       },
       false},
      {"it has a route again",
       [&] {
         ConvoyPathEvent route(*supply->GetTypedId(), 0, std::vector<uint16_t>{6, 21, 20});
         supply->HandleEvent(&route);
       },
       true},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(a->tracked_objects2.GetCount(), step.listed ? 1u : 0u) << step.what;
    EXPECT_EQ(DrawnFrom(*a), step.listed ? "home" : "the island") << step.what;
  }

  // Cancelled, it leaves the list with its life.
  ConvoyEvent cancel(CKQEVT_CONVOY_CANCEL, *a->GetTypedId());
  cancel.Record().convoy = *supply->GetTypedId();
  a->HandleEvent(&cancel);
  EXPECT_EQ(FindObject(TypedId(4712, 2)), nullptr);
  EXPECT_TRUE(a->tracked_objects2.IsEmpty());
  EXPECT_EQ(DrawnFrom(*a), "the island");
}

TEST_F(CountrySupplyTest, AConvoyJoinsOnlyTheAreasOfItsTwoEnds) {
  a->supplies = 100.0f;
  GetProvince(20)->AddSupplyPool(100.0f);
  Land(30, a);  // A's second island, linked to nothing
  ASSERT_TRUE(AreaOf(30) && AreaOf(30) != AreaOf(20));
  struct Case {
    const char* what;
    std::vector<uint16_t> route;
    const char* from;
  };
  const Case cases[] = {
      {"home to the island", {6, 21, 20}, "home"},
      {"the island home", {20, 21, 6}, "home"},
      {"home to the other island", {6, 21, 30}, "the island"},
      {"the other island to the island", {30, 21, 20}, "the island"},
  };
  uint32_t number = 10;
  for (const Case& k : cases) {
    Convoy* convoy = MakeRoutedConvoy(*a, number++, k.route, 1);
    ASSERT_NE(convoy, nullptr) << k.what;
    EXPECT_EQ(DrawnFrom(*a), k.from) << k.what;
    a->convoys.Remove(convoy);
    delete convoy;
    EXPECT_TRUE(a->tracked_objects2.IsEmpty()) << k.what << ": its end takes it off the list";
  }
  // An end moved to an id that names no province joins nothing.
  Convoy* convoy = MakeRoutedConvoy(*a, number++, {6, 21, 20}, 1);
  ASSERT_NE(convoy, nullptr);
  SendToConvoy(*convoy, CKQEVT_CONVOY_SET_END, 60000);
  EXPECT_EQ(DrawnFrom(*a), "the island");
}

TEST_F(CountrySupplyTest, TheSessionsTallyFlagLetsTheTalliesCountAtAnyHour) {
  GameTimer timer;
  ScopedService<GameTimer> clock{TheGameTimer, &timer};
  static GameFacts facts;
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, +[]() -> GameFacts* { return &facts; }};
  a->supplies = 100.0f;
  struct Case {
    int32_t hour;
    uint8_t flag;
    float booked;
  };
  for (const Case k : {Case{0, 0, 24.0f}, Case{5, 0, 0.0f}, Case{5, 1, 24.0f}, Case{0, 1, 24.0f}}) {
    timer.date = GameDate(k.hour, 3, 2, 1936);
    facts.tally = k.flag;
    Province* capital = GetProvince(1);
    capital->supply_delivered_today = 0.0f;
    const float before = a->supplies;
    EXPECT_TRUE(a->DrawSupplies(24.0f, 4, 1));
    EXPECT_FLOAT_EQ(before - a->supplies, 1.0f) << "the draw itself is the same at every hour";
    EXPECT_FLOAT_EQ(capital->supply_delivered_today, k.booked) << "hour " << k.hour << ", flag " << int(k.flag);
  }
  facts.tally = 0;
}

}  // namespace
