// New armies, fleets, air groups and convoys of a country, and the review of its units after
// a change of war, on the host (with authority) and the client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/AIEventRouter.h"
#include "support/RecordingAgent.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"
#include "rules/Convoy.h"
#include "rules/UnitServer.h"
#include "support/TestControllers.h"
#include "support/TwoMachines.h"

namespace {

// Builds a world of two simulated machines whose countries record certain events instead of acting
// on them, then makes units through a country's Create calls and checks the fields, lists and
// notices that result. The review after a change of war is tested the same way: its deletions and
// division removals are read from the country's list of seen events, its control requests from a
// recording server once the world is pumped. C() and UnitOf() answer for the machine in use, so a
// test must choose it with world.Use() before reading a result.
constexpr uint32_t kA = 1, kB = 2;
const GameDate kStart(0, 1, 0, 1936);

// One event a country was sent. Only a leader change fills both ids; a unit deletion fills unit
// alone and a division removal neither, so removals can be counted but not told apart.
struct Seen {
  uint16_t type;
  TypedId unit;
  TypedId other;
};

// Keeps what its country is sent; the unit deletions and division removals stop here, so the
// test sees them without the units going.
class Recording : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent* event) override {
    const uint16_t type = event->GetType();
    if (type == CKQEVT_REPLACE_LEADER) {
      const auto* r = RecordOf<Size26Payload>(event);
      seen.push_back({type, r->unit, r->leader});
      return 3;
    }
    if (type == CKQEVT_UNITDELETE) {
      seen.push_back({type, RecordOf<Size22Payload>(event)->unit, kNullId});
      return 3;
    }
    if (type == CKQEVT_REMOVE_DIVISION) {
      seen.push_back({type, kNullId, kNullId});
      return 3;
    }
    return GetCountry().Dispatch(event);
  }
  size_t Count(uint16_t type) const {
    size_t n = 0;
    for (const Seen& s : seen) n += s.type == type ? 1 : 0;
    return n;
  }
  std::vector<Seen> seen;
};

// Stands in for the unit server: keeps the control requests.
class RecordingServer : public FixedIdObject {
 public:
  RecordingServer() { SetId(TypedId(2, 3)); }
  int HandleEvent(CKQEvent* event) override {
    if (event->GetType() == CKQEVT_SET_UNIT_CONTROL) requests.push_back(*RecordOf<SetUnitControlPayload>(event));
    return 3;
  }
  std::vector<SetUnitControlPayload> requests;
};

// Hears the rebels' armies as the agents do: the province of each.
class RevoltListener : public RecordingAgent {
 public:
  RevoltListener() : RecordingAgent({AIEventRouter::kRebelArmyCreated}) {}
};

class CountryUnitCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 3, [&](int i) {
      for (uint32_t c : {kA, kB}) {
        delete CountryTable[c];
        CountryTable[c] = Recorded(c);
      }
      for (uint32_t c : {0u, 163u, kRebelCountry}) CountryTable[c] = Recorded(c);
      for (uint32_t id = 1; id <= 3; ++id) {
        Country* holder = CountryTable[id == 3 ? kB : kA];
        GetProvince(id)->owner = GetProvince(id)->controller = holder;
      }
      TwoMachines::Link(1, 2);
      TwoMachines::Link(2, 3);
      TheGameReceiver->SetServer(3, &server[i]);
    });
  }
  RevoltListener listener;
  std::vector<HeardNotice>& RouterNotices = listener.heard;

  static Country* Recorded(uint32_t index) {
    auto* country = new Country(index);
    qortest::Lead<Recording>(*country);
    return country;
  }
  static Country& C(uint32_t index) { return *CountryTable[index]; }
  // What the country of the current machine was sent.
  static Recording& Heard(uint32_t index) { return *qortest::ControllerOf<Recording>(CountryTable[index]); }
  // The unit is freed with the host's state.
  template <class UnitKind>
  UnitKind* Keep(UnitKind* unit) {
    const TypedId id = *unit->GetTypedId();
    world.AtEnd(TwoMachines::kHost, [id] { delete TwoMachines::UnitOf(id); });
    return unit;
  }
  TypedId NextId() { return TypedId(4800, ++lastId); }

  TwoMachines world;
  RecordingServer server[2];
  uint32_t lastId = 0;
};

