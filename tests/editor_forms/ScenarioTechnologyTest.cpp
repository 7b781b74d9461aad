// The scenario viewer's technology page, charts and assignment check, and its model classes
// and production data, without widgets, on a small technology set beside the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "NumberText.h"
#include "PeopleFixture.h"
#include "editor/SampleFolder.h"
#include "support/SampleDataRoot.h"
#include "ScenarioSelect.h"
#include "forms/ScenarioViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TScenarioViewer;

// Cuts at whitespace and has no special case for "-", which would become an entry of its own;
// callers that use "-" for a missing list must handle it themselves.
void Split(const std::string& ids, vcl::TStrings* out) {
  std::istringstream in(ids);
  for (std::string id; in >> id;) out->Add(id);
}

// Joins the ids with single blanks, as in "1010 1020". A missing list gives "-" and a list without
// values gives "", so a test can tell a removed key from an emptied one.
std::string Ids(const TTxtList* list) {
  if (!list) return "-";
  std::string out;
  for (int i = 0; i < list->Values->Count(); ++i) out += (i ? " " : "") + list->GetString(i);
  return out;
}

// A viewer on a private copy of the sample folder with the technology fixture laid over it, its
// scenario already loaded. The viewer holds the view's address and the error handler captures
// this, so an object must stay where it was built and is not to be copied.
struct TechViewer {
  fs::path dir;
  TWorld world{nullptr};
  TTech tech{nullptr};
  forms::TMemoryScenarioView view;
  TScenarioViewer v{&view};
  std::vector<std::string> errors;
  explicit TechViewer(const std::string& tag, const char* scenario = "tech") : dir(edtest::CopySample(tag)) {
    // The fixture brings files that may already exist in the sample copy; without
    // overwrite_existing the copy would stop with an error at the first such file.
    fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "fixtures" / "scenario_tech", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    world.Load(peopletest::Root(dir));
    tech.Load(peopletest::Root(dir));
    // Set before the models are handed over, so that messages raised while the charts and trees
    // are built from them are collected too.
    v.OnError = [this](const std::string& e) { errors.push_back(e); };
    v.SetRootDir(dir.string());
    // The first place takes the technology, the second the units, the third the ministers and the
    // last the world; a null leaves that model out.
    v.SetModels(&tech, nullptr, nullptr, nullptr, nullptr, &world);
    // The name has to be entered before the click, because the load button takes the scenario from
    // this edit.
    v.EditChange(forms::seScenario, scenario);
    v.ButtonClick(forms::sbLoad);
  }
  void Select(const std::string& tag) { scenariotest::SelectCountry(v, tag); }
  TTxtObject* Country(const std::string& tag) { return v.Scenario()->FindCountryTag(tag); }
  // Dereferences the country, so the tag must be one that the loaded scenario defines. The key may
  // be missing, which Ids turns into "-".
  std::string List(const std::string& tag, const char* key) { return Ids(Country(tag)->FindListKey(key, 0)); }
  // The node of an application in the tech tree, selected as a drag starts.
  const forms::TTreeView* Drag(const std::string& id) {
    // Moves the selection of the one tree that all drags start from and returns that same tree. A
    // later call therefore changes what an earlier returned pointer offers, which is why tests
    // call it again right where a drag is needed.
    v.tvTechs.Select(v.tvTechs.FindData(tech.FindTech(id)));
    return &v.tvTechs;
  }
  // Leaves out the headings, which start with '['. front() needs at least one character, so the
  // log must not hold an empty line.
  std::vector<std::string> Findings() const {
    std::vector<std::string> out;
    for (const std::string& line : view.lines)
      if (line.front() != '[') out.push_back(line);
    return out;
  }
  // Every box of the infantry chart with its id: the state pictures they show.
  std::vector<const forms::TOverlayImage*> Boxes(const std::string& id, int chart = 0) {
    // The chart number is the position in the viewer's charts: 0 is the infantry chart, and the
    // tests find the secret weapon boxes on 5. The cast passes over components that are not boxes,
    // and the result keeps the chart's order.
    std::vector<const forms::TOverlayImage*> out;
    for (const auto& c : v.charts[static_cast<size_t>(chart)].Components)
      if (auto* box = dynamic_cast<const forms::TOverlayImage*>(c.get()); box && box->Id() == id) out.push_back(box);
    return out;
  }
  // The first box with the id, or null when the chart has none. The box belongs to the chart and
  // goes when the charts are rebuilt or cleared, so tests look it up again for each use. The
  // const_cast is there because the menu handler takes a box it may change.
  forms::TOverlayImage* Box(const std::string& id, int chart = 0) {
    auto boxes = Boxes(id, chart);
    return boxes.empty() ? nullptr : const_cast<forms::TOverlayImage*>(boxes.front());
  }
};

TEST(ScenarioTechnology, GrantingFollowsPrerequisitesOnlyWhenAsked) {
  // Germany holds 1010, the blueprint of 1020 and has 1040 deactivated. 1030 requires 1020
  // (which requires 1010) and one of 1040 and 1050: 1040 is out of reach, so 1050 is taken.
  struct Case {
    bool prereqs;
    const char* techapps;
    // With prerequisites, 1020 is granted on the way to 1030 and leaves the blueprints, whose key
    // then disappears ("-"). Without them 1030 is added alone, although 1020 is not granted, and
    // the blueprint stays.
    const char* blueprints;
  } cases[] = {{true, "1010 1020 1030 1050", "-"}, {false, "1010 1030", "1020"}};
  for (const Case& c : cases) {
    TechViewer s(c.prereqs ? "with" : "without");
    s.Select("GER");
    EXPECT_EQ(s.v.tvCurrentTech.Roots().size(), 9u);
    s.v.checks[forms::scIncludePrereq].Checked = c.prereqs;
    // Same order as a real drag: the target is asked first, then the drop is made with the same
    // selected node.
    ASSERT_TRUE(s.v.tvCurrentTechDragOver(&s.v.tvCurrentTech, s.Drag("1030")));
    s.v.tvCurrentTechDragDrop(&s.v.tvCurrentTech, s.Drag("1030"));
    EXPECT_EQ(s.List("GER", "techapps"), c.techapps) << c.prereqs;
    EXPECT_EQ(s.List("GER", "blueprints"), c.blueprints) << c.prereqs;
    EXPECT_EQ(s.List("GER", "deactivated"), "1040") << c.prereqs;
    // The tree shows the list in id order, the new node selected.
    std::string shown;
    // The ids used here have four digits, so the first four characters of a caption are the id.
    // The granted applications of this fixture's infantry category all sit under the first root.
    for (const auto& node : s.v.tvCurrentTech.Roots()[0]->Children) shown += node->Caption.substr(0, 4) + " ";
    EXPECT_EQ(shown, std::string(c.techapps) + " ");
    ASSERT_NE(s.v.tvCurrentTech.Selected(), nullptr);
    EXPECT_EQ(s.v.tvCurrentTech.Selected()->Caption.substr(0, 4), "1030");
  }
}

// One scenario carried through many steps, in which each expectation builds on the lists left by
// the step before. Reordering the menu clicks changes what is out of reach and thus what the later
// ones may do.
TEST(ScenarioTechnology, GrantingTakesAnApplicationOffBlueprintsAndDeactivated) {
  TechViewer s("offlists");
  s.Select("GER");
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1020"));
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1040"));  // out of reach: refused
  // 1020 moved over from the blueprints, and 1040 was not added. As 1020 was the last blueprint,
  // its key is expected to be gone below, not left behind empty.
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020");
  EXPECT_FALSE(s.Country("GER")->HasKey("blueprints"));
  s.v.ChartMenuClick(forms::miRemove, s.Box("1040"));  // the box shows it deactivated
  EXPECT_FALSE(s.Country("GER")->HasKey("deactivated"));
  // The same click that was refused above now succeeds, because the deactivation has been lifted
  // in between.
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1040"));
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020 1040");
  // With its whole OR group out of reach, 1030 is out of reach itself.
  s.v.ChartMenuClick(forms::miDisable, s.Box("1050"));
  // 1040 was granted a moment ago, so disabling it also takes it off the granted list; 1050 was
  // not granted and is just deactivated.
  s.v.ChartMenuClick(forms::miDisable, s.Box("1040"));
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020");
  // The pictures are members of the viewer and a box points to one of them, so comparing addresses
  // tells which state is shown.
  EXPECT_EQ(s.Box("1030")->Picture(), &s.v.picTechDisabled);
  // Granting with prerequisites does not get round a deactivation: no member of the group can be
  // taken, so the list stays as it was.
  s.v.ChartMenuClick(forms::miAddTechPrereq, s.Box("1030"));
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020");
}

