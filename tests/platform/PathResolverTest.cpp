#include "platform/PathResolver.h"
#include "platform/FileSystem.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PathResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = qortest::FreshDir();
    fs::create_directories(root_ / "GFX" / "Interface");
    Touch(root_ / "GFX" / "Interface" / "Button.bmp", "plain");
    Touch(root_ / "GFX" / "Interface" / "only_plain.bmp", "plain");
    Touch(root_ / "secret.txt", "outside");
    platform::SetDataRoot((root_ / "").string());
  }
  void TearDown() override { platform::SetDataRoot("."); }

  static void Touch(const fs::path& p, const char* text) { std::ofstream(p) << text; }
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
  }

  fs::path root_;
};

TEST_F(PathResolverTest, MatchesEachComponentWithoutCase) {
  for (const char* path : {"gfx\\interface\\button.bmp", "GFX/INTERFACE/BUTTON.BMP", "Gfx\\Interface/Button.bmp",
                           ".\\gfx\\\\interface\\button.bmp"}) {
    auto p = platform::ResolveExisting(path);
    ASSERT_TRUE(p) << path;
    EXPECT_EQ(Read(*p), "plain") << path;
  }
  EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\missing.bmp"));
}

TEST_F(PathResolverTest, PathsCannotLeaveTheDataFolder) {
  for (const char* path : {"..\\secret.txt", "gfx\\..\\..\\secret.txt", "/etc/passwd", "\\etc\\passwd",
                           "C:\\windows\\win.ini", ""}) {
    EXPECT_FALSE(platform::IsConfinedPath(path)) << path;
    EXPECT_FALSE(platform::ResolveExisting(path)) << path;
    EXPECT_FALSE(platform::ResolveForWrite(path)) << path;
  }
}

TEST_F(PathResolverTest, AZeroByteInsideAPathIsRefused) {
  using namespace std::string_view_literals;
  for (const std::string_view path : {"..\0\\secret.txt"sv, "gfx\\..\0x\\..\\..\\secret.txt"sv,
                                      "gfx\\interface\0"sv, "\0"sv}) {
    EXPECT_FALSE(platform::IsConfinedPath(path)) << path.size();
    EXPECT_FALSE(platform::ResolveExisting(path)) << path.size();
    EXPECT_FALSE(platform::ResolveForWrite(path)) << path.size();
  }
}

TEST_F(PathResolverTest, WritePathKeepsExistingFoldersAndSeesNewFiles) {
  auto p = platform::ResolveForWrite("gfx\\INTERFACE\\New.bmp");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (root_ / "GFX" / "Interface" / "New.bmp").string());
  EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\new.bmp"));
  Touch(*p, "new");
  auto again = platform::ResolveExisting("gfx\\interface\\new.bmp");
  ASSERT_TRUE(again);
  EXPECT_EQ(Read(*again), "new");
  // A folder that does not exist yet keeps the name as written.
  auto deep = platform::ResolveForWrite("Scenarios\\Save Games\\a.kqg");
  ASSERT_TRUE(deep);
  EXPECT_EQ(*deep, (root_ / "Scenarios" / "Save Games" / "a.kqg").string());
}

// A game being read lists each folder once: names missing then stay missing for the rest of
// the read, files the game itself writes are seen at once, and the scope's end forgets all.
TEST_F(PathResolverTest, AListingScopeListsEachFolderOnce) {
  const fs::path folder = root_ / "GFX" / "Interface";
  {
    platform::ListingScope scope;
    EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\late.bmp"));
    EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp"),
              (std::vector<std::string>{"Button.bmp", "only_plain.bmp"}));
    // Made behind the reader's back: the listings taken stand until the scope ends.
    Touch(folder / "late.bmp", "late");
    EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\late.bmp"));
    EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp").size(), 2u);
    {
      platform::ListingScope nested;
      EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\late.bmp"));
    }
    EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\late.bmp"));
    // The game's own write refreshes every listing.
    auto written = platform::ResolveForWrite("gfx\\interface\\own.bmp");
    ASSERT_TRUE(written);
    Touch(*written, "own");
    EXPECT_TRUE(platform::ResolveExisting("gfx\\interface\\own.bmp"));
    EXPECT_TRUE(platform::ResolveExisting("gfx\\interface\\LATE.bmp"));
    EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp").size(), 4u);
    Touch(folder / "later.bmp", "later");
    EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp").size(), 4u);
  }
  // Outside a scope a miss lists the folder again, and every search reads it.
  Touch(folder / "last.bmp", "last");
  EXPECT_TRUE(platform::ResolveExisting("gfx\\interface\\last.bmp"));
  EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp"),
            (std::vector<std::string>{"Button.bmp", "last.bmp", "late.bmp", "later.bmp", "only_plain.bmp", "own.bmp"}));
}

