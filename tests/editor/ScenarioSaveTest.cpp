// Saving a scenario whole or split into include files, and reading the saves back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScenarioTestUtil.h"
#include "World.h"
#include "vcl/SysUtils.h"

namespace fs = std::filesystem;
using edtest::ReadFile;

namespace {

// A path's string has no trailing separator, and the tests hand Load the data folder with one.
std::string Root(const fs::path& dir) { return dir.string() + "/"; }

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // Subfolders are left out. The map keeps names in byte order, capitals first, so GER.inc comes
  // before italy.inc; the lists of expected names rely on that order.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The tests use it to count "province =" blocks in a saved file.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Builds the heading exactly as a save writes it: an empty line, a rule of # as long as the title,
// the title, the rule again and an empty line. The title brings its own # at both ends, so "#
// Province data #" gets two rules of 17.
std::string Banner(const std::string& title) {
  const std::string rule(title.size(), '#');
  return "\r\n" + rule + "\r\n" + title + "\r\n" + rule + "\r\n\r\n";
}

// Gives each test its own copy of the fixture folder with merge.kqg already loaded, so a test may
// overwrite, delete or lock files without touching another's.
class MergeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = edtest::CopyScenarioFixture();
    // A fatal failure here keeps the test body from running on a scenario that did not load.
    ASSERT_EQ(scenario.Load(Root(dir), "merge"), 0);
  }
  fs::path Scenarios() const { return dir / "scenarios"; }
  // Needs both the tag and the include name to match; an empty include finds a country that has no
  // file of its own. The answer is -1 when nothing matches, and GetProvinces takes -1 as "no
  // country", so the tags asked for must be in the fixture.
  int Index(const std::string& tag, const std::string& include) const {
    for (int i = 0; i < scenario.GetInt(0); ++i)
      if (scenario.GetTag(i) == tag && scenario.GetInclude(i) == include) return i;
    return -1;
  }
  fs::path dir;
  TScenario scenario{nullptr};
};

}  // namespace

// Pairs a scenario loaded from a private copy with a world read straight from the sample folder.
// The saves go into the copy; the world only supplies names to them.
class Sample1936Save : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = edtest::CopySample1936();
    world.Load(edtest::kSample.string() + "/");
    ASSERT_EQ(original.Load(Root(dir), "1936"), 0);
  }
  fs::path dir;
  TWorld world{nullptr};
  TScenario original{nullptr};
};

TEST_F(Sample1936Save, SplitReloadsEqualAndSavesAgainIdentically) {
  // Under another name into another include folder.
  ASSERT_EQ(original.Save("split", "split", &world), 0);
  const fs::path folder = dir / "scenarios" / "split";
  auto before = Files(folder);
  // The main file joins the map under a key without an extension, so one comparison covers it and
  // the include files together.
  before["main"] = ReadFile(dir / "scenarios" / "split.kqg");
  // vp.inc and a file per country; every province has an owner, so no provinces.inc.
  std::vector<std::string> names, originalNames;
  // Reads the folder again instead of using before, which by now also holds the "main" entry.
  for (const auto& [name, bytes] : Files(folder)) names.push_back(name);
  for (const auto& [name, bytes] : Files(dir / "scenarios" / "1936"))
    if (name != "provinces.inc") originalNames.push_back(name);
  EXPECT_EQ(names, originalNames);
  EXPECT_EQ(before["main"].find("provinces.inc"), std::string::npos);
  // Include paths are written with backslashes and start at the data folder, not at the folder of
  // the scenario file.
  EXPECT_NE(before["main"].find("\r\ninclude = \"scenarios\\split\\vp.inc\"\r\n"), std::string::npos);
  TScenario split(nullptr);
  ASSERT_EQ(split.Load(Root(dir), "split"), 0);
  EXPECT_EQ(split.GetString(0), "scenarios\\split\\");
  edtest::ExpectSameModel(original, split, true);
  // Without a name or folder the save goes back to where the scenario was loaded from, so it
  // overwrites the files read into before.
  ASSERT_EQ(split.Save(&world), 0);
  auto after = Files(folder);
  after["main"] = ReadFile(dir / "scenarios" / "split.kqg");
  EXPECT_TRUE(before == after);
}

