// The Admiral of a computer-run country: its tick chains, fleet roles and sizes, the ships it
// moves between fleets, when its side leaves a sea battle, wolfpack missions, patrol targets,
// and the anti-submarine patrol plans it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "ai/agents/KeptListValues.h"
#include "ai/plans/NavalAswPlan.h"
#include "core/OwningList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/RequestHelpers.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "world/Geography.h"
#include "world/PathSearch.h"
#include "world/PortMarker.h"

namespace {

// Runs the Admiral of a computer-run country on a small map and compares its choices with fixed
// results, and often also with a plain walk written in the test. Fleet builds units straight onto
// an owner's list, and ReceiveFleet hands them to the Admiral. Many tests are tables of steps:
// each changes one piece of state and asks the Admiral again, so that an answer kept from an
// earlier look would show. Such steps build on one another, so moving or dropping one changes what
// the later ones mean.
constexpr int32_t kSeaArea = 450;
constexpr int32_t kOtherSeaArea = 451;

// The computer is country 4 and the player country 6; the tests use these numbers directly for
// relations, convoy lists and table slots. State that a test writes into provinces or areas must
// fit what TearDown clears, or the test has to put it back itself.
class AdmiralTest : public ThreeCountryMap {
 protected:
  // Seas 10, 11 and 12 (area 450) off the computer's naval base 1 and the player's 5; sea 13
  // (area 451) beyond 12.
  void AddToMap() override {
    // The seas lie in a row at y 300, sea 10 at x 1000 and sea 13 at x 1300. The area is recorded
    // twice, in the province's field and in the area's list, so a test that moves a sea to another
    // area must change both.
    for (uint32_t id : {10u, 11u, 12u, 13u}) {
      Province* p = GetProvince(id);
      p->terrain = kTerrainOcean;
      p->area = id == 13 ? kOtherSeaArea : kSeaArea;
      p->army_point.x = p->city_point.x = static_cast<int32_t>(id) * 100;
      p->army_point.y = p->city_point.y = 300;
      AreaProvinces[p->area].AddTail(p);
    }
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 10}, {10, 11}, {11, 12}, {12, 13}, {5, 12}})
      Connect(a, b);
    GetProvince(1)->CreatePort();
    GetProvince(1)->port_sea_zone = 10;
    qortest::SetBuilding(1, kNavalBase, 1.0f);
  }
  void TearDown() override {
    // The area lists are emptied before the base class takes the map down, so no area keeps an
    // entry for a sea of this test. This also covers tests that moved sea 13 between the two
    // areas.
    for (int32_t area : {kSeaArea, kOtherSeaArea}) AreaProvinces[area].RemoveAll();
    ThreeCountryMap::TearDown();
  }
  Admiral* TheAdmiral() { return king->GetAdmiral(); }
  // The player's province 5 made a port on sea 12 with a fleet in it; the computer's battleship
  // on sea 12, given to the Admiral.
  NavalUnit* BattleshipOffThePlayersPort() {
    // The battleship lies on the very sea the port opens to, so the port is within its reach, and
    // what decides a strike in the tests is who holds the port and who is at war.
    NavalUnit* own = Fleet(computer, 12, {kBattleship});
    EXPECT_TRUE(TheAdmiral()->ReceiveFleet(own));
    Province* port = GetProvince(5);
    port->CreatePort();
    port->port_sea_zone = 12;
    Fleet(player, 5, {kDestroyer});
    return own;
  }
  void AtWar(bool war = true) {
    // War is kept in each country's relation to the other, so both sides are written. The at-war
    // flag is a separate summary and has to be brought up to date for both after such a direct
    // write.
    computer->relations.Get(6).war = player->relations.Get(4).war = war ? 1 : 0;
    computer->relations.UpdateAtWarFlag();
    player->relations.UpdateAtWarFlag();
  }

  // A fleet of the owner in the province, one ship per type; each ship has the sea attack and
  // is fit (organisation 50 of 50, full strength).
  NavalUnit* Fleet(Country* owner, uint32_t province, std::vector<int32_t> types, float seaAttack = 10.0f,
                   float distance = 1.0f) {
    // Nothing here hands the fleet to the Admiral; a test does so with ReceiveFleet, after setting
    // whatever decides the fleet's role, such as an anti-submarine mission.
    auto* fleet = new NavalUnit(NewTypedId(), owner);
    for (int32_t type : types) {
      auto* ship = new Ship(NewTypedId(), owner);
      ship->type = type;
      ship->seaattack = seaAttack;
      ship->seadefence = 5.0f;
      ship->defaultorganisation = ship->organisation = 50.0f;
      ship->distance = distance;
      // The link between ship and fleet has two ends, the ship's unit pointer and the fleet's
      // division list, and both are set by hand here.
      ship->unit = fleet;
      fleet->divisions.AddTail(ship);
    }
    fleet->PlaceIn(province);
    // The owner's list holds the bare pointer. A test that needs the sea clear for its next case
    // must take the fleet off this list before deleting it.
    owner->units.AddTail(fleet);
    return fleet;
  }
  // The admiral's ticks waiting in the scheduler: their parameters.
  std::vector<int> PendingTicks() {
    std::vector<int> params;
    const TypedId id = *TheAdmiral()->GetTypedId();
    // Ticks of the Admiral's subordinates and of other agents wait in the same scheduler, so the
    // receiver is compared as well as the event type. The value read is the parameter that
    // NotifyTick would be given.
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_AI_TICK && e->GetReceiver() == id)
        if (auto* tick = dynamic_cast<IntValueEvent*>(e)) params.push_back(static_cast<int>(tick->Record().value));
    });
    return params;
  }
  // Counts entries and does not stop at the first, so a fleet filed twice in one list gives 2 and
  // fails a test that expects 1. Nodes marked deleted are counted as well.
  static int Count(const List<NavalUnit*>& list, NavalUnit* fleet) {
    int n = 0;
    for (const ListNode<NavalUnit*>* node = list.GetHead(); node; node = node->next) n += node->value == fleet;
    return n;
  }
  static int CountType(const NavalUnit& fleet, int32_t type) {
    int n = 0;
    for (const ListNode<Division*>* d = fleet.divisions.GetHead(); d; d = d->next) n += d->value->type == type;
    return n;
  }
};

// The fleet is given to the King and not to the Admiral, so the test covers the handing down too:
// without transports it must end with the Admiral as its agent and stand once among the attack
// fleets.
TEST_F(AdmiralTest, TheKingMakesTheAdmiralWhichTakesItsFleetsAndFindsItsHomePort) {
  Admiral* admiral = TheAdmiral();
  ASSERT_NE(admiral, nullptr);
  EXPECT_TRUE(admiral->IsActive());
  EXPECT_EQ(admiral->GetParent(), king);
  EXPECT_EQ(admiral->GetHomePorts(), std::vector<uint32_t>{1u}) << "the best port with a naval base at home";
  NavalUnit* fleet = Fleet(computer, 10, {kBattleship, kDestroyer});
  king->ReceiveFleet(fleet);
  EXPECT_EQ(fleet->GetAIAgent(), admiral) << "a fleet without transports goes to the admiral";
  EXPECT_EQ(Count(admiral->GetAttackFleets(), fleet), 1);
}

// Reporting a fleet must be repeatable. After three rounds the submarines stand once among the
// wolfpacks and the battleship once among the attack fleets and once in the list of all fleets;
// one release then takes it out of both.
TEST_F(AdmiralTest, AFleetReportedAgainKeepsItsOneRole) {
  Admiral* admiral = TheAdmiral();
  NavalUnit* wolfpack = Fleet(computer, 10, {kSubmarine, kSubmarine});
  NavalUnit* attack = Fleet(computer, 11, {kBattleship});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(admiral->ReceiveFleet(wolfpack));
    ASSERT_TRUE(admiral->ReceiveFleet(attack));
  }
  EXPECT_EQ(Count(admiral->GetSubFleets(), wolfpack), 1);
  EXPECT_EQ(Count(admiral->GetAttackFleets(), attack), 1);
  EXPECT_EQ(Count(*admiral->GetFleets(), attack), 1);
  admiral->ReleaseFleet(attack);
  EXPECT_EQ(Count(admiral->GetAttackFleets(), attack), 0) << "a fleet gone leaves every list";
  EXPECT_EQ(Count(*admiral->GetFleets(), attack), 0);
}

TEST_F(AdmiralTest, WithoutANavalBaseOnlyTheOperationsChainRuns) {
  // The naval base in the port 1, in the inland 2 or none: one anywhere the country holds
  // counts, in a port or not.
  struct Case {
    // A tick books its successor. With a naval base tick 0 books 0 and tick 1 books 1, so two
    // chains run side by side; without one, tick 0 books 1 and its own chain ends. The last case
    // repeats the first after bases were seen, so a remembered base would show.
    uint32_t navalBase;
    int param;
    std::vector<int> next;
  } const cases[] = {
      {0, 0, {1}}, {0, 1, {1}}, {1, 0, {0}}, {1, 1, {1}}, {2, 0, {0}}, {2, 1, {1}}, {0, 0, {1}},
  };
  for (const Case& c : cases) {
    // Both provinces are set in each case, the one without the base cleared, so that nothing of
    // the previous case's building remains.
    for (uint32_t id : {1u, 2u}) {
      if (id == c.navalBase)
        qortest::SetBuilding(id, kNavalBase, 1.0f);
      else
        GetProvince(id)->SetImprovement(kNavalBase, nullptr);
    }
    // Ticks still waiting from the Admiral's start or from the case before would be counted too;
    // after the clear, PendingTicks shows only what this one call books.
    scheduler.Clear();
    TheAdmiral()->NotifyTick(c.param);
    EXPECT_EQ(PendingTicks(), c.next) << "base " << c.navalBase << " tick " << c.param;
  }
}

