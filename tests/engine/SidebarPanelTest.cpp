/*
 * Checks the sidebar panel, the pictures shown in it, and the clearing away of empty units. The
 * panel tests send keys, clicks and command ids through the panel and look at counters, button
 * places and screen pixels. The picture tests follow a name through the mod folder to the file
 * that is really shown. The unit tests build a small world, call RemoveEmptyUnits and run the
 * queue, then read the merge and disband requests that were delivered. The units themselves are
 * not changed by those requests here.
 */
#include "engine/SidebarPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DialogTestSupport.h"
#include "core/DataPath.h"
#include "engine/Button.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/RequestWorld.h"
#include "ui/PlayerCountry.h"

using namespace dialogtest;

namespace {

// Counts page turns in place of showing pages, and lets a test block navigation.
class CountingPanel : public SidebarPanel {
 public:
  using SidebarPanel::SidebarPanel;
  void ShowNext() override { ++next; }
  void ShowPrevious() override { ++previous; }
  bool IsNavigationBlocked() override { return blocked; }
  int next = 0, previous = 0;
  bool blocked = false;
};

class RecordingHandler : public PanelCommandHandler {
 public:
  int OnCommand(int32_t id) override {
    ids.push_back(id);
    // An answer that differs from the panel's own 0, so a test can see that it was passed back.
    return 3;
  }
  std::vector<int32_t> ids;
};

class SidebarPanelTest : public WidgetFixture {
 protected:
  void TearDown() override {
    // The picture goes before the base class takes down what widgets rely on; deleting a null
    // pointer is harmless for tests that made none.
    delete picture;
    // ModFolder is global, so a value left here would change the file lookups of later tests.
    std::strcpy(ModFolder, "");
    WidgetFixture::TearDown();
  }
  void ClearScreen() {
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 200; ++x) ScreenPixel(x, y) = 0;
  }
  Button* picture = nullptr;
};

