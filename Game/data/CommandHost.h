#pragma once
// What a few effect commands need of the folders above the game's state: scripted events
// (their own country, putting one to sleep), the game session (a scenario switch), the local
// player's country (the end of the game) and the computer opponent (a country to prepare war
// on). The shell installs one host for the program's life; without one these commands do
// nothing.
#include <cstdint>
#include <string>

#include "core/TypedId.h"

class Country;
class GameEvent;
class NamedObject;

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  // The country field of a scripted event: 0 when it fires for any country.
  virtual int32_t GetEventCountry(const NamedObject& scriptedEvent) = 0;
  // The run's scripted event's identity.
  virtual TypedId GetEventId(const GameEvent& event) = 0;
  // Sets the event asleep and books it as slept and happened, so it never fires again.
  virtual void SleepEvent(NamedObject& scriptedEvent) = 0;
  // A pending switch to "scenarios\<name>" for the country `when`; false when the game
  // session refuses the name.
  virtual bool SwitchScenario(const char* name, int32_t when, bool readTempSave) = 0;
  // The local player's country declares the end of the game, forced, with the outcome and
  // the deciding event (the null id for none).
  virtual void DeclareWinner(int32_t outcome, const TypedId& eventId) = 0;
  // The King of a computer-run country values the target country at the amount.
  virtual void SetKingCountryValue(Country& country, uint32_t target, float value) = 0;
  // The display name of "scenarios\<name>", read without touching the running game; empty
  // when it cannot be read.
  virtual std::string PeekScenarioName(const char* name) {
    static_cast<void>(name);
    return {};
  }
};

// The host stays the caller's; null removes it.
void InstallCommandHost(CommandHost* host);
CommandHost* GetCommandHost();
