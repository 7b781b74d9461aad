#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "military/ScriptTestSupport.h"
#include "platform/ErrorPrompt.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/RelationFlags.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "support/ListedTreaty.h"
#include "support/ScopedService.h"
#include "world/Province.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

// ENG, FRA, GER and HOL by their indexes in the tag table.
constexpr uint32_t kA = 1, kB = 2, kC = 3, kD = 4;

class DiplomaticRecordsTest : public qortest::ScriptTest {
 protected:
  // The id registries and the province array come first, since the Globals, the countries and
  // their records are built on top of them.
  void SetUp() override {
    ScriptTest::SetUp();
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(16);
    timer.date = GameDate(0, 0, 0, 1940);
    timerScope.emplace(TheGameTimer, &timer);
    globals = std::make_unique<Globals>();
    globalsScope.emplace(TheGlobals, globals.get());
    for (uint32_t i : {kA, kB, kC, kD}) Make(i);
    // Answering Ignore lets a load go on after a complaint, and the texts are kept for the test to
    // check. The handler captures the fixture, so TearDown has to remove it before the fixture
    // goes.
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  // Each scope ends before the object it publishes is freed, so no global pointer is left on a
  // dead object. The registries go after the records that use them, and the worth query is cleared
  // so that one test's fixed worths do not reach the next.
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    globalsScope.reset();
    globals.reset();
    for (auto& slot : slots) slot.reset();
    for (auto& c : countries) c.reset();
    timerScope.reset();
    DestroyProvinceArray();
    DestroyIdRegistries();
    InstallProvinceWorthQuery(nullptr);
    ScriptTest::TearDown();
  }
  void Make(uint32_t i) {
    countries[i] = std::make_unique<Country>(i);
    slots[i].emplace(CountryTable[i], countries[i].get());
  }
  // Takes a country out of the world in the middle of a test. The table slot is given up first, so
  // the table does not point at the freed country.
  void Drop(uint32_t i) {
    slots[i].reset();
    countries[i].reset();
  }
  Country& C(uint32_t i) { return *countries[i]; }
  // The group comes back without an owner: the test must wrap it or hand it to a war or to the
  // Globals' list. The first member listed is its leader.
  static CountryGroup* Group(uint8_t kind, std::initializer_list<uint32_t> members) {
    auto* g = new CountryGroup(kNullId, kind);
    for (uint32_t m : members) g->GetMembers().AddTail(m);
    return g;
  }
  // Calls the handler directly, with no queue between, and gives back its code. In these tests 3
  // comes back when an alliance was dissolved and 0 when there was none to dissolve.
  int Offer(uint16_t type) {
    SimpleEvent event(type, kBroadcastId);
    return globals->HandleEvent(&event);
  }

  GameTimer timer;
  std::unique_ptr<Globals> globals;
  // Indexed by country like the tag table, from 1 to 4; slot 0 stays empty.
  std::unique_ptr<Country> countries[5];
  std::vector<std::string> prompts;
  // Open to the tests because one of them replaces the Globals halfway and must publish the new
  // object itself.
  std::optional<ScopedService<Globals>> globalsScope;

 private:
  std::optional<ScopedService<GameTimer>> timerScope;
  std::optional<ScopedService<Country>> slots[5];
};

