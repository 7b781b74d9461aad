// Battles in saved games: the combat block written and read back on two machines, the naval
// range, the surprise keys, the morale block, battles left without units and broken blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/ScriptTestSupport.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatBlock.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

// Battles are built on a host and a client that live in one process, written to text with
// SaveCombat, read back with LoadCombat and compared. A call to world->Use picks the machine whose
// provinces, units and battles the following calls see, so the result of a lookup depends on the
// last switch. What the host does reaches the client through Settle; helpers that settle therefore
// switch back to the host before they return. State is copied into a Seen by value, so a snapshot
// taken before a battle is deleted can still be compared with the battle loaded in its place.
constexpr uint32_t kA = 1, kB = 2;
// The arguments are hour, day, month and year, with months counted from 0, so this is midnight on
// 1 January 1936.
const GameDate kStart(0, 1, 0, 1936);

// What a machine holds of a battle.
struct Seen {
  bool exists = false;
  uint32_t kind = 0, phase = 0, event = kNoCombatEvent;
  int started = 0;
  uint8_t attackerSurprised = 0, defenderSurprised = 0;
  std::vector<TypedId> attackers, defenders, sunk;
  // The value -1 lies outside the 0 to 1 range that loading clamps to, so it marks a battle that
  // is not naval and cannot be mistaken for a loaded value.
  float distance = -1.0f, attackerPosition = -1.0f, defenderPosition = -1.0f;
  // The default comparison takes in the whole struct: floats must match exactly, and the same
  // units in another order count as a difference.
  bool operator==(const Seen&) const = default;
};

// Copies the ids in list order, so the result stays usable after the side and its units are gone.
std::vector<TypedId> Ids(const CombatSide& side) {
  std::vector<TypedId> out;
  for (auto* n = side.GetUnits().GetHead(); n; n = n->next) out.push_back(*n->value->GetTypedId());
  return out;
}

