// Who fights whom and who may pass, the local player, the capital, files, capacities,
// models, the modifier columns and unit deletion.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/AIEventRouter.h"
#include "support/RecordingAgent.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Asks countries directly about war, passage, capital, capacity and models, and sets the fields
// behind each answer by hand. Two countries stand in table entries 5 and 6, because many answers
// look the other country up by its index. Relations are kept per direction, so what a has entered
// about 6 is separate from what b has entered about 5, and several tests turn on which side holds
// the entry. The entries are cleared again at the end, as the countries live on the stack.
struct Pair {
  Country a{5};
  Country b{6};
  Pair() {
    CountryTable[5] = &a;
    CountryTable[6] = &b;
  }
  ~Pair() {
    CountryTable[5] = CountryTable[6] = nullptr;
  }
};

TEST(CountryRelations, WarTests) {
  Pair p;
  Country rebels(kRebelCountry);
  p.a.relations.Get(6).allied = 1;
  EXPECT_TRUE(p.a.IsAlliedWith(6));
  EXPECT_TRUE(p.a.IsAtWarWith(kRebelCountry));  // allies too
  // Even an alliance entered with the rebels does not end the war with them.
  p.a.relations.Get(kRebelCountry).allied = 1;
  EXPECT_TRUE(p.a.IsAtWarWith(kRebelCountry));
  EXPECT_TRUE(rebels.IsAtWarWith(5));
  EXPECT_FALSE(p.a.IsAtWarWith(5));
  EXPECT_FALSE(rebels.IsAtWarWith(kRebelCountry));
  EXPECT_FALSE(p.a.IsAtWarWith(6));
  p.a.relations.Get(6).war = 1;
  EXPECT_TRUE(p.a.IsAtWarWith(6));
  // The override outweighs the war flag, which is still set. The index 999 below has no relation
  // at all and counts as peace.
  p.a.relations.Get(6).warOverride = 1;
  EXPECT_FALSE(p.a.IsAtWarWith(6));
  EXPECT_FALSE(p.a.IsAtWarWith(999));
}

TEST(CountryRelations, MilitaryAccess) {
  Pair p;
  EXPECT_TRUE(p.a.HasMilitaryAccessTo(5));
  EXPECT_FALSE(p.a.HasMilitaryAccessTo(6));
  p.a.relations.Get(6).access = 1;  // the access agreement is not what lets units pass here
  EXPECT_FALSE(p.a.HasMilitaryAccessTo(6));
  // Fighting on the same side opens the way, where the access flag alone did not.
  p.a.relations.Get(6).coBelligerent = 1;
  EXPECT_TRUE(p.a.HasMilitaryAccessTo(6));
  p.a.relations.Get(6).coBelligerent = 0;
  // The master is stored by index, and 0 stands for none. One entry on the puppet's side serves
  // both directions, so clearing it closes the way for b as well.
  p.a.relations.master = 6;  // a puppet passes through its master
  EXPECT_TRUE(p.a.HasMilitaryAccessTo(6));
  EXPECT_TRUE(p.b.HasMilitaryAccessTo(5));  // and the master through its puppet
  p.a.relations.master = 0;
  EXPECT_FALSE(p.b.HasMilitaryAccessTo(5));
  EXPECT_FALSE(p.a.HasMilitaryAccessTo(7));  // not in play
}

// Entering a province: the sea and the land nobody holds by their straits, the rest by the
// controller's relation to the mover.
class CountryEntering : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override { DestroyProvinceArray(); }
  // Sets just terrain, owner and controller of a province on the map, passing over the usual
  // events and lists.
  Province* At(uint32_t id, int32_t terrain, Country* owner, Country* controller) {
    Province* p = GetProvince(id);
    p->terrain = terrain;
    p->owner = owner;
    p->controller = controller;
    return p;
  }
  // Must stay ahead of the two references, which bind to its countries as the fixture is built.
  Pair p;
  Country& mover = p.a;
  Country& holder = p.b;
};