TEST_F(DiplomaticRecordsTest, RelationsReadUnclampedDriftEverySixthDayAndSaveOnlyWhatCounts) {
  // The last brace closes the block that Load takes to be open already. FRA's 250 is stored as
  // read and clamped only by the getter, its non_aggression is not taken over, and the
  // expeditionary flag lands in the country's own table under GER's index.
  ASSERT_EQ(C(kA).relations.Load(Reader("relation = { tag = FRA value = 250 non_aggression = yes }\n"
                                        "relation = { tag = GER value = 50 dont_want_exp_forces = yes }\n"
                                        "other = { a = b }\n}\n")),
            0);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kB).value, 250.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kB).GetValue(), 200.0f);
  EXPECT_EQ(C(kA).relations.Get(kB).nonAggression, 0);
  EXPECT_EQ(C(kA).dont_want_exp_forces[kC], 1);

  // Same ideology everywhere: target 80; factors at interventionism 5 are 1.
  for (uint32_t i : {kA, kB}) C(i).policy->sliders[kSliderInterventionism] = 5;
  // On days divisible by six the value moves one point towards 80: 85 falls to 84, 70 rises to 71
  // and 80 rests. Day 5 leaves 85 alone.
  struct Case {
    int8_t day;
    float from, to;
  } cases[] = {{5, 85, 85}, {0, 85, 84}, {6, 70, 71}, {12, 80, 80}, {18, 85, 84}, {24, 70, 71}};
  for (const Case& c : cases) {
    timer.date.day = c.day;
    C(kA).relations.Get(kB).value = c.from;
    SimpleEvent day(CKQEVT_TIMER_DAY, kBroadcastId);
    C(kA).HandleEvent(&day);
    EXPECT_FLOAT_EQ(C(kA).relations.Get(kB).value, c.to) << "day " << int(c.day) << " from " << c.from;
  }

  // A date alone does not make a relation worth saving, so HOL must be missing from the text,
  // while FRA still has a value to write.
  Relation& onlyDate = C(kA).relations.Get(kD);
  onlyDate.Reset();
  onlyDate.date = GameDate(0, 0, 0, 1939);
  C(kA).relations.Get(kC).Reset();
  const std::string written = WrittenAndReleased(C(kA).relations.Save());
  EXPECT_EQ(written.find("HOL"), std::string::npos) << written;
  EXPECT_NE(written.find("FRA"), std::string::npos) << written;
}

// The game's start steps the relations on a sixth day when a scenario begins; a saved game
// had that day's step before it was saved, so loading it again and again changes nothing.
TEST_F(DiplomaticRecordsTest, AGameStartStepsTheRelationsOnASixthDayOnlyWhenItIsNoSavedGame) {
  for (uint32_t i : {kA, kB}) C(i).policy->sliders[kSliderInterventionism] = 5;
  struct Case {
    bool saved;
    int8_t day;
    float after[3];  // after each of three starts
  } cases[] = {{false, 6, {71.0f, 72.0f, 73.0f}},
               {true, 6, {70.0f, 70.0f, 70.0f}},
               {true, 0, {70.0f, 70.0f, 70.0f}},
               {false, 5, {70.0f, 70.0f, 70.0f}}};
  for (const Case& c : cases) {
    ScenarioHeader header;
    header.saved = c.saved ? 1 : 0;
    ScopedService<ScenarioHeader> headerScope(TheScenarioHeader, &header);
    timer.date.day = c.day;
    C(kA).relations.Get(kB).value = 70.0f;
    // The value is not set back between starts, so a step taken at each one would add up, as in
    // the first case: 71, 72, 73.
    for (float expected : c.after) {
      SimpleEvent start(CKQEVT_GAME_STARTED, kBroadcastId);
      C(kA).HandleEvent(&start);
      EXPECT_FLOAT_EQ(C(kA).relations.Get(kB).value, expected) << (c.saved ? "saved game" : "scenario") << " day "
                                                                 << int(c.day);
    }
  }
}

