/*
 * Draws and drives the parts that sidebar panels share: background, page buttons, symbols and
 * rating dots. HandleNavigation turns button clicks into ShowNext or ShowPrevious, and OnCommand
 * forwards commands outside the panel's own range to the owner's handler. The free functions build
 * portrait buttons and clear empty units out of a province, merging each into a neighbour or
 * disbanding it.
 */
#include "engine/SidebarPanel.h"

#include <algorithm>
#include <string>

#include "core/DataPath.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/Palette.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "platform/PathResolver.h"
#include "rules/RequestHelpers.h"
#include "ui/PlayerCountry.h"

namespace {

inline constexpr const char* kPanelImage = "gfx\\interface\\middle.bmp";
inline constexpr const char* kUnknownPicture = "gfx\\interface\\pics\\unknown.bmp";
inline constexpr const char* kPicturePalette = "leader_minister_palette.bmp";
inline constexpr char kForwardKey = '.';
inline constexpr char kBackKey = ',';
// Commands the panels keep to themselves.
inline constexpr int32_t kFirstPanelCommand = 57;
inline constexpr int32_t kLastPanelCommand = 62;
inline constexpr int32_t kSymbolFrames = 7;
inline constexpr int32_t kRatingFrames = 5;
inline constexpr int32_t kDotGap = 2;

// A unit that is none of the three kinds matches nothing, so it never finds a unit to merge with.
bool SameKind(Unit* a, Unit* b) {
  if (a->IsLand()) return b->IsLand();
  if (a->IsAir()) return b->IsAir();
  if (a->IsNaval()) return b->IsNaval();
  return false;
}

// The unit of the same kind with the most divisions standing with the unit; none when
// every other unit there is empty or of another kind.
Unit* FindFullestNeighbour(Unit* unit) {
  List<Unit*>* here = unit->GetProvinceUnits();
  if (!here) return nullptr;
  Unit* best = nullptr;
  uint32_t bestWeight = 0;
  for (ListNode<Unit*>* n = here->GetHead(); n; n = n->next) {
    Unit* other = n->value;
    if (n->deleted || !other || other == unit || !SameKind(unit, other)) continue;
    const uint32_t weight = other->GetTransportWeight();
    // Starting from 0 with a strict comparison keeps empty units out and lets the first of equals
    // win: weights 0, 3, 5, 5 give the first 5.
    if (weight > bestWeight) {
      best = other;
      bestWeight = weight;
    }
  }
  return best;
}

}  // namespace

SidebarPanel::SidebarPanel(PlayerCountry* panelOwner) : Drawable(kPanelImage), owner(panelOwner) {
  forwardButton = new Button("gfx\\interface\\forward.bmp", 0, kForwardKey);
  forwardButton->solid = true;
  backButton = new Button("gfx\\interface\\back.bmp", 0, kBackKey);
  backButton->solid = true;
  listHeader = new Drawable("gfx\\interface\\bg_listheader.bmp");
  sidebarBackground = new Drawable("gfx\\interface\\sidebar_bg.bmp");
  bar = new Drawable("gfx\\interface\\balk.bmp");
  symbols = new Drawable("gfx\\interface\\symbols.bmp");
  symbols->SetFrameCount(kSymbolFrames);
  ratingDots = new Drawable("gfx\\interface\\prickar.bmp");
  ratingDots->SetFrameCount(kRatingFrames);
}

SidebarPanel::~SidebarPanel() {
  delete forwardButton;
  delete backButton;
  delete listHeader;
  delete sidebarBackground;
  delete bar;
  delete symbols;
  delete ratingDots;
}

int SidebarPanel::Draw(uint32_t arg) {
  sidebarBackground->SetPosition(0, 96);
  sidebarBackground->Draw(arg);
  return 0;
}

int SidebarPanel::HandleNavigation(CKQEvent* event) {
  if (IsNavigationBlocked()) return kNotHandled;
  int result = forwardButton->HandleEvent(event);
  if (result == kNotHandled) result = backButton->HandleEvent(event);
  // Both flags are looked at whatever the result was; if both are set, forward wins.
  if (forwardButton->clicked)
    ShowNext();
  else if (backButton->clicked)
    ShowPrevious();
  return result;
}

