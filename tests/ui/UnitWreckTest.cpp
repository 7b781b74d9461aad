// A unit taken off the map leaves its figure dying there for a while: a unit lost in battle and
// removed by its id as well as one removed with its object; not one that asked to go, not while
// the map shows counters, not a fleet sunk in port.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PlayerWorldFixture.h"
#include "core/UserSettings.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "world/UnitSprite.h"

namespace {

using playertest::PlayerWorldFixture;

class UnitWreck : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    settingsService.emplace(TheUserSettings, &settings);
    drawing.emplace(AnimationList, &drawn);
    LoadUnitSpriteSets();
    own = Find([](const Province& p) { return p.IsLand() && !p.hidden; });
    ASSERT_GT(own, 0u);
  }
  void TearDown() override {
    for (UIElement* marker : Markers()) {
      drawn.RemoveValue(marker);
      delete marker;
    }
    drawing.reset();
    settingsService.reset();
    FreeUnitSpriteSets();
    DeleteAllPalettes();
    PlayerWorldFixture::TearDown();
  }
  std::vector<UIElement*> Markers() {
    std::vector<UIElement*> out;
    for (auto* n = drawn.GetHead(); n; n = n->next)
      if (auto* m = dynamic_cast<UnitDeathMarker*>(n->value->value)) out.push_back(m);
    return out;
  }
  // An army of the player's, its figure on a frame set of the sample.
  Unit* Army() {
    Unit* army = Add(kPlayer, kArmy, own, kInfantry);
    army->UpdateCounter();
    army->PlaceCounter(0);
    EXPECT_NE(army->GetFigure(), nullptr);
    if (army->GetFigure()) {
      EXPECT_NE(army->GetFigure()->FindFrameSet(), nullptr) << "the sample has the figure";
    }
    return army;
  }
  UserSettings settings;
  std::optional<ScopedService<UserSettings>> settingsService;
  PriorityList drawn;
  std::optional<ScopedService<PriorityList>> drawing;
  uint32_t own = 0;
};

TEST_F(UnitWreck, AUnitLostByItsIdLeavesItsFigureDyingWhereItStood) {
  struct Case {
    const char* what;
    bool counters;
    bool askedToGo;
    size_t wrecks;
  } cases[] = {{"lost in battle", false, false, 1}, {"with the counters shown", true, false, 0},
               {"disbanded at its own request", false, true, 0}};
  for (const Case& c : cases) {
    settings.counters = c.counters ? 1 : 0;
    Unit* army = Army();
    army->deleteRequested = c.askedToGo ? 1 : 0;
    const Point stood = army->GetFigure()->GetPosition();
    player->GetCountry()->DeleteUnit(*army->GetTypedId());
    const std::vector<UIElement*> wrecks = Markers();
    EXPECT_EQ(wrecks.size(), c.wrecks) << c.what;
    for (UIElement* w : wrecks) {
      auto* marker = static_cast<UnitDeathMarker*>(w);
      EXPECT_EQ(marker->province, own) << c.what;
      EXPECT_EQ(marker->GetPosition().x, stood.x) << c.what;
      EXPECT_EQ(marker->GetPosition().y, stood.y) << c.what;
      drawn.RemoveValue(w);
      delete w;
    }
  }
}

}  // namespace