TEST(ScenarioTechnology, DropsOnTheBlueprintsAreRefusedForWhatIsHeldOrOutOfReach) {
  TechViewer s("drops");
  s.Select("GER");
  struct Case {
    const char* id;
    // The answers expected from the two target trees. 1010 is granted already and fits neither;
    // 1020 is a blueprint and may still be granted; 1040 is deactivated and fits neither; 1050 and
    // 5010 are free and fit both.
    bool blueprints, granted;
  } cases[] = {{"1010", false, false}, {"1020", false, true}, {"1040", false, false}, {"1050", true, true},
               {"5010", true, true}};
  for (const Case& c : cases) {
    // One handler serves both trees and tells them apart by its first argument, so each
    // application is offered to either target.
    EXPECT_EQ(s.v.tvCurrentTechDragOver(&s.v.tvBlueprints, s.Drag(c.id)), c.blueprints) << c.id;
    EXPECT_EQ(s.v.tvCurrentTechDragOver(&s.v.tvCurrentTech, s.Drag(c.id)), c.granted) << c.id;
  }
  // A category node carries nothing to drop.
  s.v.tvTechs.Select(s.v.tvTechs.Roots()[0].get());
  EXPECT_FALSE(s.v.tvCurrentTechDragOver(&s.v.tvCurrentTech, &s.v.tvTechs));
  s.v.tvCurrentTechDragDrop(&s.v.tvBlueprints, s.Drag("1050"));
  // The new id joins the one that was there, and the list stays in id order.
  EXPECT_EQ(s.List("GER", "blueprints"), "1020 1050");
  // No country: nothing is accepted.
  s.v.lvCountriesSelectItem(nullptr);
  EXPECT_FALSE(s.v.tvCurrentTechDragOver(&s.v.tvCurrentTech, s.Drag("1050")));
}

// The result of RemoveTech tells whether the granted list is gone, not whether something was
// removed: taking 1020 from a list that holds just 1010 changes nothing and gives false, while
// removing 1050 together with its dependant 1060 empties the list and gives true.
TEST(ScenarioTechnology, RemovingFollowsDependantsAndStopsAtWhatIsNotGranted) {
  struct Case {
    const char* granted;
    const char* removed;
    bool dependants;
    const char* left;  // "-": the key is gone
    bool result;
  } cases[] = {
      // 1020 requires 1010 and 1030 requires 1020; 1060 keeps 1050 of its group.
      {"1010 1020 1030 1050 1060", "1010", true, "1050 1060", false},
      // 1060's group loses its last granted member; the list empties.
      {"1050 1060", "1050", true, "-", true},
      {"1010 1020 1030", "1010", false, "1020 1030", false},
      // 1020 is not granted: the chain stops there, 1030 stays.
      {"1010 1030", "1010", true, "1030", false},
      {"1010", "1020", true, "1010", false},
  };
  TechViewer s("remove");
  s.Select("POL");
  for (const Case& c : cases) {
    vcl::TStringList ids, left;
    // For "-" this yields one entry, so the node count below is not taken from it in that case.
    Split(c.granted, &ids);
    Split(c.left, &left);
    // Writes straight into the country's record behind the viewer's back. The page has to be
    // updated afterwards, or the tree would still show the nodes of the previous case.
    TScenarioViewer::StoreTechList(s.Country("POL"), &ids, "techapps");
    s.v.UpdateTechPage();
    // With dependants the removal runs as a chain: 1010 takes 1020, which requires it, and 1020
    // takes 1030. 1060 survives in the first case because 1050, another member of its group, is
    // still granted. Without dependants just the named application goes, even if others require
    // it.
    EXPECT_EQ(s.v.RemoveTech(c.removed, c.dependants), c.result) << c.granted << " - " << c.removed;
    EXPECT_EQ(s.List("POL", "techapps"), c.left) << c.granted << " - " << c.removed;
    const size_t nodes = std::string(c.left) == "-" ? 0u : static_cast<size_t>(left.Count());
    EXPECT_EQ(s.v.tvCurrentTech.Roots()[0]->Children.size(), nodes) << c.granted;
  }
  // Without a list there is nothing left to remove.
  EXPECT_TRUE(s.v.RemoveTech("1010", true));
}

// Three lists are followed through two disables, the second of which depends on the first: 1060 is
// lost when both 1020 and 1050 are out of reach, not when one of them is.
TEST(ScenarioTechnology, DisablingRemovesTheApplicationItsDependantsAndLostBlueprints) {
  TechViewer s("disable");
  s.Select("GER");
  s.v.ChartMenuClick(forms::miAddTechPrereq, s.Box("1030"));
  ASSERT_EQ(s.List("GER", "techapps"), "1010 1020 1030 1050");
  // A blueprint that is in reach now. It serves as the witness for the clean-up of blueprints by
  // the disables that follow.
  s.v.ChartMenuClick(forms::miAddBlueprint, s.Box("1060"));
  s.v.ChartMenuClick(forms::miDisable, s.Box("1050"));
  // 1030's group loses 1050 and 1040 is deactivated, so 1030 goes too; 1060 needs 1020 or
  // 1050, and 1020 is still granted, so its blueprint stays.
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020");
  EXPECT_EQ(s.List("GER", "deactivated"), "1040 1050");
  EXPECT_EQ(s.List("GER", "blueprints"), "1060");
  // Leaves neither member of 1060's group in reach: 1050 was deactivated by the click above and
  // 1020 is by this one. The blueprint goes although nobody touched 1060 itself.
  s.v.ChartMenuClick(forms::miDisable, s.Box("1020"));
  EXPECT_EQ(s.List("GER", "techapps"), "1010");
  EXPECT_EQ(s.List("GER", "blueprints"), "-");  // 1060 is now out of reach
  // The list is in id order, not in the order of the clicks: 1020 was deactivated last and stands
  // first.
  EXPECT_EQ(s.List("GER", "deactivated"), "1020 1040 1050");
}

TEST(ScenarioTechnology, PasteReplacesTheFourListsAndEmptyOnesRemoveTheTargets) {
  TechViewer s("paste");
  s.Select("ITA");
  // Nothing has been copied yet, so there is nothing to paste.
  EXPECT_FALSE(s.v.buttons[forms::sbTechPaste]);
  s.v.ButtonClick(forms::sbTechCopy);  // Italy: techapps and inventions only
  s.Select("GER");
  ASSERT_TRUE(s.v.buttons[forms::sbTechPaste]);
  s.v.ButtonClick(forms::sbTechPaste);
  EXPECT_EQ(s.List("GER", "techapps"), "1050");
  EXPECT_EQ(s.List("GER", "inventions"), "9002");
  // Italy has no blueprints and no deactivated applications, so the paste removes Germany's own
  // 1020 and 1040 instead of merging the lists.
  EXPECT_EQ(s.List("GER", "blueprints"), "-");
  EXPECT_EQ(s.List("GER", "deactivated"), "-");
  // The copy belongs to the window: Poland gets it too, and the trees show it.
  s.Select("POL");
  s.v.ButtonClick(forms::sbTechPaste);
  EXPECT_EQ(s.List("POL", "techapps"), "1050");
  ASSERT_EQ(s.v.tvCurrentTech.Roots()[0]->Children.size(), 1u);
  // The list shows the events of the database, whatever the country holds; the ticks mark the ones
  // it has. Italy's copy holds 9002, so the second row is ticked and the first is not.
  EXPECT_EQ(s.v.lvInventions.Count(), 2);
  EXPECT_FALSE(s.v.lvInventions.Item(0)->Checked);
  EXPECT_TRUE(s.v.lvInventions.Item(1)->Checked);
}

TEST(ScenarioTechnology, InventionsAndClearButtons) {
  TechViewer s("inventions");
  s.Select("GER");
  ASSERT_EQ(s.v.lvInventions.Count(), 2);
  EXPECT_EQ(s.v.lvInventions.Item(0)->Caption, "9001");
  // The application that the event names; an event may also come without one.
  EXPECT_EQ(s.v.lvInventions.Item(0)->SubItems[0], "5010");
  EXPECT_TRUE(s.v.lvInventions.Item(0)->Checked);
  // Calls the handler with the new state, as a tick by hand would, and the id is added to the
  // country's list.
  s.v.lvInventionsChange(s.v.lvInventions.Item(1), true);
  EXPECT_EQ(s.List("GER", "inventions"), "9001 9002");
  // Clearing removes the key itself and must also take the ticks off the rows that are already on
  // show.
  s.v.ButtonClick(forms::sbClearInventions);
  EXPECT_FALSE(s.Country("GER")->HasKey("inventions"));
  EXPECT_FALSE(s.v.lvInventions.Item(0)->Checked);
  s.v.ButtonClick(forms::sbClearTech);
  EXPECT_FALSE(s.Country("GER")->HasKey("techapps"));
  EXPECT_TRUE(s.v.tvCurrentTech.Roots()[0]->Children.empty());
  // A country the scenario does not define takes no tick.
  s.Select("SOV");
  // There is no record to store the tick in, so the row has to fall back to unticked instead of
  // showing something that was not kept.
  s.v.lvInventionsChange(s.v.lvInventions.Item(0), true);
  EXPECT_FALSE(s.v.lvInventions.Item(0)->Checked);
}

// Checks the order in which the lists are asked when an id stands in more than one of them:
// granted before blueprint, blueprint before deactivated, and deactivated before out of reach. An
// id found in none of them is normal.
TEST(ScenarioTechnology, BoxStates) {
  TTxtList granted, blueprints, deactivated, inventions;
  granted.AddValue("1", true, true);
  deactivated.AddValue("1", true, true);  // granted wins
  blueprints.AddValue("2", true, true);
  deactivated.AddValue("2", true, true);  // the blueprint wins
  deactivated.AddValue("3", true, true);
  inventions.AddValue("9", true, true);
  // Kept apart from the deactivated list: these ids are out of reach through other applications,
  // and the country's record does not name them.
  vcl::TStringList disabled;
  disabled.Add("4");
  struct Case {
    bool sw;
    const char* id;
    // Overrides the lists: "1" is granted, yet without a country its box is disabled, and "9" is
    // shown as not invented although the inventions list has it.
    bool noCountry;
    forms::TChartBoxState state;
  } cases[] = {
      {false, "1", false, forms::cbsTechGranted},     {false, "2", false, forms::cbsTechBlueprint},
      {false, "3", false, forms::cbsTechDeactivated}, {false, "4", false, forms::cbsTechDisabled},
      {false, "5", false, forms::cbsTechNormal},      {false, "1", true, forms::cbsTechDisabled},
      {true, "9", false, forms::cbsSwInvented},       {true, "8", false, forms::cbsSwNotInvented},
      {true, "9", true, forms::cbsSwNotInvented},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::ChartBoxState(c.sw, c.id, c.noCountry, &granted, &blueprints, &deactivated, &inventions, &disabled),
              c.state)
        << c.id << " " << c.sw << c.noCountry;
}

