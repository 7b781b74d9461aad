/*
 * Exercises the technology model on two kinds of data folder: a copy of the sample together with
 * its world, and small folders whose trees and names table a test writes itself. The model is
 * asked for applications, texts and effects or changed through its own methods, and the tests then
 * look at both the trees and the rows of the names table, since an edit has to keep the two in
 * step. Some tests save and load a second model to compare. The expansion texts come from a table
 * owned elsewhere, which is handed over before loading.
 */
#include <gtest/gtest.h>

#include "EditorTestUtil.h"
#include "SampleFolder.h"
#include "Tech.h"
#include "TechEffects.h"
#include "World.h"
#include "vcl/SysUtils.h"

namespace {

using edtest::Crlf;

// The position is the tree number TTech uses: 1 is armor, read from db/tech/armor_tech.txt. A
// changed order would put a test's text into another tree.
const char* const kTreeFiles[] = {"infantry", "armor", "aircraft", "naval", "industry", "secret_weapons",
                                  "land_doctrines", "air_doctrines", "naval_doctrines"};

// Gives a tree as the text a save would write, without touching the disk. The cast is needed
// because Save is not const.
std::string TreeText(const TTxtComponent* doc) {
  vcl::TMemoryStream s;
  const_cast<TTxtComponent*>(doc)->Save(&s);
  return s.Data();
}

// Puts a whole table into one string for comparison. Each row ends in |, and a comment row starts
// with #, so moved or changed rows show up.
std::string TableText(const TCsvComponent* table) {
  std::string out;
  for (int r = 0; r < table->GetInt(1); ++r) {
    const TCsvObject* row = table->GetObjectA(r);
    out += row->IsComment ? "#" + row->Comment : row->Cells->GetText();
    out += "|";
  }
  return out;
}

// Comment rows get a "#" of their own instead of being skipped, so a position in the result is
// also the row number in the table.
std::vector<std::string> Tags(const TCsvComponent* table) {
  std::vector<std::string> tags;
  for (int r = 0; r < table->GetInt(1); ++r) {
    const TCsvObject* row = table->GetObjectA(r);
    tags.push_back(row->IsComment ? "#" : row->GetCell(0));
  }
  return tags;
}

// Gives the first row with the tag, or -1. The tests compare such numbers to see where new rows
// were put.
int RowOf(const TCsvComponent* table, const std::string& tag) {
  const auto tags = Tags(table);
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == tag) return static_cast<int>(i);
  return -1;
}

// Works on a copy, so tests may save. The world is declared before tech and therefore outlives it,
// along with the expansion table that tech borrows from it.
struct SampleTech : ::testing::Test {
  std::filesystem::path dir = edtest::CopySample();
  TWorld world{nullptr};
  TTech tech{nullptr};
  void SetUp() override {
    world.Load(dir.string());
    tech.SetExpNames(world.GetExpNames());
    tech.Load(dir.string());
  }
};

