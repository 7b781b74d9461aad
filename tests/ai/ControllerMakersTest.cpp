// The computer opponent lends CreateCountry its controllers for kinds 0, 4 and 5; the country
// made is always a plain one.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "../core/DataDirFixture.h"
#include "ai/AISeams.h"
#include "ai/ComputerLeader.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "engine/Palette.h"
#include "events/SessionState.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"

namespace {

NetworkFacts g_network;

class ControllerMakersTest : public qortest::DataDirTest {};

TEST_F(ControllerMakersTest, ControllerByKindAndAuthority) {
  struct Case {
    uint32_t kind;
    bool client;                       // a network client has no authority
    const std::type_info* controller;  // null for none
    bool computer;
  } const cases[] = {
      {0, false, &typeid(ComputerLeader), true}, {0, true, nullptr, false},
      {1, false, nullptr, false},                {2, false, nullptr, false},
      {4, false, &typeid(RebelLeader), false},   {4, true, &typeid(RebelLeader), false},
      {5, false, &typeid(InvaderLeader), true},  {7, false, nullptr, false},
  };
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  ScopedSeams seams(InstallAISeams, RemoveAISeams);
  for (const Case& c : cases) {
    g_network = {c.client, false, c.client ? 2u : 0u};
    ScopedValue kind(CountryControllerTable[3], c.kind);
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(Country)) << c.kind << " client " << c.client;
    const CountryController* controller = made->GetCountryController();
    if (c.controller) {
      ASSERT_NE(controller, nullptr) << c.kind << " client " << c.client;
      EXPECT_EQ(typeid(*controller), *c.controller) << c.kind << " client " << c.client;
      EXPECT_EQ(&controller->GetCountry(), made.get());
    } else {
      EXPECT_EQ(controller, nullptr) << c.kind << " client " << c.client;
    }
    EXPECT_EQ(made->IsComputerControlled(), c.computer) << c.kind;
    EXPECT_EQ(ComputerLeader::Of(made.get()) != nullptr, c.computer) << c.kind;
    EXPECT_EQ(CountryTable[3], made.get());
  }
  DeleteAllPalettes();
}

TEST_F(ControllerMakersTest, RemovedSeamsLeaveCountriesWithoutController) {
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  g_network = {};
  { ScopedSeams seams(InstallAISeams, RemoveAISeams); }
  for (uint32_t kind : {0u, 4u, 5u}) {
    ScopedValue slot(CountryControllerTable[3], kind);
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(Country)) << kind;
    EXPECT_EQ(made->GetCountryController(), nullptr) << kind;
  }
  DeleteAllPalettes();
}

}  // namespace
