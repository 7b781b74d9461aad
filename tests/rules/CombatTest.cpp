// Battles on two machines in a row of four provinces: phases, surprise, the end of air
// battles, draws, the end event, retreats and what a peer may send to a battle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

// Country indices: they pick entries of CountryTable and are what RecordOutcome stores through
// GetIndex, so outcomes can be compared with them directly.
constexpr uint32_t kA = 1, kB = 2;
const GameDate kStart(0, 1, 0, 1936);

struct Outcome {
  uint32_t country, outcome;
};
// Kept at file level because RecordOutcome is a free function and cannot reach the fixture. SetUp
// empties it, so a test sees only its own battles.
std::vector<Outcome> g_outcomes;
// Entries are appended in call order, and the draw test relies on that to check which country is
// told first.
void RecordOutcome(Country* c, Combat&, uint32_t outcome, const CombatSide*, uint32_t) {
  g_outcomes.push_back({c->GetIndex(), outcome});
}

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The index i picks the servers, so each machine gets its own pair while the map and the war
    // are set up the same way on both.
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      // 1 - 2 - 3 in a row, B's; 4 stands alone, A's.
      TwoMachines::Link(1, 2);
      TwoMachines::Link(2, 3);
      for (uint32_t id = 1; id <= 3; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      GetProvince(4)->owner = GetProvince(4)->controller = CountryTable[kA];
      // Each country keeps its own relations, so the war has to be entered from both sides.
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
    g_outcomes.clear();
    Combat::InstallOutcomeNotice(RecordOutcome);
  }
  // The notice is installed statically and would otherwise outlive the test that set it.
  void TearDown() override { Combat::InstallOutcomeNotice(nullptr); }

  // Divisions that fight: attack, defence and organisation as given.
  TypedId Add(uint32_t owner, uint32_t province, int kind, uint32_t divisions, float organisation = 30.0f) {
    return world.AddUnit(owner, province, kind, divisions, kind == TwoMachines::kAirGroup ? 13 : kInfantry,
                         [organisation](Unit& u) {
                           u.SetOwner(u.owner);
                           for (auto* n = u.divisions.GetHead(); n; n = n->next) {
                             Division* d = n->value;
                             d->organisation = organisation;
                             // The default stays at 30 whatever organisation is passed, so a lower
                             // argument gives a division that starts below its default.
                             d->defaultorganisation = 30.0f;
                             d->airattack = 2.0f;
                             // Only army divisions have the land values. For an air division the
                             // cast gives null, and it keeps just organisation and air attack.
                             if (auto* a = dynamic_cast<ArmyDivision*>(d)) {
                               a->softattack = 3.0f;
                               a->defensiveness = 4.0f;
                               a->toughness = 3.0f;
                               a->softness = 100.0f;
                             }
                           }
                         });
  }
  // Looks the unit up on the machine currently in use. Each machine has its own copy, so tests
  // hold ids and ask again after world.Use instead of keeping pointers.
  static Unit* U(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // On the host: a battle of the kind between the two units, started.
  Combat* Battle(uint32_t province, uint32_t kind, const TypedId& attacker, const TypedId& defender) {
    world.Use(TwoMachines::kHost);
    // The id is made before the battle so that the battle can be found again afterwards. The
    // result may be null, which is why callers assert on it first.
    const TypedId id = NewTypedId();
    CreateBattle(*GetProvince(province), kind, id, U(attacker), U(defender));
    return FindCombat(id);
  }
  // The next game hour on both machines.
  void Hour() {
    now.AddHours(1);
    world.SetDate(now);
    world.Settle();
    // Settling works through both machines, so the host is selected again and callers can read its
    // state straight away.
    world.Use(TwoMachines::kHost);
  }

  TwoMachines world;
  // One server per machine, indexed like the i in SetUp, which hands their addresses to the
  // receivers.
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  GameDate now = kStart;
};

