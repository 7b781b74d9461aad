#include "ui/DotLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PlayerFixture.h"
#include "core/GameDate.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

namespace {

// The player's units: an army in 10, a fleet with an army aboard in 20, an empty fleet in
// 30 and an air unit in 40.
class DotLayerTest : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    player = qortest::LedCountry<>(3);
    auto place = [&](Unit* u, uint32_t province) {
      u->location = province;
      player->GetCountry()->units.AddTail(u);
    };
    place(&army, 10);
    place(&transport, 20);
    place(&fleet, 30);
    place(&air, 40);
    transport.carried.AddTail(&cargo);
  }
  void TearDown() override {
    transport.carried.RemoveAll();
    player->GetCountry()->units.RemoveAll();
    player.reset();
    PlayerFixture::TearDown();
  }
  static std::vector<uint32_t> Provinces(const DotLayer& layer) {
    std::vector<uint32_t> out;
    for (uint32_t entry : layer.dots) out.push_back(entry & 0xFFFF);
    return out;
  }
  void Reset() {
    SimpleEvent reset(CKQEVT_CANCEL_SHOWDOT, *player->GetCountry()->GetTypedId());
    player->GetCountry()->HandleEvent(&reset);
  }

  qortest::LedCountry<> player;
  LandUnit army{kNullId, nullptr};
  LandUnit cargo{kNullId, nullptr};
  NavalUnit transport{kNullId, nullptr};
  NavalUnit fleet{kNullId, nullptr};
  AirUnit air{kNullId, nullptr};
};

TEST_F(DotLayerTest, EachModeMarksItsKindOfUnit) {
  DotLayer& layer = *GetDotLayer();
  EXPECT_EQ(layer.mode, DotLayer::kFighting);
  EXPECT_TRUE(layer.dots.empty());
  struct Case {
    int32_t mode;
    std::vector<uint32_t> provinces;
  };
  // Province 20 appears for mode 1 because of the carried army and for mode 2 because of the fleet
  // itself. Modes 4 and 0 find no unit to mark.
  const Case cases[] = {{1, {10, 20}}, {2, {20, 30}}, {3, {40}}, {4, {}}, {0, {}}};
  for (const Case& c : cases) {
    layer.Show(c.mode);
    EXPECT_EQ(layer.mode, c.mode);
    EXPECT_EQ(Provinces(layer), c.provinces) << "mode " << c.mode;
    for (uint32_t entry : layer.dots) EXPECT_EQ(entry >> 16, 0u) << "red";
  }
  layer.AddDot(77, DotLayer::kPink);
  EXPECT_EQ(layer.dots.back(), 65536u + 77u);
}

TEST_F(DotLayerTest, APanelSwitchClearsTheDots) {
  DotLayer& layer = *GetDotLayer();
  layer.Show(DotLayer::kArmies);
  ASSERT_FALSE(layer.CollectDots().empty());
  player->ShowPanel(4);
  EXPECT_EQ(layer.mode, DotLayer::kFighting);
  EXPECT_TRUE(layer.dots.empty());
}

// Army dots, then fleet dots five days later: the reset posted for the army dots removes them.
TEST_F(DotLayerTest, TheFirstResetRemovesLaterDotsToo) {
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService(TheScheduler, &scheduler);
  const GameDate start(0, 1, 0, 1936);
  timer->date = start;
  DotLayer& layer = *GetDotLayer();
  layer.Show(DotLayer::kArmies);
  layer.CancelLater();
  GameDate later = start;
  later.AddDays(5);
  timer->date = later;
  layer.Show(DotLayer::kFleets);
  layer.CancelLater();
  // Two resets wait, ten days after each showing, on this machine only.
  std::vector<GameDate> due;
  scheduler.ForEach([&](CKQEvent* e) {
    EXPECT_EQ(e->GetType(), CKQEVT_CANCEL_SHOWDOT);
    EXPECT_EQ(e->GetReceiver(), *player->GetCountry()->GetTypedId());
    EXPECT_FALSE(e->sendFlag);
    due.push_back(e->GetPayload()->stamp);
  });
  GameDate first = start, second = later;
  first.AddDays(10);
  second.AddDays(10);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_TRUE(std::find(due.begin(), due.end(), first) != due.end());
  EXPECT_TRUE(std::find(due.begin(), due.end(), second) != due.end());
  Reset();
  EXPECT_EQ(layer.mode, DotLayer::kFighting);
  EXPECT_TRUE(layer.CollectDots().empty());
  scheduler.Clear();
}

TEST_F(DotLayerTest, AtWarOnlyContestedProvincesWithABattleGetARedDot) {
  CreateProvinceArray();
  Country enemy(9);
  Province& held = *GetProvince(100);      // ours, held by the enemy, battle
  Province& quiet = *GetProvince(101);     // ours, held by the enemy, no battle
  Province& taken = *GetProvince(102);     // the enemy's, held by us, battle
  Province& peaceful = *GetProvince(103);  // ours, battle
  held.owner = quiet.owner = peaceful.owner = player.country();
  held.controller = quiet.controller = taken.owner = &enemy;
  taken.controller = peaceful.controller = player.country();
  for (Province* p : {&held, &taken, &peaceful}) {
    p->combats = new List<Combat*>;
    p->combats->AddTail(nullptr);
  }
  DotLayer& layer = *GetDotLayer();
  EXPECT_TRUE(layer.CollectDots().empty()) << "at peace, none";
  player->GetCountry()->relations.atWar = 1;
  EXPECT_EQ(layer.CollectDots(), (std::vector<uint32_t>{100, 102}));
  layer.Show(DotLayer::kArmies);
  EXPECT_EQ(layer.CollectDots(), (std::vector<uint32_t>{10, 20})) << "unit dots take the fighting dots' place";
  layer.Show(DotLayer::kFighting);
  // The production, technology and statistics screens show none in any mode.
  for (int32_t full : {14, 15, 19}) {
    player->currentPanel = full;
    EXPECT_TRUE(layer.CollectDots().empty()) << full;
    layer.AddDot(5, DotLayer::kRed);
    layer.mode = DotLayer::kSingleDots;
    EXPECT_TRUE(layer.CollectDots().empty()) << full;
    layer.Show(DotLayer::kFighting);
  }
  for (Province* p : {&held, &taken, &peaceful}) {
    p->combats->RemoveAll();
    delete p->combats;
    p->combats = nullptr;
  }
  for (Province* p : {&held, &quiet, &taken, &peaceful}) p->owner = p->controller = nullptr;
  DestroyProvinceArray();
}

}  // namespace
