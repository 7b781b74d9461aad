#include "ui/military/LeaderListRow.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerPanel.h"
#include "ui/TooltipText.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kCardPicture = "gfx\\interface\\leader_back.bmp";

// One tooltip text for all rows, valid until the next row's call.
char TooltipBuffer[1024];

}  // namespace

// The progress is a fraction turned into percent: 0.25 gives 25.0. The skill goes in as an int and
// the progress as a double, so the placeholders in the two texts must fit those types.
std::string FormatLeaderSkillLine(Leader& leader) {
  const std::string skill = FormatCheckedArgs(GetText("LEADER_SKILL"), {static_cast<int>(leader.skill)});
  const double progress = static_cast<double>(leader.GetExperienceProgress()) * 100.0;
  const std::string experience = FormatCheckedArgs(GetText("LEADER_EXP"), {progress});
  return skill + " " + experience;
}

// Runs from the last index down, so for a leader with traits 2 and 5 the name of 5 is returned.
const char* HighestTraitName(const Leader& leader) {
  for (int32_t i = kLeaderTraitCount - 1; i >= 0; --i)
    if (leader.HasTrait(i)) return GetTraitName(i);
  return "";
}

LeaderListItem::LeaderListItem(const Leader* leader, const TypedId& unit)
    : leaderId(leader ? *leader->GetTypedId() : kNullId), unitId(unit) {
  // This has to come first, since it fills pictureButton, which is used below. Picture and card
  // then wait off screen until the row is placed.
  MakeLeaderPicture(pictureButton, leader);
  cardBackground = std::make_unique<Drawable>(kCardPicture);
  pictureButton->SetPosition(-1000, -1000);
  cardBackground->SetPosition(-1000, -1000);
}

LeaderListItem::~LeaderListItem() = default;

Leader* LeaderListItem::GetLeader() const { return leaderId.IsNull() ? nullptr : FindLeaderById(leaderId); }

void LeaderListItem::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  pictureButton->SetPosition(x, y + 4);
}

bool LeaderListItem::IsOverPicture(int32_t px, int32_t py) const { return pictureButton->HitTest(px, py); }

int LeaderListItem::HandleEvent(CKQEvent* event) {
  const int r = pictureButton->HandleEvent(event);
  if (!pictureButton->clicked) return r;
  Leader* leader = GetLeader();
  Country* country = leader ? leader->country : nullptr;
  // Only the player who leads the country gives its commands.
  if (!country || !country->IsLocalPlayerInControl()) return r;
  // The unit he commands now: the request runs later.
  Unit* commanded = leader->unit;
  PostReplaceLeader(*country->GetTypedId(), unitId, leaderId);
  if (commanded && TheLocalPlayer) {
    TheLocalPlayer->SelectUnit(commanded);
    TheLocalPlayer->ShowSelectionPanel();
  }
  return r;
}

int LeaderListItem::Draw(uint32_t arg) {
  Leader* leader = GetLeader();
  if (!leader) return 0;
  Font* font = GetFont(kPlainFont);
  const int32_t h = font ? font->cellHeight : 14;
  const int32_t p = pictureButton->GetWidth();
  // The text lines are h apart: with y 100 and a cell height of 14 they start at 102, 116, 130 and
  // 144, and the card begins level with the second. The 14 used when the font is missing still
  // lets picture and card be placed.
  cardBackground->MoveToAndDraw(x + p + 2, y + h + 2);
  pictureButton->SetPosition(x, y + 4);
  pictureButton->Draw(arg);
  CImage* target = Display::backBuffer;
  if (!font || !target) return 0;
  const uint16_t white = RgbTo16(255, 255, 255);
  const int32_t tx = x + p + 4;
  font->DrawTextShadowed(leader->GetName(), tx, y + 2, target, white);
  font->DrawTextShadowed(leader->GetRankName(), tx, y + h + 2, target, RgbTo16(208, 232, 248));
  font->DrawTextShadowed(FormatLeaderSkillLine(*leader).c_str(), tx, y + 2 * h + 2, target, white);
  font->DrawTextShadowed(HighestTraitName(*leader), tx, y + 3 * h + 2, target, white);
  return 0;
}

const char* LeaderListItem::GetTooltip(int32_t, int32_t) {
  Leader* leader = GetLeader();
  if (!leader) return nullptr;
  // The description is copied into the shared buffer so that the returned pointer stays valid
  // after this call.
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, leader->GetDescription());
  return TooltipBuffer;
}
