// A convoy's needs and its day: the transports a route needs, what a day ships and where
// from, losses, its route from the server and its place in the owner's list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/Convoy.h"
#include "rules/ConvoyWorld.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

TEST_F(ConvoyWorld, OnlyTheConvoysOfAListAreTakenAsConvoys) {
  // A list of convoys may hold other registered things: they are passed over as a cast would.
  RegisteredObject stranger;
  A().convoys.AddHead(&stranger);
  Convoy& c = Make({10, 5, 4, 1}, 3);
  const RegisteredObject* entries[] = {&stranger, &c, nullptr};
  for (const RegisteredObject* e : entries) EXPECT_EQ(AsConvoy(e), dynamic_cast<const Convoy*>(e));
  EXPECT_EQ(AsConvoy(static_cast<RegisteredObject*>(&c)), &c);
  EXPECT_TRUE(HasConvoyIn(overseas, false));
  EXPECT_TRUE(HasConvoyIn(home, true, &A()));
  EXPECT_FALSE(HasConvoyIn(home, false));
  EXPECT_FALSE(HasConvoyIn(puppetHome, true));
  EXPECT_FALSE(HasConvoyIn(overseas, false, &C()));
  A().convoys.Remove(&stranger);
}

TEST_F(ConvoyWorld, TheRouteAndItsEndsSetTheTransportsNeeded) {
  Convoy& friendly = Make({10, 4, 5, 2}, 0);
  EXPECT_EQ(friendly.GetTransportsNeeded(), 5);
  friendly.MakeSupplyConvoy();
  EXPECT_EQ(friendly.GetTransportsNeeded(), 10);
  EXPECT_TRUE(friendly.oil && friendly.supplies);
  EXPECT_FALSE(friendly.metal || friendly.energy || friendly.rare_materials);

  // Both ends owned by an enemy, though A holds them: 5 x 1.5 x 1.5 = 11.25.
  Convoy& threatened = Make({10, 4, 5, 2}, 0);
  SetWar(kA, kB);
  GetProvince(10)->owner = &B();
  GetProvince(2)->owner = &B();
  EXPECT_EQ(threatened.GetTransportsNeeded(), 11);
  GetProvince(2)->owner = &A();
  EXPECT_EQ(threatened.GetTransportsNeeded(), 7) << "one enemy end: 7.5";
}

TEST_F(ConvoyWorld, EnoughTransportsNeedsARouteAndBothEndsHeld) {
  Convoy& c = Make({10, 4, 5, 2}, 5);
  EXPECT_TRUE(c.HasEnoughTransports());
  c.transports = 4;
  EXPECT_FALSE(c.HasEnoughTransports());
  c.transports = 5;
  GetProvince(2)->controller = &C();  // the puppet holds the end
  EXPECT_TRUE(c.HasEnoughTransports());
  GetProvince(2)->controller = &B();
  EXPECT_FALSE(c.HasEnoughTransports());
  GetProvince(2)->controller = &A();
  c.route.RemoveAll();
  EXPECT_TRUE(c.HasNoRoute());
  EXPECT_FALSE(c.HasEnoughTransports());
}

TEST_F(ConvoyWorld, ADaysCapacityIsFiveAndTwoMorePerSpareTransport) {
  for (const auto& [transports, shipped] : {std::pair{5, 5.0f}, std::pair{6, 7.0f}, std::pair{8, 11.0f}}) {
    SCOPED_TRACE(transports);
    Convoy& c = Make({10, 4, 5, 2}, transports);
    c.oil = c.energy = c.rare_materials = 0;
    GetProvince(10)->metalpool = 100.0f;
    A().metal = 0.0f;
    c.DailyTransfer();
    EXPECT_FLOAT_EQ(A().metal, shipped) << "delivered home";
    EXPECT_FLOAT_EQ(GetProvince(10)->metalpool, 100.0f - shipped) << "taken from the province overseas";
    EXPECT_FLOAT_EQ(A().res_convoy_in[2], shipped);
    EXPECT_FLOAT_EQ(c.lastCargo[2], shipped);
    A().res_convoy_in[2] = 0.0f;
  }
}

TEST_F(ConvoyWorld, APuppetKeepsAThousandOfEachResource) {
  Convoy& c = Make({12, 6, 7, 2}, 30);  // capacity 55
  c.oil = c.energy = 0;
  C().metal = 1040.0f;
  C().rare_materials = 900.0f;
  c.DailyTransfer();
  EXPECT_FLOAT_EQ(C().metal, 1000.0f);
  EXPECT_FLOAT_EQ(C().rare_materials, 900.0f) << "below the reserve nothing goes";
  EXPECT_FLOAT_EQ(A().metal, 40.0f);
  EXPECT_FLOAT_EQ(C().res_convoy_out[2], 40.0f);
}