class CombatBlockTest : public qortest::ScriptTest {
 protected:
  // The base fixture is set up first and the two machines are built on top of it; TearDown undoes
  // this in reverse.
  void SetUp() override {
    ScriptTest::SetUp();
    world = std::make_unique<TwoMachines>();
    world->StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      TwoMachines::Link(1, 2);
      for (uint32_t id = 1; id <= 4; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      // Relations are held per country, so the war has to be entered from both sides.
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
      // Each machine gets its own pair of servers, chosen by i. Sharing one would mix the battles
      // of host and client and make their agreement meaningless.
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }
  void TearDown() override {
    // The machines hold raw pointers to the servers declared after world. Members are destroyed in
    // reverse order, so without this reset the servers would die before the machines that use
    // them.
    world.reset();
    ScriptTest::TearDown();
  }

  // The unit kind decides the division type: destroyers for a fleet, type 13 for an air group and
  // infantry otherwise. Current and default organisation both start at 30.
  TypedId Add(uint32_t owner, uint32_t province, int kind, uint32_t divisions) {
    const int32_t type = kind == TwoMachines::kFleet ? kDestroyer : kind == TwoMachines::kAirGroup ? 13 : kInfantry;
    return world->AddUnit(owner, province, kind, divisions, type, [](Unit& u) {
      u.SetOwner(u.owner);
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        n->value->organisation = 30.0f;
        n->value->defaultorganisation = 30.0f;
      }
    });
  }
  // On the host, started on both machines.
  TypedId Battle(uint32_t province, uint32_t kind, const TypedId& attacker, const TypedId& defender) {
    world->Use(TwoMachines::kHost);
    // The id is drawn before the battle is created and returned to the caller, who can then find
    // the same battle on either machine.
    const TypedId id = NewTypedId();
    CreateBattle(*GetProvince(province), kind, id, TwoMachines::UnitOf(attacker),
                 defender.IsNull() ? nullptr : TwoMachines::UnitOf(defender));
    world->Settle();
    world->Use(TwoMachines::kHost);
    return id;
  }
  // Reads the battle on whichever machine is current. An unknown id gives the untouched defaults
  // with exists false, so a dropped battle is an ordinary result and not a crash.
  Seen Look(const TypedId& id) {
    Seen s;
    const Combat* b = FindCombat(id);
    if (!b) return s;
    s.exists = true;
    s.kind = b->kind;
    s.phase = b->phase;
    s.event = b->combatEvent ? b->combatEvent->kind : kNoCombatEvent;
    s.started = b->started;
    s.attackerSurprised = b->attacker->surprised;
    s.defenderSurprised = b->defender->surprised;
    s.attackers = Ids(*b->attacker);
    s.defenders = Ids(*b->defender);
    s.sunk = b->sunkShips;
    // Only a naval battle passes this cast, and its two sides are then taken to be NavalCombatSide
    // without a further check.
    if (const auto* naval = dynamic_cast<const Navalcombat*>(b)) {
      s.distance = naval->distance;
      s.attackerPosition = static_cast<const NavalCombatSide*>(b->attacker)->position;
      s.defenderPosition = static_cast<const NavalCombatSide*>(b->defender)->position;
    }
    return s;
  }
  // The battle must exist on the current machine, since the result of FindCombat is dereferenced
  // at once.
  std::string Saved(const TypedId& id) { return WrittenAndReleased(SaveCombat(*FindCombat(id))); }
  // The block read on machine i: LoadCombat's result.
  int32_t Load(int i, const std::string& text, Combat** battle = nullptr) {
    // Machine i stays current after the load. The text begins just inside the block, after its
    // opening brace, and has to bring its own closing brace.
    world->Use(i);
    return LoadCombat(Reader(text), battle);
  }
  // Read on the client, then on the host, as each machine reads its copy of the game.
  void LoadOnBoth(const std::string& block) {
    // A failed ASSERT leaves this helper but not the test that called it, so the failure is
    // recorded and the caller runs on.
    ASSERT_EQ(Load(TwoMachines::kClient, block), 0);
    ASSERT_EQ(Load(TwoMachines::kHost, block), 0);
    world->Settle();
    world->Use(TwoMachines::kHost);
  }
  // Gone from both machines, as before a saved game is read.
  void DeleteOnBoth(const TypedId& id) {
    world->Use(TwoMachines::kHost);
    // The battle must still exist on the host. The deletion is made there and Settle carries it to
    // the client.
    DeleteBattle(*FindCombat(id));
    world->Settle();
    world->Use(TwoMachines::kHost);
    ASSERT_EQ(FindCombat(id), nullptr);
  }
  // Returns the host's view first and the client's second, and leaves the host current, which
  // later calls to Saved and Look depend on.
  std::pair<Seen, Seen> LookBoth(const TypedId& id) {
    world->Use(TwoMachines::kHost);
    Seen host = Look(id);
    world->Use(TwoMachines::kClient);
    Seen client = Look(id);
    world->Use(TwoMachines::kHost);
    return {host, client};
  }
  void Hour() {
    // The date is kept in the fixture and moves on from kStart, so repeated calls add up: two
    // calls bring the world to 02:00.
    now.AddHours(1);
    world->SetDate(now);
    world->Settle();
    world->Use(TwoMachines::kHost);
  }

  std::unique_ptr<TwoMachines> world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  GameDate now = kStart;
};