TEST_F(CountryEntering, SeaAndUnheldProvincesFollowTheirStraits) {
  constexpr int32_t kPlains = 0;
  EXPECT_FALSE(mover.CanEnterProvince(nullptr));
  EXPECT_TRUE(mover.CanEnterProvince(At(10, kTerrainOcean, nullptr, nullptr)));
  EXPECT_TRUE(mover.CanEnterProvince(At(11, kTerrainOcean, &holder, &holder))) << "the open sea is nobody's";
  EXPECT_TRUE(mover.CanEnterProvince(At(12, kPlains, &holder, nullptr))) << "land nobody holds";
  // A river with a controller is the controller's, like land.
  EXPECT_FALSE(mover.CanEnterProvince(At(13, kTerrainRiver, &holder, &holder)));
  // The Bosporus (397) stays shut while its guard (409) grants no passage.
  At(409, kPlains, &holder, &holder);
  // The strait has no controller of its own, so the answer comes from whoever controls 409. The
  // holder passes as that controller, the mover does not.
  Province* strait = At(397, kTerrainOcean, nullptr, nullptr);
  EXPECT_FALSE(mover.CanEnterProvince(strait));
  EXPECT_TRUE(holder.CanEnterProvince(strait));
  // Passage is granted in the entry the guard's controller keeps for the mover, the opposite side
  // from the access flag used for held land.
  holder.relations.Get(5).coBelligerent = 1;
  EXPECT_TRUE(mover.CanEnterProvince(strait));
}

TEST_F(CountryEntering, HeldLandByTheMoversAccessMasterOrAlliance) {
  constexpr int32_t kPlains = 0;
  // Control decides, not ownership: the mover may enter land it controls though the holder owns
  // it. The next one is controlled by the holder but owned by nobody, and that leaves it open too.
  Province* own = At(20, kPlains, &holder, &mover);
  Province* unowned = At(21, kPlains, nullptr, &holder);
  Province* held = At(22, kPlains, &holder, &holder);
  EXPECT_TRUE(mover.CanEnterProvince(own));
  EXPECT_TRUE(mover.CanEnterProvince(unowned));
  EXPECT_FALSE(mover.CanEnterProvince(held));
  holder.relations.Get(5).access = 1;
  EXPECT_FALSE(mover.CanEnterProvince(held)) << "the controller's entry for the mover grants nothing";
  holder.relations.Get(5).access = 0;
  mover.relations.Get(6).access = 1;
  EXPECT_TRUE(mover.CanEnterProvince(held)) << "the mover's own entry for the controller";
  mover.relations.Get(6).access = 0;
  holder.relations.master = 5;
  EXPECT_TRUE(mover.CanEnterProvince(held)) << "a master enters its puppet's land";
  EXPECT_FALSE(holder.CanEnterProvince(At(23, kPlains, &mover, &mover))) << "not the other way";
  holder.relations.master = 0;
  // Two separate groups, to show that being in some alliance is not enough: both countries must be
  // in the same one.
  CountryGroup alliance(kNullId, CountryGroup::kAlliance), other(kNullId, CountryGroup::kAlliance);
  mover.SetAlliance(&alliance);
  holder.SetAlliance(&other);
  EXPECT_FALSE(mover.CanEnterProvince(held));
  holder.SetAlliance(&alliance);
  EXPECT_TRUE(mover.CanEnterProvince(held));
  // The groups are locals of this test and end before the countries do, so the pointers are taken
  // back. It also sets up the last check, where two null alliances are equal and still must not
  // count as allied.
  mover.SetAlliance(nullptr);
  holder.SetAlliance(nullptr);
  EXPECT_FALSE(mover.CanEnterProvince(held)) << "two countries without alliance are not allied";
}

// Kept global because the lookup receives nothing but a country index and has no other way to
// reach the slots.
int32_t g_slots[32];
int32_t g_ownSlot = 0;
NetworkFacts g_network;

// Gives 1 when the first slot holding the country is the own one, 0 when it is another's and -1
// when no slot holds it. Later slots with the same country are not looked at.
int32_t SlotLookup(uint32_t country) {
  for (int32_t i = 0; i < 32; ++i)
    if (g_slots[i] == static_cast<int32_t>(country)) return i == g_ownSlot ? 1 : 0;
  return -1;
}

