// A convoy's needs and its day: the transports a route needs, what a day ships and where
// from, losses, its route from the server and its place in the owner's list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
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

// AsConvoy has to agree with dynamic_cast for a stranger, a convoy and null, and the area
// questions have to walk past the stranger at the head of A's list.
TEST_F(ConvoyWorld, OnlyTheConvoysOfAListAreTakenAsConvoys) {
  // A list of convoys may hold other registered things: they are passed over as a cast would.
  RegisteredObject stranger;
  A().convoys.AddHead(&stranger);
  Convoy& c = Make({10, 5, 4, 1}, 3);
  const RegisteredObject* entries[] = {&stranger, &c, nullptr};
  for (const RegisteredObject* e : entries) EXPECT_EQ(AsConvoy(e), dynamic_cast<const Convoy*>(e));
  EXPECT_EQ(AsConvoy(static_cast<RegisteredObject*>(&c)), &c);
  // The flag picks the end asked about: false for where a convoy starts, true for where it ends.
  // This one goes from 10 overseas to 1 at home. Without a country as third argument the convoys
  // of all owners count.
  EXPECT_TRUE(HasConvoyIn(overseas, false));
  EXPECT_TRUE(HasConvoyIn(home, true, &A()));
  EXPECT_FALSE(HasConvoyIn(home, false));
  EXPECT_FALSE(HasConvoyIn(puppetHome, true));
  EXPECT_FALSE(HasConvoyIn(overseas, false, &C()));
  // The stranger is a local object; left in the list, it would leave a dangling entry there once
  // the test returns.
  A().convoys.Remove(&stranger);
}