TEST_F(DiplomaticRecordsTest, WarScoresGuardEmptySidesCapitalsAndTheClamp) {
  // Every province is worth 10 to everyone, which keeps the shares below easy to follow.
  InstallProvinceWorthQuery([](uint32_t, uint32_t) { return 10.0f; });
  War war(kNullId);
  war.SetAttackers(Group(CountryGroup::kWarSide, {kA}));
  war.SetDefenders(Group(CountryGroup::kWarSide, {kB}));
  // B owns nothing yet. The enemy's total is then 1 and not 0, so it can still serve as a divisor,
  // and the score is 0.
  EXPECT_EQ(war.GetWarScore(kA, 0, 0, true), 0);
  EXPECT_FLOAT_EQ(war.statistics.enemyTotalValue, 1.0f) << "an enemy without provinces";

  Province* p = GetProvince(3);
  Province* q = GetProvince(4);
  for (Province* prov : {p, q}) {
    prov->owner = &C(kB);
    C(kB).owned_provinces.AddTail(prov == p ? 3u : 4u);
  }
  p->controller = &C(kA);
  q->controller = &C(kB);
  C(kB).capital = 3;
  // Half the enemy's worth (50) and its capital (20).
  EXPECT_EQ(war.GetWarScore(kA, 0, 0, false), 70);
  q->controller = &C(kA);
  EXPECT_EQ(war.GetWarScore(kA, 0, 0, false), 100) << "130 is reported as 100";
  // The same war seen from the losing side gives the same figure with its sign turned.
  EXPECT_EQ(war.GetWarScore(kB, 0, 0, false), -100);

  WarSide& side = war.attackerScores;
  // Writing the cells directly goes past the cap of SetScore, which is how 120 gets in.
  side.GetRow(kA).cells[kB] = 120;
  side.GetRow(kC).cells[kB] = 7;
  side.GetRow(kB).cells[kC] = 120;
  // The first argument receives the scores of the second: D takes over B's row, and in the other
  // rows the score against B is copied to the one against D.
  side.CopyCountry(kD, kB);
  EXPECT_EQ(side.GetRow(kD).cells[kC], 120) << "the row is copied as it is";
  EXPECT_EQ(side.GetRow(kA).cells[kD], 95) << "the column is kept within 95";
  EXPECT_EQ(side.GetRow(kC).cells[kD], 7);
  // A's row now holds 120 against B and 95 against D. The sum, 215, is divided by the number of
  // defenders, here one.
  EXPECT_EQ(war.GetAttackerScore(kA, 0), 215) << "a member's sum over the one defender";

  // Without defenders there is no count to divide by, so the 9 must come back undivided.
  War empty(kNullId);
  empty.attackerScores.GetRow(kA).cells[kB] = 9;
  EXPECT_EQ(empty.GetAttackerScore(kA, 0), 9) << "no other side: the sum stands";
}

TEST_F(DiplomaticRecordsTest, AWarWithoutBothSidesPromptsAndIsKept) {
  War war(kNullId);
  // The missing defenders raise one prompt, but the load still succeeds and the attackers stay.
  // The war also has an id of its own, though neither the constructor nor the text gave it one.
  ASSERT_EQ(war.Load(Reader("date = { year = 1939 } attackers = { participant = { ENG } }\n}\n")), 0);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("War specified without both attacker and defender "), std::string::npos);
  EXPECT_EQ(war.GetAttackers()->GetLeader(), kA);
  EXPECT_FALSE(war.GetTypedId()->IsNull());
  // An unknown tag is no matter for a prompt: it throws.
  EXPECT_THROW(war.Load(Reader("attackerscore = { ZZZ = { FRA = 1 } }\n}\n")), std::runtime_error);
}

TEST_F(DiplomaticRecordsTest, GroupsNeedTwoMembersUnlessStandingAndDissolveOnePerEvent) {
  // An alliance of one does not count as having a member until an offer is pending, which keeps it
  // alive while the answer is awaited. A war side counts with one member from the start.
  std::unique_ptr<CountryGroup> single(Group(CountryGroup::kAlliance, {kA}));
  EXPECT_FALSE(single->IsMember(kA));
  single->pendingOffers = 1;
  EXPECT_TRUE(single->IsMember(kA));
  std::unique_ptr<CountryGroup> side(Group(CountryGroup::kWarSide, {kA}));
  EXPECT_TRUE(side->IsMember(kA));

  globals->CreateFactions();
  globals->axis->GetMembers().AddTail(kC);
  globals->alliances.AddTail(globals->axis);
  CountryGroup* first = Group(CountryGroup::kAlliance, {kA});
  CountryGroup* second = Group(CountryGroup::kAlliance, {kB});
  globals->alliances.AddTail(first);
  globals->alliances.AddTail(second);
  C(kA).SetAlliance(first);
  // The list is worked from its end, one alliance for each event: second goes first, and A keeps
  // its pointer until the next event removes first and clears it.
  EXPECT_EQ(Offer(CKQEVT_TIMER_HOUR), 3);
  EXPECT_EQ(globals->alliances.GetCount(), 2u);
  EXPECT_EQ(C(kA).alliance, first) << "one alliance per event";
  EXPECT_EQ(Offer(CKQEVT_TIMER_HOUR), 3);
  EXPECT_EQ(globals->alliances.GetCount(), 1u);
  EXPECT_EQ(C(kA).alliance, nullptr);
  EXPECT_EQ(Offer(CKQEVT_TIMER_HOUR), 0) << "the one-member axis stays";
  EXPECT_EQ(globals->alliances.GetHead()->value, globals->axis);

  // Tags may be parted by blanks or commas, and the repeated ENG is dropped, which leaves two
  // members with ENG leading.
  for (const char* text : {"participant = { ENG FRA ENG }\n}\n", "participant = { ENG, FRA ENG }\n}\n"}) {
    CountryGroup g(kNullId, CountryGroup::kAlliance);
    ASSERT_EQ(g.Load(Reader(text)), 0) << text;
    ASSERT_EQ(g.GetMembers().GetCount(), 2u) << text;
    EXPECT_EQ(g.GetLeader(), kA);
  }
  CountryGroup g(kNullId, CountryGroup::kAlliance);
  EXPECT_THROW(g.Load(Reader("participant = { ENG 12 }\n}\n")), std::runtime_error);
  const std::string plain = WrittenAndReleased(g.Save());
  EXPECT_EQ(plain.find("name"), std::string::npos);
  EXPECT_EQ(plain.find("exception"), std::string::npos);
}

