// Ninety days of the sample 1936 game on two machines with Germany and Poland, both run by the
// computer, at war: the German fronts launch attacks, battles between the two are fought in their
// provinces and provinces change hands; at each day's end both machines hold the same units and
// provinces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "country/CountryTag.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "support/TestDir.h"

namespace {

// The provinces each of the two controls, and their land units with place, size and mission.
std::string State(const Country& c) {
  std::ostringstream out;
  out << GetCountryTagRecord(c.GetIndex()).tag << " provinces";
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (const Province* p = GetProvince(id); p && p->controller == &c) out << ' ' << id;
  out << " units";
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (const Unit* u = n->deleted ? nullptr : n->value; u && u->IsLand())
      out << ' ' << u->GetTypedId()->id << '@' << u->location << 'x' << u->divisions.GetCount() << 'm'
          << u->mission.type;
  return out.str();
}

class FrontsWarSampleTwoProcesses : public SampleFolderTest {};

TEST_F(FrontsWarSampleTwoProcesses, GermanyAttacksPolandAndTakesProvinces) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const std::filesystem::path base = qortest::FreshDir();
  const uint32_t germany = FindCountryByTag("GER"), poland = FindCountryByTag("POL");
  const uint32_t france = FindCountryByTag("FRA"), england = FindCountryByTag("ENG");
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, france, england);
        Country* ger = CountryTable[germany];
        Country* pol = CountryTable[poland];
        if (!ger || !pol) TwoProcesses::Fail("no Germany or Poland");
        for (auto [a, b] : {std::pair{ger, pol}, std::pair{pol, ger}}) {
          a->relations.Get(b->GetIndex()).war = 1;
          a->relations.atWar = 1;
        }
        std::vector<uint32_t> before(kProvinceCount, 0);
        for (uint32_t id = 1; id < kProvinceCount; ++id)
          if (const Province* p = GetProvince(id); p && p->controller) before[id] = p->controller->GetIndex();
        int attacks = 0;
        // Every battle seen, by id, where one of the two attacks the other's standing units.
        std::vector<uint32_t> battles;
        machine.RunHours(90 * 24, [&](const GameDate& now) {
          for (uint32_t id = 1; id < kProvinceCount; ++id) {
            const Province* p = GetProvince(id);
            if (!p || !p->combats || (before[id] != germany && before[id] != poland)) continue;
            for (const ListNode<Combat*>* n = p->combats->GetHead(); n; n = n->next) {
              const Combat* battle = n->deleted ? nullptr : n->value;
              if (!battle || !battle->attacker || !battle->defender || battle->defender->GetUnits().IsEmpty())
                continue;
              const uint32_t a = battle->attacker->country, d = battle->defender->country;
              if (!((a == germany && d == poland) || (a == poland && d == germany))) continue;
              const uint32_t battleId = battle->GetId().id;
              if (std::find(battles.begin(), battles.end(), battleId) == battles.end())
                battles.push_back(battleId);
            }
          }
          // A country that lost its last province is gone from the table.
          for (const uint32_t index : {germany, poland})
            if (const Country* c = CountryTable[index])
              for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
                if (const Unit* u = n->deleted ? nullptr : n->value; u && u->IsLand()) {
                  attacks += u->mission.type == MISSION_ATTACK ? 1 : 0;
                }
          if (now.hour != 23) return;
          for (const uint32_t index : {germany, poland})
            machine.Report(CountryTable[index] ? State(*CountryTable[index])
                                               : std::string(GetCountryTagRecord(index).tag) + " gone");
        });
        int changed = 0;
        for (uint32_t id = 1; id < kProvinceCount; ++id)
          if (const Province* p = GetProvince(id); p && p->controller &&
                                                   before[id] != p->controller->GetIndex() &&
                                                   (before[id] == germany || before[id] == poland))
            ++changed;
        if (machine.IsHost()) {
          if (attacks == 0) TwoProcesses::Fail("no attack launched");
          if (battles.empty()) TwoProcesses::Fail("no battle fought between Germany and Poland");
          std::fprintf(stderr, "%d unit-hours attacking, %zu battles, %d provinces changed hands\n", attacks,
                       battles.size(), changed);
          if (changed == 0) TwoProcesses::Fail("no province changed hands");
        }
      },
      std::chrono::seconds(2400));
  ExpectSameDaysMovingOn(outcome, 90, 1);
}

}  // namespace