// Walks the trees by hand and checks that each application is found by its id, as the same object
// and in the same tree. Fixed questions about the sample follow, with the answers for unknown ids,
// tags and numbers.
TEST_F(SampleTech, FindsEveryApplicationAndText) {
  int apps = 0;
  for (int t = 0; t < TTech::kTreeCount; ++t) {
    const TTxtObject* technology = tech.GetTree(t)->FindObjectKey("technology");
    ASSERT_NE(technology, nullptr) << t;
    for (int i = 0; i < technology->Items->Count(); ++i)
      if (const TTxtObject* app = technology->AsObjectKey(i, "application")) {
        ++apps;
        const std::string id = app->GetValue("id", 0);
        EXPECT_EQ(tech.FindTech(id), app) << id;
        EXPECT_EQ(tech.FindTechTreeIndex(id), t) << id;
        // Without a text the lookup would give the name tag back, so a different answer means
        // there is one.
        EXPECT_NE(tech.TagNameForId(id, 1), app->GetValue("name", 0)) << id;  // has a text
        EXPECT_NE(tech.ShortTagName(app->GetValue("name", 0), 1), "") << id;
      }
  }
  EXPECT_EQ(tech.GetInt(0), apps);
  EXPECT_EQ(tech.GetInt(1), 2);
  EXPECT_EQ(tech.GetTree(9), nullptr);
  EXPECT_EQ(tech.FindTechTreeIndex(static_cast<const TTxtObject*>(nullptr)), -1);
  // Load was given the folder without a trailing separator; the model adds it.
  EXPECT_EQ(tech.GetString().back(), '\\');
  EXPECT_EQ(tech.GetSW(0)->GetValue("technology", 0), "6010");
  // Applications in the text order of their ids.
  for (int i = 1; i < tech.GetInt(0); ++i)
    EXPECT_LE(vcl::AnsiCompareText(tech.GetTechApp(i - 1)->GetValue("id", 0), tech.GetTechApp(i)->GetValue("id", 0)), 0);
  EXPECT_EQ(tech.GetTechApp(tech.GetInt(0)), nullptr);

  EXPECT_EQ(tech.TechName(1, 1), "Armour");
  EXPECT_EQ(tech.TechDescriptionTag(5), "TECH_SW_DESC");
  EXPECT_EQ(tech.TechNameTag(-1), "");
  EXPECT_EQ(tech.TagNameForId("2010", 1), "Light tank 1936");
  EXPECT_EQ(tech.TagNameForId("9999", 1), "9999");
  // Expansion texts: TECH_ and SHORT_TECH_ rows only.
  EXPECT_EQ(tech.TagName("TECH_APP_SW_9_NAME", 1), "Experimental jet engine");
  EXPECT_EQ(tech.ShortTagName("TECH_APP_SW_9_NAME", 1), "Jet engine");
  EXPECT_EQ(tech.FindNameTag("RT_EXP_BUREAU"), nullptr);
  // A missing tag gives an empty text by default, and the tag itself when the third argument is 2.
  EXPECT_EQ(tech.TagName("NO_SUCH_TAG", 1), "");
  EXPECT_EQ(tech.TagName("NO_SUCH_TAG", 1, 2), "NO_SUCH_TAG");
  // Column 0 holds the tag that identifies the row, so a new text for it is ignored.
  tech.UpdateTagName("TECH_ARMOR_NAME", "Panzer", 0);
  EXPECT_EQ(tech.TagName("TECH_ARMOR_NAME", 0), "TECH_ARMOR_NAME");
  tech.UpdateTechTagName(1, "Tanks", 2);
  EXPECT_EQ(tech.TechName(1, 2), "Tanks");

  // Models and the applications that bring or scrap them.
  EXPECT_EQ(tech.FindModelTech("armor", "1", nullptr), tech.FindTech("2030"));
  // Ids in this list are passed over. In the sample just 2030 brings this model, so nothing is
  // left to find.
  vcl::TStringList excluded;
  excluded.Add("2030");
  EXPECT_EQ(tech.FindModelTech("armor", "1", &excluded), nullptr);
  EXPECT_EQ(tech.FindModelTech("cas", "0", nullptr), tech.FindTech("3020"));
  EXPECT_EQ(tech.FindModelTech("flying_rocket", "0", nullptr), tech.FindTech("6010"));
  EXPECT_EQ(tech.FindObsoleteModelTech("light_armor", "1", nullptr), tech.FindTech("2030"));
  EXPECT_EQ(tech.FindObsoleteModelTech("flying_rocket", "0", nullptr), nullptr);
}

// Loading and saving without an edit must give back each file byte for byte, compared with the
// sample itself.
TEST_F(SampleTech, UnchangedSaveLeavesEveryFileAsItWas) {
  tech.Save();
  world.Save();
  for (const char* f : edtest::kModelFiles)
    EXPECT_EQ(edtest::ReadFile(dir / f), edtest::ReadFile(edtest::kSample / f)) << f;
}