TEST_F(CombatBlockTest, ALandAndANavalBattleFightOnAlikeAfterLoadingFromTheirPhase) {
  const TypedId army = Add(kA, 1, TwoMachines::kArmy, 2);
  const TypedId defenders = Add(kB, 1, TwoMachines::kArmy, 2);
  const TypedId fleet = Add(kA, 3, TwoMachines::kFleet, 2);
  const TypedId enemyFleet = Add(kB, 3, TwoMachines::kFleet, 2);
  const TypedId land = Battle(1, kLandCombat, army, defenders);
  const TypedId sea = Battle(3, kNavalCombat, fleet, enemyFleet);
  // Two hours let the land battle get through at least one phase. A saved phase of 0 would hide a
  // loader that simply starts counting again.
  Hour();
  Hour();
  // The state the block keeps, alike on both machines as play would leave it.
  const TypedId lostShip(4712, 999);
  // These fields are written directly, which sends nothing to the other machine, so the same
  // values are set on both. Taking the client first leaves the host current.
  for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
    world->Use(i);
    Combat* l = FindCombat(land);
    ASSERT_NE(l, nullptr);
    l->SetCombatEvent(new CombatEvent(kAmbush, GameDate(0, 2, 0, 1936)));
    l->attacker->surprised = 1;
    Combat* s = FindCombat(sea);
    ASSERT_NE(s, nullptr);
    s->sunkShips.push_back(lostShip);
    // The values 0.25, 0.75 and 0.125 are exact in binary and differ from the defaults 1, 0.5 and
    // 0.5. A lost key therefore shows up, and a rounding error in the text cannot.
    static_cast<Navalcombat*>(s)->distance = 0.25f;
    static_cast<NavalCombatSide*>(s->attacker)->position = 0.75f;
    static_cast<NavalCombatSide*>(s->defender)->position = 0.125f;
  }
  const auto [landBefore, landClient] = LookBoth(land);
  const auto [seaBefore, seaClient] = LookBoth(sea);
  // The machines must agree before anything is saved; otherwise the comparisons after loading
  // would prove nothing about the block.
  ASSERT_EQ(landBefore, landClient);
  ASSERT_EQ(seaBefore, seaClient);
  ASSERT_GE(landBefore.phase, 1u);
  const std::string landBlock = Saved(land);
  const std::string seaBlock = Saved(sea);
  // A land block must leave out the naval keys, while the sea block must hold them.
  EXPECT_EQ(landBlock.find("distance"), std::string::npos);
  EXPECT_NE(seaBlock.find("distance"), std::string::npos);
  EXPECT_NE(seaBlock.find("sunk"), std::string::npos);
  EXPECT_NE(landBlock.find("event"), std::string::npos);

  DeleteOnBoth(land);
  DeleteOnBoth(sea);
  // As in a newly loaded game, no phase of the old battles is still queued.
  for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
    world->Use(i);
    TheScheduler->Clear();
  }
  LoadOnBoth(Inside(landBlock));
  LoadOnBoth(Inside(seaBlock));
  for (const auto& [id, before] : {std::pair{land, landBefore}, std::pair{sea, seaBefore}}) {
    const auto [host, client] = LookBoth(id);
    EXPECT_EQ(host, before) << "the battle keeps its id, units and stored state";
    EXPECT_EQ(client, host);
  }
  // Comparing the text as well catches stored keys that Seen does not copy.
  EXPECT_EQ(Saved(land), landBlock) << "written again alike";
  EXPECT_EQ(Saved(sea), seaBlock);
  world->Use(TwoMachines::kClient);
  EXPECT_EQ(Saved(land), landBlock);
  EXPECT_EQ(Saved(sea), seaBlock);

  Hour();
  const auto [host, client] = LookBoth(land);
  EXPECT_EQ(host.phase, landBefore.phase + 1) << "the next phase follows the saved count";
  EXPECT_EQ(host, client);
  const auto [seaHost, seaClientNow] = LookBoth(sea);
  // Exactly one entry is expected: loading must not add the ship twice, and the phase that has
  // just run must not drop it.
  EXPECT_EQ(seaHost.sunk, std::vector<TypedId>{lostShip});
  EXPECT_EQ(seaHost, seaClientNow);
}

TEST_F(CombatBlockTest, TheNavalRangeStartsAtItsDefaultsAndIsClamped) {
  const TypedId fleet = Add(kA, 3, TwoMachines::kFleet, 1);
  const TypedId enemy = Add(kB, 3, TwoMachines::kFleet, 1);
  const std::string units = " attackers = { { type = 4712 id = " + std::to_string(fleet.id) +
                            " } } defenders = { { type = 4712 id = " + std::to_string(enemy.id) + " } }";
  // Without keys the distance is 1 and both positions are 0.5. Values outside 0 to 1 are pulled to
  // the nearer end: 1.5 becomes 1, -0.2 becomes 0, 2 becomes 1 and -7 becomes 0, while 0.3 and 0.4
  // stay as they are.
  const struct {
    std::string keys;
    float distance, attacker, defender;
  } cases[] = {
      {"", 1.0f, 0.5f, 0.5f},
      {" distance = 1.5 attacker_position = -0.2 defender_position = 0.3", 1.0f, 0.0f, 0.3f},
      {" distance = 0.4 attacker_position = 2 defender_position = -7", 0.4f, 1.0f, 0.0f},
  };
  uint32_t next = 500;
  for (const auto& c : cases) {
    // The counter is raised before use, so the ids run from 501 and no case can find the battle of
    // the one before.
    const TypedId id(4800, ++next);
    const std::string block = "id = { type = 4800 id = " + std::to_string(id.id) +
                              " } type = naval province = 3 date = { year = 1936 month = january day = 2 }" + units +
                              c.keys + "\n}\n";
    Combat* battle = nullptr;
    ASSERT_EQ(Load(TwoMachines::kHost, block, &battle), 0) << c.keys;
    ASSERT_NE(battle, nullptr);
    const Seen s = Look(id);
    EXPECT_EQ(s.distance, c.distance) << c.keys;
    EXPECT_EQ(s.attackerPosition, c.attacker) << c.keys;
    EXPECT_EQ(s.defenderPosition, c.defender) << c.keys;
    // A loaded battle counts as started although CreateBattle was not called for it.
    EXPECT_EQ(s.started, 1);
    EXPECT_EQ(battle->startDate.year, 1936);
    // The battle is removed before the next case, which puts the same two fleets into a new one.
    DeleteOnBoth(id);
  }
}

