// Scenario diplomacy: relations, access, spies, pacts, trade deals and alliances, with their
// indexes and global ids kept in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScenarioTestUtil.h"

namespace fs = std::filesystem;

namespace {

// The data holds the awkward cases the tests rely on: two relations of GER to the same tag in
// different case, access granted and refused, a province listed twice, and ENG as second party in
// one deal and first in the other. FRA and ENG have no diplomacy object.
const char kDiplomacy[] =
    "header = { name = \"DIP\" }\n"
    "globaldata = {\n"
    "  startdate = { year = 1936 month = january day = 0 }\n"
    "  enddate = { year = 1936 month = march day = 0 }\n"
    "  treaty = { id = { type = 4954 id = 1 } type = trade country = \"FRA\" country = \"ENG\" energy = 100 metal = 2.5 }\n"
    "  treaty = { id = { type = 4954 id = 2 } type = trade country = \"ENG\" country = \"ITA\" oil = 1.5 }\n"
    "  axis = { id = { type = 4951 id = 1 } participant = { GER ITA } }\n"
    "  alliance = { id = { type = 4951 id = 2 } participant = { CZE ROM } }\n"
    "}\n"
    "country = { tag = GER puppet = AUS\n"
    "  diplomacy = { relation = { tag = ENG value = 10 } relation = { tag = ITA access = yes }\n"
    "                relation = { tag = FRA access = no } relation = { tag = eng access = yes } }\n"
    "  SpyInfo = { country = \"ENG\" NumberOfSpies = 3 }\n"
    "  controlledprovinces = { 1 2 } }\n"
    "country = { tag = ITA control = ETH diplomacy = { } controlledprovinces = { 9 7 9 } }\n"
    "country = { tag = FRA controlledprovinces = { 5 } }\n"
    "country = { tag = ENG }\n";

class Diplomacy : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    edtest::WriteFile(dir / "scenarios" / "dip.kqg", kDiplomacy);
    ASSERT_EQ(scenario.Load(dir.string() + "/", "dip"), 0);
  }
  TTxtObject* Global() { return scenario.GetGlobalData(); }
  // n serves as both the occurrence asked for and the result: FindKey is tried with 0, 1, 2 and so
  // on, and the first miss equals the number found.
  int Count(const char* key) {
    int n = 0;
    while (Global()->FindKey(key, n)) ++n;
    return n;
  }
  fs::path dir;
  TScenario scenario{nullptr};
};

}  // namespace

TEST_F(Diplomacy, RelationsAreFoundWithoutCaseAndMergedOnLoad) {
  TTxtObject* relation = scenario.FindRelation("GER", "eng");
  ASSERT_NE(relation, nullptr);
  // The two ENG relations were folded into one holding both values.
  EXPECT_EQ(relation->GetValue("value", 0), "10");
  EXPECT_EQ(relation->GetValue("access", 0), "yes");
  EXPECT_TRUE(scenario.HasMilitaryAccess("GER", "ENG"));
  EXPECT_TRUE(scenario.HasMilitaryAccess("GER", "ITA"));
  EXPECT_FALSE(scenario.HasMilitaryAccess("GER", "FRA"));
  // There is no relation to USA at all, which counts as no access, just like the explicit "no" for
  // FRA.
  EXPECT_FALSE(scenario.HasMilitaryAccess("GER", "USA"));
  EXPECT_EQ(scenario.FindRelation("XXX", "GER"), nullptr);
}

// The first call creates the relation and the second, in other case, returns the same object.
// Despite its name GetRelation can therefore change the scenario; FindRelation is the lookup that
// adds nothing.
TEST_F(Diplomacy, GetRelationAppendsOnlyWhereADiplomacyObjectExists) {
  TTxtObject* made = scenario.GetRelation("GER", "USA");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetValue("tag", 0), "USA");
  EXPECT_EQ(scenario.GetRelation("GER", "usa"), made);
  EXPECT_EQ(scenario.GetRelation("FRA", "GER"), nullptr);
  EXPECT_FALSE(scenario.FindCountryTag("FRA")->HasKey("diplomacy"));
}

