// Unit and division commands: units raised and filled within one run, divisions activated,
// removed and locked; and the same run seen on both machines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CommandFixture.h"
#include "country/CountrySeams.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "support/ScopedSeams.h"
#include "support/TestControllers.h"
#include "world/WorldSeams.h"
#include "world/Province.h"

namespace {

using namespace commandtest;

// Stands in for the country's unit-creation handlers, which come with the country clock: the
// country's controller takes their events.
class Raising : public CountryController {
 public:
  using CountryController::CountryController;
  ~Raising() override {
    // Deleted before the country's record goes; a unit leaves its owner's list as it goes.
    std::vector<Unit*> raised;
    for (auto* n = GetCountry().units.GetHead(); n; n = n->next) raised.push_back(n->value);
    for (Unit* unit : raised) delete unit;
  }
  int Receive(CKQEvent* e) override {
    switch (e->GetType()) {
      case CKQEVT_CREATE_ARMY: return Raise(e, 0);
      case CKQEVT_CREATE_FLEET: return Raise(e, 1);
      case CKQEVT_CREATE_AIR: return Raise(e, 2);
      default: return GetCountry().Dispatch(e);
    }
  }

 private:
  int Raise(CKQEvent* e, int kind) {
    const auto* p = RecordOf<CreateArmyPayload>(e);
    if (!p || FindObject(p->unit)) return 3;
    const std::string name(p->name, strnlen(p->name, sizeof p->name));
    Country& c = GetCountry();
    if (kind == 0) c.CreateArmy(p->provinceId, p->unit, GetGameDate(), kNullId, p->leader, name.c_str());
    if (kind == 1) c.CreateFleet(p->provinceId, p->unit, GetGameDate(), kNullId, p->leader, name.c_str());
    if (kind == 2) c.CreateAirUnit(p->provinceId, p->unit, GetGameDate(), kNullId, p->leader, name.c_str());
    return 3;
  }
};

class CommandForces : public CommandWorld {
 protected:
  void SetUp() override {
    Globals::ClearUnitModels();
    for (int32_t type : {kInfantry, kDestroyer, kMultiRole}) {
      DivisionModel* model = NewDivisionModelForType(type);
      model->type = type;
      model->manpower = 1.0f;
      model->buildtime = 90;
      Globals::AppendUnitTypeModel(type, model);
    }
    CommandWorld::SetUp();
  }
  void TearDown() override { Globals::ClearUnitModels(); }
  void MoreWorld(int) override {
    for (uint32_t c : {kA, kB}) {
      const uint32_t controller = CountryControllerTable[c];
      delete CountryTable[c];
      CountryTable[c] = new Country(c);
      qortest::Lead<Raising>(*CountryTable[c]);
      CountryControllerTable[c] = controller;
      for (int32_t type : {kInfantry, kDestroyer, kMultiRole}) CountryTable[c]->AddDivisionModel(type, 0);
    }
    GetProvince(5)->controller = GetProvince(5)->owner = CountryTable[kB];
  }
  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // The events reach the countries and provinces as in the game.
  ScopedSeams countries{InstallCountrySeams, RemoveCountrySeams};
  ScopedSeams provinces{InstallWorldSeams, RemoveWorldSeams};
  static std::vector<Division*> Pool() {
    std::vector<Division*> out;
    for (auto* n = A().division_pool.GetHead(); n; n = n->next)
      if (!n->deleted) out.push_back(n->value);
    return out;
  }
  // A division of A waiting in the pool, made through its creation event.
  Division* PoolDivision(int32_t type) {
    Execute({{209, static_cast<float>(type)}});
    return Pool().back();
  }
  static Cmd On(int32_t type, const TypedId& id, int32_t where = 0, int32_t when = 0) {
    return {type, static_cast<float>(id.id), id.type, where, when};
  }
};

// Row 210 raises one fleet in province 5, and the 209 rows with `when` -1 try to join the unit
// just made. Of the three, the two destroyers attach, giving two add events, and the infantry
// remains in the pool.
TEST_F(CommandForces, AddCorpsMakesOneFleetThatTakesTheNavalDivisionsOnly) {
  const auto seen = Execute({{210, 1.0f, 0, 5, 0, 0, 0, "Home Fleet"},
                             {209, static_cast<float>(kDestroyer), 0, 0, -1},
                             {209, static_cast<float>(kInfantry), 0, 0, -1},
                             {209, static_cast<float>(kDestroyer), 0, 0, -1}});
  // All three kinds are collected, so an army or air unit raised by mistake would break the count
  // of one.
  const auto created = OfType(seen, {CKQEVT_CREATE_FLEET, CKQEVT_CREATE_ARMY, CKQEVT_CREATE_AIR});
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].type, CKQEVT_CREATE_FLEET);
  EXPECT_EQ(created[0].U32(14), 5u);
  Unit* fleet = UnitOf(created[0].Id(24));
  ASSERT_NE(fleet, nullptr);
  EXPECT_TRUE(fleet->IsNaval());
  EXPECT_STREQ(fleet->GetName(), "Home Fleet");
  ASSERT_EQ(fleet->divisions.GetCount(), 2u);
  for (auto* n = fleet->divisions.GetHead(); n; n = n->next) EXPECT_EQ(n->value->type, kDestroyer);
  const auto pool = Pool();
  ASSERT_EQ(pool.size(), 1u) << "the land division stays outside";
  EXPECT_EQ(pool[0]->type, kInfantry);
  EXPECT_EQ(OfType(seen, {CKQEVT_ADD_DIVISION}).size(), 2u);
}