// With two attack fleets wanted, 10 capital ships give fleets of 10 / 2 = 5. An enemy fleet of 8
// ships lifts that to 8, and 80 capital ships, which would give 40, stop at 30.
TEST_F(AdmiralTest, AttackFleetsGrowWithTheCapitalShipsPerWantedFleet) {
  struct Case {
    int capitalShips;
    int enemyFleetShips;
    int32_t size;
  } const cases[] = {{12, 0, 12}, {10, 0, 5}, {10, 8, 8}, {80, 0, 30}};
  computer->ai_preferences->admiral.num_attack_fleets = 2;
  for (const Case& c : cases) {
    NavalUnit* fleet = Fleet(computer, 10, std::vector<int32_t>(static_cast<size_t>(c.capitalShips), kBattleship));
    TheAdmiral()->ReceiveFleet(fleet);
    NavalUnit* enemy = nullptr;
    if (c.enemyFleetShips > 0) {
      // War is on only for the case with an enemy fleet and is ended again below, so the following
      // case is not measured against an enemy.
      AtWar();
      enemy = Fleet(player, 12, std::vector<int32_t>(static_cast<size_t>(c.enemyFleetShips), kDestroyer));
    }
    TheAdmiral()->UpdateFleetTargets();
    EXPECT_EQ(TheAdmiral()->GetAttackFleetTarget(), 2);
    EXPECT_EQ(TheAdmiral()->GetMaxFleetSize(), c.size) << c.capitalShips << " capital ships";
    // The order matters: the Admiral lets go of the fleet, then it leaves the country's list, and
    // only then is it deleted, so that neither is left holding a dangling pointer. It also keeps
    // these ships out of the next case's count.
    TheAdmiral()->ReleaseFleet(fleet);
    computer->units.Remove(fleet);
    delete fleet;
    if (enemy) {
      player->units.Remove(enemy);
      delete enemy;
      AtWar(false);
    }
  }
}

TEST_F(AdmiralTest, ATransportFleetKeepsOneEscortPerTransportAndSendsTheRestToTheBaseFleet) {
  Admiral* admiral = TheAdmiral();
  // This first pass makes the base fleet at the home port, which is where the surplus ships go; it
  // has to exist before the transport fleets are put in order.
  admiral->OrganizeFleets();
  NavalUnit* base = admiral->FindBaseFleetAt(1);
  ASSERT_NE(base, nullptr) << "the home port gets its base fleet";
  // In list order the escorts are destroyer, light cruiser, destroyer, destroyer, light cruiser.
  // Three transports keep the first three of them, so a destroyer and a light cruiser leave, and
  // the battleship goes as well.
  NavalUnit* convoy = Fleet(computer, 1,
                            {kTransport, kDestroyer, kTransport, kLightCruiser, kDestroyer, kBattleship, kTransport,
                             kDestroyer, kLightCruiser});
  // The mission is set before the Admiral takes the fleet, to show that it does not decide the
  // role here: a fleet with transports is filed among the transport fleets even on an
  // anti-submarine mission.
  convoy->mission.type = MISSION_ASW;
  ASSERT_TRUE(admiral->ReceiveFleet(convoy));
  ASSERT_EQ(Count(admiral->GetTransportFleets(), convoy), 1);
  admiral->OrganizeTransportFleets();
  EXPECT_EQ(CountType(*convoy, kTransport), 3);
  EXPECT_EQ(CountType(*convoy, kBattleship), 0);
  EXPECT_EQ(convoy->divisions.GetCount(), 6u) << "three transports and the first three escorts";
  EXPECT_EQ(CountType(*base, kBattleship), 1);
  EXPECT_EQ(CountType(*base, kDestroyer) + CountType(*base, kLightCruiser), 2) << "the fourth and fifth escorts";
}

// The wolfpack starts with 8 submarines and a cruiser. The cruiser leaves, two of the base fleet's
// 5 submarines fill the pack up to 10, and the base fleet ends with 3 submarines and the cruiser.
TEST_F(AdmiralTest, AWolfpackTakesSubmarinesUpToTenAndSendsOtherShipsToTheBaseFleet) {
  Admiral* admiral = TheAdmiral();
  admiral->OrganizeFleets();
  NavalUnit* base = admiral->FindBaseFleetAt(1);
  ASSERT_NE(base, nullptr);
  NavalUnit* spare = Fleet(computer, 1, std::vector<int32_t>(5, kSubmarine));
  // The ships are copied out first because posting each one moves it to the base fleet, and a walk
  // along the spare fleet's own list would be cut off by its changes.
  std::vector<Division*> subs;
  for (ListNode<Division*>* d = spare->divisions.GetHead(); d; d = d->next) subs.push_back(d->value);
  for (Division* ship : subs) PostAddDivision(*computer->GetTypedId(), *base->GetTypedId(), ship);
  ASSERT_EQ(base->divisions.GetCount(), 5u);
  std::vector<int32_t> types(8, kSubmarine);
  NavalUnit* wolfpack = Fleet(computer, 1, types);
  ASSERT_TRUE(admiral->ReceiveFleet(wolfpack));
  // The cruiser joins only after the Admiral has taken the fleet, so the fleet consists of
  // submarines alone at the moment its role is decided.
  Division* cruiser = new Ship(NewTypedId(), computer);
  cruiser->type = kLightCruiser;
  PostAddDivision(*computer->GetTypedId(), *wolfpack->GetTypedId(), cruiser);
  ASSERT_EQ(wolfpack->divisions.GetCount(), 9u);
  admiral->OrganizeSubFleets();
  EXPECT_EQ(wolfpack->divisions.GetCount(), 10u);
  EXPECT_EQ(CountType(*wolfpack, kLightCruiser), 0) << "a non-submarine always leaves";
  EXPECT_EQ(CountType(*base, kSubmarine), 3);
  EXPECT_EQ(CountType(*base, kLightCruiser), 1);
}

TEST_F(AdmiralTest, TheLastAswFleetInPortIsNeverMerged) {
  Admiral* admiral = TheAdmiral();
  admiral->OrganizeFleets();
  NavalUnit* base = admiral->FindBaseFleetAt(1);
  ASSERT_NE(base, nullptr);
  std::vector<NavalUnit*> asw;
  for (int i = 0; i < 2; ++i) {
    NavalUnit* fleet = Fleet(computer, 1, {kDestroyer, kDestroyer});
    // The mission is on only while the Admiral takes the fleet, so that two destroyers are filed
    // as an anti-submarine fleet and not as anything else. It is cleared right after, which leaves
    // both fleets idle in port for the recall.
    fleet->mission.type = MISSION_ASW;
    ASSERT_TRUE(admiral->ReceiveFleet(fleet));
    fleet->mission.type = MISSION_NONE;
    asw.push_back(fleet);
  }
  ASSERT_EQ(admiral->GetAswFleets().GetCount(), 2u);
  admiral->RecallAswFleets();
  EXPECT_EQ(admiral->GetAswFleets().GetCount(), 1u) << "one merged, the last stays";
  // The second recall finds a single fleet and must leave it alone, so repeated calls never bring
  // the count to zero.
  admiral->RecallAswFleets();
  EXPECT_EQ(admiral->GetAswFleets().GetCount(), 1u);
}

TEST_F(AdmiralTest, ASideLosingAtSeaWithdraws) {
  // The sea attack of a fleet's two ships. The battle is fought at 0.5; the first ship reaches 1.0
  // and can fire, the second only 0.1 and cannot, so one number counts in range and the other only
  // in the total.
  struct Ship2 {
    float inRange;
    float outOfRange;
  };
  // For the defender, 8 x 1.3 = 10.4 is more than its own 10, so it leaves. With 40 against 40 in
  // range the share is 0.5, and totals of 100 against 120 are close enough to stay, while 40
  // against 60 is not.
  struct Case {
    const char* name;
    bool ownAttacks;
    Ship2 own;
    Ship2 enemy;
    bool enemyCarrier;
    bool withdraws;
  } const cases[] = {
      {"no sea attack", true, {0.5f, 0.0f}, {10.0f, 0.0f}, false, true},
      {"a defender at 10 against 8 x 1.3", false, {10.0f, 0.0f}, {8.0f, 0.0f}, false, true},
      {"share 0.5, 100 against 120", true, {40.0f, 60.0f}, {40.0f, 80.0f}, false, false},
      {"outgunned by a quarter", true, {40.0f, 0.0f}, {40.0f, 20.0f}, false, true},
      {"a carrier out of reach", true, {30.0f, 30.0f}, {40.0f, 0.0f}, true, true},
      {"an enemy without guns", true, {10.0f, 0.0f}, {0.0f, 0.0f}, false, false},
  };
  AtWar();
  for (const Case& c : cases) {
    NavalUnit* own = Fleet(computer, 12, {kBattleship, kBattleship});
    NavalUnit* enemy = Fleet(player, 12, {c.enemyCarrier ? kCarrier : kBattleship, kBattleship});
    // Relies on fleets of exactly two ships: head and tail are then different ships, and both are
    // Ship objects because Fleet makes nothing else.
    const auto arm = [](NavalUnit* fleet, const Ship2& guns) {
      auto* first = static_cast<Ship*>(fleet->divisions.GetHead()->value);
      auto* second = static_cast<Ship*>(fleet->divisions.GetTail()->value);
      first->seaattack = guns.inRange;
      second->seaattack = guns.outOfRange;
      second->distance = 0.1f;
    };
    arm(own, c.own);
    arm(enemy, c.enemy);
    Navalcombat battle(kNullId, 12, timer.date);
    battle.distance = 0.5f;
    battle.SideOf(c.ownAttacks).GetUnits().AddTail(own);
    battle.SideOf(!c.ownAttacks).GetUnits().AddTail(enemy);
    EXPECT_EQ(TheAdmiral()->ShouldWithdraw(battle), c.withdraws) << c.name;
    // The battle's sides hold the fleets only as borrowed pointers. They are emptied before the
    // fleets are deleted, and the battle itself goes last, at the end of the loop body.
    battle.SideOf(true).GetUnits().RemoveAll();
    battle.SideOf(false).GetUnits().RemoveAll();
    for (NavalUnit* fleet : {own, enemy}) {
      fleet->owner->units.Remove(fleet);
      delete fleet;
    }
  }
}

