// Loading a scenario: the candidates, the include files taken apart, provinces merged by id,
// countries in documents of their own, and the diplomatic indexes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ScenarioTestUtil.h"
#include "vcl/SysUtils.h"

namespace fs = std::filesystem;
using edtest::CopyScenarioFixture;

namespace {

std::string Root(const fs::path& dir) { return dir.string() + "/"; }

// Every test gets its own copy of the files and a freshly loaded scenario, so a test may change
// either. A failed assertion in SetUp keeps the test body from running.
class MergeScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = CopyScenarioFixture();
    ASSERT_EQ(scenario.Load(Root(dir), "merge"), 0);
  }
  fs::path dir;
  TScenario scenario{nullptr};
};

}  // namespace

// The expected tags and ids are gathered by reading the include files one by one with the plain
// text reader, then compared with what the scenario made of them.
TEST(ScenarioLoad, Sample1936HasItsCountriesProvincesAndIncludeNames) {
  const fs::path dir = edtest::CopySample1936();
  TScenario scenario(nullptr);
  // The folder scenarios\1936 is no candidate: the second one, 1936.kqg, is read.
  ASSERT_EQ(scenario.Load(Root(dir), "1936"), 0);
  EXPECT_NE(scenario.MainDoc->FileName.find("1936.kqg"), std::string::npos);

  std::set<std::string> tags;
  std::set<int> ids;
  for (const auto& e : fs::directory_iterator(dir / "scenarios" / "1936")) {
    TTxtComponent doc(nullptr);
    doc.Load(e.path().string());
    for (int i = 0; i < doc.GetInt(0); ++i) {
      const TTxtObject* obj = doc.GetRoot()->GetItemObject(i);
      if (doc.GetItemKey(i) == "country") {
        tags.insert(obj->GetValue("tag", 0));
        EXPECT_EQ(e.path().filename().string(), obj->GetValue("tag", 0) + ".inc");
      }
      // A set counts an id once however many files define it, just as the scenario merges such
      // provinces into one.
      if (doc.GetItemKey(i) == "province") ids.insert(obj->GetIntValue("id"));
    }
  }
  // Guards the checks below: with an empty folder the sets would be empty and the loops over them
  // would prove nothing.
  ASSERT_GT(tags.size(), 60u);
  EXPECT_EQ(scenario.GetInt(0), static_cast<int>(tags.size()) + 1);  // and the global entry
  EXPECT_EQ(scenario.GetInt(1), static_cast<int>(ids.size()));
  EXPECT_EQ(scenario.GetString(0), "scenarios\\1936\\");
  EXPECT_EQ(scenario.GetString(1), "1936");
  // An include file stays in this list only if something is left after its countries and provinces
  // were taken out; here nothing is.
  EXPECT_EQ(scenario.Includes->Count(), 0);
  for (const std::string& tag : tags) {
    const int i = scenario.IndexOfCountryTag(tag);
    ASSERT_GE(i, 0) << tag;
    EXPECT_EQ(scenario.GetInclude(i), tag + ".inc");
    ASSERT_NE(scenario.GetCountry(i), nullptr) << tag;
    EXPECT_EQ(scenario.GetCountry(i)->GetValue("tag", 0), tag);
  }
  EXPECT_EQ(scenario.IndexOfCountryTag("---") >= 0, true);
  // The global entry carries the tag "---" and points at the main document, whereas countries have
  // documents of their own.
  EXPECT_EQ(scenario.GetCountryComponent(scenario.IndexOfCountryTag("---")), scenario.MainDoc);
  // The main document keeps neither include lines, countries nor provinces.
  for (const char* key : {"include", "country", "province"}) EXPECT_FALSE(scenario.GetRoot()->HasKey(key)) << key;
  // The first three alliance places exist even when they are empty, so the count does not drop
  // below 3 after a load.
  EXPECT_GE(scenario.GetInt(6), 3);
  // Provinces come in ascending id order.
  for (int i = 1; i < scenario.GetInt(1); ++i)
    EXPECT_LT(scenario.GetProvince(i - 1)->GetIntValue("id"), scenario.GetProvince(i)->GetIntValue("id"));
}

