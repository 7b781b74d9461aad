// The 1936 sample's war-year events, read from the scenario and carried out for their country
// on the machine with authority: Memel goes back to the Reich in March 1939, Vilnius to
// Lithuania in October, the Leningrad district takes the field before the winter war, and the renewed
// wars are asked again after a refusal. Japan's war in China has a land road: its army in
// Manchukuo stands on the Chinese border, in the land of an ally. Spain's civil war runs from
// July 1936 to the spring of 1939.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RunningScenario1936.h"
#include "data/EventAction.h"
#include "core/NamedCounter.h"
#include "country/RevoltDefinition.h"
#include "data/Globals.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "world/Geography.h"

namespace {

class WarEvents1936 : public sampletest::RunningScenario1936 {
 protected:
  void SetUp() override {
    eventService.emplace(TheEventDatabase, &events);
    sampletest::RunningScenario1936::SetUp();
  }
  void TearDown() override {
    if (ownFlags) TheGlobals->DeleteFlags();
    sampletest::RunningScenario1936::TearDown();
    eventService.reset();
  }

  GameEvent& Event(uint32_t id) {
    GameEvent* e = events.FindEvent(id);
    if (!e) throw std::runtime_error("no event " + std::to_string(id));
    return *e;
  }
  // The land provinces of the named areas that the country holds at the start, in id order.
  std::vector<Province*> InAreas(std::initializer_list<const char*> areas, const char* tag) {
    std::vector<Province*> out;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      if (!p || p->IsSea() || p->owner != Tagged(tag)) continue;
      const char* name = GetAreaName(p->area);
      for (const char* area : areas)
        if (name && std::strcmp(name, area) == 0) out.push_back(p);
    }
    return out;
  }
  bool Triggered(GameEvent& e, const char* tag) {
    e.firingCountry = Tagged(tag);
    return e.EvaluateTrigger();
  }
  // The action's commands that may be carried out now, for the event's country.
  size_t ValidCommands(GameEvent& e, int action) {
    e.ResolveOperands(action);
    size_t valid = 0;
    for (auto* n = e.actions[action].commands.GetHead(); n; n = n->next) valid += e.IsCommandValid(*n->value);
    return valid;
  }

  // Germany's pact with Moscow, signed as its event signs it: the protocol's flag is set, the
  // global flags made as a game makes them at its start.
  void SignThePact() {
    if (!TheGlobals->GetFlags()) {
      TheGlobals->CreateFlags();
      ownFlags = true;
    }
    GameEvent& pact = Event(2008);
    ASSERT_TRUE(Triggered(pact, "GER"));
    pact.actions[0].commands.Execute(Tagged("GER"), &pact, pact.GetProvinceOwner());
    scheduler.RunAll();
    scheduler.SendOutgoing();
    ASSERT_TRUE(TheGlobals->GetFlags()->IsSet("secret_protocol"));
  }

  EventDatabase events;
  std::optional<ScopedService<EventDatabase>> eventService;
  bool ownFlags = false;
};

TEST_F(WarEvents1936, MemelGoesBackToTheReich) {
  GameEvent& memel = Event(2049);
  Country* germany = Tagged("GER");
  Country* lithuania = Tagged("LIT");
  ASSERT_TRUE(germany && lithuania);
  const std::vector<Province*> land = InAreas({"Memel"}, "LIT");
  ASSERT_FALSE(land.empty());
  EXPECT_EQ(memel.country, static_cast<int32_t>(lithuania->GetIndex()));
  EXPECT_EQ(memel.dateAsRead.year, 1939);
  // Asked of Kaunas while it holds the land and is at peace with Germany.
  EXPECT_TRUE(Triggered(memel, "LIT"));
  land.front()->SetController(germany, 0);
  EXPECT_FALSE(Triggered(memel, "LIT"));
  land.front()->SetController(lithuania, 0);
  ASSERT_TRUE(Triggered(memel, "LIT"));
  ASSERT_EQ(ValidCommands(memel, 0), memel.actions[0].commands.GetCount());
  memel.actions[0].commands.Execute(lithuania, &memel, memel.GetProvinceOwner());
  scheduler.RunAll();
  scheduler.SendOutgoing();
  for (const Province* p : land) {
    EXPECT_EQ(p->owner, germany) << p->GetId();
    EXPECT_EQ(p->controller, germany) << p->GetId();
  }
}