TEST(CountryRelations, LocalPlayerInControlOverThePlayerSlots) {
  Pair p;
  ScopedValue kind(CountryControllerTable[5], 1u);
  // The plus turns the lambda into a plain function pointer, the type a replaceable hook needs.
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  InstallPlayerSlotLookup(SlotLookup);
  for (int32_t& s : g_slots) s = -1;
  g_network = {};
  EXPECT_TRUE(p.a.IsLocalPlayerInControl());  // no session
  EXPECT_FALSE(p.b.IsLocalPlayerInControl());  // not the local player
  g_network.active = true;
  EXPECT_TRUE(p.a.IsLocalPlayerInControl());  // no slot holds it
  g_ownSlot = 31;
  g_slots[31] = 5;
  EXPECT_TRUE(p.a.IsLocalPlayerInControl());
  // Slots 7 and 31 both hold country 5 and the own slot is 31. The search stops at 7 and answers
  // 0, so the local player loses control.
  g_slots[7] = 5;  // an earlier slot decides
  EXPECT_FALSE(p.a.IsLocalPlayerInControl());
  // Taken out again so that later tests do not get answers from these slots.
  InstallPlayerSlotLookup(nullptr);
}

TEST(CountryQueries, CapitalFilesAndCapacities) {
  Pair p;
  // A country without provinces gets 399, while one that owns province 12 gets 12. In both cases
  // the answer is also stored as the current capital.
  EXPECT_EQ(p.a.EnsureCapital(), 399);
  EXPECT_EQ(p.a.current_capital, 399u);
  p.b.owned_provinces.AddTail(12);
  EXPECT_EQ(p.b.EnsureCapital(), 12);
  EXPECT_EQ(p.b.current_capital, 12u);

  EXPECT_EQ(Country::GetShieldFile(3), "gfx\\map\\shields\\shield_GER.bmp");
  EXPECT_EQ(Country::GetFlagFile(3), "gfx\\map\\flags\\flag_GER.bmp");
  Country german(3);
  // The file names are asked for by index, so god mode is seen only when the country stands in the
  // table. It changes the shield and leaves the flag alone.
  ScopedValue entry(CountryTable[3], &german);
  german.god_mode = 1;
  EXPECT_EQ(Country::GetShieldFile(3), "gfx\\map\\shields\\shield_GOD.bmp");
  EXPECT_EQ(Country::GetFlagFile(3), "gfx\\map\\flags\\flag_GER.bmp");

  p.a.tc = 5;
  EXPECT_DOUBLE_EQ(p.a.GetTransportRatio(0), 1.0);  // 5 / 0.001, capped
  p.a.tc_used = 8;
  // The argument is added to what is already used: 5 / (8 + 2) = 0.5.
  EXPECT_DOUBLE_EQ(p.a.GetTransportRatio(2), 0.5);

  // Slot numbers are clamped to 0 to 4, so 9 reads the last slot and -3 below writes the first.
  EXPECT_EQ(p.a.GetResearchTeam(9), p.a.team_slots[4]);
  p.a.SetResearchTeam(-3, TypedId(17, 4));
  EXPECT_EQ(p.a.team_slots[0], TypedId(17, 4));

  p.a.ic = 100;
  p.a.production = 0.5f;
  p.a.reinforcement = 0.2f;
  p.a.reinforcement_need = 5.0f;
  // Upgrading gets 100 * 0.1 = 10 IC against a need of 20. The shortfall must not count against
  // the free IC: 15 + 19.6 = 34.6 rounds to 35, whereas subtracting 10 would give 25.
  p.a.upgrading = 0.1f;
  p.a.upgrade_need = 20.0f;
  auto* order = new Development(kNullId);
  order->cost = 30.4f;
  p.a.developments.AddTail(order);
  EXPECT_FLOAT_EQ(p.a.GetProductionICInUse(), 30.4f);
  EXPECT_EQ(p.a.GetFreeIC(), 35);  // 15 spare reinforcement + 19.6 production, rounded
}