// Adds an application, a label, a secret weapon event and an effect, compares a reloaded model
// with the edited one, then deletes three of them again. Each step checks the rows that come and
// go with the object.
TEST_F(SampleTech, EditsSurviveSaveAndReload) {
  TCsvComponent* names = tech.GetNames();
  TTxtObject* app = tech.AddTechApplication(1);
  ASSERT_NE(app, nullptr);
  // Tree 1 already has 2010 and 2030, so the new application takes the gap between them. Its
  // number 2 goes into the tags as well.
  EXPECT_EQ(app->GetValue("id", 0), "2020");
  EXPECT_EQ(app->GetValue("name", 0), "TECH_APP_ARMOR_2_NAME");
  const TTxtObject* armor = tech.GetTree(1)->FindObjectKey("technology");
  const int at = armor->IndexOfItem(app);
  EXPECT_EQ(armor->GetItemObject(at - 1)->GetValue("id", 0), "2010");
  EXPECT_EQ(armor->GetItemObject(at + 1)->GetValue("id", 0), "2030");
  EXPECT_EQ(tech.FindTech("2020"), app);
  // Its rows: name and description before the next application's, then the components.
  const int row = RowOf(names, "TECH_APP_ARMOR_2_NAME");
  EXPECT_EQ(RowOf(names, "TECH_APP_ARMOR_2_DESC"), row + 1);
  // The five component rows take row + 2 to row + 6, which puts the next application at row + 7.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(RowOf(names, vcl::Format("TECH_CMP_ARMOR_2_%d_NAME", k)), row + 1 + k);
  EXPECT_EQ(RowOf(names, "TECH_APP_ARMOR_3_NAME"), row + 7);
  EXPECT_EQ(RowOf(names, "SHORT_TECH_APP_ARMOR_2_NAME"), RowOf(names, "SHORT_TECH_APP_ARMOR_3_NAME") - 1);
  EXPECT_EQ(names->GetObjectA(row)->GetCell(11), "x");
  // A new application holds an empty command list as a placeholder; the first real effect, added
  // below, replaces it.
  EXPECT_EQ(app->FindObjectKey("effects", 0)->FindListKey("command", 0)->Values->Count(), 0);

  TTxtObject* label = tech.AddTechTreeLabel(1, 4, 5);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetItemKey(0), "tag");
  EXPECT_EQ(label->GetValue("tag", 0), "TECH_CAT_ARMOR_2");
  // At the end of the block of categories.
  EXPECT_EQ(RowOf(names, "TECH_CAT_ARMOR_2") + 1, RowOf(names, "TECH_INFANTRY_NAME"));

  TTxtObject* event = tech.AddSecretWeaponEvent("6020");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetValue("id", 0), "8002");
  EXPECT_EQ(event->GetItemKey(event->IndexOfKey("technology", 0) - 1), "position");

  // Without a command to copy, the new one starts with default values.
  TTxtObject* command = tech.AddTechEffect(app, nullptr);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetValue("type", 0), "activate_unit_type");
  EXPECT_EQ(command->GetValue("which", 0), "infantry");
  EXPECT_EQ(app->FindObjectKey("effects", 0)->FindListKey("command", 0), nullptr);

  tech.Save();
  TTech again(nullptr);
  // Declared after again and so destroyed before it: the expansion table goes while again still
  // exists, which TTech has to bear.
  TWorld world2(nullptr);
  world2.Load(dir.string());
  again.SetExpNames(world2.GetExpNames());
  again.Load(dir.string());
  EXPECT_EQ(again.GetInt(0), tech.GetInt(0));
  EXPECT_EQ(again.GetInt(1), 3);
  EXPECT_EQ(TableText(again.GetNames()), TableText(names));
  for (int t = 0; t < TTech::kTreeCount; ++t) EXPECT_EQ(TreeText(again.GetTree(t)), TreeText(tech.GetTree(t))) << t;

  // Deleting takes the rows along, all but the short name.
  tech.DeleteTech(app);
  EXPECT_EQ(tech.FindTech("2020"), nullptr);
  EXPECT_EQ(RowOf(names, "TECH_APP_ARMOR_2_NAME"), -1);
  EXPECT_EQ(RowOf(names, "TECH_CMP_ARMOR_2_3_NAME"), -1);
  EXPECT_NE(RowOf(names, "SHORT_TECH_APP_ARMOR_2_NAME"), -1);
  tech.DeleteTech(event);
  EXPECT_EQ(tech.FindSecretWeapon("8002"), nullptr);
  tech.DeleteTechTreeLabel(label);
  EXPECT_EQ(RowOf(names, "TECH_CAT_ARMOR_2"), -1);
}