// Saves without an include folder, so countries and provinces land in whole.kqg itself. The reload
// must give the same model, and a second save the same bytes.
TEST_F(Sample1936Save, WholeReloadsEqualAndSavesAgainIdentically) {
  ASSERT_EQ(original.Save("whole", &world), 0);
  const std::string whole1 = ReadFile(dir / "scenarios" / "whole.kqg");
  EXPECT_EQ(whole1.find("include ="), std::string::npos);
  // The provinces carry their names.
  const std::string name = world.ProvinceName(original.GetProvince(0)->GetIntValue("id"), 1);
  // With an empty name the text searched for would shrink to a bare "# " line and prove nothing.
  ASSERT_FALSE(name.empty());
  EXPECT_NE(whole1.find("# " + name + "\r\n"), std::string::npos);
  TScenario whole(nullptr);
  ASSERT_EQ(whole.Load(Root(dir), "whole"), 0);
  EXPECT_EQ(whole.GetString(0), "");
  // With false, each country of the reloaded scenario is expected to have an empty include name,
  // whatever the original had.
  edtest::ExpectSameModel(original, whole, false);
  ASSERT_EQ(whole.Save(&world), 0);
  EXPECT_TRUE(ReadFile(dir / "scenarios" / "whole.kqg") == whole1);
}

// Follows one split save from the file names through the main file and each include to the
// reloaded model. The trap is province 12, which has two owners but may be written only once.
TEST_F(MergeSave, SplitSaveNamesFilesAndWritesEachProvinceOnce) {
  // Given without an extension, the name becomes italy.inc. In the same way "my.scenario" below
  // loses its extension and is saved as my.kqg.
  scenario.SetInclude(Index("ITA", ""), "italy");
  ASSERT_EQ(scenario.Save("my.scenario", "out", nullptr), 0);
  const fs::path out = Scenarios() / "out";
  const auto files = Files(out);
  std::vector<std::string> names;
  for (const auto& [n, bytes] : files) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"GER.inc", "italy.inc", "more.inc", "provinces.inc", "vp.inc"}));
  const std::string main = ReadFile(Scenarios() / "my.kqg");
  // The old provinces file must not stay named beside the new one, or the reload would read those
  // provinces from both.
  EXPECT_EQ(main.find("include = \"scenarios\\merge\\provinces.inc\""), std::string::npos);
  // events.inc gave its event to the main document: what is left of it follows the main
  // document, and the file is not named again.
  const std::string tail = edtest::Crlf({"version    = 2", "", "# Victory points distribution",
                                         "include = \"scenarios\\out\\vp.inc\"", "",
                                         "# Include files for each country tag used in the scenario"});
  EXPECT_NE(main.find(tail), std::string::npos) << main;
  EXPECT_EQ(main.find("events.inc"), std::string::npos) << main;
  EXPECT_EQ(main.find("# Includes for global data"), std::string::npos) << main;
  EXPECT_NE(main.find("# Data for provinces, currently not owned by any nation\r\n"
                      "include = \"scenarios\\out\\provinces.inc\"\r\n"),
            std::string::npos);
  for (const char* file : {"GER.inc", "more.inc", "italy.inc"})
    EXPECT_NE(main.find(std::string("include = \"scenarios\\out\\") + file + "\""), std::string::npos) << file;

  // vp.inc: the victory points alone.
  EXPECT_EQ(files.at("vp.inc").rfind(Banner("# Victory points distribution #"), 0), 0u);
  EXPECT_NE(files.at("vp.inc").find("province = { id = 7 points = 3 }"), std::string::npos);
  EXPECT_EQ(Count(files.at("vp.inc"), "province ="), 1u);
  // Province 12, owned by GER and by ITA, goes with GER only; 7 is nobody's.
  const std::string& ger = files.at("GER.inc");
  EXPECT_EQ(ger.rfind(Banner("# Country definition for GER #"), 0), 0u);
  EXPECT_NE(ger.find(Banner("# Country main data #")), std::string::npos);
  // The two are 5 and 12.
  EXPECT_EQ(Count(ger, "province ="), 2u);
  EXPECT_EQ(Count(files.at("italy.inc"), "province ="), 0u);
  EXPECT_EQ(files.at("provinces.inc").rfind(Banner("# Unassigned province data #"), 0), 0u);
  EXPECT_NE(files.at("provinces.inc").find("id = 7"), std::string::npos);
  // Province 7 is split over two files: its points are in vp.inc and the rest is here. Loading
  // joins the two parts again.
  EXPECT_EQ(files.at("provinces.inc").find("points"), std::string::npos);

  TScenario reloaded(nullptr);
  ASSERT_EQ(reloaded.Load(Root(dir), "my"), 0);
  EXPECT_EQ(reloaded.GetString(0), "scenarios\\out\\");
  // Had 12 been written for both owners, its ic would come back as 2.
  EXPECT_EQ(reloaded.FindProvince(12)->GetValue("ic", 0), "1");  // not added up twice
  EXPECT_EQ(reloaded.FindProvince(5)->GetValue("ic", 0), "3");
  EXPECT_EQ(reloaded.GetInclude(reloaded.IndexOfCountryTag("ITA")), "italy.inc");
  // Comparing by index works because both models hold their provinces in the same order.
  for (int i = 0; i < reloaded.GetInt(1); ++i)
    edtest::ExpectSameObject(scenario.GetProvince(i), reloaded.GetProvince(i), "province");
}

