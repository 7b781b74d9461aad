/*
 * Checks the binary file class together with the file search helpers and the cycle timer. A failed
 * open or read sets a flag in the file and a global one, and the two are cleared separately; reads
 * are refused while the file's own flag is set. The tests follow position, size and flags through
 * opening, reading, seeking and writing. The search tests rely on sorted names, since files are
 * picked by index.
 */
#include "core/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DataDirFixture.h"
#include "core/CycleTimer.h"

namespace {

class FileTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // The global error outlives a test, so one left by an earlier test must be cleared before any
    // test checks it.
    TestAndClearGlobalError();
  }
};

TEST_F(FileTest, OpensModCopyFirstThenPlainName) {
  Put("gfx/a.bin", "plain");
  Put("mod/gfx/b.bin", "modded");
  Put("gfx/b.bin", "plain-b");
  SetMod("mod");
  File plainOnly("gfx\\a.bin", "rb");
  EXPECT_EQ(plainOnly.failed, 0);
  EXPECT_STREQ(plainOnly.path, "gfx\\a.bin");
  EXPECT_EQ(plainOnly.size, 5u);
  EXPECT_EQ(plainOnly.position, 0u);

  File modded("GFX\\B.BIN");
  EXPECT_EQ(modded.failed, 0);
  // The path keeps the caller's letter case behind the mod name, not the case found on disk.
  EXPECT_STREQ(modded.path, "mod\\GFX\\B.BIN");
  EXPECT_EQ(modded.size, 6u);
  char* dup = modded.DuplicatePath();
  ASSERT_NE(dup, nullptr);
  EXPECT_STREQ(dup, modded.path);
  // The duplicate belongs to the caller and is released with delete[].
  delete[] dup;
  EXPECT_FALSE(TestAndClearGlobalError());

  EXPECT_TRUE(FileExists("gfx\\a.bin"));
  EXPECT_TRUE(FileExists("gfx\\b.bin"));
  EXPECT_FALSE(FileExists("gfx\\c.bin"));
}

TEST_F(FileTest, MissingFileSetsBothFlagsWithoutMessage) {
  File f("nothing.bin", "rb");
  EXPECT_EQ(f.failed, 1);
  EXPECT_EQ(f.size, 0u);
  EXPECT_STREQ(f.message, "");
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(TestAndClearGlobalError());
  EXPECT_FALSE(TestAndClearGlobalError());
  char buf[4];
  EXPECT_FALSE(f.Read(buf, 1));
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_FALSE(f.Seek(0));  // no stream to seek in

  File g;
  // Open returns true here although the file is missing, so its result must not be read as
  // "opened".
  EXPECT_TRUE(g.Open("nothing.bin"));
  EXPECT_EQ(g.size, 0u);
}

TEST_F(FileTest, AFolderDoesNotOpenAsAFile) {
  // Named like the files the loaders read whole: a folder must fail, not report a size.
  for (const char* name : {"sound/boom.wav", "music/war.txt", "gfx/map.bmp"}) {
    std::filesystem::create_directories(root / name);
    // The folder was made without Put, which would have cleared the path cache, so it is cleared
    // by hand here and below.
    platform::ClearPathCache();
    File f(name);
    EXPECT_EQ(f.failed, 1) << name;
    EXPECT_EQ(f.size, 0u) << name;
    EXPECT_FALSE(FileExists(name)) << name;
    EXPECT_TRUE(TestAndClearGlobalError()) << name;
  }
  // A folder in the mod does not hide the plain file.
  Put("data/plain.txt", "plain");
  std::filesystem::create_directories(root / "mod/data/plain.txt");
  platform::ClearPathCache();
  SetMod("mod");
  File plain("data\\plain.txt");
  EXPECT_EQ(plain.failed, 0);
  EXPECT_EQ(plain.size, 5u);
}

