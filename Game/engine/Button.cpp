/*
 * Runs a button's state, picture and flags from the events its owner passes in. HandleEvent turns
 * mouse, hotkey and timer events into the up or down state, calls OnClickedUp or OnClickedDown,
 * and sets clicked and firing for the owner to read. Both flags are cleared at the start of each
 * event, so they must be read before the next one is passed. Timer ticks are required too: they
 * release momentary buttons, drive the auto-repeat and take the highlight away.
 */
#include "engine/Button.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/SoundInterface.h"
#include "engine/Widget.h"

namespace {

// Sound effects of the interface, on the sound device when there is one.
void PlayInterfaceSound(int32_t id) { PlaySoundEffect(id); }

// Going through signed char keeps a key of -1 at -1 even where plain char is unsigned.
int32_t WidenHotkey(char hotkey) { return static_cast<signed char>(hotkey); }

}  // namespace

// Shared by the constructors and Reset. Value, object and hotkey survive, but the click sound and
// toggle behaviour don't, so owners must set those again after a Reset. During construction
// ShowNormal is Button's own, not a subclass override.
void Button::SetButtonDefaults() {
  SetFrameCount(4);
  state = kButtonUp;
  ShowNormal();
  disabled = false;
  clicked = false;
  clickSound = -1;
  clickSoundPlayed = false;
  firing = false;
  nextRepeat = 0;
  repeatInterval = 16;
  momentary = true;
  pointerOver = false;
}

Button::Button(const char* path, int32_t buttonValue, char key)
    : Drawable(path), hotkey(WidenHotkey(key)), value(buttonValue) {
  SetButtonDefaults();
}

Button::Button(const char* path, const TypedId& buttonObject, char key)
    : Drawable(path), objectFlag(true), hotkey(WidenHotkey(key)), object(buttonObject) {
  SetButtonDefaults();
}

Button::Button(const char* path, const char* text, Font* font, int32_t buttonValue, char key)
    : Drawable(path), hotkey(WidenHotkey(key)), value(buttonValue) {
  // The picture has to be loaded before the text is drawn, since RenderTextFrames does nothing
  // without an image.
  ReloadImage();
  SetButtonDefaults();
  RenderTextFrames(text, font, RgbTo16(0, 0, 0));
}

Button::Button(const char* path, const char* text, Font* font, const TypedId& buttonObject, char key)
    : Drawable(path), objectFlag(true), hotkey(WidenHotkey(key)), object(buttonObject) {
  ReloadImage();
  SetButtonDefaults();
  RenderTextFrames(text, font, RgbTo16(0, 0, 0));
}

Button::Button(const char* path, const char* text, Font* font, int32_t buttonValue, char key, uint16_t colour)
    : Drawable(path), objectFlag(true), hotkey(WidenHotkey(key)), value(buttonValue) {
  ReloadImage();
  SetButtonDefaults();
  RenderTextFrames(text, font, colour);
}

Button::Button(const char* text, Font* font, const TypedId& buttonObject, char key)
    : Drawable(0, 0, kMemoryInterface), objectFlag(true), hotkey(WidenHotkey(key)), object(buttonObject) {
  MakeTextImage(text, font);
  SetButtonDefaults();
  RenderTextFrames(text, font, RgbTo16(0, 0, 0));
}

Button::Button(const char* text, Font* font, int32_t buttonValue, char key, uint16_t fillColour,
               uint16_t textColour)
    : Drawable(0, 0, kMemoryInterface), hotkey(WidenHotkey(key)), value(buttonValue) {
  MakeTextImage(text, font);
  // Filled before the text is drawn, or the colour would cover it.
  if (image) image->Fill(fillColour);
  SetButtonDefaults();
  RenderTextFrames(text, font, textColour);
}

Button::Button(int32_t width, int32_t height, int32_t memoryKind) : Drawable(width, height, memoryKind) {
  SetButtonDefaults();
}

Button::Button() : Drawable(kDummyImagePath) { SetButtonDefaults(); }

void Button::MakeTextImage(const char* text, Font* font) {
  const int32_t w = font ? font->GetTextWidth(text) : 0;
  // Room for four frames, each as wide as the text: a 30 pixel text gives a 120 pixel image.
  SetBlankImage(4 * w, font ? font->cellHeight : 0, kMemoryInterface);
}

void Button::RenderTextFrames(const char* text, Font* font, uint16_t colour) {
  if (!font || !image) return;
  const int32_t fw = frameWidth;
  // Centred, but never left of the frame: a 60 pixel text in a 100 pixel frame starts at 20, so in
  // frame 2 it is drawn at 220.
  const int32_t x0 = std::max(0, (fw - font->GetTextWidth(text)) / 2);
  const int32_t y0 = std::max(0, (image->height - font->cellHeight) / 2);
  const uint16_t white = RgbTo16(255, 255, 255);
  // Each frame's text stays in its frame: a text wider than the button is cut at its edge
  // rather than run into the next frame's picture.
  const uint16_t colours[4] = {colour, white, white, RgbTo16(128, 128, 128)};
  for (int32_t f = 0; f < 4; ++f) {
    const Rect frame{f * fw, 0, (f + 1) * fw, image->height};
    font->DrawText(text, x0 + f * fw, y0, image, colours[f], &frame);
  }
}

