// People, flags, events, chance, losses, knowledge and politics.
#include <gtest/gtest.h>

#include "ConditionWorld.h"
#include "core/NamedCounter.h"
#include "country/AIPreferences.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "data/Technology.h"
#include "military/Leader.h"
#include "platform/GameRandom.h"
#include "scripting/GameEvent.h"
#include "scripting/TriggerConditions.h"

namespace {

using namespace conditiontest;

// The helpers make objects that conditions find by id. The caller holds the returned pointer and
// must keep it alive while triggers naming that id are evaluated.
class PeopleConditionsTest : public ConditionWorld {
 protected:
  // A registered minister starting in the year.
  static std::unique_ptr<Minister> MakeMinister(uint32_t id, const char* name, int32_t year) {
    auto m = std::make_unique<Minister>();
    m->SetId(TypedId(9, id));
    m->SetName(name);
    m->year = year;
    return m;
  }
  void ReadEventInto(GameEvent& event, const std::string& inside) {
    // The closing brace is added here, so callers pass only the fields.
    ASSERT_EQ(event.Read(Reader(inside + " }")), 0) << inside;
  }
  static std::unique_ptr<TechApplication> MakeTech(uint32_t id, const char* name) {
    auto t = std::make_unique<TechApplication>();
    t->SetId(TypedId(17, id));
    t->SetName(name);
    return t;
  }
};

// The minister condition asks whether he has started and is not dormant for the evaluated country.
// The office and cabinet conditions look only at who holds the seat.
TEST_F(PeopleConditionsTest, LeadersAndMinistersWhereTheySit) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  Leader leader(TypedId(6, 77));
  leader.SetName("Colonel Grey");
  auto chief = MakeMinister(1001, "Herr Eins", 1936);
  auto later = MakeMinister(1002, "Herr Zwei", 1941);  // starts next year
  auto killed = MakeMinister(1003, "Herr Drei", 1930);
  // Slot 0 is the head of state and slot 1 the head of government. Slot 4 is tested through
  // InCabinet only.
  ger.SetMinister(0, TypedId(9, 1001));
  ger.SetMinister(1, TypedId(9, 1002));
  ger.SetMinister(4, TypedId(9, 1003));
  // Minister 1003 is put on Germany's dormant list but keeps his seat. So "minister" fails for
  // Germany and holds for England, while InCabinet still holds for Germany.
  ger.GetDormantMinisters()->AddTail(TypedId(9, 1003));

  const struct {
    const char* trigger;
    Country* country;
    bool holds;
  } cases[] = {
      {"leader = 77", &eng, true},  // whatever its country
      {"leader = 78", &ger, false},        {"minister = 1001", &ger, true},
      {"minister = 1002", &ger, false},                                      // also while in the cabinet
      {"minister = 1003", &ger, false},    {"minister = 1003", &eng, true},  // killed by Germany only
      {"minister = 1009", &ger, false},    {"HeadOfState = 1001", &ger, true},
      {"HeadOfState = 1002", &ger, false}, {"HeadOfGovernment = 1002", &ger, true},
      {"InCabinet = 1001", &ger, true},  // the head of state sits too
      {"InCabinet = 1003", &ger, true},    {"InCabinet = 1001", &eng, false},
      {"InCabinet = 1009", &ger, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, c.country), c.holds) << c.trigger;
  EXPECT_EQ(Describe("leader = 77 leader = 78 minister = 1002 HeadOfState = 1001 InCabinet = 1009", &ger),
            kGreen + "Leader Colonel Grey|" + kRed + "Minister Herr Zwei|" + kGreen + "Herr Eins leads|")
      << "a missing leader or minister writes nothing";
}

