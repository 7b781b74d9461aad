// The scenario viewer's logic without widgets, on the sample's world and a small scenario
// beside the tests that carries one of each relations finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorDates.h"
#include "editor/SampleFolder.h"
#include "ScenarioSelect.h"
#include "forms/ScenarioViewer.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using forms::TScenarioViewer;

// The sample is copied first and the fixture laid over it, so where both hold a file of the same
// name the fixture's one wins. Each test passes a tag of its own, which names its copy, so one
// test's saves and permission changes don't reach another's files.
fs::path FindingsFolder(const std::string& tag) {
  const fs::path dir = edtest::CopySample(tag);
  fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "fixtures" / "scenario_findings", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

struct Viewer {
  fs::path dir;
  TWorld world{nullptr};
  forms::TMemoryScenarioView view;
  TScenarioViewer v{&view};
  explicit Viewer(const std::string& tag, const char* scenario = "findings") : dir(FindingsFolder(tag)) {
    world.Load(dir.string() + "/");
    v.SetRootDir(dir.string());
    v.SetModels(nullptr, nullptr, nullptr, nullptr, nullptr, &world);
    if (scenario) {
      v.EditChange(forms::seScenario, scenario);
      v.ButtonClick(forms::sbLoad);
    }
  }
  void Select(const std::string& tag) { scenariotest::SelectCountry(v, tag); }
  void SelectTarget(const std::string& tag) {
    forms::TListItem* row = forms::FindItemByCaption(&v.lvRelations, tag);
    ASSERT_NE(row, nullptr) << tag;
    v.lvRelationsSelectItem(row);
  }
  TTxtObject* Relation(const std::string& from, const std::string& to) {
    return v.Scenario()->FindRelation(v.Scenario()->FindCountryTag(from), to);
  }
  TTxtObject* Global(const char* key) { return v.Scenario()->GetGlobalData()->FindObjectKey(key, 0); }
};

TEST(ScenarioViewer, KeyFiltersFollowTheTagBits) {
  using V = TScenarioViewer;
  // The tag is a set of bits on top of digits and backspace: 1 lets a minus in, 2 a decimal point,
  // 4 a plus. A minus must start the text, so with tag 1 it is refused on "12" unless the whole
  // text is selected and will be replaced. A point is taken once: "1" accepts it, "1.5" does not.
  // Tag 3 joins bits 1 and 2 and so still refuses the plus.
  struct Case {
    int tag;
    char key;
    const char* text;
    bool allSelected;
    bool accepted;
  } cases[] = {
      {0, '7', "", false, true},   {0, '\b', "12", false, true}, {0, '-', "", false, false},
      {0, '.', "", false, false},  {1, '-', "", false, true},    {1, '-', "12", false, false},
      {1, '-', "12", true, true},  {2, '.', "1", false, true},   {2, '.', "1.5", false, false},
      {3, '.', "-1", false, true}, {4, '+', "", false, true},    {3, '+', "", false, false},
      {3, 'a', "", false, false},  {0, ' ', "", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(V::numKeyPress(c.tag, c.key, c.text, c.allSelected), c.accepted)
        << c.tag << " '" << c.key << "' on \"" << c.text << "\"";
  // With 0 as first argument the filter is for free text and refuses the double quote, which would
  // end a quoted value early. With 1 it is for identifiers, where a space is refused but an
  // underscore and backspace pass.
  EXPECT_FALSE(V::nameKeyPress(0, '"'));
  EXPECT_TRUE(V::nameKeyPress(0, ' '));
  EXPECT_TRUE(V::nameKeyPress(1, '_'));
  EXPECT_FALSE(V::nameKeyPress(1, ' '));
  EXPECT_TRUE(V::nameKeyPress(1, '\b'));
  for (char c : {'\\', '/', ':'}) EXPECT_FALSE(V::ebTagFilenamePress(c));
  EXPECT_TRUE(V::ebTagFilenamePress('g'));
  // Through the form: the flag name takes letters only, a relation value a minus sign.
  forms::TMemoryScenarioView view;
  TScenarioViewer v(&view);
  EXPECT_FALSE(v.KeyPress(forms::seFlagName, '-', false));
  EXPECT_TRUE(v.KeyPress(forms::seRelation, '-', true));
  // Same key and same last argument as for the relation value above, so the different answer can
  // only come from the edit that was named.
  EXPECT_FALSE(v.KeyPress(forms::seStartDay, '-', true));
  EXPECT_FALSE(v.KeyPress(forms::seScenName, '"', false));
}

TEST(ScenarioViewer, NothingLoadedLeavesSaveOffAndTypingANameEnablesLoad) {
  forms::TMemoryScenarioView view;
  TScenarioViewer v(&view);
  EXPECT_FALSE(v.buttons[forms::sbLoad]);
  EXPECT_FALSE(v.buttons[forms::sbSave]);
  EXPECT_FALSE(v.checks[forms::scSingleFile].Enabled);
  EXPECT_TRUE(v.checks[forms::scProvinceWithTag].Checked);
  EXPECT_TRUE(v.edits[forms::seStartDay].ReadOnly);
  // A typed name is enough to enable Load; whether such a file exists is found out when the button
  // is pressed.
  v.EditChange(forms::seScenario, "1936");
  EXPECT_TRUE(v.buttons[forms::sbLoad]);
  // Without an include folder there is nowhere to put separate files, so the box is ticked and
  // locked. Naming a folder unticks it and gives the choice back to the user.
  v.EditChange(forms::seIncFolder, "");
  EXPECT_TRUE(v.checks[forms::scSingleFile].Checked);
  EXPECT_FALSE(v.checks[forms::scSingleFile].Enabled);
  v.EditChange(forms::seIncFolder, "scenarios\\x");
  EXPECT_FALSE(v.checks[forms::scSingleFile].Checked);
  EXPECT_TRUE(v.checks[forms::scSingleFile].Enabled);
}

TEST(ScenarioViewer, StartDateEditsClampAndWriteBothDates) {
  Viewer s("scn_dates");
  ASSERT_TRUE(s.v.buttons[forms::sbSave]);
  TTxtObject* header = s.v.Scenario()->GetHeader();
  // Plants a "startyear" key in the header, which the first date edit has to remove; otherwise the
  // header would state the start year twice.
  header->ReplaceValue("startyear", 1936);
  EXPECT_EQ(s.v.edits[forms::seStartHour].Text, "5");

  // The edit counts days from 1 and the file from 0. So 45 is cut to 30 in the edit and stored as
  // 29, in the global data and in the header alike. The hour, not touched here, must keep its 5 in
  // both.
  s.v.EditChange(forms::seStartDay, "45");
  for (TTxtObject* holder : {s.v.Scenario()->GetGlobalData(), header}) {
    const TTxtObject* date = holder->FindObjectKey("startdate", 0);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetValue("day", 0), "29");  // the file counts days from 0
    EXPECT_EQ(date->GetValue("hour", 0), "5");
  }
  EXPECT_EQ(s.v.edits[forms::seStartDay].Text, "30");
  EXPECT_FALSE(header->HasKey("startyear"));

  // A year that is too low is corrected in the document at once but in the edit only on leaving
  // it. Typing 1941 passes through 1, 19 and 194, and rewriting the text at each of these would
  // make the year impossible to enter. Values that are too high, like day 45 or hour 30, are
  // replaced in the edit straight away.
  s.v.EditChange(forms::seStartYear, "1900");
  EXPECT_EQ(s.Global("startdate")->GetValue("year", 0), "1936");
  EXPECT_EQ(s.v.edits[forms::seStartYear].Text, "1900");  // the edit being typed into is left alone
  s.v.EditExit(forms::seStartYear);
  EXPECT_EQ(s.v.edits[forms::seStartYear].Text, "1936");

  // Hour 0 is stored by leaving the key out, so a missing "hour" has to be read as 0. The next
  // edit brings the key back with the highest hour, 23.
  s.v.EditChange(forms::seStartHour, "0");
  EXPECT_FALSE(s.Global("startdate")->HasKey("hour"));
  EXPECT_FALSE(header->FindObjectKey("startdate", 0)->HasKey("hour"));
  s.v.EditChange(forms::seStartHour, "30");
  EXPECT_EQ(s.Global("startdate")->GetValue("hour", 0), "23");
  EXPECT_EQ(s.v.edits[forms::seStartHour].Text, "23");

  // The end date goes into the global data only.
  s.v.EditChange(forms::seEndYear, "1941");
  EXPECT_EQ(s.Global("enddate")->GetValue("year", 0), "1941");
  EXPECT_EQ(header->FindObjectKey("enddate", 0), nullptr);
}

TEST(ScenarioViewer, RulesOptionsNameAndFlags) {
  Viewer s("scn_globals");
  // A scenario without a "rules" block counts as having all four freedoms, hence the ticked boxes.
  // The block is only made when one of them is switched off.
  EXPECT_EQ(s.Global("rules"), nullptr);
  for (auto c : {forms::scDiploFree, forms::scProductionFree, forms::scTechFree, forms::scConvoyFree})
    EXPECT_TRUE(s.v.checks[c].Checked);
  // The convoy box is locked as long as production is free, and opens once production is set to
  // "no" below.
  EXPECT_FALSE(s.v.checks[forms::scConvoyFree].Enabled);
  s.v.CheckClick(forms::scProductionFree, false);
  EXPECT_EQ(s.Global("rules")->GetValue("production", 0), "no");
  EXPECT_TRUE(s.v.checks[forms::scConvoyFree].Enabled);
  EXPECT_EQ(s.v.combos[forms::ccGameSpeed].ItemIndex, 3);
  // The combo's index is written as it stands: item 6 becomes set_gamespeed = 6.
  s.v.ComboChange(forms::ccGameSpeed, 6);
  EXPECT_EQ(s.v.Scenario()->GetHeader()->GetIntValue("set_gamespeed"), 6);

  // Pasted quotes and line breaks never reach the document.
  s.v.EditChange(forms::seScenName, "The \"long\"\r\nweek");
  // The refused characters are dropped and not replaced by a space, which is why "long" and "week"
  // run together.
  EXPECT_EQ(s.v.Scenario()->GetRoot()->GetValue("name", 0), "The longweek");
  EXPECT_EQ(s.v.edits[forms::seScenName].Text, "The longweek");

  ASSERT_EQ(s.v.lvFlags.Count(), 1);
  // Two new flags are added so that the rename can show which one it hits. The last one added is
  // selected, and only item 2 may change, while item 1 keeps "NewFlag".
  s.v.ButtonClick(forms::sbNewFlag);
  s.v.ButtonClick(forms::sbNewFlag);
  ASSERT_EQ(s.v.lvFlags.Count(), 3);
  EXPECT_EQ(s.v.lvFlags.Selected(), s.v.lvFlags.Item(2));
  s.v.EditChange(forms::seFlagName, "war time!");
  // Characters that don't fit are filtered from the pasted text instead of the whole edit being
  // refused: "war time!" gives "wartime" and "7x" gives 7.
  s.v.EditChange(forms::seFlagValue, "7x");
  const TTxtObject* flags = s.Global("flags");
  EXPECT_EQ(flags->GetItemKey(1), "NewFlag");
  EXPECT_EQ(flags->GetItemKey(2), "wartime");
  EXPECT_EQ(flags->GetValue("wartime", 0), "7");
  s.v.ButtonClick(forms::sbDelFlag);
  EXPECT_EQ(s.v.lvFlags.Count(), 2);
  // No neighbouring row is selected after the deletion, so a second press of Delete can't remove
  // another flag by accident.
  EXPECT_EQ(s.v.lvFlags.Selected(), nullptr);
  EXPECT_FALSE(s.v.buttons[forms::sbDelFlag]);
}

TEST(ScenarioViewer, RelationValuesStaySymmetricAndClamp) {
  Viewer s("scn_relations");
  s.Select("GER");
  s.v.pcScenarioChange(forms::tpCountry);
  s.v.pcCountryChange(forms::cpForeign);
  // This row pointer is used again after the edits below. That works only while an edit updates
  // the row in place and doesn't rebuild the list.
  forms::TListItem* ita = forms::FindItemByCaption(&s.v.lvRelations, "ITA");
  ASSERT_NE(ita, nullptr);
  EXPECT_EQ(ita->SubItems[0], "50");
  // GER's relation to POL has the value 0, which the relations check reports as meaning the
  // internal default; the list shows it that way too.
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvRelations, "POL")->SubItems[0], "<default>");
  s.SelectTarget("ITA");
  EXPECT_EQ(s.v.edits[forms::seRelation].Text, "50");
  EXPECT_FALSE(s.v.edits[forms::seRelation].ReadOnly);

  s.v.EditChange(forms::seRelation, "250");
  // Values are compared as fixed-point numbers with three decimals. 250 is cut to the upper limit
  // 200, giving 200000, and -12.5 gives -12500. The fixture starts with different values in the
  // two directions, so equal results show that both were written.
  EXPECT_EQ(s.Relation("GER", "ITA")->GetFpIntValue("value", 3), 200000);
  EXPECT_EQ(s.Relation("ITA", "GER")->GetFpIntValue("value", 3), 200000);
  s.v.EditChange(forms::seRelation, "-12.5");
  EXPECT_EQ(s.Relation("GER", "ITA")->GetFpIntValue("value", 3), -12500);
  EXPECT_EQ(s.Relation("ITA", "GER")->GetFpIntValue("value", 3), -12500);
  // The list shows whole numbers only; the half is still there in the stored -12500.
  EXPECT_EQ(ita->SubItems[0], "-12");

  // POL and FRA hold only tag and value towards each other: emptying the value drops both.
  s.Select("POL");
  s.SelectTarget("FRA");
  EXPECT_EQ(s.v.edits[forms::seRelation].Text, "30");
  s.v.EditChange(forms::seRelation, "");
  EXPECT_EQ(s.Relation("POL", "FRA"), nullptr);
  EXPECT_EQ(s.Relation("FRA", "POL"), nullptr);

  // A relation made for a country without relations makes its "diplomacy" too.
  s.Select("FRA");
  s.SelectTarget("ITA");
  s.v.CheckClick(forms::scAccess, true);
  ASSERT_NE(s.Relation("FRA", "ITA"), nullptr);
  EXPECT_EQ(s.Relation("FRA", "ITA")->GetValue("access", 0), "yes");
  // Access was all this relation held apart from its tag, so unticking it removes the entire
  // object and leaves no empty relation behind.
  s.v.CheckClick(forms::scAccess, false);
  EXPECT_EQ(s.Relation("FRA", "ITA"), nullptr);

  // A guarantee carries the scenario's end date.
  s.v.CheckClick(forms::scGuarantee, true);
  EXPECT_EQ(s.Relation("FRA", "ITA")->FindObjectKey("guaranteed", 0)->GetValue("year", 0), "1937");
  EXPECT_EQ(s.v.edits[forms::seGuaranteeYear].Text, "1937");

  // Its own row: nothing to edit.
  s.SelectTarget("FRA");
  EXPECT_TRUE(s.v.edits[forms::seRelation].ReadOnly);
  EXPECT_TRUE(s.v.edits[forms::seSpies].ReadOnly);
  EXPECT_FALSE(s.v.checks[forms::scPact].Enabled);
}

