// The rule servers on a small map of two machines: routing and the senders' rights, the unit
// server's steps, the battle checks, and a client's orders carried out on both machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/LeaderServer.h"
#include "rules/RequestSenders.h"
#include "rules/RequestHelpers.h"
#include "rules/RuleServers.h"
#include "rules/UnitServer.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/PathSearch.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(0, 1, 0, 1936);

// Records what the servers of a receiver slot are handed, in order.
std::vector<uint32_t>* g_visits = nullptr;
class TracingServer : public FixedIdObject {
 public:
  explicit TracingServer(uint32_t slotId, int answer) : slot(slotId), result(answer) {}
  int HandleEvent(CKQEvent*) override {
    if (g_visits) g_visits->push_back(slot);
    return result;
  }
  uint32_t slot;
  int result;
};

class RuleServers : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      // 1 - 2 - 3 in a row on land, 4 a sea province off 3.
      GetProvince(4)->terrain = kTerrainOcean;
      Link(1, 2);
      Link(2, 3);
      Link(3, 4);
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }

  static void Link(uint32_t a, uint32_t b) { TwoMachines::Link(a, b); }
  // The same unit on both machines.
  TypedId AddUnit(uint32_t owner, uint32_t province, int kind = 0, uint32_t divisions = 1,
                  int32_t divisionType = kInfantry) {
    return world.AddUnit(owner, province, kind, divisions, divisionType);
  }
  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  static void War(uint32_t a, uint32_t b) {
    CountryTable[a]->relations.Get(b).war = 1;
    CountryTable[b]->relations.Get(a).war = 1;
  }
  static std::vector<uint32_t> Path(const Unit* unit) { return TwoMachines::Path(unit); }
  // An order as a player's machine makes it: run by the authority, else sent to it.
  static void Order(const TypedId& unit, uint16_t target, uint8_t replace = 1, const GameDate& start = GameDate()) {
    auto* order = new UnitOrderEvent(52, TypedId(2, 3));
    order->Record().unit = unit;
    order->Record().destination = target;
    order->Record().replace = replace;
    order->Record().startDate = start;
    PostEventByAuthority(order);
  }
  // The date of the host's next queued event; the clock of both machines goes there.
  void RunToNextStep() {
    world.Use(TwoMachines::kHost);
    TheScheduler->RunAll();
    CKQEvent* next = TheScheduler->PeekDated();
    ASSERT_NE(next, nullptr);
    world.SetDate(next->GetPayload()->stamp);
    world.Settle();
    world.Use(TwoMachines::kHost);
  }

  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
};

TEST_F(RuleServers, RoutingByReceiverAndAuthority) {
  std::vector<uint32_t> visits;
  g_visits = &visits;
  std::vector<std::unique_ptr<TracingServer>> servers;
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (uint32_t slot : {1u, 2u, 3u, 5u, 6u, 9u, 10u}) {
      servers.push_back(std::make_unique<TracingServer>(slot, 3));
      TheGameReceiver->SetServer(slot, servers.back().get());
    }
  }
  struct Case {
    int machine;
    TypedId receiver;
    int result;
    std::vector<uint32_t> visited;
  };
  const Case cases[] = {
      {TwoMachines::kClient, TypedId(2, 3), 0, {}},
      {TwoMachines::kHost, TypedId(2, 3), 3, {3}},
      {TwoMachines::kHost, kBroadcastId, 0, {1, 2, 3, 5, 6, 9, 10}},
      {TwoMachines::kHost, TypedId(2, 4), 0, {}},
      {TwoMachines::kHost, TypedId(2, 8), 0, {}},
  };
  for (const Case& c : cases) {
    world.Use(c.machine);
    visits.clear();
    SimpleEvent event(25, c.receiver);
    EXPECT_EQ(TheGameReceiver->HandleEvent(&event), c.result) << c.receiver.id;
    EXPECT_EQ(visits, c.visited) << c.receiver.id;
  }
  g_visits = nullptr;
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    TheGameReceiver->SetServer(2, &combatServer[i]);
    TheGameReceiver->SetServer(3, &unitServer[i]);
    for (uint32_t slot : {1u, 5u, 6u, 9u, 10u}) TheGameReceiver->SetServer(slot, nullptr);
  }
}

