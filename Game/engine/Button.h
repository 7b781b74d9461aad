#pragma once
// The bitmap button: four frames side by side (normal, highlighted, pressed, disabled),
// a hotkey, an optional click sound, auto-repeat while held, and spring-back or toggle
// behaviour. Owners pass events to it and then read clicked or firing.
#include <cstdint>

#include "core/TypedId.h"
#include "engine/CommandSink.h"
#include "engine/Drawable.h"

class Font;

inline constexpr int32_t kButtonUp = 0;
inline constexpr int32_t kButtonDown = 1;
// The interface's click sound, played on every press and hotkey.
inline constexpr int32_t kButtonPressSound = 25;

class Button : public Drawable, public CommandSink {
 public:
  Button(const char* path, int32_t value, char hotkey);
  Button(const char* path, const TypedId& object, char hotkey);
  Button(const char* path, const char* text, Font* font, int32_t value, char hotkey);
  Button(const char* path, const char* text, Font* font, const TypedId& object, char hotkey);
  Button(const char* path, const char* text, Font* font, int32_t value, char hotkey, uint16_t colour);
  Button(const char* text, Font* font, const TypedId& object, char hotkey);
  Button(const char* text, Font* font, int32_t value, char hotkey, uint16_t fillColour, uint16_t textColour);
  Button(int32_t width, int32_t height, int32_t memoryKind);
  Button();

  int HandleEvent(CKQEvent* event) override;
  int OnCommand(CKQEvent* event) override { return HandleEvent(event); }

  virtual void OnClickedUp() {}
  virtual void OnClickedDown() {}
  virtual void Enable();
  virtual void ShowNormal() { SetFrame(0); }
  virtual void ShowPressed() { SetFrame(2); }
  virtual void ShowHighlighted() { SetFrame(1); }
  virtual void ShowDisabled() { SetFrame(3); }

  bool IsDown() const { return state == kButtonDown; }
  bool IsUp() const { return state == kButtonUp; }
  void Press();
  void Release();
  void Disable();
  void Highlight() { ShowHighlighted(); }
  void ClickDown();
  void Reset();
  void SetClickSound(int32_t id) { clickSound = id; }
  void RenderTextFrames(const char* text, Font* font, uint16_t colour);

  int32_t state = kButtonUp;
  bool disabled = false;
  bool objectFlag = false;
  int32_t hotkey = -1;
  TypedId object;
  int32_t value = 0;
  bool clicked = false;
  int32_t clickSound = -1;
  bool clickSoundPlayed = false;
  bool firing = false;
  uint32_t nextRepeat = 0;
  bool momentary = true;
  int32_t repeatInterval = 16;
  bool pointerOver = false;

 private:
  void SetButtonDefaults();
  void MakeTextImage(const char* text, Font* font);
};
