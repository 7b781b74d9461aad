// How countries stand to each other, and their politics.
#include <gtest/gtest.h>

#include "ConditionWorld.h"
#include "data/DomesticPolicy.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "rules/War.h"

namespace {

using namespace conditiontest;

class DiplomacyConditionsTest : public ConditionWorld {
 protected:
  void SetUp() override {
    ConditionWorld::SetUp();
    ger = &MakeCountry(kGer);
    eng = &MakeCountry(kEng);
    fra = &MakeCountry(kFra);
  }
  // Marks the war in the relations of both countries, then refreshes each country's overall flag,
  // which has to come after the entries it sums up. No War object is made, so conditions about
  // attackers and defenders need AddWar as well.
  static void SetWar(Country& x, Country& y) {
    x.relations.Get(y.GetIndex()).war = 1;
    y.relations.Get(x.GetIndex()).war = 1;
    x.relations.UpdateAtWarFlag();
    y.relations.UpdateAtWarFlag();
  }
  // A war of the game's list with one attacker and one defender.
  void AddWar(Country& attacker, Country& defender) {
    // The war and its two groups are allocated here and handed on to the list of wars. Members are
    // stored as country indexes, not pointers. Relations are left alone, so a test that also needs
    // the countries to be at war calls SetWar too.
    auto* war = new War(kNullId);
    auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
    auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
    attackers->GetMembers().AddTail(attacker.GetIndex());
    defenders->GetMembers().AddTail(defender.GetIndex());
    war->SetAttackers(attackers);
    war->SetDefenders(defenders);
    globals.wars.AddTail(war);
  }
  // The treaty keeps the order of its two countries, first a, then b. The trade rows below hold in
  // both orders, although the treaty is entered only once, with England first.
  void AddTreaty(uint32_t type, Country& a, Country& b) {
    auto* t = new Treaty(kNullId);
    t->Init(type);
    t->first = a.GetIndex();
    t->second = b.GetIndex();
    globals.treaties.AddTail(t);
  }

