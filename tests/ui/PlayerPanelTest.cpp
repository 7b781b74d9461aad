#include "ui/PlayerPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/DialogTestSupport.h"
#include "rules/RequestWorld.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "support/LedCountry.h"

using namespace dialogtest;

namespace {

class RecordingHandler : public PanelCommandHandler {
 public:
  int OnCommand(int32_t id) override {
    ids.push_back(id);
    return 3;
  }
  std::vector<int32_t> ids;
};

class PlayerPanelTest : public WidgetFixture {};

TEST_F(PlayerPanelTest, CommandsThePanelDoesNotKeepGoToTheOwnersHandler) {
  qortest::LedCountry<> ownerCountry(1);
  LocalPlayer& owner = *ownerCountry;
  RecordingHandler handler;
  owner.commandHandler = &handler;
  PlayerPanel panel(&owner);
  for (int32_t id : {56, 57, 60, 62, 63}) panel.OnCommand(id);
  EXPECT_EQ(handler.ids, (std::vector<int32_t>{56, 63}));
  EXPECT_EQ(panel.OnCommand(63), 3);
  EXPECT_EQ(panel.OnCommand(60), 0);

  owner.commandHandler = nullptr;
  EXPECT_EQ(panel.OnCommand(63), 0);
  PlayerPanel orphan(nullptr);
  EXPECT_EQ(orphan.OnCommand(63), 0);
}

TEST_F(PlayerPanelTest, LeaderPicturesFallBackToThePlaceholder) {
  std::unique_ptr<Button> picture;
  Leader leader(TypedId{9, 1});
  MakeLeaderPicture(picture, &leader);
  ASSERT_NE(picture, nullptr);
  EXPECT_STREQ(picture->GetImageFileName(), "gfx\\interface\\pics\\unknown.bmp");
  MakeLeaderPicture(picture, nullptr);
  EXPECT_STREQ(picture->GetImageFileName(), "gfx\\interface\\pics\\unknown.bmp");
}

// Units of country A in a few provinces; every request lands in the recorders.
class RemoveEmptyUnitsTest : public RequestWorld {
 protected:
  void TearDown() override {
    for (Unit* u : made) delete u;
    RequestWorld::TearDown();
  }
  template <class T>
  Unit* Make(uint32_t province, int divisions) {
    Unit* u = new T(kNullId, &A());
    for (int i = 0; i < divisions; ++i) u->divisions.AddTail(new ArmyDivision(kNullId, &A()));
    u->PlaceIn(province);
    A().units.AddTail(u);
    made.push_back(u);
    return u;
  }
  std::vector<Delivered> Of(uint16_t type) const {
    std::vector<Delivered> out;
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
  leaving->ignoreEvents = 1;
  // One empty unit and the target are selected beforehand to show that merging deselects both, not
  // only the unit that vanishes.
  empty1->isSelected = full->isSelected = 1;

  RemoveEmptyUnits(&A(), 5);
  RunQueued();

  // Two requests, not three: the third empty unit ignores events and is left out. The target has 3
  // divisions; the 6 of another kind and the 9 of another province do not count.
  const auto merges = Of(CKQEVT_REQUEST_MERGE);
  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(merges[0].Id(14), *full->GetTypedId());
  EXPECT_EQ(merges[0].Id(20), *empty1->GetTypedId());
  EXPECT_EQ(merges[1].Id(14), *full->GetTypedId());
  EXPECT_EQ(merges[1].Id(20), *empty2->GetTypedId());
  EXPECT_TRUE(Of(CKQEVT_REQUEST_DISBAND_UNIT).empty());
  EXPECT_EQ(empty1->isSelected, 0);
  EXPECT_EQ(full->isSelected, 0);
  EXPECT_FALSE(A().units.IsLocked());
}

TEST_F(RemoveEmptyUnitsTest, AnEmptyUnitWithNobodyOfItsKindIsDisbanded) {
  Unit* fleet = Make<NavalUnit>(6, 0);
  Make<LandUnit>(6, 4);
  Make<AirUnit>(6, 2);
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
  // RemoveEmptyUnits leaves a locked list alone: nothing is posted and the caller's lock stays on.
  A().units.Lock();
  RemoveEmptyUnits(&A(), 6);
  RunQueued();
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(A().units.IsLocked());
  A().units.Unlock();
  // A missing country is accepted too; the call just has to return.
  RemoveEmptyUnits(nullptr, 6);
}

}  // namespace
