#pragma once
// The game's side of the sidebar panels: a panel of the local player, which hands the
// commands it does not keep to the country's panel command handler; the leader portraits;
// and the clean-up of units that moving divisions left empty.
#include <cstdint>
#include <memory>

#include "engine/SidebarPanel.h"

class Button;
class Country;
class Leader;
class LocalPlayer;

class PlayerPanel : public SidebarPanel {
 public:
  explicit PlayerPanel(LocalPlayer* owner);

  LocalPlayer* owner = nullptr;

 protected:
  int PassCommand(int32_t commandId) override;
};

// The leader's portrait as MakePicture makes it; the placeholder without a leader.
void MakeLeaderPicture(std::unique_ptr<Button>& slot, const Leader* leader);

// Folds the holder's empty units in a province into the fullest unit of their kind there,
// or disbands them when there is none. Used after divisions were moved out of units.
void RemoveEmptyUnits(Country* holder, uint32_t province);
