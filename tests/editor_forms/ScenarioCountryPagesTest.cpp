// The scenario viewer's country economy, resource overview, provinces and cabinet pages and
// their checks, without widgets, on the sample's world and a small scenario beside the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/SampleFolder.h"
#include "ScenarioSelect.h"
#include "forms/ScenarioViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TScenarioViewer;

// The sample's world with the cabinet fixture's scenario and minister tables, loaded.
struct CabinetViewer {
  fs::path dir;
  TWorld world{nullptr};
  TMinisters ministers{nullptr};
  forms::TMemoryScenarioView view;
  TScenarioViewer v{&view};
  explicit CabinetViewer(const std::string& tag) : dir(edtest::CopySample(tag)) {
    fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "fixtures" / "scenario_cabinet", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    world.Load(dir.string() + "/");
    ministers.Load(dir.string() + "/");
    v.SetRootDir(dir.string());
    v.SetModels(nullptr, nullptr, &ministers, nullptr, nullptr, &world);
    v.EditChange(forms::seScenario, "cabinet");
    v.ButtonClick(forms::sbLoad);
  }
  void Select(const std::string& tag) { scenariotest::SelectCountry(v, tag); }
  TTxtObject* Country(const std::string& tag) { return v.Scenario()->FindCountryTag(tag); }
  forms::TListItem* ProvinceRow(int id) {
    for (int i = 0; i < v.lvProvinces.Count(); ++i)
      if (v.lvProvinces.Item(i)->SubItems[0] == std::to_string(id)) return v.lvProvinces.Item(i);
    return nullptr;
  }
  void SelectProvince(int id) {
    forms::TListItem* row = ProvinceRow(id);
    ASSERT_NE(row, nullptr) << id;
    v.lvProvincesSelectItem(row);
  }
  forms::TListItem* Minister(const std::string& id) {
    for (int i = 0; i < v.lvCabinet.Count(); ++i)
      if (v.lvCabinet.Item(i)->SubItems[0] == id) return v.lvCabinet.Item(i);
    return nullptr;
  }
  // The log's lines without the stamped headings.
  std::vector<std::string> Findings() const {
    std::vector<std::string> out;
    for (const std::string& line : view.lines)
      if (line.front() != '[') out.push_back(line);
    return out;
  }
};

TEST(ScenarioCountryPages, SignedModifiersAndTheirBases) {
  // Through the "IC to TC eff." field (base 100), "HQ supply efficiency" (base 0) and
  // "IC to supplies" (base 0, no decimals): what is stored, and what the field shows.
  struct Case {
    forms::TScenEdit edit;
    const char* key;
    const char* typed;
    const char* stored;  // null: the key is gone
    const char* shown;
  } cases[] = {
      {forms::seTcMod, "tc_mod", "+10", "1.1", "+10"},    {forms::seTcMod, "tc_mod", "110", "1.1", "+10"},
      {forms::seTcMod, "tc_mod", "100", nullptr, "0"},    {forms::seTcMod, "tc_mod", "+0", nullptr, "0"},
      {forms::seTcMod, "tc_mod", "", "0", "0"},           {forms::seTcMod, "tc_mod", "-5", "0.95", "-5"},
      {forms::seHqSupply, "hq_supply_eff", "+5", "0.05", "+5"},
      {forms::seIcToSuppliesMod, "supply_modifier", "-3", "-3", "-3"},
      {forms::seIcToSuppliesMod, "supply_modifier", "", nullptr, "0"},
      {forms::sePeaceMod, "peacetime_ic_mod", "50", "0.5", "50"},
      {forms::sePeaceMod, "peacetime_ic_mod", "100", nullptr, "100"},
  };
  CabinetViewer s("scn_modifiers");
  s.Select("GER");
  TTxtObject* ger = s.Country("GER");
  for (const Case& c : cases) {
    s.v.EditChange(c.edit, c.typed);
    if (c.stored)
      EXPECT_EQ(ger->GetValue(c.key, 0), c.stored) << c.key << " \"" << c.typed << "\"";
    else
      EXPECT_FALSE(ger->HasKey(c.key)) << c.key << " \"" << c.typed << "\"";
    s.v.UpdateCountryPage();
    EXPECT_EQ(s.v.edits[c.edit].Text, c.shown) << c.key << " \"" << c.typed << "\"";
  }
  // The shared fixed form writes the difference with its decimals.
  ger->ReplaceValue("tc_mod", "1.125", false);
  EXPECT_EQ(TScenarioViewer::FormatSignedFixed(ger, "tc_mod", 0, 3), "+1.125");
  EXPECT_EQ(TScenarioViewer::FormatSignedFixed(ger, "tc_mod", 2000, 3), "-0.875");
  ger->ReplaceValue("tc_mod", "1.5", false);
  EXPECT_EQ(TScenarioViewer::FormatSignedFixed(ger, "tc_mod", 100, 2), "+0.5");
  EXPECT_EQ(TScenarioViewer::FormatSignedFixed(nullptr, "tc_mod", 100, 2), "0");
}