TEST_F(RuleServers, SessionReceiverTakesTheEndAndPingsOnlyAsTheyMayCome) {
  static int pinged = -1;
  static int ended = -2;
  SessionReceiver::InstallPingHook([](uint32_t player) { pinged = static_cast<int>(player); });
  SessionReceiver::InstallEndGameHook([](int32_t, int32_t winner) { ended = winner; });
  struct Case {
    uint32_t from;         // 0: this machine's own
    TypedId winner;        // null: the game ends without one
    bool running;          // the clock afterwards
    bool winnerPosted;     // the game-winner notice queued
  };
  const Case cases[] = {
      {0, kNullId, false, false},        // the host's own end: the clock stops
      {2, kNullId, true, false},         // a client's forged end: dropped
      {1, TypedId(3, kA), true, true},   // the host names a winner: the notice, clock runs
  };
  for (const Case& c : cases) {
    world.Use(c.from == 0 ? TwoMachines::kHost : TwoMachines::kClient);
    TheGameTimer->running = 1;
    TheScheduler->Clear();
    ended = -2;
    WinnerId = kNullId;
    WeHaveAWinnerEvent event(296, kSessionReceiverId);
    event.Record().winner = kB;
    event.Record().endCode = 4;
    event.Record().winnerId = c.winner;
    event.fromPlayer = c.from;
    event.Process();
    EXPECT_EQ(TheGameTimer->IsRunning(), c.running) << c.from;
    EXPECT_EQ(TheScheduler->GetTotalCount(), c.winnerPosted ? 1u : 0u) << c.from;
    const bool taken = c.from != 2;
    EXPECT_EQ(TheSessionReceiver->endCode, taken ? 4u : 0u) << c.from;
    EXPECT_EQ(ended, taken && c.winner.IsNull() ? static_cast<int>(kB) : -2) << c.from;
    TheSessionReceiver->endCode = 0;
    TheScheduler->Clear();
  }
  // Pings: an index past the session's players changes nothing.
  for (uint32_t index : {1u, 2u, 7u}) {
    pinged = -1;
    IntValueEvent ping(302, kSessionReceiverId);
    ping.Record().value = index;
    TheSessionReceiver->HandleEvent(&ping);
    EXPECT_EQ(pinged, index < 2 ? static_cast<int>(index) : -1) << index;
  }
  SessionReceiver::InstallPingHook(nullptr);
  SessionReceiver::InstallEndGameHook(nullptr);
}

TEST_F(RuleServers, ReceivedRequestsCountOnlyForTheOwnersLeader) {
  const TypedId hostUnit = AddUnit(kA, 1);
  const TypedId clientUnit = AddUnit(kB, 2);
  struct Case {
    uint16_t type;
    TypedId unit;
    uint32_t from;
    bool counts;
  };
  const Case cases[] = {
      {52, clientUnit, 2, true},  {52, hostUnit, 2, false}, {52, hostUnit, 0, true},
      {136, hostUnit, 2, false},  {44, hostUnit, 2, false}, {48, clientUnit, 2, true},
      {230, hostUnit, 2, false},  {231, clientUnit, 2, true}, {33, hostUnit, 2, true},  // 33 names its unit at +20
      {52, TypedId(4712, 999), 2, false},
  };
  for (const Case& c : cases) {
    // Built as the network builds a received event: the catalogue's class and size.
    std::unique_ptr<CKQEvent> event(GetEventTypeInfo(c.type)->create(c.type, TypedId(2, 3)));
    std::memcpy(reinterpret_cast<uint8_t*>(event->GetPayload()) + 14, &c.unit.type, 2);
    std::memcpy(reinterpret_cast<uint8_t*>(event->GetPayload()) + 16, &c.unit.id, 4);
    event->fromPlayer = c.from;
    if (c.type == 33) {
      // The battle's removal names the unit at +20: the client's own unit there.
      std::memcpy(reinterpret_cast<uint8_t*>(event->GetPayload()) + 20, &clientUnit.type, 2);
      std::memcpy(reinterpret_cast<uint8_t*>(event->GetPayload()) + 22, &clientUnit.id, 4);
    }
    EXPECT_EQ(IsSenderAllowed(*event), c.counts) << c.type << " from " << c.from;
  }
  // A request cut short of its record names nobody.
  EventSize22 cut(52, TypedId(2, 3));
  cut.Record().unit = clientUnit;
  cut.fromPlayer = 2;
  EXPECT_FALSE(IsSenderAllowed(cut));
  // The leader server's requests are judged by the same table.
  RequestReplacementLeaderEvent leaderRequest(143, TypedId(2, 5));
  leaderRequest.fromPlayer = 2;
  leaderRequest.Record().country = kB;
  EXPECT_TRUE(IsSenderAllowed(leaderRequest));
  leaderRequest.Record().country = kA;
  EXPECT_FALSE(IsSenderAllowed(leaderRequest));
}

