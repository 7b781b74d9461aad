// A province's units drawn as one stack: placement, flags, the strength label by the local
// player's intelligence, and the groups that are drawn.
#include "military/UnitStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/TextRecord.h"
#include "engine/Palette.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "support/NullDisplay.h"
#include "support/SampleDataRoot.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "world/MapPlayer.h"
#include "world/MapView.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// Each number doubles as a table slot: the fixture builds a country with it and enters that
// country in CountryTable under the same index, so a lookup by index finds the right object.
constexpr uint32_t kLocal = 5, kForeign = 6;

class Viewer : public MapPlayer {
 public:
  explicit Viewer(Country* c) : country(c) {}
  bool IsMapPanelActive() const override { return true; }
  bool CanCommandUnit(const Unit* unit) const override { return unit && unit->owner == country; }
  Country* GetCountry() override { return country; }
  Country* country;
};

// TearDown runs before the members are destroyed, so the countries, their table entries and the id
// registries still exist while the units are deleted.
class UnitStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(20);
    Province* p = GetProvince(3);
    p->terrain = 0;
    // The army and port points differ in both coordinates, so a test can tell at which of the two
    // a figure was placed.
    p->army_point = {1000, 800};
    p->port_point = {1100, 900};
    side.player = [this] { return &viewer; };
    // No data folder: the pictures' palettes are missing.
    platform::SetPromptHandler([](const std::string&, const std::string&) { return platform::PromptAnswer::Ignore; });
  }
  void TearDown() override {
    for (Unit* u : units) delete u;
    DestroyProvinceArray();
    DeleteAllPalettes();  // the flags' palette is looked up once per program
    platform::SetPromptHandler(nullptr);
  }
  // Builds a unit, fills it and puts it in the province. The divisions are ArmyDivision objects
  // even in fleets and air units, where the type alone sets them apart. The unit is kept in units,
  // which TearDown frees.
  template <class Kind>
  Unit* Add(Country& owner, int32_t divisions, int32_t type = kInfantry, uint32_t province = 3) {
    auto* unit = new Kind(kNullId, &owner);
    for (int32_t i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, &owner);
      d->type = type;
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    unit->flagPicture = "gfx\\map\\flags\\flag_test.bmp";
    unit->PlaceIn(province);
    units.push_back(unit);
    return unit;
  }
  UnitStack& Stack() { return *GetProvince(3)->GetUnits(); }
  // A flag sprite still at mapY 0 counts as not drawn; this works because flags drawn here stand
  // near y 800. HasPictures is asked first, so a unit without pictures simply answers false.
  static bool FlagDrawn(Unit* u) { return u->HasPictures() && u->GetPictures().flagSprite.mapY != 0; }

  qortest::ScopedIdRegistries ids;
  Country local{kLocal};
  Country foreign{kForeign};
  ScopedService<Country> localInTable{CountryTable[kLocal], &local};
  ScopedService<Country> foreignInTable{CountryTable[kForeign], &foreign};
  Viewer viewer{&local};
  qortest::ScopedLocalPlayerSide side;
  std::vector<Unit*> units;
};

TEST_F(UnitStackTest, AGroupOfTwelveDrawsTheFlagsOfItsLastNine) {
  // With twelve units, list places 0 to 2 stay bare and 3 to 11 show a flag; with nine, count - 9
  // is 0 and all of them do.
  for (int32_t count : {12, 9}) {
    // Deleting a unit also takes it out of its province's list, so the second pass starts with an
    // empty stack.
    for (Unit* u : units) delete u;
    units.clear();
    for (int32_t i = 0; i < count; ++i) Add<LandUnit>(local, 1);
    // Province lists take the local player's units at the head: list order is the reverse.
    std::vector<Unit*> inList;
    for (auto* n = Stack().GetHead(); n; n = n->next) inList.push_back(n->value);
    Stack().DrawFlags(0, false, false);
    for (int32_t i = 0; i < count; ++i)
      EXPECT_EQ(FlagDrawn(inList[static_cast<size_t>(i)]), i >= count - 9) << count << " units, place " << i;
    // The last one stands 6 pixels right, one higher up above the figure.
    EXPECT_EQ(inList.back()->GetPictures().flagSprite.mapX, 1000 + 6 - 0 * 6);
    EXPECT_EQ(inList.back()->GetPictures().flagSprite.mapY, 800 - 38);
  }
}

