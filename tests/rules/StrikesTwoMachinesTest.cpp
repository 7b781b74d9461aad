// Sea battles and air strikes on the sample world, fought over two machines with the sample
// tuning values: the client's German fleets and bombers against Polish ones. The host runs the
// phases; after every hour both machines agree on the distance, the positionings, the ships'
// targets, losses and sinkings and the damage to the province. The client never draws from
// its generator.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitServer.h"
#include "support/SampleGameScope.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

// Runs naval, ground, port, strategic and nuclear battles on a host and a client in one process
// and compares what the two hold. SetUp writes the same war, buildings and stocks into both
// machines by hand. A test calls Begin, creates its units, starts the battle on the host through
// Battle and lets Fight run the clock. Fight takes a Look at both machines after each hour and
// stops when the battle is over, the hours run out or the views differ. Units appear in a view in
// the order they were created, so that order fixes the indexes used in the expectations.
constexpr uint32_t kPOL = 13;  // led by the host's player
constexpr uint32_t kGER = 3;   // led by the client's player
const GameDate kStart(10, 1, 8, 1939);
constexpr int32_t kTacticalBomber = 15, kStrategicBomber = 14, kHeavyCruiser = 23;

// One division as a machine holds it. The defaulted comparison has no tolerance for floats, so a
// machine that computes a loss slightly differently counts as disagreeing.
struct DivisionSeen {
  TypedId id;
  float strength, organisation;
  TypedId target, sunkBy;
  uint8_t nuke;
  bool operator==(const DivisionSeen&) const = default;
};

// The battle fields keep their defaults when no running battle is found. A machine that still
// holds an ended battle therefore equals one that has already dropped it.
struct Seen {
  bool battle = false;
  uint32_t phase = 0;
  float distance = 0.0f, attackerPosition = 0.0f, defenderPosition = 0.0f;
  // One inner list per tracked unit. A unit that no longer exists leaves an empty list, so the
  // indexes of the others do not shift.
  std::vector<std::vector<DivisionSeen>> units;
  std::vector<float> levels;
  // In the order oil, rare materials, metal, energy; stocks[0] is the oil.
  std::vector<float> stocks;
  int32_t manpower = 0;
  bool operator==(const Seen&) const = default;
};

class StrikesTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    game = std::make_unique<SampleGameScope>();
    // The callback gives each machine index its own combat and unit server, so the two do not
    // share server state.
    world.StartTwoCountries(kStart, kPOL, kGER, 0, [&](int i) {
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
    ASSERT_TRUE(world.LoadSampleWorld());
    // Must come before the loop, which prepares the chosen province. Only province numbers are
    // kept, and these mean the same province on both machines.
    ChooseCoast();
    // These are direct writes, not events, so nothing carries them across. Both machines need
    // exactly the same values, or the first comparison in Fight fails.
    for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
      world.Use(i);
      CountryTable[kPOL]->relations.Get(kGER).war = 1;
      CountryTable[kGER]->relations.Get(kPOL).war = 1;
      Province* p = GetProvince(coast);
      p->owner = p->controller = CountryTable[kPOL];
      const struct {
        int32_t kind;
        float level;
      } buildings[] = {{kIndustry, 4.0f}, {kInfrastructure, 0.8f}, {kNavalBase, 3.0f}, {kAirBase, 2.0f},
                       {kAntiAir, 1.0f},  {kLandFort, 2.0f},       {kRadarStation, 1.0f}};
      for (const auto& b : buildings) {
        // A new object for each machine and kind; a shared one would let damage on the host show
        // up on the client without being sent.
        auto* building = new ProvinceImprovement();
        building->SetKind(b.kind);
        // Look reads currentLevel. Setting it equal to baseLevel starts the building undamaged.
        building->baseLevel = building->currentLevel = b.level;
        p->SetImprovement(b.kind, building);
      }
      // Stocks and manpower start above zero so that a strike has something to take away.
      p->oil = 5.4f;
      p->rare_materials = 10.0f;
      p->metal = 12.0f;
      p->energy = 20.0f;
      p->manpower = 8;
      p->points = 3;
      // ChooseCoast asks only that a port is allowed here, so one may still have to be created.
      if (!p->GetPort()) p->CreatePort();
    }
    // Test bodies and the helpers that add units expect the host to be the current machine.
    world.Use(TwoMachines::kHost);
  }
  // The sunk ships' records are the process's own.
  void TearDown() override { ClearSunkShips(); }
  // A land province with a port and a sea neighbour.
  void ChooseCoast() {
    // Number 0 means nothing found yet, so the search starts at 1 and ends as soon as coast is
    // set.
    for (uint32_t id = 1; id < kProvinceCount && !coast; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand() || !p->port_allowed) continue;
      for (int32_t i = 0; i < p->neighbour_count; ++i)
        if (const Province* n = GetProvince(static_cast<uint32_t>(p->neighbours[i].id)); n && n->IsSea()) {
          // Takes the first sea in the neighbour list; the break leaves the inner loop and the
          // non-zero coast ends the outer one.
          coast = id;
          sea = static_cast<uint32_t>(p->neighbours[i].id);
          break;
        }
    }
    ASSERT_NE(coast, 0u);
  }

  // The attack value serves against ships and aircraft in full and against submarines at half, so
  // 12 gives a subattack of 6. The defence value serves against both ships and aircraft.
  struct ShipValues {
    int32_t type;
    float reach, attack, defence, strength;
  };
  // Asks for as many destroyers as there are entries, then overwrites each ship's type and values
  // from the entry at the same position.
  TypedId Fleet(uint32_t owner, uint32_t where, const std::vector<ShipValues>& ships, uint32_t mission = 0) {
    const TypedId id = world.AddUnit(owner, where, TwoMachines::kFleet, static_cast<uint32_t>(ships.size()), kDestroyer,
                                     [&](Unit& u) {
                                       u.SetOwner(u.owner);
                                       u.mission.type = mission;
                                       // Counted inside the callback so that each call starts
                                       // again at ships[0]; a counter outside would run past the
                                       // list on a second call.
                                       size_t i = 0;
                                       for (auto* n = u.divisions.GetHead(); n; n = n->next, ++i) {
                                         auto* s = static_cast<Ship*>(n->value);
                                         const ShipValues& values = ships[i];
                                         s->type = values.type;
                                         s->distance = values.reach;
                                         s->seaattack = values.attack;
                                         s->airattack = values.attack;
                                         s->subattack = values.attack * 0.5f;
                                         s->seadefence = values.defence;
                                         s->airdefence = values.defence;
                                         s->subdetectioncapability = 4.0f;
                                         s->visibility = 30.0f;
                                         s->surfacedetectioncapability = 10.0f;
                                         // Ships of one fleet differ in speed: three of them get
                                         // 20, 21 and 22.
                                         s->maxspeed = 20.0f + static_cast<float>(i);
                                         s->strength = values.strength;
                                         s->organisation = s->defaultorganisation = 30.0f;
                                       }
                                     });
    // The position in this list becomes the unit's index in Seen::units.
    tracked.push_back(id);
    return id;
  }
  // The nuke value goes to the first wing only, and the other wings get 0, so a group carries at
  // most one weapon.
  TypedId Air(uint32_t owner, uint32_t where, int32_t type, uint32_t wings, uint32_t mission, uint8_t nuke = 0) {
    const TypedId id = world.AddUnit(owner, where, TwoMachines::kAirGroup, wings, type, [=](Unit& u) {
      u.SetOwner(u.owner);
      u.mission.type = mission;
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        auto* w = static_cast<AirWing*>(n->value);
        w->strategicattack = 6.0f;
        w->softattack = 4.0f;
        w->hardattack = 2.0f;
        w->navalattack = 5.0f;
        w->surfacedefence = 3.0f;
        w->airdefence = 3.0f;
        w->organisation = w->defaultorganisation = 30.0f;
        w->nuke = n == u.divisions.GetHead() ? nuke : 0;
      }
    });
    tracked.push_back(id);
    return id;
  }
  TypedId Army(uint32_t owner, uint32_t where) {
    const TypedId id = world.AddUnit(owner, where, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) {
      u.SetOwner(u.owner);
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        auto* d = static_cast<ArmyDivision*>(n->value);
        d->organisation = d->defaultorganisation = 30.0f;
        d->defensiveness = 4.0f;
        d->toughness = 3.0f;
        d->softness = 100.0f;
        d->airattack = 1.0f;
      }
    });
    tracked.push_back(id);
    return id;
  }

  // Creates the battle on the host alone; the client has to learn of it while the machines settle.
  // Both then look it up under the same battleId. A null defender id is passed on as no unit, for
  // strikes aimed at the province itself.
  void Battle(uint32_t province, uint32_t kind, const TypedId& attacker, const TypedId& defender) {
    world.Use(TwoMachines::kHost);
    battleId = NewTypedId();
    CreateBattle(*GetProvince(province), kind, battleId, TwoMachines::UnitOf(attacker),
                 defender.IsNull() ? nullptr : TwoMachines::UnitOf(defender));
    world.Settle();
    world.Use(TwoMachines::kHost);
  }

  // Switches to the given machine and back to the host before returning, so callers can go on
  // working on the host.
  Seen Look(int machine) {
    world.Use(machine);
    Seen s;
    // An ended battle counts as none, which is what stops the loop in Fight.
    if (const Combat* battle = FindCombat(battleId); battle && !battle->ended) {
      s.battle = true;
      s.phase = battle->phase;
      // Distance and positions exist only in a naval battle; for other kinds they stay 0 on both
      // machines.
      if (const auto* naval = dynamic_cast<const Navalcombat*>(battle)) {
        s.distance = naval->distance;
        s.attackerPosition = naval->NavalSide(true).position;
        s.defenderPosition = naval->NavalSide(false).position;
      }
    }
    for (const TypedId& id : tracked) {
      std::vector<DivisionSeen> divisions;
      if (const Unit* u = TwoMachines::UnitOf(id))
        for (auto* n = u->divisions.GetHead(); n; n = n->next) {
          const Division* d = n->value;
          divisions.push_back({*d->GetTypedId(), d->strength, d->organisation, d->target, d->sunkBy,
                               static_cast<uint8_t>(d->CarriesNuke() ? 1 : 0)});
        }
      s.units.push_back(divisions);
    }
    const Province* p = GetProvince(coast);
    // Stored in order of kind, so tests can index the list with kIndustry or kNavalBase.
    for (int32_t k = 0; k < kImprovementKindCount; ++k) s.levels.push_back(p->GetImprovement(k)->currentLevel);
    s.stocks = {p->oil, p->rare_materials, p->metal, p->energy};
    s.manpower = p->manpower;
    world.Use(TwoMachines::kHost);
    return s;
  }

  // Hour by hour until the battle is over; both machines agree after every hour. The host's
  // views, the first included.
  std::vector<Seen> Fight(int maxHours) {
    // The first view is taken before the clock moves, so a battle that ends in its first hour
    // gives two views.
    std::vector<Seen> views{Look(TwoMachines::kHost)};
    EXPECT_EQ(views.back(), Look(TwoMachines::kClient)) << "at the start";
    for (int hour = 0; hour < maxHours && views.back().battle; ++hour) {
      // The date is a fixture member and runs on from the last hour reached.
      now.AddHours(1);
      world.SetDate(now);
      world.Settle();
      views.push_back(Look(TwoMachines::kHost));
      const Seen client = Look(TwoMachines::kClient);
      EXPECT_EQ(views.back(), client) << "hour " << hour;
      // Later hours would only repeat the first difference, so the run stops here.
      if (!(views.back() == client)) break;
    }
    EXPECT_FALSE(views.back().battle) << "the battle ended";
    // Compares with the state saved by Begin, which therefore has to be called before anything the
    // client might draw for.
    EXPECT_EQ(world.RandomState(TwoMachines::kClient), clientDraws) << "the client drew from its generator";
    // The message is evaluated only when the expectation fails, that is when there is a first
    // prompt to show.
    EXPECT_TRUE(game->prompts.empty()) << game->prompts.front();
    return views;
  }
  void Begin() { clientDraws = world.RandomState(TwoMachines::kClient); }

  std::unique_ptr<SampleGameScope> game;  // made first, gone last
  TwoMachines world{kProvinceRecordCount};
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  // Zero until ChooseCoast has found a pair; sea is a neighbour of coast.
  uint32_t coast = 0, sea = 0;
  GameDate now = kStart;
  TypedId battleId;
  std::vector<TypedId> tracked;
  uint32_t clientDraws = 0;
};