TEST(ScenarioViewer, PuppetPactDatesAndSpies) {
  Viewer s("scn_roles");
  s.Select("GER");
  s.v.pcScenarioChange(forms::tpCountry);
  s.v.pcCountryChange(forms::cpForeign);
  // The fixture makes GER its own puppet master, which the relations check reports. Column 3 shows
  // the master's tag in the row of the country that is the master.
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvRelations, "GER")->SubItems[3], "GER");
  s.SelectTarget("ITA");
  s.v.CheckClick(forms::scPuppet, true);
  EXPECT_EQ(s.v.Scenario()->FindCountryTag("GER")->GetValue("puppet", 0), "ITA");
  // The former master's row follows: its own row now holds nothing.
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvRelations, "GER")->SubItems[3], "");
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvRelations, "ITA")->SubItems[3], "ITA");

  EXPECT_TRUE(s.v.checks[forms::scPact].Checked);
  // The two dates push each other so that the pact never ends before it starts. An expiry in 1935
  // pulls the start back to 1935, and a start in 1950 then pushes the expiry to 1950. The pact
  // pointer stays good because both edits change the object in place.
  s.v.EditChange(forms::sePactToYear, "1935");
  const TTxtObject* pact = s.v.Scenario()->FindPact("GER", "ITA");
  EXPECT_EQ(pact->FindObjectKey("startdate", 0)->GetValue("year", 0), "1935");
  s.v.EditChange(forms::sePactFromYear, "1950");
  EXPECT_EQ(pact->FindObjectKey("expirydate", 0)->GetValue("year", 0), "1950");

  s.v.EditChange(forms::seSpies, "3x");
  EXPECT_EQ(s.v.Scenario()->GetSpies(s.v.Scenario()->FindCountryTag("GER"), "ITA"), 3);
  // An empty edit counts as no spies, not as an error.
  s.v.EditChange(forms::seSpies, "");
  EXPECT_EQ(s.v.Scenario()->GetSpies(s.v.Scenario()->FindCountryTag("GER"), "ITA"), 0);
}