TEST_F(CombatTest, SurpriseIsRolledInTheFirstPhaseOnly) {
  const TypedId a = Add(kA, 1, TwoMachines::kArmy, 2);
  const TypedId b = Add(kB, 1, TwoMachines::kArmy, 2);
  // The attacker's land surprise is overwhelming: the defenders are surprised at once.
  CountryTable[kA]->land_surprise = 11.0f;
  Combat* battle = Battle(1, kLandCombat, a, b);
  ASSERT_NE(battle, nullptr);
  // An hour may end the battle, so the id is kept and the pointer is fetched anew after each Hour.
  const TypedId id = battle->GetId();
  Hour();
  battle = FindCombat(id);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->phase, 1u);
  EXPECT_EQ(battle->defender->surprised, 1);
  EXPECT_EQ(battle->attacker->surprised, 0);
  // Clearing the flag by hand makes a second roll visible: the attacker's surprise is still 11, so
  // another roll would set it to 1 again.
  battle->defender->surprised = 0;
  Hour();
  battle = FindCombat(id);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->phase, 2u);
  EXPECT_EQ(battle->defender->surprised, 0) << "no second roll";
  // The client counts the host's phases.
  world.Use(TwoMachines::kClient);
  EXPECT_EQ(FindCombat(id)->phase, 2u);
}

TEST_F(CombatTest, AnAirBattleLastsFivePhases) {
  const TypedId a = Add(kA, 1, TwoMachines::kAirGroup, 1);
  const TypedId b = Add(kB, 1, TwoMachines::kAirGroup, 1);
  // Both copies of the units are changed, since each machine holds its own.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    // Fighters that cannot hurt each other: the battle ends by its phase limit alone.
    for (const TypedId& id : {a, b}) U(id)->divisions.GetHead()->value->airattack = 0.0f;
  }
  Combat* battle = Battle(1, kAirCombat, a, b);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetMinPhasesBeforeRetreat(), 2u);
  const TypedId id = battle->GetId();
  uint32_t lastPhase = 0;
  int hours = 0;
  // The phase is read before each hour: 0 on the first pass, 5 on the sixth. The sixth Hour then
  // removes the battle and the loop stops with hours at 6. The bound of 10 keeps a battle that
  // never ends from hanging the test.
  for (; hours < 10 && FindCombat(id); ++hours) {
    lastPhase = FindCombat(id)->phase;
    Hour();
  }
  EXPECT_EQ(lastPhase, 5u);
  EXPECT_EQ(hours, 6) << "the sixth phase event ends it";
  ASSERT_EQ(g_outcomes.size(), 2u);
  for (const Outcome& o : g_outcomes) EXPECT_EQ(o.outcome, 2u) << "a draw";
}

TEST_F(CombatTest, ADrawTellsBothSidesOutcomeTwoAndSendsNoResult) {
  const TypedId a = Add(kA, 1, TwoMachines::kArmy, 1);
  const TypedId b = Add(kB, 1, TwoMachines::kArmy, 1);
  Combat* battle = Battle(1, kLandCombat, a, b);
  ASSERT_NE(battle, nullptr);
  // Delivers the messages about the battle's creation first, so that the inbox read below holds
  // what the result sent.
  world.Settle();
  world.Use(TwoMachines::kHost);
  // Called directly while neither side has retreated, so there is no winner.
  battle->Result();
  ASSERT_EQ(g_outcomes.size(), 2u);
  // Without a winner the defenders are told first.
  EXPECT_EQ(g_outcomes[0].country, kB);
  EXPECT_EQ(g_outcomes[1].country, kA);
  for (const Outcome& o : g_outcomes) EXPECT_EQ(o.outcome, 2u);
  // What the host sent: the end, and neither a won nor a lost province.
  std::vector<uint16_t> sent;
  // Puts the host's messages in the client's inbox without letting the client process them yet.
  TheScheduler->SendOutgoing();
  // The messages are only read here, not removed, so the Settle below can still deliver them.
  for (const auto& bytes : world.machine(TwoMachines::kClient).inbox) {
    NetworkEvent message(bytes.data(), bytes.size());
    CKQEvent* event = DecodeNetworkEvent(message);
    ASSERT_NE(event, nullptr);
    sent.push_back(event->GetType());
    // The decoded event belongs to the caller.
    delete event;
  }
  world.Settle();
  EXPECT_EQ(GetProvince(1)->controller, CountryTable[kB]);
  EXPECT_FALSE(GetProvince(1)->HasCombat());
  for (uint16_t t : sent) {
    EXPECT_NE(t, CKQEVT_PROVBATTLEWON);
    EXPECT_NE(t, CKQEVT_PROVBATTLELOST);
  }
}