TEST_F(Diplomacy, MilitaryAccessProvincesAreSortedWithoutDuplicates) {
  // The caller owns the returned list, hence the unique_ptr. ITA supplies 9, 7 and 9, which become
  // 7 and 9; the 5 of FRA stays out because access is refused, ENG controls nothing, and GER's own
  // 1 and 2 are not listed. Without any granted access the result is null, not an empty list, so
  // callers must test for it.
  std::unique_ptr<vcl::TStringList> list(scenario.GetMilitaryAccessProvinces(scenario.FindCountryTag("GER")));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Get(0), "7");
  EXPECT_EQ(list->Get(1), "9");
  // ITA's relations grant none.
  EXPECT_EQ(scenario.GetMilitaryAccessProvinces(scenario.FindCountryTag("ITA")), nullptr);
}

TEST_F(Diplomacy, SpiesAreSetReplacedAndRemoved) {
  EXPECT_EQ(scenario.GetSpies("GER", "eng"), 3);
  EXPECT_EQ(scenario.SetSpies("GER", "ENG", 5), 5);
  EXPECT_EQ(scenario.GetSpies("GER", "ENG"), 5);
  TTxtObject* ger = scenario.FindCountryTag("GER");
  const int items = ger->GetInt(0);
  // 0 on a pair without spies changes nothing.
  EXPECT_EQ(scenario.SetSpies("GER", "FRA", 0), 0);
  EXPECT_EQ(ger->GetInt(0), items);
  EXPECT_EQ(scenario.SetSpies("GER", "FRA", 2), 2);
  // The second SpyInfo is found under a lower-case key. Its country must be marked as quoted to
  // match the form of the loaded entry.
  const TTxtObject* added = ger->FindObjectKey("spyinfo", 1);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->FindValueKey("country", 0)->WasQuoted);
  EXPECT_EQ(scenario.GetSpies("GER", "FRA"), 2);
  // A negative number is treated as 0 and removes the entry. One was added for FRA and one removed
  // for ENG, so the item count returns to its starting value.
  EXPECT_EQ(scenario.SetSpies("GER", "ENG", -4), 0);
  EXPECT_EQ(scenario.GetSpies("GER", "ENG"), 0);
  EXPECT_EQ(ger->GetInt(0), items);
  EXPECT_EQ(scenario.SetSpies("XXX", "ENG", 3), 0);
}

TEST_F(Diplomacy, PuppetMasterAndControllerByListOrder) {
  EXPECT_EQ(scenario.FindPuppetMasterTag("aus"), "GER");
  EXPECT_EQ(scenario.FindControllerTag("ETH"), "ITA");
  EXPECT_EQ(scenario.FindControllerTag("AUS"), "");
  EXPECT_EQ(scenario.FindPuppetMasterTag(""), "");
}

TEST_F(Diplomacy, PactKeysIgnoreOrderAndCase) {
  const int first = scenario.AddPact("GER", "ENG");
  ASSERT_GE(first, 0);
  // The index key joins the two tags in alphabetical order, which makes both argument orders and
  // any case lead to the same pact. The treaty itself keeps the order given, so its first country
  // is still GER.
  EXPECT_EQ(scenario.Pacts->Get(first), "ENG-GER");
  EXPECT_EQ(scenario.AddPact("ENG", "GER"), first);
  EXPECT_EQ(scenario.AddPact("eng", "ger"), first);
  // Two loaded trade deals and one pact make 3; the repeated AddPact calls returned the existing
  // index and added no treaty.
  EXPECT_EQ(Count("treaty"), 3);
  TTxtObject* pact = scenario.FindPact("ger", "Eng");
  ASSERT_NE(pact, nullptr);
  EXPECT_EQ(pact->GetItemKey(0), "id");
  EXPECT_EQ(pact->GetSubIntValue("id", "type"), 99 * 50 + 3);
  EXPECT_EQ(pact->GetValue("country", 0), "GER");
  EXPECT_EQ(pact->GetValue("type", 0), "non_aggression");
  // Start and expiry: the scenario's start and end dates.
  EXPECT_EQ(scenario.CalcDays(pact, "startdate"), 0);
  // Months count as 30 days, so January and February together give 60, even in the leap year 1936.
  EXPECT_EQ(scenario.CalcDays(pact, "expirydate"), 60);
  EXPECT_EQ(pact->GetSubValue("expirydate", "month"), "march");

  EXPECT_EQ(scenario.DeletePact("ENG", "GER"), 0);
  EXPECT_EQ(scenario.FindPact("GER", "ENG"), nullptr);
  EXPECT_EQ(Count("treaty"), 2);
  // The freed id is handed out again.
  scenario.AddPact("GER", "ITA");
  EXPECT_EQ(scenario.FindPact("GER", "ITA")->GetSubIntValue("id", "id"), 1);
}

