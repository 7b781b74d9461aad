// The invader: its daily top-ups and bases, the divisions it raises and the peace it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ComputerLeader.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "platform/GameRandom.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "ThreeCountryMap.h"

namespace {

constexpr uint32_t kInvader = 163;

// The invader holds province 8 (its capital) next to the player's 6.
class InvaderLeaderTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    invader = new Country(kInvader);
    leader = &qortest::LeadBy<InvaderLeader>(*invader);
    CountryTable[kInvader] = invader;
    Land(8, invader);
    Connect(6, 8);
    invader->capital = invader->current_capital = 8;
    for (int32_t type : std::vector<int32_t>{kInfantry, kArmor, 13, 14, kDestroyer, kCarrier, kTransport})
      Globals::AppendUnitTypeModel(type, NewDivisionModelForType(type));
  }
  void TearDown() override {
    leader->Destroy();
    scheduler.RunAll();
    qortest::DeleteUnitsOf(invader);
    ThreeCountryMap::TearDown();
    delete invader;
    CountryTable[kInvader] = nullptr;
    Globals::ClearUnitModels();
  }
  // The divisions raised while the sink listened, by type.
  static std::vector<int32_t> RaisedTypes(const RecordingSink& sink) {
    std::vector<int32_t> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_CREATE_DIVISION) out.push_back(e.U8(offsetof(CreateDivisionPayload, divisionType)));
    return out;
  }
  void Day() {
    TimerDayEvent day(CKQEVT_TIMER_DAY, *invader->GetTypedId());
    day.Record().date = timer.date;
    invader->HandleEvent(&day);
  }

  Country* invader = nullptr;
  InvaderLeader* leader = nullptr;
};

TEST_F(InvaderLeaderTest, TheDrawGivesTheTypeAndNavalTypesOnlyWithAPort) {
  struct Case {
    uint32_t draw;
    int32_t withPort, without;
  } const cases[] = {
      {0, kTransport, kInfantry}, {21, kCarrier, kInfantry}, {2, kDestroyer, kInfantry}, {3, 13, 13},
      {24, 13, 13},               {5, 14, 14},               {6, 14, 14},               {7, kArmor, kArmor},
      {8, kArmor, kArmor},        {9, kInfantry, kInfantry}, {19, kInfantry, kInfantry}, {32759, kInfantry, kInfantry},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvaderLeader::DivisionTypeOfDraw(c.draw, true), c.withPort) << c.draw;
    EXPECT_EQ(InvaderLeader::DivisionTypeOfDraw(c.draw, false), c.without) << c.draw;
  }
}

TEST_F(InvaderLeaderTest, ANavalBaseWithoutAPortRaisesNoFleet) {
  invader->naval_base_count = 1;
  platform::AuthorityRandom().Seed(7);
  RecordingSink sink;
  leader->SpawnRandomDivisions(60);
  const std::vector<int32_t> types = RaisedTypes(sink);
  ASSERT_EQ(types.size(), 60u);
  for (int32_t type : types) EXPECT_FALSE(IsNavalDivisionType(type)) << type;
  // Each division stands in a unit of its own at the supply capital.
  int divisions = 0;
  for (ListNode<Unit*>* n = invader->units.GetHead(); n; n = n->next) {
    ASSERT_EQ(n->value->divisions.GetCount(), 1u);
    EXPECT_EQ(n->value->location, 8u);
    ++divisions;
  }
  EXPECT_EQ(divisions, 60);
}

TEST_F(InvaderLeaderTest, StocksBelowTheMarkAreToppedUpOnce) {
  struct Case {
    float before, after;
  } const cases[] = {{99998.9f, 99998.9f + 99999.0f}, {0.0f, 99999.0f}, {99999.0f, 99999.0f}, {150000.0f, 150000.0f}};
  for (const Case& c : cases) {
    invader->AddSupplies(c.before - invader->GetStockpile(5));
    invader->AddOil(c.before - invader->GetStockpile(0));
    invader->nuke = 0;
    Day();
    EXPECT_FLOAT_EQ(invader->GetStockpile(5), c.after) << c.before;
    EXPECT_FLOAT_EQ(invader->GetStockpile(0), c.after) << c.before;
    EXPECT_EQ(invader->nuke, 1);
  }
}

TEST_F(InvaderLeaderTest, ItsForcesBelowAWeightOfAThousandGrowByOneOrTwo) {
  struct Case {
    int weight;
    bool grows;
  } const cases[] = {{999, true}, {1000, false}, {0, true}};
  for (const Case& c : cases) {
    qortest::DeleteUnitsOf(invader);
    if (c.weight) Army(invader, 8, c.weight);
    RecordingSink sink;
    Day();
    const size_t raised = RaisedTypes(sink).size();
    if (c.grows) {
      EXPECT_GE(raised, 1u) << c.weight;
      EXPECT_LE(raised, 2u) << c.weight;
    } else {
      EXPECT_EQ(raised, 0u) << c.weight;
    }
  }
}

TEST_F(InvaderLeaderTest, TheCapitalGetsOneAirBaseAndAnotherOnlyOnceItIsLost) {
  Day();
  ProvinceImprovement* base = GetProvince(8)->GetAirBase();
  ASSERT_NE(base, nullptr);
  EXPECT_FLOAT_EQ(base->baseLevel, 10.0f);
  EXPECT_EQ(base->province, 8u);
  Day();
  EXPECT_EQ(GetProvince(8)->GetAirBase(), base) << "no second base";
  GetProvince(8)->SetImprovement(kAirBase, ProvinceImprovement::GetEmpty());
  Day();
  EXPECT_NE(GetProvince(8)->GetAirBase(), nullptr);
}

TEST_F(InvaderLeaderTest, EveryPeaceOfferIsRefusedEvenWithoutARunningKing) {
  ASSERT_FALSE(leader->GetKing()->IsActive());
  const TypedId offer = NewTypedId();
  RecordingSink sink;
  OfferPeaceEvent event(CKQEVT_OFFER_PEACE, *invader->GetTypedId(), offer, 6);
  EXPECT_EQ(invader->HandleEvent(&event), 3);
  int refusals = 0;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_REQ_DECLINE_PEACE) {
      ++refusals;
      EXPECT_EQ(e.Id(offsetof(OfferPeacePayload, offer)), offer);
    }
  EXPECT_EQ(refusals, 1);
}

TEST_F(InvaderLeaderTest, WarsGoOnAgainstNeighboursItFights) {
  // At war with the player, its neighbour, and with country 4, which it does not border.
  invader->relations.Get(6).war = 1;
  invader->relations.Get(4).war = 1;
  player->neighbours[kInvader] = 1;
  platform::AuthorityRandom().Seed(3);
  RecordingSink sink;
  Day();
  std::vector<uint32_t> targets;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_REQ_SETUP_WAR) targets.push_back(e.U32(offsetof(SetupWarPayload, target)));
  EXPECT_NE(std::find(targets.begin(), targets.end(), 6u), targets.end());
  for (uint32_t target : targets) EXPECT_TRUE(target == 6u || target == 4u) << target;
}

}  // namespace