TEST(ScenarioLoad, CandidatesAndTheMissingScenario) {
  const fs::path dir = CopyScenarioFixture();
  TScenario scenario(nullptr);
  // A saved game is found under scenarios\save games\.
  ASSERT_EQ(scenario.Load(Root(dir), "saved"), 0);
  EXPECT_NE(scenario.FindCountryTag("FRA"), nullptr);
  // The name as given, relative to the working folder, and an empty root meaning ".".
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(scenario.Load("", "merge"), 0);
  // An empty root is stored as the current folder with its separator, so file names can be
  // appended directly.
  EXPECT_EQ(scenario.RootFolder, ".\\");
  EXPECT_EQ(scenario.GetString(0), "scenarios\\merge\\");
  // This root does not exist; the file is found only because the name also fits the working
  // folder, so the call must come before that is restored.
  EXPECT_EQ(scenario.Load(Root(dir / "nowhere"), "scenarios/merge.kqg"), 0);
  fs::current_path(cwd);
  EXPECT_EQ(scenario.GetInt(0), 4);
  try {
    scenario.Load(Root(dir), "nothere");
    FAIL() << "no error";
  } catch (const vcl::EFOpenError& e) {
    // The message repeats the name as the caller gave it, not one of the paths that were tried.
    EXPECT_STREQ(e.what(), "Unable to locate scenario file nothere");
  }
  // A failed load does not leave the former scenario in place: the four entries of "merge" are
  // gone.
  EXPECT_EQ(scenario.GetInt(0), 0);
  EXPECT_EQ(scenario.GetInt(1), 0);
}

TEST_F(MergeScenario, ProvincesDefinedTwiceBecomeOne) {
  EXPECT_EQ(scenario.GetInt(1), 3);  // 5, 7 and 12; the province without an id is dropped
  const TTxtObject* p5 = scenario.FindProvince(5);
  ASSERT_NE(p5, nullptr);
  EXPECT_EQ(p5->GetValue("ic", 0), "3");            // 2 then 1
  // Buildings add up, but other values such as the terrain are taken from the later definition.
  EXPECT_EQ(p5->GetValue("terrain", 0), "forest");  // replaced
  // The later infra object with its sizes replaces the earlier plain value.
  EXPECT_EQ(p5->GetValue("infra", 0), "");
  EXPECT_EQ(p5->GetSubValue("infra", "size"), "0.8");
  EXPECT_EQ(p5->GetSubValue("infra", "current_size"), "0.6");
  const TTxtObject* p7 = scenario.FindProvince(7);
  ASSERT_NE(p7, nullptr);
  EXPECT_EQ(p7->GetValue("points", 0), "3");
  EXPECT_EQ(p7->GetValue("terrain", 0), "mountain");
  EXPECT_EQ(scenario.FindProvince(8), nullptr);
  EXPECT_EQ(scenario.GetProvince(0), p5);
  // Three provinces have the indexes 0 to 2; an index outside gives null, not an error.
  EXPECT_EQ(scenario.GetProvince(3), nullptr);
  EXPECT_EQ(scenario.GetProvince(-1), nullptr);
}