TEST_F(RuleServers, UnitServerStepsAndDates) {
  const TypedId id = AddUnit(kA, 1);
  Unit* unit = UnitOf(id);
  GameDate later = kStart;
  later.AddHours(30);
  for (const GameDate& start : {GameDate(), later}) {
    world.Use(TwoMachines::kHost);
    world.SetDate(kStart);
    unit->PlaceIn(1);
    Order(id, 3, 1, start);
    TheScheduler->RunAll();
    const int32_t t = UnitServer::GetMoveTime(unit, 1, 2);
    GameDate departure = start.IsAfter(kStart) ? start : kStart;
    GameDate arrival = departure;
    arrival.AddHours(t);
    EXPECT_EQ(Path(unit), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(unit->departureDate, departure);
    EXPECT_EQ(unit->movetime, arrival);
    ASSERT_NE(unit->pendingStep, nullptr);
    EXPECT_EQ(unit->pendingStep->GetPayload()->stamp, arrival);
    // Sent to the client: the path, then the dates; the client alone runs the dates.
    ASSERT_EQ(TheScheduler->GetOutgoingCount(), 2u);
    TheScheduler->SendOutgoing();
    world.Deliver(TwoMachines::kClient);
    EXPECT_EQ(Path(UnitOf(id)), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(UnitOf(id)->movetime, arrival);
    RunToNextStep();
    EXPECT_EQ(unit->location, 2u);
    EXPECT_EQ(Path(unit), (std::vector<uint32_t>{3}));
    RunToNextStep();
    EXPECT_EQ(unit->location, 3u);
    EXPECT_TRUE(Path(unit).empty());
    EXPECT_EQ(unit->pendingStep, nullptr);
    world.Use(TwoMachines::kClient);
    EXPECT_EQ(UnitOf(id)->location, 3u);
    world.Use(TwoMachines::kHost);
  }
}

TEST_F(RuleServers, UnitServerStepCases) {
  War(kA, kB);
  // A hostile army in 2: a retreating unit is deleted, any other waits an hour.
  const TypedId blocker = AddUnit(kB, 2);
  for (bool retreating : {false, true}) {
    const TypedId id = AddUnit(kA, 1);
    Unit* unit = UnitOf(id);
    Order(id, 2);
    TheScheduler->RunAll();
    unit->retreat = retreating ? 1 : 0;
    CKQEvent* step = TheScheduler->PeekDated();
    ASSERT_NE(step, nullptr);
    const GameDate arrival = step->GetPayload()->stamp;
    TheGameTimer->date = arrival;
    TheScheduler->RunOne();
    EXPECT_EQ(unit->location, 1u);
    if (retreating) {
      ASSERT_NE(TheScheduler->PeekNext(), nullptr);
      EXPECT_EQ(TheScheduler->PeekNext()->GetType(), 53);
    } else {
      GameDate hourLater = arrival;
      hourLater.AddHours(1);
      ASSERT_NE(unit->pendingStep, nullptr);
      EXPECT_EQ(unit->pendingStep->GetPayload()->stamp, hourLater);
    }
    unit->retreat = 0;
    unit->Stop();
    TheScheduler->Clear();
  }
  delete UnitOf(blocker);
  world.Use(TwoMachines::kClient);
  delete UnitOf(blocker);
  world.Use(TwoMachines::kHost);

  // Support attack never enters; a garrison's move time.
  const TypedId support = AddUnit(kA, 1);
  UnitOf(support)->mission.type = 4;
  Order(support, 2);
  RunToNextStep();
  EXPECT_EQ(UnitOf(support)->location, 1u);
  EXPECT_TRUE(Path(UnitOf(support)).empty());
  const TypedId garrison = AddUnit(kA, 1, 0, 1, kGarrison);
  EXPECT_EQ(UnitServer::GetMoveTime(UnitOf(garrison), 1, 2), UnitServer::kGarrisonMoveTime);

  // A replace order with a new first province disarms the pending step; the same first
  // province leaves it alone.
  const TypedId mover = AddUnit(kA, 2);
  Unit* unit = UnitOf(mover);
  Order(mover, 3);
  TheScheduler->RunAll();
  CKQEvent* first = unit->pendingStep;
  ASSERT_NE(first, nullptr);
  Order(mover, 3);
  TheScheduler->RunAll();
  EXPECT_EQ(unit->pendingStep, first);
  Order(mover, 1);
  TheScheduler->RunAll();
  EXPECT_TRUE(first->GetReceiver().IsNull());
  ASSERT_NE(unit->pendingStep, nullptr);
  EXPECT_NE(unit->pendingStep, first);
  EXPECT_EQ(Path(unit), (std::vector<uint32_t>{1}));
  RunToNextStep();  // the disarmed step is dropped; the new one moves the unit
  EXPECT_EQ(unit->location, 1u);

  // A stop order (its own province, replace) cancels the move and the step queued for it.
  Order(mover, 2);
  TheScheduler->RunAll();
  CKQEvent* pending = unit->pendingStep;
  ASSERT_NE(pending, nullptr);
  Order(mover, 1);
  TheScheduler->RunAll();
  EXPECT_TRUE(Path(unit).empty());
  EXPECT_EQ(unit->pendingStep, nullptr);
  EXPECT_TRUE(pending->GetReceiver().IsNull());
  TheGameTimer->date.AddHours(1000);
  world.Settle();
  EXPECT_EQ(unit->location, 1u);
  // A queue cleared under a moving unit (a new game) leaves nothing for a later stop to touch.
  Order(mover, 3);
  TheScheduler->RunAll();
  ASSERT_NE(unit->pendingStep, nullptr);
  TheScheduler->Clear();
  unit->Stop();
  EXPECT_EQ(unit->pendingStep, nullptr);
}

TEST_F(RuleServers, BattleChecks) {
  War(kA, kB);
  world.Use(TwoMachines::kClient);
  War(kA, kB);
  world.Use(TwoMachines::kHost);
  // 6 and 7 are more sea, each case in a province of its own.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    GetProvince(6)->terrain = GetProvince(7)->terrain = kTerrainOcean;
  }
  world.Use(TwoMachines::kHost);
  // A land unit meeting an enemy starts kind 1; kind 2 at sea; 3 in the air; only against a
  // unit it may fight, and a fleet at sea only once it has found it.
  struct Case {
    const char* what;
    int kind;       // 0 land, 1 air, 2 naval
    int enemyKind;  // the unit met
    uint32_t province;
    uint32_t mission;
    uint32_t expected;
  };
  const Case cases[] = {
      {"two armies", 0, 0, 1, 0, kLandCombat},
      {"two fleets at sea", 2, 2, 4, 0, kNavalCombat},
      {"two air groups", 1, 1, 3, 8, kAirCombat},
      {"a rebasing army", 0, 0, 2, 2, 0},
      {"a fleet carrying troops looks for no enemy", 2, 2, 6, MISSION_SEA_TRANSPORT, 0},
      {"a fleet and an air group over its sea", 2, 1, 7, 0, 0},
      {"an army and a fleet in its port", 0, 2, 8, 0, 0},
  };
  // Ships that always find each other (detection 100 by visibility 400), by day and night.
  auto keenEyed = [](Unit& u) {
    u.mission.night = 1;
    for (auto* n = u.divisions.GetHead(); n; n = n->next)
      if (auto* ship = dynamic_cast<Ship*>(n->value)) {
        ship->surfacedetectioncapability = 100.0f;
        ship->visibility = 400.0f;
      }
  };
  for (const Case& c : cases) {
    // An air battle is fought against air units: only they may join its sides.
    const TypedId enemy = world.AddUnit(kB, c.province, c.enemyKind, 1, kInfantry, keenEyed);
    const TypedId attacker = world.AddUnit(kA, c.province, c.kind, 1, kInfantry, keenEyed);
    Unit* unit = UnitOf(attacker);
    unit->mission.type = c.mission;
    EXPECT_EQ(StartBattle(*GetProvince(c.province), unit), c.expected) << c.what;
    if (c.expected) {
      Combat* battle = GetCurrentBattle(unit);
      ASSERT_NE(battle, nullptr);
      EXPECT_TRUE(battle->IsAttacker(unit));
      EXPECT_TRUE(battle->defender->Contains(UnitOf(enemy)));
      EXPECT_TRUE(battle->started);
      // A second unit of the owner joins that battle first.
      const TypedId second = world.AddUnit(kA, c.province, c.kind, 1, kInfantry, keenEyed);
      EXPECT_EQ(JoinBattle(*GetProvince(c.province), UnitOf(second)), c.expected);
      EXPECT_TRUE(battle->attacker->Contains(UnitOf(second)));
      DeleteBattle(*battle);
      EXPECT_FALSE(GetProvince(c.province)->HasCombat());
      EXPECT_TRUE(unit->battles.IsEmpty());
    }
  }
  // The occupation check runs once an hour: a land unit takes an enemy's province.
  Province* p5 = GetProvince(5);
  p5->owner = p5->controller = CountryTable[kB];
  const TypedId occupier = AddUnit(kA, 5);
  // The change of control is executed on every machine: the client is sent it.
  auto controlChanges = [&] {
    TheScheduler->SendOutgoing();
    auto& inbox = world.machine(TwoMachines::kClient).inbox;
    int n = 0;
    for (const auto& bytes : inbox) {
      uint16_t type = 0;
      uint32_t province = 0;
      std::memcpy(&type, bytes.data() + 2, 2);
      std::memcpy(&province, bytes.data() + 16, 4);
      if (type == 124 && province == 5) ++n;
    }
    inbox.clear();
    return n;
  };
  controlChanges();
  CheckProvinceOccupation(UnitOf(occupier), 5);
  EXPECT_FALSE(p5->HasCombat());
  EXPECT_EQ(controlChanges(), 1);
  CheckProvinceOccupation(UnitOf(occupier), 5);  // the same hour again
  EXPECT_EQ(controlChanges(), 0);
  // The country's handler made the change here; lost again, the next hour takes it again.
  EXPECT_EQ(p5->controller, CountryTable[kA]);
  p5->SetControllerOnLoad(CountryTable[kB]);
  TheGameTimer->date.AddHours(1);
  CheckProvinceOccupation(UnitOf(occupier), 5);
  EXPECT_EQ(controlChanges(), 1);
  // Detection of an idle fleet: 0/0 never, 1000 always.
  const TypedId plane = AddUnit(kA, 4, 1);
  const TypedId fleet = AddUnit(kB, 4, 2);
  for (float visibility : {0.0f, 1000.0f}) {
    static_cast<Ship*>(UnitOf(fleet)->divisions.GetHead()->value)->visibility = visibility;
    for (int roll = 0; roll < 20; ++roll) EXPECT_EQ(DetectFleet(*UnitOf(plane), *UnitOf(fleet)), visibility > 0);
  }
}

// A unit finds no foe among its own side's units, asked again and again in one state of the
// stack; one that stood beside it all along is found as soon as the wars, its owner or the stack
// itself make it a foe.
TEST_F(RuleServers, AFoeIsFoundAsSoonAsAWarAChangeOfHandsOrAnArrivalMakesOne) {
  const auto setWar = [&](bool on) {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      CountryTable[kA]->relations.Get(kB).war = on;
      CountryTable[kB]->relations.Get(kA).war = on;
    }
    world.Use(TwoMachines::kHost);
  };
  struct Case {
    const char* what;
    uint32_t province;
    bool warBefore;
    uint32_t neighbourOwner;  // the owner of the unit beside the asker; 0 for none
    int change;               // 0 a war declared, 1 the neighbour handed to B, 2 a unit of B arrives
  };
  const Case cases[] = {
      {"a war declared between the two owners", 1, false, kB, 0},
      {"the unit beside it handed to the enemy", 2, true, kA, 1},
      {"an enemy arriving", 3, true, 0, 2},
  };
  for (const Case& c : cases) {
    setWar(c.warBefore);
    Province& p = *GetProvince(c.province);
    const TypedId asker = AddUnit(kA, c.province);
    TypedId neighbour;
    if (c.neighbourOwner) neighbour = AddUnit(c.neighbourOwner, c.province);
    Unit* unit = UnitOf(asker);
    // The same answer however often it is asked while nothing changes.
    for (int again = 0; again < 3; ++again) EXPECT_EQ(StartBattle(p, unit), 0u) << c.what;
    if (c.change == 0) setWar(true);
    if (c.change == 1) UnitOf(neighbour)->SetOwner(CountryTable[kB]);
    if (c.change == 2) neighbour = AddUnit(kB, c.province);
    EXPECT_EQ(StartBattle(p, unit), kLandCombat) << c.what;
    Combat* battle = GetCurrentBattle(unit);
    ASSERT_NE(battle, nullptr) << c.what;
    EXPECT_TRUE(battle->defender->Contains(UnitOf(neighbour))) << c.what;
    DeleteBattle(*battle);
  }
}

