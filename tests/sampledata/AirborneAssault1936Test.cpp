// The computer's airborne assault in the sample 1936 game, every country computer-run: Germany
// gets a transport air group and a paratrooper corps at its capital's air base, and its air
// marshal a request for a drop on one of its provinces. The marshal's plan loads the troops,
// flies them to the target on an airborne assault, and the arrival drops them there: the plan
// ends of itself, the request is closed and the troops stand in the target province.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ai/ComputerLeader.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "ai/plans/AirborneAssaultPlan.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kParatroopers = 6;
constexpr int32_t kTransportPlanes = 18;

// A unit of the country's made as the game makes one (its creation event), with one division of
// the type's first model joined to it from the pool.
template <class Make>
Unit* NewUnitWithDivision(Country& country, Make make, int32_t type, const char* name) {
  const TypedId unitId = NewTypedId();
  Unit* unit = make(unitId);
  const TypedId divisionId = NewTypedId();
  PostCreateDivision(*country.GetTypedId(), divisionId, static_cast<uint8_t>(type), 0, 0, name);
  PostAddDivisionById(*country.GetTypedId(), unitId, divisionId);
  return unit;
}

TEST(AirborneAssault1936, TheComputersPlanDropsItsParatroopersAndEndsOfItself) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("airborne-assault");
  qortest::MakeDataFolder(root);
  qortest::AiGame game((root / "").string());
  ASSERT_TRUE(game.Started());
  Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
  const ComputerLeader* leader = ComputerLeader::Of(germany);
  ASSERT_NE(leader, nullptr);
  AirMarshal* marshal = leader->GetKing() ? leader->GetKing()->GetAirMarshal() : nullptr;
  ASSERT_NE(marshal, nullptr);
  // The capital's air base, and another German province to take from the air.
  const uint32_t base = germany->capital;
  ASSERT_NE(GetProvince(base), nullptr);
  ASSERT_NE(GetProvince(base)->GetAirBase(), nullptr) << "the sample's air group is based at the capital";
  uint32_t target = 0;
  for (const ListNode<uint32_t>* n = germany->controlled_provinces.GetHead(); n && !target; n = n->next)
    if (!n->deleted && n->value != base && !GetProvince(base)->IsAdjacentTo(static_cast<int32_t>(n->value)) &&
        GetProvince(n->value)->IsLand())
      target = n->value;
  ASSERT_NE(target, 0u);
  const GameDate made = GetGameDate();
  Unit* planes = NewUnitWithDivision(
      *germany, [&](const TypedId& id) { return germany->CreateAirUnit(base, id, made, kNullId, kNullId, "Transport Group"); },
      kTransportPlanes, "1st Transport Wing");
  Unit* troops = NewUnitWithDivision(
      *germany, [&](const TypedId& id) { return germany->CreateArmy(base, id, made, kNullId, kNullId, "Airborne Corps"); },
      kParatroopers, "1st Airborne Division");
  const TypedId planesId = *planes->GetTypedId(), troopsId = *troops->GetTypedId();
  ASSERT_EQ(planes->divisions.GetCount(), 1u);
  // Rested: the pool hands its divisions over at half their organisation.
  for (Unit* u : {planes, troops})
    for (ListNode<Division*>* n = u->divisions.GetHead(); n; n = n->next)
      n->value->SetOrganisation(n->value->GetMaxOrganisation());
  ASSERT_TRUE(troops->IsAllParatroopers());
  ASSERT_TRUE(planes->AsAirUnit()->HasRoomFor(troops));
  // The drop is wished for in five days: time for the rebase orders of the plan's start to be
  // slept off, as the assault leaves only a rested group.
  GameDate wished = made;
  wished.AddDays(5);
  marshal->AddAirborneRequest(target, wished);

  bool aboard = false, assault = false, planned = false, early = false;
  bool dropped = false, ended = false;
  for (int frame = 0; frame < 30 * 24 && !ended && !game.Ended(); ++frame) {
    {
      game.Frame();
      auto* group = dynamic_cast<AirUnit*>(FindObject(planesId));
      auto* corps = dynamic_cast<Unit*>(FindObject(troopsId));
      ASSERT_NE(group, nullptr) << "the transport group is lost";
      ASSERT_NE(corps, nullptr) << "the airborne corps is lost";
      planned = planned || dynamic_cast<AirborneAssaultPlan*>(group->GetCurrentPlan()) != nullptr;
      aboard = aboard || corps->GetCarrier() == group;
      assault = assault || group->mission.type == MISSION_AIRBORNE_ASSAULT;
      early = early || (group->mission.type == MISSION_AIRBORNE_ASSAULT && !GetGameDate().IsNotBefore(wished));
      dropped = aboard && corps->GetCarrier() == nullptr && corps->location == target;
      ended = dropped && !marshal->FindRequest(target) &&
              dynamic_cast<AirborneAssaultPlan*>(group->GetCurrentPlan()) == nullptr;
    }
  }
  EXPECT_TRUE(planned) << "the marshal gives the group the airborne plan";
  EXPECT_TRUE(aboard) << "the plan loads the paratroopers";
  EXPECT_TRUE(assault) << "and sends the group on an airborne assault";
  EXPECT_FALSE(early) << "not before the wished date";
  EXPECT_TRUE(dropped) << "the arrival drops them over the target";
  EXPECT_TRUE(ended) << "the plan ends and the request is closed once the load has jumped";
  for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