TEST(ScenarioMerge, BuildingValuesAddToValuesAndSizes) {
  TTxtComponent doc(nullptr);
  TTxtObject* target = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("province"));
  target->AddValue("ic", "1.5", false);
  // GetObjectKey creates the object on the first call and returns the same one on the second, so
  // both sizes end up together.
  target->GetObjectKey("naval_base")->AddValue("size", "2", false);
  target->GetObjectKey("naval_base")->AddValue("current_size", "1", false);
  target->GetObjectKey("air_base")->AddValue("type", "air_base", false);
  TTxtObject* source = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("province"));
  // The key is written in capitals to check that it still meets the target's "ic".
  source->AddValue("IC", "0.25", false);
  source->AddValue("naval_base", "1", false);
  source->AddValue("air_base", "2", false);  // its object holds no size: the value is appended
  source->AddValue("name", "\"x\"", true);
  MergeObject(target, source);
  EXPECT_EQ(target->GetValue("ic", 0), "1.75");
  // A plain value counts for both sizes: 2 + 1 = 3 for the maximum and 1 + 1 = 2 for the current
  // one.
  EXPECT_EQ(target->GetSubValue("naval_base", "size"), "3");
  EXPECT_EQ(target->GetSubValue("naval_base", "current_size"), "2");
  EXPECT_NE(target->FindObjectKey("air_base", 0), nullptr);
  // The object is occurrence 0 of the key, so the appended value is found as occurrence 1.
  EXPECT_EQ(target->GetValue("air_base", 1), "2");
  // The quotes must survive the merge, or the text would be written back without them.
  EXPECT_TRUE(target->FindValueKey("name", 0)->WasQuoted);
}

TEST(ScenarioMerge, LaterListsReplaceEarlierOnesInTheirPlace) {
  TTxtComponent doc(nullptr);
  TTxtObject* target = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("province"));
  target->AddValue("id", "5", false);
  target->GetListKey("cores")->AddValue("GER", false, false);
  target->AddValue("terrain", "clear", false);
  TTxtObject* source = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("province"));
  source->GetListKey("cores")->AddValue("POL", false, false);
  source->GetListKey("claims")->AddValue("LIT", false, false);
  MergeObject(target, source);
  // The items are id, cores, terrain and claims: the replaced list keeps position 1, and a list
  // the target lacked goes to the end.
  ASSERT_EQ(target->GetInt(0), 4);
  EXPECT_EQ(target->GetItemKey(1), "cores");
  ASSERT_NE(target->GetItemList(1), nullptr);
  EXPECT_TRUE(target->GetItemList(1)->HasValue("POL"));
  EXPECT_FALSE(target->GetItemList(1)->HasValue("GER"));
  ASSERT_NE(target->FindListKey("claims", 0), nullptr);
  EXPECT_TRUE(target->FindListKey("claims", 0)->HasValue("LIT"));
  // The merge takes the lists over instead of copying them, so the source has no items left.
  EXPECT_EQ(source->GetInt(0), 0);
}

// A province id that is no number could never be found or saved again: the load refuses it,
// naming the file and the line, and no save follows.
TEST(ScenarioLoad, AProvinceIdThatIsNoNumberStopsTheLoad) {
  // Only a whole number that fits an int passes, quoted or not: a sign, a fraction, trailing
  // letters or eleven digits are refused.
  const struct {
    const char* id;
    bool refused;
  } cases[] = {{"abc", true}, {"12a", true}, {"-3", true}, {"1.5", true}, {"99999999999", true}, {"17", false},
               {"\"18\"", false}};
  for (const auto& c : cases) {
    // Main file and include are both tried, because the message has to name the file that holds
    // the bad id and the line within that file.
    for (bool inInclude : {false, true}) {
      const fs::path dir = qortest::FreshDir();
      const std::string province = std::string("province = { id = 4 }\nprovince = {\n  id = ") + c.id + "\n}\n";
      std::string main = "name = \"BAD\"\ncountry = { tag = GER ownedprovinces = { 4 } }\n";
      if (inInclude) {
        edtest::WriteFile(dir / "scenarios" / "bad" / "p.inc", "# provinces\n" + province);
        main += "include = \"scenarios\\bad\\p.inc\"\n";
      } else {
        main += province;
      }
      edtest::WriteFile(dir / "scenarios" / "bad.kqg", main);
      TScenario scenario(nullptr);
      const std::string where = std::string(c.id) + (inInclude ? " in the include" : " in the main file");
      if (!c.refused) {
        EXPECT_EQ(scenario.Load(Root(dir), "bad"), 0) << where;
        // Province 4 and the one from the table.
        EXPECT_EQ(scenario.GetInt(1), 2) << where;
        continue;
      }
      try {
        scenario.Load(Root(dir), "bad");
        // ADD_FAILURE does not leave the test, so the remaining cases still run.
        ADD_FAILURE() << where;
      } catch (const vcl::EListError& e) {
        const std::string file = inInclude ? "scenarios\\bad\\p.inc" : "scenarios\\bad.kqg";
        const std::string line = inInclude ? "4" : "5";
        EXPECT_EQ(std::string(e.what()), "Province id " + std::string(c.id) + " is not a number in " +
                                             scenario.RootFolder + file + ", line " + line)
            << where;
      }
      EXPECT_THROW(scenario.Save("bad", "bad", nullptr), vcl::EWriteError) << where;
      EXPECT_THROW(scenario.Save("bad", nullptr), vcl::EWriteError) << where;
    }
  }
}

