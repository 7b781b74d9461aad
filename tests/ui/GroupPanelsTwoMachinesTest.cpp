// The group panels of a client's player: the merge of the multi-unit panel, a transfer of the
// reorganisation panel and the clean-up on leaving it each reach the host once, and both
// machines end with the same units.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/GameReceiver.h"
#include "rules/RuleRequests.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerFixture.h"
#include "ui/military/ReorganisePanel.h"

namespace {

// Runs a host and a client in one process and drives the client's panels while counting what each
// machine executes. The country tables, the receiver's server and LocalPlayerCountry show one
// machine at a time, so Use has to pick the machine before anything on it is read or clicked. A
// test creates corps on both, has ClientShows select them and open a panel, sends the panel input
// and calls Settle before it compares. The checks look at the recorded events and at the units of
// both machines, since a request could arrive once and still leave them different.
constexpr uint32_t kHostCountry = 3, kClientCountry = 4;
constexpr uint32_t kProvince = 5;
const GameDate kStart(0, 0, 0, 1936);

class GroupPanelsTwoMachines : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    world.emplace(32);
    world->SetDate(kStart);
    world->SetLeader(1, kHostCountry);
    world->SetLeader(2, kClientCountry);
    for (int i = 0; i < 2; ++i) {
      world->Use(i);
      const uint32_t mine = i == TwoMachines::kHost ? kHostCountry : kClientCountry;
      for (uint32_t c : {kHostCountry, kClientCountry}) {
        CountryControllerTable[c] = c == mine ? 1 : 2;
        CountryTable[c] = c == mine ? qortest::NewLocalPlayer(c)->GetCountry() : new Country(c);
      }
      players[static_cast<size_t>(i)] = TheLocalPlayer;
      // The unit requests' server, as the game has it.
      TheGameReceiver->SetServer(1, &requests[i]);
      world->AtEnd(i, [] { TheGameReceiver->SetServer(1, nullptr); });
    }
    Use(TwoMachines::kHost);
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      Use(i);
      players[static_cast<size_t>(i)]->selectedUnits->DeselectAll();
      players[static_cast<size_t>(i)]->ShowPanel(0);
    }
    world.reset();
    TheLocalPlayer = nullptr;
    PlayerFixture::TearDown();
  }
  void Use(int i) {
    world->Use(i);
    TheLocalPlayer = players[static_cast<size_t>(i)];
  }
  // A corps of the client's country on both machines, in its country's list.
  TypedId Corps(uint32_t divisions) {
    return world->AddUnit(kClientCountry, kProvince, TwoMachines::kArmy, divisions, kInfantry, [](Unit& u) {
      u.owner->units.AddTail(&u);
      // Organised enough to act together.
      for (auto* n = u.divisions.GetHead(); n; n = n->next) n->value->organisation = 50.0f;
    });
  }
  // The client's player selects the corps and opens the panel.
  LocalPlayer& ClientShows(std::initializer_list<TypedId> corps, int32_t panel) {
    Use(TwoMachines::kClient);
    LocalPlayer& me = *players[TwoMachines::kClient];
    me.selectedUnits->DeselectAll();
    for (const TypedId& id : corps) me.SelectUnit(TwoMachines::UnitOf(id));
    me.ShowPanel(panel);
    EXPECT_EQ(me.currentPanel, panel);
    Display::backBuffer->Fill(0);
    me.panels[static_cast<size_t>(panel)]->Draw(0);
    return me;
  }
  // The events of the type the host ran, and those the client ran itself (a request the
  // client only sends passes it unrun).
  std::pair<size_t, size_t> Ran(uint16_t type) const {
    size_t host = 0, client = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type && e.authority)
        ++host;
      else if (e.type == type && e.localFlag)
        ++client;
    return {host, client};
  }
  uint32_t DivisionsOn(int machine, const TypedId& id) {
    Use(machine);
    const Unit* u = TwoMachines::UnitOf(id);
    return u ? u->divisions.GetCount() : 0;
  }
  bool ExistsOn(int machine, const TypedId& id) {
    Use(machine);
    return TwoMachines::UnitOf(id) != nullptr;
  }

  std::optional<TwoMachines> world;
  std::array<LocalPlayer*, 2> players{};
  RequestServer requests[2] = {RequestServer(&HandleConvoyAndUnitRequest),
                               RequestServer(&HandleConvoyAndUnitRequest)};
  RecordingSink sink;
};

TEST_F(GroupPanelsTwoMachines, TheClientsMergeReachesTheHostOnceAndBothMachinesKeepOneCorps) {
  const TypedId a = Corps(2), b = Corps(1);
  LocalPlayer& me = ClientShows({a, b}, 6);
  sink.Clear();
  me.panels[6]->HandleEvent(dialogtest::Key('g').get());
  world->Settle();
  EXPECT_EQ(Ran(CKQEVT_REQUEST_MERGE), std::make_pair(size_t{1}, size_t{0}))
      << "sent to the host, run there once";
  for (int machine : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(machine);
    EXPECT_FALSE(ExistsOn(machine, b));
    EXPECT_EQ(DivisionsOn(machine, a), 3u);
  }
}

TEST_F(GroupPanelsTwoMachines, ATransferAndTheCleanUpOnLeavingReachTheHostOnce) {
  const TypedId a = Corps(1), b = Corps(1);
  LocalPlayer& me = ClientShows({a, b}, 7);
  auto* panel = dynamic_cast<ReorganisePanel*>(me.panels[7].get());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->upperList->GetCount(), 1u);
  Button& plus = *static_cast<ReorganiseItem*>(panel->upperList->GetHead()->value)->transferButton;
  const int32_t px = plus.x + plus.GetWidth() / 2, py = plus.y + plus.GetHeight() / 2;
  sink.Clear();
  panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
  panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, px, py).get());
  world->Settle();
  EXPECT_EQ(Ran(CKQEVT_ADD_DIVISION), std::make_pair(size_t{1}, size_t{1}))
      << "run here and once on the host";
  for (int machine : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(machine);
    EXPECT_EQ(DivisionsOn(machine, a), 0u);
    EXPECT_EQ(DivisionsOn(machine, b), 2u);
  }

  Use(TwoMachines::kClient);
  sink.Clear();
  me.ShowPanel(0);
  world->Settle();
  EXPECT_EQ(Ran(CKQEVT_REQUEST_MERGE), std::make_pair(size_t{1}, size_t{0}));
  EXPECT_EQ(Ran(CKQEVT_REQUEST_DISBAND_UNIT).first, 0u);
  for (int machine : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(machine);
    EXPECT_FALSE(ExistsOn(machine, a)) << "the empty corps is gone";
    EXPECT_EQ(DivisionsOn(machine, b), 2u);
  }
}

}  // namespace