TEST(ScenarioViewer, TradeDealsShowTheSelectedSide) {
  Viewer s("scn_trade");
  s.Select("GER");
  s.v.pcScenarioChange(forms::tpCountry);
  s.v.pcCountryChange(forms::cpTrade);
  ASSERT_EQ(s.v.lvTrade.Count(), 2);
  forms::TListItem* ita = forms::FindItemByCaption(&s.v.lvTrade, "ITA");
  ASSERT_NE(ita, nullptr);
  EXPECT_EQ(ita->SubItems[5], "-10.0");  // energy
  EXPECT_EQ(ita->SubItems[4], "2.5");    // money
  s.v.lvTradeSelectItem(ita);
  EXPECT_EQ(s.v.edits[forms::seTradeEnergy].Text, "-10.0");
  s.v.EditChange(forms::seTradeEnergy, "-20");
  // The row's Data is the deal object itself, so it may be used only until the deal is deleted,
  // here by Clear further down.
  auto* deal = static_cast<TTxtObject*>(ita->Data);
  // The amount is shown from GER's side and stored with the opposite sign: -20 in the edit becomes
  // +20.0 in the deal, which is 200 with one decimal.
  EXPECT_EQ(deal->GetFpIntValue("energy", 1), 200);
  EXPECT_EQ(ita->SubItems[5], "-20.0");
  // Emptying an amount removes its key and doesn't write a zero.
  s.v.EditChange(forms::seTradeOil, "");
  EXPECT_FALSE(deal->HasKey("oil"));
  s.v.CheckClick(forms::scTradeCancel, false);
  EXPECT_EQ(deal->GetValue("cancel", 0), "no");
  EXPECT_EQ(ita->SubItems[2], "No");

  // Expiry before the start moves the start back; a start after the expiry moves the expiry.
  s.v.EditChange(forms::seTradeToYear, "1935");
  EXPECT_EQ(deal->FindObjectKey("startdate", 0)->GetValue("year", 0), "1935");
  s.v.EditChange(forms::seTradeFromYear, "1944");
  EXPECT_EQ(deal->FindObjectKey("expirydate", 0)->GetValue("year", 0), "1944");

  // The targets: defined countries other than GER.
  EXPECT_EQ(s.v.lvTradeTargets, (std::vector<std::string>{"FRA", "ITA", "POL"}));
  // Index 2 is POL in the list checked above. Add needs a chosen target, so the button is asserted
  // before it is pressed.
  s.v.lvTradeTargetsClick(2);
  ASSERT_TRUE(s.v.buttons[forms::sbTradeAdd]);
  s.v.ButtonClick(forms::sbTradeAdd);
  EXPECT_EQ(s.v.lvTrade.Count(), 3);
  EXPECT_EQ(s.v.lvTrade.Selected()->Caption, "POL");

  // Clear removes only GER's deals, also where it is the second party.
  s.v.ButtonClick(forms::sbTradeClear);
  EXPECT_EQ(s.v.lvTrade.Count(), 0);
  // One deal must survive: the one between other countries, with FRA as its first party. The three
  // that GER took part in, including the one just added, are gone.
  ASSERT_EQ(s.v.Scenario()->GetInt(3), 1);
  EXPECT_EQ(s.v.Scenario()->GetTrade(0)->GetValue("country", 0), "FRA");
}

