#pragma once
// The window that tells the local player how the game ended: whether his side won, and the
// victory points of the three standing alliances. Its button leaves for the end screens.
#include <cstdint>
#include <memory>

#include "ui/RowLayoutWindow.h"

class CImageBase;
class Drawable;
class WidgetList;

class EndGameWindow : public RowLayoutWindow {
 public:
  EndGameWindow(uint32_t localCountry, uint32_t winnerCountry);
  ~EndGameWindow() override;

  // The outcome's texts into the rows.
  void SetTexts();
  // Lays the window out, adds it to the game screen and makes its button (Enter too).
  void AddButton();

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  std::unique_ptr<Drawable> axisPicture, alliesPicture, cominternPicture;
  uint32_t winnerIndex = 0;
  std::unique_ptr<WidgetList> eventList;
  int32_t alliancesTop = 0;
};

// END_GOOD when the local country won or the winner is of its alliance, else END_BAD. A
// winner outside the country table names no country.
const char* EndGameTextKey(uint32_t localCountry, uint32_t winnerCountry);

// The three alliance pictures one under another from top, centred on the image, and their
// totals beside them.
void DrawAllianceBox(CImageBase* image, int32_t imageWidth, int32_t top, Drawable* axis, Drawable* allies,
                     Drawable* comintern);

// The session receiver's end-of-game window: the clock is stopped, the window opened.
void OpenEndGameWindow(int32_t localCountry, int32_t winnerCountry);
