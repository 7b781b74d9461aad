// The mission window, its lines and its details dialog, and the unit rows and list panels, on
// the sample world: what they list, what they draw, and the orders they post.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/RadioGroup.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventPayloads.h"
#include "events/Scheduler.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/UnitList.h"
#include "support/RecordingSink.h"
#include "ui/MissionMarks.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/MissionDetailsDialog.h"
#include "ui/military/MissionKindItem.h"
#include "ui/military/MissionTargetItem.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/UnitListItem.h"
#include "ui/military/UnitListPanels.h"
#include "world/Geography.h"
#include "world/PathSearch.h"

namespace {

using dialogtest::Mouse;
using playertest::PlayerWorldFixture;

// Division types as the unit data numbers them. The tests pass them to Add, and the plate test
// writes the same kind of number straight into Division::type.
constexpr int32_t kMultiRole = 12, kFlyingRocket = 20, kLightCruiser = 22;

class MissionWindowTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    for (auto& task : player->GetCountry()->enabled_tasks) task = 1;
    timer->date = GameDate(10, 4, 2, 1936);
    scheduler.emplace();
    schedulerService.emplace(TheScheduler, &*scheduler);
    sink.emplace();
    MissionDetailsDialog::rememberedFrequency = MissionDetailsDialog::rememberedNavalFrequency = 50;
    // A land province of the player's with a land neighbour, an air base and a port.
    home = Find([](const Province& p) {
      return p.IsLand() && p.area > 0 && p.area < 441 && !p.hidden &&
             Neighbour(p.GetId(), [&p](const Province& n) { return n.IsLand() && n.area != p.area; });
    });
    ASSERT_GT(home, 0u);
    beside = Neighbour(home, [&](const Province& n) { return n.IsLand() && n.area != GetProvince(home)->area; });
    for (uint32_t id : {home, beside}) GetProvince(id)->owner = GetProvince(id)->controller = player->GetCountry();
    Build(home, kAirBase);
    Build(home, kNavalBase);
  }
  void TearDown() override {
    window.reset();
    sink.reset();
    schedulerService.reset();
    scheduler.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  // The mission events run so far, in order.
  std::vector<SetMissionPayload> Orders() {
    std::vector<SetMissionPayload> found;
    // Events of other types, or too short to hold the whole payload, are skipped, so the copy
    // never reads past the recorded bytes. Copying into a local also avoids reading the struct
    // from bytes that may not be aligned for it.
    for (const RecordedEvent& e : sink->events)
      if (e.type == CKQEVT_SET_MISSION && e.Size() >= sizeof(SetMissionPayload)) {
        SetMissionPayload p{};
        std::memcpy(&p, e.bytes.data(), sizeof p);
        found.push_back(p);
      }
    return found;
  }
  // The percentage field carries the bits of a float, so they are copied and not converted. A
  // share of 1.0 has the bits 0x3F800000, which read as an integer would be 1065353216.
  static float Share(const SetMissionPayload& p) {
    float f = 0;
    std::memcpy(&f, &p.percentage, sizeof f);
    return f;
  }
  // An air group at home reaching its land neighbour and little further.
  Unit* AirGroup(int32_t type = kMultiRole) {
    Unit* air = Add(kPlayer, kAirGroup, home, type);
    air->base = home;
    // The cast is unchecked: Add must have given the group at least one division, and for
    // kAirGroup that has to be an AirWing.
    auto* wing = static_cast<AirWing*>(air->divisions.GetHead()->value);
    // Range is counted in hundredths of the distance unit, with one whole unit to spare so the
    // neighbour is not right on the limit. A distance of 3 gives (3 + 1) * 100 = 400.
    wing->range = (GetProvinceDistance(home, beside) + 1.0f) * 100.0f;
    return air;
  }
  // Opens a window of the given class and draws it once, so that its lines have positions before a
  // test clicks them. A preset of 0 means no target is given beforehand. The returned reference
  // dies with the next Open.
  template <typename W>
  W& Open(Unit* unit, int32_t preset = 0) {
    // The old window goes first: the air and naval windows restore the map mode they found.
    window.reset();
    auto* w = new W(unit, 1, preset);
    window.reset(w);
    w->SetPosition(300, 300);
    w->Draw(0);
    return *w;
  }
  // A press and release at the point; the window's answer to the release.
  int ClickAt(int32_t px, int32_t py) {
    // The pointer state and the coordinates inside the events are separate inputs, so both are set
    // to the same point.
    SetPointer(px, py);
    window->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
    const int answer = window->HandleEvent(Mouse(CKQEVT_MOUSELBUP, px, py).get());
    // An answer of 1 means the window wants to close, so it is not drawn again. The object itself
    // stays until the next Open or TearDown. After any other answer the redraw places the lines of
    // the new step for the next click.
    if (answer != 1) window->Draw(0);
    return answer;
  }
  // Aims 20 pixels into the line at half its height. The position is the one from the last draw,
  // so the item must be on show.
  int ClickItem(Widget& item) { return ClickAt(item.x + 20, item.y + item.GetHeight() / 2); }
  // Finds the kind whether or not its line is scrolled into view, and gives null when the window
  // does not offer it. The dynamic cast passes over target lines, so it may be called in either
  // step.
  Widget* FindKind(uint32_t kind) {
    for (auto* n = window->list->GetHead(); n; n = n->next)
      if (auto* k = dynamic_cast<MissionKindItem*>(n->value); k && k->kind == kind) return k;
    return nullptr;
  }
  // The window goes straight to the targets of the kind.
  void ChooseKind(uint32_t kind) {
    // Sets the kind directly, so no line for it needs to be offered or visible. For MISSION_NONE,
    // FillTargets asks for no target and the order goes out from this call.
    window->chosenKind = kind;
    window->FillTargets();
    window->Draw(0);
  }
  // Turns each target line into one number so that lists can be compared. Provinces keep their
  // positive id, area 7 becomes -1007 and region 3 becomes -2003. The cast is unchecked, so the
  // window must already show targets and not mission kinds.
  std::vector<int32_t> Targets() const {
    std::vector<int32_t> ids;
    for (auto* n = window->list->GetHead(); n; n = n->next) {
      auto* t = static_cast<MissionTargetItem*>(n->value);
      ids.push_back(t->province > 0 ? t->province : t->IsArea() ? -1000 - static_cast<int32_t>(t->area)
                                                                 : -2000 - static_cast<int32_t>(t->region));
    }
    return ids;
  }
  int ClickButton(Drawable& b) {
    const Point at = b.GetPosition();
    return ClickAt(at.x + b.GetWidth() / 2, at.y + b.GetHeight() / 2);
  }

  // Zero means not found, which is what SetUp asserts against for home.
  uint32_t home = 0, beside = 0;
  // Members are destroyed in reverse order, which would drop the window last, after the scheduler.
  // TearDown therefore resets them by hand in the order needed.
  std::unique_ptr<MissionWindow> window;
  std::optional<Scheduler> scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  std::optional<RecordingSink> sink;
};

