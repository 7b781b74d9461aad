#pragma once
// A data folder the whole program can start in: the sample data's folders linked, its
// top-level files copied (start-up writes beside them), and an adjacency table of the
// right size when the sample data has none yet. Nothing written into it reaches the
// generated sample folder: the folders the program saves into are the test's own, and
// PrivateDataFile unlinks the way to any other file a test writes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qortest {

// The size of map\adjacent.tbl that lets start-up go on.
inline constexpr uint32_t kDataFolderAdjacencySize = 188756;

// Replaces every linked folder on the way from root to root/rel with a real folder whose
// entries link to the linked one's, and removes a link at root/rel itself, so that what is
// then written at root/rel stays in root. Returns root/rel.
inline std::filesystem::path PrivateDataFile(const std::filesystem::path& root,
                                             const std::filesystem::path& rel) {
  namespace fs = std::filesystem;
  fs::path at = root;
  for (auto part = rel.begin(); part != rel.end(); ++part) {
    at /= *part;
    if (!fs::is_symlink(at)) continue;
    const bool last = std::next(part) == rel.end();
    const fs::path target = fs::read_symlink(at);
    fs::remove(at);
    if (last || !fs::is_directory(target)) break;
    fs::create_directory(at);
    for (const auto& entry : fs::directory_iterator(target)) {
      const fs::path link = at / entry.path().filename();
      if (entry.is_directory())
        fs::create_directory_symlink(entry.path(), link);
      else
        fs::create_symlink(entry.path(), link);
    }
  }
  return root / rel;
}

// A copy of root/rel's folder with copied files, where the program writes files of its own.
inline void PrivateDataFolder(const std::filesystem::path& root, const std::filesystem::path& rel) {
  namespace fs = std::filesystem;
  const fs::path folder = PrivateDataFile(root, rel);
  const fs::path sample = fs::path(QOR_TEST_DATA_DIR) / rel;
  fs::create_directories(folder);
  if (fs::is_directory(sample))
    fs::copy(sample, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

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
  // The program saves its games here, and start-up writes a file here and in the skin.
  PrivateDataFolder(root, fs::path("scenarios") / "save games");
  PrivateDataFolder(root, fs::path("gfx") / "skins" / "qel");
  if (!fs::exists(sample / "map" / "adjacent.tbl")) {
    if (fs::is_symlink(root / "map")) fs::remove(root / "map");
    fs::create_directories(root / "map");
    std::ofstream(root / "map" / "adjacent.tbl", std::ios::binary) << std::string(kDataFolderAdjacencySize, '\0');
  }
}

}  // namespace qortest