TEST_F(MergeScenario, IncludesAreTakenApart) {
  // GER twice (GER.inc and more.inc), ITA, and the global entry.
  EXPECT_EQ(scenario.GetInt(0), 4);
  int germanies = 0;
  std::set<std::string> includes;
  for (int i = 0; i < scenario.GetInt(0); ++i) {
    germanies += scenario.GetTag(i) == "GER";
    includes.insert(scenario.GetInclude(i));
  }
  EXPECT_EQ(germanies, 2);
  // Only the first country of an include file records its name.
  EXPECT_EQ(includes, (std::set<std::string>{"", "GER.inc", "more.inc"}));
  EXPECT_EQ(scenario.GetInclude(scenario.IndexOfCountryTag("ITA")), "");
  EXPECT_EQ(scenario.GetString(0), "scenarios\\merge\\");
  // Only events.inc keeps something of its own; its event went to the end of the main document.
  ASSERT_EQ(scenario.Includes->Count(), 1);
  // The include keeps its path from the data folder as its name, so a save can find the place it
  // came from.
  EXPECT_EQ(scenario.Includes->Get(0), "scenarios\\merge\\events.inc");
  const auto* events = static_cast<TTxtComponent*>(scenario.Includes->GetObject(0));
  // One item is left, the version; the event has moved.
  EXPECT_EQ(events->GetInt(0), 1);
  EXPECT_EQ(events->GetRoot()->GetValue("version", 0), "2");
  const TTxtObject* root = scenario.GetRoot();
  EXPECT_EQ(root->GetItemKey(root->GetInt(0) - 1), "event");
  EXPECT_FALSE(root->HasKey("include"));
  // A country without a tag stays where it was.
  ASSERT_NE(root->FindObjectKey("country", 0), nullptr);
  EXPECT_EQ(root->FindObjectKey("country", 0)->GetValue("tag", 0), "");
  // The country documents hold the country alone, its comments gone.
  const TTxtObject* ger = scenario.FindCountryTag("ger");
  ASSERT_NE(ger, nullptr);
  EXPECT_EQ(ger->GetOwner()->GetInt(0), 1);
  EXPECT_EQ(ger->GetComment(0), "");
}

TEST_F(MergeScenario, RelationsToOneTagFoldIntoOne) {
  const int at = scenario.IndexOfCountryTag("GER");
  // Two entries have the tag GER. They are neighbours in the sorted list, so if the one found is
  // not from GER.inc, the next one is.
  const TTxtObject* ger = scenario.GetCountry(scenario.GetInclude(at) == "GER.inc" ? at : at + 1);
  ASSERT_NE(ger, nullptr);
  const TTxtObject* diplomacy = ger->FindObjectKey("diplomacy", 0);
  ASSERT_NE(diplomacy, nullptr);
  ASSERT_EQ(diplomacy->GetInt(0), 2);
  const TTxtObject* ita = diplomacy->GetItemObject(0);
  // The entries differ in the spelling of the tag at most, and the folded one keeps the spelling
  // "ita" along with both the value and the access.
  EXPECT_EQ(ita->GetValue("tag", 0), "ita");
  EXPECT_EQ(ita->GetValue("value", 0), "50");
  EXPECT_EQ(ita->GetValue("access", 0), "yes");
}

