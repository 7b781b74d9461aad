#pragma once
// The local player's country.
#include <cstdint>

#include "country/Country.h"
#include "events/SessionState.h"
#include "world/MapPlayer.h"

// Takes the commands the sidebar panels pass on, by command id.
class PanelCommandHandler {
 public:
  virtual int OnCommand(int32_t commandId) = 0;
  virtual ~PanelCommandHandler() = default;
};

// Its pause (SetPause, IsPaused, pauseWindowShown) is the one the game clock reads; its
// scroll and tutorial fields are the ones the map reads.
class PlayerCountry : public Country, public LocalPlayerFacts, public MapPlayer {
 public:
  using Country::Country;

  bool IsMapPanelActive() const override { return mapPanelActive != 0; }
  // Its own units, and those it controls.
  bool CanCommandUnit(const Unit* unit) const override;
  Country* GetCountry() override { return this; }
  // Provinces of its own side and their neighbours are visible (PlayerCountryVisibility.cpp).
  void UpdateVisibility() override;

  // PENDING(panels): the sidebar sets it when it shows a panel that is not a map panel.
  uint8_t mapPanelActive = 1;

  PanelCommandHandler* commandHandler = nullptr;  // not owned
};

// The local player's country; none outside a game. It changes only while the game clock's
// running flag is clear, so the timer thread never sees it change under it.
extern PlayerCountry* LocalPlayerCountry;