TEST_F(UnitStackTest, OfTheRetreatingOnlyTheFirstShowsItsFlag) {
  Unit* a = Add<LandUnit>(local, 1);
  Unit* b = Add<LandUnit>(local, 1);
  Unit* c = Add<LandUnit>(local, 1);
  a->retreat = b->retreat = 1;
  Stack().DrawFlags(0, false, false);
  // List order: c, b, a.
  EXPECT_TRUE(FlagDrawn(c));
  // Both b and a retreat, and b comes first in the list, so it keeps its flag while a loses it.
  // The standing unit c is not affected.
  EXPECT_TRUE(FlagDrawn(b));
  EXPECT_FALSE(FlagDrawn(a));
}

TEST_F(UnitStackTest, AnEnemyStackIsLabelledByTheLocalPlayersIntelligence) {
  local.intelligence = 15.0f;
  foreign.enemy_intelligence = 100.0f;
  Unit* four = Add<LandUnit>(foreign, 4);
  // Four divisions read as "3?" at intelligence 15 but as "1?" at 5 in the table below: the lower
  // the value, the coarser the guess.
  EXPECT_EQ(Stack().GetStrengthLabel(0), "3?");
  for (int i = 0; i < 3; ++i) {
    Division* d = four->divisions.GetHead()->value;
    // The division is taken off the list and its back pointer cleared before the delete, so
    // neither side keeps a pointer to the other.
    four->divisions.Remove(d);
    d->unit = nullptr;
    delete d;
  }
  EXPECT_EQ(Stack().GetStrengthLabel(0), "1?");
  // At 25 the count is exact and has no question mark, at 5 it is a low guess, and below zero no
  // number is left.
  struct Case {
    float e;
    int32_t divisions;
    const char* label;
  } cases[] = {{25.0f, 7, "7"}, {5.0f, 7, "5?"}, {5.0f, 4, "1?"}, {-5.0f, 7, "?"}, {-30.0f, 7, "?"}};
  for (const Case& c : cases) {
    for (Unit* u : units) delete u;
    units.clear();
    local.intelligence = c.e;
    Add<LandUnit>(foreign, c.divisions);
    EXPECT_EQ(Stack().GetStrengthLabel(0), c.label) << c.e << " " << c.divisions;
  }
  // One's own units show exactly, air after ground.
  Add<LandUnit>(local, 2);
  Add<AirUnit>(local, 1, kMultiRole);
  // The foreign unit of the last case is still in the stack, so the ground part is 7 + 2 = 9. With
  // own units present its seven divisions count exactly, even at intelligence -30.
  EXPECT_EQ(Stack().GetStrengthLabel(0), "9/1");
}

TEST_F(UnitStackTest, AStrengthLabelTheScreensSideWouldCutIsNotDrawn) {
  platform::SetDataRoot(qortest::SampleDataRoot());
  platform::ClearPathCache();
  std::unique_ptr<platform::NullDisplayBackend> backend;
  qortest::StartNullDisplay(backend, 1024, 768);
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
  if (!GetFont("gfx\\fonts\\eurostilecond14bold.bmp")) LoadStartupFonts();
  if (!GetFont("gfx\\fonts\\eurostilecond14bold.bmp")) {
    qortest::CloseNullDisplay();
    GTEST_SKIP() << "no sample data";
  }
  for (int32_t i = 0; i < 12; ++i) Add<LandUnit>(local, 1);
  SetMapViewOrigin(100, 0);
  // The label stands 24 pixels right of the figure: "12" and its frame are 20-odd wide. The
  // cases are the figure's places on the screen.
  struct Case {
    int32_t x;
    bool drawn;
  } cases[] = {{500, true}, {970, true}, {1000, false}, {1020, false}, {-30, false}, {-24, true}};
  for (const Case& c : cases) {
    TextFrameRecorder recorder;
    Stack().DrawStrengthLabel(0, 100 + c.x, 300);
    Display::Present();
    EXPECT_TRUE(recorder.cuts.empty()) << c.x << ": cut \"" << (recorder.cuts.empty() ? "" : recorder.cuts[0].text) << '"';
    EXPECT_EQ(recorder.LastFrame().size(), c.drawn ? 1u : 0u) << c.x;
  }
  qortest::CloseNullDisplay();
}

