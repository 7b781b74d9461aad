// Scenario countries: creation, deletion with every reference, canonical order, header tags
// and building production modifiers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioTestUtil.h"

namespace fs = std::filesystem;

namespace {

// The items are out of order and tags differ in case on purpose. ENG is referred to as puppet,
// controlled country, regular_id, relation, treaty party, alliance member and header tag, so that
// its deletion has each kind of reference to clear. ITA = 1 is a plain value where ENG and GER
// have lists.
const char kCountries[] =
    "header = { name = \"CTRY\" selectable = { ENG GER } ENG = { } GER = { } ITA = 1 }\n"
    "globaldata = {\n"
    "  treaty = { id = { type = 4954 id = 1 } type = trade country = \"ENG\" country = \"ITA\" }\n"
    "  weather = { }\n"
    "  startdate = { year = 1936 month = january day = 0 }\n"
    "  treaty = { id = { type = 4953 id = 1 } type = non_aggression country = \"GER\" country = \"eng\" }\n"
    "  treaty = { id = { type = 4953 id = 2 } type = non_aggression country = \"GER\" country = \"ITA\" }\n"
    "  version = 2\n"
    "  alliance = { id = { type = 4951 id = 2 } participant = { ENG } }\n"
    "  axis = { id = { type = 4951 id = 1 } participant = { ENG } }\n"
    "  alliance = { id = { type = 4951 id = 3 } participant = { ITA ENG } }\n"
    "}\n"
    "country = { tag = GER puppet = ENG control = eng regular_id = ENG\n"
    "  diplomacy = { relation = { tag = ENG value = 10 } relation = { tag = ITA value = 5 } } }\n"
    "country = { tag = ENG }\n"
    "country = { tag = ITA }\n";

class Countries : public ::testing::Test {
 protected:
  // Load takes the root folder with its closing slash and the bare scenario name; the file itself
  // lies under "scenarios" with the .kqg ending.
  void SetUp() override {
    dir = qortest::FreshDir();
    edtest::WriteFile(dir / "scenarios" / "ctry.kqg", kCountries);
    ASSERT_EQ(scenario.Load(dir.string() + "/", "ctry"), 0);
  }
  // GetInt(0) is the number of items, and the keys are listed in file order with repeats kept, so
  // the result shows both order and duplicates.
  std::vector<std::string> Keys(const TTxtObject* object) {
    std::vector<std::string> keys;
    for (int i = 0; i < object->GetInt(0); ++i) keys.push_back(object->GetItemKey(i));
    return keys;
  }
  // Each tag is followed by a blank, the last one too, hence expected texts such as "GER ".
  std::string Selectable() {
    vcl::TStringList list;
    scenario.GetHeader()->FindListKey("selectable", 0)->Get(&list);
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += list.Get(i) + " ";
    return text;
  }
  fs::path dir;
  TScenario scenario{nullptr};
};

}  // namespace

// A refused tag gives -1 on creation. DeleteCountry returns the number of entries left, so the
// unchanged 4 shows that nothing was removed.
TEST_F(Countries, TagsAreThreeLettersOrDigits) {
  for (const char* bad : {"", "GE", "GERM", "G/R", "..\\", "---", "G R"}) {
    EXPECT_EQ(scenario.CreateCountry(bad), -1) << bad;
    EXPECT_EQ(scenario.DeleteCountry(bad), 4) << bad;
  }
  // A tag that exists in another case yields the index of the existing country, and the count
  // stays at 4.
  EXPECT_EQ(scenario.CreateCountry("ger"), scenario.IndexOfCountryTag("GER"));
  EXPECT_EQ(scenario.GetInt(0), 4);
}

TEST_F(Countries, ANewCountryHasItsDefaultsAndNoBlockYet) {
  EXPECT_EQ(scenario.FindCountryTag("U2S"), nullptr);
  ASSERT_EQ(scenario.CreateCountry("U2S"), 0);
  TTxtObject* country = scenario.FindCountryTag("U2S");
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(Keys(country), (std::vector<std::string>{"tag", "manpower", "energy", "metal", "rare_materials", "oil",
                                                     "supplies", "money", "policy"}));
  EXPECT_EQ(country->GetIntValue("supplies"), 200);
  EXPECT_EQ(country->GetSubIntValue("policy", "interventionism"), 5);
  const int at = scenario.IndexOfCountryTag("U2S");
  EXPECT_EQ(scenario.GetInclude(at), "");
  // The object stored beside each country tag is its id range. FirstBlock stays 0 until an id is
  // needed, so creating a country alone uses up no block; the GenerateId call below reserves one.
  const auto* range = static_cast<SScenIdRange*>(scenario.Countries->GetObject(at));
  EXPECT_EQ(range->FirstBlock, 0);
  // AddObject returns a position, which GetItemObject turns into the object. The unit has to sit
  // inside the country before GenerateId, which is given only the unit and finds the range to draw
  // from.
  TTxtObject* unit = country->GetItemObject(country->AddObject("landunit"));
  ASSERT_NE(scenario.GenerateId(unit, nullptr), nullptr);
  EXPECT_GE(range->FirstBlock, SScenIdRange::kFirstCountryBlock);
}

