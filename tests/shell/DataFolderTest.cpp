// The private data folders the program's tests run in never write into the sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of its statement, so the bytes can be read back as soon
// as this returns.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Links two sample folders into a root and asks for private files below it. For "a/b/new.txt",
// root/a and root/a/b must turn into real folders, while their other entries stay links into the
// sample.
TEST(DataFolderTest, PrivateDataFileUnlinksOnlyTheWayToTheFile) {
  const fs::path sample = qortest::FreshDir(".sample"), root = qortest::FreshDir(".root");
  Write(sample / "a" / "b" / "kept.txt", "sample");
  Write(sample / "a" / "other" / "x.txt", "x");
  Write(sample / "c" / "y.txt", "y");
  fs::create_directory_symlink(sample / "a", root / "a");
  fs::create_directory_symlink(sample / "c", root / "c");

  struct Case {
    const char* rel;
  } cases[] = {{"a/b/new.txt"}, {"a/b/kept.txt"}, {"a/fresh/deep/z.txt"}, {"top.txt"}};
  // The cases share one root, so later ones meet folders that earlier ones have already unlinked.
  // "top.txt" has no folder on its way at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    const fs::path file = qortest::PrivateDataFile(root, c.rel);
    EXPECT_EQ(file, root / c.rel);
    Write(file, "private");
    EXPECT_EQ(ReadAll(root / c.rel), "private");
  }
  // The private copy now reads "private"; the sample's file must have kept its own text.
  EXPECT_EQ(ReadAll(sample / "a" / "b" / "kept.txt"), "sample");
  EXPECT_FALSE(fs::exists(sample / "a" / "b" / "new.txt"));
  EXPECT_FALSE(fs::exists(sample / "a" / "fresh"));
  // What was not on the way stays linked and readable.
  EXPECT_TRUE(fs::is_symlink(root / "a" / "other"));
  EXPECT_EQ(ReadAll(root / "a" / "other" / "x.txt"), "x");
  EXPECT_TRUE(fs::is_symlink(root / "c"));
  EXPECT_FALSE(fs::is_symlink(root / "a"));
  EXPECT_FALSE(fs::is_symlink(root / "a" / "b"));
}

TEST(DataFolderTest, TheFoldersTheProgramWritesAreItsOwnCopies) {
  const fs::path sample(QOR_TEST_DATA_DIR);
  if (!fs::exists(sample / "scenarios")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir();
  qortest::MakeDataFolder(root);
  for (const fs::path& rel : {fs::path("scenarios") / "save games", fs::path("gfx") / "skins" / "qel"}) {
    SCOPED_TRACE(rel.string());
    const fs::path own = root / rel;
    ASSERT_TRUE(fs::is_directory(own));
    // Checks each level from the folder up to the root, because one link anywhere on the way would
    // carry writes into the sample.
    for (fs::path at = own; at != root; at = at.parent_path()) EXPECT_FALSE(fs::is_symlink(at)) << at;
    // The sample may lack the folder, and then there is nothing to compare. Copies are compared by
    // size, not by content.
    if (fs::is_directory(sample / rel))
      for (const auto& entry : fs::directory_iterator(sample / rel)) {
        EXPECT_FALSE(fs::is_symlink(own / entry.path().filename())) << entry.path();
        EXPECT_EQ(fs::file_size(own / entry.path().filename()), fs::file_size(entry.path())) << entry.path();
      }
    Write(own / "written by a test.kqg", "x");
    EXPECT_FALSE(fs::exists(sample / rel / "written by a test.kqg"));
  }
  // The scenarios stay readable beside it.
  EXPECT_EQ(fs::file_size(root / "scenarios" / "1936.kqg"), fs::file_size(sample / "scenarios" / "1936.kqg"));
}

}  // namespace
