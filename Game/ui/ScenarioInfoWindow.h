#pragma once
// The window F1 opens during a game: the scenario's texts again, with the winning conditions
// of a scenario mission or, in a standard game, the alliances' victory points as they stand.
// Its button only closes it.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/RowLayoutWindow.h"

class Drawable;
class WidgetList;

class ScenarioInfoWindow : public RowLayoutWindow {
 public:
  // The key of a scenario mission's texts, and of every other game's.
  static constexpr const char* kMissionKey = "SCENARIOMISS_INFO";
  static constexpr const char* kStandardKey = "STANDARDGAME_INFO";

  explicit ScenarioInfoWindow(uint32_t countryIndex);
  ~ScenarioInfoWindow() override;

  // The key's texts into the rows; a scenario mission's conditions into row 6.
  void SetTexts(const char* key);
  // Lays the window out, makes the resume button (Enter too) and adds it to the game screen.
  void AddButton();

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // The standing game's key, or the mission's when the scenario is one.
  static const char* TextKeyOfGame();

  std::unique_ptr<Drawable> axisPicture, alliesPicture, cominternPicture;
  // Takes events and is drawn; it never holds items.
  std::unique_ptr<WidgetList> emptyList;
  int32_t alliancesTop = 0;
  bool mission = false;
};

// The information texts of the key (key_HEADER, key_1 .. key_5 up to the first empty one); only
// when all are present is the end date, a day early, put into them.
std::string ComposeInfoText(const char* key);