// Saved split, loaded and saved split again, a scenario gives the same files: an include that
// only held values is named again, one whose objects were taken out is not read twice, and a
// later province definition's lists are kept.
TEST_F(MergeSave, SplitSaveLoadSaveGivesTheSameFiles) {
  // Two more includes for the main file: one with nothing but a value, and one that defines
  // province 5 a second time, adding a list to it.
  edtest::WriteFile(Scenarios() / "merge" / "values.inc", "difficulty = 2\n");
  edtest::WriteFile(Scenarios() / "merge" / "later.inc", "province = { id = 5 cores = { GER POL } }\n");
  std::string text = ReadFile(Scenarios() / "merge.kqg");
  text += "include = \"scenarios\\merge\\values.inc\"\ninclude = \"scenarios\\merge\\later.inc\"\n";
  edtest::WriteFile(Scenarios() / "merge.kqg", text);
  // Reads the changed files from disk into the scenario that SetUp had already loaded.
  ASSERT_EQ(scenario.Reload(), 0);
  // Of these two, just values.inc is still listed once the split save has been loaded again.
  ASSERT_EQ(scenario.Includes->Count(), 2);
  // Shows that the second definition reached province 5 before the save, so a list missing later
  // was lost by saving or loading.
  ASSERT_NE(scenario.FindProvince(5)->FindListKey("cores", 0), nullptr);

  const fs::path out = Scenarios() / "out";
  // Both scenarios save under the same name and folder, so the second save overwrites the first;
  // the returned map keeps the first one's bytes. The check is EXPECT because ASSERT returns
  // without a value and can't be used in a lambda that returns one.
  auto saved = [&](TScenario& s) {
    EXPECT_EQ(s.Save("my", "out", nullptr), 0);
    auto files = Files(out);
    files["main"] = ReadFile(Scenarios() / "my.kqg");
    return files;
  };
  const auto first = saved(scenario);
  // The file is still named in the merge folder, not in out: the save refers to it where it is and
  // does not copy it.
  EXPECT_NE(first.at("main").find("\r\n# Includes for global data\r\ninclude = \"scenarios\\merge\\values.inc\"\r\n"),
            std::string::npos)
      << first.at("main");
  EXPECT_EQ(first.at("main").find("events.inc"), std::string::npos) << first.at("main");

  TScenario reloaded(nullptr);
  ASSERT_EQ(reloaded.Load(Root(dir), "my"), 0);
  const TTxtObject* root = reloaded.GetRoot();
  // The second argument picks the occurrence, counted from 0. Found at 0 and missing at 1 means
  // exactly one event.
  EXPECT_NE(root->IndexOfKey("event", 0), -1);
  EXPECT_EQ(root->IndexOfKey("event", 1), -1) << "the event was read twice";
  EXPECT_EQ(root->GetValue("version", 0), "2");
  EXPECT_EQ(root->IndexOfKey("version", 1), -1);
  ASSERT_EQ(reloaded.Includes->Count(), 1);
  EXPECT_EQ(reloaded.Includes->Get(0), "scenarios\\merge\\values.inc");
  const TTxtList* cores = reloaded.FindProvince(5)->FindListKey("cores", 0);
  ASSERT_NE(cores, nullptr);
  EXPECT_TRUE(cores->HasValue("POL"));
  // The later definition added its list without disturbing the value from the earlier one.
  EXPECT_EQ(reloaded.FindProvince(5)->GetValue("ic", 0), "3");
  ASSERT_EQ(reloaded.GetInt(1), scenario.GetInt(1));
  for (int i = 0; i < reloaded.GetInt(1); ++i)
    edtest::ExpectSameObject(scenario.GetProvince(i), reloaded.GetProvince(i), "province");

  const auto second = saved(reloaded);
  // With equal sizes and each first name found in second, the two sets of files have the same
  // names; at() throws if one is missing.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) EXPECT_EQ(bytes, second.at(name)) << name;
}