// Turns one command into other effect types and checks what becomes of which and value. A which
// that suits the new type is kept, otherwise it gets that type's default.
TEST_F(SampleTech, ChangingAnEffectRebuildsItsParameters) {
  TTxtObject* app = tech.FindTech("1030");
  TTxtObject* cas = app->FindObjectKey("effects", 0)->GetItemObject(0);
  ASSERT_EQ(cas->GetValue("which", 0), "cas");
  // An empty string stands for a key that is absent, both in what is set up and in what is
  // expected.
  struct Case {
    const char* from;
    const char* to;
    const char* which;
    const char* value;
    const char* expectWhich;
    const char* expectValue;
  };
  // Between a fraction and a percentage the value is converted: min_positioning 0.25 becomes
  // counterattack 25, and morale 20 becomes min_positioning 0.2. Between other kinds it starts
  // from a default, so soft_attack 1 becomes morale 10.
  const Case cases[] = {
      {"soft_attack", "ground_defense", "cas", "1", "infantry", "1"},
      {"soft_attack", "air_attack", "cas", "1", "cas", "1"},
      {"soft_attack", "naval_attack", "cas", "1", "cas", "1"},
      {"soft_attack", "shore_attack", "cas", "1", "battleship", "1"},
      {"ground_defense", "strategic_attack", "infantry", "1", "multi_role", "1"},
      {"soft_attack", "morale", "cas", "1", "cas", "10"},
      {"soft_attack", "surprise", "cas", "1", "land", "10"},
      {"min_positioning", "counterattack", "battleship", "0.25", "", "25"},
      {"counterattack", "convoy_def_eff", "", "150", "", "1.5"},
      {"morale", "min_positioning", "cas", "20", "battleship", "0.2"},
      {"soft_attack", "industrial_multiplier", "cas", "1", "energy_to_oil", "0.1"},
      {"allow_dig_in", "build_cost", "", "", "infantry", "1"},
  };
  for (const Case& c : cases) {
    // Sets the command back for each case, since the update before it has rewritten these keys.
    cas->ReplaceValue("type", c.from, false);
    cas->DeleteKey("which", -1);
    cas->DeleteKey("value", -1);
    cas->DeleteKey("where", -1);
    cas->DeleteKey("when", -1);
    if (*c.which) cas->AddValue("which", c.which, false);
    if (*c.value) cas->AddValue("value", c.value, false);
    tech.UpdateTechEffect(cas, TechEffectIndex(c.to));
    EXPECT_EQ(cas->GetValue("type", 0), c.to);
    EXPECT_EQ(cas->GetValue("which", 0), c.expectWhich) << c.from << " -> " << c.to;
    EXPECT_EQ(cas->GetValue("value", 0), c.expectValue) << c.from << " -> " << c.to;
  }
  // The checks from here on go on with the build_cost command left by the last case, so that case
  // has to stay last.
  EXPECT_EQ(cas->GetValue("where", 0), "relative");  // build_cost may be relative: it starts so
  EXPECT_EQ(cas->GetValue("when", 0), "now");
  tech.UpdateTechEffectRelative(cas, false);
  EXPECT_FALSE(cas->HasKey("where"));
  // Unlike where, this key is not removed by false but set to its other value.
  tech.UpdateTechEffectWhen(cas, false);
  EXPECT_EQ(cas->GetValue("when", 0), "on_upgrade");
  // The name shown to the user is accepted and stored as the key, here armor.
  tech.UpdateTechEffectWhich(cas, "Medium Tank");
  EXPECT_EQ(cas->GetValue("which", 0), "armor");
  tech.UpdateTechEffectValue(cas, "-7");
  EXPECT_EQ(cas->GetValue("value", 0), "-7");
  tech.UpdateTechEffect(cas, TechEffectIndex("convoy_def_eff"));
  // Typed as a percentage and stored as a fraction: the comma is dropped and 1250 / 100 gives
  // 12.5.
  tech.UpdateTechEffectValue(cas, "1,250");
  EXPECT_EQ(cas->GetValue("value", 0), "12.5");
  tech.UpdateTechEffect(cas, TechEffectIndex("allow_dig_in"));
  EXPECT_FALSE(cas->HasKey("value"));
  // An index below 0 or past the last effect changes nothing.
  tech.UpdateTechEffect(cas, -1);
  tech.UpdateTechEffect(cas, TechEffectCount());
  EXPECT_EQ(cas->GetValue("type", 0), "allow_dig_in");

  // Removing every effect leaves the empty placeholder list.
  TTxtObject* effects = app->FindObjectKey("effects", 0);
  while (TTxtObject* cmd = effects->FindObjectKey("command", 0)) tech.DeleteTechEffect(app, cmd);
  ASSERT_EQ(effects->Items->Count(), 1);
  EXPECT_NE(effects->FindListKey("command", 0), nullptr);
  // Given an existing command, it adds a copy. The count stays 1 because the copy takes the place
  // of the placeholder.
  TTxtObject* copy = tech.AddTechEffect(app, tech.FindTech("2030")->FindObjectKey("effects", 0)->GetItemObject(0));
  EXPECT_EQ(effects->Items->Count(), 1);
  EXPECT_EQ(copy->GetValue("type", 0), "new_model");
}

