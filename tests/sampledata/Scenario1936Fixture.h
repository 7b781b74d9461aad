#pragma once
// The 1936 scenario of the sample folder, ready to be read through the game's readers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SampleFolderTest.h"
#include "core/ExcelFile.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Palette.h"
#include "events/GameTimer.h"
#include "military/GameLists.h"
#include "scenario/ScenarioReader.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace sampletest {

[[noreturn]] inline void Throw(const char* message) { throw std::runtime_error(message); }

class Scenario1936 : public SampleFolderTest {
 protected:
  void SetUp() override {
    SampleFolderTest::SetUp();
    SetParseErrorExit(sampletest::Throw);
    timer.SetDate(GameDate(0, 0, 0, 1936));
    CreateProvinceArray();
    ClearGeographyLists();
    ExcelFile table("db\\province.csv");
    table.SkipLines(1);
    for (uint32_t r = 0; r < kProvinceCount; ++r) {
      GetProvince(r)->Reset();
      ASSERT_TRUE(GetProvince(r)->ReadTableRow(table, r == 0, r)) << r;
    }
  }
  void TearDown() override {
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    // The units are not their countries' to delete yet.
    DeleteAllUnits();
    for (Country*& c : CountryTable) {
      delete c;
      c = nullptr;
    }
    ClearCountryTable();
    DeleteAllPalettes();  // the countries' shared palettes
    DestroyIdRegistries();
    DestroyProvinceArray();
    SetParseErrorExit(nullptr);
    SampleFolderTest::TearDown();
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
};

}  // namespace sampletest