TEST_F(Diplomacy, TradeDealsOfAPairAreCountedAndDeletedByPosition) {
  const int a = scenario.AddTradeDeal("GER", "ENG");
  ASSERT_GE(a, 0);
  // Indexes can shift as deals are added or removed, so the test keeps the objects and not the
  // positions a and b.
  TTxtObject* first = scenario.GetTrade(a);
  const int b = scenario.AddTradeDeal("ENG", "GER");
  ASSERT_GE(b, 0);
  TTxtObject* second = scenario.GetTrade(b);
  EXPECT_EQ(scenario.CountTradeDeals("ger", "eng"), 2);
  // The loaded deals hold ids 1 and 2, so the new ones continue with 3 and 4.
  EXPECT_EQ(first->GetSubIntValue("id", "id"), 3);
  EXPECT_EQ(second->GetSubIntValue("id", "id"), 4);
  EXPECT_FALSE(first->HasKey("energy"));
  // The last argument is the position among the deals of this pair, counted from 0, so 1 removes
  // the second and leaves 3 deals in all. The tag order does not matter.
  EXPECT_EQ(scenario.DeleteTradeDeal("ENG", "GER", 1), 3);
  EXPECT_EQ(scenario.CountTradeDeals("GER", "ENG"), 1);
  EXPECT_EQ(scenario.GetTrade(scenario.Trades->IndexOf("ENG-GER")), first);
  EXPECT_EQ(first->GetParent(), Global());
  EXPECT_EQ(Count("treaty"), 3);
  // A position past the end removes nothing, and the result is still the 3 deals that exist.
  EXPECT_EQ(scenario.DeleteTradeDeal("ENG", "GER", 5), 3);
  scenario.AddTradeDeal("GER", "ENG");
  // A position of -1 removes all deals of the pair: the added deal makes 4, and both GER-ENG deals
  // go, leaving 2.
  EXPECT_EQ(scenario.DeleteTradeDeal("GER", "ENG", -1), 2);
  EXPECT_EQ(scenario.DeleteTradeDeal(scenario.GetTrade(0)), 1);
  EXPECT_EQ(scenario.DeleteTradeDeals("ita"), 0);
  EXPECT_EQ(Count("treaty"), 0);
}

// Amounts are added to the caller's variables in tenths, so they must be set beforehand. ENG is
// second in the deal with FRA, so energy 100 gives 7 - 1000 and metal 2.5 gives -25; it is first
// in the deal with ITA, so oil 1.5 gives +15. The result is the number of deals found.
TEST_F(Diplomacy, AggregateTradesSubtractsForTheSecondParty) {
  int energy = 7, metal = 0, oil = 0, rare = 0, supplies = 0, money = 0;
  EXPECT_EQ(scenario.AggregateTrades("eng", energy, metal, oil, rare, supplies, money), 2);
  EXPECT_EQ(energy, 7 - 1000);
  EXPECT_EQ(metal, -25);
  EXPECT_EQ(oil, 15);
  int e2 = 0;
  EXPECT_EQ(scenario.AggregateTrades("FRA", e2, metal, oil, rare, supplies, money), 1);
  EXPECT_EQ(e2, 1000);
}

TEST_F(Diplomacy, AlliancesFoundClearedAndDeleted) {
  // Indexes 0 to 2 are the bloc slots, whether or not a bloc has an object; the local alliance
  // follows at 3.
  ASSERT_EQ(scenario.GetInt(6), 4);
  TTxtObject* axis = scenario.GetAlliance(1);
  TTxtObject* local = scenario.GetAlliance(3);
  EXPECT_EQ(scenario.IndexOfAlliance("ROM"), 3);
  EXPECT_EQ(scenario.FindAlliance("ITA"), axis);
  EXPECT_EQ(scenario.IndexOfAlliance(local), 3);
  EXPECT_TRUE(TScenario::IsAllianceLeader(axis, "ger"));
  EXPECT_FALSE(TScenario::IsAllianceLeader(axis, "ITA"));

  // Clearing a bloc removes its object but keeps the named slot, so the count stays 4 and later
  // indexes do not move. The axis pointer must not be used after this.
  EXPECT_EQ(scenario.ClearAlliance(axis), 4);
  EXPECT_EQ(scenario.GetAlliance(1), nullptr);
  EXPECT_EQ(scenario.Alliances->Get(1), "axis");
  EXPECT_FALSE(Global()->HasKey("axis"));
  // A local alliance keeps its object when cleared and loses only its participant list. Only
  // DeleteAlliance takes it out of the index.
  EXPECT_EQ(scenario.ClearAlliance(local), 4);
  EXPECT_EQ(scenario.GetAlliance(3), local);
  EXPECT_FALSE(local->HasKey("participant"));
  EXPECT_EQ(scenario.DeleteAllianceMember(local, "CZE"), 0);

  EXPECT_EQ(scenario.DeleteAlliance(local), 3);
  EXPECT_EQ(Count("alliance"), 0);
}