// Once the pact's protocol is signed and the Red Army holds Vilnius, the city goes to Kaunas
// with its land; the rest of the Grodno land stays where it was.
TEST_F(WarEvents1936, VilniusGoesToLithuaniaFromTheSovietHand) {
  Country* soviet = Tagged("SOV");
  Country* poland = Tagged("POL");
  Country* lithuania = Tagged("LIT");
  ASSERT_TRUE(soviet && poland && lithuania);
  ASSERT_NO_FATAL_FAILURE(SignThePact());
  std::vector<Province*> grodno = InAreas({"Grodno"}, "POL");
  ASSERT_GE(grodno.size(), 2u);
  Province* vilnius = grodno.front();
  for (Province* p : grodno)
    if (p->city_point.x > vilnius->city_point.x) vilnius = p;
  GameEvent& handOver = Event(2058);
  EXPECT_EQ(handOver.country, static_cast<int32_t>(soviet->GetIndex()));
  EXPECT_FALSE(Triggered(handOver, "SOV")) << "asked while Poland holds the city";
  vilnius->SetController(soviet, 0);
  ASSERT_TRUE(Triggered(handOver, "SOV"));
  ASSERT_EQ(ValidCommands(handOver, 0), handOver.actions[0].commands.GetCount());
  handOver.actions[0].commands.Execute(soviet, &handOver, handOver.GetProvinceOwner());
  scheduler.RunAll();
  scheduler.SendOutgoing();
  EXPECT_EQ(vilnius->owner, lithuania);
  EXPECT_EQ(vilnius->controller, lithuania);
  for (const Province* p : grodno)
    if (p != vilnius) {
      EXPECT_EQ(p->controller, poland) << p->GetId();
    }
  EXPECT_FALSE(Triggered(handOver, "SOV")) << "asked again once Lithuania holds it";
}

// Days before the winter war the Leningrad district puts seven divisions in the field in two
// armies, each in Soviet land; without them the Red Army is still on its way from Poland when
// the war begins.
TEST_F(WarEvents1936, TheLeningradDistrictTakesTheFieldBeforeTheWinterWar) {
  Country* soviet = Tagged("SOV");
  ASSERT_NE(soviet, nullptr);
  GameEvent& mobilisation = Event(2057);
  EXPECT_FALSE(Triggered(mobilisation, "SOV")) << "asked before the pact's protocol";
  ASSERT_NO_FATAL_FAILURE(SignThePact());
  const auto divisions = [&] {
    int n = 0;
    for (const ListNode<Unit*>* u = soviet->units.GetHead(); u; u = u->next)
      if (const Unit* unit = u->deleted ? nullptr : u->value;
          unit && unit->IsLand() && unit->GetProvince() && unit->GetProvince()->controller == soviet)
        n += static_cast<int>(unit->divisions.GetCount());
    return n;
  };
  const int before = divisions();
  ASSERT_TRUE(Triggered(mobilisation, "SOV"));
  ASSERT_EQ(ValidCommands(mobilisation, 0), mobilisation.actions[0].commands.GetCount());
  mobilisation.actions[0].commands.Execute(soviet, &mobilisation, mobilisation.GetProvinceOwner());
  scheduler.RunAll();
  scheduler.SendOutgoing();
  EXPECT_EQ(divisions() - before, 7);
}

// A war that ends in a separate peace, or that the computer declines to take up again, is asked
// for again after the event's offset: an answer, even a refusal, does not close the event.
TEST_F(WarEvents1936, TheRenewedWarsAreAskedAgainAfterARefusal) {
  for (auto [id, tag] : {std::pair{2034u, "SOV"}, std::pair{2035u, "JAP"}}) {
    GameEvent& e = Event(id);
    EXPECT_GT(e.offset, 0) << id;
    e.firingCountry = Tagged(tag);
    e.ChooseAction(1);
    EXPECT_FALSE(events.GetHistory().Contains(e.GetId())) << id << " was closed by its refusal";
  }
}

// Without it Japan's whole army stands on its islands, its King draws no front against China
// and the war of 1937 stands still after the first landings.
TEST_F(WarEvents1936, JapansArmyInManchukuoStandsOnTheChineseBorderAmongFriends) {
  Country* japan = Tagged("JAP");
  Country* manchukuo = Tagged("MAN");
  Country* china = Tagged("CHI");
  ASSERT_TRUE(japan && manchukuo && china);
  ASSERT_NE(TheGlobals, nullptr);
  bool allies = false;
  for (auto it = TheGlobals->alliances.Begin(); it.IsValid(); it.Next())
    if (const CountryGroup* g = it.Get(); g && g->IsMember(japan->GetIndex()) && g->IsMember(manchukuo->GetIndex()))
      allies = true;
  EXPECT_TRUE(allies) << "Japan and Manchukuo are allies";
  int onTheBorder = 0;
  for (const ListNode<Unit*>* n = japan->units.GetHead(); n; n = n->next) {
    const Unit* u = n->deleted ? nullptr : n->value;
    const Province* at = u && u->IsLand() ? u->GetProvince() : nullptr;
    if (!at || at->controller != manchukuo) continue;
    if (at->BordersControlledBy(china)) onTheBorder += static_cast<int>(u->divisions.GetCount());
  }
  EXPECT_GE(onTheBorder, 4) << "Japanese divisions in Manchukuo on the Chinese border";
}

