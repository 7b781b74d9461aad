// The armies aboard the player's fleets on the map: the interface draws the counters of those
// he is about to move (their own move path) over the map, and of no others.
#include <gtest/gtest.h>

#include <cstdint>

#include "MapPickingFixture.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"

namespace {

using playertest::MapPicking;

class CarriedUnits : public MapPicking {
 protected:
  // The back buffer's pixels that are not black in a square around the point.
  static int Lit(MapPoint at) {
    int n = 0;
    for (int32_t y = at.y - 12; y <= at.y + 12; ++y)
      for (int32_t x = at.x - 12; x <= at.x + 12; ++x)
        if (x >= 0 && y >= 0 && x < Display::backBuffer->width && y < Display::backBuffer->height) n += ScreenPixel(x, y) != 0;
    return n;
  }
};

TEST_F(CarriedUnits, AnArmyAboardThatIsAboutToMoveShowsItsCounter) {
  const uint32_t sea = Find([](const Province& p) {
    return IsOcean(p) && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
  });
  ASSERT_GT(sea, 0u);
  const uint32_t coast = Neighbour(sea, [](const Province& n) { return n.IsLand(); });
  Hold(coast, kPlayer);
  player->UpdateVisibility();
  // The counters' colours, as a country's tag gives them in a game.
  player->GetCountry()->counter_palette = GetPalette("counter.bmp");
  Unit* fleet = Add(kPlayer, kFleet, sea, kTransport);
  fleet->AsNavalUnit()->transports = 10;
  Unit* army = Add(kPlayer, kArmy, coast, kInfantry);
  ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
  ASSERT_EQ(army->GetCarrier(), fleet);
  map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  player->currentPanel = 0;
  // Its counter where the sea province shows on the screen.
  const MapPoint screen = At(sea);
  const MapPoint mapPoint = map.ScreenToMap(screen.x, screen.y);
  army->GetPictures().counterStrip.SetPosition(mapPoint.x, mapPoint.y);
  for (const bool moving : {false, true}) {
    army->movePath.RemoveAll();
    if (moving) army->movePath.AddTail(static_cast<uint16_t>(coast));
    Display::backBuffer->Fill(0);
    player->DrawInterface(1);
    if (moving) {
      EXPECT_GT(Lit(screen), 20) << "the counter of the army about to land";
    } else {
      EXPECT_EQ(Lit(screen), 0) << "an army aboard that stays is not drawn";
    }
  }
  army->movePath.RemoveAll();
}

}  // namespace
