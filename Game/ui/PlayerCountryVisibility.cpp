// Fog of war: the local player sees the land its side controls and what borders it.
#include "ui/PlayerCountry.h"
#include "world/Province.h"

namespace {
bool IsOwnSide(const PlayerCountry* player, const Country* controller) {
  return controller && (controller == player || player->IsAlliedWith(controller->GetIndex()));
}
}  // namespace

void PlayerCountry::UpdateVisibility() {
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* province = GetProvince(id);
    if (!province) return;
    bool seen = IsOwnSide(this, province->controller);
    for (int32_t i = 0; !seen && province->neighbours && i < province->neighbour_count; ++i) {
      const Province* next = GetProvince(static_cast<uint32_t>(province->neighbours[i].id));
      seen = next && IsOwnSide(this, next->controller);
    }
    province->SetVisible(seen ? 1 : 0);
  }
}
