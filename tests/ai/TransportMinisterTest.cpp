// The King's transport minister: what it gives back, how it trims the fleets it receives,
// when an invasion is launched or aborted, the armies it splits to fit the ships, and where a
// launched invasion lands.
#include "ai/agents/AITransportMinister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "country/CountrySeams.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/GameReceiver.h"
#include "rules/RulesSeams.h"
#include "rules/UnitServer.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

class TransportMinisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    CreateProvinceArray();
    timer.date = GameDate(0, 1, 9, 1939);
    CountryTable[6] = new Country(6);
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    leader = ComputerLeader::Of(computer);
    computer->relations.Get(6).war = CountryTable[6]->relations.Get(4).war = 1;
    // Staging port 1 off sea 8; the enemy's coast 3 off sea 9; 8 and 9 meet.
    Hold(1, computer);
    Hold(2, computer);
    Hold(3, CountryTable[6]);
    GetProvince(8)->terrain = GetProvince(9)->terrain = kTerrainOcean;
    Link(1, 8);
    Link(1, 2);
    Link(8, 9);
    Link(9, 3);
    computer->StartAI();
    minister = leader->GetKing()->GetTransportMinister();
    ASSERT_NE(minister, nullptr);
  }
  void TearDown() override {
    computer->DestroyAI();
    DeleteUnits();
    for (uint32_t i : {4u, 6u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
    platform::SetDataRoot(".");
  }
  void DeleteUnits() {
    while (ListNode<Unit*>* n = computer->units.GetHead()) {
      Unit* unit = n->value;
      computer->units.RemoveNode(n);
      delete unit;
    }
  }
  static void Hold(uint32_t id, Country* holder) { GetProvince(id)->owner = GetProvince(id)->controller = holder; }
  static void Link(uint32_t a, uint32_t b) {
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
    GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), 0, 0});
  }
  template <class U, class D>
  U* Make(uint32_t province, const std::vector<int32_t>& types) {
    auto* unit = new U(kNullId, computer);
    for (int32_t type : types) {
      auto* d = new D(kNullId, computer);
      d->type = type;
      d->organisation = d->GetMaxOrganisation();
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    unit->PlaceIn(province);
    computer->units.AddTail(unit);
    return unit;
  }
  LandUnit* Army(uint32_t province, int divisions, int target, int staging) {
    auto* army = Make<LandUnit, ArmyDivision>(province, std::vector<int32_t>(static_cast<size_t>(divisions), 0));
    army->invasionTarget = target;
    army->stagingProvince = staging;
    EXPECT_TRUE(minister->ReceiveArmy(army));
    return army;
  }
  NavalUnit* Fleet(uint32_t province, int transports, const std::vector<int32_t>& others = {}) {
    std::vector<int32_t> types(static_cast<size_t>(transports), kTransport);
    types.insert(types.end(), others.begin(), others.end());
    return Make<NavalUnit, Ship>(province, types);
  }
  std::string Log() const {
    std::ifstream in(dir / "invasions.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<RecordedEvent> OfType(const RecordingSink& sink, uint16_t type) {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type) out.push_back(e);
    return out;
  }

  // An enemy beach off sea 9, one of the area's provinces.
  static Province* Beach(uint32_t id, Area& coast) {
    Province* p = GetProvince(id);
    Hold(id, CountryTable[6]);
    p->coastal = 1;
    p->beaches = 1;
    p->port_sea_zone = 9;
    coast.AddProvince(p);
    // The Area lives in the test's own body while the provinces last until TearDown, so the tests
    // that use a beach clear this pointer at their end.
    p->area_object = &coast;
    return p;
  }
  // The unit server that takes the armies aboard in the staging port 1 off sea 8.
  struct Loading {
    // The body runs once all members are built, so the server put into slot 3 already exists. The
    // destructor empties the slot before the members go, so the receiver is never left with a
    // destroyed server.
    Loading() {
      GetProvince(1)->port_sea_zone = 8;
      GetProvince(1)->CreatePort();
      receiver.SetServer(3, &unitServer);
    }
    ~Loading() { receiver.SetServer(3, nullptr); }
    GameReceiver receiver;
    ScopedService<GameReceiver> receiverService{TheGameReceiver, &receiver};
    ScopedSeams rulesSeams{InstallRulesSeams, RemoveRulesSeams};
    UnitServer unitServer;
  };

  std::filesystem::path dir;
  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country* computer = nullptr;
  ComputerLeader* leader = nullptr;
  AITransportMinister* minister = nullptr;
};

TEST_F(TransportMinisterTest, TheLogIsDatedByTheCalendarNotByTheStoredCounts) {
  struct Case {
    GameDate stored;
    const char* line;
  } const cases[] = {
      {GameDate(0, 0, 0, 1936), "1936-01-01 : first\n"},
      {GameDate(0, 1, 9, 1939), "1939-10-02 : first\n"},
      {GameDate(23, 29, 11, 1937), "1937-12-30 : first\n"},
  };
  for (const Case& c : cases) {
    const size_t before = Log().size();
    timer.date = c.stored;
    leader->GetKing()->LogInvasion("first");
    EXPECT_EQ(Log().substr(before), c.line);
  }
}

TEST_F(TransportMinisterTest, WithoutFleetsEveryArmyGoesBackToTheKing) {
  LandUnit* a = Army(1, 2, 3, 1);
  LandUnit* b = Army(2, 1, 3, 0);
  minister->Update();
  EXPECT_TRUE(minister->GetArmies()->IsEmpty());
  for (LandUnit* army : {a, b}) {
    EXPECT_EQ(army->GetAIAgent(), leader->GetKing());
    EXPECT_EQ(army->invasionTarget, 0);
    EXPECT_EQ(army->stagingProvince, 0);
  }
}

TEST_F(TransportMinisterTest, AFleetOfItsOwnOutsideItsListsComesBackAtTheUpdate) {
  ASSERT_TRUE(minister->ReceiveFleet(Fleet(8, 2)));
  for (uint32_t id : {10u, 11u, 12u, 13u}) GetProvince(id)->terrain = kTerrainOcean;
  struct Row {
    const char* what;
    uint32_t where;
    bool kings, goingAway, taken;
  };
  const Row rows[] = {
      {"its own", 10, false, false, true},
      {"another of its own, made after the last update", 11, false, false, true},
      {"the King's", 12, true, false, false},
      {"its own, going away", 13, false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    NavalUnit* fleet = Fleet(r.where, 1);
    fleet->SetAIAgent(r.kings ? static_cast<AIObject*>(leader->GetKing()) : minister);
    fleet->deleteRequested = r.goingAway;
    minister->Update();
    EXPECT_EQ(minister->GetFleets()->Contains(fleet), r.taken);
  }
}

TEST_F(TransportMinisterTest, AReceivedFleetKeepsItsTransportsAndHalfAsManyEscorts) {
  NavalUnit* fleet = Fleet(8, 5, {kDestroyer, kBattleship, kDestroyer});
  // The ships are five transports, a destroyer, the battleship and a destroyer, so six steps from
  // the head reach the battleship. It is looked up before ReceiveFleet changes the list.
  Division* battleship = fleet->divisions.GetHead()->next->next->next->next->next->next->value;
  ASSERT_EQ(battleship->type, kBattleship);
  RecordingSink sink;
  EXPECT_TRUE(minister->ReceiveFleet(fleet));
  EXPECT_EQ(OfType(sink, CKQEVT_CREATE_FLEET).size(), 1u);
  // Three other ships would fit the allowance of three escorts, yet the battleship still leaves
  // for the new fleet: its type decides, not the room. Field 20 of the event holds the id of the
  // division moved.
  const std::vector<RecordedEvent> moved = OfType(sink, CKQEVT_ADD_DIVISION);
  ASSERT_EQ(moved.size(), 1u) << "keep = (5 + 1) / 2 = 3 escorts: both destroyers stay";
  EXPECT_EQ(moved[0].Id(20), *battleship->GetTypedId());
  EXPECT_EQ(fleet->GetAIAgent(), minister);
  EXPECT_EQ(fleet->CountTransports(), 5);
}

// A launch needs transports for at least a third of the divisions. With 10 divisions, 4 ships pass
// since 4 x 3 = 12, while 3 ships give 9 and abort. The number in brackets in the log line is the
// transport count.
TEST_F(TransportMinisterTest, AGatheredInvasionLaunchesWithAThirdOfItsShipsElseAborts) {
  struct Case {
    int transports;
    const char* line;
  } const cases[] = {
      {4, " : TestCountry launching invasion with 10 (4) divisions from "},
      {3, " : TestCountry aborting invasion with 10 (3) divisions from "},
  };
  computer->SetName("TestCountry");
  for (const Case& c : cases) {
    const size_t before = Log().size();
    Army(1, 5, 3, 1);
    Army(1, 5, 3, 1);
    NavalUnit* fleet = Fleet(1, c.transports);
    ASSERT_TRUE(minister->ReceiveFleet(fleet));
    minister->Update();
    const std::string log = Log().substr(before);
    // Searching backwards from position 0 can match only at the start, so this checks that the new
    // text begins with the date.
    EXPECT_EQ(log.rfind("1939-10-02", 0), 0u) << log;
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(minister->GetStagingGroupCount(), 0) << "the group is dropped either way";
    // Without this the next case would find the first case's armies and ships still in port, and
    // its counts would no longer be 10 and 3.
    DeleteUnits();
  }
}

TEST_F(TransportMinisterTest, AnInvasionThatCannotSailToItsTargetIsAbortedWithOneLine) {
  // Sea 8 lies in the Baltic, whose strait an enemy guards.
  GetProvince(8)->region = 96;
  Hold(294, CountryTable[6]);
  LandUnit* army = Army(1, 4, 3, 1);
  NavalUnit* fleet = Fleet(1, 4);
  ASSERT_TRUE(minister->ReceiveFleet(fleet));
  computer->SetName("TestCountry");
  minister->Update();
  const std::string log = Log();
  EXPECT_EQ(log, "1939-10-02 : TestCountry aborting invasion with 4 divisions from " +
                     std::string(GetProvince(1)->GetName()) + "\n");
  EXPECT_EQ(army->GetAIAgent(), leader->GetKing());
}

TEST_F(TransportMinisterTest, AnArmyTooBigForTheShipsAtItsCoastIsSplit) {
  NavalUnit* fleet = Fleet(8, 4);
  ASSERT_TRUE(minister->ReceiveFleet(fleet));
  // The army has no staging port, and the fleet lies in the sea next to it rather than in its
  // province.
  LandUnit* army = Army(1, 7, 3, 0);
  // The ids are copied before the update, since the split takes divisions from the head of this
  // very list. The first three are the ones expected to leave.
  std::vector<TypedId> head;
  for (ListNode<Division*>* n = army->divisions.GetHead(); n && head.size() < 3; n = n->next)
    head.push_back(*n->value->GetTypedId());
  RecordingSink sink;
  minister->Update();
  ASSERT_EQ(OfType(sink, CKQEVT_CREATE_ARMY).size(), 1u);
  const std::vector<RecordedEvent> moved = OfType(sink, CKQEVT_ADD_DIVISION);
  ASSERT_EQ(moved.size(), 3u) << "7 at a capacity of 4: 4 stay, 3 go";
  for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(moved[i].Id(20), head[i]);
}

// A new army always belongs to the minister's list. Only a controller other than his own country
// brings one CKQEVT_SET_ORIGINAL_OWNER event; naming none leaves the army under his own country.
TEST_F(TransportMinisterTest, AnArmyMadeForAnotherControllerIsLentToIt) {
  CountryTable[2] = new Country(2);
  struct Case {
    const char* what;
    Country* controller;
    size_t lent;
  } const cases[] = {
      {"its own", computer, 0},
      {"none named", nullptr, 0},
      {"an ally's", CountryTable[2], 1},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    LandUnit* made = minister->CreateArmy(1, c.controller);
    ASSERT_NE(made, nullptr) << c.what;
    EXPECT_EQ(made->location, 1u) << c.what;
    EXPECT_TRUE(minister->GetArmies()->Contains(made)) << c.what;
    const std::vector<RecordedEvent> lent = OfType(sink, CKQEVT_SET_ORIGINAL_OWNER);
    ASSERT_EQ(lent.size(), c.lent) << c.what;
    EXPECT_EQ(made->GetController(), c.controller ? c.controller : computer) << c.what;
  }
  // The lent army still has country 2 as its controller, so the units go before that country.
  // TearDown doesn't know slot 2, hence the cleanup by hand.
  DeleteUnits();
  delete CountryTable[2];
  CountryTable[2] = nullptr;
}

TEST_F(TransportMinisterTest, AShareSplitOffAFleetStandsInItsPortWithTheShipsItTook) {
  GetProvince(1)->CreatePort();
  NavalUnit* fleet = Fleet(1, 4, {kDestroyer, kDestroyer});
  // Four transports allow (4 + 1) / 2 = 2 escorts, so both destroyers survive the trimming and the
  // split starts from all six ships.
  ASSERT_TRUE(minister->ReceiveFleet(fleet));
  NavalUnit* share = minister->SplitFleet(fleet, 3);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->location, 1u);
  EXPECT_EQ(share->CountTransports(), 3);
  // The share of escorts is rounded down: 3 x 2 / 4 = 6 / 4 = 1. The old fleet is left with one
  // transport and one destroyer.
  EXPECT_EQ(share->divisions.GetCount(), 4u) << "3 transports and 3 x 2 / 4 = 1 escort";
  EXPECT_EQ(fleet->CountTransports(), 1);
  EXPECT_EQ(fleet->divisions.GetCount(), 2u);
  EXPECT_TRUE(minister->GetFleets()->Contains(share));
}

TEST_F(TransportMinisterTest, ALoadedFleetOffAnEnemyBeachSendsItsArmyAshore) {
  struct Case {
    int32_t beaches;
    bool ashore;
  } const cases[] = {{1, true}, {0, false}};
  GetProvince(3)->coastal = 1;
  for (const Case& c : cases) {
    GetProvince(3)->beaches = c.beaches;
    NavalUnit* fleet = Fleet(9, 3);
    ASSERT_TRUE(minister->ReceiveFleet(fleet));
    LandUnit* army = Army(2, 3, 3, 0);
    // Marks the army by hand as part of an invasion, as a launch would have done; this test begins
    // with the crossing already made.
    army->invasion = 1;
    // Fit to fight: a worn-out invasion army is sent home instead.
    for (ListNode<Division*>* d = army->divisions.GetHead(); d; d = d->next) d->value->organisation = 50.0f;
    // Loading is done directly on the fleet, so neither a port nor a unit server is needed.
    ASSERT_TRUE(fleet->LoadUnit(army));
    ASSERT_EQ(army->GetCarrierFleet(), fleet);
    RecordingSink sink;
    minister->Update();
    // Holds the destination of the army's own move order, and stays 0 if there is none. Orders to
    // the fleet are skipped by comparing the unit id in field 14.
    uint32_t step = 0;
    for (const RecordedEvent& e : OfType(sink, CKQEVT_UNITMOVE_ADD_DEST))
      if (e.Id(14) == *army->GetTypedId()) step = e.At<uint16_t>(20);
    EXPECT_EQ(step, c.ashore ? 3u : 0u) << "beaches " << c.beaches;
    // Given back, the army keeps no landing target.
    EXPECT_EQ(army->invasionTarget, c.ashore ? 3 : 0);
    if (c.ashore) {
      EXPECT_EQ(army->GetAIAgent(), minister);
    }
    DeleteUnits();
  }
}

TEST_F(TransportMinisterTest, ALaunchShipsEveryArmyOfItsPortOnTheOneFleetThere) {
  Area enemyCoast;
  Province* target = Beach(3, enemyCoast);
  Loading loading;
  // Two armies of 2 and 1 divisions and one fleet of four transports: each army takes a share.
  LandUnit* two = Army(1, 2, 3, 1);
  LandUnit* one = Army(1, 1, 3, 1);
  ASSERT_TRUE(minister->ReceiveFleet(Fleet(1, 4)));
  // The group is filled in by hand and launched directly, bypassing the gathering and the count of
  // ships that Update goes through.
  AITransportMinister::StagingGroup group;
  group.staging = 1;
  group.target = 3;
  minister->LaunchInvasion(group);
  for (LandUnit* army : {two, one}) {
    const NavalUnit* ship = army->GetCarrierFleet();
    ASSERT_NE(ship, nullptr) << army->divisions.GetCount() << " divisions left ashore";
    // The fleet of four is cut to measure: one share of two transports and one of one, each
    // matching its army's divisions.
    EXPECT_EQ(ship->CountTransports(), static_cast<int>(army->divisions.GetCount()));
    EXPECT_EQ(army->invasionTarget, 3);
  }
  EXPECT_NE(two->GetCarrierFleet(), one->GetCarrierFleet());
  target->area_object = nullptr;
}

TEST_F(TransportMinisterTest, ALaunchLandsOnAtMostFiveBeachesThreeDivisionsEach) {
  // The enemy's coast: the target 3 and a row of six more beaches, each next to the one
  // before, all off sea 9.
  const std::vector<uint32_t> coast{3, 20, 21, 22, 23, 24, 25};
  Area enemyCoast;
  for (size_t i = 0; i < coast.size(); ++i) {
    Beach(coast[i], enemyCoast);
    // The fixture has already linked 3 to sea 9, so a second link would only add a duplicate
    // neighbour.
    if (coast[i] != 3) Link(coast[i], 9);
    if (i > 0) Link(coast[i - 1], coast[i]);
  }
  Loading loading;
  // Sixteen one-division armies gathered in port 1, each with a transport of its own.
  std::vector<LandUnit*> armies;
  for (int i = 0; i < 16; ++i) {
    armies.push_back(Army(1, 1, 3, 1));
    ASSERT_TRUE(minister->ReceiveFleet(Fleet(1, 1)));
  }
  AITransportMinister::StagingGroup group;
  group.staging = 1;
  group.target = 3;
  minister->LaunchInvasion(group);
  std::vector<int> perBeach(coast.size(), 0);
  int aboard = 0;
  for (LandUnit* army : armies) {
    // Counts the armies really loaded. Beaches are counted for all sixteen, loaded or not, so the
    // two figures may differ.
    aboard += army->GetCarrier() ? 1 : 0;
    EXPECT_EQ(army->invasion, 1);
    EXPECT_EQ(army->stagingProvince, 0);
    const auto beach = std::find(coast.begin(), coast.end(), static_cast<uint32_t>(army->invasionTarget));
    ASSERT_NE(beach, coast.end()) << army->invasionTarget;
    ++perBeach[static_cast<size_t>(beach - coast.begin())];
  }
  // The one left over follows one of the landings; the target first, then each beach next to
  // one already chosen.
  const std::vector<int>& loaded = perBeach;
  // Entries 5 and 6 are provinces 24 and 25, the far end of the row. Growing outward from the
  // target, the choice reaches 23 as its fifth beach and stops.
  EXPECT_EQ(loaded[5], 0);
  EXPECT_EQ(loaded[6], 0) << "never a sixth beach";
  // Five beaches at three divisions take 15 of the 16 armies. The surplus over three, added up,
  // must therefore be exactly one, whichever beach the last army was given.
  int extra = 0;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_GE(loaded[i], 3) << coast[i];
    EXPECT_LE(loaded[i], 4) << coast[i];
    extra += loaded[i] - 3;
  }
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(aboard, 15) << "five beaches of three divisions";
  for (uint32_t id : coast) GetProvince(id)->area_object = nullptr;
}