// Clearing the global error does not clear the file's own flag. After the short read, Seek still
// works, but Read fails and Tell gives -1 until TestAndClearError, which returns the old flag and
// resets it.
TEST_F(FileTest, ShortReadFailsUntilErrorIsCleared) {
  Put("d.bin", std::string("\x01\x02\x03", 3));
  File f("d.bin");
  uint8_t buf[8] = {};
  ASSERT_TRUE(f.Read(buf, 2));
  EXPECT_EQ(f.position, 2u);
  EXPECT_EQ(f.Tell(), 2);
  EXPECT_FALSE(f.Read(buf, 4));
  EXPECT_TRUE(TestAndClearGlobalError());
  EXPECT_NE(std::strstr(f.message, "Error reading file d.bin"), nullptr);
  ASSERT_TRUE(f.Seek(0));  // seeks work while failed
  EXPECT_FALSE(f.Read(buf, 1));
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_EQ(f.TestAndClearError(), 1u);
  EXPECT_EQ(f.TestAndClearError(), 0u);
  // The seek made while failed still counts: three bytes are read from offset 0.
  ASSERT_TRUE(f.Read(buf, 1, 3));
  EXPECT_EQ(buf[2], 3);
  // The position was 3 after that read, so going back two gives 1.
  ASSERT_TRUE(f.SeekRelative(-2));
  EXPECT_EQ(f.position, 1u);
  ASSERT_TRUE(f.SeekEnd(0));
  EXPECT_EQ(f.position, 3u);
  EXPECT_EQ(f.Tell(), 3);
}

TEST_F(FileTest, WritesAndReadsBack) {
  File noFolder("missing folder\\out.bin", "wb");  // folders are never created
  EXPECT_EQ(noFolder.failed, 1);
  // Put creates the Save folder, which the write below then finds under the name "save".
  Put("Save/keep.txt", "");
  {
    File w("save/out.bin", "wb");
    ASSERT_EQ(w.failed, 0);
    uint32_t words[2] = {0x11223344, 7};
    EXPECT_TRUE(w.Write(words, 4, 2));
    EXPECT_EQ(w.position, 8u);
  }
  // Words are stored low byte first, so 0x11223344 becomes 44 33 22 11.
  EXPECT_EQ(Get("Save/out.bin"), std::string("\x44\x33\x22\x11\x07\0\0\0", 8));
  File r("save\\OUT.bin");
  EXPECT_EQ(r.size, 8u);
}

// The sizes include an empty file and both sides of 4096. Even append mode must report position 0
// and the full size after opening.
TEST_F(FileTest, OpenedFilesKnowTheirSizeAndStandAtTheStart) {
  for (const size_t length : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{70001}}) {
    std::string bytes(length, '\0');
    // The pattern makes neighbouring bytes differ, so a read at a wrong offset by one is noticed.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
    Put("sized.bin", bytes);
    for (const char* mode : {"rb", "r", "r+b", "ab"}) {
      SCOPED_TRACE(std::to_string(length) + " " + mode);
      File f("SIZED.BIN", mode);
      ASSERT_EQ(f.failed, 0);
      EXPECT_EQ(f.size, length);
      EXPECT_EQ(f.position, 0u);
      EXPECT_EQ(f.Tell(), 0);
      // Append mode cannot read, and an empty file has no first or last byte to compare.
      if (mode[0] != 'r' || length == 0) continue;
      char c = 0;
      ASSERT_TRUE(f.Read(&c, 1));
      EXPECT_EQ(c, bytes[0]);
      ASSERT_TRUE(f.Seek(static_cast<int32_t>(length - 1)));
      ASSERT_TRUE(f.Read(&c, 1));
      EXPECT_EQ(c, bytes[length - 1]);
      EXPECT_FALSE(f.Read(&c, 1));
    }
    // Opening for update or append without writing must leave the bytes as they were.
    EXPECT_EQ(Get("sized.bin"), bytes);
  }
}

// CR, LF and zero each end a line by themselves, so CR LF gives an extra empty line. The count
// includes the end character: 3 for "ab" with CR, 1 for the lone LF, then 2 and 2, which adds up
// to position 8.
TEST_F(FileTest, ReadLineSplitsOnCrLfAndZero) {
  Put("settings.cfg", std::string("ab\r\nc\0d\ne", 9));
  File f("settings.cfg");
  char line[16];
  EXPECT_EQ(f.ReadLine(line), 3u);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(f.ReadLine(line), 1u);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(f.ReadLine(line), 2u);
  EXPECT_STREQ(line, "c");
  EXPECT_EQ(f.ReadLine(line), 2u);
  EXPECT_STREQ(line, "d");
  EXPECT_EQ(f.position, 8u);
  // The last line has no end: the read fails and leaves what it got.
  f.ReadLine(line);
  EXPECT_STREQ(line, "e");
  EXPECT_EQ(f.failed, 1);
  EXPECT_EQ(f.ReadLine(line), 1u);  // a failed file gives empty lines
  EXPECT_STREQ(line, "");
}

