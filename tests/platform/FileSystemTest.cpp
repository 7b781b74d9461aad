#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace
