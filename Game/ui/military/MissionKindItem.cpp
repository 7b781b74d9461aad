/*
 * Shows one mission kind as a text line on a plate button. Both drawing and event handling first
 * move the plate to the line's own position, so the plate follows wherever its owner places the
 * line. The label and the tooltip are looked up from the kind and the naval flag at each call.
 */
#include "ui/military/MissionKindItem.h"

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "military/Mission.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";

}  // namespace

MissionKindItem::MissionKindItem(uint32_t missionKind, bool isNaval)
    : naval(isNaval ? 1 : 0), kind(missionKind) {
  plate = std::make_unique<Button>("gfx\\interface\\plate_task.bmp", 0, static_cast<char>(-1));
  flag = true;
}

MissionKindItem::~MissionKindItem() = default;

// The plate's answer is dropped and 0 returned, so the line itself doesn't report the event as
// consumed.
int MissionKindItem::HandleEvent(CKQEvent* event) {
  plate->SetPosition(x, y);
  plate->HandleEvent(event);
  return 0;
}

// A kind without a name gives an empty string, so the result of that lookup can go straight to the
// font.
const char* MissionKindItem::GetLabel() const {
  if (naval && kind == MISSION_ATTACK) return GetText("MISSION_MOVE");
  const char* name = GetMissionName(kind);
  return name ? name : "";
}

int MissionKindItem::Draw(uint32_t arg) {
  plate->SetPosition(x, y);
  plate->Draw(arg);
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetLabel(), x + 4, y + 3, Display::backBuffer, RgbTo16(0, 0, 0));
  return 0;
}

int32_t MissionKindItem::GetHeight() { return plate->GetHeight(); }

int32_t MissionKindItem::GetWidth() { return plate->GetWidth(); }

const char* MissionKindItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  const char* text = GetMissionDescription(kind, naval != 0);
  return text ? text : "";
}

const char* MissionKindItem::GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return ""; }
