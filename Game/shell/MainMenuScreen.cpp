/*
 * Builds the five menu buttons, turns a click into the number of the next screen or a request to
 * end the program, and keeps a copy of the finished picture so that an unchanged menu need not be
 * drawn again. Draw first has TakePictureState gather what the picture depends on and compares it
 * with the state saved beside the copy. When both match, the back buffer is left alone or refilled
 * from the copy; otherwise everything is drawn and read back for next time.
 */
#include "shell/MainMenuScreen.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/SharedImage.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/MainWindow.h"
#include "shell/VersionBlock.h"

namespace {

struct MenuButton {
  const char* captionKey;
  char hotkey;
  uint32_t nextScreen;
};

// A row's index is also the button's index in buttons, so the exit row must stay at kExitButton.
// Its nextScreen is not read, since Update returns before taking it.
constexpr MenuButton kMenuButtons[MainMenuScreen::kButtonCount] = {
    {"FEMAINBTN_TUTORIAL", 't', 1},  {"FEMAINBTN_SINGLE", 's', 2}, {"FEMAINBTN_MULTIPLAYER", 'm', 3},
    {"FEMAINBTN_CREDITS", 'c', 12}, {"FEMAINBTN_EXIT", 14, 0},
};

constexpr int32_t kFirstButtonY = 350;
constexpr int32_t kButtonSpacing = 40;

}  // namespace

MainMenuScreen::MainMenuScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  for (int32_t i = 0; i < kButtonCount; ++i) {
    auto button =
        std::make_unique<Button>("GFX\\interface\\frontend\\btn_frontend_big.bmp", 0, kMenuButtons[i].hotkey);
    // Its own copy of the picture, so that the caption goes on this button only.
    button->ReloadImage();
    button->SetFrameCount(4);
    button->SetFrame(0);
    // Centred on x 512: a button 200 wide starts at 412. The tops run from 350 to 510 in steps of
    // 40.
    button->SetPosition(512 - button->GetWidth() / 2, kFirstButtonY + i * kButtonSpacing);
    DrawEngravedText(kMenuButtons[i].captionKey, button.get(), font);
    buttons[i] = std::move(button);
  }
  // Back at the main menu no player of an earlier session keeps a slot.
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetResetPlayers();
}

MainMenuScreen::~MainMenuScreen() = default;

int MainMenuScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  for (int32_t i = 0; i < kButtonCount; ++i) {
    const int result = buttons[i]->HandleEvent(event);
    // A button may answer an event without having been clicked; the search then goes on to the
    // next one.
    if (result == 0 || !buttons[i]->clicked) continue;
    if (i == kExitButton) {
      // The window's destruction ends the program in order.
      PostMainMessage({WM_DESTROY, 0, 0});
      // The message is only queued, so this screen is not torn down inside its own Update.
      return result;
    }
    nextScreen = kMenuButtons[i].nextScreen;
    return 1;
  }
  return 0;
}

namespace {

// What a drawable's Draw goes by; without its place for the one shadow, which each button
// moves under itself.
void Describe(const Drawable* d, bool withPlace, const void*& image, const void*& target, int32_t* v) {
  // Without a drawable the part keeps its nulls and zeros, so two missing shadows compare equal.
  if (!d) return;
  image = d->image;
  target = d->destination;
  // The number of values must equal the length of Part::values, because the copy below fills it
  // through a bare pointer.
  const int32_t values[18] = {d->hidden ? 1 : 0, withPlace ? d->x : 0, withPlace ? d->y : 0, d->parentOriginX,
                              d->parentOriginY, d->imageOffsetX, d->imageOffsetY, d->sourceRect.left,
                              d->sourceRect.top, d->sourceRect.right, d->sourceRect.bottom, d->clipRect.left,
                              d->clipRect.top, d->clipRect.right, d->clipRect.bottom, d->zoomShift, d->shade,
                              d->translucency};
  std::copy(std::begin(values), std::end(values), v);
}

}  // namespace

// False means that this picture cannot be kept; state may then be only partly filled and must not
// be used.
bool MainMenuScreen::TakePictureState(PictureState& state) const {
  const CImage* screen = Display::backBuffer;
  const CImage* back = background.get();
  // The background must cover the whole screen, so that the picture owes nothing to what the
  // back buffer held before.
  if (!screen || screen->bytesPerPixel != 2 || screen->width > 1024 || screen->height > 768 || !back ||
      !back->surface || back->memoryKind != kMemorySystem || back->bytesPerPixel != 2 || back->zoomShift != 0 ||
      back->hasTransparentPixels || back->width < screen->width || back->height < screen->height)
    return false;
  state.backBuffer = screen;
  state.font = GetFont("gfx\\fonts\\eurostilecond18bold.bmp");
  state.pixelFormat = Display::pixelFormat;
  state.debug = DebugFlag;
  // The line break keeps the two texts apart: "a" with "bc" would otherwise equal "ab" with "c".
  state.corner = std::string(TheVersionBlock.text) + '\n' + ModFolder;
  Describe(FrontEndShadows.bigButton, false, state.shadow.image, state.shadow.target, state.shadow.values);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    if (!buttons[i]) return false;
    Describe(buttons[i].get(), true, state.parts[i].image, state.parts[i].target, state.parts[i].values);
  }
  return true;
}

int MainMenuScreen::Draw(uint32_t arg) {
  PictureState state;
  const bool known = TakePictureState(state);
  CImage* screen = Display::backBuffer;
  const size_t rowBytes = screen ? static_cast<size_t>(screen->width) * 2 : 0;
  const bool intact = backBufferIntact;
  // Both flags are reset before any return, so a promise of an intact buffer holds for one Draw
  // only.
  backBufferIntact = false;
  pictureKept = false;
  // known comes first because it guarantees that screen is not null. The size test rejects a copy
  // that was never filled.
  if (known && state == pictureState_ && picture_.size() == rowBytes / 2 * static_cast<size_t>(screen->height)) {
    pictureKept = intact;
    if (intact) return 0;
    // Copied row by row, as pitch may be larger than the bytes of a row; 1024 pixels take 2048
    // bytes.
    if (uint8_t* to = screen->Lock())
      for (int32_t y = 0; y < screen->height; ++y)
        std::memcpy(to + static_cast<size_t>(y) * screen->pitch, &picture_[rowBytes / 2 * y], rowBytes);
    screen->Unlock();
    return 0;
  }
  FrontEndScreen::Draw(arg);
  for (auto& button : buttons) {
    DrawFrontEndShadow(FrontEndShadows.bigButton, button->x, button->y);
    button->Draw(0);
  }
  // The old copy is dropped before known is tested, so a picture that cannot be kept leaves
  // nothing for a later Draw to match.
  picture_.clear();
  pictureState_ = {};
  if (!known) return 0;
  picture_.resize(rowBytes / 2 * static_cast<size_t>(screen->height));
  if (const uint8_t* from = screen->Lock())
    for (int32_t y = 0; y < screen->height; ++y)
      std::memcpy(&picture_[rowBytes / 2 * y], from + static_cast<size_t>(y) * screen->pitch, rowBytes);
  screen->Unlock();
  pictureState_ = std::move(state);
  return 0;
}
