// A land battle on the sample world fought over two machines, with the battle modifiers and
// combat events of the sample data: the client's German army attacks worn Polish divisions
// across the border; the host runs the phases and both machines see the same battle (and the
// same combat event) every hour until the Poles fall back and the province changes hands.
// The client never draws from its generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "support/SampleGameScope.h"
#include "support/TwoMachines.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kPOL = 13;  // led by the host's player
constexpr uint32_t kGER = 3;   // led by the client's player
const GameDate kStart(0, 1, 8, 1939);

struct Side {
  std::vector<TypedId> units;
  std::vector<uint32_t> countries;
  bool hasLeader;
  TypedId leaderUnit;  // the unit whose leader commands the side
  int32_t leaderRank;
  uint32_t country;
  int retreating, finished;
  bool operator==(const Side&) const = default;
};

struct Seen {
  bool battle;
  uint32_t phase;
  uint32_t event;  // the combat event in force
  int started, ended;
  Side attacker, defender;
  std::vector<float> strength, organisation;
  std::vector<uint32_t> locations;
  std::vector<int> retreat;
  uint32_t controller;
  bool operator==(const Seen&) const = default;
};

Side Look(const CombatSide& side) {
  const Leader* l = side.leader;
  Side s{{},
         side.countries,
         l != nullptr,
         l && l->unit ? *l->unit->GetTypedId() : kNullId,
         l ? l->rank : -1,
         side.country,
         side.retreating,
         side.finished};
  for (auto* n = side.GetUnits().GetHead(); n; n = n->next) s.units.push_back(*n->value->GetTypedId());
  return s;
}

class BattleTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    game = std::make_unique<SampleGameScope>();
    world.StartTwoCountries(kStart, kPOL, kGER, 0, [&](int i) {
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
    ASSERT_TRUE(world.LoadSampleWorld());
    ChooseBorder();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      CountryTable[kPOL]->relations.Get(kGER).war = 1;
      CountryTable[kGER]->relations.Get(kPOL).war = 1;
      auto hold = [](uint32_t id, uint32_t c) {
        GetProvince(id)->SetOwner(CountryTable[c]);
        GetProvince(id)->SetControllerOnLoad(CountryTable[c]);
      };
      hold(from, kGER);
      hold(border, kPOL);
      for (uint32_t id : behind) hold(id, kPOL);
      // The Germans march from their capital, in supply and with the transport capacity to
      // carry it, as an army at its own border does.
      CountryTable[kGER]->capital = from;
      CountryTable[kGER]->tc = 100;
      BuildControlAreas();
    }
    world.Use(TwoMachines::kHost);
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      DestroyControlAreas();
    }
    world.Use(TwoMachines::kHost);
  }
  // A land province with at least three land neighbours; the army comes from the first.
  void ChooseBorder() {
    for (uint32_t id = 1; id < kProvinceCount && !border; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand()) continue;
      std::vector<uint32_t> land;
      for (int32_t i = 0; i < p->neighbour_count; ++i) {
        const NeighbourEntry& e = p->neighbours[i];
        const Province* n = GetProvince(static_cast<uint32_t>(e.id));
        if (n && n->IsLand() && e.kind == 0) land.push_back(static_cast<uint32_t>(e.id));
      }
      if (land.size() < 3) continue;
      border = id;
      from = land.front();
      behind.assign(land.begin() + 1, land.end());
    }
    ASSERT_NE(border, 0u);
  }

  // Infantry of 1936: what it fights with.
  static void Infantry(Unit& unit, float strength, float organisation) {
    unit.SetOwner(unit.owner);  // as a loaded unit: its leader serves the owner
    for (auto* n = unit.divisions.GetHead(); n; n = n->next) {
      auto* d = static_cast<ArmyDivision*>(n->value);
      d->softattack = 4.0f;
      d->hardattack = 1.0f;
      d->defensiveness = 6.0f;
      d->toughness = 4.0f;
      d->softness = 100.0f;
      d->maxspeed = 5.0f;
      d->defaultorganisation = 30.0f;
      d->strength = strength;
      d->organisation = organisation;
    }
  }

  Seen Look() {
    Seen s{};
    Province* p = GetProvince(border);
    const Combat* battle = p->combats && p->combats->GetHead() ? p->combats->GetHead()->value : nullptr;
    s.battle = battle != nullptr;
    if (battle) {
      s.phase = battle->phase;
      s.event = battle->combatEvent ? battle->combatEvent->kind : kNoCombatEvent;
      s.started = battle->started;
      s.ended = battle->ended;
      s.attacker = ::Look(*battle->attacker);
      s.defender = ::Look(*battle->defender);
    }
    for (const TypedId& id : {germans, poles}) {
      const Unit* u = TwoMachines::UnitOf(id);
      if (!u) continue;
      s.locations.push_back(u->location);
      s.retreat.push_back(u->retreat);
      for (auto* n = u->divisions.GetHead(); n; n = n->next) {
        s.strength.push_back(n->value->strength);
        s.organisation.push_back(n->value->organisation);
      }
    }
    s.controller = p->controller ? p->controller->GetIndex() : 0;
    return s;
  }
  std::pair<Seen, Seen> LookBoth() {
    world.Use(TwoMachines::kHost);
    Seen host = Look();
    world.Use(TwoMachines::kClient);
    Seen client = Look();
    world.Use(TwoMachines::kHost);
    return {host, client};
  }

  std::unique_ptr<SampleGameScope> game;  // made first, gone last
  TwoMachines world{kProvinceRecordCount};
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  uint32_t border = 0, from = 0;
  std::vector<uint32_t> behind;
  TypedId germans, poles;
};

