// The sample 1936 game on two machines, each a process of its own in a data folder of its own:
// Germany led by the host's player, France by the client's, every other country by the computer.
// Italy's supply convoy feeds its corps in Eritrea from home, and a German transport group flies
// air supply to East Prussia. At every day's end both machines hold the same provinces, units and
// countries, record by record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/Convoy.h"
#include "scenario/StateRecords.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTransportPlane = 18;

// Germany's transport group at its first air group's base, under ids of Germany's own blocks
// that the sample leaves free: the same on both machines.
AirUnit* AddTransportGroup(Country& germany) {
  const AirUnit* first = nullptr;
  for (ListNode<Unit*>* n = germany.units.GetHead(); n && !first; n = n->next)
    if (!n->deleted && n->value && n->value->AsAirUnit() && !n->value->divisions.IsEmpty()) first = n->value->AsAirUnit();
  const DivisionModel* model = Globals::GetUnitTypeListEntry(kTransportPlane, 0);
  if (!first || !model) TwoProcesses::Fail("no German air group or no transport model");
  const uint16_t unitType = first->GetTypedId()->type;
  const uint16_t wingType = first->divisions.GetHead()->value->GetTypedId()->type;
  auto* group = new AirUnit(TypedId(unitType, 90), &germany);
  group->SetOwner(&germany);
  group->SetName("1st Transport Group");
  for (uint32_t k = 0; k < 2; ++k) {
    auto* wing = new AirWing(TypedId(wingType, 90 + k), &germany);
    wing->ApplyModel(*model);
    wing->strength = wing->max_strength = 100.0f;
    wing->unit = group;
    group->divisions.AddTail(wing);
  }
  germany.units.AddTail(group);
  group->SetBase(first->base);
  group->PlaceIn(first->base);
  return group;
}

// A German land province in an area apart from Berlin's that the group reaches: the first by id.
uint32_t CutOffProvince(const Country& germany, const AirUnit& group) {
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (p && p->IsLand() && p->controller == &germany && p->area_object &&
        p->area_object != germany.GetCapitalArea() && group.IsProvinceInRange(id))
      return id;
  }
  return 0;
}

class SupplyRoutesTwoProcesses : public SampleFolderTest {};

TEST_F(SupplyRoutesTwoProcesses, BothMachinesHoldTheSameGameAtEachDaysEndWithASupplyConvoyAndAnAirSupply) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const fs::path base = qortest::FreshDir();
  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA"), italy = FindCountryByTag("ITA");
  constexpr int kDays = 10;
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        // The records are written through a scratch file in the data folder: a folder of its own.
        const fs::path data = base / (machine.IsHost() ? "host" : "client") / "data";
        fs::create_directories(data);
        qortest::MakeDataFolder(data);
        platform::SetDataRoot(data.string());
        platform::ClearPathCache();
        StartSampleGame(machine, germany, france);
        Country* ger = CountryTable[germany];
        Country* ita = CountryTable[italy];
        if (!ger || !ita) TwoProcesses::Fail("no Germany or Italy");
        if (ita->tracked_objects2.IsEmpty()) TwoProcesses::Fail("Italy's supply convoy joins nothing");
        AirUnit* group = AddTransportGroup(*ger);
        const uint32_t target = CutOffProvince(*ger, *group);
        if (!target) TwoProcesses::Fail("no cut-off German province in reach");
        // The host's player gives the order; the client hears of it.
        if (machine.IsHost())
          group->mission.IssueOrder(group, MISSION_AIR_SUPPLY, target, 0.25f, 1, 1, GetGameDate(), GameDate(), 1);
        machine.Settle();
        const float before = GetProvince(target)->supplypool;
        machine.RunHours(kDays * 24, [&](const GameDate& now) {
          if (now.hour != 23) return;
          machine.Report("dropped " + std::to_string(GetProvince(target)->supplypool - before) + " convoys " +
                         std::to_string(ita->tracked_objects2.GetCount()));
          // Units come and go: each line names its day.
          const std::string day = "day " + std::to_string(now.month + 1) + "-" + std::to_string(now.day + 1) + " ";
          for (const StateRecord& r : StateRecordChecksums()) machine.Report(day + r.name + " " + std::to_string(r.hash));
        });
      },
      std::chrono::seconds(1500));
  ExpectSameReports(outcome, 1, "line");
  ASSERT_GT(outcome.lines[0].size(), static_cast<size_t>(kDays) * 1000) << "every record of every day";
  // The air supply was delivered, and Italy's convoy ran.
  bool dropped = false, joined = false;
  for (const std::string& line : outcome.lines[0])
    if (line.rfind("dropped ", 0) == 0) {
      dropped = dropped || std::stof(line.substr(8)) > 0.0f;
      joined = joined || line.substr(line.find(" convoys ") + 9) != "0";
    }
  EXPECT_TRUE(dropped) << "no air supply reached the province";
  EXPECT_TRUE(joined) << "no supply convoy of Italy's ran";
}

}  // namespace
