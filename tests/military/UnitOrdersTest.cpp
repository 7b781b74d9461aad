// Unit orders and unit events on two machines: the client orders its own units by authority,
// and after every game hour both machines hold the same units.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "platform/PathResolver.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "shell/Seams.h"
#include "support/ScopedSeams.h"
#include "support/TwoMachines.h"
#include "world/PathSearch.h"

namespace {

// Gives orders and events to units that exist on two simulated machines, lets the messages settle
// and checks that host and client end up with the same state. world.Use chooses whose globals are
// current, so units, countries, provinces and the scheduler must be looked up again after a
// switch. Orders for the client's country start on the client, while hours are advanced from the
// host's clock. AddUnit records the ids that ExpectSameOnBoth later walks, so units from earlier
// cases go on being compared until the test ends.
constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(0, 1, 0, 1936);
enum Kind { kArmy, kAir, kFleet };

// Returns the whole log, or an empty string if the path cannot be resolved. A caller notes the
// length beforehand and cuts that much off later, to see just what was added.
std::string DebugLogText() {
  auto path = platform::ResolveForWrite("savedebug.txt");
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What both machines must agree on about a unit.
struct UnitState {
  uint32_t location, prevprov, control, kind, target, task, taskLocation;
  std::vector<uint32_t> path;
  GameDate departure, arrival;
  // Compares all the fields, the path included, so a field added here is compared too once StateOf
  // fills it.
  bool operator==(const UnitState&) const = default;
};

class UnitOrders : public ::testing::Test {
 protected:
  // The callback runs once per machine and must build the same map on both, because nothing later
  // copies provinces across.
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 5, [&](int i) {
      // Land 1 - 2 - 3 in a row; sea 4 off 1, sea 5 off 3, 4 - 5 joined.
      for (uint32_t id = 1; id <= 3; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      GetProvince(4)->terrain = kTerrainOcean;
      GetProvince(5)->terrain = kTerrainOcean;
      // Gives the land province 3 a sea to be attacked from: a fleet sent against 3 sails to 5.
      GetProvince(3)->port_sea_zone = 5;
      Link(1, 2);
      Link(2, 3);
      Link(1, 4);
      Link(3, 5);
      Link(4, 5);
      // Each machine gets its own server objects, picked by its index, so the two do not share
      // server state.
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }

  static void Link(uint32_t a, uint32_t b) { TwoMachines::Link(a, b); }
  // The same unit on both machines.
  TypedId AddUnit(uint32_t owner, uint32_t province, Kind kind = kArmy, uint32_t divisions = 1) {
    const int32_t type = kind == kAir ? kMultiRole : (kind == kFleet ? kDestroyer : kInfantry);
    const TypedId id = world.AddUnit(owner, province, kind, divisions, type, [province](Unit& unit) {
      // A fixed organisation of 50 on both machines gives the later tests a known figure to take
      // shares of.
      for (ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) n->value->SetOrganisation(50.0f);
      unit.base = province;
    });
    ids.push_back(id);
    return id;
  }
  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  static std::vector<uint32_t> Path(const Unit* unit) { return TwoMachines::Path(unit); }
  static UnitState StateOf(const Unit* u) {
    // Filled by position, so this order must match the fields of UnitState. Most of them are plain
    // integers, and two swapped ones would still compile.
    return {u->location,     u->prevprov,          u->control,     u->mission.type, u->mission.target,
            u->mission.task, u->mission.location,  Path(u),        u->departureDate, u->movetime};
  }
  // Both machines hold every unit alike, and the province lists agree.
  void ExpectSameOnBoth(const char* when) {
    for (const TypedId& id : ids) {
      world.Use(TwoMachines::kHost);
      const UnitState host = StateOf(UnitOf(id));
      world.Use(TwoMachines::kClient);
      const UnitState client = StateOf(UnitOf(id));
      EXPECT_TRUE(host == client) << when << ": unit " << id.id;
    }
    // Compares just the number of units in each province, with a missing list counted as none.
    // Which units they are is covered by the locations compared above.
    for (uint32_t p = 1; p <= 5; ++p) {
      world.Use(TwoMachines::kHost);
      const uint32_t hostCount = GetProvince(p)->GetUnits() ? GetProvince(p)->GetUnits()->GetCount() : 0;
      world.Use(TwoMachines::kClient);
      const uint32_t clientCount = GetProvince(p)->GetUnits() ? GetProvince(p)->GetUnits()->GetCount() : 0;
      EXPECT_EQ(hostCount, clientCount) << when << ": province " << p;
    }
    // Leaves the host current, whichever machine the caller had chosen. Code that goes on with the
    // client has to switch back.
    world.Use(TwoMachines::kHost);
  }
  // Runs both machines hour by hour, comparing them after each.
  void RunHours(int hours) {
    for (int h = 0; h < hours; ++h) {
      world.Use(TwoMachines::kHost);
      // The next hour is worked out from the host's clock and then set through world, before the
      // messages of that hour are settled.
      GameDate next = TheGameTimer->date;
      next.AddHours(1);
      world.SetDate(next);
      world.Settle();
      ExpectSameOnBoth("after an hour");
    }
  }
  // Hours until the unit stands still (at most a limit), comparing both machines each hour.
  void RunUntilStill(const TypedId& id) {
    // The limit merely ends the loop and reports nothing, so callers check the final location
    // themselves.
    for (int h = 0; h < 1000; ++h) {
      world.Use(TwoMachines::kHost);
      if (!UnitOf(id)->IsMoving()) break;
      RunHours(1);
    }
    // One more hour after the stop, so that what follows an arrival is compared as well. A unit
    // that was not moving gets exactly this one hour.
    RunHours(1);
  }
  // An order given on the client, settled on both machines.
  void ClientOrder(const TypedId& id, uint32_t kind, uint32_t target, const GameDate& start = GameDate()) {
    world.Use(TwoMachines::kClient);
    Unit* unit = UnitOf(id);
    // An empty start date lets the order begin at once; a later date makes it wait. The order has
    // to come from the client, because a machine refuses orders for a unit its player does not
    // lead.
    unit->mission.IssueOrder(unit, kind, target, 0.5f, 1, 0, start, GameDate(), 1);
    world.Settle();
    ExpectSameOnBoth("after the order");
  }

  // The game's wiring (receivers by id) around both machines.
  ScopedSeams seams{InstallSeams, RemoveSeams};
  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  std::vector<TypedId> ids;
};

// A moving unit goes on only if the new order repeats both kind and target. After reserves on 3,
// the order (6, 3) changes nothing, while (6, 2) has another target, (7, 3) another kind and (0,
// 1) both, so those three stop it.
TEST_F(UnitOrders, AReorderKeepsOrStopsAMovingUnit) {
  struct Case {
    uint32_t kind, target;
    bool keepsMoving;
  };
  // Each unit first holds reserves (6) on 3 and moves there by a plain order.
  const Case cases[] = {{6, 3, true}, {6, 2, false}, {7, 3, false}, {0, 1, false}};
  for (const Case& c : cases) {
    const TypedId id = AddUnit(kB, 1);
    ClientOrder(id, 6, 3);
    world.Use(TwoMachines::kClient);
    auto* move = new UnitOrderEvent(52, TypedId(2, 3));
    move->Record().unit = id;
    move->Record().destination = 3;
    move->Record().replace = 1;
    PostEventByAuthority(move);
    world.Settle();
    world.Use(TwoMachines::kClient);
    // The path leaves out province 1, where the unit stands. Asserted first, so that a later halt
    // can be put down to the new order.
    ASSERT_EQ(Path(UnitOf(id)), (std::vector<uint32_t>{2, 3}));
    ClientOrder(id, c.kind, c.target);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      // Read before another hour passes, so it shows the effect of the order itself and not of an
      // arrival.
      EXPECT_EQ(UnitOf(id)->IsMoving(), c.keepsMoving) << c.kind << " " << c.target;
      EXPECT_EQ(UnitOf(id)->mission.type, c.kind);
    }
    RunUntilStill(id);
    world.Use(TwoMachines::kHost);
    EXPECT_EQ(UnitOf(id)->location, c.keepsMoving ? 3u : 1u) << c.kind << " " << c.target;
  }
}

TEST_F(UnitOrders, AttacksAndAssaultsMoveWhenAndWhereTheyShould) {
  // The cases share one clock, so the one dated tomorrow has to come first. It stands still and
  // therefore runs a single hour, well short of the 24 it waits for.
  GameDate tomorrow = kStart;
  tomorrow.AddHours(24);
  struct Case {
    Kind kind;
    uint32_t from, mission, target;
    GameDate start;
    std::vector<uint32_t> path;  // right after the order
    uint32_t task, taskLocation;
  };
  const Case cases[] = {
      {kArmy, 1, 1, 3, tomorrow, {}, 0, 3},    // an attack dated tomorrow waits
      {kArmy, 1, 1, 3, GameDate(), {2, 3}, 1, 3},
      {kFleet, 4, 25, 3, GameDate(), {5}, 1, 5},  // to the sea off the target
      {kArmy, 2, 1, 2, GameDate(), {}, 0, 2},  // an attack on its own province: none
  };
  for (const Case& c : cases) {
    const TypedId id = AddUnit(kB, c.from, c.kind);
    ClientOrder(id, c.mission, c.target, c.start);
    world.Use(TwoMachines::kHost);
    const Unit* unit = UnitOf(id);
    EXPECT_EQ(Path(unit), c.path) << c.mission;
    // An attack on the province where the unit already stands is turned into no mission, although
    // the target keeps its value.
    EXPECT_EQ(unit->mission.type, c.mission == 1 && c.target == c.from ? 0u : c.mission);
    EXPECT_EQ(unit->mission.target, c.target);
    EXPECT_EQ(unit->mission.task, c.task) << c.mission;
    EXPECT_EQ(unit->mission.location, c.taskLocation) << c.mission;
    RunUntilStill(id);
    // A unit without a path must not have moved. Otherwise it ends where its path ends, which for
    // the fleet is sea 5 and not its target 3.
    EXPECT_EQ(UnitOf(id)->location, c.path.empty() ? c.from : c.path.back());
  }
}

TEST_F(UnitOrders, NoMissionOnAnIdleUnitSendsOnlyTheMission) {
  const TypedId id = AddUnit(kB, 2);
  world.Use(TwoMachines::kClient);
  Unit* unit = UnitOf(id);
  unit->mission.type = 4;
  // Emptied first, so that the count below covers just what this call sends.
  world.machine(TwoMachines::kHost).inbox.clear();
  unit->mission.IssueNoMission(unit);
  // Sends the client's queue without settling, because settling would let the host take the
  // message before it can be looked at.
  TheScheduler->SendOutgoing();
  const auto& sent = world.machine(TwoMachines::kHost).inbox;
  ASSERT_EQ(sent.size(), 1u);
  uint16_t type = 0;
  // The event type is the two bytes after the first two of the message. They are copied out, since
  // the buffer need not be aligned for a direct read.
  std::memcpy(&type, sent[0].data() + 2, 2);
  EXPECT_EQ(type, 134);
  EXPECT_EQ(TheScheduler->GetTotalCount(), 0u);
  EXPECT_EQ(unit->mission.type, 0u);
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(UnitOf(id)->mission.type, 0u);
}

TEST_F(UnitOrders, RebasingCostsOrganisationByRange) {
  // Scaled by 100 to be comparable with a wing's range.
  const float d = GetProvinceDistance(1, 3) * 100.0f;
  struct Case {
    Kind kind;
    uint32_t from;
    float range;
    float left;  // of the organisation
  };
  // With half the needed range 0.45 of the organisation is left, so 50 becomes 22.5. With double
  // the range 0.9 is left, which is 45. A range equal to the distance counts as enough.
  const Case cases[] = {{kAir, 1, d / 2, 0.45f}, {kAir, 1, d * 2, 0.9f}, {kAir, 1, d, 0.9f}};
  for (const Case& c : cases) {
    const TypedId id = AddUnit(kB, c.from, c.kind, 2);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      // Set on both machines, since they would otherwise start from different wings. The cast
      // holds because each case here uses an air unit.
      for (auto* n = UnitOf(id)->divisions.GetHead(); n; n = n->next) static_cast<AirWing*>(n->value)->range = c.range;
    }
    ClientOrder(id, 2, 3);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      for (auto* n = UnitOf(id)->divisions.GetHead(); n; n = n->next)
        EXPECT_NEAR(n->value->GetOrganisation(), 50.0f * c.left, 1e-3) << c.range;
    }
  }
}

