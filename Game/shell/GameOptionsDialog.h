#pragma once
// The game options box of the set-up screens: one row per option with its value, and the
// row's radio buttons while it is open. The values live in the user settings.
#include <cstdint>
#include <memory>
#include <string>

#include "core/UserSettings.h"
#include "engine/OptionItem.h"

class Button;
class CKQEvent;
class Drawable;
class RadioGroup;
class ScenarioHeader;
class WidgetList;

// One option the dialog shows.
struct GameOption {
  int32_t id;
  const char* captionKey;
  int32_t count;
  const char* const* valueKeys;
};

inline constexpr int32_t kGameOptionCount = 10;
// In the order of the rows (autosave before counters).
extern const GameOption kGameOptions[kGameOptionCount];
extern const char* const kOnOffKeys[2];
// Six keys; the dialog offers the first five.
extern const char* const kGameSpeedKeys[6];

// A row: the caption, the value's text, and while open one radio button per value. Its
// values are locked on a machine without authority and where the scenario fixes them.
class OptionRow : public OptionChoice {
 public:
  OptionRow(Font* font, const char* caption, int32_t value, int32_t count, const char* const* valueKeys, int32_t id);

  uint8_t enabledRow = 1;

 protected:
  void LockValues() override;
};

class GameOptionsDialog {
 public:
  // The two buttons are the screen's and stay its own.
  GameOptionsDialog(Button* cancelButton, Button* acceptButton);
  virtual ~GameOptionsDialog();
  GameOptionsDialog(const GameOptionsDialog&) = delete;
  GameOptionsDialog& operator=(const GameOptionsDialog&) = delete;

  // (Re)makes the rows for the current settings; applies and locks what the scenario fixes.
  void Build();
  // 0 not handled, 1 closed (result says how), other values consumed.
  virtual uint32_t Update(CKQEvent* event);
  virtual int Draw(uint32_t arg);
  void Apply() {}

  std::unique_ptr<WidgetList> rows;
  std::unique_ptr<Drawable> box;
  Button* cancelButton = nullptr;
  Button* acceptButton = nullptr;
  std::unique_ptr<Button> okButton;
  uint8_t result = 0;
  OptionRow* openRow = nullptr;

 private:
  void TakeValues();
};

// Copies the options the scenario fixes (its values other than -1) into the user settings.
void ApplyScenarioOptions(const ScenarioHeader& header);

// The host's options to the other players: the whole block, then the custom options' values.
void SendOptionsToPlayers();

// The end-date option's index of a year: the last of 1940, 1946, 1952, 1958, 1964 not after
// it (0 before 1946).
int32_t EndDateIndexOfYear(int32_t year);

// The text of a value key, for any value: one outside the keys counts as the nearest end.
const char* ValueKeyAt(const char* const* keys, int32_t count, int32_t value);

// The option-change line: "FECLI_HOSTSET1" + "FECLI_HOSTSET2" filled with the caption and the
// value's text; empty when the values are equal.
std::string FormatOptionChange(int32_t newValue, int32_t oldValue, const char* const* keys, int32_t count,
                               const char* captionKey);
