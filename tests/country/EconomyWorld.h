#pragma once
// The hand-made map of the area tests with the misc table's economy values of the sample
// folder, for the economy tests of a country.
#include "../world/AreaWorld.h"
#include "core/Identity.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "support/ScopedService.h"

namespace countrytest {

class EconomyWorld : public worldtest::AreaWorld {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    AreaWorld::SetUp();
    static const float kEconomy[] = {1.0f, 1.0f, 1.0f,  0.25f, 0.5f, 0.1f,  0.8f, 0.5f, 1.0f,  0.5f,  0.75f,
                                     0.5f, 0.25f, 0.05f, 1.5f, 0.5f, 1.0f, 0.02f, 0.005f, 0.5f, 1.5f};
    for (size_t i = 0; i < sizeof kEconomy / sizeof kEconomy[0]; ++i) globals.economyValues[i] = kEconomy[i];
    globals.economyValues[30] = 0.5f;
  }
  void TearDown() override {
    AreaWorld::TearDown();
    DestroyIdRegistries();
  }
  // A test that builds several worlds starts each afresh.
  void Restart() {
    TearDown();
    SetUp();
    graph.clear();
  }

  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  ScopedValue<GameRuleSwitches> rules{GameRules};
  ScopedValue<uint32_t> controllers[3] = {ScopedValue<uint32_t>(CountryControllerTable[1]),
                                          ScopedValue<uint32_t>(CountryControllerTable[2]),
                                          ScopedValue<uint32_t>(CountryControllerTable[3])};
};

}  // namespace countrytest