TEST_F(BattleTwoMachines, TheClientsArmyTakesTheBorderProvince) {
  // A skilled commander with likely combat events: the events too must agree.
  germans = world.AddUnit(kGER, from, TwoMachines::kArmy, 3, kInfantry, [](Unit& u) {
    Infantry(u, 100.0f, 30.0f);
    u.defaultLeader.skill = 8;
    for (float& chance : u.owner->combat_event_chances) chance = 0.5f;
  });
  poles = world.AddUnit(kPOL, border, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) { Infantry(u, 30.0f, 20.0f); });
  const uint32_t clientDraws = world.RandomState(TwoMachines::kClient);
  const uint32_t hostOwnDraws = world.AuthorityState(TwoMachines::kHost);

  world.Use(TwoMachines::kClient);
  auto* order = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  order->Record().unit = germans;
  order->Record().destination = static_cast<uint16_t>(border);
  order->Record().replace = 1;
  PostEventByAuthority(order);
  world.Settle();
  world.Use(TwoMachines::kHost);
  ASSERT_FALSE(TwoMachines::Path(TwoMachines::UnitOf(germans)).empty()) << "the order reached the host";
  ASSERT_TRUE(TwoMachines::UnitOf(germans)->IsInSupply());
  // The army moves against the enemy: the host's hourly check of the province ahead, as the
  // unit's upkeep runs it for a unit stepping into a province an enemy army holds.
  CheckProvinceOccupation(TwoMachines::UnitOf(germans), border);
  world.Settle();
  {
    auto [host, client] = LookBoth();
    ASSERT_TRUE(host.battle);
    EXPECT_EQ(host, client);
    EXPECT_EQ(host.started, 1);
    EXPECT_EQ(host.defender.units, std::vector<TypedId>{poles});
  }

  GameDate now = kStart;
  bool fought = false;
  uint32_t phases = 0;
  Seen host, client;
  for (int hour = 0; hour < 400; ++hour) {
    now.AddHours(1);
    world.SetDate(now);
    world.Settle();
    std::tie(host, client) = LookBoth();
    ASSERT_EQ(host, client) << "hour " << hour;
    if (host.battle) {
      fought = true;
      phases = std::max(phases, host.phase);
      EXPECT_EQ(host.attacker.units, std::vector<TypedId>{germans}) << "hour " << hour;
      EXPECT_EQ(host.attacker.countries, std::vector<uint32_t>{kGER});
      EXPECT_TRUE(host.attacker.hasLeader);
      EXPECT_EQ(host.attacker.country, kGER);
    }
    // Done once the Poles stand behind the border and the province is German.
    if (fought && !host.battle && host.controller == kGER && host.locations[1] != border) break;
  }
  EXPECT_TRUE(fought);
  EXPECT_GE(phases, 1u);
  EXPECT_FALSE(host.battle);
  EXPECT_EQ(host.controller, kGER);
  EXPECT_EQ(host.locations[0], border);
  EXPECT_NE(host.locations[1], border) << "the Poles fell back";
  EXPECT_NE(std::find(behind.begin(), behind.end(), host.locations[1]), behind.end());
  EXPECT_EQ(host, client);
  EXPECT_EQ(world.RandomState(TwoMachines::kClient), clientDraws) << "the client drew from its generator";
  // The host fought the battle with its own generator's draws: the shared one stands where the
  // client's does.
  EXPECT_NE(world.AuthorityState(TwoMachines::kHost), hostOwnDraws) << "the host fought the battle";
  EXPECT_EQ(world.RandomState(TwoMachines::kHost), world.RandomState(TwoMachines::kClient));
  EXPECT_TRUE(game->prompts.empty()) << game->prompts.front();
}

}  // namespace
