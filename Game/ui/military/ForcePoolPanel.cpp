#include "ui/military/ForcePoolPanel.h"

#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "rules/Development.h"
#include "ui/LocalPlayer.h"
#include "ui/military/ForcePoolItem.h"
#include "world/Map.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";

PoolListItem* AsPoolItem(Widget* w) { return dynamic_cast<PoolListItem*>(w); }

// A finished order waiting to be placed by the player; convoys go to the pool by themselves.
bool IsListedOrder(const Development& order) {
  // A state other than 0 or a finished series is enough, but no province may be set: an order with
  // state 1 and province 0 is listed, the same order with province 12 is not.
  return order.province == 0 && (order.state != 0 || order.IsSeriesFinished()) && !order.IsConvoyDevelopment();
}

}  // namespace

ForcePoolPanel::ForcePoolPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  list = std::make_unique<WidgetList>(224, 480, 0, 0);
  list->SetPosition(8, 128);
}

ForcePoolPanel::~ForcePoolPanel() {
  list->ClearCurrentItem();
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
}

void ForcePoolPanel::Update() {
  if (TheMap) TheMap->ClearSelection();
  BuildList();
}

void ForcePoolPanel::BuildList() {
  // The first visible row is remembered by its object, while that still exists.
  TypedId first = kNullId;
  bool firstIsOrder = false;
  if (list->firstVisible)
    if (PoolListItem* item = AsPoolItem(list->firstVisible->value); item && !item->IsGone()) {
      first = item->GetObjectId();
      firstIsOrder = item->IsDevelopment();
    }
  const double fraction = list->GetScrollFraction();
  list->ClearCurrentItem();
  list->SetTooltipOwner(nullptr);
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  list->firstVisible = nullptr;
  if (owner) {
    const GameDate today = GetGameDate();
    for (ListNode<Division*>* n = owner->GetCountry()->division_pool.GetHead(); n; n = n->next) {
      Division* entry = n->deleted ? nullptr : n->value;
      if (!entry || entry->dormant) continue;
      auto* item = new ForcePoolItem(entry, this);
      if (entry->date.IsAfter(today))
        list->AddTail(item);
      else
        list->AddHead(item);
    }
    for (ListNode<Development*>* n = owner->GetCountry()->developments.GetHead(); n; n = n->next) {
      Development* order = n->deleted ? nullptr : n->value;
      if (order && IsListedOrder(*order)) list->AddHead(new DevelopmentListItem(order, this));
    }
  }
  list->ScrollToTop();
  list->ScrollToFraction(fraction);
  if (first.IsNull()) return;
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) {
    PoolListItem* item = AsPoolItem(n->value);
    if (item && item->IsDevelopment() == firstIsOrder && item->GetObjectId() == first) {
      list->SetFirstVisible(n);
      break;
    }
  }
}

int ForcePoolPanel::HandleEvent(CKQEvent* event) {
  bool rebuild = false;
  if (refreshRequested) {
    refreshRequested = 0;
    rebuild = true;
  }
  for (ListNode<Widget*>* n = list->GetHead(); n && !rebuild; n = n->next)
    if (PoolListItem* item = AsPoolItem(n->value); item && item->IsGone()) rebuild = true;
  // Done before the list sees the event, so that it goes to rows whose objects still exist.
  if (rebuild) BuildList();
  const int r = list->HandleEvent(event);
  if (r == 1) {
    // A row whose object went: built again, and the event counts as taken. The row may have
    // shown another panel already; then this one is no longer current and keeps its list.
    BuildList();
    return 3;
  }
  if (r != 0) return r;
  return PlayerPanel::HandleEvent(event);
}

int ForcePoolPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (listHeader) listHeader->MoveToAndDraw(0, 96);
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetText("FORCEPOOL_TITLE"), 8, 104, Display::backBuffer, RgbTo16(255, 255, 255));
  list->SetPosition(8, 128);
  list->Draw(arg);
  return 0;
}

// Every row is asked, shown or not; the first that holds the point answers.
const char* ForcePoolPanel::GetTooltip(int32_t px, int32_t py) {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  return nullptr;
}

const char* ForcePoolPanel::GetTooltipDetail(int32_t px, int32_t py) {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltipDetail(px, py);
  return nullptr;
}
