#pragma once
// The sample data folder as a test's data root, without letting the game's own files reach it:
// a folder of this process under tmp/ whose entries link to the sample's. The logs the game
// appends beside its data (savedebug.txt, history.txt) are then written into this folder, not
// into the generated sample, which a parallel test compares with a fresh generation.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qortest {

inline const std::string& SampleDataRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    const fs::path sample(QOR_TEST_DATA_DIR);
    const fs::path at = fs::path(QOR_TEST_BINARY_DIR) / "tmp" / ("SampleData." + std::to_string(::getpid()));
    fs::remove_all(at);
    fs::create_directories(at);
    std::error_code ec;
    for (fs::directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path link = at / it->path().filename();
      if (it->is_directory())
        fs::create_directory_symlink(it->path(), link);
      else
        fs::create_symlink(it->path(), link);
    }
    return (at / "").string();
  }();
  return root;
}

}  // namespace qortest
