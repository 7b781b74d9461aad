#pragma once
// Two machines with countries 1 and 2 (and 3 on the host), for the effect commands: a list
// built from rows, run for country 1 on the current machine, what it posted recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "country/Country.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "events/EventTypes.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"

namespace commandtest {

inline constexpr uint32_t kA = 1, kB = 2, kC = 3;
inline constexpr uint32_t kEmptySlot = 9;
inline const GameDate kStart(0, 1, 0, 1936);

struct Cmd {
  int32_t type;
  float value = 0.0f;
  int32_t which = 0;
  int32_t where = 0;
  int32_t when = 0;
  uint8_t brigade = 0;
  uint8_t category = 0;
  const char* name = "";
};

inline void Fill(CommandList& list, std::initializer_list<Cmd> commands) {
  for (const Cmd& c : commands) {
    auto* command = new EventCommand();
    command->type = c.type;
    command->value = c.value;
    command->which = c.which;
    command->where = c.where;
    command->when = c.when;
    command->brigadeFlag = c.brigade;
    command->categoryFlag = c.category;
    std::snprintf(command->name, sizeof command->name, "%s", c.name);
    list.AddTail(command);
  }
}

class CommandWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 6, [this](int machine) {
      TheGlobals->CreateFlags();
      if (machine == TwoMachines::kHost) CountryTable[kC] = new Country(kC);
      MoreWorld(machine);
    });
  }
  // Each machine's extra world while it is current.
  virtual void MoreWorld(int machine) { static_cast<void>(machine); }

  // Runs (or takes back) the commands for country A on the current machine and processes
  // what was queued; `list` keeps the commands for a look afterwards.
  std::vector<RecordedEvent> Run(std::initializer_list<Cmd> commands, bool revert = false,
                                 GameEvent* event = nullptr, Country* provinceOwner = nullptr) {
    list.DeleteAll();
    Fill(list, commands);
    sink.Clear();
    if (revert)
      list.Revert(CountryTable[kA], event, provinceOwner);
    else
      list.Execute(CountryTable[kA], event, provinceOwner);
    TheScheduler->RunAll();
    return sink.events;
  }
  std::vector<RecordedEvent> Execute(std::initializer_list<Cmd> commands) { return Run(commands); }
  std::vector<RecordedEvent> Revert(std::initializer_list<Cmd> commands) { return Run(commands, true); }

  static std::vector<RecordedEvent> OfType(const std::vector<RecordedEvent>& events,
                                           std::initializer_list<uint16_t> types) {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events)
      for (uint16_t t : types)
        if (e.type == t) out.push_back(e);
    return out;
  }
  static Country& A() { return *CountryTable[kA]; }
  static Country& B() { return *CountryTable[kB]; }

  TwoMachines world;
  RecordingSink sink;
  CommandList list;
};

}  // namespace commandtest
