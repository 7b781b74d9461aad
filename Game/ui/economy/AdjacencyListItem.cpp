#include "ui/economy/AdjacencyListItem.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kProvincePanel = 4;

// Shared by all rows: GetTooltip returns a pointer to it, so a text lasts until the next tooltip
// is stored.
char TooltipBuffer[512];

bool SeaPanelShown() {
  return TheLocalPlayer && TheLocalPlayer->currentPanel == AdjacencyListItem::kSeaProvincePanel;
}

// The entry of the selected province for the neighbour (the last that matches); null without one.
const NeighbourEntry* EntryFor(const Province* from, int32_t neighbour) {
  if (!from || !from->neighbours) return nullptr;
  const NeighbourEntry* found = nullptr;
  for (int32_t i = 0; i < from->stored_neighbour_count; ++i)
    if (from->neighbours[i].id == neighbour) found = &from->neighbours[i];
  return found;
}

}  // namespace

const char* ProvinceNameOf(int32_t id) {
  // Id 0 gives an empty name, which GetTooltip relies on when nothing is selected or no entry is
  // found.
  if (id < 1 || id >= static_cast<int32_t>(kProvinceCount)) return "";
  const Province* p = GetProvince(static_cast<uint32_t>(id));
  const char* name = p ? p->GetName() : nullptr;
  return name ? name : "";
}

AdjacencyListItem::AdjacencyListItem(int32_t neighbour, int32_t adjacency) : province(neighbour), kind(adjacency) {
  battleIcon = std::make_unique<Drawable>("gfx\\interface\\icon_combat.bmp");
  adjacencyIcon = std::make_unique<Drawable>("gfx\\interface\\icon_adjacency.bmp");
  // One frame for each kind from 0 to 4, so Draw can use the kind as the frame number.
  adjacencyIcon->SetFrameCount(5);
}

AdjacencyListItem::~AdjacencyListItem() = default;

int32_t AdjacencyListItem::GetWidth() { return SeaPanelShown() ? 196 : 76; }

int AdjacencyListItem::Draw(uint32_t arg) {
  const bool sea = SeaPanelShown();
  const std::string name = std::string(ProvinceNameOf(province)).substr(0, sea ? 26 : 6);
  // The wide layout moves the icons right by 120, the same amount by which GetWidth grows, 196
  // less 76. The narrow one keeps six characters of the name, so "Stockholm" shows as "Stockh".
  const int32_t d = sea ? 120 : 0;
  if (Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp"); font && Display::backBuffer)
    font->DrawText(name.c_str(), x, y, Display::backBuffer,
                   highlighted ? RgbTo16(208, 232, 248) : RgbTo16(255, 255, 255));
  // An unknown kind leaves the frame as it was; the icon is drawn all the same.
  if (kind >= 0 && kind < 5) adjacencyIcon->SetFrame(kind);
  adjacencyIcon->MoveToAndDraw(x + d + 40, y);
  const Province* p = province >= 1 && province < static_cast<int32_t>(kProvinceCount)
                          ? GetProvince(static_cast<uint32_t>(province))
                          : nullptr;
  if (p && p->combats) battleIcon->MoveToAndDraw(x + d + 48, y + 2);
  (void)arg;
  return 0;
}

int AdjacencyListItem::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_MOUSELBUP || !HitTest(EventX(event), EventY(event))) return 0;
  if (province < 1 || province >= static_cast<int32_t>(kProvinceCount)) return 0;
  const Province* p = GetProvince(static_cast<uint32_t>(province));
  if (!p) return 0;
  if (TheMap) TheMap->SelectProvince(province);
  CentreMapOn(province);
  if (TheLocalPlayer) TheLocalPlayer->ShowPanel(p->IsSea() ? kSeaProvincePanel : kProvincePanel);
  return kConsumed;
}

const char* AdjacencyListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  const int32_t selected = TheMap ? static_cast<int32_t>(TheMap->GetSelectedProvince()) : 0;
  const Province* from = selected >= 1 && selected < static_cast<int32_t>(kProvinceCount)
                             ? GetProvince(static_cast<uint32_t>(selected))
                             : nullptr;
  const NeighbourEntry* entry = EntryFor(from, province);
  const char* s = ProvinceNameOf(selected);
  const char* n = ProvinceNameOf(province);
  const char* t = ProvinceNameOf(entry ? entry->through : 0);
  std::string text;
  switch (kind) {
    case 0: text = FormatCheckedArgs(GetText("ADJ_NORMAL"), {n}); break;
    case 1: text = FormatCheckedArgs(GetText("ADJ_RIVER"), {s, n}); break;
    case 2: text = FormatCheckedArgs(GetText("ADJ_SEA"), {s, n, t}); break;
    case 3: text = FormatCheckedArgs(GetText("ADJ_CANAL"), {s, n, t}); break;
    // The neighbour comes first here, unlike in cases 1 to 3; the order has to match the
    // placeholders of each text.
    case 4: text = FormatCheckedArgs(GetText("ADJ_IMPASS"), {n, s}); break;
    default: return nullptr;
  }
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}
