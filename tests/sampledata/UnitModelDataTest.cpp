// The sample's unit model files, building costs and unit name tables: read by the game's
// loaders, and left byte for byte as they are by the editor's unedited save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "CsvComponent.h"
#include "TxtComponent.h"
#include "SampleFolderTest.h"
#include "core/DataPath.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "data/UnitModelFiles.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"

namespace fs = std::filesystem;

namespace {

// The first three tests run the game's loaders and then query the global tables they fill,
// expecting no prompt to have been raised on the way. The last one bypasses those loaders: it
// opens the same files in the editor's document classes, saves them to a scratch folder and
// compares the bytes. Texts and unit models are loaded separately, so a test that needs both calls
// both loaders.
const fs::path kData = QOR_TEST_DATA_DIR;

// Binary mode keeps the \r\n line ends, which the byte comparison and the row scan below depend
// on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UnitModelData : public SampleFolderTest {
 protected:
  // The model lists are static in Globals and would otherwise carry over into the next test.
  void TearDown() override {
    Globals::ClearUnitModels();
    SampleFolderTest::TearDown();
  }
};

TEST_F(UnitModelData, EveryModelFileLoadsIntoItsList) {
  LoadUnitModelFiles();
  // The message after << is evaluated only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  int several = 0;
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    // Fatal because entry 0 of the list is read just below.
    ASSERT_GE(Globals::GetUnitTypeListCount(t), 1) << DivisionTypeToKeyword(t);
    // The comparison adds 1 or 0, so this counts the types with more than one model, not the
    // models.
    several += Globals::GetUnitTypeListCount(t) > 1;
    const DivisionModel* m = Globals::GetUnitTypeListEntry(t, 0);
    EXPECT_EQ(m->type, t);
    EXPECT_GT(m->cost, 0.0f) << t;
    EXPECT_EQ(m->IsLand(), IsLandDivisionType(t));
  }
  EXPECT_GE(several, 10);
  for (int32_t b = 0; b < kBrigadeTypeCount; ++b)
    EXPECT_GE(Globals::GetBrigadeTypeListCount(b), 1) << BrigadeTypeToKeyword(b);
  // Allowed brigades came with the files; a carrier takes its air group.
  EXPECT_TRUE(IsBrigadeAllowedForDivision(kCagBrigade, kCarrier));
  EXPECT_TRUE(IsBrigadeAllowedForDivision(kArtilleryBrigade, kInfantry));
  // The refusal shows that the permission depends on the division type: the same brigade is
  // accepted for the carrier above.
  EXPECT_FALSE(IsBrigadeAllowedForDivision(kCagBrigade, kSubmarine));
}

TEST_F(UnitModelData, BuildingCostsHaveEveryKind) {
  ReadBuildingCosts();
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) {
    EXPECT_GT(GetBuildingCost(kind), 0.0f) << kind;
    EXPECT_GT(GetBuildingTime(kind), 0) << kind;
    EXPECT_GT(GetBuildingSize(kind), 0.0f) << kind;
  }
  LoadConvoyCosts();
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  for (int32_t kind : {0, 1}) {
    EXPECT_GT(GetConvoyCostEntry(kind).cost, 0.0f) << kind;
    EXPECT_GT(GetConvoyCostEntry(kind).buildtime, 0) << kind;
    EXPECT_GT(GetConvoyCostEntry(kind).size, 0.0f) << kind;
  }
}