TEST_F(DiplomaticRecordsTest, TreatiesExpireAfterTheirDateAndSaveOnlyWhatDiffers) {
  // A peace runs eighteen months from the timer's date: month 0 of 1940 gives month 6 of 1941.
  auto* peace = new Treaty(NewTypedId());
  peace->Init(Treaty::kPeace);
  peace->first = kA;
  peace->second = kB;
  AddTreaty(peace);
  EXPECT_EQ(peace->expiryDate, GameDate(0, 0, 6, 1941));
  // A treaty ends only when the date is past its expiry: at hour 0 of that day it still stands,
  // and one hour later it is gone.
  timer.date = GameDate(0, 0, 6, 1941);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(globals->treaties.GetCount(), 1u) << "on the day itself";
  timer.date.hour = 1;
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(globals->treaties.GetCount(), 0u);

  Treaty trade(kNullId);
  trade.Init(Treaty::kTrade);
  // The first country fills the first place and each later one overwrites the second, so GER
  // replaces FRA. The efficiency is written only once it differs from the value Init gave it.
  ASSERT_EQ(trade.Load(Reader("country = ENG country = FRA country = GER type = trade oil = -2.5\n}\n")), 0);
  EXPECT_EQ(trade.first, kA);
  EXPECT_EQ(trade.second, kC);
  std::string written = WrittenAndReleased(trade.Save());
  EXPECT_EQ(written.find("efficiency"), std::string::npos) << written;
  trade.efficiency = 0.8f;
  written = WrittenAndReleased(trade.Save());
  EXPECT_NE(written.find("efficiency"), std::string::npos) << written;

  InstallProvinceWorthQuery([](uint32_t province, uint32_t) { return province == 5 ? 10.6f : 5.9f; });
  Peace offer(kNullId);
  offer.AddProvince(5, kA);
  offer.AddProvince(6, kA);
  offer.puppet = offer.access = 1;
  EXPECT_EQ(offer.CalculateValue(), 105);
}

TEST_F(DiplomaticRecordsTest, PeaceOffersKeepAtMostTheirTableAndRefuseBadProvinces) {
  // The 2700 entries are more than the table takes. The surplus is dropped without failing the
  // load, and a repeated province takes a place each time.
  std::string many = "provinces = { ";
  for (int i = 0; i < 2700; ++i) many += "5 ";
  many += "}\n}\n";
  auto offer = std::make_unique<Peace>(kNullId);
  ASSERT_EQ(offer->Load(Reader(many)), 0);
  EXPECT_EQ(offer->provinceCount, Peace::kMaxProvinces);
  EXPECT_THROW(offer->Load(Reader("provinces = { 2608 }\n}\n")), std::runtime_error);
  EXPECT_EQ(offer->Load(Reader("provinces = { 1 2")), -1) << "the end of input stops";
}