// ---- Lines of the window

TEST_F(MissionWindowTest, AFleetReadsAttackAsAMoveAndItsRebaseTooltipIsTheNavalOne) {
  struct Case {
    uint32_t kind;
    bool naval;
    const char* label;
  };
  // The naval flag changes the label of the attack only. A rebase keeps its label for a fleet and
  // differs in the tooltip, checked below.
  const Case cases[] = {{MISSION_ATTACK, true, "MISSION_MOVE"},
                        {MISSION_ATTACK, false, "MISSION_ATTACK"},
                        {MISSION_REBASE, true, "MISSION_REBASE"},
                        {MISSION_AIR_SUPERIORITY, false, "MISSION_AIR_SUPERIORITY"}};
  for (const Case& c : cases) {
    MissionKindItem item(c.kind, c.naval);
    EXPECT_STREQ(item.GetLabel(), GetText(c.label)) << c.kind << " naval " << c.naval;
  }
  MissionKindItem navalRebase(MISSION_REBASE, true), airRebase(MISSION_REBASE, false);
  EXPECT_STREQ(navalRebase.GetTooltip(0, 0), GetText("MISSION_DESC_REBASE_NAVAL"));
  EXPECT_STREQ(airRebase.GetTooltip(0, 0), GetText("MISSION_DESC_REBASE"));
}

TEST_F(MissionWindowTest, AnAreaTargetStandsForItsFirstProvinceAndMatchesEveryProvinceOfIt) {
  const auto area = static_cast<uint32_t>(GetProvince(home)->area);
  const auto region = static_cast<uint32_t>(GetProvince(home)->region);
  ASSERT_NE(AreaProvinces[area].GetHead(), nullptr);
  const auto first = static_cast<int32_t>(AreaProvinces[area].GetHead()->value->GetId());
  // With two arguments the flag chooses between an area (false) and a region (true); a single
  // number is a province id.
  MissionTargetItem byArea(false, area), byRegion(true, region), byProvince(static_cast<int32_t>(home));
  EXPECT_EQ(byArea.GetProvinceId(), first);
  EXPECT_EQ(byRegion.GetProvinceId(), static_cast<int32_t>(RegionProvinces[region].GetHead()->value->GetId()));
  EXPECT_EQ(byProvince.GetProvinceId(), static_cast<int32_t>(home));
  for (auto* n = AreaProvinces[area].GetHead(); n; n = n->next)
    EXPECT_TRUE(byArea.Matches(static_cast<int32_t>(n->value->GetId())));
  EXPECT_FALSE(byArea.Matches(static_cast<int32_t>(beside))) << "a neighbour in another area";
  EXPECT_TRUE(byProvince.Matches(static_cast<int32_t>(home)));
  EXPECT_FALSE(byProvince.Matches(static_cast<int32_t>(beside)));
  // Out-of-table indices name nothing.
  MissionTargetItem nowhere(false, 100000);
  EXPECT_EQ(nowhere.GetProvinceId(), 0);
  EXPECT_FALSE(nowhere.Matches(static_cast<int32_t>(home)));
}