TEST_F(CountryUnitCreation, ReadinessIsHalfForRegularCountriesAndFullForTheSpecialOnes) {
  const struct {
    uint32_t country;
    float readiness;
  } cases[] = {{kA, 0.5f}, {kB, 0.5f}, {0, 1.0f}, {163, 1.0f}, {kRebelCountry, 1.0f}};
  for (const auto& c : cases) {
    // All five armies stand in A's province 1. B's gets 0.5 there just as A's does, so the value
    // follows the country and not the owner of the ground.
    LandUnit* army = Keep(C(c.country).CreateArmy(1, NextId(), kStart, kNullId, kNullId, "Guard"));
    EXPECT_FLOAT_EQ(army->readiness, c.readiness) << "country " << c.country;
    EXPECT_EQ(army->owner, CountryTable[c.country]);
  }
}

TEST_F(CountryUnitCreation, TheArmyIsListedStandsInItsProvinceAndKeepsItsIdAndDate) {
  const TypedId id = NextId();
  const GameDate date(0, 5, 3, 1937);
  LandUnit* army = Keep(C(kA).CreateArmy(2, id, date, kNullId, kNullId, "First Guard"));
  EXPECT_EQ(*army->GetTypedId(), id);
  EXPECT_EQ(army->developmentDate, date);
  EXPECT_TRUE(C(kA).units.Contains(army));
  EXPECT_EQ(army->location, 2u);
  EXPECT_EQ(army->GetProvince(), GetProvince(2));
  EXPECT_STREQ(army->GetName(), "First Guard");
  EXPECT_EQ(Heard(kA).Count(CKQEVT_REPLACE_LEADER), 0u) << "no leader was given";
}

TEST_F(CountryUnitCreation, EveryKindIsListedAirGroupsStandAtTheirBaseAndFleetsWhereMade) {
  NavalUnit* fleet = Keep(C(kA).CreateFleet(2, NextId(), kStart, kNullId, kNullId, "Home Fleet"));
  AirUnit* air = Keep(C(kA).CreateAirUnit(1, NextId(), kStart, kNullId, kNullId, "First Wing"));
  EXPECT_TRUE(fleet->IsNaval());
  EXPECT_TRUE(air->IsAir());
  EXPECT_TRUE(C(kA).units.Contains(fleet));
  EXPECT_TRUE(C(kA).units.Contains(air));
  EXPECT_EQ(air->base, 1u);
  EXPECT_EQ(air->location, 1u);
  EXPECT_EQ(fleet->base, 2u);
  EXPECT_EQ(fleet->location, 2u) << "ships given to it from a fleet there must find it there";
  EXPECT_FLOAT_EQ(fleet->readiness, 0.5f);
}

TEST_F(CountryUnitCreation, WithoutANameTheUnitGetsAGeneratedOne) {
  // An empty name and a null one both ask for a generated name. The first army still exists when
  // the second is made, so its name is taken and the next one has to differ.
  LandUnit* first = Keep(C(kA).CreateArmy(1, NextId(), kStart, kNullId, kNullId, ""));
  const std::string firstName = first->GetName();
  LandUnit* second = Keep(C(kA).CreateArmy(1, NextId(), kStart, kNullId, kNullId, nullptr));
  EXPECT_FALSE(firstName.empty());
  EXPECT_FALSE(std::string(second->GetName()).empty());
  EXPECT_NE(firstName, second->GetName()) << "the second army takes the next free name";
  EXPECT_TRUE(RouterNotices.empty()) << "only the rebels' armies are reported";
}

TEST_F(CountryUnitCreation, ARebelArmyWithoutANameIsReportedWithItsProvinceOnTheHostOnly) {
  Keep(C(kRebelCountry).CreateArmy(2, NextId(), kStart, kNullId, kNullId, ""));
  ASSERT_EQ(RouterNotices.size(), 1u);
  EXPECT_EQ(RouterNotices[0], (HeardNotice{AIEventRouter::kRebelArmyCreated, nullptr, 0, 2u}));
  Keep(C(kRebelCountry).CreateArmy(2, NextId(), kStart, kNullId, kNullId, "Red Guard"));
  EXPECT_EQ(RouterNotices.size(), 1u) << "a named army is not reported";
  world.Use(TwoMachines::kClient);
  // Not passed to Keep, which would look for it on the host; it is deleted below while the client
  // is still in use.
  LandUnit* onClient = C(kRebelCountry).CreateArmy(2, NextId(), kStart, kNullId, kNullId, "");
  EXPECT_EQ(RouterNotices.size(), 1u) << "the client has no authority";
  delete onClient;
  world.Use(TwoMachines::kHost);
}

