/*
 * Checks that a file named to StartFileReadAhead comes back from TakeReadAheadFile byte for byte,
 * and that a CImage loads the same with a read-ahead as without. Each case writes files below dir,
 * starts a read-ahead with a list of names and then takes by name, either directly or by
 * constructing a CImage. The read-ahead and ModFolder both outlive a case, so TearDown ends the
 * one and empties the other.
 */
#include "engine/FileReadAhead.h"

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestSupport.h"
#include "core/DataPath.h"
#include "engine/CImage.h"

using namespace enginetest;

namespace {

class FileReadAheadTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    std::strcpy(ModFolder, "");
    WriteDummyPicture();
  }
  void TearDown() override {
    EndFileReadAhead();
    std::strcpy(ModFolder, "");
    DisplayFixture::TearDown();
  }

  static std::vector<uint8_t> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bits = 24;
    s.pixelData = Rows24(w, h, r, g, b);
    return MakeBmp(s);
  }

  // Each row is reached through the pitch, so padding at the row ends never enters a comparison.
  // Pixels are read as two bytes, which needs a 16-bit surface.
  static std::vector<uint16_t> Pixels(const CImage& image) {
    std::vector<uint16_t> out;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        out.push_back(reinterpret_cast<const uint16_t*>(image.surface + size_t(y) * image.pitch)[x]);
    return out;
  }
};

TEST_F(FileReadAheadTest, AFileReadAheadIsHandedOverWholeOnce) {
  const std::vector<uint8_t> bytes = Picture(7, 3, 1, 2, 3);
  WriteFile(dir / "gfx" / "one.bmp", bytes);
  // The file was written as gfx/one.bmp, so the capitals and the backslash must be resolved on the
  // way to it.
  StartFileReadAhead({"GFX\\One.bmp"});
  FileBytes taken;
  ASSERT_TRUE(TakeReadAheadFile("GFX\\One.bmp", taken));
  EXPECT_EQ(taken, bytes);
  // A second load of the same name reads the file itself.
  EXPECT_FALSE(TakeReadAheadFile("GFX\\One.bmp", taken));
  // Only the name as the step gives it is looked for.
  StartFileReadAhead({"GFX\\One.bmp"});
  // A take under another spelling fails without using up the entry, which the next line still
  // gets.
  EXPECT_FALSE(TakeReadAheadFile("gfx\\one.bmp", taken));
  EXPECT_TRUE(TakeReadAheadFile("GFX\\One.bmp", taken));
}

TEST_F(FileReadAheadTest, WhatCannotBeReadWholeIsLeftToTheStep) {
  std::filesystem::create_directories(dir / "gfx" / "folder.bmp");
  WriteFile(dir / "gfx" / "empty.bmp", {});
  StartFileReadAhead({"gfx\\missing.bmp", "gfx\\folder.bmp", "..\\outside.bmp", "gfx\\empty.bmp"});
  // Starts with three bytes in it, so that the empty file below can show that a take replaces what
  // was there.
  FileBytes taken{1, 2, 3};
  EXPECT_FALSE(TakeReadAheadFile("gfx\\missing.bmp", taken));
  EXPECT_FALSE(TakeReadAheadFile("gfx\\folder.bmp", taken));
  EXPECT_FALSE(TakeReadAheadFile("..\\outside.bmp", taken));
  EXPECT_FALSE(TakeReadAheadFile("gfx\\never_named.bmp", taken));
  // An empty file is read whole, as the step would.
  EXPECT_TRUE(TakeReadAheadFile("gfx\\empty.bmp", taken));
  EXPECT_TRUE(taken.empty());
  // Once ended, nothing is handed over.
  StartFileReadAhead({"gfx\\empty.bmp"});
  EndFileReadAhead();
  EXPECT_FALSE(TakeReadAheadFile("gfx\\empty.bmp", taken));
}

TEST_F(FileReadAheadTest, TheModFolderIsReadFirstAsTheStepWould) {
  WriteFile(dir / "gfx" / "bg.bmp", Picture(4, 2, 10, 10, 10));
  const std::vector<uint8_t> modded = Picture(4, 2, 200, 100, 50);
  WriteFile(dir / "mymod" / "gfx" / "bg.bmp", modded);
  // Must be set before the read-ahead starts, since the folder decides which of the two files is
  // read. Both pictures have the same size, so only their colours tell them apart.
  std::strcpy(ModFolder, "mymod");
  StartFileReadAhead({"gfx\\bg.bmp"});
  FileBytes taken;
  ASSERT_TRUE(TakeReadAheadFile("gfx\\bg.bmp", taken));
  EXPECT_EQ(taken, modded);
}

// A picture loaded from bytes read ahead is the picture loaded without; a faulty file is
// still refused by the loading step, which falls back to the dummy picture as always.
TEST_F(FileReadAheadTest, PicturesReadAheadLoadAsWithout) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool good;
  };
  std::vector<uint8_t> cut = Picture(9, 4, 40, 80, 120);
  // Nine pixels take 27 bytes, padded to 28, so four rows hold 112. Dropping 10 leaves the last
  // stored row with 18.
  cut.resize(cut.size() - 10);
  const Case cases[] = {
      {"gfx\\good.bmp", Picture(9, 4, 40, 80, 120), true},
      {"gfx\\cut.bmp", cut, false},
      {"gfx\\garbage.bmp", {'B', 'M', 1, 2, 3}, false},
      {"gfx\\absent.bmp", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropping the first four characters takes off the folder and its backslash. A case without
    // bytes writes nothing, so absent.bmp really is missing.
    if (!c.bytes.empty()) WriteFile(dir / "gfx" / (std::string(c.name).substr(4)), c.bytes);
    // Loaded before any read-ahead is started, so this picture comes from the file itself and
    // serves as the reference.
    CImage plain(c.name, kMemorySystem);
    StartFileReadAhead({c.name});
    CImage ahead(c.name, kMemorySystem);
    EndFileReadAhead();
    EXPECT_STREQ(ahead.path, plain.path);
    EXPECT_STREQ(ahead.path, c.good ? c.name : "gfx\\dummy.bmp");
    EXPECT_EQ(ahead.width, plain.width);
    EXPECT_EQ(ahead.height, plain.height);
    EXPECT_EQ(Pixels(ahead), Pixels(plain));
  }
}

}  // namespace