TEST(ScenarioCountryPages, FreeProductionPolicyAndPolicyDate) {
  CabinetViewer s("scn_economy");
  s.Select("GER");
  TTxtObject* ger = s.Country("GER");
  EXPECT_FALSE(s.v.edits[forms::seFreeIC].ReadOnly);
  EXPECT_EQ(s.v.edits[forms::seFreeIC].Text, "");
  EXPECT_EQ(s.v.policy[forms::tbDemocracy], 5);  // no policy: every slider at 5
  s.v.resourcesStale = false;
  s.v.EditChange(forms::seFreeIC, "5");
  ASSERT_NE(ger->FindObjectKey("free", 0), nullptr);
  EXPECT_EQ(ger->FindObjectKey("free", 0)->GetValue("ic", 0), "5");
  EXPECT_TRUE(s.v.resourcesStale);
  s.v.EditChange(forms::seFreeIC, "");
  EXPECT_EQ(ger->FindObjectKey("free", 0), nullptr);

  s.v.SliderChange(forms::tbDemocracy, 1);  // the left end
  EXPECT_EQ(ger->FindObjectKey("policy", 0)->GetValue("democratic", 0), "10");
  s.v.SliderChange(forms::tbHawk, 10);
  EXPECT_EQ(ger->FindObjectKey("policy", 0)->GetValue("defense_lobby", 0), "1");
  s.v.UpdateCountryPage();
  EXPECT_EQ(s.v.policy[forms::tbDemocracy], 1);
  EXPECT_EQ(s.v.policy[forms::tbLeftwing], 10);  // a missing key reads 0

  s.v.EditChange(forms::seDipYear, "1937");
  s.v.EditChange(forms::seDipHour, "24");
  const TTxtObject* date = ger->FindObjectKey("policy", 0)->FindObjectKey("date", 0);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->GetValue("hour", 0), "23");
  EXPECT_EQ(date->GetValue("year", 0), "1937");
  s.v.EditChange(forms::seDipHour, "0");
  EXPECT_FALSE(date->HasKey("hour"));

  // No country: empty and read-only.
  s.v.lvCountriesSelectItem(nullptr);
  EXPECT_EQ(s.v.edits[forms::seTcMod].Text, "");
  EXPECT_TRUE(s.v.edits[forms::seTcMod].ReadOnly);
  EXPECT_FALSE(s.v.policyEnabled);
}