TEST_F(UnitModelData, EveryTypeAndImprovementHasItsTexts) {
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  // A key meant to be absent yields the fallback text, so the checks below need not know its
  // wording. Keeping it as std::string makes them compare characters, not pointers.
  const std::string unknown = GetText("NO SUCH KEY AT ALL");
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    EXPECT_NE(GetDivisionTypeName(t), unknown) << t;
    EXPECT_NE(GetDivisionTypeShortName(t), unknown) << t;
    EXPECT_NE(GetDivisionTypeShortDesc(t), unknown) << t;
    EXPECT_NE(GetDivisionTypeLongDesc(t), unknown) << t;
  }
  // Names are checked from brigade type 1, while the model lists above are counted from 0.
  for (int32_t b = 1; b < kBrigadeTypeCount; ++b) {
    EXPECT_NE(GetBrigadeTypeName(b), unknown) << b;
    EXPECT_NE(GetBrigadeTypeShortName(b), unknown) << b;
    EXPECT_NE(GetBrigadeTypeShortDesc(b), unknown) << b;
    EXPECT_NE(GetBrigadeTypeLongDesc(b), unknown) << b;
  }
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) EXPECT_NE(GetImprovementName(kind), unknown) << kind;
  for (const char* key : {"AA_POWER", "ATTACHTOTHIS", "NOPOSSBRIGADE", "MODEL_0_0", "BRIG_MODEL_1_0"})
    EXPECT_NE(GetText(key), unknown) << key;
  // The list of attachable brigades depends on the permissions that come with the model files, so
  // they must be loaded before it is asked for.
  LoadUnitModelFiles();
  const std::string attachable = Division::GetAttachableBrigadesText(kInfantry);
  // With position 0, rfind can match only at the start, so this tests that the text begins with
  // the heading.
  EXPECT_EQ(attachable.rfind(GetText("ATTACHTOTHIS"), 0), 0u);
  EXPECT_NE(attachable.find(std::string(" - ") + GetBrigadeTypeName(kArtilleryBrigade) + "\n"), std::string::npos);
  // With no brigade to attach, the whole text is this one line, without the heading.
  EXPECT_STREQ(Division::GetAttachableBrigadesText(kSubmarine), GetText("NOPOSSBRIGADE"));
}

TEST_F(UnitModelData, EditorSavesTheFilesUnchanged) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path out = fs::path(QOR_TEST_BINARY_DIR) / ("unitmodels." + std::to_string(getpid()));
  fs::create_directories(out);
  std::vector<fs::path> scripts = {kData / "db" / "building_costs.txt", kData / "db" / "convoy_costs.txt"};
  for (const char* folder : {"divisions", "brigades"})
    for (const auto& e : fs::directory_iterator(kData / "db" / "units" / folder)) scripts.push_back(e.path());
  // The two cost files plus 58 unit files. Adding or removing a division or brigade file means
  // changing this number.
  ASSERT_EQ(scripts.size(), 60u);
  for (const fs::path& p : scripts) {
    TTxtComponent doc(nullptr);
    doc.Load(p.string());
    const fs::path saved = out / "saved.txt";
    doc.SaveAs(saved.string());
    // Each script is saved over the one before, so the comparison has to happen inside the loop.
    EXPECT_EQ(ReadFile(saved), ReadFile(p)) << p;
  }
  for (const char* table : {"unit_names.csv", "models.csv"}) {
    const fs::path p = kData / "config" / table;
    const std::string bytes = ReadFile(p);
    TCsvComponent doc(nullptr);
    doc.NoHeader = true;
    doc.CommentRows = true;
    doc.Load(p.string());
    const fs::path saved = out / "saved.csv";
    doc.SaveAs(saved.string());
    EXPECT_EQ(ReadFile(saved), bytes) << table;
    // Every row is as wide as the header.
    size_t start = 0;
    // Counts separators instead of cells, which serves as well for comparing widths: "a;b;c" gives
    // 2. A semicolon inside quotes would count too.
    const auto cells = [](const std::string& line) { return std::count(line.begin(), line.end(), ';'); };
    const std::string header = bytes.substr(0, bytes.find("\r\n"));
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      // The last row must end in \r\n as well. Stopping here also keeps npos out of the step
      // below, where npos + 2 would wrap round to 1 and start the scan over.
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(cells(bytes.substr(start, end - start)), cells(header)) << table;
      // Steps past both characters of the line end: for "a;b\r\n", end is 3 and start becomes 5,
      // the size, which ends the loop.
      start = end + 2;
    }
  }
  fs::remove_all(out);
}

}  // namespace