TEST_F(MissionWindowTest, TheSwatchKeepsItsOwnAreaColourHoweverOftenDrawn) {
  MissionTargetItem a(false, static_cast<uint32_t>(GetProvince(home)->area));
  MissionTargetItem b(false, static_cast<uint32_t>(GetProvince(beside)->area));
  const uint16_t colourA = GeographyScreenColour(false, a.area), colourB = GeographyScreenColour(false, b.area);
  ASSERT_NE(colourA, colourB) << "bordering areas get different colours";
  // Drawing the two in turn shows whether they share a picture or palette: if they did, the colour
  // of the one drawn last would turn up in the other by the second round.
  for (int round = 0; round < 3; ++round)
    for (MissionTargetItem* item : {&a, &b}) {
      // Clearing first means the pixel read below must come from this draw and not from the other
      // item, which was drawn at the same place.
      Display::backBuffer->Fill(0);
      item->SetPosition(100, 100);
      item->Draw(0);
      EXPECT_EQ(ScreenPixel(100 + 4 + 2, 100 + 5 + 2), item == &a ? colourA : colourB) << "round " << round;
    }
}

// ---- Targets

TEST_F(MissionWindowTest, LandTargetsAreTheProvinceAndItsLandNeighboursByName) {
  Unit* corps = Add(kPlayer, kArmy, home, kInfantry);
  Open<LandMissionWindow>(corps);
  for (auto* n = window->list->GetHead(); n; n = n->next)
    EXPECT_NE(static_cast<MissionKindItem*>(n->value)->kind, MISSION_STRAT_REDEPLOY) << "never offered here";
  Widget* attack = FindKind(MISSION_ATTACK);
  ASSERT_NE(attack, nullptr);
  // Answer 3 means the click was taken and the window stays open, while 1 means it closes.
  EXPECT_EQ(ClickItem(*attack), 3);
  ASSERT_EQ(window->GetStep(), 2u);
  const std::vector<int32_t> ids = Targets();
  std::vector<int32_t> expected{static_cast<int32_t>(home)};
  const Province& p = *GetProvince(home);
  // Sea provinces and hidden ones are left out. Together with home this is the complete list the
  // window should offer.
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (const Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)); n && n->IsLand() && !n->hidden)
      expected.push_back(p.neighbours[i].id);
  // The equal count and the search for every expected id belong together: one alone would let
  // extra or missing lines through.
  EXPECT_EQ(ids.size(), expected.size());
  for (int32_t id : expected) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // Neighbouring lines are compared without regard to case, and equal names are allowed in either
  // order.
  for (size_t i = 1; i < ids.size(); ++i)
    EXPECT_LE(CompareNoCase(GetProvince(static_cast<uint32_t>(ids[i - 1]))->GetName(),
                            GetProvince(static_cast<uint32_t>(ids[i]))->GetName()),
              0)
        << "sorted by name";
}