void Button::Enable() {
  if (!disabled) return;
  ShowNormal();
  disabled = false;
}

void Button::Press() {
  state = kButtonDown;
  ShowPressed();
}

void Button::Release() {
  state = kButtonUp;
  ShowNormal();
  clickSoundPlayed = false;
}

void Button::Disable() {
  // Release shows the normal frame, so the disabled one must be set after it. A toggle button
  // keeps its state.
  if (momentary) Release();
  ShowDisabled();
  disabled = true;
}

// Reports a click to the subclass and the owner without changing the state or the picture.
void Button::ClickDown() {
  OnClickedDown();
  clicked = true;
}

void Button::Reset() {
  SetButtonDefaults();
}

int Button::HandleEvent(CKQEvent* event) {
  clicked = false;
  firing = false;
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  const int32_t px = EventX(event), py = EventY(event);
  const Point at = GetPosition();
  if (disabled || at.x < 0 || at.y < 0) {
    // A disabled button, or one at a negative position, still consumes mouse clicks on it, so they
    // don't pass to whatever handles events next.
    if ((type == CKQEVT_MOUSELBUP || type == CKQEVT_MOUSELBDOWN || type == CKQEVT_MOUSELBDOUBLECLICK) &&
        HitTest(px, py))
      return kConsumed;
    return kNotHandled;
  }
  switch (type) {
    case CKQEVT_MOUSEMOVE:
      if (HitTest(px, py)) {
        if (IsUp() && TakeHoverToken()) ShowHighlighted();
        pointerOver = true;
      } else {
        pointerOver = false;
      }
      return kNotHandled;
    case CKQEVT_MOUSELBDOWN:
      if (!HitTest(px, py)) return kNotHandled;
      PlayInterfaceSound(kButtonPressSound);
      if (IsUp()) {
        if (clickSound >= 0 && !clickSoundPlayed) {
          PlayInterfaceSound(clickSound);
          clickSoundPlayed = true;
        }
        state = kButtonDown;
        ShowPressed();
        firing = true;
        // Sets up the auto-repeat. Pressed at tick 100 and given every tick, the button fires
        // again at 109, then 114, 117 and 120, because the interval drops from 4 to its floor of
        // 2.
        repeatInterval = 4;
        nextRepeat = GetTimerTick() + 8;
      } else {
        if (clickSound >= 0 && clickSoundPlayed) PlayInterfaceSound(clickSound);
        clickSoundPlayed = false;
        state = kButtonUp;
        ShowNormal();
      }
      return kConsumed;
    case CKQEVT_MOUSELBUP:
      if (!HitTest(px, py)) return kNotHandled;
      // The state is the one left by the button-down event, so a toggle reports down when switched
      // on and up when switched off.
      if (IsUp()) OnClickedUp();
      else OnClickedDown();
      firing = false;
      clicked = true;
      return kConsumed;
    case CKQEVT_MOUSELBDOUBLECLICK:
      return HitTest(px, py) ? kConsumed : kNotHandled;
    // A hotkey does a whole click in one event: state, callback and flags. A momentary button
    // springs back at the next tick if the left mouse button isn't held.
    case CKQEVT_KEYUP:
      if (EventKeyCode(event) != hotkey) return kNotHandled;
      PlayInterfaceSound(kButtonPressSound);
      if (IsUp()) {
        state = kButtonDown;
        ShowPressed();
        OnClickedDown();
        clicked = firing = true;
      } else {
        state = kButtonUp;
        ShowNormal();
        clickSoundPlayed = false;
        OnClickedUp();
        clicked = true;
      }
      return kConsumed;
    case CKQEVT_TIMER_TICK_LOOP: {
      if (IsDown()) {
        const uint32_t tick = GetTimerTick();
        if (momentary && !IsLeftButtonDown()) {
          state = kButtonUp;
          ShowNormal();
          clickSoundPlayed = false;
          OnClickedUp();
        } else if (tick > nextRepeat) {
          firing = true;
          nextRepeat = tick + static_cast<uint32_t>(repeatInterval);
          repeatInterval = std::max(repeatInterval - 2, 2);
        }
      }
      // Mouse moves only put the highlight on; this check at each tick restores the normal or
      // pressed frame once the pointer has left.
      const Point mouse = GetMousePosition();
      if (HitTest(mouse.x, mouse.y)) {
        if (IsUp() && TakeHoverToken()) ShowHighlighted();
        return kNotHandled;
      }
      if (IsUp()) ShowNormal();
      else ShowPressed();
      return kNotHandled;
    }
    default:
      return kNotHandled;
  }
}
