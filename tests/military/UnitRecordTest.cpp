// Division and unit blocks: what the game writes it reads back the same.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Province.h"
#include "ScriptTestSupport.h"

#include <vector>

namespace {

// Builds divisions, units, leaders and provinces in memory, writes them as script text, loads that
// text into fresh objects and compares single fields or the whole text. Save gives a node,
// WrittenAndReleased makes a string of it, Inside keeps the block's body, and Reader serves that
// body to Load, which is why the literal blocks close with a brace they never open. Loading also
// consults shared state: the country table, the province array, the scheduler, the scenario header
// and the session hook. Tests put what they need of these in place before Load and undo it
// afterwards, taking units out of provinces and lists before the objects die.
class UnitRecordTest : public qortest::ScriptTest {};

TEST_F(UnitRecordTest, LandStrengthAboveHundredSurvivesReload) {
  ArmyDivision saved(TypedId(9, 501));
  // 110 lies above the 100 a fresh division is held to, so it survives only because the maximum of
  // 120 is saved and read along with it.
  saved.max_strength = 120.0f;
  saved.strength = 110.0f;
  const std::string text = WrittenAndReleased(saved.Save());
  ArmyDivision loaded(TypedId(9, 502));
  loaded.Load(Reader(Inside(text)));
  EXPECT_FLOAT_EQ(loaded.strength, 110.0f);
  EXPECT_FLOAT_EQ(loaded.max_strength, 120.0f);
}

TEST_F(UnitRecordTest, LandStrengthIsHeldToItsMaximum) {
  ArmyDivision loaded(TypedId(9, 503));
  // The block names no maximum, so the one the constructor left applies and 110 is cut to 100.
  loaded.Load(Reader("strength = 110.0000\n}"));
  EXPECT_FLOAT_EQ(loaded.strength, 100.0f);
}

TEST_F(UnitRecordTest, KeysOfOtherClassesAreNotWritten) {
  ArmyDivision army(TypedId(9, 504));
  // Both foreign fields get a real value first. A missing key then proves that the class does not
  // write it, not merely that the field was empty.
  army.sunkBy = TypedId(3, 1);
  Ship ship(TypedId(9, 505));
  ship.locked = 1;
  const std::string shipText = WrittenAndReleased(ship.Save());
  EXPECT_EQ(shipText.find("locked"), std::string::npos);
  EXPECT_EQ(WrittenAndReleased(army.Save()).find("sunk_by_country"), std::string::npos);
}

TEST_F(UnitRecordTest, DivisionRereadWritesTheSameBytes) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    auto make = [kind](uint32_t n) -> Division* {
      if (kind == 0) return new ArmyDivision(TypedId(9, n));
      if (kind == 1) return new Ship(TypedId(9, n));
      return new AirWing(TypedId(9, n));
    };
    // Each kind uses two ids, 510 and 511, then 513 and 514, then 516 and 517, so no id is used
    // twice in the loop.
    Division* first = make(510 + kind * 3);
    first->SetName("1st Test");
    first->organisation = 12.5f;
    first->maxspeed = 4.0f;
    const std::string once = WrittenAndReleased(first->Save());
    delete first;
    // The second division starts under an id of its own once the first is gone; equal text
    // therefore also means that nothing of that starting id is left after Load.
    Division* second = make(511 + kind * 3);
    second->Load(Reader(Inside(once)));
    EXPECT_EQ(WrittenAndReleased(second->Save()), once);
    delete second;
  }
}

TEST_F(UnitRecordTest, EndOfInputInsideABlockEndsTheLoad) {
  Ship ship(TypedId(9, 530));
  // The text stops without a closing brace. Load still reports 0, and the value read before the
  // end is kept.
  EXPECT_EQ(ship.Load(Reader("strength = 50.0000\n")), 0);
  EXPECT_FLOAT_EQ(ship.strength, 50.0f);
}