TEST_F(ConvoyWorld, ASupplyConvoyShipsNothingToAStockedHub) {
  Convoy& c = Make({2, 4, 5, 10}, 10);  // capacity 5
  c.MakeSupplyConvoy();
  A().supplies = 100.0f;
  A().oil = 0.0f;
  overseas.hub = 10;
  GetProvince(10)->supply_delivered_today = 1.0f;  // a week's need: 7
  GetProvince(10)->supplypool = 13.0f;             // more than 7 + 5
  c.DailyTransfer();
  EXPECT_FLOAT_EQ(A().supplies, 100.0f);
  GetProvince(10)->supplypool = 2.0f;
  c.DailyTransfer();
  EXPECT_FLOAT_EQ(A().supplies, 95.0f);
  EXPECT_FLOAT_EQ(GetProvince(10)->supplypool, 7.0f);
}

TEST_F(ConvoyWorld, LossesSinkNoMoreThanTheConvoyHas) {
  Convoy& c = Make({10, 4, 5, 2}, 3);
  c.escorts = 2;
  ConvoyLossesEvent losses(CKQEVT_CONVOY_LOSSES, *c.GetTypedId());
  losses.Record().convoy = Opaque6::From(*c.GetTypedId());
  losses.Record().escortsSunk = 5;
  losses.Record().transportLosses = 1;
  losses.Record().province = 4;
  c.HandleEvent(&losses);
  EXPECT_EQ(c.escorts, 0);
  EXPECT_EQ(c.transports, 2);
  EXPECT_EQ(c.attack, GetGameDate());
  losses.Record().escortsSunk = 0xFFFFFFFF;  // a negative count sinks nothing
  losses.Record().transportLosses = 9;
  c.HandleEvent(&losses);
  EXPECT_EQ(c.escorts, 0);
  EXPECT_EQ(c.transports, 0);
  RunQueued();
  bool asked = false;
  for (const Delivered& d : delivered) asked = asked || (d.type == CKQEVT_CONVOY_REQ_PATH && d.Id(14) == *c.GetTypedId());
  EXPECT_TRUE(asked) << "the route is searched again";
}

TEST_F(ConvoyWorld, ARouteTakesNoMoreIdsThanItsEventCarries) {
  Convoy& c = Make({10, 2}, 0);
  const uint16_t ids[] = {10, 4, 5};
  ConvoyPathEvent path(*c.GetTypedId(), 1, ids);
  c.HandleEvent(&path);
  EXPECT_EQ(c.route.GetCount(), 3u);
  path.Record().provinceCount = 400;  // claims more than it holds
  c.HandleEvent(&path);
  EXPECT_EQ(c.route.GetCount(), 3u);
  EXPECT_TRUE(c.RouteContains(5));
  ConvoyPathEvent none(*c.GetTypedId(), 1, std::span<const uint16_t>{});
  c.HandleEvent(&none);
  EXPECT_TRUE(c.HasNoRoute());
  EXPECT_FALSE(c.HasEnoughTransports());
}

TEST_F(ConvoyWorld, TheConvoysOwnEventsChangeItAndTheOwnersPools) {
  Convoy& first = Make({10, 2}, 0);
  Convoy& second = Make({11, 2}, 0);
  A().escorts = 4.5f;
  struct Step {
    uint16_t type;
    uint32_t value;
  } steps[] = {{CKQEVT_ADD_ESCORTS, 3}, {CKQEVT_REM_ESCORTS, 1}, {CKQEVT_CONVOY_TOGGLE_METAL, 0},
               {CKQEVT_CONVOY_ADD_WAYPOINT, 6}, {CKQEVT_CONVOY_SET_END, 11}, {CKQEVT_PRIO_CONVOY, 0}};
  for (const Step& s : steps) {
    ConvoyEvent e(s.type, *second.GetTypedId());
    e.Record().convoy = *second.GetTypedId();
    e.Record().value = s.value;
    second.HandleEvent(&e);
  }
  EXPECT_EQ(second.escorts, 2);
  EXPECT_FLOAT_EQ(A().escorts, 2.5f);
  EXPECT_EQ(second.metal, 0);
  EXPECT_TRUE(second.waypoints.Contains(6u));
  EXPECT_EQ(second.GetEndProvince(), 11u);
  EXPECT_EQ(A().convoys.GetHead()->value, &second) << "the priority moves it to the front";
  EXPECT_EQ(A().convoys.GetTail()->value, &first);
  // A change that comes from a client is none of the convoy's business.
  ConvoyEvent forged(CKQEVT_ADD_ESCORTS, *second.GetTypedId());
  forged.Record().convoy = *second.GetTypedId();
  forged.Record().value = 1;
  forged.fromPlayer = 2;
  forged.Process();
  EXPECT_EQ(second.escorts, 2);
}

