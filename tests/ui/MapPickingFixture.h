#pragma once
// The local player on the sample world with three land provinces in a row (own, an enemy's
// beside it, one far off and fogged), counters drawn at the units' places, and the screen
// points of provinces with the view centred on them.
#include <optional>

#include "PlayerWorldFixture.h"
#include "engine/Input.h"
#include "events/EventTypes.h"
#include "military/UnitMarker.h"

namespace playertest {

using dialogtest::Mouse;

class MapPicking : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    settings.counters = 1;
    settingsService.emplace(TheUserSettings, &settings);
    // Three land provinces in a row: own, an enemy's beside it, and one far off.
    own = Find([](const Province& p) {
      return p.IsLand() && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
    });
    ASSERT_GT(own, 0u);
    beside = Neighbour(own, [](const Province& n) { return n.IsLand(); });
    far = Find([&](const Province& p) {
      if (!p.IsLand() || p.GetId() == own || p.GetId() == beside) return false;
      const auto near = [&](const Province& n) { return n.GetId() == own || n.GetId() == beside; };
      return !Neighbour(p.GetId(), near) && !Neighbour(p.GetId(), [&](const Province& n) {
        return Neighbour(n.GetId(), near) != 0;
      });
    });
    ASSERT_GT(far, 0u);
    Hold(own, kPlayer);
    Hold(beside, kEnemy);
    Hold(far, kEnemy);
    player->UpdateVisibility();
    ASSERT_TRUE(Seen(own) && Seen(beside) && !Seen(far));
  }
  void TearDown() override {
    settingsService.reset();
    PlayerWorldFixture::TearDown();
  }
  void Hold(uint32_t id, uint32_t country) { GetProvince(id)->owner = GetProvince(id)->controller = countries[country]; }

  int32_t PickAt(uint32_t province) {
    const MapPoint s = At(province);
    return player->PickAtPoint(s.x, s.y);
  }
  // A press here, a release there, through the player's map input.
  int Drag(MapPoint from, MapPoint to) {
    TheInputState.pointerX = from.x, TheInputState.pointerY = from.y;
    player->HandleMapInput(Mouse(CKQEVT_MOUSELBDOWN, from.x, from.y).get());
    TheInputState.pointerX = to.x, TheInputState.pointerY = to.y;
    player->HandleMapInput(Mouse(CKQEVT_MOUSEMOVE, to.x, to.y).get());
    return player->HandleMapInput(Mouse(CKQEVT_MOUSELBUP, to.x, to.y).get());
  }

  UserSettings settings;
  std::optional<ScopedService<UserSettings>> settingsService;
  uint32_t own = 0, beside = 0, far = 0;
};

}  // namespace playertest