TEST(CountryQueries, ModelsAndColumns) {
  Country c(5);
  EXPECT_EQ(c.GetBestDivisionModel(4), 0);
  c.AddDivisionModel(4, 2);
  c.AddDivisionModel(4, 5);
  c.AddDivisionModel(4, 2);
  std::vector<int32_t> models;
  for (auto* n = c.division_models[4].GetHead(); n; n = n->next) models.push_back(n->value);
  // Model 0 is there from the start, the repeated 2 is not listed again, and the highest model
  // stands first.
  EXPECT_EQ(models, (std::vector<int32_t>{5, 2, 0}));
  EXPECT_EQ(c.GetBestDivisionModel(4), 5);
  // Scrapped models stay listed but are passed over, so the best falls from 5 to 2. Once 0 is
  // scrapped too the answer is -1, which is different from model 0.
  c.scrapped_division_models[4].AddTail(5);
  EXPECT_EQ(c.GetBestDivisionModel(4), 2);
  c.scrapped_division_models[4].AddTail(2);
  c.scrapped_division_models[4].AddTail(0);
  EXPECT_EQ(c.GetBestDivisionModel(4), -1);
  c.AddBrigadeModel(3, 1);
  EXPECT_EQ(c.GetBestBrigadeModel(3), 1);
  EXPECT_EQ(c.GetBestBrigadeModel(99), -1);

  struct Case {
    // One pointer type for the four functions. The lambdas fix the second argument where there is
    // one, and capture nothing so that they convert to it.
    int32_t (*column)(int32_t);
    int32_t argument;
    int32_t expected;
  } const cases[] = {
      {[](int32_t w) { return Country::GetWeatherColumn(w, true); }, 1, 2},
      {[](int32_t w) { return Country::GetWeatherColumn(w, true); }, 6, 5},
      {[](int32_t w) { return Country::GetWeatherColumn(w, false); }, 5, 17},
      {[](int32_t w) { return Country::GetWeatherColumn(w, true); }, 0, 45},
      {[](int32_t w) { return Country::GetWeatherColumn(w, false); }, 7, 45},
      {[](int32_t t) { return Country::GetTerrainColumn(t, true); }, 7, 13},
      {[](int32_t t) { return Country::GetTerrainColumn(t, false); }, 1, 27},
      {[](int32_t t) { return Country::GetTerrainColumn(t, true); }, 8, 45},
      {Country::GetTerrainColumn2, 3, 38},
      {Country::GetTerrainColumn2, 0, 45},
      {Country::GetWeatherColumn2, 6, 36},
      {Country::GetWeatherColumn2, -1, 45},
  };
  for (const Case& k : cases) EXPECT_EQ(k.column(k.argument), k.expected) << k.argument;
}


TEST(CountryQueries, DeletingATransportFleetDeletesItsCargoFirst) {
  // The units get their ids on being built and are found by them later, so the registries must
  // exist first and go last.
  InitIdRegistries(kNullId, 0);
  Scheduler scheduler;
  ScopedService service(TheScheduler, &scheduler);
  Pair p;
  auto fleet = std::make_unique<NavalUnit>(kNullId, &p.a);
  auto army = std::make_unique<LandUnit>(kNullId, &p.a);
  auto wing = std::make_unique<AirUnit>(kNullId, &p.a);
  p.a.units.AddTail(fleet.get());
  p.a.units.AddTail(army.get());
  p.a.units.AddTail(wing.get());
  fleet->carried.AddTail(army.get());
  fleet->carried.AddTail(wing.get());
  // Cargo is linked both ways, from the fleet to the unit and from the unit to the list that
  // carries it.
  army->aboard = &fleet->carried;
  wing->aboard = &fleet->carried;
  RecordingAgent listener({AIEventRouter::kArmyDeleted, AIEventRouter::kFleetDeleted, AIEventRouter::kAirDeleted});
  EXPECT_EQ(p.a.DeleteUnit(*fleet->GetTypedId()), 0);
  EXPECT_EQ(p.a.DeleteUnit(TypedId(4712, 999999)), 0);  // no such unit
  // The cargo goes before its carrier, the wing ahead of the army although the army was loaded
  // first.
  const std::vector<HeardNotice> expected = {{AIEventRouter::kAirDeleted, wing.get()},
                                             {AIEventRouter::kArmyDeleted, army.get()},
                                             {AIEventRouter::kFleetDeleted, fleet.get()}};
  EXPECT_EQ(listener.heard, expected);
  EXPECT_TRUE(p.a.units.IsEmpty());
  EXPECT_TRUE(fleet->carried.IsEmpty());
  // Deleting takes the units off the country and schedules their end without freeing them, which
  // is why the fleet can still be read here. DeleteUnit returns 0 even for an unknown id, so the
  // event count is the real evidence.
  EXPECT_EQ(scheduler.GetTotalCount(), 3u);  // one KILL each
  EXPECT_EQ(p.a.DeleteUnit(*fleet->GetTypedId()), 0);
  EXPECT_EQ(scheduler.GetTotalCount(), 3u);  // never twice
  // The scheduled events are thrown away unrun, and the units are then freed by their own
  // pointers.
  scheduler.Clear();
  fleet.reset();
  army.reset();
  wing.reset();
  DestroyIdRegistries();
}

}  // namespace
