#pragma once
// The sample data folder as a test's data root, without letting the game's own files reach it:
// a folder of this process under tmp/ whose entries link to the sample's. The logs the game
// appends beside its data (savedebug.txt, history.txt, invasions.txt) are then written into this
// folder, not into the generated sample, which a parallel test compares with a fresh generation;
// logs a game run left in the sample folder are not linked, or every test would write into one
// file that the others read and empty.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qortest {

// The game's logs, which a game run writes beside its data.
inline bool IsGameLog(const std::filesystem::path& name) {
  return name == "savedebug.txt" || name == "history.txt" || name == "invasions.txt";
}

// The folder made anew with entries that link to the sample's, the game's logs left out.
inline void LinkSampleFolder(const std::filesystem::path& at) {
  namespace fs = std::filesystem;
  const fs::path sample(QOR_TEST_DATA_DIR);
  fs::remove_all(at);
  fs::create_directories(at);
  std::error_code ec;
  for (fs::directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path link = at / it->path().filename();
    if (it->is_directory())
      fs::create_directory_symlink(it->path(), link);
    else if (!IsGameLog(it->path().filename()))
      fs::create_symlink(it->path(), link);
  }
}

inline const std::string& SampleDataRoot() {
  static const std::string root = [] {
    const std::filesystem::path at =
        std::filesystem::path(QOR_TEST_BINARY_DIR) / "tmp" / ("SampleData." + std::to_string(::getpid()));
    LinkSampleFolder(at);
    return (at / "").string();
  }();
  return root;
}

}  // namespace qortest