// The generals' rising of July 1936 splits Spain: the Republic comes into play with Madrid,
// Barcelona and Valencia, at war with the rebels, who govern from the north-west, and both raise
// their armies; the war is over in the spring of 1939, when whatever the Republic still holds
// goes to Spain.
TEST_F(WarEvents1936, TheSpanishCivilWarSplitsSpainAndEndsIn1939) {
  Country* spain = Tagged("SPA");
  ASSERT_NE(spain, nullptr);
  const uint32_t republic = FindCountryByTag("SPR");
  ASSERT_EQ(CountryTable[republic], nullptr) << "the Republic is in play before the rising";
  const uint32_t madrid = spain->capital;
  LoadRevoltDefinitions();  // the Republic's provinces: its record in the revolt table
  RunWholeHours();          // the province's own events: the rebels' new capital
  GameEvent& rising = Event(2050);
  EXPECT_EQ(rising.country, static_cast<int32_t>(spain->GetIndex()));
  EXPECT_EQ(rising.dateAsRead.year, 1936);
  EXPECT_EQ(rising.dateAsRead.month, 6);  // July
  ASSERT_TRUE(Triggered(rising, "SPA"));
  ASSERT_EQ(ValidCommands(rising, 0), rising.actions[0].commands.GetCount());
  rising.actions[0].commands.Execute(spain, &rising, rising.GetProvinceOwner());
  scheduler.RunAll();
  scheduler.SendOutgoing();
  Country* reds = CountryTable[republic];
  ASSERT_NE(reds, nullptr) << "no Republic after the rising";
  EXPECT_TRUE(spain->IsAtWarWith(republic));
  EXPECT_EQ(GetProvince(madrid)->controller, reds) << "Madrid";
  EXPECT_NE(spain->capital, madrid);
  EXPECT_EQ(GetProvince(spain->capital)->controller, spain) << "the rebels' capital";
  int points[2] = {0, 0};  // the great cities each side holds
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (const Province* p = GetProvince(id); p && p->points > 0 && (p->controller == spain || p->controller == reds))
      ++points[p->controller == reds];
  EXPECT_GE(points[0], 2) << "cities of the rebels";
  EXPECT_GE(points[1], 3) << "cities of the Republic";
  EXPECT_FALSE(Triggered(rising, "SPA")) << "a second rising";
  // Each side raises its armies in the days after, in its own land: six divisions for the rebels,
  // nine for the Republic.
  for (auto [id, side, raised] : {std::tuple{2053u, spain, 6}, std::tuple{2054u, reds, 9}}) {
    GameEvent& armies = Event(id);
    armies.firingCountry = side;
    ASSERT_TRUE(armies.EvaluateTrigger()) << id;
    armies.actions[0].commands.Execute(side, &armies, armies.GetProvinceOwner());
    scheduler.RunAll();
    scheduler.SendOutgoing();
    int divisions = 0;
    for (const ListNode<Unit*>* n = side->units.GetHead(); n; n = n->next)
      if (const Unit* u = n->deleted ? nullptr : n->value; u && u->IsLand() && u->GetProvince() &&
                                                            u->GetProvince()->controller == side)
        divisions += static_cast<int>(u->divisions.GetCount());
    EXPECT_EQ(divisions, raised) << side->tag;
  }

  GameEvent& end = Event(2051);
  EXPECT_EQ(end.dateAsRead.year, 1939);
  ASSERT_TRUE(Triggered(end, "SPA"));
  ASSERT_EQ(ValidCommands(end, 0), end.actions[0].commands.GetCount());
  std::vector<uint32_t> held;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (const Province* p = GetProvince(id); p && p->controller == reds) held.push_back(id);
  ASSERT_FALSE(held.empty());
  end.actions[0].commands.Execute(spain, &end, end.GetProvinceOwner());
  scheduler.RunAll();
  scheduler.SendOutgoing();
  EXPECT_EQ(CountryTable[republic], nullptr) << "the Republic is still in play";
  for (uint32_t id : held) EXPECT_EQ(GetProvince(id)->controller, spain) << id;
}

}  // namespace