TEST_F(UnitOrders, ControlEventsLendAndGiveBack) {
  const TypedId id = AddUnit(kB, 2);
  // The same event is sent four times and works as a switch: it lends the unit to A, and when A
  // already has control it gives the unit back.
  for (uint32_t expected : {kA, Unit::kNoCountryIndex, kA, Unit::kNoCountryIndex}) {
    world.Use(TwoMachines::kHost);
    auto* answer = new SetUnitControlEvent(136, id);
    answer->Record().unit = id;
    answer->Record().country = kA;
    ExecEventNetLocal(answer);
    world.Settle();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      EXPECT_EQ(UnitOf(id)->control, expected) << i;
      EXPECT_EQ(UnitOf(id)->retreat, 0);
    }
  }
}

TEST_F(UnitOrders, AnAirGroupOnAFallenBaseIsLost) {
  // War needs both flags, and both machines need their own copy of them.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->relations.Get(kB).war = 1;
    CountryTable[kB]->relations.Get(kA).war = 1;
  }
  world.Use(TwoMachines::kHost);
  struct Case {
    Kind kind;
    bool lost;
  };
  for (const Case& c : {Case{kAir, true}, Case{kArmy, false}, Case{kFleet, false}}) {
    const TypedId id = AddUnit(kA, c.kind == kFleet ? 5 : 2, c.kind);  // 2 is held by B
    // Puts the sea under the enemy as well, so the fleet is in the same position as the air group
    // and survives because of its kind.
    if (c.kind == kFleet) GetProvince(5)->controller = CountryTable[kB];
    TheScheduler->Clear();
    // An event that has nothing to do with the unit, and one the unit consumes.
    SetRetreatMoraleEvent morale(55, id);
    // The unit consumes this event itself, so the handler does not get as far as the check for a
    // lost base and posts nothing.
    UnitOf(id)->HandleEvent(&morale);
    EXPECT_EQ(TheScheduler->GetTotalCount(), 0u);
    SimpleEvent unrelated(228, id);
    UnitOf(id)->HandleEvent(&unrelated);
    CKQEvent* posted = TheScheduler->PeekNext();
    EXPECT_EQ(posted != nullptr, c.lost) << c.kind;
    if (posted) {
      // The loss is posted to the owner's country and not carried out on the spot, so the unit
      // still exists when the handler returns.
      EXPECT_EQ(posted->GetType(), 53);
      EXPECT_EQ(posted->GetReceiver(), TypedId(3, kA));
    }
    GetProvince(5)->controller = nullptr;
    TheScheduler->Clear();
  }
}

