#pragma once
// The window that replaces one of the local player's ministers: the holder's picture, name
// and effects, and the ministers who may take the position instead. Clicking a candidate's
// picture appoints him at the price of one point of dissent.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "engine/Drawable.h"
#include "engine/Widget.h"

class Button;
class Country;
class GenericButton;
class Minister;
class WidgetList;

// The minister of an id; none when he is gone.
Minister* FindMinisterById(const TypedId& id);
// The entries of the country's pool that may take the position, in pool order: still there,
// for this position, appointable, and not its present holder.
std::vector<TypedId> CollectMinisterCandidates(const Country& country, int32_t position);
// The picture of a minister ("gfx\interface\pics\<name>.bmp"); the unknown face without one.
void MakeMinisterPicture(std::unique_ptr<Button>& slot, const Minister* minister);

class MinisterListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 200;
  static constexpr int32_t kHeight = 56;

  MinisterListItem(const Minister& minister, int32_t position);
  ~MinisterListItem() override;

  // 1 after an appointment: the dialog closes.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  Minister* GetMinister() const { return FindMinisterById(minister); }

  TypedId minister;
  std::unique_ptr<Button> picture;
  int32_t position = 0;
  std::unique_ptr<WidgetList> effects;
};

class MinisterReplacementDialog : public Drawable {
 public:
  // The holder (none for a vacant position) and the position; the candidates are the local
  // player's.
  MinisterReplacementDialog(const Minister* current, int32_t position);
  ~MinisterReplacementDialog() override;

  // 0 not handled, 1 close, 3 consumed.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t px, int32_t py);

  std::unique_ptr<Button> picture;
  std::unique_ptr<GenericButton> cancelButton;
  std::unique_ptr<WidgetList> candidates;
  TypedId current;
  int32_t position = 0;
  std::unique_ptr<WidgetList> effects;
};