// Follows the pictures through a selection, a grant, removals and back to no country. Boxes are
// fetched anew after a step, so the test does not rely on old pointers surviving a redraw.
TEST(ScenarioTechnology, ChartBoxesFollowTheCountry) {
  TechViewer s("charts");
  // 1010 stands twice on the chart: both boxes change together.
  ASSERT_EQ(s.Boxes("1010").size(), 2u);
  for (const auto* box : s.Boxes("1010")) EXPECT_EQ(box->Picture(), &s.v.picTechDisabled);  // no country
  // An invention box without a country shows "not invented"; it does not take the disabled picture
  // of the applications.
  EXPECT_EQ(s.Box("9001", 5)->Picture(), &s.v.picSwNotInvented);
  s.Select("GER");
  for (const auto* box : s.Boxes("1010")) EXPECT_EQ(box->Picture(), &s.v.picTechGranted);
  EXPECT_EQ(s.Box("1020")->Picture(), &s.v.picTechBlueprint);
  EXPECT_EQ(s.Box("1040")->Picture(), &s.v.picTechDeactivated);
  EXPECT_EQ(s.Box("1090")->Picture(), &s.v.picTechNormal);
  EXPECT_EQ(s.Box("9001", 5)->Picture(), &s.v.picSwInvented);
  EXPECT_EQ(s.Box("9002", 5)->Picture(), &s.v.picSwNotInvented);
  // The second id text is an arrow to the application that the event names, and it is empty for an
  // event without one.
  EXPECT_EQ(s.Box("9001", 5)->Id2(), "->5010");
  EXPECT_EQ(s.Box("9002", 5)->Id2(), "");
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1070"));
  EXPECT_EQ(s.Box("1080")->Picture(), &s.v.picTechDisabled);  // 1070 deactivates it
  // What is out of reach only through another application cannot be removed from its box.
  s.v.ChartMenuClick(forms::miRemove, s.Box("1080"));
  EXPECT_EQ(s.Box("1080")->Picture(), &s.v.picTechDisabled);
  // Uses the second of the two boxes, to show that a removal through either copy reaches both.
  s.v.ChartMenuClick(forms::miRemove, const_cast<forms::TOverlayImage*>(s.Boxes("1010")[1]));
  for (const auto* box : s.Boxes("1010")) EXPECT_EQ(box->Picture(), &s.v.picTechNormal);
  s.v.ChartMenuClick(forms::miRemoveInv, s.Box("9001", 5));
  EXPECT_EQ(s.Box("9001", 5)->Picture(), &s.v.picSwNotInvented);
  // The list on the technology page follows a change that was made on the chart.
  EXPECT_FALSE(s.v.lvInventions.Item(0)->Checked);
  // Menus with no country selected change nothing.
  s.v.lvCountriesSelectItem(nullptr);
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1090"));
  s.v.ChartMenuClick(forms::miAddInv, s.Box("9001", 5));
  // 1010 was removed and 1070 granted above; 1090 must not have been added by the click made
  // without a country.
  EXPECT_EQ(s.List("GER", "techapps"), "1070");
  EXPECT_FALSE(s.Country("GER")->HasKey("inventions"));
  EXPECT_TRUE(s.errors.empty());
}

TEST(ScenarioTechnology, ABadSecretWeaponPositionIsReportedOnceAndTheChartsAreBuilt) {
  TechViewer s("badpos");
  // Replaces the secret weapons file in the private copy. The x of 9001 is no number and the x of
  // 9002 has a fraction; exactly one message is expected for the two, and it must name 'abc' and
  // the file.
  peopletest::Put(s.dir / "db/tech/secret_weapons_tech.txt",
                  "technology =\r\n{ id = 5\r\n"
                  "  event = { id = 9001 technology = 5010 position = { x = abc y = 30 } }\r\n"
                  "  event = { id = 9002 position = { x = 1.5 y = 90 } }\r\n"
                  "  application = { id = 5010 name = TECH_APP_5010 position = { x = 0 y = 30 } }\r\n}\r\n");
  s.tech.Load(peopletest::Root(s.dir));
  forms::TMessage reloaded{forms::UM_RELOADED, &s.tech, nullptr};
  // Hands the broadcast's message straight to the viewer. The charts and trees must be rebuilt
  // here, because their nodes and boxes were made from the applications that the load has
  // replaced.
  s.v.Dispatch(reloaded);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("'abc'"), std::string::npos) << s.errors[0];
  EXPECT_NE(s.errors[0].find("secret_weapons_tech.txt"), std::string::npos) << s.errors[0];
  // The event with the unreadable position still gets a box; a bad coordinate must not cost the
  // chart its other components either.
  ASSERT_NE(s.Box("9001", 5), nullptr);
  EXPECT_NE(s.Box("9002", 5), nullptr);
  EXPECT_NE(s.Box("5010", 5), nullptr);
  EXPECT_EQ(s.Boxes("1010").size(), 2u);
  // The trees were rebuilt on the broadcast: their nodes are the reloaded applications.
  EXPECT_NE(s.v.tvTechs.FindData(s.tech.FindTech("5010")), nullptr);
  EXPECT_NE(s.v.tvTechs.FindData(s.tech.FindTech("1010")), nullptr);
}

// An id that the database does not know must survive editing, or opening and changing a scenario
// would silently lose data.
TEST(ScenarioTechnology, UnknownIdsStayInTheListsWithoutANode) {
  TechViewer s("unknown", "techcheck");
  s.Select("GER");
  EXPECT_EQ(s.List("GER", "techapps"), "1010 4711");
  // Two ids are listed but just 1010 has a node, as there is no application to show for 4711.
  ASSERT_EQ(s.v.tvCurrentTech.Roots()[0]->Children.size(), 1u);
  s.v.ChartMenuClick(forms::miAddTech, s.Box("1020"));
  // Granting writes the list again, and the unknown id takes its place in id order among the known
  // ones.
  EXPECT_EQ(s.List("GER", "techapps"), "1010 1020 4711");
}

TEST(ScenarioTechnology, AssignmentCheckFindings) {
  TechViewer s("check", "techcheck");
  s.v.ButtonClick(forms::sbCheckTech);
  // Compared as a whole, so the wording of the lines and their order are both fixed here. 1090
  // appears twice on purpose: for ENG all members of its group are out of reach, for FRA they are
  // merely not granted, and the two cases have different messages.
  const std::vector<std::string> expected = {
      "ENG : Checking technology assignments",
      "1020 : Tech Id in the granted techapps has been explicitly deactivated",
      "1040 : Tech Id in the granted techapps has been explicitly deactivated",
      "Tech app = 1090, Tech app requires any of 1080,1040 as prerequisite. All have been (indirectly) deactivated",
      "FRA : Checking technology assignments",
      "Tech app = 1090, Tech app requires any of 1080,1040 as prerequisite. None are granted",
      "GER : Checking technology assignments",
      "4712 : Unknown tech Id specified in deactivated techapps",
      "4711 : Unknown tech Id specified in techapps",
      "9999 : Unknown invention event Id specified",
      "ITA : Checking technology assignments",
      "1020 : Blueprint tech Id has also been granted as tech app",
      "4713 : Unknown blueprint tech Id specified",
      "POL : Checking technology assignments",
      "Tech app = 1030, Required prerequiste tech app 1020 has been (indirectly) deactivated",
      "SOV : Checking technology assignments",
      "Tech app = 1020, Required prerequisite tech app 1010 is not granted",
  };
  EXPECT_EQ(s.Findings(), expected);
  // The country check runs it for the selected country alone; nothing was changed.
  s.view.lines.clear();
  s.Select("ITA");
  // This button runs further checks as well, so the test looks for one line instead of comparing
  // the whole log.
  s.v.ButtonClick(forms::sbCheck);
  const auto findings = s.Findings();
  EXPECT_NE(std::find(findings.begin(), findings.end(), "4713 : Unknown blueprint tech Id specified"), findings.end());
  // The check reports the unknown blueprint but leaves it in the list.
  EXPECT_EQ(s.List("ITA", "blueprints"), "1020 4713");
}

TEST(ScenarioTechnology, NoDatabaseWritesOneLine) {
  TechViewer s("notech", "techcheck");
  // Takes the technology away after the page has been filled from it. Boxes and nodes refer to its
  // applications, so they have to go with it.
  s.v.SetModels(nullptr, nullptr, nullptr, nullptr, nullptr, &s.world);
  s.v.ButtonClick(forms::sbCheckTech);
  EXPECT_EQ(s.Findings(), std::vector<std::string>{"No tech tree defined"});
  // The freed database leaves no box and no node behind.
  for (const auto& sheet : s.v.charts) EXPECT_TRUE(sheet.Components.empty());
  EXPECT_TRUE(s.v.tvTechs.Roots().empty());
}