TEST_F(CommandForces, AddDivisionAloneAttachesNowhereAndAModelOrNameIsKept) {
  std::string longName(90, 'n');
  list.DeleteAll();
  Fill(list, {{209, static_cast<float>(kInfantry), 0, 0, 0}, {209, 31.0f}, {209, -1.0f}});
  std::snprintf(list.GetHead()->value->name, kCommandTextSize, "%s", longName.c_str());
  sink.Clear();
  // The list is run directly and the scheduler is not, so the division must already be in the pool
  // when Execute returns.
  list.Execute(&A(), nullptr, nullptr);
  EXPECT_EQ(sink.Types(), std::vector<uint16_t>{CKQEVT_CREATE_DIVISION}) << "types outside the table post nothing";
  const auto pool = Pool();
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool[0]->unit, nullptr);
  EXPECT_EQ(std::string(pool[0]->GetName()), longName.substr(0, 63)) << "cut to 64 bytes with the terminator";
}

TEST_F(CommandForces, ActivateDivisionAtWarWithTheControllerStaysHomeUnlessWhenAllowsIt) {
  // B controls province 5 from MoreWorld, so this war turns the target province into enemy ground.
  A().relations.Get(kB).war = 1;
  Division* first = PoolDivision(kInfantry);
  auto seen = Execute({On(213, *first->GetTypedId(), 5, 0)});
  auto activated = OfType(seen, {CKQEVT_ACTIVATE_DIVISION});
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0].I32(14), 0) << "activated in province 0";
  // This has to be checked before the next PoolDivision, whose run empties `list` and deletes the
  // command.
  EXPECT_EQ(list.GetHead()->value->where, 0) << "the cleared province stays in the command";
  EXPECT_TRUE(OfType(seen, {CKQEVT_CREATE_ARMY, CKQEVT_ADD_DIVISION}).empty());

  Division* second = PoolDivision(kInfantry);
  // The same order with `when` 1 keeps province 5, and an army is raised there to hold the
  // division.
  seen = Execute({On(213, *second->GetTypedId(), 5, 1)});
  activated = OfType(seen, {CKQEVT_ACTIVATE_DIVISION});
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0].I32(14), 5);
  const auto created = OfType(seen, {CKQEVT_CREATE_ARMY});
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].U32(14), 5u);
  Unit* army = UnitOf(created[0].Id(24));
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(second->unit, army);
  EXPECT_EQ(army->location, 5u);
}