TEST_F(StrikesTwoMachines, TwoFleetsFightAtAMovingDistanceUntilOneIsSunkOrGone) {
  Begin();
  // The attackers are created first and so are units[0]; the Poles are units[1].
  const TypedId germans = Fleet(kGER, sea, {{kBattleship, 1.6f, 12.0f, 10.0f, 100.0f},
                                            {kHeavyCruiser, 1.2f, 8.0f, 8.0f, 100.0f},
                                            {kDestroyer, 0.6f, 4.0f, 5.0f, 100.0f}});
  const TypedId poles = Fleet(kPOL, sea, {{kLightCruiser, 1.0f, 3.0f, 3.0f, 40.0f},
                                          {kDestroyer, 0.6f, 3.0f, 2.0f, 30.0f},
                                          {kSubmarine, 0.4f, 4.0f, 2.0f, 30.0f}});
  Battle(sea, kNavalCombat, germans, poles);
  // The 200 hours are a ceiling; Fight reports a failure if the battle is still running then.
  const std::vector<Seen> views = Fight(200);
  ASSERT_GE(views.size(), 3u);
  bool moved = false, aimed = false, hurt = false;
  for (size_t i = 1; i < views.size(); ++i) {
    // The last view normally has no battle and a distance of 0, which would break the lower bound
    // of 0.01.
    if (views[i].battle) {
      EXPECT_GE(views[i].distance, 0.01f);
      EXPECT_LE(views[i].distance, 2.0f);
      EXPECT_GE(views[i].attackerPosition, 0.0f);
      EXPECT_LE(views[i].attackerPosition, 1.0f);
      // Both views must be in battle, or the fall to 0 at the end would pass for movement.
      moved = moved || (views[i - 1].battle && views[i].distance != views[i - 1].distance);
    }
    for (const DivisionSeen& d : views[i].units[0]) aimed = aimed || !d.target.IsNull();
  }
  const std::vector<DivisionSeen>& polesAtEnd = views.back().units[1];
  hurt = polesAtEnd.size() < 3;
  for (const DivisionSeen& d : polesAtEnd) hurt = hurt || d.strength < 40.0f;
  EXPECT_TRUE(moved) << "the distance moved between phases";
  EXPECT_TRUE(aimed) << "the Germans aimed at someone";
  EXPECT_TRUE(hurt) << "the Poles lost ships or strength";
}