TEST_F(DiplomaticRecordsTest, OneEventExpiresDropsAndDissolvesWithoutWalkingFreedRecords) {
  qortest::ListedTreaty(Treaty::kPeace, kA, kB)->expiryDate = GameDate(0, 0, 0, 1939);
  qortest::ListedTreaty(Treaty::kNonAggression, kA, kC)->expiryDate = GameDate(0, 0, 0, 1939);
  qortest::ListedTreaty(Treaty::kTrade, kB, kD);
  qortest::ListedTreaty(Treaty::kTrade, kA, kC);
  CountryGroup* alliance = Group(CountryGroup::kAlliance, {kC, kD});
  globals->alliances.AddTail(alliance);
  C(kC).SetAlliance(alliance);
  C(kD).SetAlliance(alliance);
  Drop(kD);
  EXPECT_EQ(Offer(CKQEVT_TIMER_TICK_LOOP), 3);
  ASSERT_EQ(globals->treaties.GetCount(), 1u);
  EXPECT_EQ(globals->treaties.GetHead()->value->first, kA);
  EXPECT_EQ(C(kA).relations.Get(kC).trade, 1);
  EXPECT_EQ(C(kA).relations.Get(kC).nonAggression, 0);
  EXPECT_TRUE(globals->alliances.IsEmpty());
  EXPECT_EQ(C(kC).alliance, nullptr);
}

// The tick loop works a trade agreement's efficiency out of the two countries' reach and ends
// a treaty past its date. Ticks that find nothing changed are spared the walk: a change of
// reach, a new treaty and a date past an expiry must each still be seen at the next tick.
TEST_F(DiplomaticRecordsTest, TheTickLoopSeesEachChangeOfReachTreatiesAndDate) {
  timer.date = GameDate(0, 0, 0, 1940);
  C(kA).per_country_factor[kB] = 0.6f;
  C(kB).per_country_factor[kA] = 0.8f;
  Treaty* ab = qortest::ListedTreaty(Treaty::kTrade, kA, kB);
  qortest::ListedTreaty(Treaty::kNonAggression, kA, kC)->expiryDate = GameDate(0, 5, 0, 1940);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_FLOAT_EQ(ab->efficiency, 0.7f);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_FLOAT_EQ(ab->efficiency, 0.7f) << "nothing changed";

  // Without a supply capital A reaches nobody: its own factors all fall to 0.
  C(kA).UpdateReach();
  ASSERT_EQ(C(kA).per_country_factor[kB], 0.0f);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_FLOAT_EQ(ab->efficiency, 0.4f) << "the reach changed";
  C(kA).UpdateReach();
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_FLOAT_EQ(ab->efficiency, 0.4f) << "the same reach worked out again";

  // A new agreement while the reach stands: C reaches A fully, A reaches nobody.
  Treaty* ca = qortest::ListedTreaty(Treaty::kTrade, kC, kA);
  ASSERT_FLOAT_EQ(ca->efficiency, 1.0f);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_FLOAT_EQ(ca->efficiency, 0.5f) << "a treaty added since the last tick";

  timer.date = GameDate(0, 5, 0, 1940);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(globals->treaties.GetCount(), 3u) << "on the pact's last day";
  timer.date.hour = 1;
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(globals->treaties.GetCount(), 2u) << "past the pact's date";
  EXPECT_EQ(C(kA).relations.Get(kC).nonAggression, 0);
  EXPECT_EQ(C(kA).relations.Get(kC).trade, 1);
}

TEST_F(DiplomaticRecordsTest, GlobalDataWithEveryRecordKindRoundTrips) {
  const std::string text =
      "treaty = { id = { type = 4712 id = 90 } type = non_aggression country = ENG country = FRA "
      "startdate = { year = 1939 } expirydate = { year = 1941 } efficiency = 0.5 cancel = no }\n"
      "axis = { id = { type = 4712 id = 91 } name = \"Pact\" defensive = no participant = { GER } }\n"
      "alliance = { id = { type = 4712 id = 92 } defensive = yes exception = HOL participant = { ENG, FRA } }\n"
      "war = { id = { type = 4712 id = 93 } date = { year = 1939 } enddate = { year = 1949 }\n"
      "  attackerscore = { GER = { ENG = 3 FRA = 1 } }\n"
      "  attackers = { id = { type = 4712 id = 94 } defensive = no participant = { GER } }\n"
      "  defenders = { id = { type = 4712 id = 95 } defensive = no participant = { ENG FRA } } }\n"
      "}\n";
  ASSERT_EQ(globals->ReadGlobals(Reader(text)), 0);
  EXPECT_EQ(globals->treaties.GetCount(), 1u);
  // The axis is kept in the same list as the alliance, hence two.
  EXPECT_EQ(globals->alliances.GetCount(), 2u);
  ASSERT_EQ(globals->wars.GetCount(), 1u);
  // A country as second argument picks the score against it alone: 3 against ENG, not a figure
  // made from the 3 and FRA's 1 together.
  EXPECT_EQ(globals->wars.GetHead()->value->GetAttackerScore(kC, kA), 3);
  const std::string written = WrittenAndReleased(globals->WriteGlobals());
  EXPECT_LT(written.find("treaty"), written.find("axis"));
  EXPECT_LT(written.find("alliance"), written.find("war ="));

  // The written text carries the same ids, so the first set of records is freed before the second
  // is read.
  globalsScope.reset();
  globals.reset();
  FreeSettingFlag = 0;
  globals = std::make_unique<Globals>();
  globalsScope.emplace(TheGlobals, globals.get());
  ASSERT_EQ(globals->ReadGlobals(Reader(Inside(written))), 0);
  // The comparison is with the first written text and not with the source, so the source's layout
  // and any default it spells out do not matter.
  EXPECT_EQ(WrittenAndReleased(globals->WriteGlobals()), written);
}

}  // namespace

