#pragma once
// The nations a scenario or saved game offers, one shield each across the top of the
// set-up screens; the player chooses one by its shield.
#include <cstdint>
#include <memory>
#include <string>

#include "data/ScenarioHeader.h"
#include "shell/CountryButton.h"
#include "engine/UIElement.h"

class CKQEvent;
class CountryChangePlate;
class Drawable;
class ScenarioHeader;
class ScriptFile;

class CountrySelection : public UIElement {
 public:
  static constexpr int32_t kMaxShields = 32;

  // The file's path without its extension.
  explicit CountrySelection(const char* path);
  ~CountrySelection() override;
  CountrySelection(const CountrySelection&) = delete;
  CountrySelection& operator=(const CountrySelection&) = delete;

  // 0 not handled, 3 consumed.
  virtual uint32_t Update(CKQEvent* event);
  int Draw(uint32_t arg) override;
  int HandleEvent(CKQEvent* event) override { return static_cast<int>(Update(event)); }
  const char* GetName() const override { return "CountrySelection"; }

  // Presses the first shield of the country; with none, releases every enabled shield.
  void SetChosenCountry(int32_t country);
  void SetShieldLocked(int32_t slot, uint8_t locked);
  void ChangeNationCountry(uint32_t newCountry, uint32_t oldCountry);
  // A nation's player text ("country name : player name") that names the local player
  // chooses that nation and locks the others. The chosen slot, or -1 when the text names
  // another player, no known country, or has no colon or player part.
  int32_t AutoSelectByPlayerName(const char* text);

  std::string path;
  // A locked shield is unavailable: drawn disabled and never chosen.
  std::unique_ptr<CountryButton> shields[kMaxShields];
  int32_t chosenSlot = -1;
  std::unique_ptr<Drawable> border;
  std::unique_ptr<Drawable> versus;
  int32_t nationCount = 0;
  ScenarioHeader* header = nullptr;
  std::unique_ptr<ScriptFile> scriptFile;
  // The open replacement list; none when closed.
  std::unique_ptr<CountryChangePlate> changePlate;

 private:
  void PlaceShield(int32_t slot, uint32_t country, int32_t x, bool half);
  int32_t Step() const { return nationCount > 10 ? 36 : 72; }
};

// The parts of a player text "country name : player name": false when it has no colon
// after its first character.
bool SplitPlayerText(const char* text, std::string& country, std::string& player);