// Inside a scope a name found once is not asked about again: every country of a game being
// read looks up the same folders. Outside, the system is asked each time.
TEST_F(PathResolverTest, AListingScopeKeepsWhatItFound) {
  const fs::path button = root_ / "GFX" / "Interface" / "Button.bmp";
  {
    platform::ListingScope scope;
    ASSERT_TRUE(platform::ResolveExisting("gfx\\interface\\button.bmp"));
    fs::remove(button);
    EXPECT_TRUE(platform::ResolveExisting("gfx\\interface\\button.bmp"));
    EXPECT_TRUE(platform::ResolveExisting("gfx\\interface"));
  }
  EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\button.bmp"));
  EXPECT_TRUE(platform::ResolveExisting("gfx\\interface\\only_plain.bmp"));
}

// A listing taken earlier answers without asking the system about each name, but what it
// answers is what checking every name would: a name removed behind the game's back is not
// found, and the next name in the folder that differs only in case is.
TEST_F(PathResolverTest, ListedNamesRemovedBehindOurBackAreNotFound) {
  const fs::path folder = root_ / "GFX" / "Interface";
  Touch(folder / "Twin.bmp", "upper");
  Touch(folder / "twin.bmp", "lower");
  struct Case {
    const char* asked;
    const char* removed;  // from the folder after it was listed
    const char* found;    // what the file holds then, or null
  };
  const Case cases[] = {
      {"gfx\\interface\\twin.bmp", "twin.bmp", "upper"},  // the exact name gone: the other case
      {"gfx\\interface\\TWIN.bmp", "Twin.bmp", "lower"},  // the first in order gone: the next
      {"gfx\\interface\\twin.bmp", "Twin.bmp", "lower"},  // the exact name stays
      {"gfx\\interface\\button.bmp", "Button.bmp", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + " without " + c.removed);
    for (int way = 0; way < 3; ++way) {
      Touch(folder / "Twin.bmp", "upper");
      Touch(folder / "twin.bmp", "lower");
      Touch(folder / "Button.bmp", "plain");
      platform::ClearPathCache();
      ASSERT_TRUE(platform::ResolveExisting(c.asked));  // lists the folders
      fs::remove(folder / c.removed);
      std::string text;
      if (way == 0) {
        if (auto p = platform::ResolveExisting(c.asked)) text = Read(*p);
      } else if (way == 1) {
        if (std::FILE* f = platform::OpenDataFile(c.asked, "rb")) {
          char buffer[16] = {};
          text.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, f));
          std::fclose(f);
        }
      } else {
        const platform::MappedDataFile mapped(c.asked);
        if (mapped.IsOpen()) text.assign(reinterpret_cast<const char*>(mapped.Data()), mapped.Size());
      }
      EXPECT_EQ(text, c.found ? c.found : "") << "way " << way;
    }
  }
}

