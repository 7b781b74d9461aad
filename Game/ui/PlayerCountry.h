#pragma once
// The local player's country.
#include <cstdint>

#include "country/Country.h"
#include "events/SessionState.h"

// Takes the commands the sidebar panels pass on, by command id.
class PanelCommandHandler {
 public:
  virtual int OnCommand(int32_t commandId) = 0;
  virtual ~PanelCommandHandler() = default;
};

// Its pause (SetPause, IsPaused, pauseWindowShown) is the one the game clock reads.
class PlayerCountry : public Country, public LocalPlayerFacts {
 public:
  using Country::Country;

  // Whether the player may give the unit orders: its own units.
  bool CanCommandUnit(const Unit* unit) const;

  PanelCommandHandler* commandHandler = nullptr;  // not owned
};

// The local player's country; none outside a game. It changes only while the game clock's
// running flag is clear, so the timer thread never sees it change under it.
extern PlayerCountry* LocalPlayerCountry;