TEST(ScenarioViewer, AlliancesLeadersAndClearingABloc) {
  Viewer s("scn_alliances");
  s.v.pcScenarioChange(forms::tpScenario);
  s.v.pcGlobalChange(forms::gpAlliances);
  ASSERT_EQ(s.v.lvAlliances.Count(), 3);
  // The row is used only up to the first change. After that the tests fetch Item(1) again, since a
  // refresh of the list may replace its rows.
  forms::TListItem* axis = s.v.lvAlliances.Item(1);
  EXPECT_EQ(axis->Caption, "The axis");
  EXPECT_EQ(axis->SubItems[0], "GER");
  // Column 1 of the country list marks leaders, not members: ITA belongs to the axis as well but
  // has an empty cell.
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvAllianceTags, "GER")->SubItems[1], "Yes");
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvAllianceTags, "ITA")->SubItems[1], "");

  // Deleting the leader makes the next member lead.
  s.v.lvAlliancesSelectItem(axis);
  // The axis can be cleared but not deleted, so Delete stays off for it. For the local alliance
  // added later the same button is on.
  EXPECT_FALSE(s.v.buttons[forms::sbDelAlliance]);
  // The leader is the first member, so index 0 is GER, and removing it moves ITA to the front.
  s.v.lvAllianceMembersClick(0);
  s.v.ButtonClick(forms::sbDelAllianceMember);
  EXPECT_EQ(s.v.lvAlliances.Item(1)->SubItems[0], "ITA");
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvAllianceTags, "ITA")->SubItems[1], "Yes");

  // Clearing the axis keeps its row and frees its members.
  s.v.ButtonClick(forms::sbClearAlliance);
  ASSERT_EQ(s.v.lvAlliances.Count(), 3);
  EXPECT_EQ(s.v.lvAlliances.Item(1)->Caption, "The axis");
  EXPECT_EQ(s.v.lvAlliances.Item(1)->SubItems[0], "-");
  EXPECT_EQ(s.v.lvAlliances.Item(1)->SubItems[1], "");
  // Clearing removes the "axis" object from the global data although the row stays, so the row
  // must not rely on an object being there.
  EXPECT_EQ(s.Global("axis"), nullptr);
  s.v.lvAllianceTagsSelectItem(forms::FindItemByCaption(&s.v.lvAllianceTags, "POL"));
  ASSERT_TRUE(s.v.buttons[forms::sbAddAllianceMember]);
  s.v.ButtonClick(forms::sbAddAllianceMember);
  EXPECT_EQ(s.v.lvAlliances.Item(1)->SubItems[0], "POL");
  ASSERT_NE(s.Global("axis"), nullptr);  // made again under its own key

  // A new alliance: the first member added leads it.
  s.v.ButtonClick(forms::sbAddAlliance);
  ASSERT_EQ(s.v.lvAlliances.Count(), 4);
  forms::TListItem* local = s.v.lvAlliances.Selected();
  EXPECT_EQ(local->Caption, "Local alliance");
  EXPECT_EQ(local->SubItems[0], "-");
  EXPECT_TRUE(s.v.buttons[forms::sbDelAlliance]);
  s.v.lvAllianceTagsSelectItem(forms::FindItemByCaption(&s.v.lvAllianceTags, "FRA"));
  s.v.ButtonClick(forms::sbAddAllianceMember);
  EXPECT_EQ(s.v.lvAlliances.Item(3)->SubItems[0], "FRA");
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvAllianceTags, "FRA")->SubItems[1], "Yes");
  // A member of an alliance cannot join another.
  s.v.lvAllianceTagsSelectItem(forms::FindItemByCaption(&s.v.lvAllianceTags, "POL"));
  EXPECT_FALSE(s.v.buttons[forms::sbAddAllianceMember]);
}