TEST_F(Countries, ADeletedCountryLeavesNoReference) {
  // This lookup makes ENG the remembered LastCountry. Deletion has to reset it, or later calls
  // that pass no country would work on a deleted object.
  scenario.FindCountryTag("eng");
  // Three fixed bloc slots come first and the two local alliances follow, which makes 5.
  ASSERT_EQ(scenario.GetInt(6), 5);
  EXPECT_EQ(scenario.DeleteCountry("ENG"), 3);
  EXPECT_EQ(scenario.IndexOfCountryTag("ENG"), -1);
  EXPECT_EQ(scenario.LastCountry, nullptr);
  EXPECT_EQ(scenario.FindCountryTag("ENG"), nullptr);

  const TTxtObject* ger = scenario.FindCountryTag("GER");
  // The puppet, control and regular_id entries that named ENG are gone, while the diplomacy object
  // stays because it still holds the relation to ITA.
  EXPECT_EQ(Keys(ger), (std::vector<std::string>{"tag", "diplomacy"}));
  EXPECT_EQ(scenario.FindRelation(ger, "ENG"), nullptr);
  EXPECT_NE(scenario.FindRelation(ger, "ITA"), nullptr);
  EXPECT_EQ(scenario.FindPuppetMasterTag("ENG"), "");
  EXPECT_EQ(scenario.FindControllerTag("ENG"), "");

  EXPECT_EQ(scenario.FindPact("GER", "ENG"), nullptr);
  EXPECT_NE(scenario.FindPact("GER", "ITA"), nullptr);
  // The only trade deal had ENG as a party, so no deal is left.
  EXPECT_EQ(scenario.GetInt(3), 0);
  // The lone local alliance is gone, the axis keeps its entry without object, the shared
  // alliance stays.
  ASSERT_EQ(scenario.GetInt(6), 4);
  EXPECT_EQ(scenario.GetAlliance(1), nullptr);
  EXPECT_EQ(scenario.Alliances->Get(1), "axis");
  // With the lone alliance removed, the shared one sits at index 3, the first place after the
  // blocs.
  EXPECT_EQ(scenario.FindAlliance("ITA"), scenario.GetAlliance(3));
  const TTxtObject* global = scenario.GetGlobalData();
  EXPECT_FALSE(global->HasKey("axis"));
  EXPECT_EQ(global->FindObjectKey("alliance", 1), nullptr);

  EXPECT_EQ(Selectable(), "GER ");
  EXPECT_FALSE(scenario.GetHeader()->HasKey("ENG"));
  EXPECT_TRUE(scenario.IsTagPrimary("GER"));
  // A deleted country's treaty ids are not handed out again before a renumbering.
  scenario.AddPact("GER", "U2S");
  // The loaded pacts had ids 1 and 2. Number 1 went with ENG but stays reserved, so the new pact
  // gets 3; DeletePact, in contrast, frees its id.
  EXPECT_EQ(scenario.FindPact("GER", "U2S")->GetSubIntValue("id", "id"), 3);
}

TEST_F(Countries, ResequenceMovesItemsIntoCanonicalOrder) {
  TTxtObject* ger = scenario.FindCountryTag("GER");
  ger->AddObject("navalunit");
  ger->AddObject("landunit");
  ger->AddList("ownedprovinces");
  ger->GetItemObject(ger->AddObject("division_development"))->AddValue("type", "infantry", false);
  ger->AddObject("policy");
  ger->AddObject("SpyInfo");
  ger->AddValue("capital", 5);
  ger->AddObject("ai");
  // The tag is moved from first to last place, so the call below must bring it back to the front
  // as well as sort the added items.
  ger->MoveItem(0, ger->GetInt(0) - 1);
  scenario.ResequenceCountry(nullptr);
  const std::vector<std::string> canonical{"tag",      "puppet",         "control",    "regular_id",
                                           "capital",  "policy",         "diplomacy",  "SpyInfo",
                                           "ownedprovinces", "ai",       "landunit",   "navalunit",
                                           "division_development"};
  EXPECT_EQ(Keys(ger), canonical);
  // A second pass over a sorted country must change nothing.
  scenario.ResequenceCountry(ger);
  EXPECT_EQ(Keys(ger), canonical);

  scenario.ResequenceGlobals();
  const TTxtObject* global = scenario.GetGlobalData();
  // The axis precedes the local alliances although it stood between them, and the three treaties
  // end up at positions 5 to 7.
  EXPECT_EQ(Keys(global), (std::vector<std::string>{"version", "startdate", "axis", "alliance", "alliance", "treaty",
                                                    "treaty", "treaty", "weather"}));
  // Treaties are ordered by slot, pacts (2) before trade deals (3), so the deal that came first in
  // the file is now last.
  EXPECT_EQ(TreatySlot(global->GetItemObject(5)), 2);
  EXPECT_EQ(TreatySlot(global->GetItemObject(7)), 3);
}