TEST_F(UnitOrders, AForgedOrEmptyEventChangesNothing) {
  const TypedId hostUnit = AddUnit(kA, 1);
  const TypedId clientUnit = AddUnit(kB, 2);
  world.Use(TwoMachines::kClient);
  const size_t logged = DebugLogText().size();
  struct Case {
    TypedId unit;
    uint16_t kind;
    bool taken;
  };
  // Sent as a client that skips its own checks would send it: to the host only.
  const Case cases[] = {{hostUnit, 6, false}, {clientUnit, 30, false}, {clientUnit, 6, true}};
  for (const Case& c : cases) {
    world.Use(TwoMachines::kClient);
    // Built by hand instead of through IssueOrder, which would stop at the client's own checks.
    // The host must then judge both who sent it and whether the mission kind exists.
    auto* forged = new SetMissionEvent(134, c.unit);
    forged->Record().mission = c.kind;
    forged->Record().target = 1;
    forged->Record().unit = c.unit;
    ExecEventNetOnly(forged);
    world.Settle();
    world.Use(TwoMachines::kHost);
    EXPECT_EQ(UnitOf(c.unit)->mission.type, c.taken ? c.kind : 0u) << c.kind;
  }
  // The client's own machine refuses an order for the host's unit.
  world.Use(TwoMachines::kClient);
  UnitOf(hostUnit)->mission.IssueOrder(UnitOf(hostUnit), 1, 2, 0.5f, 1, 0, GameDate(), GameDate(), 1);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(UnitOf(hostUnit)->mission.type, 0u) << i;
    EXPECT_FALSE(UnitOf(hostUnit)->IsMoving()) << i;
  }
  const std::string log = DebugLogText().substr(logged);
  const std::string dropped = "Event 134 (_CKQEVT_SET_MISSION_) from player 2 to " + std::to_string(hostUnit.type) +
                              "." + std::to_string(hostUnit.id) + " refused: the sender may not send it";
  EXPECT_NE(log.find(dropped), std::string::npos);
  EXPECT_NE(log.find("Mission kind 30 for unit " + std::to_string(clientUnit.id) + " refused"), std::string::npos);

  // A path claiming more ids than it carries, or naming no province, is refused whole.
  world.Use(TwoMachines::kHost);
  Unit* unit = UnitOf(clientUnit);
  struct PathCase {
    std::vector<uint16_t> ids;
    uint16_t claimed;
    std::vector<uint32_t> path;
  };
  const PathCase paths[] = {{{1, 2}, 2, {1, 2}}, {{1, 2}, 3, {}}, {{1, 2608}, 2, {}}, {{0}, 1, {}}};
  for (const PathCase& p : paths) {
    // Emptied before each case, so an empty path afterwards means the event was refused and no ids
    // were taken from it.
    unit->movePath.RemoveAll();
    UnitmovepathEvent path(*unit->GetTypedId(), 1, p.ids);
    // Overwritten after construction, so the claimed count can differ from the ids carried.
    // Claiming 3 with two ids is refused, and so are 2608 and 0, which name no province.
    path.Record().provinceCount = p.claimed;
    path.fromPlayer = 1;
    unit->HandleEvent(&path);
    EXPECT_EQ(Path(unit), p.path) << p.claimed;
  }
  unit->movePath.RemoveAll();
}