TEST(ScenarioViewer, TwentyPrimariesAtMost) {
  Viewer s("scn_primaries");
  EXPECT_EQ(s.v.edits[forms::sePrimary].Text, "1");
  // Starts at 1 for the primary that the fixture already has. Countries that are ticked already
  // are skipped and not counted again, so the loop adds 19.
  int made = 1;
  for (int i = 0; made < 20 && i < s.v.lvCountries.Count(); ++i) {
    s.v.lvCountriesSelectItem(s.v.lvCountries.Item(i));
    if (s.v.checks[forms::scPrimary].Checked) continue;
    ASSERT_TRUE(s.v.checks[forms::scPrimary].Enabled);
    s.v.CheckClick(forms::scPrimary, true);
    ++made;
  }
  ASSERT_EQ(s.v.edits[forms::sePrimary].Text, "20");
  int unticked = 0;
  for (int i = 0; i < s.v.lvCountries.Count(); ++i) {
    s.v.lvCountriesSelectItem(s.v.lvCountries.Item(i));
    // At the limit a ticked box must stay enabled, or no primary could be taken away to make room
    // for another.
    if (s.v.checks[forms::scPrimary].Checked) {
      EXPECT_TRUE(s.v.checks[forms::scPrimary].Enabled);
      continue;
    }
    ++unticked;
    EXPECT_FALSE(s.v.checks[forms::scPrimary].Enabled) << s.v.currentTag;
    // Calls the handler directly, past the disabled box. The limit therefore has to be kept in the
    // handler too, which the final count of 20 confirms.
    s.v.CheckClick(forms::scPrimary, true);  // even when forced
  }
  // If the world had just 20 countries, no unticked box would have been tried and the loop above
  // would prove nothing.
  EXPECT_GT(unticked, 0);
  EXPECT_EQ(s.v.Scenario()->PrimaryTags(&s.world), 20);
}

