#include "ai/AISeams.h"

#include "ai/AICountry.h"
#include "country/AIEventRouter.h"
#include "country/CountryFactory.h"
#include "events/EventRouting.h"
#include "events/SessionState.h"

namespace {

// Only the machine with authority runs the computer's countries; the others keep a plain one.
Country* MakeComputerCountry(uint32_t index) { return IsAuthority() ? new AICountry(index) : nullptr; }
Country* MakeRebels(uint32_t index) { return new CountryVariant4(index); }
Country* MakeVariant5(uint32_t index) { return new AICountryVariant5(index); }

}  // namespace

void InstallAISeams() {
  SetGameStartedStep(GameStartedStep::ReplayWars, AIEventRouter::ReplayWars);
  InstallCountryMaker(0, MakeComputerCountry);
  InstallCountryMaker(4, MakeRebels);
  InstallCountryMaker(5, MakeVariant5);
}

void RemoveAISeams() {
  InstallCountryMaker(5, nullptr);
  InstallCountryMaker(4, nullptr);
  InstallCountryMaker(0, nullptr);
  SetGameStartedStep(GameStartedStep::ReplayWars, nullptr);
}
