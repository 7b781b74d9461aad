#pragma once
// The generated sample folder, copied into a temporary folder for tests that save.
#include <filesystem>
#include <string>

#include "EditorTestUtil.h"

namespace edtest {

inline const std::filesystem::path kSample = QOR_TEST_DATA_DIR;

// The world tables, map boxes, texts and trees the editor's models read.
inline const char* const kModelFiles[] = {
    "config/world_names.csv",        "db/country.csv",           "db/province.csv",
    "config/province_names.csv",     "config/zuzuziredev.csv",   "map/boundbox.tbl",
    "config/tech_names.csv",         "db/tech/infantry_tech.txt", "db/tech/armor_tech.txt",
    "db/tech/aircraft_tech.txt",     "db/tech/naval_tech.txt",   "db/tech/industry_tech.txt",
    "db/tech/secret_weapons_tech.txt", "db/tech/land_doctrines_tech.txt", "db/tech/naval_doctrines_tech.txt",
    "db/tech/air_doctrines_tech.txt"};

inline std::filesystem::path CopySample(const std::string& tag = "") {
  const auto dir = qortest::FreshDir(tag);
  for (const char* f : kModelFiles) {
    std::filesystem::create_directories((dir / f).parent_path());
    std::filesystem::copy_file(kSample / f, dir / f);
  }
  return dir;
}

}  // namespace edtest