TEST_F(UnitStackTest, AFleetInPortStandsAtThePortPointAndPlacementThreeIsNeverDrawn) {
  // The port has to exist before the fleet is placed, as the expected figure position is the port
  // point and not the army point.
  GetProvince(3)->CreatePort();
  Unit* fleet = Add<NavalUnit>(local, 1, kDestroyer);
  EXPECT_EQ(fleet->GetFigure()->GetPosition().x, 1100);
  EXPECT_EQ(fleet->GetFigure()->GetPosition().y, 900);
  EXPECT_EQ(fleet->GetPictures().counterStrip.mapX, 1100);
  fleet->PlaceCounter(1);
  EXPECT_EQ(fleet->GetFigure()->GetPosition().x, 1100 - 32);
  EXPECT_EQ(fleet->GetFigure()->GetPosition().y, 900 + 16);
  Unit* army = Add<LandUnit>(local, 1);
  army->PlaceCounter(3);
  // Placement 3 parks the figure at the origin, and DrawAll then leaves out its flag; placement 4
  // brings both back.
  EXPECT_EQ(army->GetFigure()->GetPosition().x, 0);
  EXPECT_EQ(army->GetFigure()->GetPosition().y, 0);
  Stack().DrawAll(false);
  EXPECT_FALSE(FlagDrawn(army));
  army->PlaceCounter(4);
  EXPECT_EQ(army->GetFigure()->GetPosition().x, 1000 - 16);
  EXPECT_EQ(army->GetFigure()->GetPosition().y, 800 + 16);
  Stack().DrawAll(false);
  EXPECT_TRUE(FlagDrawn(army));
}

TEST_F(UnitStackTest, AFleetDestroyedInPortLeavesThePortsList) {
  GetProvince(3)->CreatePort();
  Unit* fleet = Add<NavalUnit>(local, 1, kDestroyer);
  Unit* other = Add<NavalUnit>(local, 1, kDestroyer);
  UnitStack& port = GetProvince(3)->GetPort()->units;
  ASSERT_TRUE(port.Contains(fleet));
  units.erase(std::find(units.begin(), units.end(), fleet));
  delete fleet;
  for (ListNode<Unit*>* n = port.GetHead(); n; n = n->next)
    EXPECT_TRUE(n->deleted || n->value != fleet) << "a destroyed fleet still lies in the port";
  EXPECT_TRUE(port.Contains(other));
}

TEST_F(UnitStackTest, CountersStepUpAndLeftAndGoBackToTheirPlace) {
  UserSettings settings;
  settings.counters = 1;
  ScopedService<UserSettings> inUse{TheUserSettings, &settings};
  Unit* a = Add<LandUnit>(local, 1);
  Unit* b = Add<LandUnit>(local, 1);
  Stack().DrawAll(false);
  for (Unit* u : {a, b}) {
    // Both strips end on the army point itself, so no offset from the drawing may remain in either
    // unit.
    EXPECT_EQ(u->GetPictures().counterStrip.mapX, 1000);
    EXPECT_EQ(u->GetPictures().counterStrip.mapY, 800);
    EXPECT_FALSE(FlagDrawn(u));  // counters carry no flags
  }
}

TEST_F(UnitStackTest, TheMarkerBarShowsStrengthAndTheOrganisationLevel) {
  Unit* army = Add<LandUnit>(local, 2);
  // The bounds belong to the better level: 40 of 50 is still level 0 and 39 is level 1, just as 10
  // is level 3 and 9 is level 4.
  struct Case {
    float organisation;  // of a maximum of 50
    int32_t level;
  } cases[] = {{40.0f, 0}, {39.0f, 1}, {30.0f, 1}, {20.0f, 2}, {10.0f, 3}, {9.0f, 4}, {0.0f, 4}};
  for (const Case& c : cases) {
    for (auto* n = army->divisions.GetHead(); n; n = n->next) {
      n->value->defaultorganisation = 50.0f;
      n->value->organisation = c.organisation;
      n->value->strength = 60.0f;
    }
    // The fields are written directly, so the bar has to be refreshed before its pixels are read.
    army->RefreshInterface();
    const SharedImage& bar = *army->GetPictures().hqMarker.image;
    // Reads the pixel in row 2, column 2, which lies inside the bar at any organisation tested,
    // even 0.
    EXPECT_EQ(bar.surface[2 * bar.pitch + 2], ProgressBarSprite::GetStatusColour(c.level)) << c.organisation;
  }
}

TEST_F(UnitStackTest, TheTopUnitIsTheLastSelectedElseTheLast) {
  Unit* a = Add<LandUnit>(foreign, 1);
  Unit* b = Add<LandUnit>(foreign, 1);
  // Foreign units go to the tail: a, b.
  EXPECT_EQ(Stack().GetTopUnit(0), b);
  a->isSelected = 1;
  // Selection outranks list order: a wins although b stands behind it.
  EXPECT_EQ(Stack().GetTopUnit(0), a);
  EXPECT_EQ(Stack().GetTopUnit(1), nullptr);
}

}  // namespace
