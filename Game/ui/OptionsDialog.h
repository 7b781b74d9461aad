#pragma once
// The options of a running game, drawn on the in-game menu's background: game speed,
// counters, autosave and the two volumes, and the way to the message settings page. The
// changes are made on copies and reach the settings and config.kq only with OK; the volumes
// are heard at once and put back by CANCEL.
#include <cstdint>
#include <memory>

#include "engine/OptionItem.h"
#include "engine/UIElement.h"

class Drawable;
class GenericButton;
class Slider;
class WidgetList;

// A choice of the in-game options, bound to its working copy. In a multiplayer game only the
// counters (option id 2) can change here.
class InGameOptionChoice : public OptionChoice {
 public:
  static constexpr int32_t kCountersId = 2;

  InGameOptionChoice(const char* title, int32_t count, const char* const* valueKeys, int32_t id, int32_t* bound,
                     Drawable& parent);

  // Answers 0: the bound copy takes the current value after every event.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  int32_t* bound = nullptr;

 protected:
  void LockValues() override;
  void DrawValue() override;
};

// A volume row: a slider 0..maximum under the list while open.
class OptionSlider : public OptionItem {
 public:
  OptionSlider(const char* title, int32_t maximum, int32_t* bound, Drawable& parent);
  ~OptionSlider() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // The slider's value, rounded.
  int32_t GetValue() const;

  std::unique_ptr<Slider> slider;
  int32_t* bound = nullptr;
};

class OptionsDialog : public UIElement {
 public:
  enum Item { kSpeed, kCounters, kAutosave, kEffects, kMusic, kItemCount };

  explicit OptionsDialog(Drawable* parent);
  ~OptionsDialog() override;
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  Drawable* parent = nullptr;  // the menu's background
  bool messagePageOpen = false;
  int32_t gameSpeed = 0, counters = 0, effectsVolume = 0, musicVolume = 0, autosave = 0;
  std::unique_ptr<WidgetList> choiceList;
  Widget* currentItem = nullptr;
  bool closed = false;
  std::unique_ptr<GenericButton> okButton, cancelButton, messagesButton;
  // The list's items in their order; the list owns them.
  OptionItem* items[kItemCount] = {};

 private:
  int32_t ItemValue(int32_t item) const;
  void ApplyVolumes(int32_t effects, int32_t music);
};