TEST_F(MergeSave, ProvincesTogetherGoIntoOneFile) {
  // Switches the split save from provinces sorted by owner to one shared file. The country files
  // then hold no provinces and also lose their "Country main data" heading, which has nothing to
  // set apart.
  scenario.SetBool(true);
  ASSERT_EQ(scenario.Save("merge", "scenarios\\together", nullptr), 0);
  const auto files = Files(Scenarios() / "together");
  EXPECT_EQ(files.at("provinces.inc").rfind(Banner("# Province data #"), 0), 0u);
  // Provinces 5, 7 and 12, each once, although 12 has two owners.
  EXPECT_EQ(Count(files.at("provinces.inc"), "province ="), 3u);
  EXPECT_EQ(files.at("provinces.inc").find("points"), std::string::npos);
  EXPECT_EQ(Count(files.at("GER.inc"), "province ="), 0u);
  EXPECT_EQ(files.at("GER.inc").find("# Country main data #"), std::string::npos);
  const std::string main = ReadFile(Scenarios() / "merge.kqg");
  EXPECT_NE(main.find("\r\n# Scenario overrides for all provinces, except victory points\r\n"
                      "include = \"scenarios\\together\\provinces.inc\"\r\n"),
            std::string::npos);
  TScenario reloaded(nullptr);
  ASSERT_EQ(reloaded.Load(Root(dir), "merge"), 0);
  EXPECT_EQ(reloaded.FindProvince(12)->GetValue("ic", 0), "1");
}

// An empty folder asks for the whole save, and a name that already ends in .kqg gets no second
// extension.
TEST_F(MergeSave, WholeSaveTakesTheIncludesIn) {
  ASSERT_EQ(scenario.Save("whole.kqg", "", nullptr), 0);
  const std::string text = ReadFile(Scenarios() / "whole.kqg");
  EXPECT_EQ(text.find("include ="), std::string::npos);
  EXPECT_NE(text.find(Banner("# Additional global stuff #") + "version = 2"), std::string::npos);
  // The whole save writes this heading with a small c, unlike the "# Country main data #" of the
  // split country files.
  EXPECT_NE(text.find(Banner("# country main data #")), std::string::npos);
  EXPECT_NE(text.find(Banner("# Victory points distribution #")), std::string::npos);
  EXPECT_NE(text.find(Banner("# Unassigned province data #")), std::string::npos);
  TScenario reloaded(nullptr);
  ASSERT_EQ(reloaded.Load(Root(dir), "whole"), 0);
  EXPECT_EQ(reloaded.Includes->Count(), 0);
  EXPECT_EQ(reloaded.GetString(0), "");
  EXPECT_EQ(reloaded.GetRoot()->GetValue("version", 0), "2");
  EXPECT_EQ(reloaded.GetRoot()->IndexOfKey("event", 1), -1);  // one event
  EXPECT_EQ(reloaded.GetInt(0), scenario.GetInt(0));
  for (int i = 0; i < reloaded.GetInt(0); ++i) EXPECT_EQ(reloaded.GetInclude(i), "");
  for (int i = 0; i < reloaded.GetInt(1); ++i)
    edtest::ExpectSameObject(scenario.GetProvince(i), reloaded.GetProvince(i), "province");
}