// Units stand in provinces and belong to a country of the table.
class UnitBlockTest : public qortest::ScriptTest {
 protected:
  // Registries may already exist when the fixture starts; made records whether this one created
  // them, so that TearDown destroys only its own. The two countries are members, so they are
  // constructed before this runs and destroyed after TearDown.
  void SetUp() override {
    ScriptTest::SetUp();
    made = !IdRegistriesExist();
    if (made) InitIdRegistries(kNullId, 0);
    CreateProvinceArray();
  }
  void TearDown() override {
    DestroyProvinceArray();
    if (made) DestroyIdRegistries();
    ScriptTest::TearDown();
  }
  // The units are copied out and the list is emptied before the first delete, so the walk never
  // passes through a list whose values are being destroyed. Nodes already marked deleted are left
  // out.
  static void DeleteUnits(Country& c) {
    std::vector<Unit*> all;
    for (ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
      if (!n->deleted) all.push_back(n->value);
    c.units.RemoveAll();
    for (Unit* u : all) delete u;
  }

  bool made = false;
  Country country{5};
  // Declared after the country it points to, so it is destroyed first and the table never holds a
  // dead Country.
  ScopedService<Country> inTable{CountryTable[5], &country};
  Country ally{6};
  ScopedService<Country> allyInTable{CountryTable[6], &ally};
};

// The session hook is a plain function without state of its own, so the facts of the running case
// reach it through this pointer.
NetworkFacts* g_facts = nullptr;
NetworkFacts* Facts() { return g_facts; }

TEST_F(UnitBlockTest, MovingUnitSchedulesItsStepOnlyOnTheHost) {
  LandUnit moving(TypedId(4712, 9001), &country);
  moving.SetName("Moving");
  moving.PlaceIn(7);
  moving.movePath.AddTail(8);
  moving.movePath.AddTail(9);
  // The arguments are hour, day, month and year, with months counted from zero: 6 o'clock on 3 May
  // 1940.
  moving.movetime = GameDate(6, 3, 4, 1940);
  moving.StartRetreat();
  const std::string once = WrittenAndReleased(moving.Save());
  const std::string inside = Inside(once);
  // The saved unit stays alive because its movetime is compared below. It gives up its path, its
  // province and id 9001, so the units loaded from its text do not meet it there.
  moving.movePath.RemoveAll();
  moving.PlaceIn(0);
  moving.SetId(TypedId(4712, 9002));

  struct Case {
    bool host;
    uint32_t events;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    NetworkFacts facts{true, c.host, 2};
    g_facts = &facts;
    auto old = std::exchange(TheSessionState.network, Facts);
    // The queue must be in service before Load, which is what schedules the step. It is declared
    // outside the inner scope and so outlives the loaded unit.
    Scheduler scheduler;
    ScopedService<Scheduler> queue(TheScheduler, &scheduler);
    {
      LandUnit loaded(kNullId, &country);
      loaded.SetOwner(&country);
      loaded.Load(Reader(inside));
      EXPECT_EQ(scheduler.GetTotalCount(), c.events);
      EXPECT_EQ(loaded.pendingStep != nullptr, c.host);
      if (loaded.pendingStep) {
        EXPECT_EQ(loaded.pendingStep->GetType(), 60);
        EXPECT_EQ(loaded.pendingStep->GetPayload()->stamp, moving.movetime);
      }
      EXPECT_EQ(loaded.location, 7u);
      EXPECT_EQ(loaded.retreat, 1);
      // The text is the same with a scheduled step and without one, so the event leaves no mark in
      // the unit's block.
      EXPECT_EQ(WrittenAndReleased(loaded.Save()), once);
      loaded.PlaceIn(0);
      // The scheduler still holds the event, so the unit lets go of its pointer before it is
      // destroyed.
      loaded.pendingStep = nullptr;
    }
    TheSessionState.network = old;
    g_facts = nullptr;
  }
}

TEST_F(UnitBlockTest, OutOfPlayLocationGivesTheCapital) {
  country.capital = 30;
  // Province 12 is taken out of play, so the location 12 in the block is replaced by the owner's
  // capital, 30.
  GetProvince(12)->hidden = 1;
  LandUnit unit(kNullId, &country);
  unit.SetOwner(&country);
  unit.Load(Reader("location = 12 }"));
  EXPECT_EQ(unit.location, 30u);
  // The province array lives on until TearDown, so a local unit leaves its province before it is
  // destroyed.
  unit.PlaceIn(0);
}

TEST_F(UnitBlockTest, CarriedAllyUnitWritesItsOwner) {
  NavalUnit fleet(kNullId, &country);
  LandUnit passenger(kNullId, &ally);
  fleet.carried.AddTail(&passenger);
  const std::string text = WrittenAndReleased(fleet.Save());
  EXPECT_NE(text.find("owner = \"" + std::string(GetCountryTagRecord(6).tag) + "\""), std::string::npos) << text;
  LandUnit own(kNullId, &country);
  fleet.carried.RemoveAll();
  fleet.carried.AddTail(&own);
  // The owner key appears only for cargo of another country. With cargo of country 5 aboard a
  // fleet of country 5, neither block carries it.
  EXPECT_EQ(WrittenAndReleased(fleet.Save()).find("owner"), std::string::npos);
  // The cargo is a local declared after the fleet and dies first, so the fleet must stop listing
  // it here.
  fleet.carried.RemoveAll();
}


TEST_F(UnitRecordTest, ScenarioDivisionTakesItsModelsValues) {
  auto* model = new LandDivision;
  model->softattack = 7.0f;
  model->defensiveness = 3.0f;
  // The block's "type" names type 0 by keyword, and "model = 0" picks this entry of that type's
  // models.
  Globals::AppendUnitTypeModel(0, model);
  const std::string type = std::string("type = ") + DivisionTypeToKeyword(0) + " model = 0 ";
  struct Case {
    const char* name;
    bool savedGame;
    std::string block;
    float softattack;
  } cases[] = {
      {"type and model only", false, type + "}", 7.0f},
      {"values named too", false, type + "softattack = 99.0000 defensiveness = 98.0000 }", 7.0f},
      {"a saved game keeps its own", true, type + "softattack = 99.0000 defensiveness = 98.0000 }", 99.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioHeader header;
    // This flag decides whose values win. At 0 the model's 7 and 3 replace even the 99 and 98
    // named in the block; at 1 the block's values stay.
    header.saved = c.savedGame ? 1 : 0;
    ScopedService<ScenarioHeader> inUse(TheScenarioHeader, &header);
    ArmyDivision loaded(kNullId);
    loaded.Load(Reader(c.block));
    EXPECT_FLOAT_EQ(loaded.softattack, c.softattack);
    EXPECT_FLOAT_EQ(loaded.defensiveness, c.savedGame ? 98.0f : 3.0f);
    EXPECT_EQ(loaded.type, 0);
  }
  // The model table is global, so it is emptied for the tests that follow.
  Globals::ClearUnitModels();
}

TEST_F(UnitRecordTest, ShipBrigadeSlotsRoundTripInPlace) {
  ScenarioHeader header;
  header.saved = 1;
  ScopedService<ScenarioHeader> inUse(TheScenarioHeader, &header);
  struct Case {
    const char* name;
    int32_t types[kMaxShipBrigades];
    int32_t models[kMaxShipBrigades];
    // The count runs to the last filled slot and is not the number of filled ones: {0, 2, 0, 5, 0}
    // has two brigades but counts 4, because the last stands in the fourth slot.
    int32_t count;
  } cases[] = {
      {"full", {1, 2, 3, 4, 5}, {1, 0, 2, 0, 3}, 5},
      {"gaps, the first slot empty", {0, 2, 0, 5, 0}, {0, 1, 0, 3, 0}, 4},
      {"one", {3, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ship saved(kNullId);
    std::memcpy(saved.brigadeTypes, c.types, sizeof c.types);
    std::memcpy(saved.brigadeModels, c.models, sizeof c.models);
    saved.brigadeCount = c.count;
    // The single brigade fields are set to match the first slot, so the two forms agree when the
    // ship is saved.
    saved.brigadeType = c.types[0];
    saved.brigadeModel = c.models[0];
    const std::string once = WrittenAndReleased(saved.Save());
    // The fifth slot's keys are written even when it is empty, as in the case with one brigade.
    // Type 0 marks an empty slot and keeps the others in their places.
    EXPECT_NE(once.find("extra5"), std::string::npos) << once;
    EXPECT_NE(once.find("brigade_model5"), std::string::npos) << once;
    Ship loaded(kNullId);
    loaded.Load(Reader(Inside(once)));
    for (int32_t i = 0; i < kMaxShipBrigades; ++i) {
      EXPECT_EQ(loaded.GetBrigadeTypeAt(i), c.types[i]) << i;
      EXPECT_EQ(loaded.GetBrigadeModelAt(i), c.models[i]) << i;
    }
    EXPECT_EQ(loaded.GetBrigadeCount(), c.count);
    const std::string twice = WrittenAndReleased(loaded.Save());
    // The saved ship is still alive here, unlike in the reread test, so the comparison starts at
    // "name" and leaves out what stands before it.
    EXPECT_EQ(twice.substr(twice.find("name")), once.substr(once.find("name")));
  }
}

TEST_F(UnitBlockTest, ProvinceIdsFromFilesStayInsideTheTable) {
  // 2607 is the highest id accepted. 2608, 99999999 and -4 all become 0, the value for no
  // province, and are not wrapped or cut to the nearest valid id.
  struct Case {
    const char* value;
    uint32_t id;
  } cases[] = {{"12", 12}, {"2607", 2607}, {"2608", 0}, {"99999999", 0}, {"-4", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string v = c.value;
    LandUnit army(kNullId, &country);
    army.SetOwner(&country);
    // One value goes to every province key of a land unit, so a single case checks each of these
    // readers.
    army.Load(Reader("location = " + v + " prevprov = " + v + " home = " + v + " target = " + v +
                     " staging_province = " + v + " movement = { " + v + " } }"));
    EXPECT_EQ(army.location, c.id);
    EXPECT_EQ(army.prevprov, c.id);
    EXPECT_EQ(army.home, c.id);
    EXPECT_EQ(static_cast<uint32_t>(army.invasionTarget), c.id);
    EXPECT_EQ(static_cast<uint32_t>(army.stagingProvince), c.id);
    // A refused id adds no step at all; a 0 inside the path would be a step to nowhere.
    EXPECT_EQ(army.movePath.GetCount(), c.id ? 1u : 0u);
    army.movePath.RemoveAll();
    army.PlaceIn(0);
    NavalUnit fleet(kNullId, &country);
    fleet.SetOwner(&country);
    fleet.Load(Reader("base = " + v + " }"));
    EXPECT_EQ(fleet.base, c.id);
    ArmyDivision division(kNullId);
    division.Load(Reader("location = " + v + " redep_target = " + v + " }"));
    EXPECT_EQ(static_cast<uint32_t>(division.location), c.id);
    EXPECT_EQ(static_cast<uint32_t>(division.redeployTarget), c.id);
    Leader leader(kNullId);
    leader.Load(Reader("location = " + v + " }"));
    EXPECT_EQ(leader.location, c.id);
  }
}

// The machine's part in a session for one scope.
class AsMachine {
 public:
  // The facts are in place before the hook that returns them is installed. One object at a time:
  // the pointer is shared, and the destructor clears it.
  explicit AsMachine(bool host) : facts_{true, host, 2} {
    current_ = &facts_;
    old_ = std::exchange(TheSessionState.network, [] { return current_; });
  }
  ~AsMachine() {
    // The hook goes back before the pointer is cleared, so it never hands out null while it is
    // installed.
    TheSessionState.network = old_;
    current_ = nullptr;
  }

 private:
  NetworkFacts facts_;
  static inline NetworkFacts* current_ = nullptr;
  decltype(TheSessionState.network) old_;
};

TEST_F(UnitBlockTest, AnOverFullAirGroupSplitsOnTheHost) {
  Globals globals;
  globals.combatValues[41] = 41.0f;
  ScopedService<Globals> misc(TheGlobals, &globals);
  // The events the country is handed, kept with their bytes; they stop there.
  Country owner(9);
  qortest::EventRecorder& heard = qortest::Lead<qortest::EventRecorder>(owner, 3);
  ScopedService<Country> inTable(CountryTable[9], &owner);
  // The events reach the country through its id, as the country folder installs it.
  SetFixedObjectResolver(3, [](const TypedId& id) -> FixedIdObject* {
    return id.id < static_cast<uint32_t>(kCountryCount) ? CountryTable[id.id] : nullptr;
  });
  struct Case {
    const char* name;
    bool host;
    int wings;
    size_t moved;
  } cases[] = {
      {"two over the limit", true, 43, 2},
      {"at the limit", true, 41, 0},
      {"a client leaves it to the host", false, 43, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AsMachine machine(c.host);
    heard.Clear();
    std::string block = "location = 7 ";
    for (int i = 0; i < c.wings; ++i) block += "division = { strength = 100.0000 } ";
    {
      AirUnit group(kNullId, &owner);
      group.SetOwner(&owner);
      group.Load(Reader(block + "}"));
      std::vector<TypedId> wings;
      for (ListNode<Division*>* n = group.divisions.GetHead(); n; n = n->next) wings.push_back(*n->value->GetTypedId());
      size_t created = 0;
      std::vector<TypedId> added;
      TypedId newGroup;
      for (const RecordedEvent& e : heard.events) {
        EXPECT_EQ(e.receiver, *owner.GetTypedId());
        if (e.type == CKQEVT_CREATE_AIR) {
          ++created;
          newGroup = e.Id(24);
          EXPECT_EQ(e.bytes[14], 7u);             // at the group's location
          EXPECT_TRUE(e.Id(30).IsNull());         // no leader
        }
        if (e.type == CKQEVT_ADD_DIVISION) {
          EXPECT_EQ(e.Id(14), newGroup);
          added.push_back(e.Id(20));
        }
      }
      EXPECT_EQ(created, c.moved ? 1u : 0u);
      ASSERT_EQ(added.size(), c.moved);
      for (size_t i = 0; i < c.moved; ++i) EXPECT_EQ(added[i], wings[41 + i]);
      group.PlaceIn(0);
    }
  }
  SetFixedObjectResolver(3, nullptr);
}

TEST_F(UnitBlockTest, ABuildingUnitFinishesOnTheHostAtItsDate) {
  struct Case {
    const char* name;
    bool host;
    std::string block;
    uint32_t events;
  } cases[] = {
      {"host", true, "date = { year = 1937 month = may day = 2 hour = 3 } development = yes }", 1},
      {"client", false, "date = { year = 1937 month = may day = 2 hour = 3 } development = yes }", 0},
      {"no", true, "date = { year = 1937 month = may day = 2 hour = 3 } development = no }", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AsMachine machine(c.host);
    Scheduler scheduler;
    ScopedService<Scheduler> queue(TheScheduler, &scheduler);
    LandUnit unit(kNullId, &country);
    unit.SetOwner(&country);
    unit.Load(Reader(c.block));
    // Host and client read the flag alike; they differ only in whether a finishing event is
    // queued.
    EXPECT_EQ(unit.development, c.block.find("= yes") != std::string::npos ? 1 : 0);
    ASSERT_EQ(scheduler.GetTotalCount(), c.events);
    ASSERT_EQ(scheduler.PeekDated() != nullptr, c.events == 1);
    if (const CKQEvent* finish = scheduler.PeekDated()) {
      EXPECT_EQ(finish->GetType(), 72);
      EXPECT_EQ(finish->GetReceiver(), *unit.GetTypedId());
      // The event carries the date from the block: hour 3, day 2, May as month 4 counted from
      // zero, 1937.
      EXPECT_EQ(finish->GetPayload()->stamp, GameDate(3, 2, 4, 1937));
    }
    unit.PlaceIn(0);
  }
  // A word that is neither yes nor no throws and is not quietly read as no.
  EXPECT_THROW(LandUnit(kNullId, &country).Load(Reader("development = maybe }")), std::runtime_error);
}

TEST_F(UnitBlockTest, ACarriedAllyUnitGoesBackToItsOwner) {
  NavalUnit fleet(kNullId, &country);
  auto* passenger = new LandUnit(kNullId, &ally);
  passenger->SetName("Passenger");
  fleet.carried.AddTail(passenger);
  const std::string once = WrittenAndReleased(fleet.Save());
  // The fleet lives on to the end of the test, so the passenger leaves its list before it is
  // deleted.
  fleet.carried.RemoveAll();
  delete passenger;

  NavalUnit loaded(kNullId, &country);
  loaded.SetOwner(&country);
  loaded.Load(Reader(Inside(once)));
  ASSERT_EQ(loaded.carried.GetCount(), 1u);
  Unit* back = loaded.carried.GetHead()->value;
  EXPECT_EQ(back->owner, &ally);
  EXPECT_TRUE(ally.units.Contains(back));
  EXPECT_FALSE(country.units.Contains(back));
  // This points to the list the unit stands in, not to the carrier.
  EXPECT_EQ(back->aboard, &loaded.carried);
  // The offset found in the first text is used for both, so the part before the land unit must
  // have the same length in each.
  EXPECT_EQ(WrittenAndReleased(loaded.Save()).substr(once.find("landunit")), once.substr(once.find("landunit")));
  DeleteUnits(ally);
  EXPECT_TRUE(loaded.carried.IsEmpty());  // the cargo left the carrier's list with it
}

// A general of the leader table that a scenario's unit names by number leaves the table: the
// unit owns him now, and he goes with it once, not again with the table.
TEST_F(UnitBlockTest, ATableLeaderNamedByNumberLeavesTheTableForHisUnit) {
  Globals globals;
  ScopedService<Globals> table(TheGlobals, &globals);
  auto* general = new Leader(TypedId(kLeaderIdType, 778));
  globals.AddLeader(general);
  auto* unit = new LandUnit(kNullId, &country);
  unit->SetOwner(&country);
  country.units.AddTail(unit);
  // The block gives only the number, and the leader found under it has the type kLeaderIdType.
  // Nothing closes the block; the end of the text does.
  unit->Load(Reader("leader = 778"));
  ASSERT_EQ(unit->leader, general);
  EXPECT_EQ(general->unit, unit);
  EXPECT_FALSE(globals.leaders.Contains(general)) << "the unit owns him";
  // He goes with the unit; the table's end deletes nothing twice.
  DeleteUnits(country);
}

TEST_F(UnitBlockTest, ALeaderBlockNamingAKnownLeaderUpdatesAndAssignsHim) {
  // Six years are named but four are kept. They fill the array from the back: 1931 goes to index 3
  // and 1934 to index 0, while 1935 and 1936 have no effect.
  const std::string block =
      "id = { type = 6 id = 777 } name = \"Renamed\" rank = 1 rank_year = 1931 rank_year = 1932 "
      "rank_year = 1933 rank_year = 1934 rank_year = 1935 rank_year = 1936 skill = 4 }";
  struct Case {
    const char* name;
    bool inUnit;        // the unit's block, else the country's own
    bool commanding;    // he already commands another unit
  } cases[] = {
      {"unit block", true, false},
      {"country block", false, false},
      {"country block, commanding elsewhere", false, true},
      {"unit block, commanding elsewhere", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* known = new Leader(TypedId(kLeaderIdType, 777));
    known->SetCountry(&ally);
    auto* elsewhere = new LandUnit(kNullId, &ally);
    ally.units.AddTail(elsewhere);
    // A leader has one keeper at a time, either the unit he commands or his country's list, so the
    // setup uses one or the other.
    if (c.commanding)
      elsewhere->AssignLeader(*known->GetTypedId());
    else
      ally.leaders.AddTail(known);
    auto* unit = new LandUnit(kNullId, &country);
    unit->SetOwner(&country);
    country.units.AddTail(unit);
    // Counted after the known leader exists, so a second one left over from reading the block
    // would show as one more.
    const int32_t leaders = Leader::GetLiveCount();
    Leader* got = nullptr;
    if (c.inUnit) {
      // The block text already closes the leader; the brace added here closes the unit.
      unit->Load(Reader("leader = { " + block + " }"));
      got = unit->leader;
    } else {
      got = LoadCountryLeader(Reader(block), country);
    }
    EXPECT_EQ(Leader::GetLiveCount(), leaders);  // the spare went
    EXPECT_STREQ(known->GetName(), "Renamed");
    EXPECT_EQ(known->rank, 1);
    const int32_t years[4] = {1934, 1933, 1932, 1931};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(known->rankYear[i], years[i]) << i;
    EXPECT_FLOAT_EQ(known->experience, 80.0f);
    // A leader with a command elsewhere takes the new name, rank and skill but stays where he is;
    // neither the reading unit nor the reading country gets him.
    if (c.commanding) {
      EXPECT_EQ(known->unit, elsewhere);
      EXPECT_EQ(unit->leader, nullptr);
      EXPECT_FALSE(country.leaders.Contains(known));
    } else if (c.inUnit) {
      EXPECT_EQ(got, known);
      EXPECT_EQ(known->unit, unit);
      EXPECT_FALSE(ally.leaders.Contains(known));
    } else {
      EXPECT_EQ(got, known);
      EXPECT_TRUE(country.leaders.Contains(known));
      EXPECT_FALSE(ally.leaders.Contains(known));
      EXPECT_EQ(known->country, &country);
    }
    // A unit takes its leader with it, and the country's list is freed by hand. The ally's list
    // needs no such step, since in each case he has left it or was never in it.
    DeleteUnits(country);
    DeleteUnits(ally);
    for (ListNode<Leader*>* n = country.leaders.GetHead(); n; n = n->next) delete n->value;
    country.leaders.RemoveAll();
    EXPECT_EQ(FindLeaderById(TypedId(kLeaderIdType, 777)), nullptr);  // freed once, by his keeper
  }
}

// Where two texts part, with a little of each.
std::string Difference(const std::string& a, const std::string& b) {
  // The length of the shared beginning; when one text is the start of the other, this is the
  // shorter length.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Shows up to 200 characters before the split and the rest of 300 after it. At 500 the excerpt
  // starts at 300; at 50 it starts at 0, since the unsigned subtraction would wrap. The start
  // never passes the end of either text.
  const size_t from = i > 200 ? i - 200 : 0;
  return "at " + std::to_string(i) + ":\n" + a.substr(from, 300) + "\n---\n" + b.substr(from, 300);
}

// A section of every record kind, read and written the way a saved game does.
class RecordFixture : public UnitBlockTest {
 protected:
  // Provinces come first, then units, then the leader table. Only the country's own units are
  // walked, so an ally's unit gets into the text through the carrier that holds it.
  std::string Write() {
    std::string out = "province = " + WrittenAndReleased(GetProvince(12)->ToScriptNode());
    for (ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next) {
      const Unit* u = n->value;
      if (u->aboard) continue;  // inside its carrier's block
      out += std::string(u->IsNaval() ? "navalunit" : u->IsAir() ? "airunit" : "landunit") + " = " +
             WrittenAndReleased(u->Save());
    }
    return out + "leadertable = " + WrittenAndReleased(country.leaders.Write());
  }
  void Read(const std::string& text) {
    ScriptReader& reader = Reader(text);
    for (;;) {
      const int32_t r = reader.ReadAssignment();
      // Anything but 1 is no assignment, and EndOfBlock then decides whether reading goes on or
      // the text is finished.
      if (r != 1) {
        if (reader.EndOfBlock(r) != 1) return;
        continue;
      }
      const uint32_t key = reader.key.id;
      if (key == KW_province) {
        // The id must be the first entry of the section, because it chooses the province that
        // reads the rest.
        ASSERT_EQ(reader.ReadAssignment(), 1);  // the section's id
        GetProvince(static_cast<uint32_t>(std::atoi(reader.value.text)))->Load(reader);
      } else if (key == KW_leadertable) {
        country.leaders.Read(reader);
      } else {
        Unit* unit = key == KW_navalunit ? static_cast<Unit*>(new NavalUnit(kNullId, &country))
                     : key == KW_airunit ? static_cast<Unit*>(new AirUnit(kNullId, &country))
                                         : static_cast<Unit*>(new LandUnit(kNullId, &country));
        // The owner is set before Load, as loading depends on it; the unit joins the country's
        // list only once it is complete.
        unit->SetOwner(&country);
        unit->Load(reader);
        country.units.AddTail(unit);
      }
    }
  }
  void Clear() {
    // Units go first, while the provinces they stand in still exist, and take their leaders with
    // them. Then the free leaders go and the provinces are rebuilt blank, with the area set again
    // to match the test's starting state.
    DeleteUnits(ally);
    DeleteUnits(country);
    for (ListNode<Leader*>* n = country.leaders.GetHead(); n; n = n->next) delete n->value;
    country.leaders.RemoveAll();
    DestroyProvinceArray();
    CreateProvinceArray();
    GetProvince(12)->area = 3;
  }
  // Without an owner the unit belongs to the fixture's country. The unit is on the heap and listed
  // with its owner, so DeleteUnits frees it.
  template <class U>
  U* Add(uint32_t id, const char* name, Country* owner = nullptr) {
    auto* u = new U(TypedId(kFirstRuntimeIdType, id), owner ? owner : &country);
    u->SetName(name);
    (owner ? owner : &country)->units.AddTail(u);
    return u;
  }
  static void AddDivision(Unit& unit, Division* d, const char* name) {
    d->SetName(name);
    // The link runs both ways: the division points to its unit, and the unit lists the division.
    d->unit = &unit;
    d->organisation = 21.5f;
    unit.divisions.AddTail(d);
  }
};

TEST_F(RecordFixture, EveryRecordKindRereadsToTheSameBytes) {
  // Taken before anything is built, so after each Clear a leaked object shows as a higher count.
  const int32_t units = Unit::GetLiveCount();
  const int32_t leaders = Leader::GetLiveCount();
  Scheduler scheduler;
  ScopedService<Scheduler> queue(TheScheduler, &scheduler);
  ScenarioHeader header;
  // Marks a saved game, so the divisions keep the values in their blocks and do not take a
  // model's.
  header.saved = 1;
  ScopedService<ScenarioHeader> savedGame(TheScenarioHeader, &header);
  GetProvince(12)->area = 3;
  ASSERT_EQ(GetProvince(12)->Load(Reader("points = 3 manpower = 7 max_manpower = 9 weather = muddy }")), 0);

  auto* pool = new Leader(TypedId(kLeaderIdType, 801));
  pool->SetName("Free Leader");
  pool->SetSkill(3);
  pool->AddTrait(2);
  country.leaders.AddTail(pool);
  auto* commander = new Leader(TypedId(kLeaderIdType, 802));
  commander->SetName("Army Leader");
  commander->SetSkill(5);
  commander->rankYear[0] = 1941;
  country.leaders.AddTail(commander);

  auto* army = Add<LandUnit>(9101, "Moving Army");
  AddDivision(*army, new ArmyDivision(TypedId(kFirstRuntimeIdType, 9201), &country), "1st Rifles");
  AddDivision(*army, new ArmyDivision(TypedId(kFirstRuntimeIdType, 9202), &country), "2nd Rifles");
  // The leader is found by id, so he must exist by now. He has to leave the country's list here,
  // or Clear would delete him with the army and again with the list.
  army->AssignLeader(*commander->GetTypedId());
  army->PlaceIn(7);
  army->movePath.AddTail(8);
  army->movePath.AddTail(9);
  army->movetime = GameDate(6, 3, 4, 1940);

  auto* fleet = Add<NavalUnit>(9102, "Home Fleet");
  auto* ship = new Ship(TypedId(kFirstRuntimeIdType, 9203), &country);
  ship->brigadeTypes[1] = 2;
  ship->brigadeModels[1] = 1;
  // The first slot is empty and the second filled, so the count is 2.
  ship->brigadeCount = 2;
  AddDivision(*fleet, ship, "Cruiser One");
  fleet->PlaceIn(14);
  auto* marines = Add<LandUnit>(9103, "Marines");
  AddDivision(*marines, new ArmyDivision(TypedId(kFirstRuntimeIdType, 9204), &country), "1st Marines");
  auto* guests = Add<LandUnit>(9104, "Allied Guests", &ally);
  AddDivision(*guests, new ArmyDivision(TypedId(kFirstRuntimeIdType, 9205), &ally), "Guest Rifles");
  auto* wing = Add<AirUnit>(9105, "Carrier Wing");
  AddDivision(*wing, new AirWing(TypedId(kFirstRuntimeIdType, 9206), &country), "1st Wing");
  for (Unit* cargo : {static_cast<Unit*>(marines), static_cast<Unit*>(guests), static_cast<Unit*>(wing)}) {
    // Both sides of the link are needed: the fleet writes its cargo from this list, and Write
    // skips a unit that has aboard set. With only one of them, cargo would be written twice or not
    // at all.
    fleet->carried.AddTail(cargo);
    cargo->aboard = &fleet->carried;
  }
  auto* group = Add<AirUnit>(9106, "Transport Group");
  AddDivision(*group, new AirWing(TypedId(kFirstRuntimeIdType, 9207), &country), "2nd Wing");
  group->PlaceIn(7);
  auto* paras = Add<LandUnit>(9107, "Paratroopers");
  paras->paratrooper = 1;
  AddDivision(*paras, new ArmyDivision(TypedId(kFirstRuntimeIdType, 9208), &country), "1st Para");
  group->carried.AddTail(paras);
  paras->aboard = &group->carried;

  const std::string first = Write();
  // The originals must be gone before their text is read, so that the loaded objects find the ids
  // free and the country empty.
  Clear();
  EXPECT_EQ(Unit::GetLiveCount(), units);
  EXPECT_EQ(Leader::GetLiveCount(), leaders);
  Read(first);
  const std::string second = Write();
  // The second round trip starts from text written by loaded objects, so it shows a change that
  // only appears on rereading.
  Clear();
  Read(second);
  const std::string third = Write();
  // Compared as a condition, so a failure prints the short excerpt and not both full texts.
  EXPECT_TRUE(second == first) << Difference(first, second);
  EXPECT_TRUE(third == second) << Difference(second, third);
  // Equal texts would also pass if a part were missing from all three, so these checks confirm
  // that the path, the army's leader and the ally's owner key were really written.
  EXPECT_NE(first.find("movement"), std::string::npos);
  EXPECT_NE(first.find("Army Leader"), std::string::npos);
  EXPECT_NE(first.find("owner = \"" + std::string(GetCountryTagRecord(6).tag) + "\""), std::string::npos);
  Clear();
  EXPECT_EQ(Unit::GetLiveCount(), units);
  EXPECT_EQ(Leader::GetLiveCount(), leaders);
}

}  // namespace