// FindDisabledTech collects what the known applications shut out, and then what can no longer be
// reached because of that. PrerequisiteDisabled answers the second question for a single
// application.
TEST_F(SampleTech, DeactivatedTechnologiesAndTheirFollowers) {
  vcl::TStringList disabled, known;
  known.Add("7020");  // mobile warfare shuts out attrition, and defence in depth that needs it
  EXPECT_EQ(tech.FindDisabledTech(&disabled, &known), 2);
  EXPECT_EQ(disabled.IndexOf("7030"), 0);
  EXPECT_GE(disabled.IndexOf("7060"), 0);

  disabled.Clear();
  known.Clear();
  known.Add("5020");  // coal liquefaction shuts out refineries, which rubber needs
  tech.FindDisabledTech(&disabled, &known);
  EXPECT_GE(disabled.IndexOf("5030"), 0);
  EXPECT_GE(disabled.IndexOf("5040"), 0);

  // Reactor research needs one of two rockets.
  disabled.Clear();
  known.Clear();
  disabled.Add("6010");
  EXPECT_TRUE(tech.PrerequisiteDisabled("6030", &disabled, &known));  // 6020 needs 6010
  // The call also enters the disabled applications it met on the way, so the list has to be
  // cleared before the next question.
  EXPECT_GE(disabled.IndexOf("6020"), 0);
  disabled.Clear();
  disabled.Add("6020");
  // One of the two rockets is still open, and that is enough.
  EXPECT_FALSE(tech.PrerequisiteDisabled("6030", &disabled, &known));
  EXPECT_FALSE(tech.PrerequisiteDisabled("9999", &disabled, &known));
  // Without a list to fill there is nothing to count.
  EXPECT_EQ(tech.FindDisabledTech(nullptr, &known), 0);
}

// A folder with the nine trees given (others empty) and a names table.
struct TechFolder : ::testing::Test {
  std::filesystem::path dir = qortest::FreshDir();
  TTech tech{nullptr};
  // Must run before Load. A tree not given gets a bare technology with its number plus 1 as id:
  // tree 0 has id 1 and no applications.
  void Write(const std::string& names, const std::map<int, std::string>& trees) {
    edtest::WriteFile(dir / "config/tech_names.csv", names);
    for (int t = 0; t < TTech::kTreeCount; ++t) {
      auto it = trees.find(t);
      edtest::WriteFile(dir / "db/tech" / (std::string(kTreeFiles[t]) + "_tech.txt"),
                        it != trees.end() ? it->second : "technology = { id = " + std::to_string(t + 1) + " }\r\n");
    }
  }
};