TEST_F(StrikesTwoMachines, ATacticalStrikeHurtsTheArmyButNoBuilding) {
  Begin();
  const TypedId bombers = Air(kGER, coast, kTacticalBomber, 3, 11);
  const TypedId army = Army(kPOL, coast);
  Battle(coast, kGroundStrike, bombers, army);
  const std::vector<Seen> views = Fight(12);
  // The attackers' fire wears down a land fort in every battle; the strike itself hits no building.
  std::vector<float> before = views.front().levels, after = views.back().levels;
  // Cleared in both copies so that the fort drops out of the comparison while every other kind
  // must match exactly.
  before[kLandFort] = after[kLandFort] = 0.0f;
  EXPECT_EQ(after, before) << "a tactical strike leaves the buildings";
  EXPECT_EQ(views.back().stocks, views.front().stocks);
  EXPECT_NE(views.back().units[1], views.front().units[1]) << "the army took losses";
}

TEST_F(StrikesTwoMachines, AFleetsAircraftStrikeThePortAndItsShips) {
  Begin();
  // The carriers stay in the sea next to the coast while the battle itself is placed in the port's
  // province.
  const TypedId carriers = Fleet(kGER, sea, {{kCarrier, 1.8f, 10.0f, 6.0f, 100.0f}, {kDestroyer, 0.6f, 3.0f, 4.0f, 100.0f}},
                                 28);
  const TypedId inPort = Fleet(kPOL, coast, {{kDestroyer, 0.6f, 2.0f, 2.0f, 60.0f}});
  Battle(coast, kPortStrike, carriers, inPort);
  const std::vector<Seen> views = Fight(12);
  // 3 is the naval base level from SetUp, and the 4 for industry below comes from there too.
  EXPECT_LT(views.back().levels[kNavalBase], 3.0f) << "the naval base was hit";
  EXPECT_EQ(views.back().levels[kIndustry], 4.0f);
}