  Country* ger = nullptr;
  Country* eng = nullptr;
  Country* fra = nullptr;
};

TEST_F(DiplomacyConditionsTest, PairsReadTheRightSideOfTheRelation) {
  // The pair is set up unevenly on purpose of the table: access and warOverride are written only
  // on England's entry for Germany, the date and master only on Germany's side. Swapping the two
  // countries in a trigger must therefore change the answer for access, non_aggression, guarantee
  // and puppet.
  ger->relations.Get(kEng).allied = 1;
  eng->relations.Get(kGer).access = 1;                      // England lets Germany pass
  eng->relations.Get(kGer).warOverride = 1;                 // England's side of a pact
  // A guarantee holds for less than 60 months after the date in the first country's entry for the
  // second. From July 1935 to June 1940 is 4 years and 11 months, or 59, which holds; from June
  // 1935 it is 60, which fails.
  ger->relations.Get(kEng).date = GameDate(0, 0, 6, 1935);  // July 1935: 59 months before June 1940
  fra->relations.Get(kEng).date = GameDate(0, 0, 5, 1935);  // 60 months
  ger->relations.master = kEng;
  AddTreaty(Treaty::kTrade, *eng, *ger);
  AddTreaty(Treaty::kNonAggression, *fra, *ger);

  // The country column matters only where the trigger names a single country, for then it fills
  // the second place. Where both are named, France is often the evaluated country to show that the
  // answer does not depend on it.
  const struct {
    const char* trigger;
    Country* country;
    bool holds;
  } cases[] = {
      {"alliance = { country = GER }", eng, true},  // B stands for the evaluated country
      {"alliance = { country = GER }", fra, false},
      {"alliance = { country = GER country = ENG }", fra, true},
      {"access = { country = GER country = ENG }", fra, true},
      {"access = { country = ENG country = GER }", fra, false},
      {"non_aggression = { country = GER country = ENG }", fra, true},
      {"non_aggression = { country = ENG country = GER }", fra, false},
      {"guarantee = { country = GER country = ENG }", fra, true},
      {"guarantee = { country = ENG country = GER }", fra, false},
      {"guarantee = { country = FRA country = ENG }", ger, false},
      {"trade = { country = GER country = ENG }", fra, true},
      {"trade = { country = ENG country = GER }", fra, true},
      {"trade = { country = GER country = FRA }", eng, false},  // a pact is no trade
      {"puppet = { country = GER country = ENG }", fra, true},
      {"puppet = { country = ENG country = GER }", fra, false},
      {"war = { country = GER }", eng, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, c.country), c.holds) << c.trigger;
  // War is declared only after the table has run, because its last row expects Germany and England
  // to be at peace.
  SetWar(*ger, *eng);
  EXPECT_TRUE(Holds("war = { country = GER }", eng));
  EXPECT_TRUE(Holds("war = { country = ENG country = GER }", fra));
}

TEST_F(DiplomacyConditionsTest, CountriesOutOfPlayAreToldAndFail) {
  // Lines hands over the lines collected so far and starts afresh. Calling it here drops whatever
  // the setup left behind, so each later comparison sees just the line of the condition before it.
  Lines();
  // Unlike alliance, access does not put the evaluated country in the second place. England is in
  // play and evaluated here, yet the missing second country is reported as "---" and the condition
  // fails.
  EXPECT_FALSE(Holds("access = { country = GER }", eng)) << "B is always tested: index 0";
  EXPECT_EQ(Lines(), std::vector<std::string>{"Country --- does not exist."});
  EXPECT_FALSE(Holds("alliance = { country = HOL country = GER }", eng));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Country HOL does not exist."});
  EXPECT_FALSE(Holds("alliance = { country = GER }", eng));
  EXPECT_EQ(Lines(), std::vector<std::string>{"GER and ENG are not allied.."});
  EXPECT_FALSE(Holds("war = { country = GER country = FRA }", eng));
  EXPECT_EQ(Lines(), std::vector<std::string>{"GER and FRA are not at war.."});
  EXPECT_FALSE(Holds("alliance = { country = GER }", nullptr));

  ger->relations.Get(kEng).allied = 1;
  EXPECT_EQ(Describe("alliance = { country = GER } access = { country = GER country = HOL }", eng),
            kGreen + "Germany allied to England|" + kRed + "Germany may pass Holland|");
}

TEST_F(DiplomacyConditionsTest, WarStatesAndWarSides) {
  EXPECT_TRUE(Holds("atwar = no", ger));
  EXPECT_FALSE(Holds("atwar = yes", ger));
  EXPECT_FALSE(Holds("atwar = GER", eng));
  // Germany attacks France; England stays out.
  SetWar(*ger, *fra);
  // The relations make "atwar" true, while this entry in the list of wars tells who attacks and
  // who defends. The under_attack and attack checks below need both: the sides to find the
  // attacker or defender, and the relations to see whether the evaluated country is in the fight.
  AddWar(*ger, *fra);
  EXPECT_TRUE(Holds("atwar = yes", ger));
  EXPECT_TRUE(Holds("atwar = GER", eng)) << "whatever England does";
  EXPECT_FALSE(Holds("atwar = HOL", eng));

  EXPECT_TRUE(Holds("under_attack = FRA", eng));
  EXPECT_FALSE(Holds("under_attack = FRA", ger)) << "the evaluated country fights France itself";
  EXPECT_FALSE(Holds("under_attack = GER", eng)) << "Germany defends nowhere";
  EXPECT_FALSE(Holds("under_attack = XYZ", eng));
  EXPECT_TRUE(Holds("attack = GER", fra));
  EXPECT_FALSE(Holds("attack = GER", eng)) << "England is not at war with Germany";
  // Germany is at war with France, so the relation is right, but France stands only among the
  // defenders. Being at war is not enough for "attack"; the named country must be on an attacking
  // side.
  EXPECT_FALSE(Holds("attack = FRA", ger));

  // England is at peace, so "atwar = no" holds and the line is green, although its words are "At
  // war". The colour follows the result and the text follows the key. Only the negated form below
  // has words of its own.
  EXPECT_EQ(Describe("atwar = no atwar = GER under_attack = FRA", eng),
            kGreen + "At war|" + kGreen + "Germany at war|" + kGreen + "France attacked|")
      << "the plain form keeps its key whatever the flag";
  EXPECT_EQ(Describe("not = { atwar = yes }", eng), kGreen + "At peace|");
}

TEST_F(DiplomacyConditionsTest, ComputerRunAndMajorPowers) {
  // A controller entry of 0 means the computer plays the country, and a nonzero one means a person
  // does. Both entries are set explicitly so that neither answer rests on what the table held
  // before.
  ScopedValue<uint32_t> human(CountryControllerTable[kEng], 1u);
  ScopedValue<uint32_t> computer(CountryControllerTable[kGer], 0u);
  EXPECT_TRUE(Holds("ai = yes", ger));
  EXPECT_FALSE(Holds("ai = yes", eng));
  EXPECT_TRUE(Holds("ai = no", eng));
  EXPECT_TRUE(Holds("ai = GER", eng));
  // This must run before Holland is made a few lines down, since the check is about a country that
  // is not in play.
  EXPECT_FALSE(Holds("ai = HOL", eng)) << "not in play";
  EXPECT_EQ(Describe("ai = yes", ger), "") << "ai is never described";

  Country& usa = MakeCountry(kUsa);
  Country& hol = MakeCountry(kHol);
  EXPECT_TRUE(Holds("major = yes", usa));
  EXPECT_FALSE(Holds("major = yes", hol));
  EXPECT_TRUE(Holds("major = no", hol));
  EXPECT_EQ(Describe("not = { major = yes }", &hol), kGreen + "A minor power|");
  EXPECT_EQ(Describe("not = { major = yes }", &usa), kRed + "A minor power|");
  EXPECT_EQ(Describe("major = yes", &usa), kGreen + "A major power|");
}

TEST_F(DiplomacyConditionsTest, PoliticsRelationsAndBelligerence) {
  // Sliders are stored one lower than scripts count them. A stored 5 is 6 in a script and meets
  // "value = 6"; a stored 4 is 5 and fails it, but meets the "value = 5" described further down.
  ger->policy->sliders[kSliderFreedom] = 5;  // 6 as scripts count
  EXPECT_TRUE(Holds("domestic = { type = freedom value = 6 }", ger));
  ger->policy->sliders[kSliderFreedom] = 4;
  Lines();
  EXPECT_FALSE(Holds("domestic = { type = freedom value = 6 }", ger));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Germany has not at least 6 in Open society"});
  EXPECT_FALSE(Holds("domestic = { type = bogus value = 0 }", ger)) << "slider 7 exists nowhere";
  // The slider stands at a stored 4 here, so moving it by 6 would lead to 10, beyond its range.
  // The condition asks about the room left for a change, not about the current position.
  EXPECT_FALSE(Holds("can_change_policy = { type = freedom value = 6 }", ger)) << "past the slider's end";
  // The name in the line depends on the value asked for: 6 was told as "Open society" above, while
  // 5 is told as "Closed society", with the same slider.
  EXPECT_EQ(Describe("domestic = { type = freedom value = 5 }", ger), kGreen + "Closed society at least 5|");

  ger->relations.Get(kEng).SetValue(50.0f);
  EXPECT_TRUE(Holds("relation = { which = ENG value = 50 }", ger));
  EXPECT_FALSE(Holds("relation = { which = ENG value = 51 }", ger));
  EXPECT_EQ(Describe("relation = { which = ENG value = 51 }", ger), kRed + "Relation with England 51|");

  ger->belligerence = 10.0f;
  EXPECT_TRUE(Holds("belligerence = { value = 10 }", ger));
  EXPECT_TRUE(Holds("belligerence = { country = GER value = 10 }", eng));
  Lines();
  EXPECT_FALSE(Holds("belligerence = { value = 11 }", ger));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Germany has a belligerence lower than 11"});
  // A value of 0 would be met by any country with no belligerence, so the failure can only come
  // from Holland not being in play. Here that case leaves no line, whereas the conditions on pairs
  // report the missing country.
  EXPECT_FALSE(Holds("belligerence = { country = HOL value = 0 }", ger));
  EXPECT_TRUE(Lines().empty()) << "a country out of play is no line";
  EXPECT_EQ(Describe("belligerence = { value = 5 } belligerence = { country = GER value = 20 }", ger),
            kGreen + "Belligerence 5|" + kRed + "Germany belligerence 20|");
}

}  // namespace