TEST_F(MissionWindowTest, AnAreaChosenInTheListTargetsItsFirstProvinceAMapClickTheClickedOne) {
  Unit* air = AirGroup();
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_AIR_SUPERIORITY);
  ASSERT_EQ(window->GetStep(), 2u);
  const auto homeArea = static_cast<uint32_t>(GetProvince(home)->area);
  EXPECT_EQ(AreaMarks[homeArea], 1) << "the area in range is marked";
  EXPECT_EQ(AreaMarks[441], 0) << "area 441 is never offered";
  EXPECT_EQ(map.GetMapMode(), 13);
  // Only areas in range: far away areas are left out.
  size_t marked = 0;
  // Marks are 0 or 1, so their sum is the number of marked areas. It must equal the number of
  // lines, since each area in range has one line and one mark.
  for (int32_t a = 0; a < kAreaCount; ++a) marked += AreaMarks[a];
  EXPECT_EQ(marked, window->list->GetCount());
  EXPECT_LT(marked, 60u);
  MissionTargetItem* item = nullptr;
  for (auto* n = window->list->GetHead(); n; n = n->next)
    if (static_cast<MissionTargetItem*>(n->value)->area == homeArea) item = static_cast<MissionTargetItem*>(n->value);
  ASSERT_NE(item, nullptr);
  ASSERT_GT(item->y, 0) << "shown in the list";
  EXPECT_EQ(ClickItem(*item), 3);
  EXPECT_EQ(window->GetStep(), 3u);
  // A line stands for the whole area, so the target is the area's first province, which need not
  // be home.
  EXPECT_EQ(window->GetTarget(), item->GetProvinceId());

  // Anew, the player clicks the province itself on the map, away from the window.
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_AIR_SUPERIORITY);
  const MapPoint at = At(home);
  // The window moves aside so that it does not cover the province, and the click reaches the map
  // instead of a line.
  window->SetPosition(700, 300);
  window->Draw(0);
  ASSERT_GT(at.x, 256);
  EXPECT_EQ(ClickAt(at.x, at.y), 3);
  EXPECT_EQ(window->GetStep(), 3u);
  // The map click keeps the exact province, unlike the list, although both choose within the same
  // area.
  EXPECT_EQ(window->GetTarget(), static_cast<int32_t>(home));
}

TEST_F(MissionWindowTest, NoTargetInRangeShowsTheMessageAndCloses) {
  Unit* air = AirGroup();
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_ATTACK);
  ASSERT_EQ(window->GetStep(), 2u);
  EXPECT_TRUE(window->list->IsEmpty());
  const size_t before = screen->windows.GetCount();
  // No click is needed: with an empty target list even a mouse move makes the window put up the
  // message and answer 1.
  EXPECT_EQ(window->HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 600, 600).get()), 1);
  ASSERT_EQ(screen->windows.GetCount(), before + 1);
  EXPECT_NE(dynamic_cast<MessageDialog*>(screen->windows.GetHead()->value), nullptr);
}

TEST_F(MissionWindowTest, AClickOutsideClosesTheFirstTwoStepsAndNothingIsOrdered) {
  Unit* corps = Add(kPlayer, kArmy, home, kInfantry);
  Open<LandMissionWindow>(corps);
  EXPECT_EQ(ClickAt(1000, 700), 1);
  Open<LandMissionWindow>(corps);
  Widget* attack = FindKind(MISSION_ATTACK);
  ASSERT_NE(attack, nullptr);
  ClickItem(*attack);
  ASSERT_EQ(window->GetStep(), 2u);
  // In this step a click on the map would choose a target, so the point is taken on the top bar,
  // where there is no province to hit.
  EXPECT_EQ(ClickAt(1010, 30), 1) << "the top bar is no target";
  // The sink is not cleared in between, so this covers both windows.
  EXPECT_TRUE(Orders().empty());
}

TEST_F(MissionWindowTest, WithAPresetTargetTheAirWindowRedeploysAtOnce) {
  Unit* rockets = Add(kPlayer, kAirGroup, home, kFlyingRocket);
  rockets->base = home;
  const uint32_t to = Find([&](const Province& p) { return p.IsLand() && p.GetId() != home && !p.hidden; });
  GetProvince(to)->owner = GetProvince(to)->controller = player->GetCountry();
  Build(to, kAirBase);
  Open<AirMissionWindow>(rockets, static_cast<int32_t>(to));
  Widget* redeploy = FindKind(MISSION_STRAT_REDEPLOY);
  ASSERT_NE(redeploy, nullptr) << "rockets may be redeployed to an own air base";
  EXPECT_EQ(ClickItem(*redeploy), 1) << "ordered at once, the window closes";
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].mission, MISSION_STRAT_REDEPLOY);
  EXPECT_EQ(orders[0].target, to);
  EXPECT_EQ(Share(orders[0]), 1.0f);
  EXPECT_EQ(orders[0].day, 1);
  EXPECT_EQ(orders[0].night, 1);
}

TEST_F(MissionWindowTest, NoMissionGoesHomeToTheBaseOrStaysWhereTheUnitIs) {
  Unit* air = AirGroup();
  // The unit stands neither at home nor beside it, so the target of an order tells whether it came
  // from the base or from the unit's place.
  const uint32_t away = Find([&](const Province& p) { return p.IsLand() && p.GetId() != home && p.GetId() != beside; });
  air->PlaceIn(away);
  // The base has an air base: the order is for the base.
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_NONE);
  // A base without one: where the unit is.
  air->base = beside;
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_NONE);
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].target, home);
  EXPECT_EQ(orders[1].target, away) << "a base without an air base: where the unit is";
}