// The table lacks the rows of the tree itself too, so these are made along with those of the
// application. The whole block goes after OTHER_2 but above the closing comment.
TEST_F(TechFolder, PlacesNewRowsAtTheEndBeforeTrailingComments) {
  Write(Crlf({"#KEY;ENGLISH;", "OTHER_1;One;", "OTHER_2;Two;", "#EOF;;"}), {});
  tech.Load(dir.string());
  ASSERT_NE(tech.AddTechApplication(0), nullptr);
  const std::vector<std::string> expected = {
      "#", "OTHER_1", "OTHER_2", "TECH_INFANTRY_NAME", "TECH_INFANTRY_DESC", "TECH_APP_INFANTRY_1_NAME",
      "TECH_APP_INFANTRY_1_DESC", "TECH_CMP_INFANTRY_1_1_NAME", "TECH_CMP_INFANTRY_1_2_NAME",
      "TECH_CMP_INFANTRY_1_3_NAME", "TECH_CMP_INFANTRY_1_4_NAME", "TECH_CMP_INFANTRY_1_5_NAME",
      "SHORT_TECH_APP_INFANTRY_1_NAME", "#"};
  EXPECT_EQ(Tags(tech.GetNames()), expected);
  EXPECT_EQ(tech.TechName(0, 1), "TECH_INFANTRY_NAME");  // the tree has no name: the generated tag
}

// The label belongs after the last RT_ row, and a comment row is put between to keep the two
// blocks apart.
TEST_F(TechFolder, ALabelAfterResearchTeamRowsGetsASeparator) {
  Write(Crlf({"#KEY;ENGLISH;", "RT_A;A;", "RT_B;B;", "OTHER;O;"}), {});
  tech.Load(dir.string());
  ASSERT_NE(tech.AddTechTreeLabel(2, 1, 1), nullptr);
  const std::vector<std::string> expected = {"#", "RT_A", "RT_B", "#", "TECH_CAT_AIRCRAFT_1", "OTHER"};
  EXPECT_EQ(Tags(tech.GetNames()), expected);
}

// Application ids are the tree's id times 1000 plus steps of 10, so a tree id of 0, a missing one
// or a negative one gives no range. With 3000000 the product of 3000000000 would not fit a 32-bit
// int.
TEST_F(TechFolder, TreeNumbersThatGiveNoApplications) {
  Write(Crlf({"#KEY;ENGLISH;"}),
        {{0, "technology = { id = 0 }\r\n"}, {1, "technology = { name = X }\r\n"},
         {2, "technology = { id = 3000000 }\r\n"}, {3, "technology = { id = -3000000 }\r\n"}});
  tech.Load(dir.string());
  for (int t = 0; t < 4; ++t) EXPECT_EQ(tech.AddTechApplication(t), nullptr) << t;
  EXPECT_EQ(tech.GetInt(0), 0);
}

TEST_F(TechFolder, ExhaustedIdRanges) {
  std::string tree = "technology = {\r\n id = 5\r\n";
  // Takes 5010 to 5990 in steps of 10, the 99 ids open to tree 5; the next would be 6000, where
  // another tree's range begins.
  for (int id = 5010; id < 6000; id += 10) tree += " application = { id = " + std::to_string(id) + " }\r\n";
  std::string sw = "technology = {\r\n id = 6\r\n";
  for (int id = 8000; id < 8100; ++id) sw += " event = { id = " + std::to_string(id) + " }\r\n";
  Write(Crlf({"#KEY;ENGLISH;"}), {{4, tree + "}\r\n"}, {5, sw + "}\r\n"}});
  tech.Load(dir.string());
  EXPECT_EQ(tech.GetInt(0), 99);
  EXPECT_EQ(tech.AddTechApplication(4), nullptr);
  // 5010 exists, so the refusal comes from the ids 8000 to 8099 being used up and not from an
  // unknown technology.
  EXPECT_EQ(tech.AddSecretWeaponEvent("5010"), nullptr);
}