TEST(ScenarioViewer, DeletingACountryEmptiesItsRowAndCounts) {
  Viewer s("scn_delete");
  EXPECT_EQ(s.v.edits[forms::seDefined].Text, "4");
  EXPECT_EQ(s.v.edits[forms::seSelectable].Text, "2");
  s.Select("ITA");
  forms::TListItem* row = s.v.lvCountries.Selected();
  // The cells belong to columns 1 to 3, as the caption is column 0. The last one is "Defined" and
  // the first "selectable", which is why both totals drop by one after the deletion.
  EXPECT_EQ(row->SubItems, (std::vector<std::string>{"Yes", "", "Yes"}));
  s.v.ButtonClick(forms::sbDelCountry);  // answered No
  EXPECT_NE(s.v.Scenario()->FindCountryTag("ITA"), nullptr);
  ASSERT_EQ(s.view.questions.size(), 1u);
  EXPECT_EQ(s.view.questions[0],
            "Deleting country definition|You are about to delete the definition\nfor country tag ITA and all it "
            "contains.\n\nAre you sure you want to do that?");
  s.view.answerYes = true;
  s.v.ButtonClick(forms::sbDelCountry);
  // The same row pointer is still good: the list holds the world's tags, defined or not, so
  // deleting a definition only blanks the cells. The alliance list shows defined countries only
  // and loses its row.
  EXPECT_EQ(row->SubItems, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(s.v.edits[forms::seDefined].Text, "3");
  EXPECT_EQ(s.v.edits[forms::seSelectable].Text, "1");
  EXPECT_EQ(forms::FindItemByCaption(&s.v.lvAllianceTags, "ITA"), nullptr);
  EXPECT_TRUE(s.v.buttons[forms::sbAddCountry]);
  s.v.ButtonClick(forms::sbAddCountry);
  EXPECT_EQ(row->SubItems[2], "Yes");
  EXPECT_NE(forms::FindItemByCaption(&s.v.lvAllianceTags, "ITA"), nullptr);
}

TEST(ScenarioViewer, RelationsCheckWritesEachFindingOnce) {
  Viewer s("scn_check");
  s.v.ButtonClick(forms::sbCheckRelations);
  std::vector<std::string> lines = s.view.lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].front(), '[');
  const std::string start = "] Start checking inter-country relations in scenario";
  EXPECT_TRUE(lines[0].size() > start.size() && lines[0].substr(lines[0].size() - start.size()) == start)
      << lines[0];
  lines.erase(lines.begin());
  const std::vector<std::string> expected = {
      "FRA : Checking relations",
      "GER : Checking relations",
      "Puppet : Master = GER, Country specified itself as puppet master",
      "Relation : Target tag = ITA, Relation value is not equal to the value in the reverse relation",
      "Relation : Target tag = POL, Warning: relation value is set to 0. This means internal default will be used",
      "ITA : Checking relations",
      "POL : Checking relations",
      "Checking non aggression pact treaties",
      "Treaty : Treaty Id is missing a type field",
      "Treaty : type = 5000, Treaty Id is missing an id field",
      "Checking trade deal treaties",
      "Trade deal : type = 4960, id = 3, Treaty specified with undefined country tag USA",
  };
  EXPECT_EQ(lines, expected);

  // The check of one country; then clear and copy leave an empty clipboard.
  s.view.lines.clear();
  s.Select("ITA");
  s.v.ButtonClick(forms::sbCheck);
  std::vector<std::string> headings;
  for (const std::string& line : s.view.lines)
    if (line.front() == '[') headings.push_back(line.substr(line.find("] ") + 2));
  EXPECT_EQ(headings, (std::vector<std::string>{"Start checking country tag ITA", "Start checking ministers",
                                                "Start checking technology", "Start checking OOB",
                                                "Start checking provinces", "Start checking relations"}));
  const size_t written = s.view.lines.size();
  s.Select("USA");
  s.v.ButtonClick(forms::sbCheck);
  EXPECT_EQ(s.view.lines.size(), written);  // not defined: nothing
  s.v.ButtonClick(forms::sbClear);
  s.v.ButtonClick(forms::sbClipboard);
  EXPECT_TRUE(s.view.clipboardSet);
  EXPECT_EQ(s.view.clipboard, "");
}

