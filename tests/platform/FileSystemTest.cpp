#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;

namespace {

TEST(FileSystemTest, FoundEntriesCarryTheirAttributesInNameOrder) {
  const fs::path root = qortest::FreshDir();
  fs::create_directories(root / "Saves" / "Old");
  fs::create_directories(root / "Saves" / ".cache");
  std::ofstream(root / "Saves" / "beta.kqg") << "b";
  std::ofstream(root / "Saves" / "Alpha.KQG") << "a";
  std::ofstream(root / "Saves" / ".secret.kqg") << "s";
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();

  struct Expect {
    std::string name;
    uint32_t attributes;
  };
  const std::vector<Expect> all = {
      {".cache", platform::kFileAttributeDirectory | platform::kFileAttributeHidden},
      {".secret.kqg", platform::kFileAttributeHidden},
      {"Alpha.KQG", platform::kFileAttributeArchive},
      {"beta.kqg", platform::kFileAttributeArchive},
      {"Old", platform::kFileAttributeDirectory},
  };
  const auto found = platform::FindFiles("saves\\*.*");
  ASSERT_EQ(found.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(found[i].name, all[i].name);
    EXPECT_EQ(found[i].attributes, all[i].attributes) << all[i].name;
  }
  EXPECT_EQ(platform::FindMatchingFiles("SAVES\\*.kqg"),
            (std::vector<std::string>{".secret.kqg", "Alpha.KQG", "beta.kqg"}));
  EXPECT_TRUE(platform::FindFiles("saves\\..\\..\\*.*").empty());
  EXPECT_TRUE(platform::FindFiles("missing\\*.*").empty());
}

// A mapped data file holds the file's bytes, found like every data path (any case, either
// separator, confined to the data folder); what is no readable plain file is not open.
TEST(FileSystemTest, MappedFilesHoldTheFileBytes) {
  const fs::path root = qortest::FreshDir();
  fs::create_directories(root / "Map" / "Folder.tbl");
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7 + (i >> 8)));
  std::ofstream(root / "Map" / "Levels.TBL", std::ios::binary) << bytes;
  std::ofstream(root / "Map" / "empty.tbl", std::ios::binary).flush();
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();

  platform::MappedDataFile file("map\\levels.tbl");
  ASSERT_TRUE(file.IsOpen());
  ASSERT_EQ(file.Size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), bytes);
  // Moving hands the bytes over; the moved-from file is closed.
  platform::MappedDataFile moved;
  moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(moved.Size(), bytes.size());
  EXPECT_EQ(moved.Data()[69999], static_cast<uint8_t>(bytes[69999]));

  const platform::MappedDataFile empty("MAP/EMPTY.TBL");
  EXPECT_TRUE(empty.IsOpen());
  EXPECT_EQ(empty.Size(), 0u);
  for (const char* path : {"map\\missing.tbl", "map\\folder.tbl", "..\\outside.tbl", ""}) {
    const platform::MappedDataFile none(path);
    EXPECT_FALSE(none.IsOpen()) << path;
    EXPECT_EQ(none.Size(), 0u) << path;
  }
}

// A file replaced by another holds the new bytes under its name at once, whether or not it
// existed; a failed replacement leaves both files as they were.
TEST(FileSystemTest, ReplacingAFileLeavesTheNewBytesUnderItsName) {
  const fs::path root = qortest::FreshDir();
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string old(100000, 'o');
  std::ofstream(root / "game.kqg", std::ios::binary) << old;
  std::ofstream(root / "game.kqg.tmp", std::ios::binary) << "new";
  ASSERT_TRUE(platform::ReplaceHostFile((root / "game.kqg.tmp").string(), (root / "game.kqg").string()));
  EXPECT_EQ(read(root / "game.kqg"), "new");
  EXPECT_FALSE(fs::exists(root / "game.kqg.tmp"));
  // Again at once, while the last old file may still be released.
  std::ofstream(root / "game.kqg.tmp", std::ios::binary) << "newer";
  ASSERT_TRUE(platform::ReplaceHostFile((root / "game.kqg.tmp").string(), (root / "game.kqg").string()));
  EXPECT_EQ(read(root / "game.kqg"), "newer");

  std::ofstream(root / "first.tmp", std::ios::binary) << "first";
  ASSERT_TRUE(platform::ReplaceHostFile((root / "first.tmp").string(), (root / "first.kqg").string()));
  EXPECT_EQ(read(root / "first.kqg"), "first");

  // A pipe of the target's name is replaced too, without waiting for a writer.
  ASSERT_EQ(mkfifo((root / "pipe.kqg").c_str(), 0600), 0);
  std::ofstream(root / "pipe.tmp", std::ios::binary) << "piped";
  ASSERT_TRUE(platform::ReplaceHostFile((root / "pipe.tmp").string(), (root / "pipe.kqg").string()));
  EXPECT_EQ(read(root / "pipe.kqg"), "piped");

  EXPECT_FALSE(platform::ReplaceHostFile((root / "missing.tmp").string(), (root / "game.kqg").string()));
  EXPECT_EQ(read(root / "game.kqg"), "newer");
  std::ofstream(root / "kept.tmp", std::ios::binary) << "kept";
  EXPECT_FALSE(platform::ReplaceHostFile((root / "kept.tmp").string(), (root / "no" / "such.kqg").string()));
  EXPECT_EQ(read(root / "kept.tmp"), "kept");
}

}  // namespace