// The fleets on a country's unit list, as the Admiral's fleet passes read them: every change
// to the list shows at once, a mark made while it is locked too.
TEST_F(AdmiralTest, TheNavalUnitsFollowEveryChangeToTheUnitList) {
  auto& units = player->units;
  // The reference answer: nodes marked deleted are passed over, since a locked list keeps a
  // removed entry as a marked node until it is unlocked. Order counts as well, because the vectors
  // are compared element by element.
  const auto walked = [&] {
    std::vector<NavalUnit*> naval;
    for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsNaval()) naval.push_back(n->value->AsNavalUnit());
    return naval;
  };
  NavalUnit* first = Fleet(player, 12, {kDestroyer});
  // These three units are on no list yet; the steps add them one by one. An army and an air group
  // must leave the answer unchanged, a second fleet must not.
  auto* army = new LandUnit(NewTypedId(), player);
  auto* second = new NavalUnit(NewTypedId(), player);
  auto* air = new AirUnit(NewTypedId(), player);
  struct Step {
    const char* name;
    std::function<void()> change;
    size_t fleets;
  } const steps[] = {
      {"as first asked", [] {}, 1},
      {"an army added", [&] { units.AddTail(army); }, 1},
      {"a fleet added at the head", [&] { units.AddHead(second); }, 2},
      {"an air group added", [&] { units.AddTail(air); }, 2},
      {"a fleet marked while the list is locked", [&] { units.Lock(), units.Remove(first); }, 1},
      {"the marks purged", [&] { units.Unlock(); }, 1},
      {"the fleet back at the tail", [&] { units.AddTail(first); }, 2},
      {"the other fleet taken off", [&] { units.Remove(second); }, 1},
      {"the army taken off", [&] { units.Remove(army); }, 1},
  };
  for (const Step& step : steps) {
    step.change();
    // The walk checks content and order; the fixed count beside it would catch the case where the
    // walk and the Admiral's list were wrong in the same way.
    EXPECT_EQ(admiral::NavalUnitsOf(*player), walked()) << step.name;
    EXPECT_EQ(admiral::NavalUnitsOf(*player).size(), step.fleets) << step.name;
  }
  // At the end only the first fleet and the air group are still listed. The air group is taken off
  // before its deletion, the army and the second fleet left the list in the steps, and the first
  // fleet stays where Fleet put it.
  units.Remove(air);
  delete army;
  delete second;
  delete air;
}

