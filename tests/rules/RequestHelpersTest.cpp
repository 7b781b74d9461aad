/*
 * Checks the helpers that build request events and post them. RequestWorld supplies the countries
 * and the delivered list, where each event that arrives is kept with its type, receiver, bytes and
 * delivery flags. The large test runs a table of calls one at a time: it empties the list, makes
 * the call, notes whether the queue grew, runs the queue and compares the single event with its
 * row. The smaller tests cover helpers that may post several events or none. Fields are looked for
 * at byte offsets in the event, so a field that moves fails here even if its name stays the same.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "RequestWorld.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/Peace.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/War.h"

namespace {

// A country is addressed by an id of type 3 whose number is its index; this is the one for A().
constexpr TypedId kCountryA{3, 1};

// A division that records what is addressed to it.
class RecordingDivision : public ArmyDivision {
 public:
  using ArmyDivision::ArmyDivision;
  // LoadNuke and UnloadNuke address the division itself and not a country or server. Without this
  // override their events would go to the ordinary division code and never reach the delivered
  // list.
  int HandleEvent(CKQEvent* event) override { return Record(event); }
};

// Two facts in one value. The first half tells whether the event is a request by authority or a
// net-and-local change, which decides the send flag. The second tells whether it runs within the
// call or waits in the scheduler's queue. The loop at the end of the table test splits them again.
enum Route { kAuthorityRun, kAuthorityPost, kNetLocalRun, kNetLocalPost };

// One helper call and what must come of it. The type, receiver and route are compared for each
// row; check looks at the fields that belong to the event alone and may be null when there is
// nothing further to compare.
struct Case {
  std::string name;
  std::function<void()> call;
  uint16_t type;
  TypedId receiver;
  Route route;
  std::function<void(const Delivered&)> check;
};

class RequestHelpersTest : public RequestWorld {
 protected:
  // The base comes first, since the units below are built for its countries and placed in its
  // provinces.
  void SetUp() override {
    RequestWorld::SetUp();
    province = GetProvince(5);
    army = new LandUnit(kNullId, &A());
    army->PlaceIn(5);
    A().units.AddTail(army);
    division = new RecordingDivision(kNullId, &A());
    // Belongs to B, while the division belongs to A. The KillDivision rows need both: a ship that
    // kills is named by its own id, a land division by the id of its country, type 3. With no
    // killer the field holds type 0 and number 3, or the null id when the last argument is 1.
    ship = new Ship(kNullId, &B());
    leader = new Leader(NewTypedId());
  }
  // The fixture owns these four through plain pointers and frees them while the countries they
  // were built for still exist, so the base goes down last.
  void TearDown() override {
    delete army;
    delete division;
    delete ship;
    delete leader;
    RequestWorld::TearDown();
  }

  Province* province = nullptr;
  Unit* army = nullptr;
  Division* division = nullptr;
  Division* ship = nullptr;
  Leader* leader = nullptr;
};

// Every helper once: what it builds, where it goes and how it is posted. Alone (the
// authority), by-authority requests are delivered here without being sent; net-and-local
// changes are delivered and sent.
TEST_F(RequestHelpersTest, EachHelperBuildsItsEventForItsReceiverAndRoute) {
  // The ids are copied out here because the rows compare against them after the call.
  const TypedId armyId = *army->GetTypedId();
  const TypedId divId = *division->GetTypedId();
  const TypedId shipId = *ship->GetTypedId();
  const TypedId leaderId = *leader->GetTypedId();
  // These two ids name no object made here. The helpers that take them only carry them in the
  // event, so plain numbers are enough, and two different ones show when a helper changes their
  // order.
  const TypedId some{4712, 77};
  const TypedId other{4712, 78};
  auto alliance = std::make_unique<CountryGroup>(kNullId, CountryGroup::kAlliance);
  const TypedId allianceId = *alliance->GetTypedId();
  // Nearly each field gets a value of its own, so that one written to the wrong place shows. The
  // same order serves all the StartDevelopment helpers, which differ in what they take from it and
  // what they blank.
  Development order(kNullId);
  order.type = 4;
  order.extra = 5;
  order.extras[0] = 6;
  order.province = 9;
  std::strcpy(order.name, "Order");
  order.model = 7;
  order.brigadeModel = 8;
  order.brigadeModels[3] = 9;
  order.size = 3;
  order.days = 40;
  // DeployToPool is given no province, and its event must carry 5, the capital, and not the
  // order's own 9.
  A().capital = 5;
  province->controller = &A();
  // One cell deep in the table of amounts, one late in the values and the flag after them: if a
  // size or stride before them were wrong, they would not be found at their offsets.
  TradeRecord trade;
  trade.action = 21;
  trade.amounts[7][4] = 99;
  trade.values[5] = 55;
  trade.flag = 1;

  // Each row holds its call unrun, with the locals above taken by reference, so the rows can be
  // used only inside this test. Offsets count from the start of the event. The first 14 bytes are
  // common to all events, so the event's own fields begin at 14; an id takes 6 bytes and a number
  // 4, which puts a second id at 20 and a third at 26. For the diplomatic requests the offset of
  // the asking country varies with the event, so the rows name both countries wherever their order
  // matters.
  const std::vector<Case> cases = {
      {"LoadOnShipInto", [&] { PostLoadOnShipInto(army, army); }, 230, kUnitServerId, kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); }},
      {"LoadParatroopersInto", [&] { PostLoadParatroopersInto(army, army); }, 231, kUnitServerId, kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(20), armyId); }},
      {"SetUnitControl", [&] { A().PostSetUnitControl(army, &B()); }, 136, kUnitServerId, kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(20), kB); EXPECT_EQ(d.bytes[24], 0); }},
      {"ReturnUnitControl", [&] { A().PostReturnUnitControl(army); }, 136, kUnitServerId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(20), kA); EXPECT_EQ(d.bytes[24], 1); }},
      {"DisbandUnit", [&] { PostDisbandUnitRequest(army); }, 64, kAllServersId, kNetLocalPost,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); EXPECT_EQ(d.bytes[20], 1); }},
      {"PrioUnit", [&] { A().PostPrioUnit(army); }, 423, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); EXPECT_EQ(d.bytes[20], 1); EXPECT_EQ(d.bytes[21], 0); }},
      {"CanUpgradeUnit", [&] { A().PostCanUpgradeUnit(army); }, 425, kCountryA, kNetLocalRun, nullptr},
      {"CanReinforceUnit", [&] { A().PostCanReinforceUnit(army); }, 424, kCountryA, kNetLocalRun, nullptr},
      {"CreateArmy", [&] { A().PostCreateArmy(some, 5, leaderId, std::string(80, 'x').c_str()); }, 102, kCountryA,
       kNetLocalRun,
       [&](const Delivered& d) {
         // The null id at 18 comes before the new unit's id at 24, though the helper is given no
         // such argument.
         EXPECT_EQ(d.U32(14), 5u);
         EXPECT_EQ(d.Id(18), kNullId);
         EXPECT_EQ(d.Id(24), some);
         EXPECT_EQ(d.Id(30), leaderId);
         // The name of 80 letters is cut to the 64 bytes from 36 to 99.
         EXPECT_EQ(std::string(d.bytes.begin() + 36, d.bytes.begin() + 100), std::string(64, 'x'));
       }},
      {"CreateAir", [&] { A().PostCreateAir(some, 5, leaderId, "Air"); }, 103, kCountryA, kNetLocalRun, nullptr},
      {"CreateFleet", [&] { A().PostCreateFleet(some, 5, leaderId, "Sea"); }, 105, kCountryA, kNetLocalRun, nullptr},
      {"CreateDivision", [&] { PostCreateDivision(kCountryA, some, 1, 2, 3, "Div"); }, 106, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); EXPECT_EQ(d.bytes[22], 3); EXPECT_EQ(d.bytes[23], 'D'); }},
      {"AddDivision", [&] { PostAddDivision(kCountryA, armyId, division); }, 107, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); EXPECT_EQ(d.Id(20), divId); EXPECT_EQ(d.U32(28), 0xFFFFFFFFu); }},
      {"AddDivisionToUnit", [&] { PostAddDivisionToUnit(kCountryA, army, division); }, 107, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); }},
      {"RemoveDivision", [&] { PostRemoveDivision(kCountryA, division, 7); }, 109, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), divId); EXPECT_EQ(d.Id(20), divId); EXPECT_EQ(d.U16(26), 7); }},
      {"AddBrigade", [&] { PostAddBrigade(kCountryA, some, division); }, 112, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); EXPECT_EQ(d.Id(20), divId); }},
      {"RemoveBrigade", [&] { PostRemoveBrigade(kCountryA, division); }, 113, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14).type, 4712); EXPECT_EQ(d.Id(20), divId); }},
      {"KillDivisionByShip", [&] { PostKillDivision(kCountryA, division, ship, 0); }, 108, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(20), shipId); }},
      {"KillDivisionByLand", [&] { PostKillDivision(kCountryA, division, division, 0); }, 108, kCountryA,
       kNetLocalRun, [&](const Delivered& d) { EXPECT_EQ(d.Id(20), TypedId(3, kA)); }},
      {"KillDivisionAlone", [&] { PostKillDivision(kCountryA, division, nullptr, 0); }, 108, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(20), TypedId(0, 3)); }},
      {"KillDivisionAloneFlagged", [&] { PostKillDivision(kCountryA, division, nullptr, 1); }, 108, kCountryA,
       kNetLocalRun, [&](const Delivered& d) { EXPECT_EQ(d.Id(20), kNullId); EXPECT_EQ(d.bytes[26], 1); }},
      {"SendToConvoys", [&] { PostSendToConvoys(kCountryA, division); }, 229, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), divId); }},
      {"PromoteLeader", [&] { PostPromoteLeader(kCountryA, leader, 4); }, 317, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), leaderId); EXPECT_EQ(d.bytes[20], 4); }},
      {"ReplaceLeader", [&] { PostReplaceLeader(kCountryA, armyId, leaderId); }, 265, kCountryA, kNetLocalPost,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), armyId); EXPECT_EQ(d.Id(20), leaderId); }},
      {"ChangePolicy", [&] { A().PostChangePolicyRequest(3, 8); }, 97, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 3u); EXPECT_EQ(d.U32(18), 8u); EXPECT_EQ(d.U32(22), kA); EXPECT_EQ(d.bytes[26], 0); }},
      {"InvestmentChange", [&] { A().PostInvestmentChangeRequest(10, 20, 30, 40, 50); }, 154, kEconomyReceiverId,
       kAuthorityPost,
       [&](const Delivered& d) {
         EXPECT_EQ(d.U32(14), kA);
         EXPECT_EQ(d.U32(18), 10u);
         // The second and third arguments change places in the event: called with 10, 20, 30, it
         // holds 10, then 30 at 22, then 20 at 26.
         EXPECT_EQ(d.U32(22), 30u);
         EXPECT_EQ(d.U32(26), 20u);
         EXPECT_EQ(d.U32(34), 50u);
       }},
      {"StartDevelopment", [&] { A().PostStartDevelopment(order); }, 311, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) {
         // The full order travels here: its type 4 at 26, the first extra 6 at 28, the fourth
         // brigade model 9 at 79 and the size 3 at 80. The number at 94 tells the sorts of order
         // apart: 0 here, 1 for a brigade, 2 for a building and 3 for a convoy.
         EXPECT_EQ(d.Id(14), kCountryA);
         EXPECT_EQ(d.Id(20), *order.GetTypedId());
         EXPECT_EQ(d.bytes[26], 4);
         EXPECT_EQ(d.bytes[28], 6);
         EXPECT_EQ(d.bytes[79], 9);
         EXPECT_EQ(d.bytes[80], 3);
         EXPECT_EQ(d.U32(94), 0u);
       }},
      {"StartDevelopmentOrder", [&] { A().PostStartDevelopmentOrder(order); }, 311, kEconomyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.bytes[28], 0); EXPECT_EQ(d.bytes[79], 0); EXPECT_EQ(d.bytes[34], 'O'); }},
      {"StartBrigadeDevelopment", [&] { A().PostStartBrigadeDevelopment(order, 12); }, 311, kEconomyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) {
         // The type is blanked with 0xFF, and the 12 given to the helper is written twice, at 74
         // and 75, in place of the order's own models 7 and 8.
         EXPECT_EQ(d.bytes[26], 0xFF);
         EXPECT_EQ(d.bytes[74], 12);
         EXPECT_EQ(d.bytes[75], 12);
         EXPECT_EQ(d.U32(94), 1u);
       }},
      {"StartBuildingDevelopment", [&] { A().PostStartBuildingDevelopment(order); }, 311, kEconomyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) {
         // A building order drops what does not apply to it: the name is empty although the order
         // is called Order, the byte at 27 is 0 although extra is 5, and 0xFF replaces the model
         // 7.
         EXPECT_EQ(d.bytes[34], 0);
         EXPECT_EQ(d.bytes[27], 0);
         EXPECT_EQ(d.bytes[74], 0xFF);
         EXPECT_EQ(d.bytes[80], 3) << "the series count travels";
         EXPECT_EQ(d.U32(94), 2u);
       }},
      {"StartConvoyDevelopment", [&] { A().PostStartConvoyDevelopment(order); }, 311, kEconomyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U16(32), 0); EXPECT_EQ(d.bytes[75], 0xFF); EXPECT_EQ(d.U32(94), 3u); }},
      {"DeployDevelopment", [&] { A().PostDeployDevelopment(order, 5, army, kNullId); }, 312, kEconomyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) {
         EXPECT_EQ(d.Id(20), *order.GetTypedId());
         // The caller passed the null id last, yet the event carries an id of type 4712 here: the
         // helper supplies one itself.
         EXPECT_EQ(d.Id(26).type, 4712);
         EXPECT_EQ(d.Id(32), armyId);
         EXPECT_EQ(d.U32(38), 5u);
       }},
      {"DeployToPool", [&] { A().PostDeployToPool(order); }, 316, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(32), kNullId); EXPECT_EQ(d.U32(38), 5u); }},
      {"PrioDevelopment", [&] { PostPrioDevelopment(some, 2); }, 382, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); EXPECT_EQ(d.U32(20), 2u); }},
      {"CancelDevelopment", [&] { PostCancelDevelopment(some); }, 313, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); EXPECT_EQ(d.U32(20), 0u); }},
      {"PrioProject", [&] { A().PostPrioProject(some); }, 383, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), kCountryA); EXPECT_EQ(d.Id(20), some); }},
      {"CancelProject", [&] { PostCancelProject(some); }, 385, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); }},
      {"StartProject", [&] { A().PostStartProject(some, other); }, 384, kEconomyReceiverId, kAuthorityRun,
       [&](const Delivered& d) {
         EXPECT_EQ(d.Id(14), kCountryA);
         // The arguments go in the other way round: other, given second, stands at 20 and some,
         // given first, at 32, with an id supplied by the helper between them.
         EXPECT_EQ(d.Id(20), other);
         EXPECT_EQ(d.Id(26).type, 4712);
         EXPECT_EQ(d.Id(32), some);
       }},
      {"ActivateTeam", [&] { A().PostActivateTeam(some, 6); }, 244, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); EXPECT_EQ(d.U32(20), 6u); }},
      {"PrioConvoy", [&] { PostPrioConvoy(some); }, 429, kEconomyReceiverId, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); }},
      {"CancelConstruction", [&] { PostCancelConstructionRequest(some); }, 267, kAllServersId, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), some); }},
      {"ChangeMinister", [&] { A().PostChangeMinister(2, some, 1); }, 291, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 2u); EXPECT_EQ(d.Id(18), some); EXPECT_EQ(d.bytes[24], 1); }},
      {"AddMinister", [&] { A().PostAddMinister(2, some); }, 293, kCountryA, kNetLocalPost,
       [&](const Delivered& d) { EXPECT_EQ(d.bytes[24], 1); }},
      {"PastElection", [&] { A().PostPastElection(17); }, 389, kCountryA, kNetLocalRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 17u); }},
      {"GodModeOn", [&] { PostGodMode(kCountryA, 1); }, 170, kCountryA, kNetLocalRun, nullptr},
      {"GodModeOff", [&] { PostGodMode(kCountryA, 0); }, 171, kCountryA, kNetLocalRun, nullptr},
      {"LoadNuke", [&] { PostLoadNuke(division); }, 245, divId, kNetLocalRun, nullptr},
      {"UnloadNuke", [&] { PostUnloadNuke(division); }, 246, divId, kNetLocalRun, nullptr},
      {"AssumeMilitaryControl", [&] { A().PostAssumeMilitaryControl(kB); }, 137, kDiplomacyReceiverId,
       kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 11u); EXPECT_EQ(d.U32(18), 2u); EXPECT_EQ(d.U32(22), kA); EXPECT_EQ(d.U32(26), kB); }},
      {"AssumeMilitaryControlRefusal", [&] { A().PostAssumeMilitaryControlRefusal(kB); }, 137,
       kDiplomacyReceiverId, kAuthorityPost, [&](const Delivered& d) { EXPECT_EQ(d.U32(18), 1u); }},
      {"CancelMilitaryControl", [&] { A().PostCancelMilitaryControl(kB); }, 137, kDiplomacyReceiverId,
       kAuthorityPost, [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 12u); }},
      {"DemandTerritory", [&] { A().PostDemandTerritory(kC); }, 137, kDiplomacyReceiverId, kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 17u); EXPECT_EQ(d.U32(18), 2u); EXPECT_EQ(d.U32(26), kC); }},
      {"DemandTerritoryRefusal", [&] { A().PostDemandTerritoryRefusal(kC); }, 137, kDiplomacyReceiverId,
       kAuthorityPost, [&](const Delivered& d) { EXPECT_EQ(d.U32(18), 1u); }},
      {"DiplomaticMessage", [&] { A().PostDiplomaticMessage(kB, trade); }, 137, kDiplomacyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) {
         EXPECT_EQ(d.U32(14), 21u);
         // This number is 0 in a plain message. In the answers it tells the two outcomes apart:
         // TradeAcceptance has 2 and TradeRefusal 1.
         EXPECT_EQ(d.U32(18), 0u);
         // The sender comes first here. TradeAcceptance is also sent by A but holds B at 22 and A
         // at 26, so the pair keeps the order of the offer and not that of the answer.
         EXPECT_EQ(d.U32(22), kA);
         EXPECT_EQ(d.U32(26), kB);
         // The amounts begin at 40 in rows of five numbers, 20 bytes each. Cell [7][4] is
         // therefore at 40 + 140 + 16 = 196. Eight rows end at 200, where the values begin, so
         // values[5] is at 220.
         EXPECT_EQ(d.U32(40 + 20 * 7 + 16), 99u);
         EXPECT_EQ(d.U32(220), 55u);
         EXPECT_EQ(d.bytes[224], 1);
         // Set although the record has just the one flag, which stands in the byte before;
         // TradeRefusal carries it too.
         EXPECT_EQ(d.bytes[225], 1);
       }},
      {"TradeAcceptance", [&] { A().PostTradeAcceptance(kB, trade); }, 137, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 18u); EXPECT_EQ(d.U32(18), 2u); EXPECT_EQ(d.U32(22), kB); EXPECT_EQ(d.U32(26), kA); }},
      {"TradeRefusal", [&] { A().PostTradeRefusal(kB, trade); }, 137, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(18), 1u); EXPECT_EQ(d.bytes[225], 1); }},
      {"DiplomaticEvent", [&] { A().PostDiplomaticEvent(kB); }, 137, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 19u); EXPECT_EQ(d.U32(22), kB); EXPECT_EQ(d.Id(34).type, 4712); }},
      {"NonAggressionRefusal", [&] { A().PostNonAggressionRefusal(kB); }, 137, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(18), 1u); EXPECT_EQ(d.Id(34), kNullId); }},
      {"SetupWar", [&] { A().PostSetupWarRequest(kB); }, 207, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(14), kNullId); EXPECT_EQ(d.U32(32), kA); EXPECT_EQ(d.U32(36), kB); }},
      {"InviteAlliance", [&] { A().PostInviteAllianceRequest(allianceId, kB); }, 199, kDiplomacyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); EXPECT_EQ(d.Id(18), allianceId); EXPECT_EQ(d.U32(24), kA); }},
      {"AskJoinAlliance", [&] { A().PostAskJoinAllianceRequest(allianceId); }, 200, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kA); EXPECT_EQ(d.U32(24), kA); }},
      {"LeaveAlliance", [&] { A().PostLeaveAllianceRequest(allianceId, 1); }, 198, kDiplomacyReceiverId,
       kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.Id(18), allianceId); EXPECT_EQ(d.U32(24), kA); EXPECT_EQ(d.bytes[28], 1); }},
      {"DestroyAlliance", [&] { A().PostDestroyAllianceRequest(allianceId, 1); }, 196, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.Id(18), allianceId); EXPECT_EQ(d.bytes[28], 1); }},
      {"BanFromAlliance", [&] { A().PostBanFromAllianceRequest(allianceId, kC); }, 201, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kC); EXPECT_EQ(d.U32(24), kA); }},
      {"JoinAlliance", [&] { A().PostJoinAllianceRequest(allianceId, kB); }, 197, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); EXPECT_EQ(d.U32(24), kA); }},
      {"AcceptJoinAlliance", [&] { A().PostAcceptJoinAllianceRequest(allianceId, kC); }, 197,
       kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kA); EXPECT_EQ(d.U32(24), kC); }},
      {"DeclineAllianceOffer", [&] { A().PostDeclineAllianceOfferRequest(allianceId, kB); }, 202,
       kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); EXPECT_EQ(d.U32(24), kA); }},
      {"DeclineAllianceJoin", [&] { A().PostDeclineAllianceJoinRequest(allianceId, kC); }, 203,
       kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kC); EXPECT_EQ(d.U32(24), kA); }},
      {"OfferAnnexation", [&] { A().PostOfferAnnexationRequest(kB); }, 193, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kA); EXPECT_EQ(d.U32(18), kB); }},
      {"SetAnnexation", [&] { A().PostSetAnnexationRequest(kB); }, 194, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); EXPECT_EQ(d.U32(18), kA); }},
      {"DeclineAnnexation", [&] { A().PostDeclineAnnexationRequest(kB); }, 195, kDiplomacyReceiverId,
       kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); }},
      {"Insult", [&] { A().PostInsultRequest(kB); }, 247, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) {
         // The country insulted comes first and the one who insults second, the reverse of a
         // diplomatic message.
         EXPECT_EQ(d.U32(14), kB);
         EXPECT_EQ(d.U32(18), kA);
         EXPECT_EQ(d.bytes[22], 1);
         EXPECT_EQ(d.bytes[23], 0);
         EXPECT_EQ(d.bytes[24], 0);
       }},
      {"Warning", [&] { A().PostWarningRequest(kB); }, 254, kDiplomacyReceiverId, kAuthorityRun, nullptr},
      {"Guarantee", [&] { A().PostGuaranteeRequest(kB); }, 208, kDiplomacyReceiverId, kAuthorityRun, nullptr},
      {"ClaimThrone", [&] { A().PostClaimThroneRequest(kB); }, 248, kDiplomacyReceiverId, kAuthorityRun, nullptr},
      {"OfferMilitaryAccess", [&] { A().PostOfferMilitaryAccessRequest(kB); }, 249, kDiplomacyReceiverId,
       kAuthorityRun, nullptr},
      {"AcceptMilitaryAccess", [&] { A().PostAcceptMilitaryAccessRequest(kB); }, 250, kDiplomacyReceiverId,
       kAuthorityRun, nullptr},
      {"DeclineMilitaryAccess", [&] { A().PostDeclineMilitaryAccessRequest(kB); }, 251, kDiplomacyReceiverId,
       kAuthorityRun, nullptr},
      {"CancelMilitaryAccess", [&] { A().PostCancelMilitaryAccessRequest(kB); }, 252, kDiplomacyReceiverId,
       kAuthorityRun, nullptr},
      {"RevokeMilitaryAccess", [&] { A().PostRevokeMilitaryAccessRequest(kB); }, 253, kDiplomacyReceiverId,
       kAuthorityRun, nullptr},
      {"LiberateVassal", [&] { A().PostLiberateVassal(kB, 4, 5, 6); }, 263, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.bytes[22], 4); EXPECT_EQ(d.bytes[24], 6); }},
      {"AcceptPeace", [&] { A().PostAcceptPeaceRequest(kB, some); }, 204, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); EXPECT_EQ(d.Id(18), some); EXPECT_EQ(d.U32(24), kA); }},
      {"DeclinePeace", [&] { A().PostDeclinePeaceRequest(kB, some); }, 205, kDiplomacyReceiverId, kAuthorityRun,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), kB); }},
      {"DiplomaticActionWar", [&] { A().PostDiplomaticAction(0, 0, kB, 0, 0, kNullId); }, 207,
       kDiplomacyReceiverId, kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(36), kB); }},
      {"DiplomaticActionAccess", [&] { A().PostDiplomaticAction(8, 0, kB, 0, 0, kNullId); }, 249,
       kDiplomacyReceiverId, kAuthorityRun, [&](const Delivered& d) { EXPECT_EQ(d.U32(18), kA); }},
      {"DiplomaticAction30", [&] { A().PostDiplomaticAction(30, 0, kB, 7, 8, some); }, 137, kDiplomacyReceiverId,
       kAuthorityPost,
       [&](const Delivered& d) { EXPECT_EQ(d.U32(14), 30u); EXPECT_EQ(d.U32(30), 0u); EXPECT_EQ(d.Id(34), some); }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so that the count of one below belongs to this call alone.
    delivered.clear();
    // The queue is measured before and after the call, and before RunQueued empties it. Growth
    // means the event was posted to wait; no growth means it was delivered within the call.
    const uint32_t queuedBefore = TheScheduler->GetTotalCount();
    c.call();
    const bool queued = TheScheduler->GetTotalCount() > queuedBefore;
    // Brings the waiting events to the list. For a row that runs at once it has nothing to add, so
    // both sorts can be compared in the same way from here on.
    RunQueued();
    // An ASSERT, since the next line takes the first element. A row that delivers none, or two,
    // ends the whole test, and the rows after it are not tried.
    ASSERT_EQ(delivered.size(), 1u);
    const Delivered& d = delivered[0];
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.receiver, c.receiver);
    // Adding 0u makes the table's size unsigned, so it can be compared with size() without mixing
    // signs.
    EXPECT_EQ(d.bytes.size(), GetEventTypeInfo(c.type)->sizeBase + 0u);
    // The type also stands in the event's first two bytes, and must agree with the one the
    // recorder noted.
    EXPECT_EQ(d.U16(0), c.type);
    EXPECT_TRUE(d.Id(2) == kNullId) << "requests are undated";
    const bool authority = c.route == kAuthorityRun || c.route == kAuthorityPost;
    // Requests by authority are not marked for sending, because this machine is the authority and
    // answers them itself. Net-and-local changes are marked for sending and run here as well, so
    // local is 1 for both.
    EXPECT_EQ(d.send, authority ? 0 : 1);
    EXPECT_EQ(d.local, 1);
    EXPECT_EQ(queued, c.route == kAuthorityPost || c.route == kNetLocalPost);
    if (c.check) c.check(d);
  }
}

// The free helpers' particular cases.
using RequestHelperCasesTest = RequestWorld;

// Counts outside 0 to 10 are brought to the nearer end: 25 posts ten events and -3 posts none. The
// return value is the number posted, not the number asked for.
TEST_F(RequestHelperCasesTest, RepeatedEventIsClampedToTen) {
  struct Row {
    int32_t count;
    size_t expected;
  };
  for (const Row& row : {Row{25, 10}, Row{-3, 0}, Row{0, 0}, Row{4, 4}}) {
    SCOPED_TRACE(row.count);
    delivered.clear();
    // The queue is not run before the list is counted, so the events must have been delivered
    // within the call.
    EXPECT_EQ(PostRepeatedEvent(row.count, TypedId(3, kB), 156), static_cast<int>(row.expected));
    ASSERT_EQ(delivered.size(), row.expected);
    for (const Delivered& d : delivered) {
      EXPECT_EQ(d.type, 156);
      EXPECT_EQ(d.receiver, TypedId(3, kB));
      // 14 bytes is the common part alone: this event has no fields of its own.
      EXPECT_EQ(d.bytes.size(), 14u);
    }
  }
}

TEST_F(RequestHelperCasesTest, UnloadParatroopersOnlyForCarriedLandUnits) {
  // Declared before the units it carries and so destroyed after them, since their aboard pointers
  // lead to its list.
  AirUnit plane(kNullId, &A());
  plane.PlaceIn(5);
  LandUnit first(kNullId, &A());
  NavalUnit ship(kNullId, &A());
  LandUnit second(kNullId, &A());
  // The ship stands between the two land units, so a helper that stopped at the first unit it must
  // skip would post one request and not two.
  for (Unit* carried : std::initializer_list<Unit*>{&first, &ship, &second}) {
    plane.carried.AddTail(carried);
    carried->aboard = &plane.carried;  // linked as the loader links them
  }
  PostUnloadParatroopers(&plane);
  // The requests may be waiting in the queue, so it is run before they are counted.
  RunQueued();
  ASSERT_EQ(delivered.size(), 2u);
  for (const Delivered& d : delivered) {
    EXPECT_EQ(d.type, 232);
    // The id at 20 is the plane's in both requests, not that of the unit being unloaded.
    EXPECT_EQ(d.Id(20), *plane.GetTypedId());
  }
}

TEST_F(RequestHelperCasesTest, SendDateIsAWeekAheadAndGoesFirst) {
  // The follow-up is handed over with the call and not deleted here. It is built for B while the
  // date goes to A, and must keep its own receiver.
  auto* follow = new SimpleEvent(156, TypedId(3, kB));
  PostWithSendDate(TypedId(3, kA), follow, 9);
  // Two events come from one call, and their order is part of the rule: the date must be known
  // before the follow-up is handled.
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].type, 167);
  EXPECT_EQ(delivered[0].U32(14), 9u);
  GameDate date;
  // The date is 6 bytes at offset 18, after the number 9 at 14. It is copied out because a raw
  // byte position need not be aligned for a GameDate.
  std::memcpy(&date, delivered[0].bytes.data() + 18, 6);
  EXPECT_EQ(date, GameDate(0, 5, 5, 1936));
  EXPECT_EQ(delivered[1].type, 156);
  EXPECT_EQ(delivered[1].receiver, TypedId(3, kB));
}

}  // namespace
