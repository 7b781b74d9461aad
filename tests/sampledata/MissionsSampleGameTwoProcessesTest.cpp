// Forty-eight hours of the sample 1936 game on two machines, each a process of its own: France
// led by the host's player, Germany by the client's and at war with it. Germany's first army
// attacks a French border province, its first fleet patrols and its first air group holds the sky over
// its base; after every hour both machines hold the same three units. The host gives the
// missions' orders; the client's hours give none.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "country/CountryTag.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "support/TestDir.h"

namespace {

struct Chosen {
  Unit* army = nullptr;
  Unit* fleet = nullptr;
  Unit* airGroup = nullptr;
  uint32_t front = 0, sea = 0;
};

// A French province on the German border and the first army to march on it, the first fleet
// with a sea to patrol, the first air group.
Chosen Choose(Country& germany, uint32_t france) {
  Chosen c;
  for (uint32_t id = 1; id < kProvinceCount && !c.front; ++id) {
    const Province* p = GetProvince(id);
    if (!p || !p->IsLand() || p->controller != &germany) continue;
    for (int32_t i = 0; i < p->neighbour_count && !c.front; ++i) {
      const Province* q = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
      if (q && q->IsLand() && q->controller && q->controller->GetIndex() == france) c.front = q->GetId();
    }
  }
  for (ListNode<Unit*>* n = germany.units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    const Province* p = u ? GetProvince(u->location) : nullptr;
    if (!p) continue;
    if (u->IsLand() && !c.army) c.army = u;
    if (u->IsNaval() && !c.fleet) {
      if (p->IsSea()) {
        c.fleet = u, c.sea = p->GetId();
      } else {
        for (int32_t i = 0; i < p->neighbour_count && !c.fleet; ++i) {
          const Province* q = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
          if (q && q->IsSea()) c.fleet = u, c.sea = q->GetId();
        }
      }
    }
    if (u->IsAir() && !c.airGroup) c.airGroup = u;
  }
  return c;
}

std::string Line(const char* name, const Unit& u) {
  std::ostringstream out;
  out.precision(9);
  out << name << " at " << u.location << " path";
  for (auto* n = u.movePath.GetHead(); n; n = n->next) out << ' ' << n->value;
  out << " mission " << u.mission.type << ' ' << u.mission.task << ' ' << u.mission.location;
  for (auto* n = u.divisions.GetHead(); n; n = n->next)
    if (!n->deleted) out << " division " << n->value->strength << '/' << n->value->organisation;
  return out.str();
}

// The orders a machine gives of its own (not those it takes from the other): moves for the unit
// server, tasks, missions and stops.
int& OwnOrders() {
  static int orders = 0;
  return orders;
}
void CountOwnOrder(const CKQEvent* event) {
  if (!event || event->fromPlayer != 0) return;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_UNITMOVE_ADD_DEST || type == CKQEVT_SET_TASK || type == CKQEVT_SET_MISSION ||
      type == CKQEVT_UNITMOVECANCEL)
    ++OwnOrders();
}

bool AnyHour(const std::vector<std::string>& lines, size_t unit, const std::string& part) {
  for (size_t i = unit; i < lines.size(); i += 3)
    if (lines[i].find(part) != std::string::npos) return true;
  return false;
}

class MissionsSampleGameTwoProcesses : public SampleFolderTest {};