TEST(ScenarioViewer, BrowseCutsTheScenariosFolderOnlyBeforeASeparator) {
  Viewer s("scn_browse", nullptr);
  const std::string folder = fs::absolute(s.dir / "scenarios").lexically_normal().string();
  s.view.chosenFile = folder + "/findings.kqg";
  s.v.ButtonClick(forms::sbBrowse);
  EXPECT_EQ(s.view.dialogDir, s.v.RootDir() + "scenarios");
  EXPECT_EQ(s.v.edits[forms::seScenario].Text, "findings.kqg");
  EXPECT_TRUE(s.v.buttons[forms::sbLoad]);
  // This folder starts with the same letters as the scenarios folder but is a different one.
  // Cutting by prefix alone would leave "2/findings.kqg", so the full path has to stay.
  s.view.chosenFile = folder + "2/findings.kqg";
  s.v.ButtonClick(forms::sbBrowse);
  EXPECT_EQ(s.v.edits[forms::seScenario].Text, folder + "2/findings.kqg");
}

TEST(ScenarioViewer, AFailedLoadLeavesNothingToSaveAndTheNextLoadWorks) {
  Viewer s("scn_fail");
  s.Select("GER");
  s.v.pcScenarioChange(forms::tpCountry);
  s.v.pcCountryChange(forms::cpTrade);
  // Selects a deal before the failing loads, so that a row and its Data pointer exist that could
  // outlive the scenario they belong to.
  s.v.lvTradeSelectItem(s.v.lvTrade.Item(0));
  ASSERT_NE(s.v.lvTrade.Selected(), nullptr);
  for (const char* bad : {"missing", "cut"}) {
    s.v.EditChange(forms::seScenario, bad);
    try {
      s.v.ButtonClick(forms::sbLoad);
      // Reached only if the load did not throw, which is a failure as well.
      ADD_FAILURE() << bad;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
    EXPECT_FALSE(s.v.buttons[forms::sbSave]);
    EXPECT_EQ(s.v.lvTrade.Count(), 0);  // no row keeps a freed deal
    EXPECT_EQ(s.v.lvFlags.Count(), 0);
  }
  s.v.EditChange(forms::seScenario, "findings");
  s.v.ButtonClick(forms::sbLoad);
  EXPECT_TRUE(s.v.buttons[forms::sbSave]);
  // GER was not selected again, yet its two deals are back: the chosen country and page outlast
  // the failed loads.
  EXPECT_EQ(s.v.lvTrade.Count(), 2);
}

TEST(ScenarioViewer, SavingRefusesFoldersAndNamesOutsideTheDataFolder) {
  Viewer s("scn_paths");
  // The include folder matters only when the scenario is saved as several files.
  s.v.CheckClick(forms::scSingleFile, false);
  for (const char* folder : {"..\\out", "/tmp/out", "c:\\out"}) {
    s.v.EditChange(forms::seIncFolder, folder);
    EXPECT_THROW(s.v.ButtonClick(forms::sbSave), std::exception) << folder;
  }
  fs::create_directories(s.dir.parent_path() / (s.dir.filename().string() + "_outside"));
  // The link's own path lies inside the data folder and only its target is outside, so comparing
  // path text is not enough and the link has to be resolved. The target must still be empty
  // afterwards, so the refusal has to come before anything is written.
  fs::create_directory_symlink(s.dir.parent_path() / (s.dir.filename().string() + "_outside"),
                               s.dir / "scenarios" / "linked");
  s.v.EditChange(forms::seIncFolder, "scenarios\\linked");
  EXPECT_THROW(s.v.ButtonClick(forms::sbSave), std::exception);
  EXPECT_TRUE(fs::is_empty(s.dir.parent_path() / (s.dir.filename().string() + "_outside")));
  // A typed include name loses what would leave the folder.
  s.Select("GER");
  // Backslashes, slashes and the colon are dropped while the dots stay. Without separators
  // "....xyz.inc" is a plain file name and no longer a way up.
  s.v.EditChange(forms::seTagFilename, "..\\..\\x:y/z.inc");
  EXPECT_EQ(s.v.edits[forms::seTagFilename].Text, "....xyz.inc");
  s.v.EditChange(forms::seIncFolder, "scenarios\\findings");
  s.v.ButtonClick(forms::sbSave);
  EXPECT_TRUE(fs::exists(s.dir / "scenarios" / "findings" / "....xyz.inc"));
}

TEST(ScenarioViewer, AWorldReloadedElsewhereRefreshesTheLists) {
  Viewer s("scn_broadcast");
  s.Select("GER");
  const int rows = s.v.lvCountries.Count();
  ASSERT_GT(rows, 0);
  // Loading again replaces the world's contents behind the viewer's back. The viewer learns of it
  // only through the broadcast, and must then rebuild its rows from the world and find the
  // selection by tag.
  s.world.Load(s.dir.string() + "/");
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &s.world, nullptr);
  EXPECT_EQ(s.v.lvCountries.Count(), rows);
  EXPECT_EQ(s.v.lvCountries.Selected()->Caption, "GER");  // the selection is kept by its tag
}

}  // namespace

