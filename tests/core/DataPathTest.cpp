/*
 * Checks how a data path with backslashes becomes a file on disk: which copy wins, how long a path
 * may be, and that nothing outside the data folder is reached. The fixture lays out a plain tree
 * and a mod tree whose letter case differs from the names asked for. Lookup cases run through the
 * finding, existence, resolving and opening functions, which must agree. Writing and the bare mod
 * prefix are checked separately.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "DataDirFixture.h"
#include "core/DataPath.h"

namespace {

// The data folder is a subfolder of the test folder, so that a file can lie just outside it.
class DataPathTest : public qortest::DataDirTest {
 protected:
  // The base SetUp must run first, since it makes root and points the data root at it. The last
  // line then moves the data root one level down, leaving one secret.txt inside and one outside
  // with different text, so a test can tell which was opened.
  void SetUp() override {
    DataDirTest::SetUp();
    Put("data/GFX/Interface/Button.bmp", "plain");
    Put("data/GFX/Interface/only_plain.bmp", "plain only");
    Put("data/MyMod/gfx/interface/button.BMP", "mod");
    Put("data/Scenarios/readme.txt", "plain");
    Put("data/secret.txt", "inside");
    Put("secret.txt", "outside");
    platform::SetDataRoot((root / "data").string());
  }
  // Takes over the stream and closes it, so callers must not use f afterwards.
  static std::string ReadAll(std::FILE* f) {
    std::string text;
    char buffer[64];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
    std::fclose(f);
    return text;
  }
};

TEST_F(DataPathTest, ModCopyFirstThenThePlainPathInsideTheDataFolder) {
  // The name is 1035 characters long: five folders of 200, five separators and 30 more. It must be
  // refused at kMaxDataPath and open when the room is doubled.
  const std::string deep = std::string(200, 'd') + "\\" + std::string(200, 'e') + "\\" +
                           std::string(200, 'f') + "\\" + std::string(200, 'g') + "\\" +
                           std::string(200, 'h') + "\\" + std::string(30, 'z');
  std::string deepOnDisk = deep;
  for (char& c : deepOnDisk)
    if (c == '\\') c = '/';
  Put("data/" + deepOnDisk, "deep");
  Put("data/" + std::string(99, 'a'), "cut");  // what a name cut to 100 bytes would open
  platform::SetDataRoot((root / "data").string());

  // The room includes the ending zero. The plain button path has 24 characters, so it fits a room
  // of 25 but not of 24; with "mymod\" in front it has 30 and fits neither.
  struct Case {
    const char* mod;
    std::string name;
    size_t room;
    std::optional<std::string> found;  // the data path found
    const char* text;                  // what it holds
  } cases[] = {
      {"mymod", "gfx\\interface\\button.bmp", kMaxDataPath, "mymod\\gfx\\interface\\button.bmp", "mod"},
      {"MYMOD", "Gfx/INTERFACE\\button.BMP", kMaxDataPath, "MYMOD\\Gfx/INTERFACE\\button.BMP", "mod"},
      {"mymod", "gfx\\interface\\only_plain.bmp", kMaxDataPath, "gfx\\interface\\only_plain.bmp",
       "plain only"},
      {"", "gfx\\interface\\button.bmp", kMaxDataPath, "gfx\\interface\\button.bmp", "plain"},
      {"nomod", "gfx\\interface\\button.bmp", kMaxDataPath, "gfx\\interface\\button.bmp", "plain"},
      {"mymod", "gfx\\interface\\missing.bmp", kMaxDataPath, std::nullopt, ""},
      // A mod path that does not fit is skipped; the plain path still fits.
      {"mymod", "gfx\\interface\\button.bmp", 25, "gfx\\interface\\button.bmp", "plain"},
      {"mymod", "gfx\\interface\\button.bmp", 24, std::nullopt, ""},
      {"", std::string(120, 'a'), 100, std::nullopt, ""},
      {"", deep, kMaxDataPath, std::nullopt, ""},
      {"", deep, 2 * kMaxDataPath, deep, "deep"},
      // Nothing outside the data folder, with or without a mod folder in front.
      {"..", "secret.txt", kMaxDataPath, "secret.txt", "inside"},
      {"mymod\\..\\..", "secret.txt", kMaxDataPath, "secret.txt", "inside"},
      {"", "..\\secret.txt", kMaxDataPath, std::nullopt, ""},
      {"mymod", "..\\secret.txt", kMaxDataPath, std::nullopt, ""},
      {"mymod", "gfx\\..\\..\\..\\secret.txt", kMaxDataPath, std::nullopt, ""},
      {"mymod", "\\gfx\\interface\\button.bmp", kMaxDataPath, std::nullopt, ""},
      {"mymod", "/etc/passwd", kMaxDataPath, std::nullopt, ""},
      {"", "C:\\windows\\win.ini", kMaxDataPath, std::nullopt, ""},
      {"mymod", "", kMaxDataPath, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mod) + " | " + c.name.substr(0, 40) + " | " + std::to_string(c.room));
    SetMod(c.mod);
    EXPECT_EQ(FindDataPath(c.name, c.room), c.found);
    EXPECT_EQ(DataFileExists(c.name, c.room), c.found.has_value());
    EXPECT_EQ(ResolveDataFile(c.name, c.room).has_value(), c.found.has_value());
    // The preset text shows that a failed open leaves the output string alone.
    std::string opened = "untouched";
    std::FILE* f = OpenDataFile(c.name, "rb", &opened, c.room);
    ASSERT_EQ(f != nullptr, c.found.has_value());
    if (!f) {
      EXPECT_EQ(opened, "untouched");
      continue;
    }
    EXPECT_EQ(opened, *c.found);
    EXPECT_EQ(ReadAll(f), c.text);
    // The resolved path must work with plain fopen, without the data path lookup.
    std::FILE* host = std::fopen(ResolveDataFile(c.name, c.room)->c_str(), "rb");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(ReadAll(host), c.text);
  }
}

// The last argument false drops the mod candidate, even though the mod has its own copy of this
// file.
TEST_F(DataPathTest, PlainLookupLeavesTheModFolderOut) {
  SetMod("mymod");
  std::string opened;
  std::FILE* f = OpenDataFile("gfx\\interface\\button.bmp", "rb", &opened, kMaxDataPath, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(opened, "gfx\\interface\\button.bmp");
  EXPECT_EQ(ReadAll(f), "plain");
  EXPECT_EQ(DataPathCandidates("a\\b.txt", kMaxDataPath, false), std::vector<std::string>{"a\\b.txt"});
  EXPECT_EQ(DataPathCandidates("a\\b.txt"), (std::vector<std::string>{"mymod\\a\\b.txt", "a\\b.txt"}));
}

// SetUp gave the mod a gfx/interface folder but no scenarios folder, so the first new file lands
// in the mod and the second in the plain tree. Existing folders are matched without regard to
// case, so no second "scenarios" appears beside "Scenarios".
TEST_F(DataPathTest, WritersCreateInTheModFolderWhenItHasTheFolder) {
  struct Case {
    const char* mod;
    const char* name;
    const char* opened;  // nothing when refused
    const char* onDisk;  // under the data folder
  } cases[] = {
      {"mymod", "gfx\\interface\\new.bmp", "mymod\\gfx\\interface\\new.bmp", "MyMod/gfx/interface/new.bmp"},
      {"mymod", "scenarios\\new.txt", "scenarios\\new.txt", "Scenarios/new.txt"},
      {"", "gfx\\interface\\new.bmp", "gfx\\interface\\new.bmp", "GFX/Interface/new.bmp"},
      {"mymod", "..\\new.txt", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mod) + " | " + c.name);
    SetMod(c.mod);
    std::string opened;
    std::FILE* f = OpenDataFile(c.name, "wb", &opened);
    ASSERT_EQ(f != nullptr, c.opened != nullptr);
    if (!f) continue;
    std::fputs("written", f);
    std::fclose(f);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(Get("data/" + std::string(c.onDisk)), "written");
  }
  // Get gives an empty string for a missing file, so this shows that the refused name wrote
  // nothing beside the data folder.
  EXPECT_EQ(Get("new.txt"), "");
}

// The prefix is added without looking at the disk: MyMod has no scenarios folder here, yet its
// path is returned. An empty name gives the mod folder with no trailing separator.
TEST_F(DataPathTest, ModCopyOfAFolder) {
  struct Case {
    const char* mod;
    const char* name;
    const char* path;
  } cases[] = {
      {"", "scenarios\\save games", "scenarios\\save games"},
      {"", "", ""},
      {"mymod", "scenarios\\save games", "mymod\\scenarios\\save games"},
      {"mymod", "", "mymod"},
  };
  for (const Case& c : cases) {
    SetMod(c.mod);
    EXPECT_EQ(ModDataPath(c.name), c.path) << c.mod << " | " << c.name;
  }
}

}  // namespace
