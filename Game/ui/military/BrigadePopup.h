#pragma once
// The division panel's choice of a brigade: every loose brigade of the force pool that the
// player's current division may take, one row each. A click on a row attaches it and closes
// the pop-up; CLOSE or a release outside the pop-up closes it unchanged. Its content is fixed
// when it opens.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Drawable.h"
#include "engine/Widget.h"

class Button;
class Division;
class GenericButton;
class WidgetList;

// One loose brigade of the force pool in the pop-up: its type's name and icon on a plate; a
// click attaches it to the player's current division. The entry is held by its id; once it
// is gone or has joined a unit the row answers 1 to every event.
class BrigadePoolRow : public Widget {
 public:
  static constexpr int32_t kWidth = 220;
  static constexpr int32_t kHeight = 48;

  explicit BrigadePoolRow(Division* entry);
  ~BrigadePoolRow() override;

  Division* GetEntry() const;
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  void SetPosition(int32_t newX, int32_t newY) override;

  TypedId entry;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> icon;
};

class BrigadePopup : public Drawable {
 public:
  static constexpr int32_t kListWidth = 224;
  static constexpr int32_t kListHeight = 400;

  // Lists the brigades the player's current division may take.
  BrigadePopup();
  ~BrigadePopup() override;

  // 0 not handled, 1 close me, else the list's or the button's answer.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t px, int32_t py);

  std::unique_ptr<WidgetList> list;
  std::unique_ptr<GenericButton> closeButton;
};