TEST_F(CommandForces, TheLastRemovedDivisionTakesItsUnitAlong) {
  const TypedId army = world.AddUnit(kA, 2, TwoMachines::kArmy, 2, kInfantry);
  // The ids are copied by value, since the division objects will be gone once the commands have
  // run.
  const TypedId d1 = *UnitOf(army)->divisions.GetHead()->value->GetTypedId();
  const TypedId d2 = *UnitOf(army)->divisions.GetTail()->value->GetTypedId();
  auto seen = Execute({On(212, d1)});
  EXPECT_EQ(sink.Types(), std::vector<uint16_t>{CKQEVT_KILL_DIVISION});
  EXPECT_EQ(seen[0].Id(14), d1);
  // Removing the first of the two posted a kill event alone. With the second the army is empty, so
  // its delete event follows, addressed to the owning country and naming the army.
  seen = OfType(Execute({On(212, d2)}), {CKQEVT_KILL_DIVISION, CKQEVT_UNITDELETE});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].type, CKQEVT_UNITDELETE);
  EXPECT_EQ(seen[1].receiver, TypedId(3, kA));
  EXPECT_EQ(seen[1].Id(14), army);
}

TEST_F(CommandForces, UnlockingTogglesTheLockedFlagAndLookupsAreChecked) {
  Division* division = PoolDivision(kInfantry);
  ASSERT_EQ(division->locked, 0);
  // The order of the two runs matters: 268 takes the flag from 0 to 1, which gives 267 a locked
  // division to bring back to 0.
  Execute({On(268, *division->GetTypedId())});
  EXPECT_EQ(division->locked, 1) << "unlock_division locks an unlocked division";
  Execute({On(267, *division->GetTypedId())});
  EXPECT_EQ(division->locked, 0);

  // A unit, division or leader id naming an object of another kind counts as missing.
  const TypedId army = world.AddUnit(kA, 2, TwoMachines::kArmy, 1, kInfantry);
  EXPECT_TRUE(Execute({On(212, army), On(211, army, 50), On(268, army)}).empty());
  EXPECT_TRUE(Execute({On(97, *division->GetTypedId()), On(96, *division->GetTypedId(), kB)}).empty());
  EXPECT_TRUE(Execute({{9, 0, static_cast<int32_t>(army.id)}}).empty());
  // The same army id works with the command that does want a unit, which shows that the empty
  // results above came from the kind of the id and not from a missing army.
  const auto deleted = Execute({On(97, army)});
  ASSERT_GE(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].type, CKQEVT_UNITDELETE);
}

TEST_F(CommandForces, DamageIsAShareOfTheDivisionsMaximum) {
  Division* division = PoolDivision(kInfantry);
  division->max_strength = 80.0f;
  // `where` is a percentage of max_strength: 25 of 80 gives a loss of 20. The second figure in the
  // record stays 0.
  const auto seen = Execute({On(211, *division->GetTypedId(), 25)});
  ASSERT_GE(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, CKQEVT_DIVISION_LOSSES);
  EXPECT_EQ(seen[0].receiver, *division->GetTypedId());
  EXPECT_FLOAT_EQ(seen[0].F32(14), 20.0f);
  EXPECT_FLOAT_EQ(seen[0].F32(18), 0.0f);
}

TEST_F(CommandForces, BuildDivisionOrdersOneDivisionWhileTheManpowerSuffices) {
  const float men = A().GetUnitManpower(kInfantry, 0, 0, 0);
  // If the cost were zero, half of it would be zero too and the refusal below would prove nothing.
  ASSERT_GT(men, 0.0f);
  A().manpower = men * 0.5f;
  EXPECT_TRUE(Execute({{207, -1.0f, kInfantry}}).empty()) << "nothing is queued for later";
  A().manpower = men * 2.0f;
  // Manpower is ample by now, so these two rows post nothing because of their types, 31 and -1,
  // alone.
  EXPECT_TRUE(Execute({{207, -1.0f, 31}, {207, -1.0f, -1}}).empty());
  const auto seen = OfType(Execute({{207, -1.0f, kInfantry}}), {CKQEVT_START_DEVELOPMENT});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].receiver, kEconomyReceiverId);
  EXPECT_EQ(seen[0].Id(14), TypedId(3, kA));
  EXPECT_FALSE(seen[0].Id(20).IsNull()) << "under a fresh id";
  EXPECT_EQ(seen[0].U8(26), kInfantry);
  EXPECT_EQ(seen[0].U8(27), 0) << "no brigade";
  EXPECT_EQ(seen[0].At<uint16_t>(32), A().GetSupplyCapital());
  EXPECT_EQ(seen[0].U8(80), 1) << "one division";
  EXPECT_GE(seen[0].I32(82), 1);
  EXPECT_FLOAT_EQ(seen[0].F32(90), men);
  EXPECT_EQ(seen[0].U32(94), 0u) << "a unit order";
}