// The buttons keep to the panel's own edges; only the row comes from the caller.
void SidebarPanel::DrawNavigation(int32_t /*px*/, int32_t py) {
  forwardButton->SetPosition(x + 240, py);
  backButton->SetPosition(x + 4, py);
  forwardButton->Draw(0);
  backButton->Draw(0);
}

int SidebarPanel::OnCommand(int32_t commandId) {
  if (commandId >= kFirstPanelCommand && commandId <= kLastPanelCommand) return 0;
  if (!owner || !owner->commandHandler) return 0;
  return owner->commandHandler->OnCommand(commandId);
}

int32_t SidebarPanel::DrawSymbol(int32_t px, int32_t py, int32_t index) {
  symbols->SetPosition(px, py);
  // An index outside 0 to 6 shows the nearest end frame: 9 draws frame 6.
  symbols->SetFrame(std::clamp(index, 0, kSymbolFrames - 1));
  symbols->Draw(0);
  return symbols->GetWidth();
}

// With a maximum of 100, a value of 20 gives 0.9998 steps and one dot, 21 gives 1.05 and two, and
// 100 gives 4.999 and five. The dots of a row all use the frame that belongs to their count.
void SidebarPanel::DrawRating(int32_t px, int32_t py, float value, float maximum, bool centred, int32_t slot) {
  if (maximum < 1.0f) maximum = 1.0f;
  // Clamped before the conversion so that huge or broken values stay defined.
  float steps = 4.999f * value / maximum;
  // Written as a negated test so that NaN, for which the comparison is false, is caught too; it
  // ends as five dots.
  if (!(steps < static_cast<float>(kRatingFrames))) steps = static_cast<float>(kRatingFrames);
  if (steps < 0.0f) steps = 0.0f;
  const int32_t n = std::clamp(1 + static_cast<int32_t>(steps), 1, kRatingFrames);
  const int32_t step = ratingDots->GetWidth() + kDotGap;
  int32_t at = px;
  // For three dots 8 wide the step is 10, and the row starts 13 to the left of px.
  if (centred) at -= n * step / 2 - 2;
  ratingDots->SetFrame(n - 1);
  for (int32_t i = 0; i < n; ++i, at += step) {
    ratingDots->SetPosition(at, py);
    ratingDots->Draw(0);
  }
  if (slot >= 0 && slot < kRatingSlots) lastRatings[slot] = n;
}

// The old button is freed before name is read, so name must not point into it. A file under the
// mod folder is preferred to one at the plain path.
void MakePicture(Button*& slot, const char* name) {
  delete slot;
  slot = nullptr;
  std::string path = kUnknownPicture;
  if (name && *name) {
    if (ModFolder[0] && platform::ResolveExisting(std::string(ModFolder) + "\\" + name))
      path = std::string(ModFolder) + "\\" + name;
    else if (platform::ResolveExisting(name))
      path = name;
  }
  slot = new Button(path.c_str(), 0, static_cast<char>(-1));
  slot->SetFrameCount(1);
  slot->SetImagePalette(GetPalette(kPicturePalette));
}

void MakeLeaderPicture(Button*& slot, const Leader* leader) { MakePicture(slot, leader ? leader->picture.c_str() : ""); }

// Takes units of weight 0 in the province, except those with ignoreEvents set. An empty unit
// standing with others of its kind of weight 3 and 5 is merged with the 5; with no such neighbour
// it is disbanded.
void RemoveEmptyUnits(Country* holder, uint32_t province) {
  if (!holder) return;
  List<Unit*>& units = holder->units;
  if (units.IsLocked()) return;  // a walk of the list is under way
  // While locked, a removed unit's node is only marked deleted, so the walk can still step on from
  // it.
  units.Lock();
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->value;
    // Requests run at once on the authority and may take units out under the walk.
    if (n->deleted || !unit || unit->location != province) continue;
    if (unit->GetTransportWeight() >= 1 || unit->ignoreEvents) continue;
    Unit* target = FindFullestNeighbour(unit);
    if (!target) {
      PostDisbandUnitRequest(unit);
      continue;
    }
    UnitList pair;
    pair.AddTail(target);
    pair.AddTail(unit);
    holder->PostMergeRequest(pair);
    pair.DeselectAll();
  }
  units.Unlock();
}