TEST_F(TransportMinisterTest, ALaunchAsksForAirSupportInlandAndTheKingsEscortBombardsTheBeach) {
  struct Case {
    const char* what;
    bool inland;    // province 4, the enemy's, lies behind the beach
    bool warships;  // the Admiral has an attack fleet to lend
    uint32_t supported;
  } const cases[] = {
      {"the beach itself, no escort", false, false, 3},
      {"inland and escorted", true, true, 4},  // the link stays: last
  };
  Area enemyCoast;
  Beach(3, enemyCoast);
  Loading loading;
  Admiral* admiral = leader->GetKing()->GetAdmiral();
  AirMarshal* marshal = leader->GetKing()->GetAirMarshal();
  ASSERT_NE(admiral, nullptr);
  ASSERT_NE(marshal, nullptr);
  for (const Case& c : cases) {
    if (c.inland) {
      Hold(4, CountryTable[6]);
      Link(3, 4);
    }
    NavalUnit* escort = c.warships ? Make<NavalUnit, Ship>(9, {kBattleship, kDestroyer}) : nullptr;
    if (escort) {
      ASSERT_TRUE(admiral->ReceiveFleet(escort)) << c.what;
    }
    LandUnit* army = Army(1, 3, 3, 1);
    ASSERT_TRUE(minister->ReceiveFleet(Fleet(1, 3)));
    minister->Update();
    const NavalUnit* carrier = army->GetCarrierFleet();
    ASSERT_NE(carrier, nullptr) << c.what << ": launched";
    GameDate wished = timer.date;
    wished.AddHours(UnitServer::GetMoveTime(const_cast<NavalUnit*>(carrier), 1, 9) + 2);
    const AirborneRequest* request = marshal->FindRequest(c.supported);
    ASSERT_NE(request, nullptr) << c.what;
    EXPECT_EQ(request->wishedDate, wished) << c.what;
    if (escort) {
      EXPECT_EQ(escort->GetAIAgent(), minister) << c.what;
      EXPECT_FALSE(admiral->GetAttackFleets().Contains(escort)) << c.what;
      EXPECT_EQ(escort->mission.GetKind(), static_cast<uint32_t>(MISSION_SHORE_BOMBARDMENT)) << c.what;
      EXPECT_EQ(escort->mission.target, 3u) << c.what;
      GameDate until = timer.date;
      until.AddDays(8);
      EXPECT_EQ(escort->mission.enddate, until) << c.what;
    }
    marshal->CancelAirborneRequest(c.supported);
    DeleteUnits();
  }
  GetProvince(3)->area_object = nullptr;
}

}  // namespace
