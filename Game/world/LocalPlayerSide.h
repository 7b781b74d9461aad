#pragma once
// What the model asks of the local player's side of the game, which the interface keeps: the
// player's country as the map and the units see it, the areas and regions the mission windows
// mark, the game messages for the player and the refused requests shown to him. The model
// declares it; the interface implements it and installs it once at start-up. Without it there
// is no local player: nothing is marked, told or shown.
#include <cstdint>
#include <string>
#include <vector>

class MapPlayer;
struct PlayerMessage;

class LocalPlayerSide {
 public:
  virtual ~LocalPlayerSide() = default;
  // The local player's country; none outside a game.
  virtual MapPlayer* GetMapPlayer() = 0;
  // The area (or, with region, the region) of the index is marked (map modes 13, 15).
  virtual bool IsGeographyMarked(bool region, int32_t index) = 0;
  // A game message of a type, for a country, with its text argument and the province where it
  // is placed (name and id); the texts are never null.
  virtual void Notify(int32_t type, uint32_t country, const char* text, const char* provinceName,
                      uint32_t province) = 0;
  // A game message with its text arguments in order. Until the message centre keeps a list
  // of texts, they reach Notify as one text, a line each.
  virtual void NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts,
                           const char* provinceName, uint32_t province);
  // A message with its arguments, province, subject and panel. Without an override its texts
  // (numbers written out) reach NotifyTexts.
  virtual void NotifyMessage(const PlayerMessage& message);
  // A request refused before posting: a message window with the language text of the key.
  virtual void ShowRequestMessage(const char* textKey) = 0;
  // What the machine with authority sent cannot be taken in: the local player leaves the
  // network game, told why in a message. Without the interface nothing happens.
  virtual void LeaveRefusedGame() {}

  // The production screen's five IC-share sliders (consumer, production, supply,
  // reinforcement, upgrading): values in thousandths. Without that screen there are none:
  // GetIcShareSliders answers false and SetIcShareSliders does nothing.
  struct IcShareSlider {
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 1000.0f;
    bool locked = false;
  };
  virtual bool GetIcShareSliders(IcShareSlider (&sliders)[5]) {
    static_cast<void>(sliders);
    return false;
  }
  // The sliders take the values (already limited to their ranges), the locks too, the knobs
  // are released and the screen is redrawn when it is the one shown.
  virtual void SetIcShareSliders(const float (&values)[5]) { static_cast<void>(values); }

  // The technology screen follows the player country's research. Its tree is built again
  // after a technology was taken away; its cards and tree after a project ended or moved.
  // Without that screen nothing happens.
  virtual void RebuildTechnologyTree() {}
  virtual void RefreshTechnologyScreen() {}

  // The diplomacy panel, when it is the one shown, shows its country again (or the player's
  // own when that country is gone) and its list without the countries that are gone. Without
  // it nothing happens.
  virtual void RefreshDiplomacyPanel() {}

  // The intelligence panel's spy report and action rows are written again; its estimates and
  // research-team rows are computed again. Without it nothing happens.
  virtual void RefreshSpyReport() {}
  virtual void RefreshSpyEstimates() {}

  // A tutorial chapter has halted the computer opponents: their fronts and garrisons plan no
  // more. Outside a tutorial, never.
  virtual bool HaltsComputerOpponents() const { return false; }
};

// nullptr removes it.
void InstallLocalPlayerSide(LocalPlayerSide* side);
LocalPlayerSide* GetLocalPlayerSide();
// The installed side halts the computer opponents; without one nothing does.
bool ComputerOpponentsHalted();