TEST_F(UnitOrders, OfTwoIdleTwinsOneIsDisbanded) {
  const TypedId first = AddUnit(kB, 2);
  const TypedId second = AddUnit(kB, 2);
  const TypedId alone = AddUnit(kB, 3);
  world.Use(TwoMachines::kHost);
  TheScheduler->Clear();
  EXPECT_TRUE(UnitOf(first)->DisbandIfRedundant());
  // The first unit's event is still waiting in the queue, yet the second is no longer redundant.
  // Without that, both twins would go.
  EXPECT_FALSE(UnitOf(second)->DisbandIfRedundant());
  EXPECT_FALSE(UnitOf(alone)->DisbandIfRedundant());
  EXPECT_EQ(TheScheduler->GetTotalCount(), 1u);
  world.Use(TwoMachines::kClient);
  EXPECT_FALSE(UnitOf(second)->DisbandIfRedundant());  // no authority
  TheScheduler->Clear();
}

TEST_F(UnitOrders, ParatroopersTakeSevenDaysOfStocks) {
  const TypedId plane = AddUnit(kB, 2, kAir);
  const TypedId troops = AddUnit(kB, 1);
  struct Case {
    float oil, supplies;  // the owner's stocks before
    // With 1000 of each, 168 and 336 are taken, leaving 832 and 664. With 100 and 50 the stocks
    // fall short, so they are emptied and the pools get just what was there.
    float fuelLeft, suppliesLeft, oilPool, supplyPool;
  };
  // One full division using 24 fuel and 48 supplies a day: 168 and 336 for seven days.
  const Case cases[] = {{1000, 1000, 832, 664, 168, 336}, {100, 50, 0, 0, 100, 50}};
  for (const Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Country* b = CountryTable[kB];
      // There is a call to add but none used to set, so the difference brings the stock to the
      // wanted amount whatever the previous case left.
      b->AddToStockpile(0, c.oil - b->GetStockpile(0));
      b->AddToStockpile(5, c.supplies - b->GetStockpile(5));
      // The pools are cleared for each case, or the second would add to the 168 and 336 of the
      // first.
      GetProvince(2)->oilpool = 0.0f;
      GetProvince(2)->supplypool = 0.0f;
      Division* d = UnitOf(troops)->divisions.GetHead()->value;
      d->fuelconsumption = 24.0f;
      d->supplyconsumption = 48.0f;
      static_cast<AirWing*>(UnitOf(plane)->divisions.GetHead()->value)->transportcapability = 1.0f;
      // The drop uses up the plane's organisation, so it has to be restored before the next one.
      UnitOf(plane)->divisions.GetHead()->value->SetOrganisation(50.0f);
    }
    world.Use(TwoMachines::kHost);
    auto* drop = new LoadOnShipEvent(232, plane);
    drop->Record().cargo = troops;
    drop->Record().carrier = plane;
    ExecEventNetLocal(drop);
    world.Settle();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      EXPECT_EQ(UnitOf(troops)->location, 2u);
      EXPECT_EQ(UnitOf(troops)->paratrooper, 1);
      EXPECT_EQ(UnitOf(plane)->divisions.GetHead()->value->GetOrganisation(), 0.0f);
      EXPECT_NEAR(CountryTable[kB]->GetStockpile(0), c.fuelLeft, 1e-2) << i;
      EXPECT_NEAR(CountryTable[kB]->GetStockpile(5), c.suppliesLeft, 1e-2) << i;
      EXPECT_NEAR(GetProvince(2)->oilpool, c.oilPool, 1e-2) << i;
      EXPECT_NEAR(GetProvince(2)->supplypool, c.supplyPool, 1e-2) << i;
    }
  }
}

}  // namespace