// The host runs the commands; the client ends with the same divisions and provinces.
class CommandForcesTwoMachines : public CommandForces {};

TEST_F(CommandForcesTwoMachines, DivisionsAndProvinceControlEndEqualOnBothMachines) {
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    // Each machine has its own provinces and countries, so A's ownership is set on both. Otherwise
    // the change to B would not start from the same state.
    GetProvince(4)->controller = GetProvince(4)->owner = CountryTable[kA];
  }
  world.Use(TwoMachines::kHost);
  Execute({{209, static_cast<float>(kDestroyer)}, {209, static_cast<float>(kInfantry)}, {25, 4.0f, kB}});
  // Only the host ran the commands; the client has to catch up here before the two are compared.
  world.Settle();
  std::vector<TypedId> ids[2];
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    // Ids are compared because pointers differ between machines. The vectors must match in order
    // as well, and the size check below keeps two empty pools from passing as equal.
    for (Division* d : Pool()) ids[i].push_back(*d->GetTypedId());
    EXPECT_EQ(GetProvince(4)->controller, CountryTable[kB]) << "machine " << i;
  }
  EXPECT_EQ(ids[0].size(), 2u);
  EXPECT_EQ(ids[0], ids[1]);
}

TEST_F(CommandForcesTwoMachines, UnitsAlliancesAndProvincesEndEqualOnBothMachines) {
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (uint32_t c : {kA, kB}) {
      const uint32_t controller = CountryControllerTable[c];
      delete CountryTable[c];
      // A plain Country replaces the RaisingCountry from MoreWorld, so the fleet must come from
      // the country's own handling of the event and not from Raise above. The controller entry is
      // kept across the swap as before.
      CountryTable[c] = new Country(c);
      CountryControllerTable[c] = controller;
      CountryTable[c]->AddDivisionModel(kDestroyer, 0);
    }
  }
  world.Use(TwoMachines::kHost);
  Execute({{210, 1.0f, 0, 5},
           {209, static_cast<float>(kDestroyer)},
           {209, static_cast<float>(kDestroyer)},
           {6, 0, static_cast<int32_t>(kB)},
           {24, 4.0f, static_cast<int32_t>(kB)}});
  world.Settle();
  size_t units[2] = {};
  uint32_t allianceMembers[2] = {};
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    units[i] = A().units.GetCount();
    allianceMembers[i] = A().alliance ? A().alliance->GetMembers().GetCount() : 0;
    EXPECT_EQ(GetProvince(4)->owner, CountryTable[kB]) << i;
    // The countries do not own their units yet: the fixture deletes the ones the commands made.
    for (const ListNode<Unit*>* n = A().units.GetHead(); n; n = n->next) {
      if (n->deleted || !n->value) continue;
      const TypedId id = *n->value->GetTypedId();
      // The lambda copies the id, since the loop variable is gone by the time it runs, and the
      // unit is then looked up on machine `i`.
      world.AtEnd(i, [id] { delete TwoMachines::UnitOf(id); });
    }
  }
  // The fixed values, one unit and two alliance members, rule out both machines agreeing because
  // nothing happened on either.
  EXPECT_EQ(units[0], 1u);
  EXPECT_EQ(units[0], units[1]);
  EXPECT_EQ(allianceMembers[0], 2u);
  EXPECT_EQ(allianceMembers[0], allianceMembers[1]);
}

}  // namespace