TEST_F(RuleServers, AClientsOrdersOnTwoMachines) {
  const TypedId hostUnit = AddUnit(kA, 1);
  const TypedId clientUnit = AddUnit(kB, 1);
  // The client orders its own unit and forges an order, a loan and a winner for the host's.
  world.Use(TwoMachines::kClient);
  Order(clientUnit, 3);
  Order(hostUnit, 3);
  auto* loan = new SetUnitControlEvent(136, TypedId(2, 3));
  loan->Record().unit = hostUnit;
  loan->Record().country = kB;
  PostEventByAuthority(loan);
  auto* winner = new WeHaveAWinnerEvent(296, kSessionReceiverId);
  winner->Record().winner = kB;
  winner->Record().winnerId = kNullId;
  PostEventNetLocal(winner);
  world.machine(TwoMachines::kHost).timer.running = 1;
  const uint64_t refused = NetworkRefusals().Count();
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(NetworkRefusals().Count() - refused, 3u) << "the forged order, loan and winner, each counted once";
  EXPECT_TRUE(TheGameTimer->IsRunning());
  EXPECT_EQ(UnitOf(hostUnit)->owner, CountryTable[kA]);
  EXPECT_TRUE(Path(UnitOf(hostUnit)).empty());
  EXPECT_EQ(Path(UnitOf(clientUnit)), (std::vector<uint32_t>{2, 3}));
  RunToNextStep();
  RunToNextStep();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(UnitOf(clientUnit)->location, 3u) << i;
    EXPECT_EQ(UnitOf(hostUnit)->location, 1u) << i;
    EXPECT_TRUE(Path(UnitOf(clientUnit)).empty()) << i;
    EXPECT_EQ(UnitOf(hostUnit)->owner, CountryTable[kA]) << i;
    EXPECT_EQ(UnitOf(hostUnit)->control, Unit::kNoCountryIndex) << i;
  }
}