TEST_F(Countries, SelectableAndPrimaryTags) {
  EXPECT_TRUE(scenario.IsTagSelectable("eng"));
  EXPECT_FALSE(scenario.IsTagSelectable("ITA"));
  // The result is the number of selectable tags after the change: ENG and GER plus ITA make 3, and
  // adding ITA again leaves it at 3. New tags are put in alphabetical place, which is why AAA
  // leads the list below.
  EXPECT_EQ(scenario.UpdateSelectables("ITA", true), 3);
  EXPECT_EQ(scenario.UpdateSelectables("ITA", true), 3);
  EXPECT_EQ(scenario.UpdateSelectables("AAA", true), 4);
  EXPECT_EQ(Selectable(), "AAA ENG GER ITA ");
  EXPECT_EQ(scenario.UpdateSelectables("ENG", false), 3);
  EXPECT_EQ(scenario.SelectedTags(), 3);

  // ITA = 1 is no list.
  EXPECT_FALSE(scenario.IsTagPrimary("ITA"));
  EXPECT_TRUE(scenario.IsTagPrimary("ENG"));
  // The count includes the ITA = 1 entry, unlike IsTagPrimary. Turning ITA into a real primary tag
  // therefore adds nothing to the 3, and removing ENG gives 2.
  EXPECT_EQ(scenario.PrimaryTags(nullptr), 3);
  scenario.UpdatePrimaries("ITA", true);
  EXPECT_TRUE(scenario.IsTagPrimary("ITA"));
  scenario.UpdatePrimaries("ENG", false);
  EXPECT_FALSE(scenario.GetHeader()->HasKey("ENG"));
  EXPECT_EQ(scenario.PrimaryTags(nullptr), 2);
}

// Modifiers are passed as whole percentages and stored as factors: 150 becomes "1.5" and 75
// becomes "0.75". A missing entry reads as 100, so setting 100 removes the entry instead of
// storing "1".
TEST_F(Countries, BuildingProductionModifiers) {
  TTxtObject* ger = scenario.FindCountryTag("GER");
  EXPECT_EQ(scenario.BuildingProdEff(bdIC, ger), 100);
  EXPECT_EQ(scenario.UpdateBuildingProdEff(150, bdIC, ger), 150);
  EXPECT_EQ(ger->GetSubValue("building_prod_mod", "ic"), "1.5");
  // Without a country: the last one found.
  EXPECT_EQ(scenario.BuildingProdEff(bdIC, nullptr), 150);
  scenario.UpdateBuildingProdEff(75, bdAntiAir, ger);
  EXPECT_EQ(ger->GetSubValue("building_prod_mod", "flak"), "0.75");
  scenario.UpdateBuildingProdEff(100, bdIC, ger);
  // The ic entry is gone, but flak still holds 0.75, so the enclosing object must stay. It is
  // dropped only with its last entry, in the next step.
  EXPECT_TRUE(ger->HasKey("building_prod_mod"));
  scenario.UpdateBuildingProdEff(100, bdAntiAir, ger);
  EXPECT_FALSE(ger->HasKey("building_prod_mod"));
  EXPECT_EQ(scenario.BuildingProdEff(bdAntiAir, ger), 100);
}

// With neither header nor globaldata the calls report 0 or the default of 100 and must not fail on
// the absent objects. DeleteCountry still works here: its 0 is the number of countries left.
TEST(CountriesWithoutHeader, TagOperationsDoNothing) {
  const fs::path dir = qortest::FreshDir();
  edtest::WriteFile(dir / "scenarios" / "bare.kqg", "country = { tag = GER }\n");
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "bare"), 0);
  EXPECT_EQ(scenario.UpdateSelectables("GER", true), 0);
  EXPECT_FALSE(scenario.IsTagSelectable("GER"));
  EXPECT_EQ(scenario.PrimaryTags(nullptr), 0);
  EXPECT_EQ(scenario.BuildingProdEff(bdIC, nullptr), 100);
  EXPECT_EQ(scenario.DeleteCountry("GER"), 0);
  EXPECT_EQ(scenario.ResequenceGlobals(), 0);
}