namespace {

// The move queue of a selection on the client: each unit's order reaches the host once, a
// retreating unit gets none.
TEST_F(UnitOrders, AGroupOrderReachesTheHostOncePerUnitAndSkipsTheRetreating) {
  const TypedId first = AddUnit(kB, 1), retreating = AddUnit(kB, 1), last = AddUnit(kB, 1);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    // Set on both machines, so that they agree from the start that this unit is retreating.
    UnitOf(retreating)->retreat = 1;
  }
  world.Use(TwoMachines::kClient);
  UnitList selection;
  for (const TypedId& id : {first, retreating, last}) selection.AddTail(UnitOf(id));
  selection.AddMoveDestination(3, GameDate());
  selection.RemoveAll();
  // Not delivered on the client: sent to the host, one message per moving unit.
  EXPECT_FALSE(UnitOf(first)->IsMoving());
  // Carries the messages over but leaves them unread in the host's inbox, where they can be
  // counted: two for three selected units.
  world.Pump();
  EXPECT_EQ(world.machine(TwoMachines::kHost).inbox.size(), 2u);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(Path(UnitOf(first)), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(Path(UnitOf(last)), (std::vector<uint32_t>{2, 3}));
    EXPECT_TRUE(Path(UnitOf(retreating)).empty());
  }
}

}  // namespace