TEST(RuleServerSet, MadeInOneStepAndFreedInOne) {
  ScopedService game(TheGameReceiver, nullptr);
  ScopedService session(TheSessionReceiver, nullptr);
  ScopedService units(TheUnitServer, nullptr);
  CreateRuleServers();
  ASSERT_NE(TheGameReceiver, nullptr);
  ASSERT_NE(TheSessionReceiver, nullptr);
  ASSERT_NE(TheUnitServer, nullptr);
  // Each server takes its own request, for a unit or battle gone meanwhile without effect.
  UnitPatrolEvent patrol(44, TypedId(2, 3));
  EXPECT_EQ(TheGameReceiver->HandleEvent(&patrol), 3);
  CombatCreateEvent ended(36, TypedId(2, 2));
  EXPECT_EQ(TheGameReceiver->HandleEvent(&ended), 3);
  EXPECT_EQ(TheGameReceiver->HandleEvent(&patrol), 3);
  SimpleEvent toNobody(44, TypedId(2, 4));
  EXPECT_EQ(TheGameReceiver->HandleEvent(&toNobody), 0);
  DeleteRuleServers();
  EXPECT_EQ(TheGameReceiver, nullptr);
  EXPECT_EQ(TheSessionReceiver, nullptr);
  EXPECT_EQ(TheUnitServer, nullptr);
}

}  // namespace

