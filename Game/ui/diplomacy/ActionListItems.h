#pragma once
// The one-line entries of the action lists: a diplomatic action of the diplomacy panel, an
// espionage action of the intelligence panel, an area of the found-partisans panel. Each
// asks on every draw whether the local player may take it now, and shows the name grey
// when not, white under the mouse and gold otherwise.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Widget.h"

class Drawable;

class ActionListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 148;

  ActionListItem(uint32_t key, const char* text, uint32_t target, bool enabled);
  ~ActionListItem() override;

  int Draw(uint32_t arg) override;
  int32_t GetWidth() override { return kWidth; }

  uint32_t key = 0;
  // The grey of an entry not possible now: plainly not the gold or white of one that is, yet
  // light enough to read on the lists' dark ground.
  static uint16_t UnavailableColour();

  uint8_t enabled = 0;
  std::string text;
  uint32_t target = 0;
  std::unique_ptr<Drawable> highlight;

 protected:
  // The local player's question for this entry, asked on every draw.
  virtual bool IsPossibleNow() const = 0;
  virtual uint16_t EnabledColour(bool highlit) const;
};

class DiplomaticActionItem : public ActionListItem {
 public:
  using ActionListItem::ActionListItem;
  int32_t GetHeight() override { return 24; }

 protected:
  bool IsPossibleNow() const override;
};

class EspionageActionItem : public ActionListItem {
 public:
  using ActionListItem::ActionListItem;
  int32_t GetHeight() override { return 20; }

 protected:
  bool IsPossibleNow() const override;
};

class PartisanAreaItem : public ActionListItem {
 public:
  using ActionListItem::ActionListItem;
  int32_t GetHeight() override { return 24; }

 protected:
  bool IsPossibleNow() const override;
  uint16_t EnabledColour(bool highlit) const override;
};