TEST_F(CountryUnitCreation, AGivenLeaderIsPutInCommandThroughTheReplaceLeaderEvent) {
  const TypedId leader(kLeaderIdType, 77);
  LandUnit* army = Keep(C(kA).CreateArmy(1, NextId(), kStart, kNullId, leader, "Guard"));
  ASSERT_EQ(Heard(kA).Count(CKQEVT_REPLACE_LEADER), 1u);
  EXPECT_EQ(Heard(kA).seen[0].unit, *army->GetTypedId());
  EXPECT_EQ(Heard(kA).seen[0].other, leader);
}

TEST_F(CountryUnitCreation, AConvoyIsListedUnderItsId) {
  const TypedId id(4900, 12);
  Convoy* convoy = C(kA).CreateConvoy(id);
  EXPECT_EQ(*convoy->GetTypedId(), id);
  EXPECT_EQ(convoy->country, kA);
  ASSERT_EQ(C(kA).convoys.GetCount(), 1u);
  EXPECT_EQ(C(kA).convoys.GetHead()->value, convoy);
  C(kA).convoys.RemoveAll();
  delete convoy;
}

TEST_F(CountryUnitCreation, AnIdleUnitAbroadIsScrappedAndOnlyTheHostDeletesIt) {
  const TypedId id = world.AddUnit(kA, 3, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) {
    u.abroad = 1;
    u.isExiled = 1;
    CountryTable[kA]->units.AddTail(&u);
  });
  for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
    world.Use(i);
    C(kA).ReviewUnitsAfterWarChange();
    Unit* unit = TwoMachines::UnitOf(id);
    EXPECT_EQ(unit->scrapped, 1) << "machine " << i;
    EXPECT_EQ(unit->isExiled, 0) << "machine " << i;
  }
  EXPECT_EQ(Heard(kA).Count(CKQEVT_REMOVE_DIVISION), 2u);
  ASSERT_EQ(Heard(kA).Count(CKQEVT_UNITDELETE), 1u);
  EXPECT_EQ(Heard(kA).seen.back().unit, id);
  world.Use(TwoMachines::kClient);
  EXPECT_TRUE(Heard(kA).seen.empty()) << "the client deletes nothing itself";
  world.Use(TwoMachines::kHost);
}

TEST_F(CountryUnitCreation, AMovingOrLockedUnitAbroadIsKept) {
  const TypedId moving = world.AddUnit(kA, 3, TwoMachines::kArmy, 1, kInfantry, [](Unit& u) {
    u.abroad = 1;
    u.movePath.AddTail(2);
    CountryTable[kA]->units.AddTail(&u);
  });
  const TypedId locked = world.AddUnit(kA, 3, TwoMachines::kArmy, 1, kInfantry, [](Unit& u) {
    u.abroad = 1;
    u.locked = 1;
    CountryTable[kA]->units.AddTail(&u);
  });
  C(kA).ReviewUnitsAfterWarChange();
  EXPECT_EQ(TwoMachines::UnitOf(moving)->scrapped, 0);
  EXPECT_EQ(TwoMachines::UnitOf(locked)->scrapped, 0);
  EXPECT_EQ(Heard(kA).Count(CKQEVT_UNITDELETE), 0u);
}

TEST_F(CountryUnitCreation, ControlIsTakenBackFromAnEnemyOrTheRebelsButNotFromAFriend) {
  // Each row gives who controls A's army, whether A is at war with B, and whether A should ask for
  // control back. The rebels lose control without any war, B only while the war flag is set.
  const struct {
    uint32_t controller;
    bool atWar;
    bool handedBack;
  } cases[] = {{kB, true, true}, {kB, false, false}, {kRebelCountry, false, true}};
  for (const auto& c : cases) {
    server[TwoMachines::kHost].requests.clear();
    const TypedId id = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry, [&](Unit& u) {
      u.SetControllerIndex(c.controller);
      // Written for each case, since the world is kept between them and the war of the first row
      // would otherwise still count in the second.
      CountryTable[kA]->relations.Get(kB).war = c.atWar ? 1 : 0;
      CountryTable[kA]->units.AddTail(&u);
    });
    C(kA).ReviewUnitsAfterWarChange();
    world.Pump();
    const auto& requests = server[TwoMachines::kHost].requests;
    size_t forUnit = 0;
    for (const auto& r : requests)
      if (r.unit == id) {
        ++forUnit;
        EXPECT_EQ(r.country, kA);
      }
    EXPECT_EQ(forUnit, c.handedBack ? 1u : 0u) << "controller " << c.controller << " war " << c.atWar;
    // The army is struck from A's list on both machines, or the next case's review would meet it
    // again.
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      CountryTable[kA]->units.Remove(TwoMachines::UnitOf(id));
    }
    world.Use(TwoMachines::kHost);
  }
}