TEST_F(ConvoyWorld, TheEscortsDefendEachProvinceOfTheRoute) {
  Convoy& c = Make({10, 4, 5, 2}, 5);
  c.escorts = 8;
  TheGlobals->combatValues[39] = 0.5f;
  EXPECT_FLOAT_EQ(c.GetDefenceValue(), 8.0f * 5.0f / 4.0f * 0.5f);
  c.route.RemoveAll();
  EXPECT_FLOAT_EQ(c.GetDefenceValue(), 20.0f);
}

TEST_F(ConvoyWorld, TheComputerSizesAConvoyByWhatItCarriesAndItsDanger) {
  Convoy& resources = Make({10, 4, 5, 2}, 0);  // needs 5
  GetProvince(10)->base_metal = 6;
  GetProvince(10)->metalpool = 20.0f;
  resources.UpdateSourceProduction();
  EXPECT_FLOAT_EQ(resources.sourceProduction.metal, 6.0f);
  // c = 26: d = 8, and (8 / 2 + 1) more than the route needs.
  resources.ComputeWantedTransports();
  EXPECT_EQ(resources.wantedTransports, 10);
  resources.transports = 7;
  resources.ComputeWantedTransports();
  EXPECT_EQ(resources.wantedTransports, 11);

  Convoy& supply = Make({2, 4, 5, 10}, 0);  // needs 10
  supply.MakeSupplyConvoy();
  overseas.hub = 10;
  GetProvince(10)->supply_delivered_today = 3.0f;
  GetProvince(10)->supplypool = 1.0f;
  supply.ComputeWantedTransports();
  EXPECT_EQ(supply.wantedTransports, 13) << "a shortfall of 20 at the hub";

  // Escorts only at war: half the transports and one, more when short, large or just hit.
  resources.transports = 12;
  resources.ComputeWantedEscorts();
  EXPECT_EQ(resources.wantedEscorts, 0);
  SetWar(kA, kB);
  A().relations.UpdateAtWarFlag();
  resources.ComputeWantedEscorts();
  EXPECT_EQ(resources.wantedEscorts, 6 + 1 + 4) << "a zero date is long ago";
  resources.attack = GetGameDate();
  resources.transports = 4;
  resources.ComputeWantedEscorts();
  EXPECT_EQ(resources.wantedEscorts, 2 + 1 + 3 + 2 + 1 + 1);
}

}  // namespace

TEST_F(ConvoyWorld, ABlockedRouteIsToldAfreshWhenTheRouteOrTheSeaChanges) {
  // 8 is B's land beside the sea until it turns into a river; 10's port lies on 4.
  Province& eight = *GetProvince(8);
  eight.owner = eight.controller = &B();
  GetProvince(10)->port_sea_zone = 4;
  Convoy& c = Make({10, 4, 8, 5, 2}, 0);
  const auto resetRoute = [&c](std::initializer_list<uint32_t> ids) {
    c.route.RemoveAll();
    for (uint32_t id : ids) c.route.AddTail(id);
  };
  const auto setTerrain = [](uint32_t id, int32_t terrain) {
    GetProvince(id)->terrain = terrain;
    Province::NoteSeaLayoutChanged();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool blocked;
  };
  const Step steps[] = {
      {"open sea and B's land", [] {}, false},
      {"B's land turned river", [&] { setTerrain(8, kTerrainRiver); }, true},
      {"a route around it",
       [&] {
         resetRoute({10, 4, 5, 2});
       },
       false},
      {"the river on the route again", [&] { c.route.InsertAfter(8, c.route.GetHead()->next); }, true},
      {"the river land again", [&] { setTerrain(8, 0); }, false},
      {"the start's port sea turned land", [&] { setTerrain(4, 0); }, true},
      {"the port sea open again", [&] { setTerrain(4, kTerrainOcean); }, false},
      {"a shorter route through the river",
       [&] {
         resetRoute({10, 4, 8, 2});
         setTerrain(8, kTerrainRiver);
       },
       true},
      {"the river taken off it", [&] { c.route.RemoveNode(c.route.GetHead()->next->next); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    for (int ask = 0; ask < 2; ++ask)
      EXPECT_EQ(c.IsRouteBlocked(), step.blocked) << step.what << ", ask " << ask;
  }
  setTerrain(8, 0);
  eight.owner = eight.controller = nullptr;
  GetProvince(10)->port_sea_zone = 0;
}