TEST(ScenarioCountryPages, ResourceFiguresReductionsAndTotalRow) {
  CabinetViewer s("scn_resources");
  // IC act: the fewest of twice the rares, half the energy, the metal and the IC.
  forms::TResourceFigures f;
  f.energy = 10000, f.metal = 8000, f.rares = 3000, f.ic = 9000;
  f.Balance();
  EXPECT_EQ(f.icAct, 5000);
  EXPECT_EQ(f.sSteel, 3000);
  EXPECT_EQ(f.sCoal, 0);
  EXPECT_EQ(f.sRare, 500);

  // The page: Italy's provinces with its free production; Poland only its tag; "Total" at the end.
  s.v.pcScenarioChange(forms::tpResOverview);
  ASSERT_EQ(s.v.lvResources.Count(), 4);
  const forms::TListItem* ita = forms::FindItemByCaption(&s.v.lvResources, "ITA");
  ASSERT_NE(ita, nullptr);
  // Nation, Provinces, Manpower, Oil, Steel, Coal, Rare, IC, IC act, s Steel, s Coal, s Rare
  EXPECT_EQ(ita->SubItems[6], "9");
  EXPECT_EQ(ita->SubItems[7], "7");
  EXPECT_EQ(ita->SubItems[8], "3");
  EXPECT_EQ(ita->SubItems[9], "");
  EXPECT_EQ(ita->SubItems[10], "1.5");
  const forms::TListItem* pol = forms::FindItemByCaption(&s.v.lvResources, "POL");
  ASSERT_NE(pol, nullptr);
  for (const std::string& cell : pol->SubItems) EXPECT_EQ(cell, "");

  // Province 1 is national to Germany, 2 is not; both get 5 IC.
  TScenario& scenario = *s.v.Scenario();
  for (int id : {1, 2}) scenario.UpdateBuildingSize(5000, &s.world, id, bdIC, bsMaximum);
  s.Country("GER")->ReplaceValue("peacetime_ic_mod", "0.5", false);
  struct Case {
    bool nonCore, peace;
    int ic, manpower;
  } cases[] = {{false, false, 10000, 2}, {true, false, 6000, 1}, {false, true, 5000, 2}, {true, true, 3000, 1}};
  for (const Case& c : cases) {
    forms::TResourceFigures g;
    ASSERT_TRUE(forms::CountryResources(scenario, s.world, *s.Country("GER"), c.nonCore, c.peace, g));
    EXPECT_EQ(g.ic, c.ic) << c.nonCore << c.peace;
    EXPECT_EQ(g.provinces, 2);
    EXPECT_EQ(g.manpower, c.manpower) << c.nonCore << c.peace;  // none from a province not national
  }
  forms::TResourceFigures none;
  EXPECT_FALSE(forms::CountryResources(scenario, s.world, *s.Country("POL"), false, false, none));

  // Either box recomputes the rows in place; the peace-time one halves Germany's IC.
  const forms::TListItem* ger = forms::FindItemByCaption(&s.v.lvResources, "GER");
  ASSERT_NE(ger, nullptr);
  s.v.CheckClick(forms::scHonorPeaceMod, false);
  EXPECT_EQ(ger->SubItems[6], "10");
  s.v.CheckClick(forms::scHonorPeaceMod, true);
  EXPECT_EQ(ger->SubItems[6], "5.0");
  for (int click = 0; click < 2; ++click) {
    s.v.lvColumnClick(&s.v.lvResources, 7);
    const bool descending = s.v.lvResources.Tag < 0;
    EXPECT_EQ(s.v.lvResources.Item(descending ? 0 : 3)->Caption, "Total") << descending;
  }
}

