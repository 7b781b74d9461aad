// The sample 1936 game on two machines, each a process of its own that reads the game with
// the game's reader: Germany led by the host's player, France by the client's. The host's
// clock sends a game month hour by hour, and at every day's end both machines hold the same
// countries (stocks, IC, dissent, relations, orders, research and units).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "core/Identity.h"
#include "core/OwningList.h"
#include "core/ScriptFile.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/RelationFlags.h"
#include "rules/RuleServers.h"
#include "scenario/ScenarioReader.h"
#include "shell/Seams.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

// What a machine knows of a country, as one line.
std::string Picture(const Country& c) {
  std::ostringstream out;
  out.precision(9);
  out << GetCountryTagRecord(c.GetIndex()).tag << " oil " << c.oil << " metal " << c.metal << " energy " << c.energy
      << " rare " << c.rare_materials << " supplies " << c.supplies << " money " << c.money << " manpower "
      << c.manpower << " ic " << c.ic << " gross " << c.gross_ic << " dissent " << c.dissent << " belligerence "
      << c.belligerence << " relations";
  for (const Country* other : CountryTable)
    if (other && other != &c) out << ' ' << c.relations.Get(other->GetIndex()).value;
  for (const ListNode<Development*>* n = c.developments.GetHead(); n; n = n->next)
    if (!n->deleted)
      out << " order " << n->value->GetTypedId()->id << ':' << n->value->done << '/' << int(n->value->size) << ' '
          << n->value->total_progress << ' ' << n->value->progress << ' ' << n->value->days;
  for (const ListNode<RegisteredObject*>* n = c.research_projects.GetHead(); n; n = n->next)
    if (const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value)) {
      out << " research " << (project->application ? project->application->GetTypedId()->id : 0);
      for (float p : project->progress) out << ' ' << p;
    }
  out << " known " << c.known_techs.GetCount() << " pool " << c.division_pool.GetCount();
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (!n->deleted) out << " unit " << n->value->GetTypedId()->id << '@' << n->value->location << 'x'
                         << n->value->divisions.GetCount();
  return out.str();
}

class CountryClockMonthTwoProcesses : public SampleFolderTest {};

TEST_F(CountryClockMonthTwoProcesses, BothMachinesHoldTheSameCountriesAtEachDaysEnd) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const std::filesystem::path base = qortest::FreshDir();
  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, germany, france);
        machine.RunHours(30 * 24, [&](const GameDate& now) {
          if (now.hour != 23) return;
          // Every slot of the table, so that a day's lines stay as many when a country is
          // annexed or made.
          for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index)
            machine.Report(CountryTable[index] ? Picture(*CountryTable[index]) : "slot " + std::to_string(index) + " empty");
        });
      },
      std::chrono::seconds(1200));
  // The month moved the game on: the last day's countries are not the first day's.
  ExpectSameDaysMovingOn(outcome, 30, 10);
}

}  // namespace
