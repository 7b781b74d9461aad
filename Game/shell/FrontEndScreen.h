#pragma once
// The base of every front-end screen: the full-screen background, the first events
// swallowed while the screen settles, the result protocol with which a screen tells the
// manager where to go next, and the texts in the top right corner. Beside it the shadow
// pictures drawn under the front end's buttons and boxes. The screens engrave their
// buttons' captions with the engine's DrawEngravedText.
#include <cstdint>
#include <memory>

#include "engine/EngravedText.h"
#include "engine/UIElement.h"

class CImage;
class Drawable;

class FrontEndScreen : public UIElement {
 public:
  // Without a path the screen has no background.
  explicit FrontEndScreen(const char* backgroundPath);
  ~FrontEndScreen() override;

  // 0 not handled, 1 finished (forward tells the direction), 3 consumed.
  virtual int Update(CKQEvent* event);
  int Draw(uint32_t arg) override;
  virtual int32_t GetScreenId();
  // The id of the screen to open after finishing forward; 14 starts the game.
  virtual int32_t GetNextScreen();
  // The scenario or saved game to play, without extension.
  virtual const char* GetScenarioPath();

  std::unique_ptr<CImage> background;
  uint8_t forward = 1;
  uint32_t ignoreCount = 5;
};

// The screen ids the front end knows.
inline constexpr int32_t kMainMenuScreenId = 0;
inline constexpr int32_t kCreditsScreenId = 12;
inline constexpr int32_t kLobbyScreenId = 13;
// Not a screen: the answer of GetNextScreen that starts the game.
inline constexpr int32_t kStartGameScreenId = 14;

// The shadows shared by every front-end screen; none until the first screen is built.
// A screen draws one 8 pixels left of its element, at the element's y, just before it.
struct FrontEndShadowSet {
  Drawable* button = nullptr;     // under the small front-end buttons
  Drawable* bigButton = nullptr;  // under the big ones
  Drawable* doubleBox = nullptr;  // under the double-size boxes
  Drawable* tripleBox = nullptr;  // under the triple-size boxes
};
extern FrontEndShadowSet FrontEndShadows;

// Draws a shadow 8 pixels left of (x, y); nothing when it is not loaded.
void DrawFrontEndShadow(Drawable* shadow, int32_t x, int32_t y);
// Frees the shadows and loads them again.
void ReloadFrontEndShadows();
// Frees the shadows; the next screen loads them again.
void FreeFrontEndShadows();
