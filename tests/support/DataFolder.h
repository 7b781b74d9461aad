#pragma once
// A data folder the whole program can start in: the sample data's folders linked, its
// top-level files copied (start-up writes beside them), and an adjacency table of the
// right size when the sample data has none yet.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qortest {

// The size of map\adjacent.tbl that lets start-up go on.
inline constexpr uint32_t kDataFolderAdjacencySize = 188756;

inline void MakeDataFolder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path sample(QOR_TEST_DATA_DIR);
  for (const auto& entry : fs::directory_iterator(sample)) {
    const fs::path target = root / entry.path().filename();
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), target);
    else if (entry.path().filename().string()[0] != '.')
      fs::copy_file(entry.path(), target);
  }
  if (!fs::exists(sample / "map" / "adjacent.tbl")) {
    if (fs::is_symlink(root / "map")) fs::remove(root / "map");
    fs::create_directories(root / "map");
    std::ofstream(root / "map" / "adjacent.tbl", std::ios::binary) << std::string(kDataFolderAdjacencySize, '\0');
  }
}

}  // namespace qortest