TEST_F(CombatTest, ASecondEndEventDoesNothing) {
  const TypedId a = Add(kA, 1, TwoMachines::kArmy, 1);
  const TypedId b = Add(kB, 1, TwoMachines::kArmy, 1);
  Combat* battle = Battle(1, kLandCombat, a, b);
  ASSERT_NE(battle, nullptr);
  CombatCreateEvent end(CKQEVT_COMBAT_ENDED, battle->GetId());
  battle->HandleEvent(&end);
  EXPECT_EQ(battle->ended, 1);
  // Ending clears the link from both ends: the side drops its units and the unit drops the battle.
  EXPECT_TRUE(battle->attacker->GetUnits().IsEmpty());
  EXPECT_TRUE(U(a)->battles.IsEmpty());
  // Whatever stands on a side afterwards stays there: the end ran once.
  battle->OnAddUnit(U(a), true);
  battle->HandleEvent(&end);
  EXPECT_TRUE(battle->attacker->Contains(U(a)));
  // The repeated event left the unit on the side, so it is taken off by hand.
  battle->attacker->EndBattle();
}

TEST_F(CombatTest, RetreatsOfDefendersAndOfAttackersFromANeighbour) {
  struct Case {
    const char* what;
    uint32_t battleProvince, attackerAt, defenderAt;
    bool attackerRetreats;
    bool unitLives;
    // Read only when unitLives is true.
    uint32_t endsIn;
  };
  const Case cases[] = {
      // Province 4 has no neighbour: the defender cannot go anywhere and is destroyed.
      {"a defender with nowhere to go dies", 4, 4, 4, false, false, 0},
      // The attacker stands in 1 and attacks 2: it stays in 1, alive.
      {"an attacker from a neighbour only stops", 2, 1, 2, true, true, 1},
      // A defender in 2 falls back to a neighbour of its own side.
      {"a defender falls back", 2, 1, 2, false, true, 3},
  };
  // All cases run in one world: units, date and the new owner of province 4 carry over from one
  // case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TypedId attacker = Add(kA, c.attackerAt, TwoMachines::kArmy, 1);
    const TypedId defender = Add(kB, c.defenderAt, TwoMachines::kArmy, 1);
    // Province 4 starts as A's, so it is given to B on both machines to let the defender stand on
    // its own ground.
    if (c.battleProvince == 4)
      for (int i = 0; i < 2; ++i) {
        world.Use(i);
        GetProvince(4)->owner = GetProvince(4)->controller = CountryTable[kB];
      }
    Combat* battle = Battle(c.battleProvince, kLandCombat, attacker, defender);
    ASSERT_NE(battle, nullptr);
    const TypedId id = battle->GetId();
    // Valid only while the battle exists, so it is not used after the retreat is settled.
    CombatSide& side = c.attackerRetreats ? *battle->attacker : *battle->defender;
    side.RequestRetreat(nullptr, 0);
    world.Settle();
    // Leaves ample time for a retreating unit to arrive, as the checks below want it at its
    // destination and no longer moving.
    for (int hour = 0; hour < 200; ++hour) Hour();
    const TypedId gone = c.attackerRetreats ? attacker : defender;
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      EXPECT_EQ(FindCombat(id), nullptr) << i;
      Unit* unit = U(gone);
      if (!c.unitLives) {
        // Either the unit is gone altogether or it no longer stands in the province; both count as
        // destroyed.
        EXPECT_TRUE(unit == nullptr || !GetProvince(c.defenderAt)->GetUnits()->Contains(unit)) << i;
        continue;
      }
      ASSERT_NE(unit, nullptr) << i;
      EXPECT_EQ(unit->location, c.endsIn) << i;
      EXPECT_FALSE(unit->IsMoving()) << i;
    }
    // The checks end on the client, and the next case must start on the host.
    world.Use(TwoMachines::kHost);
  }
}