// The kept copy of a list (the fleet passes' and the construction's walks read it) is the walk
// of the live nodes after every change to the list: adds at either end and in the middle, a
// mark made while it is locked and the purge, removals, a null value, the list emptied, and a
// new list made where the old one lay.
TEST_F(AdmiralTest, AKeptListCopyIsTheWalkAfterEveryChangeToTheList) {
  NavalUnit& a = *Fleet(computer, 10, {kDestroyer});
  NavalUnit& b = *Fleet(computer, 11, {kDestroyer});
  NavalUnit& c = *Fleet(computer, 12, {kDestroyer});
  // Held in an optional so that a later step can destroy the list and build a new one in the same
  // storage. The new list has the old one's address, and a kept copy that went by the address
  // alone would take it for the old list.
  std::optional<List<NavalUnit*>> fleets(std::in_place);
  std::optional<List<uint32_t>> ids(std::in_place);
  KeptListValues<NavalUnit*> keptFleets;
  KeptListValues<uint32_t> keptIds;
  // One walk serves both element types. A null pointer is left out, but the id 0 is an ordinary
  // value and stays in, which the step that adds 0 at the head checks.
  const auto walked = [](const auto& list) {
    std::vector<std::decay_t<decltype(list.GetHead()->value)>> live;
    for (auto* n = list.GetHead(); n; n = n->next)
      if (!n->deleted && (!std::is_pointer_v<decltype(n->value)> || n->value)) live.push_back(n->value);
    return live;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    size_t live;
  } const steps[] = {
      {"empty", [] {}, 0},
      {"one at the tail", [&] { fleets->AddTail(&a), ids->AddTail(7); }, 1},
      {"one at the head", [&] { fleets->AddHead(&b), ids->AddHead(0); }, 2},
      {"one between",
       [&] { fleets->InsertAfter(&c, fleets->GetHead()), ids->InsertAfter(3, ids->GetHead()); }, 3},
      {"the head marked while locked",
       [&] { fleets->Lock(), fleets->Remove(&b), ids->Lock(), ids->Remove(0); }, 2},
      {"the marks purged", [&] { fleets->Unlock(), ids->Unlock(); }, 2},
      {"the middle taken off", [&] { fleets->Remove(&c), ids->Remove(3); }, 1},
      {"a null fleet and a second id", [&] { fleets->AddTail(nullptr), ids->AddTail(7); }, 2},
      {"emptied", [&] { fleets->RemoveAll(), ids->RemoveAll(); }, 0},
      {"refilled", [&] { fleets->AddTail(&c), ids->AddTail(9); }, 1},
      {"a new list where the old one lay",
       [&] {
         // Emplacing destroys the old list and builds the new one at the same address. One entry
         // goes in, as in the step before, so the length does not give the change away either.
         fleets.emplace();
         fleets->AddTail(&a);
         ids.emplace();
         ids->AddTail(5);
       },
       1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const std::vector<NavalUnit*> fleetWalk = walked(*fleets);
    const std::vector<uint32_t> idWalk = walked(*ids);
    // Every step must make the copy stale, even the purge, which leaves the live values as they
    // were. On the first step the copies are stale because nothing has been copied yet. Calling
    // Live then renews the copy, and for the fleets the test confirms that it is recognised.
    EXPECT_FALSE(keptFleets.IsCopyOf(*fleets));
    EXPECT_FALSE(keptIds.IsCopyOf(*ids));
    EXPECT_EQ(keptFleets.Live(*fleets), fleetWalk);
    EXPECT_EQ(keptIds.Live(*ids), idWalk);
    EXPECT_TRUE(keptFleets.IsCopyOf(*fleets));
    // The step's count is that of the ids. The two lists differ after the null is added: the ids
    // are 7 and 7, which makes two, while the fleet walk drops the null and has one.
    EXPECT_EQ(idWalk.size(), step.live);
  }
}

// The attacks look at the seas next to a fleet and two out as the neighbour entries and the
// terrains show them after the first look: a sea made land and back (the sea layout noted),
// and entries replaced and restored, are seen at the next look.
TEST_F(AdmiralTest, TheAttacksFollowTheNeighbourEntriesAndTheTerrains) {
  Admiral* admiral = TheAdmiral();
  AtWar();
  // The enemy will lie on sea 12: this fleet is one sea away and asks for an adjacent attack, the
  // other is two away, by way of sea 11, and asks for a nearby one.
  NavalUnit* nextDoor = Fleet(computer, 11, {kBattleship});
  NavalUnit* twoOut = Fleet(computer, 10, {kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(nextDoor));
  ASSERT_TRUE(admiral->ReceiveFleet(twoOut));
  Fleet(player, 12, {kDestroyer});
  // The terrain is a plain field, so writing it tells nobody. The note that the sea layout changed
  // must follow, or answers kept from before could go on being used.
  const auto terrain = [](uint32_t id, int32_t code) {
    GetProvince(id)->terrain = code;
    Province::NoteSeaLayoutChanged();
  };
  // Replaces the province's whole list of entries. No layout note follows here, so the attacks
  // have to notice the replaced entries without being told.
  const auto entries = [](uint32_t id, std::vector<uint32_t> ids) {
    std::vector<NeighbourEntry> list;
    for (uint32_t n : ids) list.push_back(NeighbourEntry{static_cast<int32_t>(n)});
    GetProvince(id)->SetNeighbours(list.data(), static_cast<int32_t>(list.size()),
                                   static_cast<int32_t>(list.size()));
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool adjacent, nearby;
  } const steps[] = {
      {"the enemy on sea 12", [] {}, true, true},
      {"sea 12 made land", [&] { terrain(12, 0); }, false, false},
      {"and sea again", [&] { terrain(12, kTerrainOcean); }, true, true},
      {"sea 11 between them made land", [&] { terrain(11, 0); }, false, false},
      {"and sea again", [&] { terrain(11, kTerrainOcean); }, true, true},
      {"sea 11's entries without sea 12", [&] { entries(11, {10}); }, false, false},
      {"and restored",
       [&] {
         entries(11, {10, 12});
       },
       true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Both attacks depend on sea 11: the nearer fleet lies in it and the farther one has to look
    // through it. That is why making 11 land, or dropping 12 from its entries, stops both.
    EXPECT_EQ(admiral->AttackAdjacentFleets(nextDoor), step.adjacent);
    EXPECT_EQ(admiral->AttackNearbyFleets(twoOut), step.nearby);
  }
}

TEST_F(AdmiralTest, AnAttackWeighsOnlyEnemyFleets) {
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = Fleet(computer, 11, {kDestroyer});
  ASSERT_TRUE(admiral->ReceiveFleet(own));
  // The neutral battleship stays on sea 12 for the rest of the test. The attack at the end still
  // goes ahead with a single destroyer, which shows that the battleship is not added to the
  // enemy's strength.
  Fleet(other, 12, {kBattleship});
  EXPECT_FALSE(admiral->TryAttack(own, GetProvince(12))) << "a neutral fleet is no target";
  EXPECT_FALSE(admiral->TryAttack(own, GetProvince(13))) << "an empty sea is no target";
  AtWar();
  Fleet(player, 12, {kDestroyer});
  EXPECT_TRUE(admiral->TryAttack(own, GetProvince(12)));
  // A successful attack claims the sea it aims at. The two refused attempts before it must have
  // left no claim, since the list holds sea 12 alone.
  EXPECT_EQ(admiral->GetClaimedProvinces(), std::vector<uint32_t>{12u});
}

// The strikes weigh the ports the Admiral has listed; a port opened after its first look is
// listed again with the sea layout and struck.
TEST_F(AdmiralTest, APortOpenedAfterTheFirstLookIsStruck) {
  AtWar();
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = Fleet(computer, 12, {kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(own));
  // This refused strike is the first look and the point of the test: from here on the Admiral may
  // hold a list of ports without province 5 in it.
  EXPECT_FALSE(admiral->TryPortStrike(own)) << "the enemy has no port yet";
  GetProvince(5)->CreatePort();
  GetProvince(5)->port_sea_zone = 12;
  Fleet(player, 5, {kDestroyer});
  // Makes sure that the player's destroyer really lies in the port, so that a refused strike below
  // could not be put down to an empty harbour.
  ASSERT_EQ(GetProvince(5)->GetPort()->units.GetCount(), 1u);
  EXPECT_TRUE(admiral->TryPortStrike(own));
  EXPECT_EQ(own->mission.GetKind(), MISSION_NAVAL_PORT_STRIKE);
  EXPECT_EQ(own->mission.target, 5u);
}

// A port full of shipping is struck only while an enemy holds it; the hold is looked at
// again at every strike.
TEST_F(AdmiralTest, OnlyAPortAnEnemyHoldsIsStruck) {
  AtWar();
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = BattleshipOffThePlayersPort();
  Province* port = GetProvince(5);
  // The ships in the port are the player's in every case and only the holder changes. A port in
  // neutral or own hands is refused although enemy ships lie in it.
  struct Case {
    const char* holder;
    Country* country;
    bool struck;
  } const cases[] = {{"the enemy", player, true},
                     {"a neutral", other, false},
                     {"the enemy again", player, true},
                     {"the Admiral's own country", computer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    // Control is recorded in the holder's list and in the province's own pointer. The old holder
    // is reached through that pointer, so its list must be changed before the pointer is.
    port->controller->controlled_provinces.Remove(5);
    c.country->controlled_provinces.AddTail(5);
    port->controller = c.country;
    // The fleet starts each case without a mission; otherwise a strike ordered in the case before
    // would still be there and look like a new one.
    own->mission.IssueNoMission(own);
    EXPECT_EQ(admiral->TryPortStrike(own), c.struck);
    EXPECT_EQ(own->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE, c.struck);
  }
}

// The ports on the enemies' lists are kept between looks: a strike follows the wars begun
// and ended and the ports the enemies gain and lose after the first look.
TEST_F(AdmiralTest, APortStrikeFollowsTheWarsAndTheEnemiesListsAfterTheFirstLook) {
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = BattleshipOffThePlayersPort();
  Province* port = GetProvince(5);
  // Like AtWar, but for any country, since some steps fight the neutral one. Both relations and
  // both flags change together.
  const auto war = [&](Country* with, bool on) {
    computer->relations.Get(with->GetIndex()).war = with->relations.Get(computer->GetIndex()).war =
        on ? 1 : 0;
    computer->relations.UpdateAtWarFlag();
    with->relations.UpdateAtWarFlag();
  };
  // Moves the port in the lists and in the province together. One of the steps below changes the
  // pointer alone on purpose, and the strike must be refused then too, although the port is still
  // on the enemy's list.
  const auto hand = [&](Country* to) {
    port->controller->controlled_provinces.Remove(5);
    to->controlled_provinces.AddTail(5);
    port->controller = to;
  };
  struct Step {
    // The fleet and the port stay where they are throughout, so a changed answer can come only
    // from the wars, the pact or the holder. Each state that allows a strike is reached again
    // after one that forbids it, to catch answers kept in either direction.
    const char* what;
    std::function<void()> change;
    bool struck;
  } const steps[] = {
      {"at peace", [] {}, false},
      {"at war with the holder", [&] { war(player, true); }, true},
      {"at peace again", [&] { war(player, false); }, false},
      {"at war again", [&] { war(player, true); }, true},
      {"a pact suspends the war", [&] { computer->relations.Get(6).warOverride = 1; }, false},
      {"the pact ends", [&] { computer->relations.Get(6).warOverride = 0; }, true},
      {"the port passes to a neutral", [&] { hand(other); }, false},
      {"war with the new holder", [&] { war(other, true); }, true},
      {"peace with it", [&] { war(other, false); }, false},
      {"the port back with the enemy", [&] { hand(player); }, true},
      {"its controller changed alone", [&] { port->controller = other; }, false},
      {"and back", [&] { port->controller = player; }, true},
      // A record copied over another carries its war byte, which the war epoch sees.
      {"a peaceful record copied over the holder's",
       [&] {
         // The neutral is at peace by now, so its record carries a war value of 0. The copy is
         // given the player's index before it replaces the player's record, and no flag is
         // updated, so the change must be seen from the assignment itself.
         Relation peaceful = computer->relations.Get(other->GetIndex());
         peaceful.country = player->GetIndex();
         computer->relations.Get(player->GetIndex()) = peaceful;
       },
       false},
      {"at war once more", [&] { war(player, true); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    own->mission.IssueNoMission(own);
    EXPECT_EQ(admiral->TryPortStrike(own), step.struck);
    EXPECT_EQ(own->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE, step.struck);
  }
}

// The enemies whose ports are struck are the countries the table holds: one that leaves it,
// or comes back at another slot, with or without the country list moving, is seen at the
// next look.
TEST_F(AdmiralTest, APortStrikeFollowsTheCountryTableAfterTheFirstLook) {
  OwningList<Country> countries;
  // Puts the table back and empties the list when the test ends, also when a failed ASSERT returns
  // early. It is declared after the list and so destroyed before it: the list's own destructor
  // finds it empty, and the countries are left for the fixture.
  struct Restore {
    OwningList<Country>& list;
    Country* player;
    ~Restore() {
      list.RemoveAll();
      CountryTable[8] = nullptr;
      CountryTable[6] = player;
    }
  } restore{countries, player};
  // Declared after the restorer, so it is undone first: the global country list no longer points
  // at the local one when that is emptied.
  ScopedService<OwningList<Country>> countriesService{CountryList, &countries};
  for (Country* c : std::vector<Country*>{computer, player, other}) countries.AddTail(c);
  AtWar();
  // Set in advance for the step that puts the player's country into slot 8: the computer is
  // already at war with that slot, so the port must become a target again.
  computer->relations.Get(8).war = 1;
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = BattleshipOffThePlayersPort();
  // The port's controller pointer and the player's list of provinces are never touched here. When
  // the country leaves the table the strike must stop although both still name the port, because
  // only countries in the table count as enemies.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool struck;
  } const steps[] = {
      {"the holder in its slot", [] {}, true},
      {"it leaves the table", [&] { CountryTable[6] = nullptr; }, false},
      {"and comes back at a slot at war", [&] { CountryTable[8] = player; }, true},
      {"it leaves the list too",
       [&] {
         CountryTable[8] = nullptr;
         countries.Remove(player);
       },
       false},
      {"and is back in both",
       [&] {
         CountryTable[6] = player;
         countries.AddTail(player);
       },
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    own->mission.IssueNoMission(own);
    EXPECT_EQ(admiral->TryPortStrike(own), step.struck);
  }
}

// A fleet of a country a player leads, at war with the Admiral's, is hunted down: which
// countries the players lead is looked at again when the country table or the country list
// changes.
TEST_F(AdmiralTest, AHuntFollowsThePlayersCountriesThroughTheTableAndTheCountryList) {
  OwningList<Country> countries;
  // The fixture deletes its countries itself; the newcomer goes here.
  Country* newcomer = new Country(9);
  // The newcomer is made by this test, so it is deleted here, after its units. The player's
  // country goes back to slot 6 and slot 8 is emptied, so that the same country does not stand in
  // two slots when the fixture clears up.
  struct Restore {
    OwningList<Country>& list;
    Country* player;
    Country* newcomer;
    ~Restore() {
      list.RemoveAll();
      CountryTable[8] = nullptr;
      CountryTable[6] = player;
      qortest::DeleteUnitsOf(newcomer);
      delete newcomer;
    }
  } restore{countries, player, newcomer};
  ScopedService<OwningList<Country>> countriesService{CountryList, &countries};
  for (Country* c : std::vector<Country*>{computer, player, other}) countries.AddTail(c);
  AtWar();
  // Only the newcomer's own relation to country 4 is written; the computer's relation to the
  // newcomer is left alone, and the hunt is still expected to take it for an enemy.
  newcomer->relations.Get(4).war = 1;
  Admiral* admiral = TheAdmiral();
  // Three battleships against single destroyers: the odds are good in every step, so whether there
  // is a hunt depends only on which countries count as led by a player.
  NavalUnit* own = Fleet(computer, 10, {kBattleship, kBattleship, kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(own));
  // The player's fleet is three seas away from the hunter and the newcomer's is next door. Once
  // the newcomer is in the table and the list, the target must change from 13 to 11.
  Fleet(player, 13, {kDestroyer});
  Fleet(newcomer, 11, {kDestroyer});
  struct Step {
    const char* what;
    std::function<void()> change;
    uint32_t target;  // 0: none hunted
  } const steps[] = {
      {"at war with the player", [] {}, 13},
      {"the player's country leaves the table", [&] { CountryTable[6] = nullptr; }, 0},
      {"and comes back at another index", [&] { CountryTable[8] = player; }, 13},
      {"another player's country is made",
       [&] {
         CountryTable[9] = newcomer;
         countries.AddTail(newcomer);
       },
       11},
      {"peace with both",
       [&] {
         AtWar(false);
         newcomer->relations.Get(4).war = 0;
       },
       0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Claims pile up over the steps, so the test remembers how many there were and looks only at
    // the one the hunt adds at the end.
    const size_t claims = admiral->GetClaimedProvinces().size();
    EXPECT_EQ(admiral->HuntEnemyFleet(own), step.target != 0);
    if (step.target == 0) continue;
    ASSERT_EQ(admiral->GetClaimedProvinces().size(), claims + 1);
    EXPECT_EQ(admiral->GetClaimedProvinces().back(), step.target);
  }
}

// Core water is a listed province or one next to it; the answers follow the core list and
// the neighbour lists after the first look.
TEST_F(AdmiralTest, CoreWaterFollowsTheCoreListAndTheNeighbourLists) {
  Admiral* admiral = TheAdmiral();
  // A reference into the computer's own preferences: assigning to it changes the list the Admiral
  // reads, and nothing else tells the Admiral so.
  std::vector<int32_t>& core = computer->ai_preferences->admiral.core;
  struct Step {
    const char* what;
    std::function<void()> change;
    // With 13 listed, seas 13 and 12 are core water; with 10 listed, 10 and 11. Linking 13 to 10
    // then adds 13, and listing the land province 1 leaves just sea 10, its only sea neighbour.
    std::array<bool, 4> water;  // seas 10 to 13
  } const steps[] = {
      {"no core list", [] {}, {false, false, false, false}},
      {"sea 13 listed", [&] { core = {13}; }, {false, false, true, true}},
      {"sea 10 listed instead", [&] { core = {10}; }, {true, true, false, false}},
      {"sea 13 linked to 10",
       [&] {
         Connect(10, 13);
         ApplyGraph();
       },
       {true, true, false, true}},
      {"the coast listed instead", [&] { core = {1}; }, {true, false, false, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (uint32_t sea = 10; sea <= 13; ++sea)
      EXPECT_EQ(admiral->IsCoreWater(sea), step.water[sea - 10]) << sea;
  }
}

// Only a coast where a battle is fought is shelled: a battle begun after the Admiral's first
// look is seen at the next, and one ended is no longer.
TEST_F(AdmiralTest, ACoastalBattleBegunOrEndedAfterTheFirstLookIsSeen) {
  AtWar();
  Admiral* admiral = TheAdmiral();
  NavalUnit* own = Fleet(computer, 12, {kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(own));
  // Being coastal is a plain field, so the layout note has to follow. The first refusal below then
  // comes from the missing battle and not from the Admiral taking the province for an inland one.
  GetProvince(5)->coastal = 1;
  Province::NoteSeaLayoutChanged();
  EXPECT_FALSE(admiral->TryShoreBombardment(own)) << "no battle yet";
  Combat* battle = GetProvince(5)->StartCombat(kNullId, kLandCombat, NewTypedId());
  ASSERT_NE(battle, nullptr);
  // A battle alone does not make the case: the computer is entered among the attackers, so that
  // the fleet has a side of its own to support.
  battle->attacker->countries.push_back(computer->GetIndex());
  EXPECT_TRUE(admiral->TryShoreBombardment(own));
  EXPECT_EQ(own->mission.GetKind(), MISSION_SHORE_BOMBARDMENT);
  EXPECT_EQ(own->mission.target, 5u);
  // Without this the old bombardment order would still stand when the last check asks for a new
  // one.
  own->mission.IssueNoMission(own);
  GetProvince(5)->DeleteCombats();
  EXPECT_FALSE(admiral->TryShoreBombardment(own)) << "the battle is over";
}

// Decides between the listed core sea 11 and home port 1. At distance 150 the core sea is chosen,
// at 200 it is too far, and with another of the Admiral's fleets already there the patrol goes
// home even at 150.
TEST_F(AdmiralTest, AtWarACloseCoreProvinceIsPatrolled) {
  // Map distance is 0.0066 per point: 22728 points are 150, 30304 are 200.
  struct Case {
    int32_t dy;
    int32_t distance;
    bool otherFleetThere;
    uint32_t target;
  } const cases[] = {{22728, 150, false, 11}, {30304, 200, false, 1}, {22728, 150, true, 1}};
  AtWar();
  Admiral* admiral = TheAdmiral();
  computer->ai_preferences->admiral.core = {11};
  NavalUnit* fleet = Fleet(computer, 13, {kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(fleet));
  for (const Case& c : cases) {
    // Sea 13 gets the same x as sea 11, so the distance comes from y alone: 22728 x 0.0066 is just
    // over 150, and the cast cuts it to 150.
    GetProvince(13)->army_point.x = GetProvince(13)->city_point.x = 1100;
    GetProvince(13)->army_point.y = GetProvince(13)->city_point.y = 300 + c.dy;
    // Checks the table's own arithmetic first. If the map scale changed, the test would stop here
    // and not report a wrong patrol target.
    ASSERT_EQ(static_cast<int32_t>(GetProvinceDistance(13, 11)), c.distance);
    NavalUnit* there = nullptr;
    if (c.otherFleetThere) {
      there = Fleet(computer, 11, {kBattleship});
      ASSERT_TRUE(admiral->ReceiveFleet(there));
    }
    EXPECT_EQ(admiral->ChoosePatrolTarget(*fleet), c.target) << c.distance << " away, another fleet there " << c.otherFleetThere;
    if (there) admiral->ReleaseFleet(there);
  }
}

TEST_F(AdmiralTest, ARaidingWolfpackKeepsItsAreaForThirteenDays) {
  struct Case {
    int days;
    bool keeps;
  } const cases[] = {{13, true}, {14, false}};
  AtWar();
  Admiral* admiral = TheAdmiral();
  GetProvince(12)->convoy_countries.AddTail(6);
  Province::NoteConvoyCountriesChanged();
  for (const Case& c : cases) {
    NavalUnit* wolfpack = Fleet(computer, 12, {kSubmarine, kSubmarine});
    wolfpack->base = 1;
    ASSERT_TRUE(admiral->ReceiveFleet(wolfpack));
    // The clock stays put and the mission's start is moved back, so both cases are judged on the
    // same day and nothing else on the map grows older.
    GameDate started = timer.date;
    started.AddDays(-c.days);
    wolfpack->mission.Set(MISSION_CONVOY_RAIDING, 12, 0.2f, false, true, started, GameDate(1, 1, 1, 9999));
    admiral->AssignWolfpacks();
    // The start date tells a kept raid from a new one. The enemy's convoys are still on sea 12, so
    // a fresh order could have the same kind and even the same sea, but not the old start date.
    const bool kept = wolfpack->mission.GetKind() == MISSION_CONVOY_RAIDING &&
                      wolfpack->mission.startdate.ToHours() == started.ToHours();
    EXPECT_EQ(kept, c.keeps) << c.days << " days";
    // Releasing the wolfpack keeps the next AssignWolfpacks from giving orders to the earlier
    // case's boats as well.
    admiral->ReleaseFleet(wolfpack);
  }
}

TEST_F(AdmiralTest, AWolfpackRaidsEnemyConvoysUnlessTheScenarioLeavesTheirSeaOffTheMap) {
  // All four combinations are tried to show that only one flag counts: a sea the scenario leaves
  // out is never raided, while a sea that is merely not drawn still is.
  struct Case {
    bool drawn;   // a local player's map shows the seas
    bool hidden;  // the scenario's map leaves the seas out
    bool raids;
  } const cases[] = {{false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
  AtWar();
  Admiral* admiral = TheAdmiral();
  GetProvince(12)->convoy_countries.AddTail(6);
  Province::NoteConvoyCountriesChanged();
  for (const Case& c : cases) {
    for (uint32_t id : {10u, 11u, 12u, 13u}) {
      GetProvince(id)->on_map = c.drawn ? 1 : 0;
      GetProvince(id)->hidden = c.hidden ? 1 : 0;
    }
    Province::NoteSeaLayoutChanged();
    NavalUnit* wolfpack = Fleet(computer, 1, {kSubmarine, kSubmarine});
    wolfpack->base = 1;
    ASSERT_TRUE(admiral->ReceiveFleet(wolfpack));
    admiral->AssignWolfpacks();
    const Province* target = GetProvince(wolfpack->mission.target);
    // The area is compared and not the province, because the raid may be sent to any sea of area
    // 450 and not just to sea 12, where the convoys are.
    const bool raids = wolfpack->mission.GetKind() == MISSION_CONVOY_RAIDING && target && target->area == kSeaArea;
    EXPECT_EQ(raids, c.raids) << "drawn " << c.drawn << ", hidden " << c.hidden;
    admiral->ReleaseFleet(wolfpack);
  }
  // Both flags are set back to 0 on all four seas and the change is noted, so that no kept layout
  // goes on treating them as hidden.
  for (uint32_t id : {10u, 11u, 12u, 13u}) GetProvince(id)->on_map = GetProvince(id)->hidden = 0;
  Province::NoteSeaLayoutChanged();
}

// The wolfpacks' scoring reads only the sea areas whose shown provinces list an enemy's convoys:
// through every change of the convoy lists, the map's hidden seas, the area lists and the
// hunters at sea, it draws once for each area that scores and sends the wolfpack where the
// reading of every sea province would.
TEST_F(AdmiralTest, TheWolfpackScoringFollowsTheConvoyListsTheMapAndTheHunters) {
  struct Step {
    const char* change;
    std::function<void()> apply;
    int draws;
    int32_t raidArea;  // 0: no raid
  };
  AtWar();
  Admiral* admiral = TheAdmiral();
  NavalUnit* hunters = Fleet(player, 12, {kDestroyer, kDestroyer});
  NavalUnit* thirdHunter = Fleet(player, 12, {kDestroyer});
  const auto list = [](uint32_t id, uint32_t country) {
    GetProvince(id)->convoy_countries.AddTail(country);
    Province::NoteConvoyCountriesChanged();
  };
  const auto clear = [](uint32_t id) {
    GetProvince(id)->convoy_countries.RemoveAll();
    Province::NoteConvoyCountriesChanged();
  };
  const auto hide = [](uint32_t id, bool hidden) {
    GetProvince(id)->hidden = hidden ? 1 : 0;
    Province::NoteSeaLayoutChanged();
  };
  const Step steps[] = {
      {"no convoys", [] {}, 0, 0},
      {"the enemy's convoys on sea 12", [&] { list(12, 6); }, 1, kSeaArea},
      {"sea 12 off the map", [&] { hide(12, true); }, 0, 0},
      {"own convoys on sea 11", [&] { list(11, 4); }, 0, 0},
      {"sea 12 back on the map", [&] { hide(12, false); }, 1, kSeaArea},
      {"two enemy hunters on sea 12", [&] { hunters->mission.type = MISSION_ASW; }, 1, kSeaArea},
      {"a third hunter", [&] { thirdHunter->mission.type = MISSION_ASW; }, 0, 0},
      {"the hunters leave", [&] { hunters->mission.type = thirdHunter->mission.type = MISSION_NONE; }, 1,
       kSeaArea},
      {"sea 12's list emptied, the enemy's convoys on sea 13",
       [&] {
         clear(12);
         list(13, 6);
       },
       1, kOtherSeaArea},
      {"sea 13 filed under the first area",
       [&] {
         AreaProvinces[kOtherSeaArea].RemoveAll();
         GetProvince(13)->area = kSeaArea;
         AreaProvinces[kSeaArea].AddTail(GetProvince(13));
       },
       1, kSeaArea},
      // Only a land area's list: the sea areas' lists are read again and found the same.
      {"a land province filed and taken out again",
       [&] {
         AreaProvinces[33].AddTail(GetProvince(2));
         AreaProvinces[33].Remove(GetProvince(2));
       },
       1, kSeaArea},
      {"sea 13 put back before the first area's others",
       [&] {
         AreaProvinces[kSeaArea].Remove(GetProvince(13));
         AreaProvinces[kSeaArea].AddHead(GetProvince(13));
       },
       1, kSeaArea},
  };
  for (const Step& step : steps) {
    step.apply();
    NavalUnit* wolfpack = Fleet(computer, 1, {kSubmarine, kSubmarine});
    wolfpack->base = 1;
    ASSERT_TRUE(admiral->ReceiveFleet(wolfpack));
    const uint32_t before = platform::AuthorityRandom().State();
    admiral->AssignWolfpacks();
    platform::RandomGenerator replay(before);
    int draws = 0;
    while (replay.State() != platform::AuthorityRandom().State() && draws < 100) {
      replay.Next();
      ++draws;
    }
    EXPECT_EQ(draws, step.draws) << step.change;
    const Province* target = GetProvince(wolfpack->mission.target);
    const bool raids = wolfpack->mission.GetKind() == MISSION_CONVOY_RAIDING;
    EXPECT_EQ(raids && target ? target->area : 0, step.raidArea) << step.change;
    admiral->ReleaseFleet(wolfpack);
  }
  GetProvince(13)->area = kOtherSeaArea;
  for (uint32_t id : {11u, 12u, 13u}) clear(id);
}

// The home port search keeps the controlled provinces with a port between looks: it answers
// as the walk of every province held does while ports open, naval bases come and go and
// provinces change hands.
TEST_F(AdmiralTest, TheHomePortSearchAnswersAsTheWalkOfEveryProvinceHeld) {
  Admiral* admiral = TheAdmiral();
  // The plain form of the search. A province the computer holds answers with itself; otherwise the
  // port with a naval base and the lowest weighted distance wins, and without any the hub of the
  // capital's area is taken.
  const auto plain = [&](uint32_t id) {
    if (GetProvince(id)->controller == computer) return id;
    int64_t best = 99999999;
    uint32_t found = 0;
    for (const ListNode<uint32_t>* n = computer->controlled_provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : GetProvince(n->value);
      if (!p || !p->GetPort() || !p->GetNavalBase()) continue;
      // A heavier port counts as nearer: with weight 20 the divisor is 0.05 x 20 + 1 = 2, so the
      // distance is halved.
      const float value = GetProvinceDistance(id, p->GetId()) /
                          (0.05f * static_cast<float>(admiral::PortTransportWeight(*p)) + 1.0f);
      if (value < static_cast<float>(best)) {
        // The best value is cut to a whole number before the next comparison, so a later port must
        // get below that: after 10.5 is stored as 10, a port at 10.2 no longer wins. Changing this
        // would make the walk disagree with the search in close cases.
        best = static_cast<int64_t>(value);
        found = p->GetId();
      }
    }
    return found != 0 ? found : static_cast<uint32_t>(computer->GetCapitalArea()->hub);
  };
  // Province 6 lies at 0, 3 at 2000 and 1 at 10000: 3 is the nearer port once it has one.
  for (auto [id, x] : std::vector<std::pair<uint32_t, int32_t>>{
           {1, 10000}, {2, 6000}, {3, 2000}, {4, 1000}, {5, 500}, {6, 0}})
    GetProvince(id)->army_point.x = GetProvince(id)->city_point.x = x;
  // The old holder is found through the province's controller, so the pointer has to be changed
  // last.
  const auto hand = [](uint32_t id, Country* to) {
    Province* p = GetProvince(id);
    p->controller->controlled_provinces.Remove(id);
    to->controlled_provinces.AddTail(id);
    p->controller = to;
  };
  struct Step {
    // Opening a port at 3 changes nothing until its naval base is built, because a port without
    // one is not a home port. After 3 has lost its base again, the captured 5 wins over 1 as the
    // nearer one.
    const char* what;
    std::function<void()> change;
    uint32_t expected;
  } const steps[] = {
      {"only 1 has a port", [] {}, 1},
      {"3 opens a port", [] { GetProvince(3)->CreatePort(); }, 1},
      {"3 gets a naval base", [] { qortest::SetBuilding(3, kNavalBase, 1.0f); }, 3},
      {"3 is lost to the player", [&] { hand(3, player); }, 1},
      {"3 is taken back", [&] { hand(3, computer); }, 3},
      {"3 loses its naval base", [] { GetProvince(3)->SetImprovement(kNavalBase, nullptr); }, 1},
      {"the player's 5 is taken, with a port and a naval base",
       [&] {
         GetProvince(5)->CreatePort();
         qortest::SetBuilding(5, kNavalBase, 1.0f);
         hand(5, computer);
       },
       5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(admiral->ResolveHomePort(6), plain(6));
    EXPECT_EQ(admiral->ResolveHomePort(6), step.expected);
  }
}

// The ASW sweep passes over the areas its index says cannot score: its list is the one every
// area's plain score gives while convoy lists, convoy dates, the map and the areas change.
TEST_F(AdmiralTest, TheAswSweepListsWhatEveryAreasScoreGives) {
  Admiral* admiral = TheAdmiral();
  // Scores every sea area that is neither ignored nor empty and keeps those above zero. It uses
  // the Admiral's own score function, so what is tested is which areas are passed over and how the
  // list is ordered, not the score.
  const auto plain = [&] {
    std::vector<AswArea> expected;
    for (int32_t area = admiral::kFirstSeaArea; area < kAreaCount; ++area) {
      if (admiral->IgnoresArea(area) || AreaProvinces[area].IsEmpty()) continue;
      const float s = admiral->GetAswAreaScore(area);
      if (s <= 0.0f) continue;
      // The new area goes in front of the first one with a lower score, which sorts the list from
      // high to low. Areas with equal scores keep their numerical order: 450 stays before 451 when
      // both have 5.
      auto at = std::find_if(expected.begin(), expected.end(), [s](const AswArea& r) { return r.score < s; });
      expected.insert(at, AswArea{area, s});
    }
    return expected;
  };
  const auto list = [](uint32_t id, uint32_t country) {
    GetProvince(id)->convoy_countries.AddTail(country);
    Province::NoteConvoyCountriesChanged();
  };
  const auto clear = [](uint32_t id) {
    GetProvince(id)->convoy_countries.RemoveAll();
    Province::NoteConvoyCountriesChanged();
  };
  // As a raid leaves it.
  const auto raid = [&](uint32_t id, int32_t daysAgo) {
    // A raid leaves a date on the province. By the steps below it counts for four days: one four
    // days old still lists the area, one five days old does not.
    GameDate date = timer.date;
    date.AddDays(-daysAgo);
    GetProvince(id)->convoy = date;
    Province::NoteConvoyDateChanged();
  };
  struct Step {
    // Only the computer's own convoys count, so the player's on sea 11 list nothing. Taking sea 11
    // off the map does not drop its area, unlike in the wolfpacks' scoring.
    const char* what;
    std::function<void()> change;
    size_t listed;
  } const steps[] = {
      {"no convoys", [] {}, 0},
      {"the player's convoys on sea 11", [&] { list(11, 6); }, 0},
      {"own convoys on sea 11", [&] { list(11, 4); }, 1},
      {"sea 11 off the map",
       [] {
         GetProvince(11)->hidden = 1;
         Province::NoteSeaLayoutChanged();
       },
       1},
      {"sea 11 back, its list emptied",
       [&] {
         GetProvince(11)->hidden = 0;
         Province::NoteSeaLayoutChanged();
         clear(11);
       },
       0},
      {"a raid on sea 13 today", [&] { raid(13, 0); }, 1},
      {"and one on sea 10 four days ago", [&] { raid(10, 4); }, 2},
      {"sea 10's raid five days ago", [&] { raid(10, 5); }, 1},
      {"sea 13's raid a month ago", [&] { raid(13, 30); }, 0},
      {"a day later: nothing new", [&] { timer.date.AddDays(1); }, 0},
      {"own convoys on sea 13", [&] { list(13, 4); }, 1},
      {"sea 13 filed under the first area",
       [&] {
         AreaProvinces[kOtherSeaArea].RemoveAll();
         GetProvince(13)->area = kSeaArea;
         AreaProvinces[kSeaArea].AddTail(GetProvince(13));
       },
       1},
      {"the first area ignored", [&] { computer->ai_preferences->admiral.ignore = {kSeaArea}; }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    admiral->CollectAswAreas();
    const std::vector<AswArea> expected = plain();
    ASSERT_EQ(admiral->GetAswAreas().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // Exact comparison is right even for the scores, since both lists get them from the same
      // function on the same state.
      EXPECT_EQ(admiral->GetAswAreas()[i].area, expected[i].area);
      EXPECT_EQ(admiral->GetAswAreas()[i].score, expected[i].score);
    }
    EXPECT_EQ(expected.size(), step.listed);
  }
  computer->ai_preferences->admiral.ignore.clear();
  // The last steps left sea 13 filed under the first area. The field and both lists are put back
  // together, and the convoy entries and raid dates are cleared after that.
  GetProvince(13)->area = kOtherSeaArea;
  AreaProvinces[kSeaArea].Remove(GetProvince(13));
  AreaProvinces[kOtherSeaArea].AddTail(GetProvince(13));
  for (uint32_t id : {10u, 13u}) {
    clear(id);
    GetProvince(id)->convoy = GameDate();
  }
  Province::NoteConvoyDateChanged();
}

// The naval base and home region answers are kept between looks: they answer as the walks of
// every province held do while naval bases come and go, ports open and provinces and the
// capital change hands.
TEST_F(AdmiralTest, TheNavalBaseAndHomeRegionAnswersFollowTheWalksOfEveryProvinceHeld) {
  Admiral* admiral = TheAdmiral();
  // A naval base counts wherever the country holds one, with or without a port, so the walk does
  // not ask for a port. The step with the base inland at 2 depends on this.
  const auto hasBase = [&] {
    for (const ListNode<uint32_t>* n = computer->controlled_provinces.GetHead(); n; n = n->next)
      if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && p->GetNavalBase())
        return true;
    return false;
  };
  // Here it is the other way round: a port is enough without a naval base, but it must share the
  // capital's area or region. That is why province 1 still counts after losing its base.
  const auto homeRegionPort = [&] {
    const Province* capital = GetProvince(computer->GetCapital());
    for (const ListNode<uint32_t>* n = computer->controlled_provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : GetProvince(n->value);
      if (capital && p && p->GetPort() && (p->area == capital->area || p->region == capital->region))
        return true;
    }
    return false;
  };
  const auto hand = [](uint32_t id, Country* to) {
    Province* p = GetProvince(id);
    p->controller->controlled_provinces.Remove(id);
    to->controlled_provinces.AddTail(id);
    p->controller = to;
  };
  // Province 3 is given an area and a region of its own, so its port is not a home port while the
  // capital is at 1, and becomes one as soon as the capital moves there.
  GetProvince(3)->region = GetProvince(1)->region + 1;
  GetProvince(3)->area = GetProvince(1)->area + 1;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool base;
    bool home;
  } const steps[] = {
      {"the naval base in port 1", [] {}, true, true},
      {"1 loses its naval base", [] { GetProvince(1)->SetImprovement(kNavalBase, nullptr); }, false, true},
      {"a naval base inland at 2", [] { qortest::SetBuilding(2, kNavalBase, 1.0f); }, true, true},
      {"2 is lost to the player", [&] { hand(2, player); }, false, true},
      {"1 is lost too", [&] { hand(1, player); }, false, false},
      {"3, elsewhere, opens a port", [] { GetProvince(3)->CreatePort(); }, false, false},
      {"the capital moves to 3", [&] { computer->capital = 3; }, false, true},
      {"3 gets a naval base", [] { qortest::SetBuilding(3, kNavalBase, 1.0f); }, true, true},
      {"1 and 2 are taken back",
       [&] {
         hand(1, computer);
         hand(2, computer);
       },
       true, true},
      {"3 loses its naval base, the capital goes home",
       [&] {
         GetProvince(3)->SetImprovement(kNavalBase, nullptr);
         computer->capital = 1;
       },
       true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(admiral->HasNavalBase(), hasBase());
    EXPECT_EQ(admiral->HasNavalBase(), step.base);
    EXPECT_EQ(admiral->HasHomeRegionPort(), homeRegionPort());
    EXPECT_EQ(admiral->HasHomeRegionPort(), step.home);
  }
}

// The transport minister's naval base search weighs only the map's ports: it answers as the
// walk of every province does while ports open after the first look, naval bases come and go,
// provinces change hands and access is granted.
TEST_F(AdmiralTest, TheTransportNavalBaseSearchAnswersAsTheWalkOfEveryProvince) {
  AITransportMinister* minister = king->GetTransportMinister();
  ASSERT_NE(minister, nullptr);
  NavalUnit* fleet = Fleet(computer, 11, {kTransport});
  // The plain form of the search: the port must be controlled by the computer or by a country that
  // gives it access, have a naval base and be in supply, and its sea zone must be reachable from
  // the fleet's sea. The shortest naval distance wins.
  const auto plain = [&] {
    const uint32_t position = 11;
    int best = 0;
    float bestDistance = 99999999.0f;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->controller || !p->GetPort() || !p->GetNavalBase()) continue;
      if (p->controller != computer && !computer->relations.Get(p->controller->GetIndex()).HasAccess())
        continue;
      const int zone = AITransportMinister::GetSeaZone(static_cast<int>(id));
      const Province* z = zone > 0 ? GetProvince(static_cast<uint32_t>(zone)) : nullptr;
      if (!computer->IsProvinceSupplied(id) || !z || !z->CanSailBetween(computer, position)) continue;
      const float d = static_cast<float>(static_cast<int32_t>(GetProvince(position)->GetNavalDistance(id)));
      // A strict comparison, so of two ports at the same distance the one with the lower number
      // stays. The minister's search has to settle ties in the same way.
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(id);
      }
    }
    if (best == 0 && computer->GetCapitalArea()) best = computer->GetCapitalArea()->hub;
    return best;
  };
  const auto hand = [](uint32_t id, Country* to) {
    Province* p = GetProvince(id);
    p->controller->controlled_provinces.Remove(id);
    to->controlled_provinces.AddTail(id);
    p->controller = to;
  };
  // Province 3 has no link to sea 12 on this map. Both directions are added so that the port it
  // opens later can be reached from the sea and left again.
  for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{3, 12}, {12, 3}})
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
  struct Step {
    const char* what;
    std::function<void()> change;
    // An expected 0 does not mean that no port is found: it marks steps where only agreement with
    // the walk is checked. The other steps name the port as well.
    int expected;
  } const steps[] = {
      {"the naval base in port 1", [] {}, 1},
      {"1 loses its naval base", [] { GetProvince(1)->SetImprovement(kNavalBase, nullptr); }, 0},
      {"3 opens a port on sea 12 with a naval base",
       [] {
         GetProvince(3)->port_sea_zone = 12;
         GetProvince(3)->CreatePort();
         qortest::SetBuilding(3, kNavalBase, 1.0f);
       },
       3},
      {"1 gets its naval base back", [] { qortest::SetBuilding(1, kNavalBase, 1.0f); }, 0},
      {"3 loses its naval base", [] { GetProvince(3)->SetImprovement(kNavalBase, nullptr); }, 1},
      {"the player's 5 opens a port on sea 12 with a naval base",
       [] {
         GetProvince(5)->port_sea_zone = 12;
         GetProvince(5)->CreatePort();
         qortest::SetBuilding(5, kNavalBase, 1.0f);
       },
       0},
      {"access to the player's provinces", [&] { computer->relations.Get(6).SetAccess(1); }, 0},
      {"3 gets its naval base back and goes to the player",
       [&] {
         qortest::SetBuilding(3, kNavalBase, 1.0f);
         hand(3, player);
       },
       0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const int found = minister->FindNavalBase(fleet);
    EXPECT_EQ(found, plain());
    if (step.expected != 0) {
      EXPECT_EQ(found, step.expected);
    }
  }
}

TEST_F(AdmiralTest, NoHomePortMeansProvinceOneAndNoRebaseToNowhere) {
  Admiral* admiral = TheAdmiral();
  // Province 3 belongs to the computer and is taken as a home port because it is listed, even
  // without a port. Province 7 is not the computer's and is dropped, which leaves the list empty
  // and makes province 1 the answer.
  computer->ai_preferences->admiral.base = {3};  // listed, but no port there
  // Without this base there is no naval base port left to find, so the home ports can come only
  // from the preferences.
  GetProvince(1)->SetImprovement(kNavalBase, nullptr);
  NavalUnit* fleet = Fleet(computer, 10, {kBattleship});
  ASSERT_TRUE(admiral->ReceiveFleet(fleet));
  admiral->UpdateHomePorts();
  EXPECT_EQ(admiral->GetHomePorts(), std::vector<uint32_t>{3u});
  computer->ai_preferences->admiral.base = {7};  // not the country's
  admiral->UpdateHomePorts();
  EXPECT_TRUE(admiral->GetHomePorts().empty());
  EXPECT_EQ(admiral->NearestHomePort(*fleet, false), 1u);
}

TEST_F(AdmiralTest, AnEnemyFleetOffTheCoastDrawsFleetsFromNextDoorUntilTheyOutnumberIt) {
  struct Case {
    Country* owner;
    bool war;
    // The enemy has three destroyers. The first port fleet brings two ships, the second makes it
    // four, which is more than three, and so the fleet on sea 11 stays where it is, although it is
    // the strongest.
    std::vector<bool> sent;  // the port's two fleets, then the one in the next sea
  };
  const Case cases[] = {{player, true, {true, true, false}}, {other, false, {false, false, false}}};
  for (const Case& c : cases) {
    AtWar(c.war);
    std::vector<NavalUnit*> own = {Fleet(computer, 1, {kDestroyer, kDestroyer}), Fleet(computer, 1, {kDestroyer, kDestroyer}),
                                   Fleet(computer, 11, {kBattleship, kDestroyer, kDestroyer})};
    NavalUnit* enemy = Fleet(c.owner, 10, {kDestroyer, kDestroyer, kDestroyer});
    RecordingSink sink;
    TheAdmiral()->NotifyFleetArrived(enemy);
    for (size_t i = 0; i < own.size(); ++i) {
      // A fleet counts as sent if it is already moving or if an order adding a destination was
      // posted for it; the sink holds the events posted since the enemy arrived.
      bool moved = own[i]->IsMoving();
      for (const RecordedEvent& e : sink.events)
        moved = moved || (e.type == CKQEVT_UNITMOVE_ADD_DEST && e.Id(14) == *own[i]->GetTypedId());
      EXPECT_EQ(moved, c.sent[i]) << "fleet " << i << " against " << c.owner->GetIndex();
    }
    // The fleets are stopped first and deleted afterwards, so none is taken apart under way. The
    // next case then starts with an empty sea 10 and new fleets.
    for (NavalUnit* fleet : own) fleet->Stop();
    for (NavalUnit* fleet : {own[0], own[1], own[2], enemy}) {
      fleet->owner->units.Remove(fleet);
      delete fleet;
    }
  }
}

TEST_F(AdmiralTest, TheKingLendsTheNearestFitAttackFleetAsAnEscort) {
  Admiral* admiral = TheAdmiral();
  // Both fleets lie on sea 11, so the distance is the same and cannot decide. The organisation of
  // 1 out of 50 makes this one need a refit, while the other is fit but bound to core waters.
  NavalUnit* worn = Fleet(computer, 11, {kBattleship});
  worn->divisions.GetHead()->value->organisation = 1.0f;
  NavalUnit* core = Fleet(computer, 11, {kBattleship});
  core->coreDuty = 1;
  for (NavalUnit* fleet : {worn, core}) ASSERT_TRUE(admiral->ReceiveFleet(fleet));
  EXPECT_EQ(king->ProvideEscortFleet(12), worn) << "a fleet on core duty stays in its waters";
  // Listing sea 12 makes the destination core water. The fleet on core duty may go there now and,
  // being fit, is preferred to the worn one that was lent before.
  computer->ai_preferences->admiral.core = {12};
  EXPECT_EQ(king->ProvideEscortFleet(12), core) << "a fit fleet before one that needs a refit";
  EXPECT_EQ(king->ProvideEscortFleet(0), nullptr);
}

TEST_F(AdmiralTest, TheNavalCombatAsksTheSidesAdmiral) {
  AtWar();
  // Half a point of sea attack against ten, the same odds as in the withdrawal table; here the
  // question comes from the battle's side and has to find its way to that country's Admiral.
  NavalUnit* own = Fleet(computer, 12, {kBattleship}, 0.5f);
  NavalUnit* enemy = Fleet(player, 12, {kBattleship}, 10.0f);
  Navalcombat battle(kNullId, 12, timer.date);
  battle.SideOf(true).GetUnits().AddTail(own);
  battle.SideOf(false).GetUnits().AddTail(enemy);
  EXPECT_TRUE(Admiral::ReviewNavalBattle(*computer, battle, battle.SideOf(true))) << "no guns: out";
  EXPECT_FALSE(Admiral::ReviewNavalBattle(*player, battle, battle.SideOf(false))) << "a player's side has no admiral";
  // The battle is a local object and the fleets belong to their owners' lists, so the sides are
  // emptied before the battle is destroyed.
  battle.SideOf(true).GetUnits().RemoveAll();
  battle.SideOf(false).GetUnits().RemoveAll();
}

// ---- The anti-submarine patrol

class AswPlanTest : public AdmiralTest {
 protected:
  // Builds a patrol by hand: the plan has its parent and target before it is activated, and it
  // becomes the Admiral's child before it takes the fleet. After that the fleet's agent is the
  // plan and no longer the Admiral.
  NavalAswPlan* Start(uint32_t targetId, NavalUnit* fleet) {
    auto* plan = new NavalAswPlan(king);
    plan->SetParent(TheAdmiral());
    plan->SetTarget(GetProvince(targetId), nullptr);
    plan->Activate();
    TheAdmiral()->AddChild(plan);
    plan->ReceiveFleet(fleet);
    return plan;
  }
};

TEST_F(AswPlanTest, APatrolInAFriendlyPortIsNeverCalledOffForDamage) {
  struct Case {
    uint32_t target;
    bool stays;
  } const cases[] = {{1, true}, {10, false}};
  AtWar();
  // A more threatened area elsewhere: the review re-aims the patrol rather than ending it.
  GetProvince(11)->convoy_countries.AddTail(4);
  Province::NoteConvoyCountriesChanged();
  // There has to be another area worth patrolling; with none, the patrol could end for lack of
  // work and the test would not tell damage from idleness.
  TheAdmiral()->AddAswArea(kSeaArea);
  for (const Case& c : cases) {
    NavalUnit* fleet = Fleet(computer, c.target, {kDestroyer, kDestroyer});
    // One damaged ship is enough. The same fleet in port 1 keeps its patrol, while at sea 10 the
    // patrol ends and the fleet returns to the Admiral.
    fleet->divisions.GetHead()->value->strength = 10.0f;  // under return_dmg
    NavalAswPlan* plan = Start(c.target, fleet);
    ASSERT_EQ(fleet->GetAIAgent(), plan);
    EXPECT_EQ(fleet->mission.GetKind(), static_cast<uint32_t>(MISSION_ASW));
    plan->NotifyTick(0);
    EXPECT_EQ(plan->IsActive(), c.stays) << "target " << c.target;
    if (!c.stays) {
      EXPECT_EQ(fleet->GetAIAgent(), TheAdmiral()) << "the fleet goes back to the admiral";
    } else {
      // The patrol in port is still active after its check, so it is ended by hand and does not
      // run on into the case at sea.
      plan->Cancel();
    }
  }
}

TEST_F(AswPlanTest, ConvoyRaidsMoveIdleFleetsOnlyInItsWatersAndPeaceEndsIt) {
  AtWar();
  NavalUnit* fleet = Fleet(computer, 10, {kDestroyer, kDestroyer});
  NavalAswPlan* plan = Start(10, fleet);
  computer->ai_preferences->admiral.ignore = {kOtherSeaArea};
  RecordingSink sink;
  // The sink collects events for the whole test, so one order makes every later call true. The two
  // raids that must move nothing therefore have to come before the one that does.
  const auto sent = [&] {
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_UNITMOVE_ADD_DEST && e.Id(14) == *fleet->GetTypedId()) return true;
    return fleet->IsMoving();
  };
  plan->NotifyConvoyAttacked(computer, GetProvince(13));
  EXPECT_FALSE(sent()) << "an ignored area moves nothing";
  computer->ai_preferences->admiral.ignore.clear();
  plan->NotifyConvoyAttacked(player, GetProvince(12));
  EXPECT_FALSE(sent()) << "another country's convoy moves nothing";
  plan->NotifyConvoyAttacked(computer, GetProvince(12));
  EXPECT_TRUE(sent()) << "an idle fleet sails to the raid";
  // Ending the war does not reach the plan at once; it is the next tick that looks at the war,
  // ends the patrol and gives the fleet back.
  AtWar(false);
  plan->NotifyTick(0);
  EXPECT_FALSE(plan->IsActive()) << "peace ends the patrol";
  EXPECT_EQ(fleet->GetAIAgent(), TheAdmiral());
}

TEST_F(AswPlanTest, TheAdmiralStartsAPatrolForAThreatenedAreaAndKeepsOneFleetBack) {
  AtWar();
  Admiral* admiral = TheAdmiral();
  // The computer's own convoy on sea 11 makes area 450 worth protecting; this one entry gives the
  // area its score of 5.
  GetProvince(11)->convoy_countries.AddTail(4);
  Province::NoteConvoyCountriesChanged();
  admiral->AddAswArea(kSeaArea);
  ASSERT_EQ(admiral->GetAswAreas().size(), 1u);
  EXPECT_FLOAT_EQ(admiral->GetAswAreas().front().score, 5.0f) << "one own convoy entry";
  std::vector<NavalUnit*> fleets;
  for (int i = 0; i < 6; ++i) {
    NavalUnit* fleet = Fleet(computer, 10, {kDestroyer, kDestroyer});
    // Set before the Admiral takes the fleet, because two destroyers are filed as an
    // anti-submarine fleet on account of this mission.
    fleet->mission.type = MISSION_ASW;
    ASSERT_TRUE(admiral->ReceiveFleet(fleet));
    fleets.push_back(fleet);
  }
  // Of the six fleets one gets the patrol. Five are left, four of which become attack fleets, so
  // that one anti-submarine fleet is held back.
  admiral->LaunchAswPatrols();
  EXPECT_TRUE(admiral->GetAswAreas().empty());
  int patrolling = 0;
  // The patrols are counted through the fleets' agents: a fleet on patrol belongs to a plan, while
  // the others still have the Admiral or no plan at all.
  for (NavalUnit* fleet : fleets) patrolling += dynamic_cast<NavalAswPlan*>(fleet->GetAIAgent()) != nullptr;
  EXPECT_EQ(patrolling, 1);
  EXPECT_EQ(admiral->GetAswFleets().GetCount(), 1u) << "of five left, four join the attack fleets";
  EXPECT_EQ(admiral->GetAttackFleets().GetCount(), 4u);
  // The convoy is still there and the area would score again, so it is the running patrol that
  // keeps it off the list.
  admiral->AddAswArea(kSeaArea);
  EXPECT_TRUE(admiral->GetAswAreas().empty()) << "an area with a patrol is not listed again";
}

}  // namespace
