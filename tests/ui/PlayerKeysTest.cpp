// The map's keyboard commands of the local player: the capital, stepping through the units,
// the unit groups, the information window and the chat key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MapPickingFixture.h"
#include "core/TextDatabase.h"
#include "events/EventClasses.h"
#include "support/RecordingSink.h"
#include "military/UnitList.h"
#include "ui/ScenarioInfoWindow.h"

namespace {

using dialogtest::Key;
using playertest::MapPicking;

// The key tests drive the player through Press and then read back what changed: the selection, the
// stored groups, the view or the screen's windows. In them HandleKey answers 3 for a key taken as
// a command and 0 for one that is none.
class Keys : public MapPicking {
 protected:
  // Ctrl and Shift are read from the global input state, not from the key event, so they are set
  // before the call and cleared after it; left down they would change the meaning of the next
  // press.
  int32_t Press(int32_t code, bool ctrl = false, bool shift = false) {
    TheInputState.ctrlDown = ctrl;
    TheInputState.shiftDown = shift;
    const int32_t result = player->HandleKey(Key(code).get());
    TheInputState.ctrlDown = TheInputState.shiftDown = false;
    return result;
  }
  std::vector<Unit*> Selection() const {
    std::vector<Unit*> out;
    for (auto* n = player->selectedUnits->GetHead(); n; n = n->next) out.push_back(n->value);
    return out;
  }
  // Where the view stands after scrolling to the point, the scroll limits applied.
  MapPoint CentreFor(int32_t x, int32_t y) {
    // The limits are applied by really scrolling the map, reading the centre back and returning to
    // the old one, so a test can work out its expected view before the key press without moving
    // the map for it.
    const MapPoint before = map.GetCentre();
    map.ScrollTo(x, y);
    const MapPoint expected = map.GetCentre();
    map.ScrollTo(before.x, before.y);
    return expected;
  }
  static bool Same(const MapPoint& a, const MapPoint& b) { return a.x == b.x && a.y == b.y; }
};

TEST_F(Keys, PageDownOnTheFirstUnitSelectsTheLastPageUpOnTheLastTheFirst) {
  Unit* first = Placed(kPlayer, kArmy, own);
  Placed(kPlayer, kArmy, own);
  Unit* last = Placed(kPlayer, kArmy, own);
  ASSERT_EQ(player->GetCountry()->units.GetHead()->value, first);
  ASSERT_EQ(player->GetCountry()->units.GetTail()->value, last);
  player->SelectUnit(first);
  EXPECT_EQ(Press(kKeyPageDown), 3);
  EXPECT_EQ(Selection(), std::vector<Unit*>{last});
  EXPECT_EQ(Press(kKeyPageUp), 3);
  EXPECT_EQ(Selection(), std::vector<Unit*>{first});
  // A first selected unit not in the country's list does nothing.
  Unit* foreign = Placed(kPuppet, kArmy, beside);
  player->selectedUnits->DeselectAll();
  player->SelectUnit(foreign);
  Press(kKeyPageDown);
  EXPECT_EQ(Selection(), std::vector<Unit*>{foreign});
}

TEST_F(Keys, CtrlStoresAGroupItsDigitRecallsItAndASecondPressCentresOnIt) {
  Unit* a = Placed(kPlayer, kArmy, own);
  Unit* b = Placed(kPlayer, kArmy, beside);
  player->SelectUnit(a);
  player->SelectUnit(b);
  EXPECT_EQ(Press('1', true), 3);
  EXPECT_EQ(player->GetUnitGroup(1)->GetCount(), 2u);
  player->selectedUnits->DeselectAll();
  EXPECT_EQ(Press('1'), 3);
  EXPECT_EQ(Selection(), (std::vector<Unit*>{a, b}));
  EXPECT_EQ(player->lastGroupRecalled, 1);
  // The view is first taken somewhere else, and `away` is kept for the last comparison: were it
  // equal to the mean point, the centring check would pass without the second press having moved
  // anything.
  map.ScrollTo(100, 100);
  const MapPoint away = map.GetCentre();
  const GamePoint pa = a->GetFigure() ? GamePoint{a->GetFigure()->GetPosition().x, a->GetFigure()->GetPosition().y}
                                      : GetProvince(own)->army_point;
  const GamePoint pb = b->GetFigure() ? GamePoint{b->GetFigure()->GetPosition().x, b->GetFigure()->GetPosition().y}
                                      : GetProvince(beside)->army_point;
  const MapPoint mean = CentreFor((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
  EXPECT_EQ(Press('1'), 3);
  EXPECT_TRUE(Same(map.GetCentre(), mean)) << map.GetCentre().x << "," << map.GetCentre().y << " not " << mean.x
                                           << "," << mean.y;
  EXPECT_FALSE(Same(away, mean));
  // Shift takes the group's units out of the selection.
  EXPECT_EQ(Press('1', false, true), 3);
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
}

TEST_F(Keys, CtrlAndADigitWithNothingSelectedEmptiesTheGroupAGoneUnitIsNotRecalled) {
  Unit* a = Placed(kPlayer, kArmy, own);
  // The ids go straight into the groups, so nothing is selected when Ctrl+4 is pressed: storing an
  // empty selection overwrites the group with nothing instead of leaving it alone.
  player->GetUnitGroup(4)->AddTail(*a->GetTypedId());
  player->GetUnitGroup(5)->AddTail(*a->GetTypedId());
  EXPECT_EQ(Press('4', true), 3);
  EXPECT_TRUE(player->GetUnitGroup(4)->IsEmpty());
  // The unit still exists and its id still stands in group 5; the flag alone must keep the recall
  // from selecting it.
  a->deleteRequested = 1;
  EXPECT_EQ(Press('5'), 3);
  EXPECT_TRUE(player->selectedUnits->IsEmpty()) << "a unit being deleted is not selected";
  // Without the units layer the digits are no command.
  map.SetDrawFlags(map.GetDrawFlags() & ~1u);
  EXPECT_EQ(Press('5'), 0);
}

TEST_F(Keys, HomeCentresOnTheCapital) {
  player->GetCountry()->capital = own;
  map.ScrollTo(100, 100);
  const GamePoint city = GetProvince(own)->city_point;
  const MapPoint expected = CentreFor(city.x, city.y);
  EXPECT_EQ(Press(kKeyHome), 3);
  EXPECT_TRUE(Same(map.GetCentre(), expected));
}

TEST_F(Keys, F1OpensOneInformationWindowTabOutsideANetworkGameDoesNothing) {
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  const size_t before = screen->windows.GetCount();
  EXPECT_EQ(Press(255), 3);
  UIElement* window = player->infoWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(screen->windows.Contains(window));
  EXPECT_EQ(screen->windows.GetCount(), before + 1);
  EXPECT_EQ(Press(255), 3);
  EXPECT_EQ(player->infoWindow, window) << "F1 with the window open does nothing";
  EXPECT_EQ(screen->windows.GetCount(), before + 1);
  EXPECT_EQ(Press(267), 0);
  EXPECT_EQ(screen->windows.GetCount(), before + 1);
  screen->RemoveWindow(window);
  delete window;
  player->infoWindow = nullptr;
  TheTextDatabase.ClearAll();
  EXPECT_EQ(Press('x'), 0) << "any other key is no command";
}

}  // namespace

namespace {

TEST_F(Keys, TheYesToTheEndQuestionShowsPanelZeroAndEndsTheGameOtherAnswersNothing) {
  player->currentPanel = 5;
  RecordingSink sink;
  struct Case {
    uint16_t type;
    uint32_t question;
    bool ends;
  };
  // The panel is set to 5 only once, before the loop, so the answer that ends the game has to come
  // last: after it the panel stays at 0 and a later case expecting 5 would fail.
  for (const Case& c : {Case{CKQEVT_QUESTIONBOX_CANCEL, 0, false}, Case{CKQEVT_QUESTIONBOX_OK, 3, false},
                        Case{CKQEVT_QUESTIONBOX_OK, 0, true}}) {
    sink.Clear();
    IntValueEvent answer(c.type, kBroadcastId, c.question);
    EXPECT_EQ(player->HandleQuestionAnswer(&answer), 3);
    const auto types = sink.Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), CKQEVT_GAME_END), c.ends ? 1 : 0) << c.type << "/" << c.question;
    EXPECT_EQ(player->currentPanel, c.ends ? 0 : 5);
  }
}

}  // namespace