TEST_F(MissionWindowTest, AnAirWindowGivesTheMapModeBackWhenItCloses) {
  Unit* air = AirGroup();
  // The mode is set before the window opens, because the window gives back the one it found.
  map.ApplyMapMode(1, static_cast<int32_t>(kPlayer));
  Open<AirMissionWindow>(air);
  ChooseKind(MISSION_AIR_SUPERIORITY);
  EXPECT_EQ(map.GetMapMode(), 13);
  window.reset();
  EXPECT_EQ(map.GetMapMode(), 1);
}

// ---- Details

TEST_F(MissionWindowTest, TheFrequencyLeftOnTheSliderSurvivesACancelForAirAndLandNotForFleets) {
  Unit* air = AirGroup();
  Unit* corps = Add(kPlayer, kArmy, home, kInfantry);
  Unit* fleet = Add(kPlayer, kFleet, home, kLightCruiser);
  // Cancel posts no order, yet the slider value is kept for the next dialog. Air and land units
  // share one remembered value, so 70 turns up for the corps as well, while fleets have their own
  // and still start at 50.
  MissionDetailsDialog d;
  d.Setup(air, MISSION_AIR_SUPERIORITY, static_cast<int32_t>(home));
  EXPECT_EQ(d.frequency->value, 50.0f);
  d.SetPosition(300, 200);
  d.frequency->value = 70.0f;
  d.Draw(0);
  const Point at = d.cancel->GetPosition();
  SetPointer(at.x + 4, at.y + 4);
  d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 4, at.y + 4).get());
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x + 4, at.y + 4).get()), 1);
  EXPECT_TRUE(Orders().empty()) << "cancel orders nothing";
  const std::pair<Unit*, float> next[] = {{air, 70.0f}, {corps, 70.0f}, {fleet, 50.0f}};
  for (const auto& [unit, value] : next) {
    MissionDetailsDialog again;
    again.Setup(unit, MISSION_ATTACK, static_cast<int32_t>(home));
    EXPECT_EQ(again.frequency->value, value) << unit->GetName();
  }
}

TEST_F(MissionWindowTest, OkPassesTheFrequencyAsAShareAndLandOrdersAreByDayOnly) {
  Unit* air = AirGroup();
  Unit* corps = Add(kPlayer, kArmy, home, kInfantry);
  struct Case {
    Unit* unit;
    float slider;
    int32_t choice;  // the time of day clicked; 0 none
    float share;
    uint8_t day, night;
  };
  // The share is the slider divided by 100, so 40 becomes 0.4. The corps ignores its 30 and gets
  // 0.5 from the remembered 50. Day and night follow the choice, with day alone when nothing is
  // clicked.
  const Case cases[] = {{air, 100.0f, 0, 1.0f, 1, 0},
                        {air, 0.0f, MissionDetailsDialog::kNight, 0.0f, 0, 1},
                        {air, 40.0f, MissionDetailsDialog::kBoth, 0.4f, 1, 1},
                        {corps, 30.0f, 0, 0.5f, 1, 0}};
  for (const Case& c : cases) {
    // Each case expects exactly one order, so those of the case before are dropped.
    sink->Clear();
    // The case before leaves its own slider value here. Without the reset the corps would take 40
    // from the third case instead of 50.
    MissionDetailsDialog::rememberedFrequency = 50;
    MissionDetailsDialog d;
    d.Setup(c.unit, MISSION_SUPPORT_ATTACK, static_cast<int32_t>(beside));
    d.SetPosition(300, 200);
    // A land unit has no slider: its order takes the remembered frequency.
    if (!c.unit->IsLand()) d.frequency->value = c.slider;
    d.Draw(0);
    EXPECT_EQ(d.timeOfDay->current, MissionDetailsDialog::kDay) << "day comes first";
    if (c.choice) {
      int32_t row = 0;
      for (auto* n = d.timeOfDay->buttons->GetHead(); n; n = n->next, ++row) {
        // Choices count from 1 and rows from 0, so choice 2 is the button at row 1.
        if (row + 1 != c.choice) continue;
        const Point b = static_cast<Drawable*>(n->value)->GetPosition();
        d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, b.x + 2, b.y + 2).get());
        d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, b.x + 2, b.y + 2).get());
      }
      EXPECT_EQ(d.timeOfDay->current, c.choice);
      d.Draw(0);
    }
    const Point at = d.ok->GetPosition();
    SetPointer(at.x + 4, at.y + 4);
    d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 4, at.y + 4).get());
    EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x + 4, at.y + 4).get()), 1);
    const auto orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FLOAT_EQ(Share(orders[0]), c.share) << c.slider;
    // The comparison above allows a few rounding steps. A full frequency must be exactly 1, so a
    // value just below it is caught here.
    if (c.share == 1.0f) {
      EXPECT_EQ(Share(orders[0]), 1.0f) << "a full frequency is the whole mission";
    }
    EXPECT_EQ(orders[0].day, c.day);
    EXPECT_EQ(orders[0].night, c.night);
    EXPECT_EQ(orders[0].startDate, GetGameDate());
  }
}