TEST(ScenarioCountryPages, ProvinceListsOwnershipAndValues) {
  CabinetViewer s("scn_provinces");
  s.v.tvWorldChange(forms::wnUncontrolled);
  int land = 0;
  for (int id = 0; id < s.world.GetInt(1); ++id) land += s.world.IsLand(id) ? 1 : 0;
  EXPECT_EQ(s.v.lvProvinces.Count(), land - 3);  // 1 and 2 by Germany, 9 by Italy
  EXPECT_EQ(s.ProvinceRow(1), nullptr);
  EXPECT_NE(s.ProvinceRow(3), nullptr);
  s.v.tvWorldChange(forms::wnOwned);
  EXPECT_EQ(s.v.lvProvinces.Count(), 0);  // no country selected

  s.v.tvWorldChange(forms::wnAll);
  // Italy takes Germany's province 1 too: Germany, listed first, stays its owner.
  s.Select("ITA");
  s.SelectProvince(1);
  EXPECT_FALSE(s.v.checks[forms::scOwned].Enabled);
  s.v.CheckClick(forms::scOwned, true);
  EXPECT_TRUE(s.Country("ITA")->FindListKey("ownedprovinces", 0)->HasValue("1"));
  EXPECT_EQ(s.ProvinceRow(1)->SubItems[7], "GER");
  // Germany lets province 2 go: Italy, who lists it too, owns it now.
  s.Select("GER");
  s.SelectProvince(2);
  ASSERT_TRUE(s.v.checks[forms::scOwned].Checked);
  s.v.CheckClick(forms::scOwned, false);
  EXPECT_EQ(s.ProvinceRow(2)->SubItems[7], "ITA");
  // Poland has no capital: the first province it owns and controls becomes it.
  s.Select("POL");
  s.SelectProvince(3);
  s.v.CheckClick(forms::scOwned, true);
  EXPECT_EQ(s.Country("POL")->GetIntValue("capital"), 0);
  s.v.CheckClick(forms::scControlled, true);
  EXPECT_EQ(s.Country("POL")->GetIntValue("capital"), 3);
  EXPECT_TRUE(s.v.checks[forms::scCapitol].Checked);
  EXPECT_EQ(s.ProvinceRow(3)->SubItems[9], "POL");

  // IC 2.5 typed into the current size is stored and shows in the row.
  s.v.resourcesStale = false;
  s.v.EditChange(forms::seIcSize, "4");
  s.v.EditChange(forms::seIcCur, "2.5");
  EXPECT_EQ(s.v.Scenario()->BuildingSize(&s.world, 3, bdIC, bsCurrent), 2500);
  EXPECT_EQ(s.v.edits[forms::seIcCur].Text, "2.5");
  EXPECT_EQ(s.ProvinceRow(3)->SubItems[4], "3/4");
  EXPECT_TRUE(s.v.resourcesStale);
  // A default value is only shown.
  EXPECT_TRUE(s.v.edits[forms::seIcDef].ReadOnly);
  s.v.lvProvincesSelectItem(nullptr);
  EXPECT_EQ(s.v.edits[forms::seIcCur].Text, "");
  EXPECT_TRUE(s.v.edits[forms::seIcCur].ReadOnly);
}

TEST(ScenarioCountryPages, CabinetStatusesAssignmentsAndSortOrder) {
  CabinetViewer s("scn_cabinet");
  s.Select("GER");
  ASSERT_EQ(s.v.lvCabinet.Count(), 5);
  auto status = [&](const char* id) { return s.Minister(id)->SubItems[1]; };
  EXPECT_EQ(status("1"), "In cabinet");  // "NA", and his post names nobody
  EXPECT_EQ(status("2"), "Available");   // "NA", but his post names someone else
  EXPECT_EQ(status("4"), "Not yet available");  // starts 38
  EXPECT_EQ(status("5"), "Available");
  // The members first, by post, whatever the direction.
  EXPECT_EQ(s.v.lvCabinet.Item(0)->SubItems[1], "In cabinet");
  s.v.lvColumnClick(&s.v.lvCabinet, 2);
  s.v.lvColumnClick(&s.v.lvCabinet, 2);
  ASSERT_LT(s.v.lvCabinet.Tag, 0);
  EXPECT_EQ(s.v.lvCabinet.Item(0)->SubItems[1], "In cabinet");
  EXPECT_EQ(s.v.lvCabinet.Item(s.v.lvCabinet.Count() - 1)->SubItems[1], "Available");

  TTxtObject* ger = s.Country("GER");
  s.v.lvCabinetSelectItem(s.Minister("4"));
  EXPECT_FALSE(s.v.checks[forms::scInCabinet].Enabled);
  EXPECT_EQ(s.v.edits[forms::seMinisterYear].Text, "1938");
  s.v.lvCabinetSelectItem(s.Minister("5"));
  ASSERT_TRUE(s.v.checks[forms::scInCabinet].Enabled);
  s.v.CheckClick(forms::scInCabinet, true);
  EXPECT_EQ(ger->FindObjectKey("armamentminister", 0)->GetValue("type", 0), "9");
  EXPECT_EQ(ger->FindObjectKey("armamentminister", 0)->GetValue("id", 0), "5");
  EXPECT_EQ(status("5"), "In cabinet");
  // An "NA" minister back in his post: the post object goes.
  s.v.lvCabinetSelectItem(s.Minister("2"));
  s.v.CheckClick(forms::scInCabinet, true);
  EXPECT_FALSE(ger->HasKey("headofgovernment"));
  EXPECT_EQ(status("2"), "In cabinet");
  // Dormant, and back.
  s.v.lvCabinetSelectItem(s.Minister("5"));
  EXPECT_FALSE(s.v.checks[forms::scDormant].Enabled);  // a member
  s.v.lvCabinetSelectItem(s.Minister("3"));
  s.v.CheckClick(forms::scDormant, true);
  EXPECT_EQ(status("3"), "Dormant");
  EXPECT_TRUE(ger->FindListKey("dormant_ministers", 0)->HasValue("3"));

  // The tables reloaded in another form: the rows are the new tables' rows before anything reads them.
  s.ministers.Reload();
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &s.ministers, nullptr);
  ASSERT_EQ(s.v.lvCabinet.Count(), 5);
  EXPECT_EQ(status("3"), "Dormant");
  for (int i = 0; i < s.v.lvCabinet.Count(); ++i)
    EXPECT_EQ(static_cast<TCsvObject*>(s.v.lvCabinet.Item(i)->Data)->GetCell(0), s.v.lvCabinet.Item(i)->SubItems[0]);
  // So are the province rows when the world is reloaded.
  s.world.Load(s.dir.string() + "/");
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &s.world, nullptr);
  s.v.tvWorldChange(forms::wnAll);
  ASSERT_NE(s.ProvinceRow(3), nullptr);
  EXPECT_EQ(s.ProvinceRow(3)->Data, s.world.GetProvince(3));

  // No table for the tag: an empty list, and the check says so.
  s.Select("POL");
  EXPECT_EQ(s.v.lvCabinet.Count(), 0);
  EXPECT_FALSE(s.v.checks[forms::scInCabinet].Enabled);
  s.v.CheckCabinets(s.Country("POL"));
  EXPECT_EQ(s.Findings(), std::vector<std::string>{"No ministers defined"});
}