// Loads a saved game and saves it both ways. The main file belongs in "save games", while the
// include folder of the split save is still made directly under scenarios.
TEST(ScenarioSave, SavedGamesGoToSaveGamesAndAllOwnedLeavesNoProvincesFile) {
  const fs::path dir = edtest::CopyScenarioFixture();
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(Root(dir), "saved"), 0);
  EXPECT_EQ(scenario.GetString(0), "");
  // No include folder: the whole save, under its own name.
  ASSERT_EQ(scenario.Save(nullptr), 0);
  const std::string whole = ReadFile(dir / "scenarios" / "save games" / "saved.kqg");
  EXPECT_NE(whole.find(Banner("# Country definition for FRA #")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "scenarios" / "saved.kqg"));
  ASSERT_EQ(scenario.Save("saved2", "sv", nullptr), 0);
  const std::string main = ReadFile(dir / "scenarios" / "save games" / "saved2.kqg");
  EXPECT_EQ(main.find("provinces.inc"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "scenarios" / "sv" / "provinces.inc"));
  EXPECT_TRUE(fs::exists(dir / "scenarios" / "sv" / "FRA.inc"));
  TScenario reloaded(nullptr);
  ASSERT_EQ(reloaded.Load(Root(dir), "saved2"), 0);
  ASSERT_EQ(reloaded.GetInt(0), scenario.GetInt(0));
  EXPECT_EQ(reloaded.GetInclude(reloaded.IndexOfCountryTag("FRA")), "FRA.inc");
  edtest::ExpectSameObject(scenario.GetRoot(), reloaded.GetRoot(), "main");
  edtest::ExpectSameObject(scenario.FindCountryTag("FRA"), reloaded.FindCountryTag("FRA"), "FRA");
  // vp.inc is read first: the points now come before the rest.
  for (const char* key : {"id", "ic", "points"})
    EXPECT_EQ(reloaded.FindProvince(3)->GetValue(key, 0), scenario.FindProvince(3)->GetValue(key, 0)) << key;
  // Exactly the three keys compared above, so nothing was added or dropped.
  EXPECT_EQ(reloaded.FindProvince(3)->GetInt(0), 3);
}