TEST_F(MissionWindowTest, NoDateStaysInThePastAndTheEndNeverBeforeTheStart) {
  Unit* air = AirGroup();
  MissionDetailsDialog d;
  d.Setup(air, MISSION_AIR_SUPERIORITY, static_cast<int32_t>(home));
  d.SetPosition(300, 200);
  d.Draw(0);
  auto click = [&](Button& b) {
    const Point at = b.GetPosition();
    SetPointer(at.x + 4, at.y + 4);
    d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 4, at.y + 4).get());
    d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x + 4, at.y + 4).get());
    d.Draw(0);
  };
  const GameDate today = GetGameDate();
  // The first index picks the start (0) or the end (1), the second the size of the step: 0 is an
  // hour and 1 a day.
  click(*d.minus[0][0]);
  EXPECT_EQ(d.startDate, today) << "an hour back from today stays today";
  click(*d.plus[0][1]);
  GameDate tomorrow = today;
  tomorrow.AddDays(1);
  EXPECT_EQ(d.startDate, tomorrow);
  // Three steps back would take the end before the start. It stops at the start, which is tomorrow
  // by now, and not at today.
  for (int i = 0; i < 3; ++i) click(*d.minus[1][2]);
  EXPECT_EQ(d.endDate, tomorrow) << "the end is held at the start";
  // The end now equals the start, so moving the start forward passes it, and the end has to be
  // carried along.
  for (int i = 0; i < 2; ++i) click(*d.plus[0][2]);
  EXPECT_TRUE(d.endDate.IsNotBefore(d.startDate));
}

// ---- Rows