namespace {

// One message as the local player would get it. The text is copied, so it does not depend on the
// caller's buffer.
struct Note {
  int32_t type;
  uint32_t country;
  std::string text;
};
// Kept outside the fixture because the notify callback captures nothing; the test empties it
// before use.
std::vector<Note> g_notes;

TEST_F(DiplomaticRecordsTest, AnEndedTreatyTellsTheLocalPlayerByItsKind) {
  uint32_t controllers[kCountryCount];
  std::memcpy(controllers, CountryControllerTable, sizeof controllers);
  CountryControllerTable[kB] = 1;
  g_notes.clear();
  std::optional<qortest::ScopedLocalPlayerSide> side(std::in_place);
  side->notify = [](int32_t type, uint32_t country, const char* text, const char*, uint32_t) {
    g_notes.push_back({type, country, text});
  };
  const struct {
    uint32_t type, first, second;
  } ended[] = {{Treaty::kTrade, kA, kB}, {Treaty::kNonAggression, kB, kC}, {Treaty::kPeace, kC, kB}, {Treaty::kTrade, kC, kD}};
  for (const auto& e : ended) qortest::ListedTreaty(e.type, e.first, e.second)->expiryDate = GameDate(0, 0, 0, 1939);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  side.reset();
  std::memcpy(CountryControllerTable, controllers, sizeof controllers);

  EXPECT_TRUE(globals->treaties.IsEmpty());
  // Last to first: the pair without the player is silent.
  ASSERT_EQ(g_notes.size(), 3u);
  const std::pair<int32_t, std::string> expected[] = {
      {36, std::string(GetCountryName(kC)) + GetText("INVAND") + GetCountryName(kB)},
      {38, std::string(GetCountryName(kB)) + GetText("INVAND") + GetCountryName(kC)},
      {37, std::string(GetCountryName(kA)) + GetText("INVAND") + GetCountryName(kB)}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g_notes[i].type, expected[i].first);
    EXPECT_EQ(g_notes[i].country, kB);
    EXPECT_EQ(g_notes[i].text, expected[i].second);
  }
}

}  // namespace

namespace {

// The game's seams value a province for the war score and peace offers by its worth to the
// country, not by its points alone.
TEST_F(DiplomaticRecordsTest, TheGameValuesAProvinceByItsWorthToTheCountry) {
  Province* p = GetProvince(3);
  p->points = 4;
  p->table_id = 3;
  EXPECT_FLOAT_EQ(GetProvinceWorth(3, kA), p->GetValueFor(&C(kA)));
  EXPECT_FLOAT_EQ(GetProvinceWorth(3, kA), (2.0f * 4 + 5) * 0.5f * 0.33333334f);  // not its core: halved
  // Listing the province among A's national ones lifts the halving: 13 times a third is about
  // 4.33, where it was about 2.17 before.
  C(kA).national_provinces.AddTail(3);
  EXPECT_FLOAT_EQ(GetProvinceWorth(3, kA), (2.0f * 4 + 5) * 0.33333334f);
  EXPECT_EQ(GetProvinceWorth(3, 0), 0.0f);       // no country
  EXPECT_EQ(GetProvinceWorth(99999, kA), 0.0f);  // no province
}

}  // namespace