// A folder removed behind the game's back with a twin that differs only in case: the path goes
// through the twin, as when each folder on the way is checked.
TEST_F(PathResolverTest, ListedFoldersRemovedBehindOurBackAreNotFollowed) {
  fs::create_directories(root_ / "gfx" / "interface");
  Touch(root_ / "gfx" / "interface" / "button.bmp", "twin");
  platform::ClearPathCache();
  auto first = platform::ResolveExisting("Gfx\\Interface\\Button.bmp");
  ASSERT_TRUE(first);
  EXPECT_EQ(Read(*first), "plain");
  fs::remove_all(root_ / "GFX");
  auto again = platform::ResolveExisting("Gfx\\Interface\\Button.bmp");
  ASSERT_TRUE(again);
  EXPECT_EQ(Read(*again), "twin");
  std::FILE* f = platform::OpenDataFile("GFX\\INTERFACE\\BUTTON.BMP", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\only_plain.bmp"));
}

// What the game writes is seen at once, in folders it makes as well; writing a file that is
// there already keeps the listings.
TEST_F(PathResolverTest, WritesAreSeenInTheFoldersTheyMake) {
  EXPECT_FALSE(platform::ResolveExisting("saves\\deep\\game.txt"));
  auto made = platform::ResolveForWrite("Saves\\Deep\\Game.txt");
  ASSERT_TRUE(made);
  fs::create_directories(fs::path(*made).parent_path());
  Touch(*made, "game");
  auto found = platform::ResolveExisting("saves\\deep\\game.txt");
  ASSERT_TRUE(found);
  EXPECT_EQ(Read(*found), "game");
  for (int i = 0; i < 2; ++i) {
    auto same = platform::ResolveForWrite("gfx\\interface\\button.bmp");
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, (root_ / "GFX" / "Interface" / "Button.bmp").string());
    Touch(*same, "rewritten");
  }
  std::FILE* f = platform::OpenDataFile("saves\\deep\\new.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(platform::ResolveExisting("SAVES\\DEEP\\NEW.TXT"));
  EXPECT_EQ(Read(*platform::ResolveExisting("gfx\\interface\\button.bmp")), "rewritten");
}

// A folder that has not changed for a while keeps its listing when the cache is cleared, a new
// game is read or the same data folder is set again; whatever changes in it behind the game's
// back is seen all the same, also when the change's time stamp is put back to the old one.
TEST_F(PathResolverTest, KeptListingsOfUnchangedFoldersSeeEveryChange) {
  const fs::path folder = root_ / "GFX" / "Interface";
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    const char* change;
    std::function<void()> make;
    const char* asked;
    const char* found;  // what the file holds then, or null
  };
  const Case cases[] = {
      {"added", [&] { Touch(folder / "Late.bmp", "late"); }, "gfx\\interface\\late.bmp", "late"},
      {"removed", [&] { fs::remove(folder / "only_plain.bmp"); }, "gfx\\interface\\only_plain.bmp", nullptr},
      {"renamed", [&] { fs::rename(folder / "Button.bmp", folder / "Knob.bmp"); }, "gfx\\interface\\knob.bmp", "plain"},
      {"twin in the exact case", [&] { Touch(folder / "button.bmp", "twin"); }, "gfx\\interface\\button.bmp", "twin"},
      {"folder made",
       [&] {
         fs::create_directories(folder / "Sub");
         Touch(folder / "Sub" / "x.bmp", "sub");
       },
       "gfx\\interface\\sub\\x.bmp", "sub"},
      {"added, stamp put back",
       [&] {
         Touch(folder / "Late.bmp", "late");
         fs::last_write_time(folder, hourAgo);
       },
       "gfx\\interface\\late.bmp", "late"},
      {"nothing", [] {}, "gfx\\interface\\button.bmp", "plain"},
  };
  const std::function<void()> forgets[] = {
      [] { platform::ClearPathCache(); },
      [this] { platform::SetDataRoot((root_ / "").string()); },
      [] {},  // a new scope only
  };
  for (const Case& c : cases) {
    for (size_t way = 0; way < std::size(forgets); ++way) {
      // Without a forgetting, a name that matches the listing in another case is taken as it is.
      if (way == 2 && std::string_view(c.change) == "twin in the exact case") continue;
      SCOPED_TRACE(std::string(c.change) + ", way " + std::to_string(way));
      fs::remove_all(folder);
      fs::create_directories(folder);
      Touch(folder / "Button.bmp", "plain");
      Touch(folder / "only_plain.bmp", "plain");
      for (const fs::path& p : {folder, folder.parent_path(), root_}) fs::last_write_time(p, hourAgo);
      platform::ClearPathCache();
      {
        platform::ListingScope scope;
        ASSERT_TRUE(platform::ResolveExisting("gfx\\interface\\button.bmp"));
        EXPECT_FALSE(platform::ResolveExisting("gfx\\interface\\missing.bmp"));
        EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp").size(), 2u);
      }
      c.make();
      forgets[way]();
      platform::ListingScope scope;
      const auto found = platform::ResolveExisting(c.asked);
      EXPECT_EQ(found ? Read(*found) : "", c.found ? c.found : "");
      std::vector<std::string> truth;
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".bmp") truth.push_back(e.path().filename().string());
      std::sort(truth.begin(), truth.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0 || (strcasecmp(a.c_str(), b.c_str()) == 0 && a < b);
      });
      EXPECT_EQ(platform::FindMatchingFiles("gfx\\interface\\*.bmp"), truth);
    }
  }
}

}  // namespace