TEST_F(MissionWindowTest, ThePlateFollowsTheUnitsKindAndDivisions) {
  struct Case {
    Kind kind;
    std::vector<int32_t> types;
    const char* plate;
  };
  const Case cases[] = {
      {kArmy, {}, "plate_unit_fast.bmp"},       {kAirGroup, {}, "plate_unit.bmp"},
      {kArmy, {0, 9}, "plate_unit_medium.bmp"}, {kArmy, {0, 5}, "plate_unit_slow.bmp"},
      {kArmy, {10, 5}, "plate_unit_fast.bmp"},  {kAirGroup, {12, 13}, "plate_unit_fast.bmp"},
      {kAirGroup, {15}, "plate_unit_slower.bmp"}, {kAirGroup, {16}, "plate_unit_slow.bmp"},
      {kAirGroup, {14}, "plate_unit_faster.bmp"}, {kAirGroup, {14, 15}, "plate_unit.bmp"},
      {kFleet, {22}, "plate_unit_naval.bmp"},
  };
  for (const Case& c : cases) {
    Unit* unit = Add(kPlayer, c.kind, home, 0, 0);
    for (int32_t type : c.types) {
      Division* d = c.kind == kAirGroup ? static_cast<Division*>(new AirWing(kNullId, player->GetCountry()))
                    : c.kind == kFleet  ? static_cast<Division*>(new Ship(kNullId, player->GetCountry()))
                                        : static_cast<Division*>(new ArmyDivision(kNullId, player->GetCountry()));
      d->type = type;
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    EXPECT_STREQ(ChooseUnitPlate(*unit), c.plate) << c.types.size();
  }
}

TEST_F(MissionWindowTest, MetersRankAndDivisionCountOfARow) {
  Unit* empty = Add(kPlayer, kArmy, home, 0, 0);
  Leader chief(kNullId);
  chief.rank = 0;
  empty->SetLeader(&chief);
  UnitListItem row(empty, nullptr);
  row.SetPosition(20, 150);
  row.Draw(0);
  EXPECT_EQ(row.strengthMeter->currentFrame, 0);
  // The frames run against the rank: 0 shows frame 3 and 3 shows frame 0. The rank is read anew at
  // each draw, so the same row follows the change below.
  EXPECT_EQ(row.rankPicture->currentFrame, 3) << "rank 0 shows frame 3";
  chief.rank = 3;
  row.Draw(0);
  EXPECT_EQ(row.rankPicture->currentFrame, 0);
  // The leader lives on this test's stack while the unit stays in the world, so the link is cut
  // before the leader goes.
  empty->SetLeader(nullptr);
}

TEST_F(MissionWindowTest, TheMarkersStackDownwards) {
  Unit* corps = Add(kPlayer, kArmy, home, kInfantry);
  UnitListItem row(corps, nullptr);
  struct Case {
    uint8_t prioritized, reinforce, upgrade;
    int32_t prioritizedY, reinforceY, upgradeY;  // offsets from the row's top; -1 hidden
  };
  const int32_t h = 8 + 2;  // the markers' height and the gap
  // The reinforce and upgrade markers appear when the unit may not do so, and the priority marker
  // only when it is prioritized and may reinforce. Visible ones fill the places from the top: the
  // first at 2, the second at 2 + 10 = 12. The first case thus shows priority at 2 and upgrade at
  // 12.
  const Case cases[] = {{1, 1, 0, 2, -1, 2 + h},
                        {1, 0, 0, -1, 2, 2 + h},
                        {1, 1, 1, 2, -1, -1},
                        {0, 1, 1, -1, -1, -1},
                        {0, 0, 0, -1, 2, 2 + h}};
  for (const Case& c : cases) {
    corps->prioritized = c.prioritized;
    corps->canReinforce = c.reinforce;
    corps->canUpgrade = c.upgrade;
    row.SetPosition(20, 150);
    row.Draw(0);
    // A hidden marker has a negative y, which becomes -1. The row is reused for all cases, so each
    // draw must also hide what the last one showed.
    auto at = [&](Drawable& d) { return d.y < 0 ? -1 : d.y - 150; };
    SCOPED_TRACE(testing::Message() << int(c.prioritized) << int(c.reinforce) << int(c.upgrade));
    EXPECT_EQ(at(*row.prioritizedMarker), c.prioritizedY);
    EXPECT_EQ(at(*row.reinforceMarker), c.reinforceY);
    EXPECT_EQ(at(*row.upgradeMarker), c.upgradeY);
  }
}

TEST_F(MissionWindowTest, ShiftClickOnARowOfTheMultiUnitPanelTakesTheUnitOutOfTheSelection) {
  Unit* a = Add(kPlayer, kArmy, home, kInfantry);
  Unit* b = Add(kPlayer, kArmy, home, kInfantry);
  player->SelectUnit(a);
  player->SelectUnit(b);
  player->currentPanel = 6;
  WidgetList list(230, 500, 0, 0);
  auto* row = new UnitListItem(a, &list);
  list.AddTail(row);
  list.ScrollToTop();
  list.SetPosition(8, 128);
  list.Draw(0);
  TheInputState.shiftDown = true;
  const int32_t px = row->x + 10, py = row->y + 10;
  list.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
  list.HandleEvent(Mouse(CKQEVT_MOUSELBUP, px, py).get());
  // The input state is global, so the key is let go at once; left down, it would affect later
  // clicks and tests.
  TheInputState.shiftDown = false;
  EXPECT_FALSE(player->selectedUnits->Contains(a));
  EXPECT_TRUE(player->selectedUnits->Contains(b));
}

TEST_F(MissionWindowTest, OneMissionWindowAtATimeInAListAndTheMapModesComeBackInOrder) {
  Unit* first = AirGroup();
  Unit* second = AirGroup();
  map.ApplyMapMode(1, static_cast<int32_t>(kPlayer));
  WidgetList list(230, 500, 0, 0);
  auto* a = new UnitListItem(first, &list);
  auto* b = new UnitListItem(second, &list);
  list.AddTail(a);
  list.AddTail(b);
  list.ScrollToTop();
  list.SetPosition(8, 128);
  list.Draw(0);
  auto click = [&](int32_t px, int32_t py) {
    SetPointer(px, py);
    list.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
    const int r = list.HandleEvent(Mouse(CKQEVT_MOUSELBUP, px, py).get());
    list.Draw(0);
    return r;
  };
  auto clickMission = [&](UnitListItem& row) {
    const Point at = row.missionButton->GetPosition();
    return click(at.x + 3, at.y + 3);
  };
  clickMission(*a);
  ASSERT_NE(a->GetMissionWindow(), nullptr);
  EXPECT_EQ(list.tooltipOwner, a) << "the row with the window answers first";
  // ChooseKind works on the fixture's own window. This one belongs to the row, so the same steps
  // are done by hand, without the draw.
  a->GetMissionWindow()->chosenKind = MISSION_AIR_SUPERIORITY;
  a->GetMissionWindow()->FillTargets();
  EXPECT_EQ(map.GetMapMode(), 13);
  // A click away from the window closes it and is not taken by the rows.
  EXPECT_EQ(click(1000, 700), 3);
  EXPECT_EQ(a->GetMissionWindow(), nullptr);
  EXPECT_EQ(list.tooltipOwner, nullptr);
  EXPECT_EQ(map.GetMapMode(), 1);
  // The second window opens only after the first has given mode 1 back. Had it opened while 13 was
  // still set, it would later restore 13.
  clickMission(*b);
  ASSERT_NE(b->GetMissionWindow(), nullptr);
  EXPECT_EQ(list.tooltipOwner, b);
  b->GetMissionWindow()->chosenKind = MISSION_AIR_SUPERIORITY;
  b->GetMissionWindow()->FillTargets();
  // Letting the owner go closes its window too.
  list.ReleaseTooltipOwner();
  EXPECT_EQ(b->GetMissionWindow(), nullptr);
  EXPECT_EQ(map.GetMapMode(), 1) << "the pushes and pops paired up";
}

// ---- Lists

TEST_F(MissionWindowTest, AnAirGroupWhoseBaseLostItsAirBaseHeadsABlankGroupAFleetIsNotListed) {
  const uint32_t bare = beside;
  Unit* air = AirGroup();
  // The base is the player's province but has no air base, so the group fits under none of the
  // listed air bases and gets a heading of its own.
  air->base = bare;
  Unit* fleet = Add(kPlayer, kFleet, home, kLightCruiser);
  fleet->base = bare;
  AirListPanel airs(player);
  NavyListPanel navy(player);
  airs.Update();
  navy.Update();
  // The air list: the stray base first, then the player's air base.
  ASSERT_GE(airs.list->GetCount(), 3u);
  auto* head = dynamic_cast<AirBasePlate*>(airs.list->GetHead()->value);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->province, static_cast<int32_t>(bare));
  auto* row = dynamic_cast<UnitListItem*>(airs.list->GetHead()->next->value);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetUnit(), air);
  Display::backBuffer->Fill(0);
  head->SetPosition(8, 128);
  head->Draw(0);
  // The pixel keeps the zero it was filled with, since this heading names no air base.
  EXPECT_EQ(ScreenPixel(8 + 6 + 100, 128 + 10), 0) << "the header draws nothing";
  EXPECT_NE(dynamic_cast<ListSpacer*>(airs.list->GetHead()->next->next->value), nullptr);
  // The navy list: only the player's naval base, no fleet row.
  for (auto* n = navy.list->GetHead(); n; n = n->next) EXPECT_EQ(n->value->GetKind() == UnitListItem::kKind, false);
  ASSERT_NE(navy.list->GetHead(), nullptr);
  EXPECT_EQ(static_cast<NavalBasePlate*>(navy.list->GetHead()->value)->province, static_cast<int32_t>(home));
}

