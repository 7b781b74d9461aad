// The computer opponent lends CreateCountry its classes for controller kinds 0, 4 and 5.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "../core/DataDirFixture.h"
#include "ai/AICountry.h"
#include "ai/AISeams.h"
#include "country/Country.h"
#include "engine/Palette.h"
#include "events/SessionState.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"

namespace {

// Makes country 3 through CreateCountry under each controller kind, as network client or not, and
// checks the class that comes out and whether it counts as computer-run. The seams are installed
// for the first test and put in and taken out again before the second, which expects plain
// countries for kinds 0, 4 and 5. Both tests swap the session's network callback for one that
// returns this object, so writing to it changes what the session sees.
NetworkFacts g_network;

class AICountryMakersTest : public qortest::DataDirTest {};

TEST_F(AICountryMakersTest, ClassByControllerKindAndAuthority) {
  struct Case {
    uint32_t kind;
    bool client;  // a network client has no authority
    const std::type_info& made;
    bool computer;
  } const cases[] = {
      {0, false, typeid(AICountry), true},          {0, true, typeid(Country), false},
      {1, false, typeid(Country), false},           {2, false, typeid(Country), false},
      {4, false, typeid(CountryVariant4), false},   {4, true, typeid(CountryVariant4), false},
      {5, false, typeid(AICountryVariant5), true},  {7, false, typeid(Country), false},
  };
  // The plus turns the captureless lambda into a plain function pointer, so ScopedValue gets a
  // pointer and not a closure type.
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  ScopedSeams seams(InstallAISeams, RemoveAISeams);
  for (const Case& c : cases) {
    g_network = {c.client, false, c.client ? 2u : 0u};
    ScopedValue kind(CountryControllerTable[3], c.kind);
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), c.made) << c.kind << " client " << c.client;
    EXPECT_EQ(made->IsComputerControlled(), c.computer) << c.kind;
    // CreateCountry also files the country in its slot of the table; the unique_ptr deletes it
    // before the next case makes another.
    EXPECT_EQ(CountryTable[3], made.get());
  }
  DeleteAllPalettes();
}

TEST_F(AICountryMakersTest, RemovedSeamsLeavePlainCountries) {
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  g_network = {};
  { ScopedSeams seams(InstallAISeams, RemoveAISeams); }
  for (uint32_t kind : {0u, 4u, 5u}) {
    ScopedValue slot(CountryControllerTable[3], kind);
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(Country)) << kind;
  }
  DeleteAllPalettes();
}

}  // namespace
