// The sample 1936 game on two machines with every other country run by the computer: the
// host's countries hold their active Kings, the client's none, a unit of a computer-run
// country is disbanded every day, and at each day's end both machines hold the same units.
// When the game's computer opponents stop, no agent is left alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "ai/agents/CAIAgent.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/PlayerTable.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"

namespace {

bool IsComputerRun(uint32_t index) { return CountryTable[index] && CountryControllerTable[index] == 0; }

// The units of every country with their places and sizes, one line per country.
std::string Units(const Country& c) {
  std::ostringstream out;
  out << GetCountryTagRecord(c.GetIndex()).tag << " manpower " << c.manpower;
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      out << " unit " << n->value->GetTypedId()->id << '@' << n->value->location << 'x'
          << n->value->divisions.GetCount();
  return out.str();
}

// Agents live on the host only: each computer-run country there holds an active King, and
// every unit's agent is one that is alive (ASan watches the pointer); the client has none.
void CheckAgents(const TwoProcesses& machine) {
  int kings = 0;
  for (uint32_t index = 0; index < kCountryCount; ++index) {
    const Country* c = CountryTable[index];
    if (!c) continue;
    const AIObject* king = c->GetKingAgent();
    if (!machine.IsHost() && king) TwoProcesses::Fail("a King on the client");
    if (machine.IsHost() && IsComputerRun(index)) {
      if (!king || !king->IsActive()) TwoProcesses::Fail(std::string("no active King in ") + c->tag);
      ++kings;
    }
    for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
      if (const AIObject* agent = n->deleted || !n->value ? nullptr : n->value->GetAIAgent()) {
        if (!machine.IsHost()) TwoProcesses::Fail("a unit with an agent on the client");
        if (!agent->GetTypedId()) TwoProcesses::Fail("a unit's agent without identity");
      }
  }
  if (machine.IsHost() && kings < 10) TwoProcesses::Fail("too few computer-run countries");
  if (!machine.IsHost() && CAIAgent::GetLiveCount() != 0) TwoProcesses::Fail("agents on the client");
}

// The next computer-run country after `from` that has a unit: its first is disbanded.
Unit* NextUnitToDisband(uint32_t& from) {
  for (uint32_t step = 1; step <= kCountryCount; ++step) {
    const uint32_t index = (from + step) % kCountryCount;
    if (!IsComputerRun(index)) continue;
    for (ListNode<Unit*>* n = CountryTable[index]->units.GetHead(); n; n = n->next)
      if (Unit* unit = n->deleted ? nullptr : n->value; unit && !unit->ignoreEvents && !unit->deleteRequested) {
        from = index;
        return unit;
      }
  }
  return nullptr;
}

class ComputerCountriesMonthTwoProcesses : public SampleFolderTest {};

TEST_F(ComputerCountriesMonthTwoProcesses, KingsRunOnTheHostOnlyAndBothMachinesHoldTheSameUnits) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const std::filesystem::path base = qortest::FreshDir();
  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, germany, france);
        uint32_t disbandFrom = 0;
        std::vector<TypedId> disbanded;
        machine.RunHours(30 * 24, [&](const GameDate& now) {
          if (now.hour == 6 && machine.IsHost())
            if (Unit* unit = NextUnitToDisband(disbandFrom)) {
              disbanded.push_back(*unit->GetTypedId());
              PostDisbandUnitRequest(unit);
            }
          if (now.hour != 23) return;
          CheckAgents(machine);
          // Every slot of the table, so that a day's lines stay as many when a country is
          // annexed or made.
          for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index)
            machine.Report(CountryTable[index] ? Units(*CountryTable[index]) : "slot " + std::to_string(index) + " empty");
        });
        // The sample's computer-run countries have a score of units: most of them go.
        if (machine.IsHost() && disbanded.size() < 15)
          TwoProcesses::Fail(std::to_string(disbanded.size()) + " units disbanded");
        for (const TypedId& id : disbanded)
          if (FindObject(id)) TwoProcesses::Fail("a disbanded unit is still there");
        if (machine.IsHost() && CAIAgent::GetLiveCount() == 0) TwoProcesses::Fail("no agents on the host");
        // The computer opponents stop as at a game's end: each King's kill is carried out.
        for (Country* c : CountryTable)
          if (c) c->DetachAI();
        machine.Settle();
        if (CAIAgent::GetLiveCount() != 0)
          TwoProcesses::Fail(std::to_string(CAIAgent::GetLiveCount()) + " agents alive after the end");
      },
      std::chrono::seconds(1200));
  // The units disbanded on the host are gone on both machines.
  ExpectSameDaysMovingOn(outcome, 30, 10);
}

}  // namespace