// A flag tested that does not exist is added with 0, so that a saved game lists it; a
// description, which one machine draws for its own player, adds nothing.
TEST_F(PeopleConditionsTest, FlagsAreReadAndATestedFlagIsAddedWithZero) {
  Country& ger = MakeCountry(kGer);
  globals.GetFlags()->SetValue("rhineland", 1);
  globals.GetFlags()->SetValue("cleared", 0);
  ger.ai_preferences->GetFlags()->SetValue("own", 2);
  EXPECT_EQ(Describe("flag = missing not = { flag = missing } local_flag = missing", &ger),
            kRed + "Flag missing|" + kGreen + "No flag missing|" + kRed + "Own flag missing|");
  EXPECT_FALSE(globals.GetFlags()->Contains("missing")) << "describing adds no flag";
  EXPECT_FALSE(ger.ai_preferences->GetFlags()->Contains("missing"));
  EXPECT_TRUE(Holds("flag = rhineland", ger));
  EXPECT_TRUE(Holds("flag = RHINELAND", nullptr)) << "names ignore case";
  EXPECT_FALSE(Holds("flag = cleared", ger));
  EXPECT_FALSE(Holds("flag = missing", ger));
  ASSERT_NE(globals.GetFlags()->Find("missing"), nullptr) << "a tested flag is added";
  EXPECT_EQ(globals.GetFlags()->Find("missing")->value, 0);
  EXPECT_FALSE(Holds("flag = missing", ger)) << "and stays unset";
  EXPECT_FALSE(Holds("flag = own", ger));
  EXPECT_EQ(globals.GetFlags()->Find("own")->value, 0) << "the game-wide one, beside the local one";
  EXPECT_TRUE(Holds("local_flag = own", ger));
  EXPECT_EQ(ger.ai_preferences->GetFlags()->Find("own")->value, 2);
  EXPECT_FALSE(Holds("local_flag = rhineland", ger));
  ASSERT_NE(ger.ai_preferences->GetFlags()->Find("rhineland"), nullptr);
  EXPECT_EQ(ger.ai_preferences->GetFlags()->Find("rhineland")->value, 0);
  EXPECT_EQ(globals.GetFlags()->Find("rhineland")->value, 1) << "the game-wide one keeps its count";
  EXPECT_FALSE(Holds("local_flag = own", nullptr));
  const std::string longName(300, 'f');
  globals.GetFlags()->SetValue(longName.c_str(), 1);
  EXPECT_TRUE(Holds("flag = " + longName, ger)) << "both names are cut to the same 255 characters";
  const std::string line = Describe("flag = " + longName, &ger);
  EXPECT_EQ(line, kGreen + ("Flag " + std::string(250, 'f')));
  EXPECT_EQ(line.size(), kGreen.size() + kTriggerLineLength) << "a description line is cut to 255 characters";
}

// An event counts as happened when its id is in the history and not in the sleeping list.
TEST_F(PeopleConditionsTest, EventsHappenedAndNotAsleep) {
  Country& ger = MakeCountry(kGer);
  auto* fired = new GameEvent;
  ReadEventInto(*fired, "id = 100 name = \"The Anschluss\"");
  events.AddEvent(fired);
  events.GetHistory().AddTail(TypedId(7, 100));
  // Called only to drop lines logged so far, so that the next check sees just what the condition
  // writes.
  Lines();
  EXPECT_TRUE(Holds("event = 100", ger));
  EXPECT_TRUE(Lines().empty());
  events.GetSleeping().AddTail(TypedId(7, 100));
  EXPECT_FALSE(Holds("event = 100", ger)) << "fired, then put to sleep";
  EXPECT_FALSE(Holds("event = 200", ger));
  // A failed test logs a line and a successful one logs nothing, so the two failures above give
  // exactly two lines.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Event 100 has not occurred.", "Event 200 has not occurred."}));
  // Event 200 is not in the database, has no name to show, and so adds no line.
  EXPECT_EQ(Describe("event = 100 not = { event = 100 } event = 200", &ger),
            kRed + "The Anschluss happened|" + kGreen + "The Anschluss did not happen|");
}

// "random = N" holds when a draw from 0 to 99 is at most N: 0 holds about once in 100 and 99 holds
// for certain.
TEST_F(PeopleConditionsTest, ChanceHasAGeneratorOfItsOwn) {
  Country& ger = MakeCountry(kGer);
  auto zero = Read("random = 0");
  auto always = Read("random = 99");
  auto pair = Read("random = 40 random = 40");
  auto other = Read("random = 40");
  int zeroHolds = 0;
  for (uint32_t tick = 0; tick < 20000; ++tick) {
    // The draw depends on the tick, so moving it on gives a new draw, while conditions evaluated
    // within one tick share theirs. That is why two conditions of 40 together agree with a single
    // one.
    timer.totalTicks = tick;
    if (zero->Evaluate(&ger)) ++zeroHolds;
    ASSERT_TRUE(always->Evaluate(&ger)) << tick;
    const bool one = other->Evaluate(&ger);
    ASSERT_EQ(pair->Evaluate(&ger), one) << "two draws of one tick agree";
  }
  // 20000 ticks at one in 100 give about 200 hits; the bounds leave wide room around that.
  EXPECT_GT(zeroHolds, 100);
  EXPECT_LT(zeroHolds, 320) << "about one time in a hundred";

  // Describing a tree draws from its own generator and adds no flags.
  platform::GameSrand(1234);
  platform::RandomGenerator expected(1234);
  std::string text;
  // Describing must not take numbers from the game's sequence. The twin generator with the same
  // seed shows it: the first number drawn afterwards is still the first of the seed.
  Read("random = 50 flag = unseen")->Describe(&ger, text, false, 0);
  EXPECT_EQ(platform::GameRand(), expected.Next()) << "the game's sequence does not move";
  EXPECT_FALSE(globals.GetFlags()->Contains("unseen"));
}

