/*
 * Gives the front-end screens their common behaviour: background, corner texts, a short deaf phase
 * at the start and default answers for the manager. The shadow pictures are shared by all screens
 * through one global set, which the first constructor fills. They are loaded and freed as a group,
 * so a screen's end does not touch them.
 */
#include "shell/FrontEndScreen.h"

#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/SharedImage.h"
#include "shell/VersionBlock.h"

FrontEndShadowSet FrontEndShadows;

namespace {

constexpr const char* kCornerFont = "gfx\\fonts\\eurostilecond18bold.bmp";

Drawable* LoadShadow(const char* path) {
  auto* shadow = new Drawable(path);
  shadow->ToRleFrames();
  // Its pixels darken what lies beneath.
  if (shadow->image) shadow->image->memoryKind = kMemoryDarken;
  return shadow;
}

void LoadFrontEndShadows() {
  FrontEndShadows.button = LoadShadow("gfx\\interface\\frontend\\btn_frontend_shadow.bmp");
  FrontEndShadows.bigButton = LoadShadow("gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp");
  FrontEndShadows.doubleBox = LoadShadow("gfx\\interface\\frontend\\box_doublesize_shadow.bmp");
  FrontEndShadows.tripleBox = LoadShadow("gfx\\interface\\frontend\\box_triplesize_shadow.bmp");
}

}  // namespace

void FreeFrontEndShadows() {
  for (Drawable** shadow : {&FrontEndShadows.button, &FrontEndShadows.bigButton, &FrontEndShadows.doubleBox,
                            &FrontEndShadows.tripleBox}) {
    delete *shadow;
    *shadow = nullptr;
  }
}


// Freeing comes first because loading overwrites the four pointers without deleting what they
// held.
void ReloadFrontEndShadows() {
  FreeFrontEndShadows();
  LoadFrontEndShadows();
}

void DrawFrontEndShadow(Drawable* shadow, int32_t x, int32_t y) {
  if (!shadow) return;
  shadow->SetPosition(x - 8, y);
  shadow->Draw(0);
}

FrontEndScreen::FrontEndScreen(const char* backgroundPath) {
  SetName("d");
  // The button shadow stands for the whole set, since the four are loaded and cleared together.
  if (!FrontEndShadows.button) LoadFrontEndShadows();
  if (backgroundPath) background = std::make_unique<CImage>(backgroundPath, kMemorySystem);
}

FrontEndScreen::~FrontEndScreen() = default;

int FrontEndScreen::Update(CKQEvent* /*event*/) {
  // With the initial count of 5, the first five calls return 3 whatever the event; the sixth
  // returns 0.
  if (ignoreCount > 0) {
    --ignoreCount;
    return 3;
  }
  return 0;
}

int FrontEndScreen::Draw(uint32_t /*arg*/) {
  CImage* screen = backBuffer;
  if (!screen) return 0;
  if (background) background->Blit(0, 0, Rect{0, 0, 1024, 768}, nullptr, screen);
  Font* font = GetFont(kCornerFont);
  if (!font) return 0;
  const int32_t right = GetScreenWidth() - 2;
  const uint16_t light = RgbTo16(208, 232, 248);
  font->DrawTextRight(TheVersionBlock.text, right, 1, screen, 0xFFFF);
  int32_t line = 16;
  if (DebugFlag) {
    font->DrawTextRight("*** DEBUG ENABLED ****", right, 16, screen, light);
    line = 32;
  }
  // The folder's line is at y 16, or at 32 when the debug text has taken 16.
  if (ModFolder[0]) font->DrawTextRight(ModFolder, right, line, screen, light);
  return 0;
}

// SetScreen has no case for -1, so a derived screen must override this for the way back to find
// it.
int32_t FrontEndScreen::GetScreenId() { return -1; }

int32_t FrontEndScreen::GetNextScreen() { return -1; }

const char* FrontEndScreen::GetScenarioPath() { return "scenarios\\Race For The Gold"; }