// The steps build on each other, and each row gives the answers after all changes so far. An
// answer kept from an earlier step and not renewed would show in the next row.
TEST_F(ConvoyWorld, WhereConvoysStartAndEndIsToldAfreshAfterEveryChange) {
  Convoy& c = Make({10, 4, 5, 2}, 0);
  // Hands the convoy its own event directly. The event names the convoy twice, as its receiver and
  // in its record.
  const auto send = [&c](uint16_t type, uint32_t value) {
    ConvoyEvent e(type, *c.GetTypedId());
    e.Record().convoy = *c.GetTypedId();
    e.Record().value = value;
    c.HandleEvent(&e);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    // In the order of the rows: a start overseas, a start in the puppet's home, an end at home, an
    // end overseas, then a start overseas by a convoy of A and by one of C.
    bool startsOverseas, startsPuppetHome, endsHome, endsOverseas, ofA, ofC;
  };
  const Step steps[] = {
      {"as made", [] {}, true, false, true, false, true, false},
      {"the start moves to the puppet's home", [&] { send(CKQEVT_CONVOY_SET_START, 12); }, false, true, true,
       false, false, false},
      {"the end moves overseas", [&] { send(CKQEVT_CONVOY_SET_END, 11); }, false, true, false, true, false,
       false},
      {"the puppet's home joins the area overseas",
       [&] {
         Province* p = GetProvince(12);
         // Membership is held on both sides, in the areas' lists and in the province's
         // area_object. All of it is changed before the border change is noted, so that no answer
         // is renewed from a half-moved province.
         puppetHome.RemoveProvince(p);
         overseas.AddProvince(p);
         p->area_object = &overseas;
         Province::NoteBorderChanged();
       },
       true, false, false, true, true, false},
      {"the convoy goes over to C's list",
       [&] {
         // Only the lists change. The convoy counts for C from here on because it stands in C's
         // list; nothing here touches its owner.
         A().convoys.Remove(&c);
         C().convoys.AddTail(&c);
       },
       true, false, false, true, false, true},
      {"it leaves C's list", [&] { C().convoys.Remove(&c); }, false, false, false, false, false, false},
      {"a new one of A",
       [&] {
         // This one runs from 2 at home to 10 overseas, so the only true answer is the end
         // overseas. The first convoy is in no list any more and counts nowhere.
         Make({2, 4, 5, 10}, 0);
       },
       false, false, false, true, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // All six questions are put after each step, so each has an earlier answer that could have
    // gone stale.
    EXPECT_EQ(HasConvoyIn(overseas, false), s.startsOverseas);
    EXPECT_EQ(HasConvoyIn(puppetHome, false), s.startsPuppetHome);
    EXPECT_EQ(HasConvoyIn(home, true), s.endsHome);
    EXPECT_EQ(HasConvoyIn(overseas, true), s.endsOverseas);
    EXPECT_EQ(HasConvoyIn(overseas, false, &A()), s.ofA);
    EXPECT_EQ(HasConvoyIn(overseas, false, &C()), s.ofC);
  }
}

TEST_F(ConvoyWorld, TheRouteAndItsEndsSetTheTransportsNeeded) {
  // Four provinces and no enemy at either end need 5 transports. As a supply convoy the same route
  // needs twice that, and the cargo becomes oil and supplies alone.
  Convoy& friendly = Make({10, 4, 5, 2}, 0);
  EXPECT_EQ(friendly.GetTransportsNeeded(), 5);
  friendly.MakeSupplyConvoy();
  EXPECT_EQ(friendly.GetTransportsNeeded(), 10);
  EXPECT_TRUE(friendly.oil && friendly.supplies);
  EXPECT_FALSE(friendly.metal || friendly.energy || friendly.rare_materials);

  // Both ends owned by an enemy, though A holds them: 5 x 1.5 x 1.5 = 11.25.
  Convoy& threatened = Make({10, 4, 5, 2}, 0);
  SetWar(kA, kB);
  // Only the owner changes and A stays the controller, so the factor of 1.5 for each end goes by
  // who owns it, given the war set above.
  GetProvince(10)->owner = &B();
  GetProvince(2)->owner = &B();
  EXPECT_EQ(threatened.GetTransportsNeeded(), 11);
  GetProvince(2)->owner = &A();
  // 7.5 gives 7: the fraction is dropped, not rounded.
  EXPECT_EQ(threatened.GetTransportsNeeded(), 7) << "one enemy end: 7.5";
}

TEST_F(ConvoyWorld, EnoughTransportsNeedsARouteAndBothEndsHeld) {
  // This route needs 5, so 5 transports are just enough and 4 are not.
  Convoy& c = Make({10, 4, 5, 2}, 5);
  EXPECT_TRUE(c.HasEnoughTransports());
  c.transports = 4;
  EXPECT_FALSE(c.HasEnoughTransports());
  c.transports = 5;
  GetProvince(2)->controller = &C();  // the puppet holds the end
  EXPECT_TRUE(c.HasEnoughTransports());
  // B is neither the convoy's owner nor its puppet, so its control of the end counts as the end
  // being lost.
  GetProvince(2)->controller = &B();
  EXPECT_FALSE(c.HasEnoughTransports());
  // The end is given back first, so that only the empty route can be the cause of the last
  // refusal.
  GetProvince(2)->controller = &A();
  c.route.RemoveAll();
  EXPECT_TRUE(c.HasNoRoute());
  EXPECT_FALSE(c.HasEnoughTransports());
}

TEST_F(ConvoyWorld, ADaysCapacityIsFiveAndTwoMorePerSpareTransport) {
  // The route needs 5. With 8 transports 3 are spare, which gives 5 + 2 x 3 = 11.
  for (const auto& [transports, shipped] : {std::pair{5, 5.0f}, std::pair{6, 7.0f}, std::pair{8, 11.0f}}) {
    SCOPED_TRACE(transports);
    Convoy& c = Make({10, 4, 5, 2}, transports);
    // Metal is left as the only cargo, so the whole capacity goes to it.
    c.oil = c.energy = c.rare_materials = 0;
    GetProvince(10)->metalpool = 100.0f;
    // Both pools are set anew in each round, because the deliveries of the round before would
    // still be in them.
    A().metal = 0.0f;
    c.DailyTransfer();
    EXPECT_FLOAT_EQ(A().metal, shipped) << "delivered home";
    EXPECT_FLOAT_EQ(GetProvince(10)->metalpool, 100.0f - shipped) << "taken from the province overseas";
    // Entry 2 is metal, both in the country's daily totals and in the convoy's last cargo.
    EXPECT_FLOAT_EQ(A().res_convoy_in[2], shipped);
    EXPECT_FLOAT_EQ(c.lastCargo[2], shipped);
    // The total adds up over transfers. Without this the second round would find 5 + 7 instead of
    // 7.
    A().res_convoy_in[2] = 0.0f;
  }
}

TEST_F(ConvoyWorld, APuppetKeepsAThousandOfEachResource) {
  // 25 transports to spare give 5 + 2 x 25 = 55. That is more than the 40 of metal above the
  // reserve, so the reserve sets the limit here and not the capacity.
  Convoy& c = Make({12, 6, 7, 2}, 30);  // capacity 55
  c.oil = c.energy = 0;
  // From the puppet's home the cargo comes out of the puppet country's own pools, not out of a
  // province's pool as it does overseas.
  C().metal = 1040.0f;
  C().rare_materials = 900.0f;
  c.DailyTransfer();
  EXPECT_FLOAT_EQ(C().metal, 1000.0f);
  EXPECT_FLOAT_EQ(C().rare_materials, 900.0f) << "below the reserve nothing goes";
  EXPECT_FLOAT_EQ(A().metal, 40.0f);
  EXPECT_FLOAT_EQ(C().res_convoy_out[2], 40.0f);
}

TEST_F(ConvoyWorld, ASupplyConvoyShipsNothingToAStockedHub) {
  // A supply convoy on this route needs 10, so 10 transports leave none spare.
  Convoy& c = Make({2, 4, 5, 10}, 10);  // capacity 5
  c.MakeSupplyConvoy();
  A().supplies = 100.0f;
  // With no oil to send, supplies are all that can move.
  A().oil = 0.0f;
  // The convoy's end, 10, is made the hub of its area; the stock that decides is the one there.
  overseas.hub = 10;
  GetProvince(10)->supply_delivered_today = 1.0f;  // a week's need: 7
  // The limit is 7 x 1 + 5 = 12. At 13 the hub is over it and nothing leaves A.
  GetProvince(10)->supplypool = 13.0f;             // more than 7 + 5
  c.DailyTransfer();
  EXPECT_FLOAT_EQ(A().supplies, 100.0f);
  // Now the hub is far below 12, so the full capacity of 5 goes: A falls from 100 to 95 and the
  // hub rises from 2 to 7.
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
  // More than the 2 escorts there are, so the count stops at 0 and does not turn negative. The one
  // transport lost leaves 2 of 3.
  losses.Record().escortsSunk = 5;
  losses.Record().transportLosses = 1;
  losses.Record().province = 4;
  c.HandleEvent(&losses);
  EXPECT_EQ(c.escorts, 0);
  EXPECT_EQ(c.transports, 2);
  // A loss also stamps the convoy with today's date, which the wanted escorts take into account
  // later.
  EXPECT_EQ(c.attack, GetGameDate());
  losses.Record().escortsSunk = 0xFFFFFFFF;  // a negative count sinks nothing
  losses.Record().transportLosses = 9;
  c.HandleEvent(&losses);
  // Taking away -1 would have raised the count from 0 to 1.
  EXPECT_EQ(c.escorts, 0);
  EXPECT_EQ(c.transports, 0);
  // The request for a new route is queued by the losses, so it is not among the delivered events
  // until the queue runs.
  RunQueued();
  bool asked = false;
  // The id at offset 14 of the delivered event tells whose route is asked for; a request for
  // another convoy does not count.
  for (const Delivered& d : delivered) asked = asked || (d.type == CKQEVT_CONVOY_REQ_PATH && d.Id(14) == *c.GetTypedId());
  EXPECT_TRUE(asked) << "the route is searched again";
}

TEST_F(ConvoyWorld, ARouteTakesNoMoreIdsThanItsEventCarries) {
  Convoy& c = Make({10, 2}, 0);
  const uint16_t ids[] = {10, 4, 5};
  ConvoyPathEvent path(*c.GetTypedId(), 1, ids);
  c.HandleEvent(&path);
  EXPECT_EQ(c.route.GetCount(), 3u);
  // The record was made for three ids. The count in it has to be held to what the event really
  // carries, or the loop would read on past the third id.
  path.Record().provinceCount = 400;  // claims more than it holds
  c.HandleEvent(&path);
  EXPECT_EQ(c.route.GetCount(), 3u);
  EXPECT_TRUE(c.RouteContains(5));
  // An event without ids is an answer too: it empties the route and does not leave the old one
  // standing.
  ConvoyPathEvent none(*c.GetTypedId(), 1, std::span<const uint16_t>{});
  c.HandleEvent(&none);
  EXPECT_TRUE(c.HasNoRoute());
  EXPECT_FALSE(c.HasEnoughTransports());
}

TEST_F(ConvoyWorld, TheConvoysOwnEventsChangeItAndTheOwnersPools) {
  Convoy& first = Make({10, 2}, 0);
  Convoy& second = Make({11, 2}, 0);
  // The steps take 3 escorts and give 1 back: the pool goes 4.5, 1.5, 2.5, and the convoy 0, 3, 2.
  A().escorts = 4.5f;
  struct Step {
    uint16_t type;
    uint32_t value;
  } steps[] = {{CKQEVT_ADD_ESCORTS, 3}, {CKQEVT_REM_ESCORTS, 1}, {CKQEVT_CONVOY_TOGGLE_METAL, 0},
               {CKQEVT_CONVOY_ADD_WAYPOINT, 6}, {CKQEVT_CONVOY_SET_END, 11}, {CKQEVT_PRIO_CONVOY, 0}};
  // The order counts: the escort given back has to have been added before. Each event goes
  // straight into HandleEvent.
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
  // `second` was made later and stood behind `first`, so being at the head shows the move.
  EXPECT_EQ(A().convoys.GetHead()->value, &second) << "the priority moves it to the front";
  EXPECT_EQ(A().convoys.GetTail()->value, &first);
  // A change that comes from a client is none of the convoy's business.
  ConvoyEvent forged(CKQEVT_ADD_ESCORTS, *second.GetTypedId());
  forged.Record().convoy = *second.GetTypedId();
  forged.Record().value = 1;
  // The pool still holds 2.5, enough for one more escort, so the count stays at 2 because of the
  // sender and not for want of ships. This event goes through Process, unlike the steps above.
  forged.fromPlayer = 2;
  forged.Process();
  EXPECT_EQ(second.escorts, 2);
}

TEST_F(ConvoyWorld, TheEscortsDefendEachProvinceOfTheRoute) {
  Convoy& c = Make({10, 4, 5, 2}, 5);
  c.escorts = 8;
  TheGlobals->combatValues[39] = 0.5f;
  // 8 x 5 = 40 spread over 4 provinces is 10, and the factor of 0.5 makes it 5.
  EXPECT_FLOAT_EQ(c.GetDefenceValue(), 8.0f * 5.0f / 4.0f * 0.5f);
  c.route.RemoveAll();
  // An empty route counts as one province, so nothing is divided by zero: 40 x 0.5 = 20.
  EXPECT_FLOAT_EQ(c.GetDefenceValue(), 20.0f);
}

TEST_F(ConvoyWorld, TheComputerSizesAConvoyByWhatItCarriesAndItsDanger) {
  Convoy& resources = Make({10, 4, 5, 2}, 0);  // needs 5
  GetProvince(10)->base_metal = 6;
  GetProvince(10)->metalpool = 20.0f;
  // Has to come before the wanted transports are worked out, since it fills sourceProduction from
  // the province at the start.
  resources.UpdateSourceProduction();
  EXPECT_FLOAT_EQ(resources.sourceProduction.metal, 6.0f);
  // c = 26: d = 8, and (8 / 2 + 1) more than the route needs.
  resources.ComputeWantedTransports();
  // The route's 5 and 8 / 2 + 1 = 5 on top make 10.
  EXPECT_EQ(resources.wantedTransports, 10);
  resources.transports = 7;
  resources.ComputeWantedTransports();
  // The transports already there enter the sum: with 7 instead of 0 the answer rises from 10 to
  // 11.
  EXPECT_EQ(resources.wantedTransports, 11);

  Convoy& supply = Make({2, 4, 5, 10}, 0);  // needs 10
  supply.MakeSupplyConvoy();
  overseas.hub = 10;
  // A week's need is 7 x 3 = 21. With 1 in the pool, 20 are missing.
  GetProvince(10)->supply_delivered_today = 3.0f;
  GetProvince(10)->supplypool = 1.0f;
  supply.ComputeWantedTransports();
  EXPECT_EQ(supply.wantedTransports, 13) << "a shortfall of 20 at the hub";

  // Escorts only at war: half the transports and one, more when short, large or just hit.
  resources.transports = 12;
  resources.ComputeWantedEscorts();
  EXPECT_EQ(resources.wantedEscorts, 0);
  SetWar(kA, kB);
  // The country's at-war flag is brought up to date after the relation has changed and before the
  // escorts are asked for again.
  A().relations.UpdateAtWarFlag();
  resources.ComputeWantedEscorts();
  // 12 transports give 12 / 2 + 1 = 7, and the additions bring it to 11.
  EXPECT_EQ(resources.wantedEscorts, 6 + 1 + 4) << "a zero date is long ago";
  resources.attack = GetGameDate();
  resources.transports = 4;
  resources.ComputeWantedEscorts();
  // 4 / 2 + 1 = 3, and the additions now come to 7, so 10 in all: the convoy is one short of the 5
  // it needs and was hit today.
  EXPECT_EQ(resources.wantedEscorts, 2 + 1 + 3 + 2 + 1 + 1);
}

}  // namespace

