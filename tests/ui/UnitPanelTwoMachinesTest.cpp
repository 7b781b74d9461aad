// The unit panel of a client's player over two machines of one game: the rename sent when the
// panel is left and the empty unit the reorganise button makes each reach the host once, and
// both machines end with the same unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "PlayerFixture.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/TextInput.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitInfoPanel.h"

namespace {

using namespace dialogtest;

constexpr uint32_t kGermany = 20;  // led by the host's player
constexpr uint32_t kBritain = 30;  // led by the client's player
constexpr uint32_t kProvince = 3;

class UnitPanelTwoMachines : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    machines.emplace(32);
    machines->SetLeader(1, kGermany);
    machines->SetLeader(2, kBritain);
    machines->SetDate(GameDate(0, 0, 0, 1936));
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      machines->Use(i);
      const uint32_t mine = i == TwoMachines::kHost ? kGermany : kBritain;
      for (uint32_t c : {kGermany, kBritain}) {
        CountryControllerTable[c] = c == mine ? 1 : 2;
        LocalPlayer*& player = players[static_cast<size_t>(i)];
        CountryTable[c] = c == mine ? (player = qortest::NewLocalPlayer(c))->GetCountry() : new Country(c);
      }
    }
    corps = machines->AddUnit(kBritain, kProvince, TwoMachines::kArmy, 2, kInfantry,
                              [](Unit& u) { CountryTable[kBritain]->units.AddTail(&u); });
    Use(TwoMachines::kHost);
  }
  void TearDown() override {
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      Use(i);
      players[static_cast<size_t>(i)]->selectedUnits->RemoveAll();
      players[static_cast<size_t>(i)]->ShowPanel(0);
    }
    machines.reset();
    TheLocalPlayer = nullptr;
    PlayerFixture::TearDown();
  }
  void Use(int i) {
    machines->Use(i);
    TheLocalPlayer = players[static_cast<size_t>(i)];
  }
  // The client's player shows the corps on his unit panel, drawn so its buttons stand in place.
  UnitInfoPanel& ShowCorpsOnClient() {
    Use(TwoMachines::kClient);
    LocalPlayer& player = *players[TwoMachines::kClient];
    player.selectedUnits->DeselectAll();
    player.SelectUnit(TwoMachines::UnitOf(corps));
    player.ShowPanel(5);
    auto& panel = *static_cast<UnitInfoPanel*>(player.panels[5].get());
    Display::backBuffer->Fill(0);
    panel.Draw(0);
    return panel;
  }
  // The events of the type the host ran, of those recorded.
  static size_t OnHost(const RecordingSink& sink, uint16_t type) {
    return static_cast<size_t>(
        std::count_if(sink.events.begin(), sink.events.end(),
                      [type](const RecordedEvent& e) { return e.type == type && e.authority; }));
  }

  std::optional<TwoMachines> machines;
  std::array<LocalPlayer*, 2> players{};
  TypedId corps;
};

TEST_F(UnitPanelTwoMachines, ANameChangedOnTheClientReachesTheHostOnce) {
  UnitInfoPanel& panel = ShowCorpsOnClient();
  panel.nameField->SetText("Iron Corps");
  // Created after the panel is open, so only events from leaving it onwards are counted.
  RecordingSink sink;
  players[TwoMachines::kClient]->ShowPanel(0);
  machines->Settle();
  EXPECT_EQ(OnHost(sink, CKQEVT_RENAME_OBJECT), 1u);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    Use(i);
    EXPECT_EQ(std::string(TwoMachines::UnitOf(corps)->GetName()), "Iron Corps") << "machine " << i;
  }
}

TEST_F(UnitPanelTwoMachines, TheReorganiseButtonsNewUnitReachesTheHostOnce) {
  UnitInfoPanel& panel = ShowCorpsOnClient();
  const size_t before = CountryTable[kBritain]->units.GetCount();
  RecordingSink sink;
  const Point at = panel.reorganiseButton->GetPosition();
  const int32_t cx = at.x + panel.reorganiseButton->GetWidth() / 2,
                cy = at.y + panel.reorganiseButton->GetHeight() / 2;
  panel.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
  panel.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  LocalPlayer& client = *players[TwoMachines::kClient];
  ASSERT_EQ(client.selectedUnits->GetCount(), 2u) << "the corps and the new unit";
  const TypedId made = *client.selectedUnits->GetTail()->value->GetTypedId();
  EXPECT_EQ(client.currentPanel, 7);
  client.selectedUnits->RemoveAll();
  client.ShowPanel(0);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient})
    machines->AtEnd(i, [made] { delete TwoMachines::UnitOf(made); });
  machines->Settle();
  EXPECT_EQ(OnHost(sink, CKQEVT_CREATE_ARMY), 1u);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(i);
    Use(i);
    const Unit* unit = TwoMachines::UnitOf(made);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->IsLand());
    EXPECT_EQ(unit->owner, CountryTable[kBritain]);
    EXPECT_EQ(unit->location, kProvince);
    EXPECT_TRUE(unit->divisions.IsEmpty());
    EXPECT_EQ(CountryTable[kBritain]->units.GetCount(), before + 1);
  }
}

}  // namespace