TEST_F(CombatBlockTest, SurpriseKeysFrequencyAndMorale) {
  const TypedId army = Add(kA, 1, TwoMachines::kArmy, 1);
  const TypedId enemy = Add(kB, 1, TwoMachines::kArmy, 1);
  const std::string head = " type = land province = 1 attackers = { { type = 4712 id = " + std::to_string(army.id) +
                           " } } defenders = { { type = 4712 id = " + std::to_string(enemy.id) + " } }";
  // The surprise keys carry no side and are told apart by order: the first is the attacker's, the
  // second the defender's and a third is ignored. With "no yes no" the attacker gets 0 and the
  // defender 1. A word other than yes, such as maybe, counts as 0. The key frequency sets the
  // phase, and morale is read past.
  const struct {
    std::string keys;
    uint8_t attacker, defender;
    uint32_t phase;
  } cases[] = {
      {" surprise = yes", 1, 0, 0},
      {" surprise = no surprise = yes surprise = no", 0, 1, 0},
      {" surprise = yes surprise = yes surprise = no frequency = 9 morale = { 12 0.5 }", 1, 1, 9},
      {" morale = { 1 2 } surprise = maybe frequency = 4", 0, 0, 4},
  };
  uint32_t next = 600;
  for (const auto& c : cases) {
    const TypedId id(4800, ++next);
    ASSERT_EQ(Load(TwoMachines::kHost, "id = { type = 4800 id = " + std::to_string(id.id) + " }" + head + c.keys + "\n}\n"),
              0)
        << c.keys;
    const Seen s = Look(id);
    ASSERT_TRUE(s.exists) << c.keys;
    EXPECT_EQ(s.attackerSurprised, c.attacker) << c.keys;
    EXPECT_EQ(s.defenderSurprised, c.defender) << c.keys;
    EXPECT_EQ(s.phase, c.phase) << c.keys;
    if (c.phase == 9) {
      // Past the eighth phase surprise ends.
      world->Settle();
      // The loaded phase 9 becomes 10 in this hour, and both surprise marks, loaded as 1, must
      // then be 0.
      Hour();
      const Seen after = Look(id);
      ASSERT_TRUE(after.exists);
      EXPECT_EQ(after.phase, 10u);
      EXPECT_EQ(after.attackerSurprised, 0);
      EXPECT_EQ(after.defenderSurprised, 0);
    }
    // DeleteOnBoth dereferences the battle, so it is called only while the battle still exists.
    if (FindCombat(id)) DeleteOnBoth(id);
  }
}