namespace {

TEST_F(RuleServers, AnArmyAboardAFleetLandsWhereTheFleetMayUnload) {
  const TypedId fleet = AddUnit(kA, 4, TwoMachines::kFleet, 1, kTransport);
  for (bool enemyShore : {false, true}) {
    const TypedId army = AddUnit(kA, 3);
    world.Board(army, fleet);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      GetProvince(3)->controller = GetProvince(3)->owner = enemyShore ? CountryTable[kB] : nullptr;
      CountryTable[kA]->relations.Get(kB).war = enemyShore ? 1 : 0;
      CountryTable[kB]->relations.Get(kA).war = enemyShore ? 1 : 0;
    }
    world.Use(TwoMachines::kHost);
    Unit* unit = UnitOf(army);
    EXPECT_EQ(UnitOf(army)->GetCarrier(), UnitOf(fleet));
    EXPECT_EQ(unit->IsValidDestination(3), !enemyShore);
    EXPECT_FALSE(unit->IsValidDestination(2)) << "not next to the fleet";
    // The step sets out from the fleet's province, whatever the caller names.
    const int32_t fromSea = std::max(1, LandPathStrategy().GetTravelTime(unit, GetProvince(4), GetProvince(3)));
    EXPECT_EQ(UnitServer::GetMoveTime(unit, 0, 3), fromSea);
    EXPECT_EQ(UnitServer::GetMoveTime(unit, 1, 3), fromSea);
    Order(army, 3);
    TheScheduler->RunAll();
    EXPECT_EQ(Path(unit), (std::vector<uint32_t>{3}));
    RunToNextStep();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Unit* a = UnitOf(army);
      EXPECT_TRUE(Path(a).empty()) << i;
      EXPECT_EQ(a->location, enemyShore ? 0u : 3u) << i;
      EXPECT_EQ(a->GetCarrier(), enemyShore ? UnitOf(fleet) : nullptr) << i;
      EXPECT_EQ(UnitOf(fleet)->AsNavalUnit()->carried.Contains(a), enemyShore) << i;
    }
    world.Use(TwoMachines::kHost);
  }
}

