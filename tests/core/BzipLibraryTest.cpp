/*
 * Checks that saves with the extension .kqg are packed into .bz2 archives and restored byte for
 * byte, using a bzip2 library bound at run time. The fixture loads the library, and tests write
 * files with Put, call CompressFile or DecompressFile with a base name lacking its extension, and
 * read the result with Get. A successful restore removes the archive, a failed one keeps it. The
 * bound entry points sit in the shared BzipEntries table, so the load tests also check that a
 * refused library leaves it unchanged.
 */
#include "core/BzipLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataDirFixture.h"

namespace fs = std::filesystem;

namespace {

class BzipLibraryTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    ASSERT_TRUE(bz.Load());
  }
  bool Exists(const std::string& rel) { return fs::exists(root / rel); }
  // Sets file times relative to now, negative for the past, so tests can order save and archive
  // without waiting.
  void SetTime(const std::string& rel, int secondsFromNow) {
    fs::last_write_time(root / rel, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
  }
  // Text that compresses but is not trivial, larger than several copy blocks.
  static std::string SaveText() {
    std::string s;
    // Multiplying before taking the remainder scatters the ids: 0, 95, 190 and so on, wrapping at
    // 2608.
    for (int i = 0; i < 3000; ++i) s += "province = { id = " + std::to_string(i * 7919 % 2608) + " }\r\n";
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once. With the line ends above, it shows up any handling of the save as text.
    s += std::string("\0\xFF\x01", 3);
    return s;
  }
  BzipLibrary bz;
};

TEST_F(BzipLibraryTest, RoundTripGivesBackTheSameBytes) {
  const std::string save = SaveText();
  Put("save games/game1.kqg", save);
  ASSERT_TRUE(bz.CompressFile("save games\\game1", false));
  ASSERT_TRUE(Exists("save games/game1.bz2"));
  EXPECT_LT(fs::file_size(root / "save games/game1.bz2"), save.size());
  EXPECT_EQ(Get("save games/game1.bz2").substr(0, 3), "BZh");
  // The save is deleted and the path cache cleared, so the file read below can only come from the
  // archive.
  fs::remove(root / "save games/game1.kqg");
  platform::ClearPathCache();

  ASSERT_TRUE(bz.DecompressFile("save games\\game1"));
  EXPECT_EQ(Get("save games/game1.kqg"), save);
  EXPECT_FALSE(Exists("save games/game1.bz2"));

  Put("empty.kqg", "");
  ASSERT_TRUE(bz.CompressFile("empty", false));
  ASSERT_TRUE(bz.DecompressFile("empty"));
  EXPECT_EQ(Get("empty.kqg"), "");
}

TEST_F(BzipLibraryTest, ReuseKeepsACurrentArchiveAndRenewsAStaleOne) {
  Put("g.kqg", "first version");
  ASSERT_TRUE(bz.CompressFile("g", true));
  SetTime("g.kqg", -100);
  SetTime("g.bz2", -50);  // archive made after the save's last change
  const std::string archive = Get("g.bz2");
  Put("g.kqg", "second version, longer than the first");
  // The content is new but the time is set back to before the archive's. The archive must survive,
  // which shows that times decide and not content.
  SetTime("g.kqg", -100);
  ASSERT_TRUE(bz.CompressFile("g", true));
  EXPECT_EQ(Get("g.bz2"), archive);  // untouched
  EXPECT_TRUE(bz.IsArchiveCurrent("g.bz2", "g.kqg"));

  SetTime("g.kqg", -10);  // the save changed after the archive
  EXPECT_FALSE(bz.IsArchiveCurrent("g.bz2", "g.kqg"));
  ASSERT_TRUE(bz.CompressFile("g", true));
  EXPECT_NE(Get("g.bz2"), archive);
  fs::remove(root / "g.kqg");
  platform::ClearPathCache();
  ASSERT_TRUE(bz.DecompressFile("g"));
  EXPECT_EQ(Get("g.kqg"), "second version, longer than the first");
  EXPECT_FALSE(bz.IsArchiveCurrent("g.bz2", "g.kqg"));  // no archive
}

TEST_F(BzipLibraryTest, MissingFilesFail) {
  EXPECT_FALSE(bz.CompressFile("nothing", true));
  EXPECT_FALSE(Exists("nothing.bz2"));
  EXPECT_FALSE(bz.DecompressFile("nothing"));
  EXPECT_TRUE(Exists("nothing.kqg"));  // created before the archive was looked for
  EXPECT_EQ(Get("nothing.kqg"), "");
}

TEST_F(BzipLibraryTest, DamagedOrTruncatedArchiveIsAnError) {
  Put("t.kqg", SaveText());
  ASSERT_TRUE(bz.CompressFile("t", false));
  const std::string whole = Get("t.bz2");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Half a stream, no bytes at all, and bytes that never were a stream all have to be reported as
  // errors.
  for (const Case& c : {Case{"truncated", whole.substr(0, whole.size() / 2)}, Case{"empty", ""},
                        Case{"not an archive", "plain text, no stream"}}) {
    SCOPED_TRACE(c.what);
    Put("t.bz2", c.bytes);
    EXPECT_FALSE(bz.DecompressFile("t"));
    EXPECT_TRUE(Exists("t.bz2"));  // kept for another try
  }
}

TEST_F(BzipLibraryTest, OverlongBaseNameIsRefused) {
  std::string base(256, 'b');
  EXPECT_FALSE(bz.CompressFile(base.c_str(), false));
  EXPECT_FALSE(bz.DecompressFile(base.c_str()));
}

TEST(BzipLibraryLoad, SecondLoadReturnsAtOnce) {
  BzipLibrary bz;
  ASSERT_TRUE(bz.Load());
  EXPECT_EQ(bz.loaded, 1u);
  // The name is not even looked at once a library is bound, so a file that doesn't exist still
  // gives true.
  EXPECT_TRUE(bz.Load("no-such-library.so"));  // already bound
  EXPECT_NE(BzipEntries.bzlibVersion, nullptr);
}

TEST(BzipLibraryLoad, RefusesMissingLibraryAndMissingEntryPoint) {
  BzipLibrary good;
  ASSERT_TRUE(good.Load());
  // Kept to prove that neither failed load below replaces an entry point that already works.
  auto openBefore = BzipEntries.bzopen;

  BzipLibrary missing;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(missing.Load("libbz2-missing.so.9"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't load libbz2-missing.so.9\n");
  EXPECT_EQ(missing.loaded, 0u);

  BzipLibrary partial;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(partial.Load(QOR_BZ2_WITHOUT_ERROR));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GetProcAddress failed.\n");
  EXPECT_EQ(partial.loaded, 0u);
  // A library that opens but lacks an entry point is closed again.
  EXPECT_FALSE(partial.libraryHandle.IsOpen());
  // The refused library left the working entry points alone.
  EXPECT_EQ(BzipEntries.bzopen, openBefore);
}

}  // namespace
