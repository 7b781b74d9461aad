/*
 * Stores the map view's origin and connects the map to the screen and the keyboard. Key releases
 * become scroll velocities on the map or reload its colours, and Draw forwards each pass to the
 * map. Both do nothing while there is no map.
 */
#include "world/MapView.h"

#include <atomic>

#include "engine/Input.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "world/Map.h"
#include "world/MapPlayer.h"

namespace {
// Read by the timer thread's sound patterns while the main thread scrolls.
std::atomic<int64_t> g_origin{0};

// The arrow keys push the view by a whole map's worth; the next tick loop scrolls one tile.
constexpr int32_t kKeyVelocity = 10000;
}  // namespace

MapPoint GetMapViewOrigin() {
  const int64_t v = g_origin.load(std::memory_order_relaxed);
  return {static_cast<int32_t>(v >> 32), static_cast<int32_t>(static_cast<uint32_t>(v))};
}

void SetMapViewOrigin(int32_t x, int32_t y) {
  // Packs x into the high half and y into the low half, so a reader on another thread gets a
  // matching pair. Without the unsigned cast a y of -1 would overwrite x with ones.
  g_origin.store((int64_t(x) << 32) | static_cast<uint32_t>(y), std::memory_order_relaxed);
}

MapView* TheMapView = nullptr;

MapView::MapView() {
  SetName("d");
  if (TheMap) TheMap->CreateViewBuffer();
}

int MapView::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_KEYUP) OnKey(event);
  return 0;
}

void MapView::OnKey(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_KEYUP || !TheMap) return;
  if (event->GetSize() < sizeof(InputPayload)) return;
  const auto* input = reinterpret_cast<const InputPayload*>(event->GetPayload());
  const auto code = static_cast<int32_t>(input->keyCode);
  if (code >= kKeyUp && code <= kKeyRight) {
    MapPlayer* player = GetMapPlayer();
    // Returns before the counter too, so a locked key press does not count as scrolling.
    if (player && player->tutorialScrollLock) return;
    switch (code) {
      case kKeyUp: TheMap->scrollVelocityY = -kKeyVelocity; break;
      case kKeyDown: TheMap->scrollVelocityY = kKeyVelocity; break;
      case kKeyLeft: TheMap->scrollVelocityX = -kKeyVelocity; break;
      default: TheMap->scrollVelocityX = kKeyVelocity; break;
    }
    if (player && IsTutorialGame()) ++player->tutorialCounter;
  } else if (code == kKeyReloadColours) {
    TheMap->ReloadColours();
  }
}

int MapView::Draw(uint32_t pass) {
  const MapPlayer* player = GetMapPlayer();
  // With no local player the map is still drawn; the panel check applies when there is one.
  if (!TheMap || (player && !player->IsMapPanelActive())) return 0;
  return TheMap->DrawPass(pass);
}