TEST_F(RuleServers, AFleetUnderOrdersEndsTheMovesOfItsArmies) {
  const TypedId fleet = AddUnit(kA, 4, TwoMachines::kFleet, 1, kTransport);
  const TypedId army = AddUnit(kA, 3);
  world.Board(army, fleet);
  Order(army, 3);
  TheScheduler->RunAll();
  ASSERT_FALSE(Path(UnitOf(army)).empty());
  Order(fleet, 4);  // a stop order for the fleet: its armies stop too
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_TRUE(Path(UnitOf(army)).empty()) << i;
    EXPECT_EQ(UnitOf(army)->location, 0u) << i;
  }
}

TEST_F(RuleServers, AStepResumedAfterItsHoursHavePassedIsDueAtOnce) {
  const TypedId id = AddUnit(kA, 1);
  Unit* unit = UnitOf(id);
  // Nowhere to go: no path, nothing queued.
  unit->stepTarget = 0;
  EXPECT_FALSE(UnitServer::ResumeMoveStep(unit));
  unit->stepTarget = 99;
  EXPECT_FALSE(UnitServer::ResumeMoveStep(unit));
  EXPECT_EQ(unit->pendingStep, nullptr);
  // Ten hours of a step walked: it ends ten hours early; 99999 hours: it is overdue.
  for (uint32_t walked : {10u, 99999u}) {
    unit->stepTarget = 2;
    unit->stepHours = walked;
    ASSERT_TRUE(UnitServer::ResumeMoveStep(unit));
    EXPECT_EQ(Path(unit), (std::vector<uint32_t>{2}));
    GameDate departure = kStart;
    departure.AddHours(-static_cast<int32_t>(walked));
    GameDate arrival = departure;
    arrival.AddHours(UnitServer::GetMoveTime(unit, 1, 2));
    EXPECT_EQ(unit->departureDate, departure);
    EXPECT_EQ(unit->movetime, arrival);
    ASSERT_NE(unit->pendingStep, nullptr);
    EXPECT_EQ(unit->pendingStep->GetPayload()->stamp, arrival);
    CKQEvent* first = unit->pendingStep;
    if (walked == 10u) {
      // Resumed again: the first step no longer counts.
      ASSERT_TRUE(UnitServer::ResumeMoveStep(unit));
      EXPECT_TRUE(first->GetReceiver().IsNull());
      unit->Stop();
      continue;
    }
    world.Settle();
    TheScheduler->RunAll();
    world.Settle();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      EXPECT_EQ(UnitOf(id)->location, 2u) << i;
      EXPECT_TRUE(Path(UnitOf(id)).empty()) << i;
    }
    world.Use(TwoMachines::kHost);
  }
}

}  // namespace

