#include "ui/military/CombatListPanel.h"

#include <string>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "rules/Combat.h"
#include "ui/military/CombatListItem.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
// A button's position is also its sort key, so this table, the tooltips below and the values
// tested in Precedes must keep the same order.
constexpr const char* kButtonFiles[CombatListPanel::kSortButtons] = {
    "gfx\\interface\\button_sort_alphabetic.bmp", "gfx\\interface\\button_sort_land.bmp",
    "gfx\\interface\\button_sort_air.bmp", "gfx\\interface\\button_sort_naval.bmp",
    "gfx\\interface\\button_sort_bomb.bmp"};
constexpr const char* kButtonTooltips[CombatListPanel::kSortButtons] = {
    "CIWFILTER_ALL", "CIWFILTER_LAND", "CIWFILTER_AIR", "CIWFILTER_NAVAL", "CIWFILTER_BOMBARDMENT"};

// Strikes on ports and air bases are not counted as bombardments here.
bool IsListBombardment(uint32_t kind) { return kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike; }

// Never null, so names can be compared directly; a battle without a named province counts as an
// empty name.
const char* ProvinceName(const Combat& battle) {
  const Province* p = battle.province < kProvinceCount ? GetProvince(battle.province) : nullptr;
  return p && p->GetName() ? p->GetName() : "";
}

// Every battle of every province 0..2607, in province and list order.
template <typename Visit>
void ForEachBattle(Visit visit) {
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p || !p->combats) continue;
    for (const ListNode<Combat*>* n = p->combats->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) visit(*n->value);
  }
}

}  // namespace

CombatListPanel::CombatListPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  for (int32_t i = 0; i < kSortButtons; ++i) {
    auto& button = sortButtons[static_cast<size_t>(i)];
    button = std::make_unique<Button>(kButtonFiles[i], i, static_cast<char>(-1));
    button->solid = true;
  }
  list = std::make_unique<WidgetList>(230, 510, 0, 0);
  list->SetPosition(8, 128);
}

CombatListPanel::~CombatListPanel() {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
}

// HandleEvent compares the number of battles passing this test with the number of rows. If Update
// used a different test, the two would disagree and the list would be rebuilt at every event.
bool CombatListPanel::IsListed(const Combat& battle) { return battle.InvolvesPlayer() && battle.IsActive(); }

uint32_t CombatListPanel::CountListed() {
  uint32_t count = 0;
  ForEachBattle([&](const Combat& battle) {
    if (IsListed(battle)) ++count;
  });
  return count;
}

// Answers true only when the added battle must stand before the listed one. Equal battles answer
// false, so they stay in the order in which they were visited, and an unknown key leaves the whole
// list in that order.
bool CombatListPanel::Precedes(uint32_t key, const Combat& added, const Combat& listed) {
  switch (key) {
    case kByName: return CompareNoCase(ProvinceName(added), ProvinceName(listed)) < 0;
    case kLandFirst: return added.kind == kLandCombat && listed.kind != kLandCombat;
    case kAirFirst: return added.kind == kAirCombat && listed.kind != kAirCombat;
    case kNavalFirst: return added.kind == kNavalCombat && listed.kind != kNavalCombat;
    case kBombardmentFirst: return IsListBombardment(added.kind) && !IsListBombardment(listed.kind);
    default: return false;
  }
}

void CombatListPanel::Update() {
  // Read before the rows go, so that the player's place in the list can be restored at the end.
  const double fraction = list->GetScrollFraction();
  // The current item and, below, the first visible node are cleared because they would otherwise
  // point at rows and nodes that no longer exist.
  list->ClearCurrentItem();
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  list->firstVisible = nullptr;
  ForEachBattle([&](Combat& battle) {
    if (!IsListed(battle)) return;
    auto* item = new CombatListItem(&battle);
    ListNode<Widget*>* before = list->GetHead();
    // Stops at the first row the new battle precedes. With land first, an air battle A, land B,
    // naval C and land D, visited in that order, give A, then B A, then B A C, then B D A C.
    for (; before; before = before->next) {
      const Combat* listed = static_cast<CombatListItem*>(before->value)->GetCombat();
      if (listed && Precedes(sortKey, battle, *listed)) break;
    }
    if (before)
      list->InsertBefore(item, before);
    else
      list->AddTail(item);
  });
  list->ScrollToTop();
  // The place is restored as a fraction of the list, so it can shift when the number of rows has
  // changed.
  list->ScrollToFraction(fraction);
}

int CombatListPanel::HandleEvent(CKQEvent* event) {
  bool refill = false;
  int r = 0;
  // Stops at the first button that handles the event; its click is still examined before the loop
  // ends.
  for (int32_t i = 0; i < kSortButtons && r == 0; ++i) {
    Button& button = *sortButtons[static_cast<size_t>(i)];
    r = button.HandleEvent(event);
    if (button.clicked) {
      sortKey = static_cast<uint32_t>(i);
      refill = true;
    }
  }
  uint32_t items = 0;
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) {
    if (!n->value || n->value->GetKind() != CombatListItem::kKind) continue;
    ++items;
    // The count alone would miss one battle vanishing while another begins, so rows whose battle
    // can no longer be found are looked for as well.
    if (!static_cast<CombatListItem*>(n->value)->GetCombat()) refill = true;
  }
  if (CountListed() != items) refill = true;
  // Done before the list gets the event, so no row is deleted while it is handling one and the
  // event meets the current rows.
  if (refill) Update();
  if (r == 0) r = list->HandleEvent(event);
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

int CombatListPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (listHeader) listHeader->MoveToAndDraw(0, 96);
  for (int32_t i = 0; i < kSortButtons; ++i) {
    Button& button = *sortButtons[static_cast<size_t>(i)];
    // The five buttons stand 24 apart, from 128 to 224. GetTooltip hit-tests them where this
    // places them.
    button.SetPosition(128 + 24 * i, 96);
    button.Draw(arg);
  }
  list->SetPosition(8, 128);
  list->Draw(arg);
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetText("COMBATLIST"), 16, 104, Display::backBuffer, RgbTo16(255, 255, 255));
  return 0;
}

const char* CombatListPanel::GetTooltip(int32_t px, int32_t py) {
  for (int32_t i = 0; i < kSortButtons; ++i)
    if (sortButtons[static_cast<size_t>(i)]->HitTest(px, py)) return GetText(kButtonTooltips[i]);
  if (list->HitTest(px, py)) return list->GetTooltip(px, py);
  return nullptr;
}

const char* CombatListPanel::GetTooltipDetail(int32_t px, int32_t py) {
  return list->HitTest(px, py) ? list->GetTooltipDetail(px, py) : nullptr;
}