TEST(ScenarioCountryPages, CabinetAndProvinceChecksWriteTheirLines) {
  CabinetViewer s("scn_checks");
  s.v.CheckCabinets(s.Country("GER"));
  EXPECT_EQ(s.Findings(), (std::vector<std::string>{
                              "0 : Unrecognizable minister Id in dormant minister list",
                              "2000 : Minister for tag ITA specified in dormant minister list",
                              "7 : Undefined minister Id in dormant minister list",
                              "Head of State : Type = 9 clause missing in cabinet post definition",
                              "Head of State : Id = 0, Unrecognizable minister Id in cabinet post",
                              "Head of Government : Id = 12, Undefined minister Id in cabinet post",
                              "Foreign Minister : Id = 4, Not yet available minister specified in cabinet post",
                              "Foreign Minister : Multiple cabinet post definitions for cabinet post",
                              "Minister of Armament : Id = 2000, Minister for tag ITA specified in cabinet post",
                              "Minister of Armament : Id = 2000, Dormant minister Id in cabinet post",
                          }));
  s.view.lines.clear();
  s.v.ButtonClick(forms::sbCheckProvinces);
  const std::vector<std::string> lines = s.Findings();
  const std::vector<std::string> countries(lines.begin(), lines.begin() + 9);
  EXPECT_EQ(countries, (std::vector<std::string>{
                           "GER : Checking provinces",
                           "capital = 9, Province is owned by ITA",
                           "capital = 9, Province is controlled by ITA",
                           "ITA : Checking provinces",
                           "Id = 2, Duplicate ownership. Province is owned by GER",
                           "POL : Checking provinces",
                           "No owned provinces defined",
                           "No controlled provinces defined",
                           "No capital defined",
                       }));
  // Every other land province has nobody: province 3 is named twice, 1 never.
  EXPECT_EQ(lines[9], "Id = 3, Province is not owned by any nation");
  EXPECT_EQ(lines[10], "Id = 3, Province is not controlled by any nation");
  for (const std::string& line : lines) EXPECT_EQ(line.find("Id = 1,"), std::string::npos) << line;
}

}  // namespace
