#include "shell/VersionBlock.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "core/DataDirFixture.h"
#include "support/ScopedService.h"

namespace {

// Each test starts from an empty version block; the program's own comes back after it.
class VersionBlockTest : public qortest::DataDirTest {
 protected:
  ScopedValue<VersionBlock> block{TheVersionBlock, VersionBlock()};
};

TEST_F(VersionBlockTest, NoDataFilesGiveAAAA) {
  ComputeDataChecksum();
  EXPECT_EQ(TheVersionBlock.version, 60405u);
  EXPECT_EQ(TheVersionBlock.dataSum, 0);
  EXPECT_STREQ(TheVersionBlock.text, "Kelvast Sarnith v 1.2 (AAAA)");
}

TEST_F(VersionBlockTest, SumsEveryListedFileWithBytesUnsigned) {
  Put("db/misc.txt", "abc");                               // 294
  Put("Map/ADJACENT.tbl", std::string("\xff\x80\x01", 3));  // 255 + 128 + 1 = 384
  Put("db/unlisted.txt", "zzzz");
  EXPECT_EQ(DataFileSum("db\\misc.txt"), 294);
  EXPECT_EQ(DataFileSum("map\\adjacent.tbl"), 384);
  EXPECT_EQ(DataFileSum("db\\missing.txt"), 0);
  ComputeDataChecksum();
  EXPECT_EQ(TheVersionBlock.dataSum, 294 + 384);
}

// Every listed file counts once, whatever reads it, and files larger than one read count whole.
TEST_F(VersionBlockTest, EveryListedFileCountsOnceAndWhole) {
  uint32_t expected = 0;
  for (int i = 0; i < kChecksumFileCount; ++i) {
    std::string path = kChecksumFiles[i];
    for (char& c : path)
      if (c == '\\') c = '/';
    // Sizes from a few bytes to several read buffers.
    const std::string bytes(static_cast<size_t>(i * i * 11 + i + 1), static_cast<char>(0x80 + i));
    Put(path, bytes);
    expected += static_cast<uint32_t>(bytes.size()) * static_cast<uint8_t>(0x80 + i);
  }
  ComputeDataChecksum();
  EXPECT_EQ(static_cast<uint32_t>(TheVersionBlock.dataSum), expected);
}

TEST_F(VersionBlockTest, LettersOfASum) {
  struct Case {
    int32_t sum;
    const char* letters;
  };
  for (const Case& c : {Case{0, "AAAA"}, Case{294, "ISBA"}, Case{25, "ZBAA"}, Case{26, "ABAA"},
                        // Negative sums: arithmetic shift, remainder taken as its absolute value.
                        Case{-1, "BBBB"}, Case{-294, "ITCB"}}) {
    char out[5];
    DataSumLetters(c.sum, out);
    EXPECT_STREQ(out, c.letters) << c.sum;
  }
  Put("db/misc.txt", "abc");
  ComputeDataChecksum();
  EXPECT_STREQ(TheVersionBlock.text, "Kelvast Sarnith v 1.2 (ISBA)");
}

TEST_F(VersionBlockTest, ModFolderFileReplacesThePlainFile) {
  Put("db/misc.txt", "abc");
  Put("mymod/db/misc.txt", "a");
  SetMod("mymod");
  EXPECT_EQ(DataFileSum("db\\misc.txt"), 97);
  EXPECT_EQ(DataFileSum("db\\country.csv"), 0);
  Put("db/country.csv", "b");
  EXPECT_EQ(DataFileSum("db\\country.csv"), 98);  // not in the mod: the plain file
}

TEST_F(VersionBlockTest, ListHoldsEightyThreeDistinctFiles) {
  std::set<std::string> names(std::begin(kChecksumFiles), std::end(kChecksumFiles));
  EXPECT_EQ(names.size(), 83u);
  EXPECT_STREQ(kChecksumFiles[0], "db\\building_costs.txt");
  EXPECT_STREQ(kChecksumFiles[82], "map\\adjacent.tbl");
}

}  // namespace