TEST_F(Diplomacy, MembersAddedToABlocWithoutObjectCreateIt) {
  // The result is the number of members afterwards, so 1 means that the bloc was created and ENG
  // is in it.
  EXPECT_EQ(scenario.AddAllianceMember(0, "ENG"), 1);
  TTxtObject* allies = scenario.GetAlliance(0);
  ASSERT_NE(allies, nullptr);
  EXPECT_EQ(allies->GetParent(), Global());
  EXPECT_EQ(allies->Name, "allies");  // made again under its own key, so that it loads as the bloc
  EXPECT_EQ(scenario.Alliances->Get(0), "allies");
  EXPECT_EQ(allies->GetSubIntValue("id", "type"), 99 * 50 + 1);
  EXPECT_EQ(scenario.AddAllianceMember(0, "FRA"), 2);
  // An index beyond the list gives 0 and creates nothing.
  EXPECT_EQ(scenario.AddAllianceMember(9, "FRA"), 0);
  EXPECT_EQ(scenario.DeleteAllianceMember(allies, "ENG"), 1);
  const int local = scenario.AddAlliance();
  EXPECT_EQ(local, 4);
  EXPECT_EQ(scenario.AddAllianceMember(local, "USA"), 1);
  EXPECT_EQ(scenario.IndexOfAlliance("USA"), 4);
}

// Pacts, deals and alliances live inside globaldata, so without it the adding calls return -1 and
// leave the indexes empty. CalcDays also gives -1, as there is no start date to count from.
TEST(DiplomacyWithoutGlobalData, AddsNothing) {
  const fs::path dir = qortest::FreshDir();
  edtest::WriteFile(dir / "scenarios" / "bare.kqg", "country = { tag = GER }\ncountry = { tag = ENG }\n");
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "bare"), 0);
  EXPECT_EQ(scenario.AddPact("GER", "ENG"), -1);
  EXPECT_EQ(scenario.AddTradeDeal("GER", "ENG"), -1);
  EXPECT_EQ(scenario.AddAlliance(), -1);
  EXPECT_EQ(scenario.AddAllianceMember(1, "GER"), 0);
  EXPECT_EQ(scenario.GetInt(2) + scenario.GetInt(3), 0);
  EXPECT_EQ(scenario.CalcDays(1, 1, 1936), -1);
}

TEST_F(Diplomacy, DatesCountFromTheStart) {
  EXPECT_EQ(scenario.CalcDays(Global()->FindObjectKey("startdate", 0)), 0);
  // Day counts from 1 and month from 0, so this is the first of February, 30 days after the start.
  EXPECT_EQ(scenario.CalcDays(1, 1, 1936), 30);
  TTxtObject* event = Global()->GetItemObject(Global()->AddObject("event"));
  // 30 days from the first of a month give the first of the next.
  scenario.OffsetDate(event, 30, nullptr, false);
  EXPECT_EQ(event->GetSubValue("date", "month"), "february");
  EXPECT_EQ(event->GetSubIntValue("date", "day"), 0);
  EXPECT_EQ(scenario.CalcDays(event, ""), 30);
  // Stored days count from 0: day 11 is written as 10, and month 3 is april.
  TScenario::SetDate(event, 11, 3, 1936, nullptr);
  EXPECT_EQ(event->GetSubValue("date", "month"), "april");
  EXPECT_EQ(event->GetSubIntValue("date", "day"), 10);
  TTxtObject* hour = Global()->GetObjectKey("startdate");
  // The hour is set on the start date itself. Its day count goes from 0 to 1, so a part of a day
  // counts as a whole one.
  hour->ReplaceValue("hour", 5);
  EXPECT_EQ(scenario.CalcDays(hour), 1);
}