TEST_F(SidebarPanelTest, DotAndCommaTurnThePagesUnlessNavigationIsBlocked) {
  PlayerCountry owner(1);
  CountingPanel panel(&owner);
  panel.DrawNavigation(0, 700);
  // The buttons stand 4 and 240 pixels to the right of the given x.
  EXPECT_EQ(panel.forwardButton->x, 240);
  EXPECT_EQ(panel.backButton->x, 4);
  EXPECT_EQ(panel.backButton->y, 700);

  EXPECT_EQ(panel.HandleNavigation(Key('.').get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 0);
  EXPECT_EQ(panel.HandleNavigation(Key(',').get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 1);
  EXPECT_EQ(panel.HandleNavigation(Key('x').get()), kNotHandled);

  panel.blocked = true;
  // While blocked, the keys are reported as not handled and no page turns.
  EXPECT_EQ(panel.HandleNavigation(Key('.').get()), kNotHandled);
  EXPECT_EQ(panel.HandleNavigation(Key(',').get()), kNotHandled);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 1);
}

TEST_F(SidebarPanelTest, ClickOnTheForwardButtonShowsTheNextPage) {
  PlayerCountry owner(1);
  CountingPanel panel(&owner);
  panel.DrawNavigation(0, 700);
  const int32_t cx = panel.forwardButton->x + 2, cy = 702;
  TheInputState.leftButtonDown = true;
  panel.HandleNavigation(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
  TheInputState.leftButtonDown = false;
  // The page turns on the release; the press alone just arms the button.
  EXPECT_EQ(panel.HandleNavigation(Mouse(CKQEVT_MOUSELBUP, cx, cy).get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 0);
}

TEST_F(SidebarPanelTest, RatingDotsByValueAgainstMaximum) {
  PlayerCountry owner(1);
  SidebarPanel panel(&owner);
  const int32_t step = panel.ratingDots->GetWidth() + 2;
  ASSERT_GT(step, 2);
  // The cases fit five times value / maximum, rounded up and held between 1 and 5, with a maximum
  // below 1 taken as 1. So 9.99 of 10 gives 4.995 and five dots, 0.5 of 0.5 counts as 0.5 of 1 and
  // gives 2.5 and three dots, and a maximum of 0 does no harm.
  struct Case {
    float value, maximum;
    int32_t dots;
  } cases[] = {
      {0.0f, 10.0f, 1},  {10.0f, 10.0f, 5},  {5.0f, 10.0f, 3},   {9.99f, 10.0f, 5}, {2.0f, 10.0f, 1},
      {0.5f, 0.5f, 3},   {0.1f, 0.0f, 1},    {-4.0f, 10.0f, 1},  {1e30f, 1.0f, 5},  {3.0f, 1.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
    // The dots of the case before would otherwise still be there and upset the check for an
    // unpainted place.
    ClearScreen();
    panel.DrawRating(20, 10, c.value, c.maximum, false, 2);
    EXPECT_EQ(panel.lastRatings[2], c.dots);
    // Frames count from 0, so the frame is one less than the number of dots.
    EXPECT_EQ(panel.ratingDots->currentFrame, c.dots - 1);
    // The middle of each drawn dot is painted; the place of the next one is not.
    const int32_t mid = panel.ratingDots->GetWidth() / 2;
    for (int32_t i = 0; i < c.dots; ++i) EXPECT_NE(ScreenPixel(20 + i * step + mid, 10 + mid), 0) << i;
    EXPECT_EQ(ScreenPixel(20 + c.dots * step + mid, 10 + mid), 0);
  }
}

TEST_F(SidebarPanelTest, CentredRatingStartsLeftOfThePointAndOnlySixSlotsRemember) {
  PlayerCountry owner(1);
  SidebarPanel panel(&owner);
  const int32_t step = panel.ratingDots->GetWidth() + 2;
  const int32_t mid = panel.ratingDots->GetWidth() / 2;
  ClearScreen();
  panel.DrawRating(100, 10, 10.0f, 10.0f, true, 5);
  // The row of five is moved left by half its length, less 2 pixels. The place one step further
  // left must stay unpainted.
  const int32_t start = 100 - (5 * step / 2 - 2);
  EXPECT_NE(ScreenPixel(start + mid, 10 + mid), 0);
  EXPECT_EQ(ScreenPixel(start - step + mid, 10 + mid), 0);
  EXPECT_EQ(panel.lastRatings[5], 5);

  // Slots run from 0 to 5. The row is still asked for with slot 6 or -1, but nothing may be
  // stored, and the checks below show that the neighbouring slots are untouched.
  panel.DrawRating(100, 10, 0.0f, 10.0f, false, 6);
  panel.DrawRating(100, 10, 0.0f, 10.0f, false, -1);
  for (int32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(panel.lastRatings[slot], 0);
  EXPECT_EQ(panel.lastRatings[5], 5);
}

TEST_F(SidebarPanelTest, PanelCommandsStayWithThePanel) {
  PlayerCountry owner(1);
  RecordingHandler handler;
  owner.commandHandler = &handler;
  SidebarPanel panel(&owner);
  for (int32_t id : {56, 57, 60, 62, 63}) panel.OnCommand(id);
  // Of the ids sent, 57, 60 and 62 stay with the panel and return 0; 56 and 63 just outside them
  // go on to the owner's handler.
  EXPECT_EQ(handler.ids, (std::vector<int32_t>{56, 63}));
  EXPECT_EQ(panel.OnCommand(63), 3);
  EXPECT_EQ(panel.OnCommand(60), 0);

  owner.commandHandler = nullptr;
  // With no handler, or no owner at all, a command is dropped and returns 0.
  EXPECT_EQ(panel.OnCommand(63), 0);
  SidebarPanel orphan(nullptr);
  EXPECT_EQ(orphan.OnCommand(63), 0);
}

TEST_F(SidebarPanelTest, SymbolsAndBackgroundArePlaced) {
  PlayerCountry owner(1);
  SidebarPanel panel(&owner);
  // The returned width lets a caller place the next thing beside the symbol.
  EXPECT_EQ(panel.DrawSymbol(10, 12, 3), panel.symbols->GetWidth());
  EXPECT_EQ(panel.symbols->currentFrame, 3);
  EXPECT_EQ(panel.symbols->frameCount, 7);
  EXPECT_EQ(panel.ratingDots->frameCount, 5);
  EXPECT_EQ(panel.Draw(0), 0);
  EXPECT_EQ(panel.sidebarBackground->x, 0);
  EXPECT_EQ(panel.sidebarBackground->y, 96);
}

TEST_F(SidebarPanelTest, PicturesFallBackToThePlaceholder) {
  struct Case {
    const char* mod;
    const char* name;
    const char* shown;
  } cases[] = {
      {"", "", "gfx\\interface\\pics\\unknown.bmp"},
      {"", "gfx\\interface\\pics\\nobody.bmp", "gfx\\interface\\pics\\unknown.bmp"},
      {"", "gfx\\interface\\balk.bmp", "gfx\\interface\\balk.bmp"},
      {"gfx", "interface\\balk.bmp", "gfx\\interface\\balk.bmp"},
      {"", "..\\outside.bmp", "gfx\\interface\\pics\\unknown.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(ModFolder, c.mod);
    // The same pointer goes into each call, so from the second case on a picture is already there
    // when the new one is made.
    MakePicture(picture, c.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->GetImageFileName(), c.shown);
    EXPECT_EQ(picture->frameCount, 1);
    EXPECT_EQ(picture->GetImagePalette(), GetPalette("leader_minister_palette.bmp"));
  }
  std::strcpy(ModFolder, "");
  // The leader has been given no picture of its own, so it gets the placeholder, just as a null
  // leader does.
  Leader leader(TypedId{9, 1});
  MakeLeaderPicture(picture, &leader);
  EXPECT_STREQ(picture->GetImageFileName(), "gfx\\interface\\pics\\unknown.bmp");
  MakeLeaderPicture(picture, nullptr);
  EXPECT_STREQ(picture->GetImageFileName(), "gfx\\interface\\pics\\unknown.bmp");
}

// Units of country A in a few provinces; every request lands in the recorders.
class RemoveEmptyUnitsTest : public RequestWorld {
 protected:
  void TearDown() override {
    // The units refer to country A, so they are deleted while the world still stands.
    for (Unit* u : made) delete u;
    RequestWorld::TearDown();
  }
  template <class T>
  Unit* Make(uint32_t province, int divisions) {
    // The null id leaves the numbering to the unit itself; the tests later compare the ids found
    // in requests with GetTypedId.
    Unit* u = new T(kNullId, &A());
    for (int i = 0; i < divisions; ++i) u->divisions.AddTail(new Division(kNullId, &A()));
    u->PlaceIn(province);
    A().units.AddTail(u);
    made.push_back(u);
    return u;
  }
  std::vector<Delivered> Of(uint16_t type) const {
    std::vector<Delivered> out;
    // Keeps the order of delivery, so the tests can match requests by index.
    for (const Delivered& d : delivered)
      if (d.type == type) out.push_back(d);
    return out;
  }
  std::vector<Unit*> made;
};

TEST_F(RemoveEmptyUnitsTest, EmptyUnitsMergeIntoTheFullestOfTheirKind) {
  Unit* empty1 = Make<LandUnit>(5, 0);
  Unit* empty2 = Make<LandUnit>(5, 0);
  Unit* full = Make<LandUnit>(5, 3);
  Make<LandUnit>(5, 1);
  Make<AirUnit>(5, 6);      // more divisions, another kind
  Make<LandUnit>(6, 9);     // another province
  Unit* leaving = Make<LandUnit>(5, 0);
  // A unit that ignores events must be left out: it is empty, yet no third merge is expected.
  leaving->ignoreEvents = 1;
  empty1->isSelected = full->isSelected = 1;

  RemoveEmptyUnits(&A(), 5);
  // The requests are only queued by the call above, and reach the recorder here.
  RunQueued();

  const auto merges = Of(CKQEVT_REQUEST_MERGE);
  ASSERT_EQ(merges.size(), 2u);
  // The id at 14 is the unit that stays and the id at 20 the one that is merged into it. The
  // target has 3 divisions against 1 for the other land unit; the 6 of the air unit and the 9 in
  // the next province do not count.
  EXPECT_EQ(merges[0].Id(14), *full->GetTypedId());
  EXPECT_EQ(merges[0].Id(20), *empty1->GetTypedId());
  EXPECT_EQ(merges[1].Id(14), *full->GetTypedId());
  EXPECT_EQ(merges[1].Id(20), *empty2->GetTypedId());
  EXPECT_TRUE(Of(CKQEVT_REQUEST_DISBAND_UNIT).empty());
  // Both units taking part lose their selection, even the one that stays.
  EXPECT_EQ(empty1->isSelected, 0);
  EXPECT_EQ(full->isSelected, 0);
  EXPECT_FALSE(A().units.IsLocked());
}

TEST_F(RemoveEmptyUnitsTest, AnEmptyUnitWithNobodyOfItsKindIsDisbanded) {
  Unit* fleet = Make<NavalUnit>(6, 0);
  Make<LandUnit>(6, 4);
  Make<AirUnit>(6, 2);
  // Five divisions of the right kind, but in province 7, so the fleet in province 6 has no
  // partner.
  Make<NavalUnit>(7, 5);  // next door does not count

  RemoveEmptyUnits(&A(), 6);
  RunQueued();

  EXPECT_TRUE(Of(CKQEVT_REQUEST_MERGE).empty());
  const auto disbands = Of(CKQEVT_REQUEST_DISBAND_UNIT);
  ASSERT_EQ(disbands.size(), 1u);
  EXPECT_EQ(disbands[0].Id(14), *fleet->GetTypedId());
}

TEST_F(RemoveEmptyUnitsTest, NothingWhileTheListIsBeingWalked) {
  Make<NavalUnit>(6, 0);
  // A lock means that somebody is walking the list. The call must then send nothing and leave the
  // lock as it is, since it belongs to the walker.
  A().units.Lock();
  RemoveEmptyUnits(&A(), 6);
  RunQueued();
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(A().units.IsLocked());
  A().units.Unlock();
  // A null country is accepted and nothing happens.
  RemoveEmptyUnits(nullptr, 6);
}

}  // namespace