// Land on the route does not block it, whoever owns it; a river held by a country that A may not
// enter does. The steps build on each other and change now the route, now the sea, so an answer
// kept by the convoy has to notice both.
TEST_F(ConvoyWorld, ABlockedRouteIsToldAfreshWhenTheRouteOrTheSeaChanges) {
  // 8 is B's land beside the sea until it turns into a river; 10's port lies on 4.
  Province& eight = *GetProvince(8);
  eight.owner = eight.controller = &B();
  GetProvince(10)->port_sea_zone = 4;
  Convoy& c = Make({10, 4, 8, 5, 2}, 0);
  const auto resetRoute = [&c](std::initializer_list<uint32_t> ids) {
    // The route's list is edited directly, with no event to the convoy, so the convoy itself has
    // to see that its route is another one.
    c.route.RemoveAll();
    for (uint32_t id : ids) c.route.AddTail(id);
  };
  const auto setTerrain = [](uint32_t id, int32_t terrain) {
    // The terrain is written first and the change noted after it, so that whoever asks next reads
    // the new terrain.
    GetProvince(id)->terrain = terrain;
    Province::NoteSeaLayoutChanged();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool blocked;
  };
  // The route is put back to 10, 4, 8, 5, 2 by inserting 8 after the second entry. In the last
  // step the third entry, again 8, is taken out, which leaves 10, 4, 2.
  const Step steps[] = {
      {"open sea and B's land", [] {}, false},
      {"B's land turned river", [&] { setTerrain(8, kTerrainRiver); }, true},
      {"a route around it",
       [&] {
         // The river stays as it is; leaving it out of the route is enough to open the way.
         resetRoute({10, 4, 5, 2});
       },
       false},
      {"the river on the route again", [&] { c.route.InsertAfter(8, c.route.GetHead()->next); }, true},
      {"the river land again", [&] { setTerrain(8, 0); }, false},
      {"the start's port sea turned land", [&] { setTerrain(4, 0); }, true},
      {"the port sea open again", [&] { setTerrain(4, kTerrainOcean); }, false},
      {"a shorter route through the river",
       [&] {
         // Route and terrain both change before the next question, so noticing only one of them
         // would not do.
         resetRoute({10, 4, 8, 2});
         setTerrain(8, kTerrainRiver);
       },
       true},
      {"the river taken off it", [&] { c.route.RemoveNode(c.route.GetHead()->next->next); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    // The second question may be answered from what the first one kept, and the two must agree.
    for (int ask = 0; ask < 2; ++ask)
      EXPECT_EQ(c.IsRouteBlocked(), step.blocked) << step.what << ", ask " << ask;
  }
  // Undoes what the test wrote into the provinces, with the land restored through the lambda so
  // that the change is noted.
  setTerrain(8, 0);
  eight.owner = eight.controller = nullptr;
  GetProvince(10)->port_sea_zone = 0;
}

namespace {

// A's convoy from 1500 to 1501 through the North Sea, the Mediterranean, the Bosporus (397), the
// Black Sea and a river, with the straits' guards and the sea regions of the whole map. 1502's
// port lies on land, 1503's on the Baltic.
class ConvoyStraits : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The base world's provinces are replaced by the whole map, since the guards and seas used
    // here have ids up to 1605.
    DestroyProvinceArray();
    CreateProvinceArray();
    // Pairs of province and sea region: 106 is the North Sea, 97 the Mediterranean, 95 the Black
    // Sea with the Bosporus, 96 the Baltic.
    const std::pair<uint32_t, int32_t> seas[] = {{1600, 106}, {1601, 106}, {1602, 97}, {397, 95},
                                                 {1603, 95},  {290, 96},   {1605, 96}};
    for (const auto& [id, region] : seas) {
      GetProvince(id)->terrain = kTerrainOcean;
      GetProvince(id)->region = region;
    }
    // The river shares the Black Sea's region but is not open sea, so who holds it matters as well
    // as the straits.
    GetProvince(1604)->terrain = kTerrainRiver;
    GetProvince(1604)->region = 95;
    GetProvince(1500)->port_sea_zone = 1600;
    GetProvince(1502)->port_sea_zone = 1501;
    GetProvince(1503)->port_sea_zone = 1605;
    // Noted once, after the last terrain, region and port is written and before the convoy exists.
    Province::NoteSeaLayoutChanged();
    convoy = std::make_unique<Convoy>(kA, 1500, 1501);
    SetRoute({1500, 1600, 1601, 1602, 397, 1603, 1604, 1501});
  }
  void TearDown() override {
    // The convoy goes first, while its owner and the provinces still exist. The sea change is
    // noted because this map ends here.
    convoy.reset();
    Province::NoteSeaLayoutChanged();
    RequestWorld::TearDown();
  }
  void SetRoute(std::initializer_list<uint32_t> ids) {
    convoy->route.RemoveAll();
    for (uint32_t id : ids) convoy->route.AddTail(id);
  }
  void SetWar(uint32_t a, uint32_t b, uint8_t war) {
    // Each country has its own record of the other, so war and peace are written on both sides.
    countries[a]->relations.Get(b).war = war;
    countries[b]->relations.Get(a).war = war;
  }
  static void SetLayout(uint32_t id, int32_t terrain, int32_t region) {
    GetProvince(id)->terrain = terrain;
    GetProvince(id)->region = region;
    Province::NoteSeaLayoutChanged();
  }
  // The route's walk as the owner's movement rules and the sea passages answer it today.
  bool AskedOfEveryProvince() const {
    // The yardstick for the convoy's own answer: it keeps nothing between calls and asks about
    // each sea province in turn.
    const Country* owner = convoy->GetOwner();
    const Province* start = convoy->GetStartProvinceRecord();
    // Zero stands for no port sea, when the start does not exist or has no sea zone.
    const uint32_t portSea =
        start && start->port_sea_zone > 0 ? static_cast<uint32_t>(start->port_sea_zone) : 0;
    for (const ListNode<uint32_t>* n = convoy->route.GetHead(); n; n = n->next) {
      const Province* p = GetProvince(n->value);
      // Land and ids without a province are passed over, so the ports at both ends never block. An
      // empty route is therefore open.
      if (!p || !p->IsSea()) continue;
      // Both must hold: the owner may enter the province, and the passages let it sail between
      // there and the port sea.
      if (!owner->CanEnterProvince(p, 0) || !p->CanSailBetween(owner, portSea)) return true;
    }
    return false;
  }

  // Owned by the fixture; it is not put into A's list of convoys.
  std::unique_ptr<Convoy> convoy;
};

// The convoy keeps what it need not ask again of its route's seas: its answer stays that of
// every province asked, as the straits' guards change hands, make war and peace or give access,
// the river changes hands, the port sea moves into another region, the start moves to other
// ports, the route changes and the river turns open sea and back.
TEST_F(ConvoyStraits, ABlockedRouteIsAskedAfreshOfTheStraitsTheRiverAndThePortSea) {
  Province& river = *GetProvince(1604);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool blocked;
  };
  const Step steps[] = {
      {"no guards, the river held by none", [] {}, false},
      {"the Mediterranean's guards go to B at war with A",
       [&] {
         // Nothing is noted for a new controller or relation, unlike a change of layout. The
         // convoy has to read the guards and the relations anew at each question.
         for (uint32_t guard : {348u, 900u}) GetProvince(guard)->controller = &B();
         SetWar(kA, kB, 1);
       },
       true},
      {"peace", [&] { SetWar(kA, kB, 0); }, false},
      {"the Bosporus's guard goes to B, who gives no access", [&] { GetProvince(409)->controller = &B(); },
       true},
      {"B lets A's units pass", [&] { B().relations.Get(kA).coBelligerent = 1; }, false},
      {"B takes the river", [&] { river.owner = river.controller = &B(); }, true},
      {"A has access to B", [&] { A().relations.Get(kB).SetAccess(1); }, false},
      {"a route on the North Sea alone",
       [&] {
         // Off the straits and the river, the guards' holders no longer matter. That is why C can
         // take the Bosporus's guard in the next step without closing the route.
         SetRoute({1500, 1600, 1601, 1501});
       },
       false},
      {"the Bosporus's guard goes to C, who gives no access", [&] { GetProvince(409)->controller = &C(); },
       false},
      // Only the port sea's own region reads the Bosporus here.
      {"the port sea lies in the Black Sea", [&] { SetLayout(1600, kTerrainOcean, 95); }, true},
      {"C lets A's units pass", [&] { C().relations.Get(kA).coBelligerent = 1; }, false},
      {"a route within the Black Sea through the Bosporus",
       [&] {
         // 1600 has been in region 95 since the layout step and stays there, so port sea and route
         // lie in one region and only 397 itself is left to depend on the guard.
         SetRoute({1500, 1600, 397, 1603, 1501});
       },
       false},
      // Only the Bosporus's own entry reads its guard here.
      {"C takes its access back", [&] { C().relations.Get(kA).coBelligerent = 0; }, true},
      {"C lets A's units pass again", [&] { C().relations.Get(kA).coBelligerent = 1; }, false},
      {"the Baltic's guard goes to B at war with A",
       [&] {
         // No part of the route touches the Baltic yet, so this shows only once the start moves to
         // 1503, whose port sea is 1605. The war lasts to the end of the steps.
         GetProvince(294)->controller = &B();
         SetWar(kA, kB, 1);
       },
       false},
      {"the start moves to a port on the Baltic", [&] { convoy->start_province = 1503; }, true},
      {"the start moves back", [&] { convoy->start_province = 1500; }, false},
      {"the start moves to a port on land", [&] { convoy->start_province = 1502; }, true},
      {"the start moves back again", [&] { convoy->start_province = 1500; }, false},
      {"a route through the Baltic",
       [&] {
         SetRoute({1500, 1600, 290, 1605, 1501});
       },
       true},
      {"a route by the river",
       [&] {
         // The river is still B's and the two are at war, yet A's access from an earlier step lets
         // it through until it is withdrawn.
         SetRoute({1500, 1600, 1604, 1501});
       },
       false},
      {"A loses its access to B", [&] { A().relations.Get(kB).SetAccess(0); }, true},
      {"the river turned open sea", [&] { SetLayout(1604, kTerrainOcean, 95); }, false},
      {"the open sea turned river again", [&] { SetLayout(1604, kTerrainRiver, 95); }, true},
  };
  for (const Step& step : steps) {
    step.change();
    // The yardstick is checked against the table first. If this line holds and the next fails, the
    // fault lies in what the convoy keeps.
    EXPECT_EQ(AskedOfEveryProvince(), step.blocked) << step.what;
    for (int ask = 0; ask < 2; ++ask)
      EXPECT_EQ(convoy->IsRouteBlocked(), step.blocked) << step.what << ", ask " << ask;
  }
}

}  // namespace
