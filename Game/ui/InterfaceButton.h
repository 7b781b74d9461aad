#pragma once
// The buttons around the map, read from "config\buttons.txt": a set of 65 slots indexed by
// fixed button ids, and four kinds of button (lit, press, hold, text). A pressed button tells
// its listener (the local player) its id.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"

class InterfaceButtonSet;
class ScriptReader;

inline constexpr int32_t kInterfaceButtonCount = 65;
// Where a button not shown waits, with its label.
inline constexpr int32_t kParkedAt = -1000;
inline constexpr size_t kTooltipFormatSize = 256;

// The button id of a name of the file ("BUTTON_ZOOM_IN"), case ignored; -1 for none.
int32_t FindInterfaceButtonId(const char* name);
// The key code of a shortcut word: "enter", "esc", "del", "f1".."f10", else the first character.
int32_t ShortcutKeyCode(const char* word);

class InterfaceButtonListener {
 public:
  virtual void OnInterfaceButton(int32_t buttonId) = 0;
  virtual ~InterfaceButtonListener() = default;
};

class InterfaceButton : public Button {
 public:
  explicit InterfaceButton(InterfaceButtonSet* owner);
  ~InterfaceButton() override;

  // The block after its opening brace, up to and including the closing one.
  int Read(ScriptReader& reader);
  int Draw(uint32_t arg) override;
  // The label moves with the button.
  void SetPosition(int32_t px, int32_t py) override;
  void OnClickedDown() override { OnClick(); }
  // Tells the listener, records the press in a tutorial and releases its group (or itself).
  virtual void OnClick();
  // A button the tutorial switched off is disabled; any other is enabled again.
  virtual void Update();
  virtual void SetHomePosition(int32_t px, int32_t py);
  void ShowAtHome() { SetPosition(homeX, homeY); }
  void Park() { SetPosition(kParkedAt, kParkedAt); }
  // Released first when momentary, then shown disabled and flagged.
  void SwitchOff();
  // The bitmap key names a text, not a picture.
  virtual bool BitmapIsText() const { return false; }
  // The background picture comes from the buildings folder.
  virtual bool BackgroundFromBuildings() const { return false; }
  // Both formats, each cut to 255 bytes.
  void SetTooltipTexts(const char* upper, const char* lower);
  // The formats with the button's value, formatted only when they take one number.
  std::string GetTooltip() const;
  std::string GetDelayedTooltip() const;

  InterfaceButtonListener* listener = nullptr;  // not owned
  char tooltipFormat[kTooltipFormatSize] = {};
  char delayedTooltipFormat[kTooltipFormatSize] = {};
  int32_t id = -1;
  int32_t shortcut = 0;
  int32_t homeX = kParkedAt, homeY = kParkedAt;
  std::vector<int32_t> releases;
  std::unique_ptr<Drawable> label;
  InterfaceButtonSet* set = nullptr;
  uint8_t shadow = 0;

 protected:
  virtual void SetLabel(const char* name);
};

// Made with one frame; its look is a shade instead of a frame.
class LitButton : public InterfaceButton {
 public:
  explicit LitButton(InterfaceButtonSet* owner);
  void ShowNormal() override { shade = 0; }
  void ShowPressed() override { shade = 2; }
  void ShowHighlighted() override { shade = 2; }
  void ShowDisabled() override { shade = 1; }
  bool BackgroundFromBuildings() const override { return true; }
};

class PressButton : public InterfaceButton {
 public:
  using InterfaceButton::InterfaceButton;
};

// While held down it tells the listener hold / 7 times a frame, the hold counting frames.
class HoldButton : public InterfaceButton {
 public:
  using InterfaceButton::InterfaceButton;
  int HandleEvent(CKQEvent* event) override;
  int32_t holdCounter = 0;
};

// Its bitmap key gives a text drawn on the button.
class TextButton : public InterfaceButton {
 public:
  using InterfaceButton::InterfaceButton;
  bool BitmapIsText() const override { return true; }

 protected:
  void SetLabel(const char* name) override;
};

class InterfaceButtonSet {
 public:
  // Reads the script file; syntax errors go to the script reader's error report.
  explicit InterfaceButtonSet(const char* fileName);
  ~InterfaceButtonSet();
  InterfaceButtonSet(const InterfaceButtonSet&) = delete;
  InterfaceButtonSet& operator=(const InterfaceButtonSet&) = delete;

  InterfaceButton* GetButton(int32_t buttonId) const;
  void UpdateButton(int32_t buttonId);
  void DisableButton(int32_t buttonId);
  void ReleaseButton(int32_t buttonId);
  void ShowButton(int32_t buttonId);
  void HideButton(int32_t buttonId);
  void SetButtonValue(int32_t buttonId, int32_t newValue);
  // Every button and its label to (-1000, -1000).
  void HideAll();
  // The slot forgets the button when it is this one (a button going by itself).
  void Forget(const InterfaceButton* button);

  std::array<std::unique_ptr<InterfaceButton>, kInterfaceButtonCount> buttons;
  // Drawn over a disabled button whose shadow is on; nothing provides one yet.
  std::unique_ptr<Drawable> shadowPicture;

 private:
  void Read(ScriptReader& reader);
};