// Germany owns 4 + 6 = 10 points and England holds the province with 6, so 60 per cent are lost:
// 60 holds, 70 does not. One of the two national provinces is lost, which makes 50 per cent.
TEST_F(PeopleConditionsTest, LossesOverOwnedProvinces) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  Country& fra = MakeCountry(kFra);
  Land(1, &ger, 4);
  Land(2, &ger, 6, &eng);  // 60 per cent of the points held by others
  Land(3, &fra);           // France's provinces hold no points
  ger.national_provinces.AddTail(1);
  ger.national_provinces.AddTail(2);
  GetProvince(1)->table_id = 1;
  GetProvince(2)->table_id = 2;
  const struct {
    const char* trigger;
    bool holds;
  } cases[] = {
      {"lost_VP = { country = GER value = 50 }", true},
      {"lost_VP = { country = GER value = 60 }", true},
      {"lost_VP = { country = GER value = 70 }", false},
      {"lost_VP = { country = FRA value = 100 }", true},  // nothing to lose: 0/0 holds
      {"lost_VP = { country = HOL value = 0 }", false},   // not in play
      {"lost_VP = { value = 0 }", false},                 // no country
      {"lost_national = { country = GER value = 50 }", true},
      {"lost_national = { country = GER value = 51 }", false},
      {"lost_IC = { country = FRA value = 100 }", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, &eng), c.holds) << c.trigger;
  // Holland is not in play, so its condition fails and also writes no line.
  EXPECT_EQ(Describe("lost_VP = { country = GER value = 70 } lost_VP = { country = HOL value = 1 }", &eng),
            kRed + "Lost 70 of Germany|");
}

TEST_F(PeopleConditionsTest, KnowledgeAndPolitics) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  auto radar = MakeTech(1010, "Radar");
  auto jets = MakeTech(2020, "Jets");
  ger.GetKnownTechs()->AddTail(TypedId(17, 1010));
  // Being deactivated is recorded apart from being known: Germany has never learned 2020, yet it
  // is not active there.
  ger.GetDeactivatedTechs()->AddTail(TypedId(17, 2020));

  EXPECT_TRUE(Holds("technology = 1010", ger));
  EXPECT_FALSE(Holds("technology = 1010", eng));
  EXPECT_TRUE(Holds("technology = { country = GER value = 1010 }", eng));
  EXPECT_TRUE(Holds("technology = { country = XYZ value = 1010 }", ger)) << "no country: the evaluated one";
  EXPECT_FALSE(Holds("technology = { country = HOL value = 1010 }", ger));
  EXPECT_TRUE(Holds("is_tech_active = 1010", ger));
  EXPECT_FALSE(Holds("is_tech_active = 2020", ger));
  EXPECT_TRUE(Holds("is_tech_active = 3030", ger)) << "an unknown technology is never deactivated";
  // Evaluated for England, which knows nothing and has deactivated nothing. So 1010 reads red
  // without a country and green with Germany named, and jets are active. Technology 3030 does not
  // exist and writes no line under either condition.
  EXPECT_EQ(Describe("technology = 1010 technology = { country = GER value = 1010 } is_tech_active = 2020"
                     " is_tech_active = 3030 technology = 3030",
                     &eng),
            kRed + "Knows Radar|" + kGreen + "Germany knows Radar|" + kGreen + "Jets active|");

  ger.dissent = 12.5f;
  // The condition holds from the given value up: 12.5 reaches 12 but not 13.
  EXPECT_TRUE(Holds("dissent = 12", ger));
  EXPECT_FALSE(Holds("dissent = 13", ger));
  // 50 friendly against 50 enemy at freedom 5 (internal 4): 50 / 1.1 = 45.45.
  EXPECT_TRUE(Holds("intel_diff = 4", ger));
  // The difference is 50 - 45.45 = 4.55, which reaches 4 but not 5.
  EXPECT_FALSE(Holds("intel_diff = 5", ger));

  // The ideology comes from the matrix cell the sliders point to, and the government from the
  // group that ideology belongs to: a social liberal country is democratic, not fascist or
  // communist.
  SetIdeologyMatrixValue(4, 4, 5);  // the default sliders: social liberal
  EXPECT_TRUE(Holds("government = democratic", ger));
  EXPECT_FALSE(Holds("government = fascist", ger));
  EXPECT_FALSE(Holds("government = communist", ger));
  EXPECT_TRUE(Holds("ideology = social_liberal", ger));
  EXPECT_FALSE(Holds("ideology = stalinist", ger));
  EXPECT_FALSE(Holds("ideology = \"social_liberal\"", ger)) << "a quoted word is no keyword";
  EXPECT_EQ(Describe("government = democratic", &ger), kGreen + "Ruled as Democracy|");
  // The matrix is shared beyond this test's countries, so the cell is set back to 0 for the tests
  // that follow.
  SetIdeologyMatrixValue(4, 4, 0);

  EXPECT_FALSE(Holds("ispuppet = GER", eng));
  // Having a master is what makes a country a puppet. The same trigger failed one step earlier,
  // while Germany had none.
  ger.relations.master = kEng;
  EXPECT_TRUE(Holds("ispuppet = GER", eng)) << "the named country, whoever asks";
  // A named country that is not in play is no puppet.
  EXPECT_FALSE(Holds("ispuppet = HOL", eng));
  EXPECT_EQ(Describe("ispuppet = GER", &eng), kGreen + "Germany is a puppet|");
}

}  // namespace