TEST_F(CombatTest, AWonLandBattleHandsTheProvinceToTheWinnerStandingInIt) {
  const TypedId a = Add(kA, 2, TwoMachines::kArmy, 1);
  const TypedId b = Add(kB, 2, TwoMachines::kArmy, 1);
  Combat* battle = Battle(2, kLandCombat, a, b);
  ASSERT_NE(battle, nullptr);
  // The retreat alone decides the battle; no hour passes in this test. The attacker already stands
  // in province 2, so it can take control at once.
  battle->defender->RequestRetreat(nullptr, 0);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_FALSE(GetProvince(2)->HasCombat()) << i;
    EXPECT_EQ(GetProvince(2)->controller, CountryTable[kA]) << i;
    EXPECT_TRUE(U(b)->retreat) << i;
  }
  world.Use(TwoMachines::kHost);
}

TEST_F(CombatTest, APeersBattleAndLossEventsAreDropped) {
  const TypedId a = Add(kA, 1, TwoMachines::kArmy, 1);
  const TypedId b = Add(kB, 1, TwoMachines::kArmy, 1);
  Combat* battle = Battle(1, kLandCombat, a, b);
  ASSERT_NE(battle, nullptr);
  world.Settle();
  world.Use(TwoMachines::kHost);
  // The client claims a retreat and a loss: the host takes neither.
  CombatRetreatEvent retreat(CKQEVT_COMBAT_RETREAT, battle->GetId());
  retreat.Record().province = 2;
  // Marks the event as the client's. Process is then called directly on the host, without going
  // through the network.
  retreat.fromPlayer = world.machine(TwoMachines::kClient).playerId;
  retreat.Process();
  EXPECT_EQ(battle->defender->retreating, 0);
  Division* d = U(b)->divisions.GetHead()->value;
  DivisionLossesEvent losses(CKQEVT_DIVISION_LOSSES, *d->GetTypedId());
  const float big = 50.0f;
  // The record holds the loss as the raw bytes of a float, so the value is copied in bytewise, not
  // assigned.
  std::memcpy(&losses.Record().strengthLoss, &big, sizeof big);
  losses.fromPlayer = retreat.fromPlayer;
  losses.Process();
  EXPECT_FLOAT_EQ(d->strength, 100.0f);
  // Fort damage only from the host.
  Province* p = GetProvince(1);
  p->SetImprovement(kLandFort, NewImprovement(kLandFort));
  p->GetImprovement(kLandFort)->currentLevel = 3.0f;
  FortressDamageEvent damage(CKQEVT_FORTRESS_DAMAGE, *p->GetTypedId());
  damage.Record().landFortDamage = 2;
  damage.fromPlayer = retreat.fromPlayer;
  damage.Process();
  EXPECT_FLOAT_EQ(p->GetLandFortLevel(), 3.0f);
  // The same event with only the sender changed is now accepted: level 3 less 2 damage leaves 1.
  // This shows that the sender was what stopped it before.
  damage.fromPlayer = world.machine(TwoMachines::kHost).playerId;
  damage.Process();
  EXPECT_FLOAT_EQ(p->GetLandFortLevel(), 1.0f);
  // A short unit event from the host is dropped too.
  SimpleEvent shortAdd(CKQEVT_COMBAT_ADD_UNIT, battle->GetId());
  EXPECT_EQ(battle->HandleEvent(&shortAdd), 0);
  EXPECT_EQ(battle->attacker->GetUnits().GetCount(), 1u);
}

}  // namespace