TEST_F(FileTest, ReadStringSkipsOrCutsWithoutOverrun) {
  // The length of 16 takes in the literal's own ending zero, which closes the string "z". A null
  // buffer skips a string and still counts its bytes, 3 for "xy".
  Put("s.bin", std::string("xy\0abcdefghij\0z", 16));
  File f("s.bin");
  EXPECT_EQ(f.ReadString(nullptr, 0), 3u);
  char small[4];
  EXPECT_EQ(f.ReadString(small), 11u);  // every byte is consumed
  EXPECT_STREQ(small, "abc");
  char rest[4];
  f.ReadString(rest);
  EXPECT_STREQ(rest, "z");
}

TEST_F(FileTest, OverlongPathIsRefusedNotCut) {
  std::string longName(120, 'a');
  Put(longName.substr(0, 99), "cut");  // what a cut path would open
  File f(longName.c_str(), "rb");
  EXPECT_EQ(f.failed, 1);
  EXPECT_STREQ(f.path, "");  // not the cut name, which DuplicatePath would hand on
  EXPECT_TRUE(TestAndClearGlobalError());
  EXPECT_FALSE(FileExists(longName.c_str()));

  // A mod path that does not fit still lets the plain name open.
  std::string mod(95, 'm');
  // With the mod name and a separator the path has 105 characters, while "short.bin" alone has 9.
  SetMod(mod.c_str());
  Put("short.bin", "x");
  File g("short.bin", "rb");
  EXPECT_EQ(g.failed, 0);
  EXPECT_STREQ(g.path, "short.bin");
}

// Names are matched and sorted without regard to case, so A.TXT comes before b.txt; a.txt.bak does
// not match "*.txt".
TEST_F(FileTest, FileSearchIsSortedAndCutsExtensions) {
  Put("scen/b.txt", "");
  Put("scen/A.TXT", "");
  Put("scen/c.dat", "");
  Put("scen/a.txt.bak", "");
  EXPECT_EQ(CountFiles("scen\\*.txt"), 2);
  EXPECT_EQ(CountFiles("scen\\*.*"), 4);
  EXPECT_EQ(CountFiles("scen\\*.none"), 0);
  EXPECT_EQ(CountFiles("nofolder\\*.txt"), 0);
  char name[64];
  EXPECT_STREQ(GetNthFileName(name, "SCEN\\*.txt", 0, false), "A");
  EXPECT_STREQ(GetNthFileName(name, "scen\\*.txt", 1, true), "b.txt");
  EXPECT_TRUE(prompts.empty());

  // Past the last match: one report per step, and the last match.
  EXPECT_STREQ(GetNthFileName(name, "scen\\*.txt", 3, true), "b.txt");
  // Two files match, so asking for index 3 steps past the end twice, at 2 and at 3.
  EXPECT_EQ(prompts.size(), 2u);
  prompts.clear();
  EXPECT_STREQ(GetNthFileName(name, "scen\\*.xyz", 0, true), "");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("File not found!"), std::string::npos);

  Put("one/a.txt", "");
  EXPECT_STREQ(GetNthFileName(name, "one\\*.txt", 0, false), "a");
  Put("short/ab", "");
  // A two-character name without an extension comes back empty when the extension is to be cut.
  EXPECT_STREQ(GetNthFileName(name, "short\\*", 0, false), "");
  char tiny[3];
  // Three bytes hold "b." and the ending zero.
  EXPECT_STREQ(GetNthFileName(tiny, "scen\\*.txt", 1, true), "b.");
}

// Stop does not restart the timer, so both spans run from the same Start and the second must be
// longer. The volatile sink keeps the loop from being removed.
TEST(CycleTimer, MeasuresGrowingSpansAndWraps) {
  CycleTimer t;
  t.Start();
  uint32_t first = t.Stop();
  volatile unsigned sink = 0;
  for (unsigned i = 0; i < 100000; ++i) sink = sink + i;
  uint32_t second = t.Stop();
  EXPECT_GT(second, first);
  EXPECT_EQ(t.GetElapsed(), second);
  // A span of more than 2^32 cycles keeps its low 32 bits.
  t.start -= (uint64_t{1} << 32);
  uint32_t wrapped = t.Stop();
  // Moving start back by 2^32 leaves the low 32 bits unchanged, so the difference is just the time
  // since the previous Stop. Unsigned subtraction keeps it right even if the low bits wrapped in
  // between.
  EXPECT_LT(wrapped - second, 0x80000000u);
}

}  // namespace