namespace {

TEST_F(RuleServers, AnArmyBoardsAFleetOnBothMachinesAndAFleetBoardsNothing) {
  const TypedId fleet = AddUnit(kA, 4, TwoMachines::kFleet, 1, kTransport);
  const TypedId army = AddUnit(kA, 3);
  const TypedId other = AddUnit(kA, 4, TwoMachines::kFleet, 1, kTransport);
  UnitOf(army)->mission.type = 5;
  PostLoadOnShipInto(UnitOf(fleet), UnitOf(army));
  PostLoadOnShipInto(UnitOf(fleet), UnitOf(other));
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Unit* a = UnitOf(army);
    EXPECT_EQ(a->GetCarrier(), UnitOf(fleet)) << i;
    EXPECT_EQ(a->location, 0u) << i;
    EXPECT_FALSE(GetProvince(3)->GetUnits()->Contains(a)) << i;
    EXPECT_EQ(a->mission.type, 0u) << i;
    EXPECT_EQ(a->mission.target, 4u) << i;
    EXPECT_EQ(UnitOf(other)->location, 4u) << i;
    EXPECT_EQ(UnitOf(other)->GetCarrier(), nullptr) << i;
    EXPECT_EQ(UnitOf(fleet)->AsNavalUnit()->carried.GetCount(), 1u) << i;
  }
}

TEST_F(RuleServers, AnArmyMarchesOntoAFleetWithRoomOnlyInASeaOffItsShore) {
  // 5: open sea beyond 4, with no land next to it.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    GetProvince(5)->terrain = kTerrainOcean;
    Link(4, 5);
  }
  world.Use(TwoMachines::kHost);
  struct Case {
    uint32_t fleetAt;  // 0: no fleet
    uint16_t target;
    std::vector<uint32_t> path;
  } const cases[] = {
      {4, 4, {4}},  // boards the fleet off the shore
      {0, 4, {}},   // no ship to step onto
      {5, 5, {}},   // a fleet out of reach of the land
  };
  for (const Case& c : cases) {
    if (c.fleetAt) AddUnit(kA, c.fleetAt, TwoMachines::kFleet, 1, kTransport);
    const TypedId army = AddUnit(kA, 3);
    Order(army, c.target);
    TheScheduler->RunAll();
    EXPECT_EQ(Path(UnitOf(army)), c.path) << "fleet in " << c.fleetAt << ", ordered to " << c.target;
    // The next case starts on clear water.
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      for (uint32_t sea : {4u, 5u})
        while (GetProvince(sea)->GetUnits() && !GetProvince(sea)->GetUnits()->IsEmpty())
          GetProvince(sea)->RemoveUnit(GetProvince(sea)->GetUnits()->GetHead()->value);
    }
    world.Use(TwoMachines::kHost);
  }
}

}  // namespace