TEST_F(StrikesTwoMachines, AStrategicBombingWearsDownIndustryOrStocks) {
  Begin();
  const TypedId bombers = Air(kGER, coast, kStrategicBomber, 4, 11);
  Battle(coast, kStrategicStrike, bombers, kNullId);
  const std::vector<Seen> views = Fight(6);
  // The starting view plus at most four hours.
  EXPECT_LE(views.size(), 5u) << "three phases and the result";
  const Seen& first = views.front();
  const Seen& last = views.back();
  // Either a lower industry level or any change in the stocks is enough; the test does not fix
  // which one is hit.
  EXPECT_TRUE(last.levels[kIndustry] < first.levels[kIndustry] || last.stocks != first.stocks);
  EXPECT_EQ(last.levels[kNavalBase], first.levels[kNavalBase]);
}

TEST_F(StrikesTwoMachines, ANuclearStrikeWrecksTheProvinceInOnePhase) {
  // The damage value is set directly and so on both machines, like the rest of the starting state.
  for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
    world.Use(i);
    CountryTable[kGER]->nuke_damage = 2.0f;
  }
  Begin();
  const TypedId bomber = Air(kGER, coast, kStrategicBomber, 1, MISSION_NUKE, 1);
  // Neither the army nor the air group below is handed to Battle. They merely stand in the
  // province, so their losses show that the strike reaches units outside the battle.
  const TypedId army = Army(kPOL, coast);
  const TypedId others = Air(kPOL, coast, kTacticalBomber, 1, 0);
  Battle(coast, kStrategicStrike, bomber, kNullId);
  const std::vector<Seen> views = Fight(3);
  // The starting view and one hour.
  ASSERT_EQ(views.size(), 2u) << "over in its first phase";
  const Seen& before = views.front();
  const Seen& after = views.back();
  EXPECT_EQ(after.units[0][0].nuke, 0) << "the weapon is spent on both machines";
  EXPECT_EQ(after.units[0][0].organisation, before.units[0][0].organisation) << "the bomber is no victim";
  // Indexes 1 and 2 are the army and the Polish air group, in order of creation.
  for (size_t v : {1u, 2u})
    for (const DivisionSeen& d : after.units[v]) EXPECT_EQ(d.organisation, 0.0f);
  EXPECT_LT(after.levels[kInfrastructure], before.levels[kInfrastructure]);
  EXPECT_LT(after.manpower, before.manpower);
  EXPECT_LT(after.stocks[0], before.stocks[0]);
  // Both units are examined through their index in the views, so the ids are otherwise unused and
  // the casts keep the compiler quiet.
  static_cast<void>(army);
  static_cast<void>(others);
}

}  // namespace