TEST_F(MissionsSampleGameTwoProcesses, AnAttackAPatrolAndAirSuperiorityHoldTheSameUnitsEveryHourForTwoDays) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const std::filesystem::path base = qortest::FreshDir();
  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, france, germany);
        Country* ger = CountryTable[germany];
        Country* fra = CountryTable[france];
        if (!ger || !fra) TwoProcesses::Fail("no Germany or France");
        for (auto [a, b] : {std::pair{ger, fra}, std::pair{fra, ger}}) {
          a->relations.Get(b->GetIndex()).war = 1;
          a->relations.atWar = 1;
        }
        const Chosen c = Choose(*ger, france);
        if (!c.army || !c.front) TwoProcesses::Fail("no German army or no French border");
        if (!c.fleet) TwoProcesses::Fail("no German fleet");
        if (!c.airGroup) TwoProcesses::Fail("no German air group");
        for (Unit* u : {c.army, c.fleet, c.airGroup})
          for (auto* n = u->divisions.GetHead(); n; n = n->next)
            if (!n->deleted && !(n->value->organisation > 0.0f)) TwoProcesses::Fail("a division without organisation");
        machine.Report("front " + std::to_string(c.front));
        const GameDate begun(0, 1, 0, 1936);
        c.army->mission.Set(MISSION_ATTACK, c.front, 0.0f, true, true, begun, GameDate());
        c.fleet->mission.Set(MISSION_NAVAL_COMBAT_PATROL, c.sea, 0.0f, true, true, begun, GameDate());
        c.airGroup->mission.Set(MISSION_AIR_SUPERIORITY, c.airGroup->location, 0.0f, true, true, begun, GameDate());
        const TypedId ids[3] = {*c.army->GetTypedId(), *c.fleet->GetTypedId(), *c.airGroup->GetTypedId()};
        const char* names[3] = {"army", "fleet", "air group"};
        SetProcessObserver(&CountOwnOrder);
        machine.RunHours(48, [&](const GameDate&) {
          for (int i = 0; i < 3; ++i) {
            const Unit* u = nullptr;
            for (ListNode<Unit*>* n = ger->units.GetHead(); n && !u; n = n->next)
              if (!n->deleted && *n->value->GetTypedId() == ids[i]) u = n->value;
            machine.Report(u ? Line(names[i], *u) : std::string(names[i]) + " gone");
          }
        });
        SetProcessObserver(nullptr);
        machine.Report("orders " + std::to_string(OwnOrders()));
      },
      std::chrono::seconds(600));
  ASSERT_EQ(outcome.failure[0], "") << "host";
  ASSERT_EQ(outcome.failure[1], "") << "client";
  // The first line names the front, the last the machine's own orders; the hours lie between.
  TwoProcesses::Outcome hours = outcome;
  std::string front[2], orders[2];
  for (size_t m = 0; m < 2; ++m) {
    auto& lines = hours.lines[m];
    ASSERT_GE(lines.size(), 2u);
    front[m] = lines.front();
    orders[m] = lines.back();
    lines.erase(lines.begin());
    lines.pop_back();
  }
  EXPECT_EQ(front[0], front[1]);
  ExpectSameReports(hours, 3, "hour");
  const auto& host = hours.lines[0];
  ASSERT_EQ(host.size(), 48u * 3u);
  EXPECT_NE(orders[0], "orders 0") << "the host carries the missions out";
  EXPECT_EQ(orders[1], "orders 0") << "the client's hours give no orders";
  // The army marches on the border province: its task is the attack there and it has a route,
  // or it stands there and its attack is over.
  const std::string target = front[0].substr(6);
  EXPECT_TRUE(AnyHour(host, 0, " mission 1 1 " + target) || AnyHour(host, 0, "army at " + target + " "));
  bool marching = false;
  for (size_t i = 0; i < host.size(); i += 3)
    marching = marching || (host[i].find(" mission 1 1 " + target) != std::string::npos &&
                            host[i].find(" path mission") == std::string::npos);
  EXPECT_TRUE(marching || AnyHour(host, 0, "army at " + target + " ")) << host[host.size() - 3];
  // The patrol and the air superiority each take a sea or sky to hold in some hour.
  EXPECT_TRUE(AnyHour(host, 1, " mission 27 1 ")) << host[host.size() - 2];
  EXPECT_TRUE(AnyHour(host, 2, " mission 8 1 ")) << host[host.size() - 1];
  // The patrol and the air superiority keep their missions.
  EXPECT_NE(host[host.size() - 2].find(" mission 27 "), std::string::npos) << host[host.size() - 2];
  EXPECT_NE(host[host.size() - 1].find(" mission 8 "), std::string::npos) << host[host.size() - 1];
}

}  // namespace