TEST_F(CombatBlockTest, ABattleWithoutUnitsIsDroppedAndStrategicBombingNeedsNoDefenders) {
  const TypedId army = Add(kA, 1, TwoMachines::kArmy, 1);
  const TypedId enemy = Add(kB, 1, TwoMachines::kArmy, 1);
  const TypedId bombers = Add(kA, 2, TwoMachines::kAirGroup, 1);
  world->Use(TwoMachines::kHost);
  // The mark is set on the host alone. The client's own read cannot see it, so the client's copy
  // goes only once the host's decision arrives.
  TwoMachines::UnitOf(enemy)->ignoreEvents = 1;  // marked dead
  // The trailing space lets several ids be joined and followed directly by the closing brace.
  auto unitId = [](const TypedId& u) { return "{ type = 4712 id = " + std::to_string(u.id) + " } "; };
  // A side counts as empty when its list is empty, when its ids name no unit, or when its one unit
  // is dead. Only strategic bombing may have an empty defending side.
  const struct {
    const char* why;
    std::string kind, attackers, defenders;
    bool stays;
  } cases[] = {
      {"no attackers", "land", "", unitId(enemy), false},
      {"only unknown attackers", "land", "{ type = 4712 id = 77777 } ", unitId(army), false},
      {"an id of another object", "land", "{ type = 4 id = 1 } { type = 3 id = 1 } ", unitId(army), false},
      {"a dead defender only", "land", unitId(army), unitId(enemy), false},
      {"no defenders", "land", unitId(army), "", false},
      {"strategic bombing without defenders", "strategic_bomber", unitId(bombers), "", true},
  };
  uint32_t next = 700;
  for (const auto& c : cases) {
    const TypedId id(4800, ++next);
    const std::string block = "id = { type = 4800 id = " + std::to_string(id.id) + " } type = " + c.kind +
                              " province = 2 attackers = { " + c.attackers + "} defenders = { " + c.defenders + "}\n}\n";
    // The client reads first, so that the host's decision to drop the battle finds a copy there to
    // remove.
    ASSERT_EQ(Load(TwoMachines::kClient, block), 0) << c.why;
    Combat* battle = nullptr;
    // Dropping a battle is not a read error: the result is still 0, and only the null pointer in
    // battle tells the caller that nothing was kept.
    ASSERT_EQ(Load(TwoMachines::kHost, block, &battle), 0) << c.why << ": still read";
    world->Settle();
    const auto [host, client] = LookBoth(id);
    EXPECT_EQ(host.exists, c.stays) << c.why;
    EXPECT_EQ(client.exists, c.stays) << c.why << ": dropped on every machine";
    EXPECT_EQ(battle != nullptr, c.stays) << c.why;
    if (c.stays) {
      EXPECT_EQ(host.attackers, std::vector<TypedId>{bombers});
      EXPECT_EQ(client, host);
      DeleteOnBoth(id);
    }
  }
}

TEST_F(CombatBlockTest, BrokenBlocksFailWithoutReadingOnForEver) {
  const TypedId army = Add(kA, 1, TwoMachines::kArmy, 1);
  const std::string side = "attackers = { { type = 4712 id = " + std::to_string(army.id) + " } } ";
  // Two texts simply end, one after a complete side and one inside it, so a reader that waits for
  // a closing brace would loop. The morale case fails because three numbers stand where two and a
  // brace are expected.
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"an unknown key", "id = { type = 4800 id = 1 } type = land province = 1 colour = red\n}\n"},
      {"a key without =", "id = { type = 4800 id = 1 } type = land province 1\n}\n"},
      {"the end of input", "id = { type = 4800 id = 1 } type = land province = 1 " + side},
      {"the end inside a side", "id = { type = 4800 id = 1 } type = land province = 1 attackers = { { type = 4712"},
      {"no kind", "id = { type = 4800 id = 1 } province = 1 " + side + "\n}\n"},
      {"an unknown kind", "id = { type = 4800 id = 1 } type = submarine province = 1 " + side + "\n}\n"},
      {"province 0", "id = { type = 4800 id = 1 } type = land province = 0 " + side + "\n}\n"},
      {"province 2608", "id = { type = 4800 id = 1 } type = land province = 2608 " + side + "\n}\n"},
      {"a number among the units", "id = { type = 4800 id = 1 } type = land province = 1 attackers = { 12 }\n}\n"},
      {"a broken id", "id = { type = 4800 colour = 1 } type = land province = 1\n}\n"},
      {"a date that is no block", "id = { type = 4800 id = 1 } type = land province = 1 date = 1936\n}\n"},
      {"morale not closed", "id = { type = 4800 id = 1 } type = land province = 1 morale = { 1 2 3 }\n}\n"},
  };
  for (const auto& c : cases) {
    // The pointer starts as a non-null dummy and is not dereferenced. Only a loader that writes
    // null on failure can pass the check below.
    Combat* battle = reinterpret_cast<Combat*>(1);
    EXPECT_EQ(Load(TwoMachines::kHost, c.text, &battle), -2) << c.why;
    EXPECT_EQ(battle, nullptr) << c.why;
    // A failed read must leave no half-built battle behind. This also lets the cases share the id
    // 1.
    EXPECT_EQ(FindCombat(TypedId(4800, 1)), nullptr) << c.why;
  }
}

}  // namespace