// 1010 and 1020 need each other, and 1030 names itself among its alternatives. The search has to
// end on both instead of following them for ever.
TEST_F(TechFolder, ACycleOfPrerequisitesEnds) {
  Write(Crlf({"#KEY;ENGLISH;"}),
        {{0, "technology = { id = 1\r\n"
             " application = { id = 1010 required = { 1020 } }\r\n"
             " application = { id = 1020 required = { 1010 } }\r\n"
             " application = { id = 1030 OR_required = { 1030 1040 } }\r\n"
             " application = { id = 1040 required = { 1050 } }\r\n"
             " application = { id = 1050 effects = { command = { type = deactivate which = 1040 } } }\r\n"
             "}\r\n"}});
  tech.Load(dir.string());
  vcl::TStringList disabled, known;
  EXPECT_FALSE(tech.PrerequisiteDisabled("1010", &disabled, &known));
  EXPECT_FALSE(tech.PrerequisiteDisabled("1030", &disabled, &known));
  disabled.Add("1050");
  // 1040 has no other way than 1050, so it falls with it.
  EXPECT_TRUE(tech.PrerequisiteDisabled("1040", &disabled, &known));
  // 1030 may follow itself: under examination, it counts as not disabled.
  EXPECT_FALSE(tech.PrerequisiteDisabled("1030", &disabled, &known));
  known.Add("1050");
  disabled.Clear();
  // Knowing 1050 shuts out 1040 alone; 1030 still has itself as an alternative and is not counted.
  EXPECT_EQ(tech.FindDisabledTech(&disabled, &known), 1);
  EXPECT_EQ(disabled.Get(0), "1040");
}

// The surplus braces make Load throw. Save must then throw too, because writing the half-read tree
// would destroy the file's contents.
TEST_F(TechFolder, ATreeThatFailedToParseIsNotSavedOverItsFile) {
  Write(Crlf({"#KEY;ENGLISH;"}), {{1, "technology = { id = 2\r\n application = { id = 2010 \r\n}}}}\r\n"}});
  const std::string before = edtest::ReadFile(dir / "db/tech/armor_tech.txt");
  EXPECT_ANY_THROW(tech.Load(dir.string()));
  EXPECT_ANY_THROW(tech.Save());
  EXPECT_EQ(edtest::ReadFile(dir / "db/tech/armor_tech.txt"), before);
}

TEST_F(TechFolder, ForgetsAFreedExpansionTable) {
  Write(Crlf({"#KEY;ENGLISH;", "TECH_A;A;"}), {});
  edtest::WriteFile(dir / "config/zuzuziredev.csv", Crlf({"#KEY;ENGLISH;", "TECH_A;Exp;", "TECH_B;B;", "RT_C;C;"}));
  // Created without an owner, so the test can free it while tech still holds it. It starts empty,
  // and tech.Load fills it from the file written above.
  auto* exp = new TCsvComponent(nullptr);
  tech.SetExpNames(exp);
  tech.Load(dir.string());
  EXPECT_EQ(tech.TagName("TECH_A", 1), "A");  // the names table wins
  EXPECT_EQ(tech.TagName("TECH_B", 1), "B");
  EXPECT_EQ(tech.FindNameTag("RT_C"), nullptr);
  delete exp;
  // The lookup must have dropped the table together with its rows; a pointer kept here would lead
  // to freed memory.
  EXPECT_EQ(tech.FindNameTag("TECH_B"), nullptr);
  tech.Save();  // without the freed table
  // The second argument is the row at which to insert, and the answer is the row used.
  EXPECT_EQ(tech.AddTechTag("TECH_NEW", 0), 0);
  EXPECT_EQ(tech.GetNames()->GetObjectA(0)->GetCell(0), "TECH_NEW");
  tech.DeleteTechTag("TECH_NEW");
  EXPECT_EQ(tech.FindNameTag("TECH_NEW"), nullptr);
}

}  // namespace