namespace {

TEST(ScenarioViewer, ColumnClicksSortTheCountriesBothWays) {
  Viewer s("scn_sort");
  const int n = s.v.lvCountries.Count();
  // More rows than the four defined countries are needed, so that there is an empty cell at index
  // 4 to look at.
  ASSERT_GT(n, 8);
  // Reads by position each time, because sorting moves the rows.
  auto defined = [&](int i) { return s.v.lvCountries.Item(i)->SubItems[2] == "Yes"; };
  // "Defined": the four defined countries first; empty cells end the list either way.
  for (int click = 0; click < 2; ++click) {
    s.v.lvColumnClick(&s.v.lvCountries, 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(defined(i)) << click << " " << i;
    EXPECT_FALSE(defined(4)) << click;
  }
  s.v.lvColumnClick(&s.v.lvCountries, 0);  // by tag, then the other way
  EXPECT_LT(s.v.lvCountries.Item(0)->Caption, s.v.lvCountries.Item(n - 1)->Caption);
  s.v.lvColumnClick(&s.v.lvCountries, 0);
  EXPECT_GT(s.v.lvCountries.Item(0)->Caption, s.v.lvCountries.Item(n - 1)->Caption);
}

// The units overview by its class column: rows of one class follow the second column, in the
// direction of the click.
TEST(ScenarioViewer, EqualClassesInTheUnitsOverviewFollowTheSecondColumn) {
  Viewer s("scn_units_sort", nullptr);
  s.v.lvUnits.Clear();
  for (auto [type, model] : {std::pair{"Infantry", "Inf-38"}, {"Armor", "Arm-36"}, {"Infantry", "Inf-36"},
                             {"Infantry", "Inf-40"}}) {
    forms::TListItem* row = s.v.lvUnits.Add();
    row->Caption = type;
    row->SubItems = {model};
  }
  auto order = [&] {
    std::string out;
    for (int i = 0; i < s.v.lvUnits.Count(); ++i) out += s.v.lvUnits.Item(i)->SubItems[0] + " ";
    return out;
  };
  s.v.lvColumnClick(&s.v.lvUnits, 0);
  EXPECT_EQ(order(), "Arm-36 Inf-36 Inf-38 Inf-40 ");
  s.v.lvColumnClick(&s.v.lvUnits, 0);
  EXPECT_EQ(order(), "Inf-40 Inf-38 Inf-36 Arm-36 ");
}

// "Tech teams" opens the match viewer of the selected country: only while a country with
// research teams is selected.
TEST(ScenarioViewer, TheTechTeamsButtonNeedsACountryWithTeams) {
  Viewer s("scn_team_button");
  // The sample's research teams, without Italy's.
  fs::copy(fs::path(QOR_TEST_DATA_DIR) / "db" / "tech" / "teams", s.dir / "db" / "tech" / "teams",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_TRUE(fs::remove(s.dir / "db" / "tech" / "teams" / "teams_ita.csv"));
  TTechTeams teams{nullptr};
  teams.Load(s.dir.string() + "/");
  s.v.SetModels(nullptr, nullptr, nullptr, nullptr, &teams, &s.world);
  ASSERT_NE(teams.FindCountryTeams("GER"), nullptr);
  ASSERT_EQ(teams.FindCountryTeams("ITA"), nullptr);
  s.Select("GER");
  EXPECT_TRUE(s.v.buttons[forms::sbTechTeams]);
  s.Select("ITA");
  EXPECT_FALSE(s.v.buttons[forms::sbTechTeams]) << "a country without teams";
  s.Select("GER");
  s.v.lvCountries.Select(nullptr);
  s.v.lvCountriesSelectItem(nullptr);
  EXPECT_FALSE(s.v.buttons[forms::sbTechTeams]) << "no country";
  EXPECT_FALSE(s.v.buttons[forms::sbTechPaste]);
  s.v.SetModels(nullptr, nullptr, nullptr, nullptr, nullptr, &s.world);
}

TEST(ScenarioViewer, AWriteProtectedScenarioFileEndsTheSaveWithItsName) {
  Viewer s("scn_protected");
  const fs::path main = s.dir / "scenarios" / "findings.kqg";
  const std::string before = edtest::ReadFile(main);
  fs::permissions(main, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The name is changed so that the file would differ if it were written; otherwise the comparison
  // with the earlier content could not tell a refused save from a successful one.
  s.v.EditChange(forms::seScenName, "Changed");
  try {
    s.v.ButtonClick(forms::sbSave);
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("findings.kqg"), std::string::npos) << e.what();
  }
  EXPECT_EQ(edtest::ReadFile(main), before);
  // Unlike a failed load, a failed save keeps the scenario open, so the user can try again once
  // the file is writable.
  EXPECT_TRUE(s.v.buttons[forms::sbSave]);  // the viewer goes on
}

}  // namespace