// The marker's bar of a new unit shows what it holds from the start, and again once a division
// joins it: no hour has to pass first.
TEST_F(CountryUnitCreation, ANewUnitsBarShowsItsDivisionsAtOnce) {
  LandUnit* army = Keep(C(kA).CreateArmy(1, NextId(), kStart, kNullId, kNullId, "Guard"));
  const ProgressBarSprite& marker = army->GetPictures().hqMarker;
  // Well inside the bar, beyond the two pixels an empty bar still shows.
  auto barAt = [&](int32_t x) { return marker.image->surface[2 * marker.image->pitch + x]; };
  EXPECT_EQ(barAt(20), marker.backgroundColour) << "nothing held yet: an empty bar";
  auto* division = new ArmyDivision(NextId(), &C(kA));
  division->type = kInfantry;
  division->max_strength = 100.0f;
  division->strength = 80.0f;
  C(kA).division_pool.AddTail(division);
  auto* join = new AddDivisionEvent(CKQEVT_ADD_DIVISION, *C(kA).GetTypedId());
  join->Record().holder = *army->GetTypedId();
  join->Record().division = *division->GetTypedId();
  ExecEvent(join);
  ASSERT_TRUE(army->divisions.Contains(division));
  EXPECT_NE(barAt(20), marker.backgroundColour) << "the division's strength fills the bar";
}

// The routes of a country's walking units follow a new war state: the host plans them again,
// and both machines walk the new way; another country's units and a client's own review leave
// them alone.
TEST_F(CountryUnitCreation, AChangeOfWarPlansTheWalkingUnitsRoutesAgain) {
  // 1 to 4 over B's 3 is short, over A's 2 long; B lets A's armies pass while at peace.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Province* fourth = GetProvince(4);
    fourth->owner = fourth->controller = CountryTable[kA];
    GetProvince(1)->army_point = {0, 0};
    GetProvince(3)->army_point = {100, 0};
    GetProvince(4)->army_point = {200, 0};
    GetProvince(2)->army_point = {100, 900};
    TwoMachines::Link(1, 3);
    TwoMachines::Link(3, 4);
    TwoMachines::Link(2, 4);
    CountryTable[kA]->relations.Get(kB).access = 1;
  }
  world.Use(TwoMachines::kHost);
  const TypedId id = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry, [](Unit& u) {
    u.divisions.GetHead()->value->maxspeed = 10.0f;
    CountryTable[kA]->units.AddTail(&u);
  });
  UnitServer::SetDestination(TwoMachines::UnitOf(id), 4, 1, GameDate(), 0);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    ASSERT_EQ(TwoMachines::Path(TwoMachines::UnitOf(id)), (std::vector<uint32_t>{3, 4})) << "at peace: through B";
  }
  // War: the march keeps out of the enemy's land.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->relations.Get(kB).war = 1;
    CountryTable[kB]->relations.Get(kA).war = 1;
  }
  world.Use(TwoMachines::kClient);
  C(kA).ReviewUnitsAfterWarChange();
  world.Settle();
  EXPECT_EQ(TwoMachines::Path(TwoMachines::UnitOf(id)), (std::vector<uint32_t>{3, 4})) << "the client plans nothing";
  world.Use(TwoMachines::kHost);
  C(kB).ReviewUnitsAfterWarChange();
  world.Settle();
  EXPECT_EQ(TwoMachines::Path(TwoMachines::UnitOf(id)), (std::vector<uint32_t>{3, 4})) << "not B's unit";
  C(kA).ReviewUnitsAfterWarChange();
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(TwoMachines::Path(TwoMachines::UnitOf(id)), (std::vector<uint32_t>{2, 4})) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
}

}  // namespace
