#pragma once
// The division panel's choice of a brigade: every loose brigade of the force pool that the
// player's current division may take, one row each. A click on a row attaches it and closes
// the pop-up; CLOSE or a release outside the pop-up closes it unchanged. Its content is fixed
// when it opens.
#include <cstdint>
#include <memory>

#include "engine/Drawable.h"

class Division;
class GenericButton;
class WidgetList;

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
