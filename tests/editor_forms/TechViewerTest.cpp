/*
 * Checks the technology viewer on a small infantry tree: how it builds charts and the node tree
 * from the files, and how edits on its pages reach the loaded objects. The fixture loads the
 * files, connects the error callback, hands over the models and shows the form. Tests then select
 * an object and call handlers, comparing up to three views of it: the stored keys, the list or
 * tree entry, and the box on the chart. A listener form records the broadcasts, so the order of
 * letting go and deleting can be checked as well.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PeopleFixture.h"
#include "TechEffects.h"
#include "forms/TechViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TOverlayImage;
using forms::TTechViewer;
using peopletest::Put;

// A small infantry tree: one application with three positions, one with prerequisites, a
// label, and one without id.
const char* const kInfantry =
    "technology =\r\n"
    "{ id = 1\r\n"
    "  name = TECH_INFANTRY_NAME\r\n"
    "  desc = TECH_INFANTRY_DESC\r\n"
    "  label = { tag = TECH_CAT_INFANTRY_1 position = { x = 0 y = 4 } }\r\n"
    "  application =\r\n"
    "  { id = 1010\r\n"
    "    name = TECH_APP_INFANTRY_1_NAME\r\n"
    "    position = { x = 0 y = 30 }\r\n"
    "    position = { x = 120 y = 30 }\r\n"
    "    position = { x = 240 y = 30 }\r\n"
    "    year = 1936\r\n"
    "    component = { id = 1011 name = TECH_CMP_INFANTRY_1_1_NAME type = general_equipment difficulty = 5 }\r\n"
    "    component = { id = 1012 name = TECH_CMP_INFANTRY_1_2_NAME type = training difficulty = 6 double_time = yes }\r\n"
    "    required = { }\r\n"
    "    effects = { command = { type = soft_attack which = infantry value = 1 when = on_upgrade } }\r\n"
    "  }\r\n"
    "  application =\r\n"
    "  { id = 1020\r\n"
    "    name = TECH_APP_INFANTRY_2_NAME\r\n"
    "    position = { x = 0 y = 60 }\r\n"
    "    year = 1940\r\n"
    "    required = { 100 7 }\r\n"
    "    OR_required = { 1010 }\r\n"
    "    effects = { command = { type = build_cost which = infantry value = -5 where = relative when = on_upgrade } }\r\n"
    "  }\r\n"
    "  application = { name = TECH_APP_INFANTRY_3_NAME position = { x = 9 y = 9 } }\r\n"
    "}\r\n";

// Records the broadcasts and what the viewer still showed of the object when each arrived.
struct Listener : forms::TForm {
  // Must be set before the first broadcast, because Dispatch uses it without a check.
  TTechViewer* viewer = nullptr;
  // State copied while the message is being handled; by the time the test looks, the viewer has
  // moved on.
  struct Seen {
    int msg;
    bool nodeShown;
    bool boxShown;
    bool current;
  };
  std::vector<Seen> seen;
  // The object whose traces are looked for. It may stay null in tests that read only the message
  // numbers.
  TTxtObject* watched = nullptr;
  void Dispatch(forms::TMessage& m) override {
    bool box = false;
    // A box refers to a position block, so the application it belongs to is that block's parent.
    // All charts are searched, since a leftover box on any of them would count.
    for (auto& sheet : viewer->charts)
      for (auto& c : sheet.Components)
        if (auto* b = dynamic_cast<TOverlayImage*>(c.get()); b && b->dataObject && b->dataObject->GetParent() == watched)
          box = true;
    seen.push_back({m.Msg, viewer->tvTechs.FindData(watched) != nullptr, box, viewer->CurrentObject() == watched});
  }
};

struct Fixture {
  fs::path dir;
  TWorld world{nullptr};
  TTech tech{nullptr};
  // Declared after the models, so it is destroyed while they still exist.
  TTechViewer v;
  std::vector<std::string> errors;
  explicit Fixture(const std::string& tag, const std::string& infantry = kInfantry) : dir(peopletest::Folder(tag)) {
    Put(dir / "db/tech/infantry_tech.txt", infantry);
    // The pictures have different widths, 344 and 20, so a test can tell from the width which one
    // was loaded.
    Put(dir / "gfx/interface/tech/1010.bmp", peopletest::Bmp(344, 266));
    Put(dir / "gfx/interface/tech/noimage.bmp", peopletest::Bmp(20, 20));
    Put(dir / "gfx/interface/techtree_infantry.bmp", peopletest::Bmp(560, 368));
    tech.Load(peopletest::Root(dir));
    // Connected before SetModels, since the charts are built there and errors from building have
    // to be caught.
    v.OnError = [this](const std::string& e) { errors.push_back(e); };
    v.SetRootDir(dir.string());
    v.SetModels(&tech, nullptr, &world);
    v.FormShow();
  }
  TTxtObject* App(const std::string& id) { return tech.FindTech(id); }
  // Returns the boxes in the order of the chart's controls, which follows the position blocks: for
  // 1010 the boxes at x = 0, 120 and 240.
  std::vector<TOverlayImage*> Boxes(const TTxtObject* item, int chart = 0) {
    std::vector<TOverlayImage*> out;
    for (auto& c : v.charts[static_cast<size_t>(chart)].Components)
      if (auto* b = dynamic_cast<TOverlayImage*>(c.get()); b && b->dataObject && b->dataObject->GetParent() == item)
        out.push_back(b);
    return out;
  }
  void Choose(const std::string& id) {
    forms::TTreeNode* node = v.tvTechs.FindData(App(id));
    // A failed ASSERT leaves only this helper and the test runs on, so later failures may stem
    // from a missing node.
    ASSERT_NE(node, nullptr);
    v.tvTechsChange(node);
  }
  // A missing list and an empty one both give an empty result. Tests that care about the
  // difference also look for the key itself.
  std::vector<std::string> List(const TTxtObject* obj, const char* key) {
    std::vector<std::string> out;
    const TTxtList* list = obj->FindListKey(key, 0);
    for (int i = 0; list && i < list->Values->Count(); ++i) out.push_back(list->Values->Get(i));
    return out;
  }
};

TEST(TechViewer, BuildsChartsAndTreeFromTheFiles) {
  Fixture f("techview-build");
  EXPECT_TRUE(f.errors.empty());
  ASSERT_EQ(f.v.tvTechs.Roots().size(), 9u);
  const forms::TTreeNode* infantry = f.v.tvTechs.Roots()[0].get();
  EXPECT_EQ(infantry->Caption, "Infantry");
  EXPECT_EQ(infantry->ImageIndex, 34);
  ASSERT_EQ(infantry->Children.size(), 2u);  // the application without id has no node
  // The caption joins the id and the English name.
  EXPECT_EQ(infantry->Children[0]->Caption, "1010 - Bolt-action rifle 1936");
  ASSERT_EQ(infantry->Children[0]->Children.size(), 2u);
  EXPECT_EQ(infantry->Children[0]->Children[1]->ImageIndex, ComponentSkillIndex("training"));
  EXPECT_EQ(f.v.tvTechs.Roots()[8]->Caption, "Navy doctrines");
  // Three positions, three boxes; one label; nothing for the application without id.
  EXPECT_EQ(f.Boxes(f.App("1010")).size(), 3u);
  EXPECT_EQ(f.v.charts[0].Components.size(), 1u + 3u + 1u);
  EXPECT_EQ(f.v.charts[0].Background.Width, 560);
  EXPECT_TRUE(f.v.charts[1].Background.FileName.empty());  // missing: the chart still works
  TOverlayImage* box = f.Boxes(f.App("1010"))[1];
  EXPECT_EQ(box->Left, 4 + 120 - 1);  // the chart picture at 4, the bar one pixel wider each side
  EXPECT_EQ(box->Id2(), "1936");
  // The box shows the short name, and the full name is left to the hint.
  EXPECT_EQ(box->Caption, "Rifle 36");
  EXPECT_EQ(box->Hint, "Bolt-action rifle 1936");
}

TEST(TechViewer, DraggingOneOfThreeBoxesMovesOnlyItsPosition) {
  Fixture f("techview-drag");
  TTxtObject* app = f.App("1010");
  std::vector<TOverlayImage*> boxes = f.Boxes(app);
  ASSERT_EQ(boxes.size(), 3u);
  // Application: pressed at (7, 5) in the box, dropped at (200, 100) of the chart picture.
  ASSERT_FALSE(f.v.OverlayMouseDown(boxes[1], true, 7, 5));
  ASSERT_TRUE(f.v.iChartDragOver());
  f.v.iChartDragDrop(boxes[1], 0, 200, 100);
  std::vector<std::pair<int, int>> stored;
  for (int i = 0; i < app->Items->Count(); ++i)
    if (const TTxtObject* p = app->AsObjectKey(i, "position")) stored.push_back({p->GetIntValue("x"), p->GetIntValue("y")});
  // The grip is subtracted from the drop point. The extra 1 in x makes up for the bar that starts
  // one pixel left of the position: 200 - 7 + 1 = 194 and 100 - 5 = 95.
  EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{0, 30}, {200 - 7 + 1, 100 - 5}, {240, 30}}));
  // A secret weapon: exactly x - hx.
  f.v.pcTechTreesChange(5);
  TTxtObject* event = f.tech.FindSecretWeapon("8000");
  ASSERT_NE(event, nullptr);
  std::vector<TOverlayImage*> sw = f.Boxes(event, 5);
  ASSERT_EQ(sw.size(), 1u);
  f.v.OverlayMouseDown(sw[0], true, 30, 10);
  f.v.iChartDragDrop(sw[0], 5, 100, 50);
  // A secret weapon's box has no such bar, so there is no correction: 100 - 30 = 70 and 50 - 10 =
  // 40.
  EXPECT_EQ(event->GetSubIntValue("position", "x"), 70);
  EXPECT_EQ(event->GetSubIntValue("position", "y"), 40);
  // While prerequisites are defined by drag and drop, presses drag at once and charts refuse drops.
  f.Choose("1020");
  f.v.pcTechAppChange(forms::tpPrerequisites);
  f.v.cbDefinePrerequisitesClick(true);
  EXPECT_TRUE(f.v.OverlayMouseDown(boxes[0], true, 1, 1));
  EXPECT_FALSE(f.v.iChartDragOver());
  f.v.TechOverlayClick(boxes[0]);
  EXPECT_EQ(f.v.CurrentObject(), f.App("1020"));  // the click started a drag, no selection
}

TEST(TechViewer, CoordinateKeysStepApplyAndNeverOverflow) {
  Fixture f("techview-keys");
  TTxtObject* app = f.App("1010");
  f.v.SelectTechObject(app, nullptr, false);
  ASSERT_EQ(f.v.lvPositions.Count(), 3);
  f.v.lvPositionsSelectItem(f.v.lvPositions.Item(2), true);
  EXPECT_TRUE(f.v.btnDelPosEnabled);
  f.v.ebCoorChange(forms::ceXPos, "12");
  // False means that the key was used up. The plus sign steps the number and must not appear in
  // the text.
  EXPECT_FALSE(f.v.ebCoorNumKey(forms::ceXPos, '+'));
  EXPECT_EQ(f.v.ebXPos.Text, "13");
  TOverlayImage* box = f.Boxes(app)[2];
  EXPECT_EQ(box->GetInt(0), 13);
  // Points at the stored position block, so the later checks read the data and not the list.
  const TTxtObject* third = static_cast<TTxtObject*>(f.v.lvPositions.Item(2)->Data);
  EXPECT_EQ(third->GetIntValue("x"), 13);
  EXPECT_EQ(f.v.lvPositions.Item(2)->Caption, "13");
  EXPECT_TRUE(f.v.ebCoorNumKey(forms::ceXPos, '7'));
  EXPECT_FALSE(f.v.ebCoorNumKey(forms::ceXPos, 'a'));
  // A paste keeps the digits only.
  f.v.ebCoorChange(forms::ceYPos, "4a;2\n");
  EXPECT_EQ(f.v.ebYPos.Text, "42");
  f.v.ebCoorNumKey(forms::ceYPos, '\r');
  EXPECT_EQ(third->GetIntValue("y"), 42);
  struct Step {
    std::string text;
    int delta, want;
  };
  // Text that is no number, or is too big for an int, counts as 0 before the step, so both "x" and
  // "99999999999" give 1. At the ends of the int range the value stays put instead of wrapping.
  for (const Step& s : {Step{"12", 1, 13}, Step{"0", -1, -1}, Step{"x", 1, 1}, Step{"2147483647", 1, INT_MAX},
                        Step{"-2147483648", -1, INT_MIN}, Step{"99999999999", 1, 1}})
    EXPECT_EQ(forms::CoordinateStep(s.text, s.delta), s.want) << s.text;
  // The up/down keeps to its range.
  f.v.ebCoorChange(forms::ceXPos, "448");
  f.v.OnUpDownClick(forms::ceXPos, 1);
  // The stored x was 13, so the click has taken over the typed 448, and it stopped there instead
  // of going on to 449.
  EXPECT_EQ(third->GetIntValue("x"), 448);
}

TEST(TechViewer, NewPositionsAndDeletedPositionsFollowTheirBoxes) {
  Fixture f("techview-positions");
  f.v.pcTechTreesChange(5);
  TTxtObject* event = f.tech.FindSecretWeapon("8001");
  f.v.SelectTechObject(event, nullptr, false);
  // Secret weapons have no prerequisites, so that page is hidden and the application page is the
  // one in front.
  EXPECT_FALSE(f.v.pageVisible[forms::tpPrerequisites]);
  EXPECT_EQ(f.v.activePage, forms::tpTechApp);
  EXPECT_TRUE(f.v.appEdits[forms::taEventId].Visible);
  EXPECT_EQ(f.v.appEdits[forms::taEventId].Text, "8001");
  EXPECT_FALSE(f.v.appEdits[forms::taName].Enabled);
  EXPECT_TRUE(f.v.iTechPicture.FileName.empty());
  EXPECT_FALSE(f.v.btnNewPosEnabled);  // one position already
  f.v.lvPositionsSelectItem(f.v.lvPositions.Item(0), true);
  f.v.btnDelPosClick();
  // Deleting the position has to remove its box as well, or the box would refer to a freed block.
  EXPECT_TRUE(f.Boxes(event, 5).empty());
  EXPECT_FALSE(event->HasKey("position"));
  // A secret weapon holds at most one position, so a new one becomes possible only now.
  EXPECT_TRUE(f.v.btnNewPosEnabled);
  f.v.btnNewPosClick();
  EXPECT_EQ(f.Boxes(event, 5).size(), 1u);
  EXPECT_EQ(f.v.lvPositions.Count(), 1);
}

TEST(TechViewer, NewApplicationNodeGoesInTextOrderOfIds) {
  Fixture f("techview-order");
  forms::TTreeNode* infantry = f.v.tvTechs.Roots()[0].get();
  // Make the ids "1" and "9", then insert "10".
  f.App("1010")->ReplaceValue("id", "1", false);
  f.App("1020")->ReplaceValue("id", "9", false);
  TTxtObject* technology = f.tech.GetTree(0)->FindObjectKey("technology");
  // AddObject gives the index of the new item, which GetItemObject turns into the object.
  TTxtObject* app = technology->GetItemObject(technology->AddObject("application"));
  app->AddValue("id", "10", false);
  f.v.InsertTechNode(0, app);
  ASSERT_EQ(infantry->Children.size(), 3u);
  // Compared as text, "10" lies between "1" and "9"; compared as numbers it would come last.
  EXPECT_EQ(infantry->Children[1]->Data, app);  // after "1", before "9"
  EXPECT_EQ(f.v.tvTechs.Selected(), infantry->Children[1].get());
  EXPECT_EQ(f.v.CurrentObject(), app);
}

TEST(TechViewer, NamesFollowTheChosenLanguage) {
  Fixture f("techview-language");
  TTxtObject* app = f.App("1010");
  f.Choose("1010");
  forms::TTreeNode* node = f.v.tvTechs.FindData(app);
  const std::string caption = node->Caption;
  // "Internal Ids": names read-only, also with "Force english".
  f.v.cbLanguageChange(0);
  EXPECT_TRUE(f.v.appEdits[forms::taName].ReadOnly);
  EXPECT_TRUE(f.v.appEdits[forms::taShortName].ReadOnly);
  EXPECT_TRUE(f.v.ebTreeName.ReadOnly);
  f.v.cbEnglishClick(true);
  EXPECT_TRUE(f.v.appEdits[forms::taName].ReadOnly);
  // Forcing English changes the language that is displayed, but the names stay locked because the
  // chosen entry is still the ids.
  EXPECT_EQ(f.v.LanguageIndex(), 1);
  f.v.cbEnglishClick(false);
  // Called directly in spite of the locked field, so the handler itself has to ignore the text.
  f.v.ebTechAppChange(forms::taName, "Nope");
  EXPECT_EQ(f.tech.TagName("TECH_APP_INFANTRY_1_NAME", 1), "Bolt-action rifle 1936");
  // French: the French cell, not the tree caption, not the comment.
  f.v.cbLanguageChange(2);
  // The semicolon and the line break would damage the text table and are removed; the space
  // belongs to the name and stays.
  f.v.ebTechAppChange(forms::taName, "Fusil;\r\n 36");
  EXPECT_EQ(f.v.appEdits[forms::taName].Text, "Fusil 36");
  EXPECT_EQ(f.tech.TagName("TECH_APP_INFANTRY_1_NAME", 2), "Fusil 36");
  EXPECT_EQ(f.tech.TagName("TECH_APP_INFANTRY_1_NAME", 1), "Bolt-action rifle 1936");
  EXPECT_EQ(node->Caption, caption);
  EXPECT_EQ(app->Comments, nullptr);
  // English: caption and comment follow.
  f.v.cbLanguageChange(1);
  f.v.ebTechAppChange(forms::taName, "Rifle");
  EXPECT_EQ(node->Caption, "1010 - Rifle");
  EXPECT_EQ(app->GetComment(0), "Rifle");
  // Without a name the caption is the id alone, with no dash left over.
  f.v.ebTechAppChange(forms::taName, "");
  EXPECT_EQ(node->Caption, "1010");
  // The year keeps its digits, and the boxes show it.
  f.v.ebTechAppChange(forms::taYear, "19x37");
  EXPECT_EQ(app->GetValue("year", 0), "1937");
  EXPECT_EQ(f.Boxes(app)[0]->Id2(), "1937");
  // The tree's own name: the French cell only.
  f.v.cbLanguageChange(2);
  // The first argument selects the field: false is the tree's name, true its description.
  f.v.ebTechTreeChange(false, "Infanterie");
  EXPECT_EQ(f.tech.TechName(0, 2), "Infanterie");
  EXPECT_EQ(f.tech.TechName(0, 1), "Infantry");
  f.v.ebTechTreeChange(true, "");
  EXPECT_EQ(f.tech.TechDescription(0, 2), "");
}

TEST(TechViewer, PrerequisiteListsStaySortedAndLoseEmptyOrLists) {
  Fixture f("techview-prereq");
  TTxtObject* app = f.App("1020");
  f.Choose("1020");
  ASSERT_EQ(f.v.lvAndPrereq.Count(), 2);
  f.v.AddRequired("45");
  // Sorted as text, "45" comes after "100" and before "7".
  EXPECT_EQ(f.List(app, "required"), (std::vector<std::string>{"100", "45", "7"}));
  // A second entry with the same id is ignored.
  f.v.AddRequired("45");
  EXPECT_EQ(f.List(app, "required").size(), 3u);
  // "Add Id" only for existing applications.
  f.v.ebPrereqIdChange(false, "9999");
  EXPECT_FALSE(f.v.btnAndIdEnabled);
  f.v.ebPrereqIdChange(false, "1010");
  EXPECT_TRUE(f.v.btnAndIdEnabled);
  // The last OR entry removes its key; the last AND entry leaves an empty list.
  f.v.lvPrereqSelectItem(true, f.v.lvOrPrereq.Item(0), true);
  EXPECT_TRUE(f.v.btnOrDelEnabled);
  f.v.btnPrereqDeleteClick(true);
  EXPECT_FALSE(app->HasKey("OR_required"));
  f.v.btnPrereqClearClick(false);
  // The key is checked on its own because List gives an empty result for a missing list too.
  ASSERT_NE(app->FindListKey("required", 0), nullptr);
  EXPECT_TRUE(f.List(app, "required").empty());
  f.v.AddRequired("7");
  f.v.lvPrereqSelectItem(false, f.v.lvAndPrereq.Item(0), true);
  f.v.btnPrereqDeleteClick(false);
  ASSERT_NE(app->FindListKey("required", 0), nullptr);
  EXPECT_TRUE(f.List(app, "required").empty());
  // Drops: only while defining, and not twice.
  TOverlayImage* box = f.Boxes(f.App("1010"))[0];
  EXPECT_FALSE(f.v.lvDragOver(true, box));
  f.v.cbDefinePrerequisitesClick(true);
  EXPECT_TRUE(f.v.lvDragOver(true, box));
  f.v.lvDragDrop(true, box);
  EXPECT_EQ(f.List(app, "OR_required"), (std::vector<std::string>{"1010"}));
  // 1010 is already in the list now, so the same box is refused.
  EXPECT_FALSE(f.v.lvDragOver(true, box));
}

TEST(TechViewer, ComponentsEditTheirTextsAndKeys) {
  Fixture f("techview-components");
  TTxtObject* app = f.App("1010");
  f.Choose("1010");
  ASSERT_EQ(f.v.lvComponents.Count(), 2);
  // The second component has double_time = yes in the file, which the list shows as a check mark.
  EXPECT_EQ(f.v.lvComponents.Item(1)->SubItems[2], "\u2713");
  f.v.lvComponentsSelectItem(f.v.lvComponents.Item(1), true);
  TTxtObject* component = static_cast<TTxtObject*>(f.v.lvComponents.Item(1)->Data);
  // Selecting a component in the list selects its node in the tree too, and the later checks rely
  // on that.
  EXPECT_EQ(f.v.tvTechs.Selected()->Data, component);
  f.v.cbDoubleTimeClick(false);
  // Switching it off removes the key instead of storing "no".
  EXPECT_FALSE(component->HasKey("double_time"));
  f.v.cbDoubleTimeClick(true);
  EXPECT_EQ(component->GetValue("double_time", 0), "yes");
  f.v.ebComponentDiffChange("");
  // An empty field is stored as 1, so the difficulty never becomes an empty value.
  EXPECT_EQ(component->GetValue("difficulty", 0), "1");
  f.v.ebComponentDiffChange("7x");
  EXPECT_EQ(component->GetValue("difficulty", 0), "7");
  f.v.cbComponentSkillsChange(ComponentSkillIndex("rocketry"));
  EXPECT_EQ(component->GetValue("type", 0), "rocketry");
  EXPECT_EQ(f.v.tvTechs.Selected()->ImageIndex, ComponentSkillIndex("rocketry"));
  f.v.ebComponentNameChange("Sights;\nmk 2");
  EXPECT_EQ(f.tech.TagName(component->GetValue("name", 0), 1), "Sightsmk 2");
  EXPECT_EQ(f.v.tvTechs.Selected()->Caption, "1012 - Sightsmk 2");
  // A component node of another category: its chart and the "Components" page.
  f.v.pcTechTreesChange(3);
  f.v.tvTechsChange(f.v.tvTechs.FindData(app)->Children[0].get());
  EXPECT_EQ(f.v.activeChart, 0);
  EXPECT_EQ(f.v.activePage, forms::tpComponents);
  EXPECT_EQ(f.v.lvComponents.Selected(), f.v.lvComponents.Item(0));
}

TEST(TechViewer, EffectEditorFollowsTheCommandKinds) {
  Fixture f("techview-effects");
  f.Choose("1020");
  ASSERT_EQ(f.v.lvEffects.Count(), 1);
  f.v.lvEffectsSelectItem(f.v.lvEffects.Item(0), true);
  // build_cost relative: a percentage.
  EXPECT_TRUE(f.v.lblPercentageVisible);
  EXPECT_FALSE(f.v.lblValueVisible);
  // A percentage may begin with a minus sign but takes no decimal point, and the sign is refused
  // once there is text.
  EXPECT_TRUE(forms::EffectValueKey(f.v.ebValue.Tag, "", '-'));
  EXPECT_FALSE(forms::EffectValueKey(f.v.ebValue.Tag, "", '.'));
  EXPECT_FALSE(forms::EffectValueKey(f.v.ebValue.Tag, "5", '-'));
  // The timing: shown, but disabled outside the extended mode.
  EXPECT_TRUE(f.v.rbOnUpgrade.Checked);
  EXPECT_FALSE(f.v.rbOnUpgrade.Enabled);
  EXPECT_FALSE(f.v.rbImmediate.Enabled);
  f.v.SetExtendedMode(true);
  EXPECT_TRUE(f.v.rbOnUpgrade.Enabled);
  EXPECT_TRUE(f.v.rbImmediate.Enabled);
  f.v.OnChangeWhen(true);
  const TTxtObject* command = static_cast<TTxtObject*>(f.v.lvEffects.Item(0)->Data);
  // The expected text is worked out from the value now stored in the command, so the list and the
  // data must agree after the change.
  EXPECT_EQ(f.v.lvEffects.Item(0)->SubItems[3], TechEffectWhen(TechEffectIndex("build_cost"), command->GetValue("when", 0)));
  // New with a row selected: a copy, selected.
  f.v.btnNewEffectClick();
  ASSERT_EQ(f.v.lvEffects.Count(), 2);
  EXPECT_EQ(f.v.lvEffects.Selected(), f.v.lvEffects.Item(1));
  EXPECT_EQ(f.v.lvEffects.Item(1)->Caption, f.v.lvEffects.Item(0)->Caption);
  f.v.btnDelEffectClick();
  EXPECT_EQ(f.v.lvEffects.Count(), 1);
  // Nothing is selected after deleting, so a second click has no row to remove.
  EXPECT_FALSE(f.v.btnDelEffectEnabled);
  // Another command rebuilds the choices: a technology typed freely, no value.
  f.v.lvEffectsSelectItem(f.v.lvEffects.Item(0), true);
  TTxtObject* first = static_cast<TTxtObject*>(f.v.lvEffects.Item(0)->Data);
  f.v.cbCommandChange(TechEffectIndex("deactivate"));
  EXPECT_TRUE(f.v.ebWhich.Visible);
  EXPECT_FALSE(f.v.ebWhich.ReadOnly);
  EXPECT_FALSE(f.v.ebValue.Enabled);
  // The semicolon is dropped, which leaves 1010 as the technology.
  f.v.cbWhichChange(false, "10;10");
  EXPECT_EQ(first->GetValue("which", 0), "1010");
  EXPECT_EQ(f.v.lvEffects.Item(0)->Caption, TechEffectName(TechEffectIndex("deactivate")));
  // A unit model: the "Model" choice, and no minus sign in the value.
  f.v.cbCommandChange(TechEffectIndex("new_model"));
  EXPECT_TRUE(f.v.lblModelVisible);
  EXPECT_FALSE(f.v.lblWhereVisible);
  EXPECT_FALSE(f.v.ebWhich.Visible);
  EXPECT_FALSE(forms::EffectValueKey(f.v.ebValue.Tag, "", '-'));
  // Key rules of the kinds.
  struct K {
    int tag;
    std::string text;
    char key;
    bool pass;
  };
  // Kind 3 takes a sign and a single decimal point, kind 2 takes no sign, and kind 0 refuses
  // letters. Backspace has to pass, or typed text could not be corrected.
  for (const K& k : {K{3, "", '-', true}, K{3, "1.5", '.', false}, K{3, "1", '.', true}, K{2, "", '-', false},
                     K{0, "", 'a', false}, K{0, "12", '\b', true}})
    EXPECT_EQ(forms::EffectValueKey(k.tag, k.text, k.key), k.pass) << k.tag << k.text << k.key;
}

TEST(TechViewer, DeletingAnApplicationLetsGoBeforeItIsFreed) {
  Fixture f("techview-delete");
  Listener listener;
  listener.viewer = &f.v;
  TTxtObject* app = f.App("1010");
  listener.watched = app;
  f.Choose("1010");
  // Counts the controls that are not this application's boxes, 5 - 3 = 2. It is done beforehand
  // because app must not be used after the deletion.
  const size_t labels = f.v.charts[0].Components.size() - f.Boxes(app).size();
  f.v.btnDelTechClick();
  ASSERT_EQ(listener.seen.size(), 2u);
  // When this message arrives, the node, the boxes and the current object must already be gone, so
  // no form can reach the object through the viewer while it is being deleted.
  EXPECT_EQ(listener.seen[0].msg, forms::UM_DELETING);
  EXPECT_FALSE(listener.seen[0].nodeShown);
  EXPECT_FALSE(listener.seen[0].boxShown);
  EXPECT_FALSE(listener.seen[0].current);
  EXPECT_EQ(listener.seen[1].msg, forms::UM_LISTCHANGED);
  EXPECT_EQ(f.tech.FindTech("1010"), nullptr);
  EXPECT_EQ(f.v.charts[0].Components.size(), labels);  // the label and the other boxes stay
  // The selection falls back to the root of the tree, and the page follows to the tree's own.
  EXPECT_EQ(f.v.tvTechs.Selected(), f.v.tvTechs.Roots()[0].get());
  EXPECT_EQ(f.v.activePage, forms::tpTechTree);
}

TEST(TechViewer, NewApplicationsSecretWeaponsAndLabels) {
  Fixture f("techview-new");
  Listener listener;
  listener.viewer = &f.v;
  f.v.btnNewTechClick();
  TTxtObject* app = f.v.CurrentObject();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(f.Boxes(app).size(), 1u);
  ASSERT_EQ(listener.seen.size(), 1u);
  EXPECT_EQ(listener.seen[0].msg, forms::UM_CREATED);
  // Secret weapons can be added only on their own chart, number 5.
  EXPECT_FALSE(f.v.btnNewSWEnabled);
  f.v.pcTechTreesChange(5);
  EXPECT_TRUE(f.v.btnNewSWEnabled);
  f.v.btnNewSWClick();
  TTxtObject* event = f.v.CurrentObject();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetValue("technology", 0), "7000");
  EXPECT_EQ(f.Boxes(event, 5).size(), 1u);
  // A label at (0, 0) with its new tag as text; deleting it takes its control away.
  const size_t before = f.v.charts[5].Components.size();
  f.v.btnNewLabelClick();
  ASSERT_NE(f.v.lvLblPos.Selected(), nullptr);
  EXPECT_EQ(f.v.charts[5].Components.size(), before + 1);
  // New controls are added at the end, so the last one is the label just created.
  auto* label = dynamic_cast<forms::TOverlayLabel*>(f.v.charts[5].Components.back().get());
  ASSERT_NE(label, nullptr);
  // The chart picture starts at 4, so a label at x = 0 has its left edge there.
  EXPECT_EQ(label->Left, 4);
  EXPECT_EQ(label->Caption, f.v.lvLblPos.Selected()->Caption);
  f.v.ebCoorChange(forms::ceTreeYPos, "0");
  f.v.ebCoorNumKey(forms::ceTreeYPos, '-');
  // Vertically there is no such offset: y goes from 0 to -1 and Top is the same number.
  EXPECT_EQ(label->Top, -1);
  // Leaves the tree page first, so that clicking the label has to bring it back.
  f.v.pcTechAppChange(forms::tpTechApp);
  f.v.LabelOverlayClick(label);
  EXPECT_EQ(f.v.activePage, forms::tpTechTree);
  f.v.btnDelLabelClick();
  EXPECT_EQ(f.v.charts[5].Components.size(), before);
}

TEST(TechViewer, BadSecretWeaponPositionIsReportedOnceAndTheRestBuilds) {
  Fixture f("techview-badpos");
  Put(f.dir / "db/tech/secret_weapons_tech.txt",
      "technology =\r\n{ id = 6\r\n"
      "  event = { id = 8000 position = { x = abc y = 5 } technology = 6010 }\r\n"
      "  event = { id = 8001 position = { x = 7 y = zz } technology = 6020 }\r\n"
      "  event = { id = 8002 position = { x = 1 y = 2 } }\r\n}\r\n");
  f.tech.Load(peopletest::Root(f.dir));
  // Drops what the fixture's own build may have reported, so that only the next build is counted.
  f.errors.clear();
  f.v.SetModels(&f.tech, nullptr, &f.world);
  // Two coordinates are bad, but only the first is reported, so a damaged file does not cause a
  // flood of messages.
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(f.errors[0].find("abc"), std::string::npos);
  EXPECT_EQ(f.v.charts[5].Components.size(), 3u);
  // An unreadable coordinate becomes 0, while a good one beside it is kept, like the 7 of 8001.
  EXPECT_EQ(f.Boxes(f.tech.FindSecretWeapon("8000"), 5)[0]->GetInt(0), 0);
  EXPECT_EQ(f.Boxes(f.tech.FindSecretWeapon("8001"), 5)[0]->GetInt(0), 7);
  EXPECT_EQ(f.Boxes(f.tech.FindSecretWeapon("8002"), 5)[0]->Id2(), "");
  EXPECT_FALSE(f.v.tvTechs.Roots()[0]->Children.empty());
}

TEST(TechViewer, PicturesOfIdsStayInTheFolder) {
  Fixture f("techview-pictures");
  f.Choose("1010");
  EXPECT_EQ(f.v.iTechPicture.Width, 344);
  f.Choose("1020");
  EXPECT_EQ(f.v.iTechPicture.Width, 20);  // noimage
  // Slashes, backslashes and colons could lead out of the picture folder, so an id with one of
  // them gives no file name at all.
  for (const char* id : {"../1010", "..\\1010", "a/1010", "x:1010"}) EXPECT_EQ(forms::TechPictureFile(id), "") << id;
  EXPECT_EQ(forms::TechPictureFile("1010"), "gfx\\interface\\tech\\1010.bmp");
  // An id with a separator shows noimage, never the picture it points at.
  TTxtObject* other = f.App("1020");
  // Shows the 344 pixel picture first, so the 20 checked below must come from the new selection
  // and not from an earlier fallback.
  f.Choose("1010");
  other->ReplaceValue("id", "..\\tech\\1010", false);
  f.v.SelectTechObject(other, nullptr, false);
  EXPECT_EQ(f.v.iTechPicture.Width, 20);
}

}  // namespace