TEST_F(MergeScenario, TreatiesAndAlliancesAreIndexed) {
  ASSERT_EQ(scenario.GetInt(2), 1);
  EXPECT_EQ(scenario.Pacts->Get(0), "GER-POL");
  EXPECT_EQ(scenario.GetTreaty(0)->GetValue("type", 0), "non_aggression");
  ASSERT_EQ(scenario.GetInt(3), 2);  // the military access treaty is not indexed
  // Two trades between the same countries have the same key and must both stay, so the index
  // accepts duplicates.
  EXPECT_EQ(scenario.Trades->Get(0), "GER-ITA");
  EXPECT_EQ(scenario.Trades->Get(1), "GER-ITA");
  ASSERT_EQ(scenario.GetInt(6), 4);
  // Places 0 to 2 are reserved, and one without an object in the file yields null. Local alliances
  // follow from 3, which is why the count is 4 with only two alliances present.
  EXPECT_EQ(scenario.GetAlliance(0), nullptr);
  ASSERT_NE(scenario.GetAlliance(1), nullptr);
  EXPECT_EQ(scenario.GetAlliance(1)->GetString(0), "axis");
  EXPECT_EQ(scenario.GetAlliance(2), nullptr);
  EXPECT_EQ(scenario.Alliances->Get(3), "alliance");
  EXPECT_EQ(TScenario::GetAllianceType(1), "The axis");
  // Any number past the reserved places gets the same name.
  EXPECT_EQ(TScenario::GetAllianceType(7), "Local alliance");
}

TEST_F(MergeScenario, IntsAndLookups) {
  EXPECT_EQ(scenario.GetInt(5), 60);  // 1 January to 1 March
  // Months count 30 days each: 60 days are two months, and 90 days from 1 January end in April. A
  // real calendar would not give both results.
  scenario.SetInt(5, 90);
  EXPECT_EQ(scenario.GetInt(5), 90);
  EXPECT_EQ(scenario.GetGlobalData()->GetSubValue("enddate", "month"), "april");
  // A negative length is ignored and the former 90 stays.
  scenario.SetInt(5, -1);
  EXPECT_EQ(scenario.GetInt(5), 90);
  // 80 is the lowest value taken; 79 leaves the old 150 in place.
  scenario.SetInt(4, 79);
  EXPECT_EQ(scenario.GetInt(4), 150);
  scenario.SetInt(4, 80);
  EXPECT_EQ(scenario.GetInt(4), 80);
  EXPECT_EQ(scenario.GetInt(99), 0);
  EXPECT_EQ(scenario.GetString(2), "");
  EXPECT_EQ(scenario.GetTag(-1), "");
  // With four entries the last index is 3, so 4 is already outside.
  EXPECT_EQ(scenario.GetTag(4), "");
  EXPECT_EQ(scenario.GetCountry(4), nullptr);
  EXPECT_EQ(scenario.GetHeader()->GetValue("name", 0), "MERGE");
  // A miss is remembered.
  EXPECT_EQ(scenario.FindCountryTag("XXX"), nullptr);
  EXPECT_EQ(scenario.LastTag, "XXX");
  EXPECT_EQ(scenario.FindCountryTag("XXX"), nullptr);
  // A remembered miss must not block the search for another tag, and the next hit replaces it.
  EXPECT_NE(scenario.FindCountryTag("ITA"), nullptr);
  EXPECT_EQ(scenario.LastCountry, scenario.FindCountryTag("ITA"));
  scenario.Clear();
  EXPECT_EQ(scenario.GetInt(0), 0);
  // Clear must drop the remembered country too, or it would point to an object that no longer
  // exists.
  EXPECT_EQ(scenario.LastCountry, nullptr);
  // The scenario's name outlives Clear.
  EXPECT_EQ(scenario.GetString(1), "merge");
}

