/*
 * Turns a left-button release on a row into an open row and, for a choice, hands events on to a
 * radio group that keeps the chosen value. The open flag decides the path: a closed row draws its
 * title and current label and takes no further part, an open one also handles and draws its
 * buttons. Drawing reads the value back from the group through GetValue.
 */
#include "engine/OptionItem.h"

#include <algorithm>

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/RadioGroup.h"
#include "engine/UIEventTypes.h"

namespace {
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
}  // namespace

OptionItem::OptionItem(Font* font, const char* title, int32_t width, int32_t itemId)
    : SelectableTextLabel(font, title, width, itemId, TypedId()), id(itemId) {
  enabled = true;
  colour = RgbTo16(255, 255, 255);
}

bool OptionItem::HitTest(int32_t px, int32_t py) {
  return py >= y && py <= y + GetHeight() && px >= x && px <= x + GetWidth() + 20;
}

void OptionItem::OpenOnClick(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_MOUSELBUP && HitTest(EventX(event), EventY(event))) flag = true;
}

// The clamp keeps the writes to buttons in range: 12 values give 10 buttons. The keys are kept as
// a pointer, not copied, so the array must outlive the row.
OptionChoice::OptionChoice(Font* font, const char* title, int32_t width, int32_t value, int32_t valueCount,
                           const char* const* keys, int32_t itemId, int32_t buttonX, int32_t buttonY,
                           int32_t buttonStep)
    : OptionItem(font, title, width, itemId),
      radioGroup(std::make_unique<RadioGroup>()),
      count(std::clamp(valueCount, 0, kMaxValues)),
      valueKeys(keys),
      labelFont(GetFont(kPlainFont)) {
  labelColour = RgbTo16(255, 255, 255);
  for (int32_t i = 0; i < count; ++i) {
    RadioButton* b = radioGroup->AddButton(kRadioPicture, i, false);
    b->solid = true;
    b->offsetX = buttonX;
    b->offsetY = buttonY + buttonStep * i;
    b->SetPosition(b->offsetX, b->offsetY);
    buttons[i] = b;
  }
  // A value outside the labels shows the nearest one.
  if (count > 0) radioGroup->Select(std::clamp(value, 0, count - 1));
}

OptionChoice::~OptionChoice() = default;

int32_t OptionChoice::GetValue() const { return radioGroup->current; }

const char* OptionChoice::ValueKey(int32_t value) const {
  if (!valueKeys || count <= 0) return "";
  return valueKeys[std::clamp(value, 0, count - 1)];
}

int OptionChoice::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  // The release that opens the row goes on to the buttons in the same call. LockValues comes
  // before them so that its disabling already holds for this event.
  OpenOnClick(event);
  if (!flag) return 0;
  LockValues();
  return radioGroup->HandleEvent(event);
}

void OptionChoice::DrawValue() {
  if (labelFont) labelFont->DrawText(GetText(ValueKey(GetValue())), x + maxWidth, y, destination, labelColour);
}

int OptionChoice::Draw(uint32_t arg) {
  SelectableTextLabel::Draw(arg);
  DrawValue();
  if (!flag) return 0;
  radioGroup->Draw(arg);
  // Each label follows its button's position, so moving a button moves its text.
  for (int32_t i = 0; i < count && labelFont; ++i)
    labelFont->DrawText(GetText(valueKeys[i]), buttons[i]->x + 22, buttons[i]->y + 2, radioGroup->destination,
                        i == GetValue() ? labelColour : RgbTo16(128, 128, 128));
  return 0;
}