// ---------------------------------------------------------------- classes and production

TEST(ScenarioUnits, ClassRangesTreatZeroAsUnset) {
  struct Case {
    const char* models;
    // Costs are held in hundredths and times in days: costs of 5.5 and 7.25 give 550 and 725. In
    // the first case the build time 0 is skipped, so both ends of the range are 120; with no
    // usable value both ends stay 0.
    forms::TClassRange range;
  } cases[] = {
      {"model = { buildtime = 0 cost = 0 } model = { buildtime = 120 cost = 0 }", {0, 0, 120, 120}},
      {"model = { buildtime = 90 cost = 5.5 } model = { buildtime = 60 cost = 7.25 }", {550, 725, 60, 90}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TTxtComponent doc(nullptr, "root");
    // The text goes through a real file because the component loads from a path; the folder is
    // made fresh for every case.
    const fs::path file = qortest::FreshDir("range") / "class.txt";
    peopletest::Put(file, c.models);
    doc.Load(file.string());
    const forms::TClassRange r = forms::ClassRange(doc.GetRoot());
    EXPECT_EQ(r.minCost, c.range.minCost) << c.models;
    EXPECT_EQ(r.maxCost, c.range.maxCost) << c.models;
    EXPECT_EQ(r.minTime, c.range.minTime) << c.models;
    EXPECT_EQ(r.maxTime, c.range.maxTime) << c.models;
  }
}

// Division and brigade are built side by side, so the longer build time counts. The cost of the
// one that finishes sooner is scaled by its share of that time: with 100 and 50 days, a brigade
// cost of 100 counts as 5050 / 100 = 50, and 200 + 50 = 250. Adding half the divisor rounds to the
// nearest tenth.
TEST(ScenarioUnits, ProductionFiguresOfDivisionAndBrigade) {
  struct Case {
    int dt, dc, bt, bc;  // build time in days, cost in tenths; bt < -1000: no brigade
    int days, cost;
  } cases[] = {
      {100, 200, 50, 100, 100, 250},  // 200 + (100 * 50 + 50) / 100
      {50, 100, 100, 200, 100, 250},  // (100 * 50 + 50) / 100 + 200
      {60, 30, 60, 20, 60, 50},
      {100, 200, -9999, 0, 100, 200},
      {0, 200, -5, 100, 0, 300},  // a brigade time below 0 and no division time: no division by zero
      {-5, 200, 0, 100, 0, 300},
  };
  for (const Case& c : cases) {
    TTxtComponent doc(nullptr, "root");
    TTxtObject* root = doc.GetRoot();
    root->AddObject("division");
    root->AddObject("brigade");
    TTxtObject* division = root->FindObjectKey("division", 0);
    TTxtObject* brigade = root->FindObjectKey("brigade", 0);
    division->AddValue("buildtime", c.dt);
    // The table holds tenths, so the value is written with one decimal place: 200 stands for a
    // cost of 20.
    division->AddValue("cost", FormatFixedPoint(c.dc, 1, false, true, false), false);
    brigade->AddValue("buildtime", c.bt);
    brigade->AddValue("cost", FormatFixedPoint(c.bc, 1, false, true, false), false);
    // The marker -9999 turns into a null brigade, while -5 stays a real brigade with an odd time;
    // the two must not be mixed up when cases are added.
    const forms::TProductionFigures f = forms::ProductionFigures(division, c.bt < -1000 ? nullptr : brigade);
    EXPECT_EQ(f.days, c.days) << c.dt << "/" << c.bt;
    EXPECT_EQ(f.cost, c.cost) << c.dt << "/" << c.bt;
  }
  // Both records may be missing, and the cost is then 0.
  EXPECT_EQ(forms::ProductionFigures(nullptr, nullptr).cost, 0);
}

// Adds the units model to the technology viewer. The base constructor has already loaded the
// scenario without units, and the second SetModels call then brings them in.
struct UnitsViewer : TechViewer {
  TUnits units{nullptr};
  explicit UnitsViewer(const std::string& tag) : TechViewer(tag) {
    units.Load(qortest::SampleDataRoot() + "/");
    // The call sets all the models at once, so technology and world are passed again; leaving them
    // null would take them away.
    v.SetModels(&tech, &units, nullptr, nullptr, nullptr, &world);
  }
  // Looks the row up by its displayed class name, not by the token used in the files. A failed
  // ASSERT leaves just this helper, and the calling test goes on.
  void SelectClass(const std::string& caption) {
    forms::TListItem* row = forms::FindItemByCaption(&v.lvClasses, caption);
    ASSERT_NE(row, nullptr) << caption;
    v.lvClassesSelectItem(row);
  }
};

TEST(ScenarioUnits, ClassUpgradesAreWrittenWithTheClassTokenAndClearedUpToUpgrade) {
  UnitsViewer s("upgrade");
  ASSERT_GT(s.v.lvClasses.Count(), 0);
  // The list shows the display name, while the stored upgrade is keyed by the token "infantry".
  // The test needs both forms.
  const std::string infantry = UnitClassName("infantry", true);
  s.SelectClass(infantry);
  EXPECT_TRUE(s.v.edits[forms::seBuildTime].ReadOnly);  // no country yet
  s.Select("GER");
  // The same row is chosen once more now that there is a country; the edits are expected to open
  // after this.
  s.v.lvClassesSelectItem(s.v.lvClasses.Selected());
  ASSERT_FALSE(s.v.edits[forms::seBuildTime].ReadOnly);
  EXPECT_EQ(s.v.edits[forms::seBuildTime].Text, "0");
  TTxtObject* ger = s.Country("GER");
  s.v.EditChange(forms::seBuildTime, "-10");
  ASSERT_NE(ger->FindObjectKey("upgrade", 0), nullptr);
  EXPECT_EQ(ger->FindObjectKey("upgrade", 0)->GetSubValue("infantry", "buildtime"), "-10");
  // Columns 7 and 6 of the row are the country's changes to build time and cost, and they follow
  // the typing at once.
  EXPECT_EQ(s.v.lvClasses.Selected()->SubItems[7], "-10");
  s.v.EditChange(forms::seBuildCost, "-0.25");
  EXPECT_EQ(ger->FindObjectKey("upgrade", 0)->GetSubValue("infantry", "cost"), "-0.25");
  EXPECT_EQ(s.v.lvClasses.Selected()->SubItems[6], "-0.25");
  // Fills the edits again from the stored record, so the texts compared next come from the
  // scenario and not from what was typed.
  s.v.UpdateModelControls();
  EXPECT_EQ(s.v.edits[forms::seBuildTime].Text, "-10");
  EXPECT_EQ(s.v.edits[forms::seBuildCost].Text, "-0.25");
  // Empty text removes the build time but the cost is still there, so the upgrade object has to
  // stay for now.
  s.v.EditChange(forms::seBuildTime, "");
  EXPECT_EQ(ger->FindObjectKey("upgrade", 0)->GetSubValue("infantry", "buildtime"), "");
  s.v.EditChange(forms::seBuildCost, "0");
  // The zero removed the last value, and the emptied class entry and the upgrade object around it
  // went too.
  EXPECT_EQ(ger->FindObjectKey("upgrade", 0), nullptr);
  EXPECT_EQ(s.v.lvClasses.Selected()->SubItems[6], "");
}

TEST(ScenarioUnits, ProductionDataOfADevelopmentEntry) {
  UnitsViewer s("production");
  TTxtObject* ger = s.Country("GER");
  ger->AddObject("division_development");
  TTxtObject* entry = ger->FindObjectKey("division_development", 0);
  // Type and model are all that the update gets to work with; the rest is derived from the units
  // model.
  entry->AddValue("type", "infantry", false);
  entry->AddValue("model", 0);
  s.v.UpdateProductionData(entry);
  const TTxtObject* model = s.units.GetModel("infantry", 0);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(entry->GetIntValue("days"), model->GetIntValue("buildtime"));
  EXPECT_EQ(entry->GetFpIntValue("cost", 1), model->GetFpIntValue("cost", 1));
  EXPECT_EQ(entry->GetIntValue("size"), 1);
  ASSERT_NE(entry->FindObjectKey("date", 0), nullptr);
  // The stored date lies as many days after the scenario's date as the model takes to build, so
  // counting the days back gives the build time again.
  EXPECT_EQ(s.v.Scenario()->CalcDays(entry, "date"), model->GetIntValue("buildtime"));
  TScenarioViewer::ClearProductionData(entry);
  // Counts the items left in the entry: what the update added is gone, what was there before is
  // not.
  EXPECT_EQ(entry->GetInt(0), 2);  // type and model are left
}

TEST(ScenarioUnits, OverviewListsTheModelsInUseAndGrantsTheirTechnology) {
  UnitsViewer s("overview");
  s.Select("GER");
  s.v.pcScenarioChange(forms::tpUnitsOverview);
  const int used = s.v.lvUnits.Count();
  // Widens the list from the models in use to all models, so the count must grow.
  s.v.CheckClick(forms::scAllModels, true);
  EXPECT_GT(s.v.lvUnits.Count(), used);
  // The rows are filled to the same width in either mode; reading a column by its index relies on
  // that.
  for (int i = 0; i < s.v.lvUnits.Count(); ++i) EXPECT_EQ(s.v.lvUnits.Item(i)->SubItems.size(), 7u);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- order-of-battle check

struct OobViewer {
  // A private copy of the sample. Just the one scenario file is added from the fixtures, so world
  // and technology are the sample's own and not those of the small technology set.
  fs::path dir;
  TWorld world{nullptr};
  TTech tech{nullptr};
  TUnits units{nullptr};
  forms::TMemoryScenarioView view;
  TScenarioViewer v{&view};
  explicit OobViewer(const std::string& tag, const std::string& scenario = "oobcheck") : dir(edtest::CopySample(tag)) {
    fs::create_directories(dir / "scenarios");
    fs::copy_file(fs::path(QOR_TEST_SOURCE_DIR) / "fixtures" / "scenario_tech" / "scenarios" / (scenario + ".kqg"),
                  dir / "scenarios" / (scenario + ".kqg"));
    world.Load(peopletest::Root(dir));
    tech.Load(peopletest::Root(dir));
    // Units are read from the sample's root and not from the copy, as no test here changes their
    // files.
    units.Load(qortest::SampleDataRoot() + "/");
    v.SetRootDir(dir.string());
    v.SetModels(&tech, &units, nullptr, nullptr, nullptr, &world);
    v.EditChange(forms::seScenario, scenario);
    v.ButtonClick(forms::sbLoad);
  }
  std::vector<std::string> Findings() const {
    std::vector<std::string> out;
    for (const std::string& line : view.lines)
      if (line.front() != '[') out.push_back(line);
    return out;
  }
};

TEST(ScenarioOobCheck, FindingsWithAndWithoutTheModelOptions) {
  OobViewer s("oob");
  // Findings that do not depend on the model options. The second run uses them as its base, so a
  // change here moves the positions of the lines inserted further down.
  const std::vector<std::string> always = {
      "GER : Checking OOB",
      "landunit : type = 5150, id = 1, Unit has duplicate Id",
      "landunit : type = 5150, id = 1, Base province # 210 specified for an army unit",
      "landunit : type = 40000, id = 5, Unit Id has an invalid or reserved type value",
      "landunit : type = 6000, Unit Id is missing an id field",
      "navalunit : type = 5152, id = 1, Location province # 210 is not a port or naval base",
      "brigade_development : type = 5158, id = 1, Cannot attach brigade model artillery-0 to a brigade",
      // The same identity in another country is no duplicate.
      "ITA : Checking OOB",
  };
  s.v.ButtonClick(forms::sbCheckOOB);
  EXPECT_EQ(s.Findings(), always);

  s.view.lines.clear();
  // Both boxes are ticked before the check runs again, which adds the lines about obsolete models
  // and about models whose technology is not granted.
  s.v.CheckClick(forms::scIncludeObsolete, true);
  s.v.CheckClick(forms::scIncludePrototype, true);
  s.v.ButtonClick(forms::sbCheckOOB);
  // The insertions run from top to bottom, and each position counts the lines inserted before it.
  // After the first one the port line is number 6, so the fleets' model lines go in at 7 and 8;
  // brigade_development is then 9, and position 10 is the end of Germany's part, just before the
  // ITA heading.
  std::vector<std::string> all = always;
  const char* division = " in division type = 5155, id = ";
  all.insert(all.begin() + 1, "landunit : type = 5150, id = 1, Warning: Model infantry-0 is obsolete through the tech "
                              "setup in division type = 5151, id = 1");
  all.insert(all.begin() + 7, std::string("navalunit : type = 5152, id = 1, Tech app for model light_cruiser-0 is not "
                                          "granted in the tech setup") + division + "1");
  // A fleet at sea is not checked for control: its only line is its model's.
  all.insert(all.begin() + 8, std::string("navalunit : type = 5152, id = 2, Tech app for model light_cruiser-0 is not "
                                          "granted in the tech setup") + division + "2");
  all.insert(all.begin() + 10, "division_development : type = 5157, id = 1, Tech app for model infantry-1 is not "
                               "granted in the tech setup");
  EXPECT_EQ(s.Findings(), all);
}

TEST(ScenarioOobCheck, DivisionsShareTheIdentitiesOfUnitsAndQueueEntries) {
  OobViewer s("oobdup");
  TTxtObject* ger = s.v.Scenario()->FindCountryTag("GER");
  TTxtObject* queued = ger->GetObjectKey("landdivision");
  TTxtObject* id = queued->GetObjectKey("id");
  // Uses an identity that a division inside an army already has, to show that queue entries and
  // divisions in units are compared with each other.
  id->AddValue("type", 5151);
  id->AddValue("id", 1);  // the first army's division
  queued->AddValue("type", "militia", false);
  queued->AddValue("model", 1);
  s.view.lines.clear();
  // Calls the check for the one country directly, without the button that goes through all of
  // them.
  s.v.CheckOOB(ger);
  const auto findings = s.Findings();
  EXPECT_NE(std::find(findings.begin(), findings.end(), "landdivision : type = 5151, id = 1, Division has a duplicate Id"),
            findings.end());
  // Without the units model no model line is written.
  s.v.SetModels(&s.tech, nullptr, nullptr, nullptr, nullptr, &s.world);
  s.v.CheckClick(forms::scIncludePrototype, true);
  s.view.lines.clear();
  s.v.CheckOOB(ger);
  for (const std::string& line : s.Findings()) EXPECT_EQ(line.find("model"), std::string::npos) << line;
}

}  // namespace

namespace {

// ---------------------------------------------------------------- order-of-battle tree

struct OobTree : OobViewer {
  // Opens the order-of-battle page and then selects Germany, so the tree is filled when the test
  // begins. The default scenario differs from that of the check tests.
  explicit OobTree(const std::string& tag, const std::string& scenario = "oob") : OobViewer(tag, scenario) {
    v.pcScenarioChange(forms::tpOOB);
    scenariotest::SelectCountry(v, "GER");
  }
  // Captions of the direct children, in tree order; deeper nodes are left out.
  std::vector<std::string> Children(const forms::TTreeNode* node) const {
    std::vector<std::string> out;
    for (const auto& child : node->Children) out.push_back(child->Caption);
    return out;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < v.lvDivisions.Count(); ++i) out.push_back(v.lvDivisions.Item(i)->Caption);
    return out;
  }
};

TEST(ScenarioOobTree, UnitsByLocationTextAndTheLaterFirstInOneProvince) {
  OobTree s("oobtree");
  using V = std::vector<std::string>;
  // Locations are compared as text: "1001" comes before "205", although the number is larger.
  // Zweite and Erste share a province, and there the unit that comes later in the document is
  // listed first.
  EXPECT_EQ(s.Children(s.v.OobGroup(2)), (V{"Armee 1001", "Armee 205", "Zweite", "Erste"}));
  EXPECT_EQ(s.Children(s.v.OobGroup(3)), (V{"Geschwader"}));
  EXPECT_TRUE(s.v.OobGroup(4)->Children.empty());
  ASSERT_EQ(s.v.OobGroup(5)->Children.size(), 1u);  // the air base at 210
  // Only the start of the caption is compared, as the province's name follows the dash.
  EXPECT_EQ(s.v.OobGroup(5)->Children[0]->Caption.substr(0, 6), "210 - ");
  EXPECT_EQ(s.Children(s.v.OobGroup(5)->Children[0].get()), (V{"Geschwader"}));
  // Controlled but neither owned nor reached by access: occupied. Unknown ids give no node.
  ASSERT_EQ(s.v.OobGroup(10)->Children.size(), 3u);
  ASSERT_EQ(s.v.OobGroup(15)->Children.size(), 1u);
  // A province node keeps its province's id in Tag, which later helpers use to find it.
  EXPECT_EQ(s.v.OobGroup(15)->Children[0]->Tag, 163);
  ASSERT_EQ(s.v.OobGroup(14)->Children.size(), 1u);
  EXPECT_EQ(s.Children(s.v.OobGroup(14)->Children[0].get()), (V{"Armee 205"}));
  // The same unit may stand under several groups, here with land and air units together under one
  // province.
  EXPECT_EQ(s.Children(s.v.OobGroup(8)->Children[0].get()), (V{"Zweite", "Geschwader", "Erste"}));
}

TEST(ScenarioOobTree, TheRootListsQueueDevelopmentsAndEveryDivisionOnce) {
  OobTree s("oobroot");
  using V = std::vector<std::string>;
  s.v.tvOOBChange(s.v.tvOOB.Roots()[0].get());
  // Queue entries come first, then the developments, then the divisions of the units in tree
  // order. A division is listed once, even if its unit has nodes in several groups.
  EXPECT_EQ(s.Rows(), (V{"Wartend", "Neu", "Geschuetze", "Division 1001", "Division 205", "Zweite Division",
                         "Erste Division", "Jaeger"}));
  const forms::TListItem* queued = s.v.lvDivisions.Item(0);
  // This column holds the unit's name for a division in the field; entries without a unit show
  // their state in angle brackets instead.
  EXPECT_EQ(queued->SubItems[2], "< Deployment Queue >");
  // A lone brigade in development: no model, the brigade's designation.
  const forms::TListItem* brigade = s.v.lvDivisions.Item(2);
  EXPECT_EQ(brigade->SubItems[0], "");
  EXPECT_EQ(brigade->SubItems[1], s.units.UnitDesignation("artillery", 0, 1));
  EXPECT_EQ(brigade->SubItems[2], "< Under Construction >");
  const forms::TListItem* zweite = s.v.lvDivisions.Item(5);
  EXPECT_EQ(zweite->SubItems[0], s.units.UnitDesignation("infantry", 0, 1));
  EXPECT_EQ(zweite->SubItems[1], s.units.UnitDesignation("artillery", 0, 1));
  EXPECT_EQ(zweite->SubItems[2], "Zweite");
  EXPECT_EQ(zweite->SubItems[3], "210");
  EXPECT_EQ(zweite->SubItems[4], s.world.ProvinceName(210, 1));
  EXPECT_EQ(zweite->SubItems[5], "");
  // A province group lists the divisions of the units under it; a province node its own.
  s.v.tvOOBChange(s.v.OobGroup(10));
  // The order follows the units under the province nodes, so the air unit's division stands
  // between those of the two armies.
  EXPECT_EQ(s.Rows(), (V{"Zweite Division", "Jaeger", "Erste Division"}));
  s.v.tvOOBChange(s.v.OobGroup(14)->Children[0].get());
  EXPECT_EQ(s.Rows(), (V{"Division 205"}));
  // Group 0 is the deployment queue and lists its own entry, without the developments.
  s.v.tvOOBChange(s.v.OobGroup(0));
  EXPECT_EQ(s.Rows(), (V{"Wartend"}));
  // Another country: no selection, an empty list, and only the groups.
  scenariotest::SelectCountry(s.v, "POL");
  EXPECT_EQ(s.v.tvOOB.Selected(), nullptr);
  EXPECT_EQ(s.v.lvDivisions.Count(), 0);
  EXPECT_TRUE(s.v.OobGroup(2)->Children.empty());
  // Loading again frees the records the tree showed: the page lets go of them first.
  scenariotest::SelectCountry(s.v, "GER");
  s.v.tvOOBChange(s.v.tvOOB.Roots()[0].get());
  ASSERT_EQ(s.v.lvDivisions.Count(), 8);
  // No country is selected again after this, and the root still lists 8 rows: the selection
  // survives the load, while the rows are made from the new records.
  s.v.ButtonClick(forms::sbLoad);
  s.v.tvOOBChange(s.v.tvOOB.Roots()[0].get());
  EXPECT_EQ(s.v.lvDivisions.Count(), 8);
  EXPECT_EQ(s.Children(s.v.OobGroup(2)).size(), 4u);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- division editing

struct DivisionEditor : OobTree {
  explicit DivisionEditor(const std::string& tag, const std::string& scenario = "oob") : OobTree(tag, scenario) {}
  // Selects the root first, because its list holds the divisions of all kinds, and then clicks the
  // first row with the name. Returns the row's record, or null if no row matches. The tree's
  // earlier selection is lost, so a test that needs a certain node chosen must select it
  // afterwards.
  TTxtObject* Choose(const std::string& name) {
    v.tvOOBChange(v.tvOOB.Roots()[0].get());
    for (int i = 0; i < v.lvDivisions.Count(); ++i)
      if (v.lvDivisions.Item(i)->Caption == name) {
        v.lvDivisionsSelectItem(v.lvDivisions.Item(i));
        return static_cast<TTxtObject*>(v.lvDivisions.Item(i)->Data);
      }
    return nullptr;
  }
};

TEST(ScenarioDivisionEditing, StrengthRules) {
  DivisionEditor s("strength");
  TTxtObject* division = s.Choose("Erste Division");
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(s.v.edits[forms::seStrength].Text, "100");  // missing: 100 implied
  EXPECT_EQ(s.v.edits[forms::seMaxStrength].Text, "100");
  EXPECT_FALSE(s.v.edits[forms::seStrength].ReadOnly);
  // The cases run on one division and build on each other. A full strength of 100 is not written.
  // Lowering the maximum to 80 pulls the implied 100 down with it, so both keys read 80; after
  // that 120 is over the maximum and 0 is not accepted, and both end at 80.
  struct Case {
    forms::TScenEdit edit;
    const char* typed;
    const char* strength;  // "" : no key
    const char* max;
  } cases[] = {
      {forms::seStrength, "80", "80", ""},     {forms::seStrength, "100", "", ""},
      {forms::seMaxStrength, "150", "", ""},   {forms::seMaxStrength, "80", "80", "80"},
      {forms::seStrength, "120", "80", "80"},  {forms::seStrength, "0", "80", "80"},
      // The strength edit still holds the "0" typed last: the maximum again.
      {forms::seMaxStrength, "100", "", ""},
  };
  for (const Case& c : cases) {
    s.v.EditChange(c.edit, c.typed);
    EXPECT_EQ(division->GetValue("strength", 0), c.strength) << c.typed;
    EXPECT_EQ(division->GetValue("max_strength", 0), c.max) << c.typed;
  }
  s.v.EditChange(forms::seExperience, "5");
  EXPECT_EQ(division->GetValue("experience", 0), "5");
  // Zero is the value of a missing key, so typing it removes the key.
  s.v.EditChange(forms::seExperience, "0");
  EXPECT_FALSE(division->HasKey("experience"));
  s.v.CheckClick(forms::scDivisionLocked, true);
  EXPECT_EQ(division->GetValue("locked", 0), "yes");
  s.v.CheckClick(forms::scDivisionLocked, false);
  EXPECT_FALSE(division->HasKey("locked"));
  // The name follows into the row, the unit's name into its rows and nodes.
  s.v.EditChange(forms::seDivisionName, "Neuer \"Name\"");
  // Double quotes are taken out of the name before it is stored.
  EXPECT_EQ(division->GetValue("name", 0), "Neuer Name");
  EXPECT_EQ(s.v.lvDivisions.Selected()->Caption, "Neuer Name");
  ASSERT_EQ(s.v.edits[forms::seUnitName].Text, "Erste");
  s.v.EditChange(forms::seUnitName, "Erste Armee");
  // The unit is the parent of the division's record, so its name is changed there and not in the
  // division.
  EXPECT_EQ(division->GetParent()->GetValue("name", 0), "Erste Armee");
  EXPECT_EQ(s.v.lvDivisions.Selected()->SubItems[2], "Erste Armee");
  // Renaming changes the caption in place: the node is still the last of its group.
  EXPECT_EQ(s.Children(s.v.OobGroup(2)).back(), "Erste Armee");
}

TEST(ScenarioDivisionEditing, DevelopmentsTurnIntoBrigadesAndBackAndKeepTheirDays) {
  DivisionEditor s("development");
  TTxtObject* entry = s.Choose("Neu");
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(s.v.combos[forms::ccDivision].Items.empty());
  EXPECT_EQ(s.v.combos[forms::ccDivision].Items[0], "<No division type>");
  // Index 0 is the entry for no division type, and choosing it leaves a brigade alone in the
  // development.
  s.v.ComboChange(forms::ccDivision, 0);
  EXPECT_EQ(entry->Name, "brigade_development");
  int highest = 0;
  // Works out the class that the viewer should choose: the army brigade class with the highest
  // number. The loop runs downwards and stops at the first hit; class 0 is left out.
  for (int b = BrigadeClassCount(msAll) - 1; b >= 1 && !highest; --b)
    if (BrigadeClassService(b) == msArmy) highest = b;
  EXPECT_EQ(entry->GetValue("type", 0), BrigadeClassName(highest, false));
  // The attached brigade has become the entry's own type, so the key for an attachment must not
  // remain.
  EXPECT_FALSE(entry->HasKey("extra"));
  // Its production data follow the brigade's model.
  EXPECT_TRUE(entry->HasKey("days"));
  // "<No brigade>" makes it a division again, of the service's default class.
  s.v.ComboChange(forms::ccBrigade, 0);
  EXPECT_EQ(entry->Name, "division_development");
  EXPECT_FALSE(entry->GetValue("type", 0).empty());
  // Production days below the days left are raised to them.
  s.v.EditChange(forms::seDivDays, "30");
  EXPECT_EQ(s.v.Scenario()->CalcDays(entry, "date"), 30);
  // Ten days in all cannot be fewer than the 30 still to go, so the total is raised to 30 and
  // nothing counts as done.
  s.v.EditChange(forms::seDivProdDays, "10");
  EXPECT_EQ(entry->GetIntValue("days"), 30);
  EXPECT_EQ(entry->GetIntValue("total_progress"), 0);
  // With 45 days in all and 30 left, the progress is the difference, 15.
  s.v.EditChange(forms::seDivProdDays, "45");
  EXPECT_EQ(entry->GetIntValue("days"), 45);
  EXPECT_EQ(entry->GetIntValue("total_progress"), 15);
  s.v.UpdateDivisionControls(TScenarioViewer::kNoControl);
  EXPECT_EQ(s.v.edits[forms::seDivProdDays].Text, "45");
  // A queue entry without a date shows the first day of 1936's first month.
  TTxtObject* queued = s.Choose("Wartend");
  ASSERT_NE(queued, nullptr);
  EXPECT_EQ(s.v.combos[forms::ccDivMonth].ItemIndex, 0);
  // An entry of the queue is finished, so its production figures cannot be edited.
  EXPECT_TRUE(s.v.edits[forms::seDivIC].ReadOnly);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- new, deleted, renumbered and dragged

struct OobEditor : DivisionEditor {
  explicit OobEditor(const std::string& tag) : DivisionEditor(tag, "oobedit") {}
  TTxtObject* Ger() { return v.Scenario()->FindCountryTag("GER"); }
  // New records are appended to the country, so the last item is the one that a button has just
  // made. GetInt(0) is the number of items.
  TTxtObject* Last() { return Ger()->GetItemObject(Ger()->GetInt(0) - 1); }
  // Looks at direct children and takes the first match; null if there is none. The same unit can
  // stand under another group as a different node, so the parent matters.
  static forms::TTreeNode* Child(const forms::TTreeNode* parent, const std::string& caption) {
    for (const auto& child : parent->Children)
      if (child->Caption == caption) return child.get();
    return nullptr;
  }
  // Finds a province node by the id in its Tag. The pointer is good until the tree is rebuilt, so
  // it is looked up again after a drop or a reload.
  forms::TTreeNode* Province(int group, int id) const {
    for (const auto& child : v.OobGroup(group)->Children)
      if (child->Tag == id) return child.get();
    return nullptr;
  }
  // Every node's caption that names the unit.
  int NodesOf(const std::string& caption) const {
    int n = 0;
    v.tvOOB.ForEach([&](forms::TTreeNode* node) {
      n += node->Caption == caption;
      return true;
    });
    return n;
  }
  // Writes an identity as type and number, such as "5154/1", or "-" for a record without one.
  static std::string Id(const TTxtObject* record) {
    const TTxtObject* id = record->FindObjectKey("id", 0);
    return id ? id->GetValue("type", 0) + "/" + id->GetValue("id", 0) : "-";
  }
};

TEST(ScenarioOobStructure, NewDivisionsCopyTheSelectedOneOrTakeTheCountrysClass) {
  OobEditor s("oobnew");
  TTxtObject* erste = s.Choose("Erste Division");
  ASSERT_NE(erste, nullptr);
  TTxtObject* unit = erste->GetParent();
  EXPECT_TRUE(s.v.buttons[forms::sbNewLand]);
  EXPECT_FALSE(s.v.buttons[forms::sbNewNaval]);  // an army takes no ships
  s.v.ButtonClick(forms::sbNewLand);
  // The new division is appended to the unit of the selected one, so it is that unit's last item.
  TTxtObject* copy = unit->GetItemObject(unit->GetInt(0) - 1);
  ASSERT_NE(copy, erste);
  EXPECT_EQ(copy->Name, "division");
  EXPECT_EQ(OobEditor::Id(copy), "5154/1");  // the first id no land division uses
  // The copy does not keep the old name: it gets the class's display name and its own number. The
  // strength of 80 below does come from the selected division.
  EXPECT_EQ(copy->GetValue("name", 0), "Infantry 1");
  EXPECT_EQ(copy->GetValue("strength", 0), "80");
  ASSERT_NE(s.v.lvDivisions.Selected(), nullptr);
  EXPECT_EQ(s.v.lvDivisions.Selected()->Data, copy);

  // A queue entry of another service is no template: a fresh ship joins the queue.
  ASSERT_NE(s.Choose("Wartend"), nullptr);
  s.v.ButtonClick(forms::sbNewNaval);
  TTxtObject* ship = s.Last();
  EXPECT_EQ(ship->Name, "navaldivision");
  const std::string cls = ship->GetValue("type", 0);
  // Which ship class is chosen depends on the program's data, so the test asks for the service and
  // not for a fixed class.
  EXPECT_EQ(ModelClassService(cls, false), msNavy);
  EXPECT_EQ(ship->GetValue("name", 0), UnitClassName(cls, true) + " " + ship->GetSubValue("id", "id"));
  // An entry of the queue is ready for use and carries no production data, unlike the development
  // made below.
  EXPECT_FALSE(ship->HasKey("days"));

  // "Under development" chosen, no row: a development of the land class with its production data.
  s.v.tvOOBChange(s.v.OobGroup(1));
  // No row is selected, so there is no division to copy and the chosen group alone decides what
  // kind of record is made.
  ASSERT_EQ(s.v.lvDivisions.Selected(), nullptr);
  s.v.ButtonClick(forms::sbNewLand);
  TTxtObject* developed = s.Last();
  EXPECT_EQ(developed->Name, "division_development");
  EXPECT_EQ(ModelClassService(developed->GetValue("type", 0), false), msArmy);
  for (const char* key : {"cost", "days", "date"}) EXPECT_TRUE(developed->HasKey(key)) << key;
}

TEST(ScenarioOobStructure, NewUnitsStandWhereTheChosenProvinceAllows) {
  OobEditor s("oobunit");
  struct Case {
    int group, province;
    forms::TScenButton button;
    const char* key;
    // Location and base are separate: a fleet may stand in a province without a naval base, but
    // its base must be a province that has one. An army has no base key.
    int location, base;  // base -1: no key
    const char* name;
  } cases[] = {
      // No naval base at 210: the fleet stands there, based at the first naval base.
      {10, 210, forms::sbNewNavalUnit, "navalunit", 210, 584, "Task force"},
      // No air base at 584: the air group stands and is based at the first air base.
      {10, 584, forms::sbNewAirUnit, "airunit", 210, 210, "Air fleet"},
      {10, 584, forms::sbNewLandUnit, "landunit", 584, -1, "Army"},
      {6, 586, forms::sbNewNavalUnit, "navalunit", 586, 586, "Task force"},
  };
  for (const Case& c : cases) {
    // The node is fetched for each case, as the unit made before has changed the tree. Units from
    // earlier cases stay in the scenario.
    s.v.tvOOBChange(s.Province(c.group, c.province));
    ASSERT_TRUE(s.v.buttons[c.button]) << c.key;
    s.v.ButtonClick(c.button);
    TTxtObject* unit = s.Last();
    EXPECT_EQ(unit->Name, c.key);
    EXPECT_EQ(unit->GetIntValue("location"), c.location) << c.key;
    EXPECT_EQ(unit->HasKey("base"), c.base >= 0) << c.key;
    if (c.base >= 0) {
      EXPECT_EQ(unit->GetIntValue("base"), c.base) << c.key;
    }
    EXPECT_EQ(unit->GetValue("name", 0), std::string(c.name) + " " + unit->GetSubValue("id", "id"));
    // Listed under the group that was chosen, and chosen itself, without divisions.
    ASSERT_NE(s.v.tvOOB.Selected(), nullptr);
    EXPECT_EQ(s.v.tvOOB.Selected()->Data, unit);
    // The unit's node sits under a province node and that one under the group. In the air case the
    // province is 210 and not the chosen 584, yet the group is the same.
    EXPECT_EQ(s.v.tvOOB.Selected()->Parent->Parent, s.v.OobGroup(c.group));
    EXPECT_EQ(s.v.lvDivisions.Count(), 0);
  }
}

TEST(ScenarioOobStructure, WhatADraggedDivisionMayBeDroppedOn) {
  OobEditor s("oobdrag");
  // These nodes are fetched once and used for all cases: choosing a division fills the list but
  // must not rebuild the tree.
  const forms::TTreeNode* erste = OobEditor::Child(s.v.OobGroup(2), "Erste");
  const forms::TTreeNode* flotte = OobEditor::Child(s.v.OobGroup(4), "Flotte");
  const forms::TTreeNode* at210 = s.Province(10, 210);
  const forms::TTreeNode* at584 = s.Province(10, 584);
  ASSERT_TRUE(erste && flotte && at210 && at584);
  const forms::TTreeNode* root = s.v.tvOOB.Roots()[0].get();
  // A unit takes divisions of its own service. On a province the whole unit would move, so an
  // entry without a unit (Wartend) is refused, and ships and aircraft need a base of their kind
  // there. The queue and development groups take entries of a known service, while the root and
  // the plain unit groups take nothing.
  struct Case {
    const char* division;
    const forms::TTreeNode* target;
    bool accepted;
  } cases[] = {
      {"Schiff", erste, false},          {"Geschuetze", erste, false},      {"Raetsel", erste, false},
      {"Jaeger", erste, false},          {"Wartend", erste, true},          {"Schiff", flotte, true},
      {"Schiff", at210, false},          {"Schiff", at584, true},           {"Jaeger", at584, false},
      {"Jaeger", at210, true},           {"Erste Division", at584, true},   {"Wartend", at584, false},
      {"Raetsel", s.v.OobGroup(0), false}, {"Neu", s.v.OobGroup(0), true}, {"Erste Division", s.v.OobGroup(1), true},
      {"Erste Division", root, false},   {"Erste Division", s.v.OobGroup(2), false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(s.Choose(c.division), nullptr) << c.division;
    EXPECT_EQ(s.v.tvOOBDragOver(&s.v.lvDivisions, c.target), c.accepted) << c.division << " on " << c.target->Caption;
  }
  // The same target accepts divisions, but just from the division list; a drag that starts in the
  // models list is refused.
  EXPECT_FALSE(s.v.tvOOBDragOver(&s.v.lvUnits, erste));
}

TEST(ScenarioOobStructure, DropsMoveDivisionsAndWholeUnits) {
  OobEditor s("oobdrop");
  // A fleet's division on a naval base: the fleet moves there, location and base.
  ASSERT_NE(s.Choose("Schiff"), nullptr);
  s.v.tvOOBDragDrop(&s.v.lvDivisions, s.Province(6, 586));
  // The division is chosen again after the drop, and its unit is read from the record, which still
  // has the same parent.
  TTxtObject* fleet = static_cast<TTxtObject*>(s.Choose("Schiff"))->GetParent();
  EXPECT_EQ(fleet->GetIntValue("location"), 586);
  EXPECT_EQ(fleet->GetIntValue("base"), 586);
  EXPECT_NE(OobEditor::Child(s.Province(6, 586), "Flotte"), nullptr);
  EXPECT_EQ(OobEditor::Child(s.Province(6, 584), "Flotte"), nullptr);
  // Moving changes the province nodes; the list of fleets still has the unit once.
  EXPECT_EQ(s.Children(s.v.OobGroup(4)), std::vector<std::string>{"Flotte"});

  // An army's division on a province: the army moves, and gets no base.
  TTxtObject* erste = s.Choose("Erste Division")->GetParent();
  s.v.tvOOBDragDrop(&s.v.lvDivisions, s.Province(10, 586));
  EXPECT_EQ(erste->GetIntValue("location"), 586);
  EXPECT_FALSE(erste->HasKey("base"));

  // Onto the queue: the production data go; identity and name stay.
  TTxtObject* neu = s.Choose("Neu");
  // Group 0 is the queue. The record stays the same object, so the pointer taken before the drop
  // can still be read; its key and its production data change.
  s.v.tvOOBDragDrop(&s.v.lvDivisions, s.v.OobGroup(0));
  EXPECT_EQ(neu->Name, "landdivision");
  for (const char* key : {"days", "cost", "date", "progress", "total_progress", "days_for_first", "size", "done"})
    EXPECT_FALSE(neu->HasKey(key)) << key;
  EXPECT_EQ(OobEditor::Id(neu), "5154/11");
  EXPECT_EQ(neu->GetValue("name", 0), "Neu");

  // Into an army; a lone brigade into development stays one; an entry of no known kind is refused.
  TTxtObject* wartend = s.Choose("Wartend");
  s.v.tvOOBDragDrop(&s.v.lvDivisions, OobEditor::Child(s.v.OobGroup(2), "Erste"));
  // The entry has been moved out of the country's own items into the army, and its key is now the
  // one that units use for their divisions.
  EXPECT_EQ(wartend->GetParent(), erste);
  EXPECT_EQ(wartend->Name, "division");
  TTxtObject* brigade = s.Choose("Geschuetze");
  s.v.tvOOBDragDrop(&s.v.lvDivisions, s.v.OobGroup(1));
  EXPECT_EQ(brigade->Name, "brigade_development");
  TTxtObject* odd = s.Choose("Raetsel");
  s.v.tvOOBDragDrop(&s.v.lvDivisions, s.v.OobGroup(0));
  // Nothing may change on a refused drop, neither the key nor the parent.
  EXPECT_EQ(odd->Name, "division_development");
  EXPECT_EQ(odd->GetParent(), s.Ger());
}

TEST(ScenarioOobStructure, DeletedDivisionsAndUnitsLeaveNoRowNodeOrId) {
  OobEditor s("oobdelete");
  // The division chosen is the second of its unit. The unit is remembered, because the division's
  // record will not outlive the delete.
  TTxtObject* erste = s.Choose("Jaeger Division")->GetParent();
  ASSERT_TRUE(s.v.buttons[forms::sbDelDivision]);
  s.v.ButtonClick(forms::sbDelDivision);
  EXPECT_EQ(erste->FindObjectKey("division", 1), nullptr);
  ASSERT_NE(erste->FindObjectKey("division", 0), nullptr);
  EXPECT_EQ(erste->FindObjectKey("division", 0)->GetValue("name", 0), "Erste Division");
  // With the row gone nothing is selected, and the button closes so that a second click has
  // nothing to delete.
  EXPECT_EQ(s.v.lvDivisions.Selected(), nullptr);
  EXPECT_FALSE(s.v.buttons[forms::sbDelDivision]);
  EXPECT_EQ(s.Rows(), (std::vector<std::string>{"Wartend", "Neu", "Geschuetze", "Raetsel", "Erste Division",
                                                "Dritte Division", "Jaeger", "Schiff"}));

  // The unit chosen in the tree goes with its divisions, from every group that listed it.
  s.v.tvOOBChange(OobEditor::Child(s.v.OobGroup(2), "Erste"));
  ASSERT_TRUE(s.v.buttons[forms::sbDelUnit]);
  s.v.ButtonClick(forms::sbDelUnit);
  EXPECT_EQ(s.NodesOf("Erste"), 0);
  // The selection moves up to the group that the deleted node stood in, whose remaining unit
  // supplies the rows below.
  EXPECT_EQ(s.v.tvOOB.Selected(), s.v.OobGroup(2));
  EXPECT_EQ(s.Rows(), std::vector<std::string>{"Dritte Division"});
  for (int i = 0; i < s.Ger()->GetInt(0); ++i)
    if (TTxtObject* unit = s.Ger()->GetItemObject(i)) {
      EXPECT_NE(unit->GetValue("name", 0), "Erste");
    }
  // Its id is free again.
  s.v.ButtonClick(forms::sbNewLandUnit);
  // The new army takes the first free number of its type, which is the one the deleted unit had.
  EXPECT_EQ(OobEditor::Id(s.Last()), "5151/1");
}

TEST(ScenarioOobStructure, RenumberingCountsEachKindFromOneInDocumentOrder) {
  OobEditor s("oobregen");
  s.v.tvOOBChange(s.v.tvOOB.Roots()[0].get());
  s.v.ButtonClick(forms::sbRegenerateIds);
  std::vector<std::string> ids;
  for (int i = 0; i < s.Ger()->GetInt(0); ++i) {
    // Items that are no records, or that have no id, do not take part in the numbering.
    const TTxtObject* item = s.Ger()->GetItemObject(i);
    if (!item || !item->HasKey("id")) continue;
    ids.push_back(item->Name + " " + OobEditor::Id(item));
    for (int k = 0; k < item->GetInt(0); ++k)
      if (const TTxtObject* division = item->AsObjectKey(k, "division")) ids.push_back("  " + OobEditor::Id(division));
  }
  // Numbers run per type and across containers: the land divisions of both armies, the queue and
  // the developments share 5154, so the second army's division is 3, the queue entry 4, the
  // development 5 and the lone brigade 6. The entry of unknown kind gets a type of its own, 5157.
  EXPECT_EQ(ids, (std::vector<std::string>{"landunit 5151/1", "  5154/1", "  5154/2", "navalunit 5152/1", "  5155/1",
                                           "airunit 5153/1", "  5156/1", "landunit 5151/2", "  5154/3",
                                           "landdivision 5154/4", "division_development 5154/5",
                                           "brigade_development 5154/6", "division_development 5157/1"}));
}

TEST(ScenarioOobStructure, AWorldReloadedElsewhereRebuildsTheTreeBeforeItIsUsed) {
  OobEditor s("oobreload");
  s.v.tvOOBChange(s.Province(10, 586));
  ASSERT_EQ(s.Rows(), std::vector<std::string>{"Dritte Division"});
  // The nodes were built from the old provinces, so the broadcast must clear the selection and the
  // rows before anything reads them.
  s.world.Load(peopletest::Root(s.dir));
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &s.world, nullptr);
  EXPECT_EQ(s.v.tvOOB.Selected(), nullptr);
  EXPECT_EQ(s.v.lvDivisions.Count(), 0);
  // Without a chosen province there is no place for a new unit, so the button is shut until a node
  // is selected again.
  EXPECT_FALSE(s.v.buttons[forms::sbNewLandUnit]);
  s.v.tvOOBChange(s.Province(10, 586));
  s.v.ButtonClick(forms::sbNewLandUnit);
  EXPECT_EQ(s.Last()->GetIntValue("location"), 586);
}

TEST(ScenarioOobStructure, NotesAreTheCommentLinesOfDivisionAndUnitAndAreSaved) {
  OobEditor s("oobnotes");
  ASSERT_NE(s.Choose("Erste Division"), nullptr);
  EXPECT_EQ(s.v.memos[forms::smDivNotes].Text, "Notiz eins");
  EXPECT_FALSE(s.v.memos[forms::smDivNotes].ReadOnly);
  EXPECT_EQ(s.v.memos[forms::smUnitNotes].Text, "Die erste Armee");
  // Line ends are unified on the way: after saving and loading, "\r\n" reads as "\n" and the line
  // break at the end is gone.
  s.v.MemoChange(forms::smDivNotes, "Erste Zeile\r\nZweite Zeile\n");
  s.v.MemoChange(forms::smUnitNotes, "");
  ASSERT_TRUE(s.v.buttons[forms::sbSave]);
  s.v.ButtonClick(forms::sbSave);
  s.v.ButtonClick(forms::sbLoad);
  // Loading has replaced the records, so the division has to be chosen again before its notes are
  // read.
  ASSERT_NE(s.Choose("Erste Division"), nullptr);
  EXPECT_EQ(s.v.memos[forms::smDivNotes].Text, "Erste Zeile\nZweite Zeile");
  // The emptied memo removed the unit's comment line, and it does not come back from the saved
  // file.
  EXPECT_EQ(s.v.memos[forms::smUnitNotes].Text, "");
  // A row of the queue has no unit: its notes memo is shut.
  ASSERT_NE(s.Choose("Wartend"), nullptr);
  EXPECT_TRUE(s.v.memos[forms::smUnitNotes].ReadOnly);
}

}  // namespace