TEST(ScenarioLoad, IncludesLeavingTheDataFolderAreNotRead) {
  const fs::path dir = qortest::FreshDir();
  // The file really exists outside the data folder, so a refusal cannot come from a file that is
  // merely not there.
  edtest::WriteFile(dir / "secret.inc", "country = { tag = SEC }\n");
  const fs::path data = dir / "data";
  // The names climb out with "..", also from inside a subfolder, or start at a root or a drive, in
  // both kinds of slashes.
  for (const std::string& name : std::vector<std::string>{"..\\secret.inc", "scenarios\\..\\..\\secret.inc", "/etc/hostname",
                                 "\\secret.inc", "C:\\secret.inc", (dir / "secret.inc").string()}) {
    edtest::WriteFile(data / "scenarios" / "bad.kqg", "name = \"BAD\"\ninclude = \"" + name + "\"\n");
    TScenario scenario(nullptr);
    EXPECT_THROW(scenario.Load(Root(data), "bad"), vcl::EFOpenError) << name;
    EXPECT_EQ(scenario.FindCountryTag("SEC"), nullptr) << name;
  }
  // Only a path part that is exactly ".." leaves a folder; dots within a longer name are harmless.
  EXPECT_TRUE(IsDataFolderName("scenarios\\x..y\\a.inc"));
  EXPECT_TRUE(IsDataFolderName("..x"));
  EXPECT_FALSE(IsDataFolderName(".."));
}

TEST(ScenarioLoad, ABrokenIncludeStopsTheLoadAndNoSaveFollows) {
  const fs::path dir = CopyScenarioFixture();
  // The second closing brace on the last line has no opening one, which makes the reader fail in
  // the last include after the others were handled.
  edtest::WriteFile(dir / "scenarios" / "merge" / "events.inc", "event = { id = 1 \n} }\n");
  const std::string before = edtest::ReadFile(dir / "scenarios" / "merge.kqg");
  TScenario scenario(nullptr);
  EXPECT_THROW(scenario.Load(Root(dir), "merge"), vcl::EListError);
  // What was taken apart before stays; the indexes are not rebuilt.
  EXPECT_NE(scenario.FindCountryTag("ITA"), nullptr);
  // Not even the three reserved alliance places are there, since the indexes are built only after
  // all includes were read.
  EXPECT_EQ(scenario.GetInt(6), 0);
  // The include line at which the load stopped is still in the main document.
  EXPECT_EQ(scenario.GetRoot()->GetValue("include", 0), "scenarios\\merge\\events.inc");
  EXPECT_THROW(scenario.Save(nullptr), vcl::EWriteError);
  EXPECT_THROW(scenario.Save("merge", nullptr), vcl::EWriteError);
  EXPECT_THROW(scenario.Save("merge", "merge", nullptr), vcl::EWriteError);
  // The save has to refuse before it touches the disk: the main file is unchanged and no new file
  // appears.
  EXPECT_EQ(edtest::ReadFile(dir / "scenarios" / "merge.kqg"), before);
  EXPECT_FALSE(fs::exists(dir / "scenarios" / "merge" / "vp.inc"));
  // A later load that succeeds may be saved again.
  edtest::WriteFile(dir / "scenarios" / "merge" / "events.inc", "version = 3\n");
  // Reload needs no arguments, as the scenario still knows what it last tried to load, and its
  // success lifts the ban on saving.
  ASSERT_EQ(scenario.Reload(), 0);
  EXPECT_EQ(scenario.Save(nullptr), 0);
  EXPECT_TRUE(fs::exists(dir / "scenarios" / "merge" / "vp.inc"));
}
