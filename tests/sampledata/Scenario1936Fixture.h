#pragma once
// The 1936 scenario of the sample folder, ready to be read through the game's readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "SampleFolderTest.h"
#include "core/ExcelFile.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "data/UnitModelFiles.h"
#include "engine/Palette.h"
#include "events/GameTimer.h"
#include "military/GameLists.h"
#include "scenario/ScenarioReader.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace sampletest {

[[noreturn]] inline void Throw(const char* message) { throw std::runtime_error(message); }

// A data folder that holds the sample's files through links but a copy of its scenarios
// folder, so a test may write saves without touching the generated folder.
inline std::filesystem::path PrivateScenariosRoot(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path data = QOR_TEST_DATA_DIR;
  const fs::path root = fs::path(QOR_TEST_BINARY_DIR) / "tmp" / (name + "." + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "scenarios");
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename() != "scenarios") fs::create_directory_symlink(e.path(), root / e.path().filename());
  for (const auto& e : fs::directory_iterator(data / "scenarios"))
    fs::copy(e.path(), root / "scenarios" / e.path().filename(), fs::copy_options::recursive);
  return root;
}

class Scenario1936 : public SampleFolderTest {
 protected:
  void SetUp() override {
    SampleFolderTest::SetUp();
    SetParseErrorExit(sampletest::Throw);
    timer.SetDate(GameDate(0, 0, 0, 1936));
    ReadProvinceTable();
  }
  void TearDown() override {
    ClearWorld();
    SetParseErrorExit(nullptr);
    SampleFolderTest::TearDown();
  }
  // The provinces as the database has them, before a game is read.
  void ReadProvinceTable() {
    CreateProvinceArray();
    ClearGeographyLists();
    ExcelFile table("db\\province.csv");
    table.SkipLines(1);
    for (uint32_t r = 0; r < kProvinceCount; ++r) {
      GetProvince(r)->Reset();
      ASSERT_TRUE(GetProvince(r)->ReadTableRow(table, r == 0, r)) << r;
    }
  }
  // Everything a game read made, gone.
  void ClearWorld() {
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    // The units are not their countries' to delete yet.
    DeleteAllUnits();
    // The ships sunk in the game's battles.
    ClearSunkShips();
    for (Country*& c : CountryTable) {
      delete c;
      c = nullptr;
    }
    ClearCountryTable();
    DeleteAllPalettes();  // the countries' shared palettes
    DestroyIdRegistries();
    DestroyProvinceArray();
  }
  void Read(const char* path) {
    ScriptFile file(path, "r");
    ASSERT_TRUE(file.IsOpen()) << path;
    ScenarioReader reader(&file);
    ASSERT_EQ(ReadWholeScenarioFile(reader), 0) << path;
    ASSERT_TRUE(prompts.empty()) << path << ": " << prompts.front();
  }
  Country* Tagged(const char* tag) { return CountryTable[FindCountryByTag(tag)]; }

  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  // A test that loads the database fills the program's difficulty table: it is put back.
  ScopedValue<DifficultyTable> difficulty{TheDifficultyTable};
};

// The scenario read with its load tables, control areas and supply links, as a game starts.
class StartedScenario1936 : public Scenario1936 {
 protected:
  void Start() {
    // The province graph, from the map's tables.
    map = std::make_unique<Map>();
    ASSERT_TRUE(map->ReloadProvinces());
    // The static database's unit models, which the scenario's divisions take their values from.
    LoadUnitModelFiles();
    // A game reads the technology database before the scenario, into the registries it has
    // just made: a country's known technologies that are not found there leave its list as the
    // scenario is read.
    if (withTechnologies) {
      InitIdRegistries(kNullId, 0);
      ReadTechnologyFiles();
    }
    Read("scenarios\\1936.kqg");
    ReadGameLoadTables();
    ASSERT_TRUE(prompts.empty()) << prompts.front();
    BuildControlAreas();
    areasBuilt = true;
    for (uint32_t id = 1; id < kProvinceCount; ++id) GetProvince(id)->UpdateSupplyLink();
  }
  void TearDown() override {
    if (areasBuilt) DestroyControlAreas();
    Scenario1936::TearDown();
    Globals::ClearUnitModels();
    map.reset();
  }
  std::unique_ptr<Map> map;
  // Set before SetUp by tests whose countries need their technologies.
  bool withTechnologies = false;
  bool areasBuilt = false;
};

}  // namespace sampletest