// Each round saves over a write-protected GER.inc and gives another answer. raAbort ends the save
// at that file, raNo skips it and goes on, and raYes overwrites it.
TEST_F(MergeSave, ReadOnlyIncludeAnswers) {
  ASSERT_EQ(scenario.Save("my", "out", nullptr), 0);
  const fs::path out = Scenarios() / "out";
  const std::string oldGer = ReadFile(out / "GER.inc");
  fs::permissions(out / "GER.inc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Province 5 is written to GER.inc, so the file's bytes change if it is really rewritten. The
  // old text had to be read before this.
  scenario.FindProvince(5)->ReplaceValue("terrain", "swamp", false);
  // raYes must stay last: once GER.inc is overwritten, it differs from oldGer in each later round
  // as well.
  const struct {
    TReadOnlyAnswer answer;
    bool mainWritten, gerWritten;
  } cases[] = {{raAbort, false, false}, {raNo, true, false}, {raYes, true, true}};
  for (const auto& c : cases) {
    // Clears what earlier saves left, so a file found afterwards was written in this round.
    // GER.inc stays, as it has to raise the question.
    for (const char* f : {"vp.inc", "ITA.inc", "provinces.inc"}) fs::remove(out / f);
    fs::remove(Scenarios() / "my.kqg");
    std::vector<std::string> asked;
    // The handler refers to asked and c, which last for one round only, so it is set anew before
    // each save.
    scenario.OnReadOnly = [&](vcl::TObject* sender, const std::string& file, TReadOnlyAnswer& answer) {
      EXPECT_EQ(sender, &scenario);
      asked.push_back(file);
      answer = c.answer;
    };
    // Even an aborted save returns 0; only the files show how far it came.
    ASSERT_EQ(scenario.Save("my", "out", nullptr), 0);
    ASSERT_EQ(asked.size(), 1u) << c.answer;
    EXPECT_NE(asked[0].find("GER.inc"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "vp.inc")) << c.answer;  // written before
    // GER.inc comes before ITA.inc and the provinces.
    EXPECT_EQ(fs::exists(out / "ITA.inc"), c.mainWritten) << c.answer;
    EXPECT_EQ(fs::exists(out / "provinces.inc"), c.mainWritten) << c.answer;
    EXPECT_EQ(fs::exists(Scenarios() / "my.kqg"), c.mainWritten) << c.answer;
    EXPECT_EQ(ReadFile(out / "GER.inc") != oldGer, c.gerWritten) << c.answer;
  }
  // Overwriting by raYes leaves the file write-protected as before.
  EXPECT_EQ(fs::status(out / "GER.inc").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(MergeSave, IncludeFoldersAndFileNamesStayInTheDataFolder) {
  // The message repeats the folder as it was given, with a backslash appended.
  const struct {
    const char* folder;
    const char* message;
  } folders[] = {{"deep\\er", "Unable to create scenario include directory deep\\er\\"},
                 {"..\\out", "Unable to create scenario include directory ..\\out\\"},
                 {"scenarios\\..\\..\\out", "Unable to create scenario include directory scenarios\\..\\..\\out\\"},
                 {"/tmp/out", "Unable to create scenario include directory /tmp/out\\"},
                 {"C:\\out", "Unable to create scenario include directory C:\\out\\"}};
  for (const auto& f : folders) {
    // Caught by hand because the message is checked too. ADD_FAILURE is reached only if Save
    // returns normally.
    try {
      scenario.Save("x", f.folder, nullptr);
      ADD_FAILURE() << f.folder;
    } catch (const vcl::EFCreateError& e) {
      EXPECT_STREQ(e.what(), f.message);
    }
    EXPECT_FALSE(fs::exists(Scenarios() / "x.kqg")) << f.folder;
    // Both "..\out" and "scenarios\..\..\out" lead to this place, one level above the data folder.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "out")) << f.folder;
  }
  const int ita = Index("ITA", "");
  // A name that climbs out, an absolute one and one with a drive letter. SetInclude takes them
  // without complaint; it is Save that refuses.
  for (const char* name : {"..\\..\\evil.inc", "/tmp/evil.inc", "D:evil.inc"}) {
    scenario.SetInclude(ita, name);
    EXPECT_THROW(scenario.Save("x", "out", nullptr), vcl::EFCreateError) << name;
    // The names are checked before the folder is made, so not even an empty out is left behind.
    EXPECT_FALSE(fs::exists(Scenarios() / "out")) << name;  // nothing made, nothing written
  }
  EXPECT_FALSE(fs::exists(Scenarios() / "x.kqg"));
  // A folder named with scenarios\ is made where it is named; an existing one is used.
  scenario.SetInclude(ita, "");
  ASSERT_EQ(scenario.Save("x", "scenarios\\fresh\\", nullptr), 0);
  EXPECT_TRUE(fs::exists(Scenarios() / "fresh" / "ITA.inc"));
  // Since top already exists in the data folder it is used there, and no scenarios\top is made.
  fs::create_directories(dir / "top");
  ASSERT_EQ(scenario.Save("y", "top", nullptr), 0);
  EXPECT_TRUE(fs::exists(dir / "top" / "vp.inc"));
  EXPECT_NE(ReadFile(Scenarios() / "y.kqg").find("include = \"top\\vp.inc\""), std::string::npos);
}

// The list holds the provinces still to be given out. GetProvinces copies the matching ones into
// doc and strikes them off, so successive calls share the provinces without repeating one.
TEST_F(MergeSave, GetProvincesCopiesOwnedUnlistedAndPointsOnly) {
  TTxtComponent doc(nullptr);
  vcl::TStringList list;
  list.Sorted = true;
  // Ids are padded to four characters, which makes the text order of the sorted list the order of
  // the numbers: "   7" comes before "  12".
  for (const char* key : {"   5", "   7", "  12"}) list.Add(key);
  const int ita = Index("ITA", "");
  scenario.GetProvinces(&doc, ita, &list, nullptr, true, false);
  EXPECT_EQ(doc.GetInt(0), 1);
  EXPECT_EQ(list.Count(), 2);
  // Taken by ITA, 12 is not taken again by the other owner.
  scenario.GetProvinces(&doc, Index("GER", "GER.inc"), &list, nullptr, true, false);
  EXPECT_EQ(doc.GetInt(0), 2);
  EXPECT_EQ(list.Count(), 1);
  doc.Clear();
  // With -1 it takes what has no owner, here 7. The last two arguments ask for the data without
  // the points.
  scenario.GetProvinces(&doc, -1, &list, nullptr, true, false);
  ASSERT_EQ(doc.GetInt(0), 1);
  EXPECT_EQ(doc.GetRoot()->GetItemObject(0)->GetValue("id", 0), "7");
  EXPECT_FALSE(doc.GetRoot()->GetItemObject(0)->HasKey("points"));
  EXPECT_EQ(list.Count(), 0);
  doc.Clear();
  // The flags the other way round give the points alone: 7 is copied with just its id and its
  // points. A null list sets no limit.
  scenario.GetProvinces(&doc, -1, nullptr, nullptr, false, true);
  ASSERT_EQ(doc.GetInt(0), 1);
  EXPECT_EQ(doc.GetRoot()->GetItemObject(0)->GetInt(0), 2);
  EXPECT_EQ(scenario.GetProvinces(nullptr, -1, nullptr, nullptr, false, false), nullptr);
}