TEST_F(MissionWindowTest, TheArmyListGroupsTheLandUnitsByProvince) {
  Unit* a = Add(kPlayer, kArmy, home, kInfantry);
  Unit* b = Add(kPlayer, kArmy, beside, kInfantry);
  Unit* c = Add(kPlayer, kArmy, home, kInfantry);
  // An enemy army in the same province must not be listed. If it were, it would show up as a
  // question mark in the shape.
  Add(kEnemy, kArmy, home, kInfantry);
  ArmyListPanel army(player);
  army.Update();
  std::vector<std::string> shape;
  for (auto* n = army.list->GetHead(); n; n = n->next) {
    // The list becomes short codes: P with the province id for a heading, a letter for a unit, and
    // a dash for anything else. Unit c was added after b but must stand with a under home, so
    // grouping is told apart from order of creation.
    if (auto* p = dynamic_cast<ProvinceListItem*>(n->value)) shape.push_back("P" + std::to_string(p->province));
    else if (auto* r = dynamic_cast<UnitListItem*>(n->value)) shape.push_back(r->GetUnit() == a ? "a" : r->GetUnit() == b ? "b" : r->GetUnit() == c ? "c" : "?");
    else shape.push_back("-");
  }
  // The units of a group in the order their province lists them.
  std::vector<std::string> expected{"P" + std::to_string(home)};
  for (auto* n = GetProvince(home)->GetUnits()->GetHead(); n; n = n->next)
    if (n->value == a || n->value == c) expected.push_back(n->value == a ? "a" : "c");
  // One spacer separates the two groups, and none follows the last.
  for (const char* rest : {"-"}) expected.push_back(rest);
  expected.push_back("P" + std::to_string(beside));
  expected.push_back("b");
  EXPECT_EQ(shape, expected);
}

}  // namespace
