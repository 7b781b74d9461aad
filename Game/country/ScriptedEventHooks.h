#pragma once
// The scripted events as the countries reach them: the day's check of one country's events,
// the draw of its next random event, and the technologies an invention activates. Scripting
// installs them at start-up; without them nothing is checked, drawn or found.
#include <vector>

#include "core/TypedId.h"

struct ScriptedEventHooks {
  void (*checkEvents)(int countryIndex) = nullptr;
  void (*scheduleRandomEvent)(int countryIndex) = nullptr;
  // Appends the technology numbers the invention's activate commands name.
  void (*activatedTechs)(const TypedId& invention, std::vector<uint32_t>& out) = nullptr;
};

// An empty set removes them.
void InstallScriptedEventHooks(const ScriptedEventHooks& hooks);
void RunScriptedEventCheck(int countryIndex);
void RunScheduleRandomEvent(int countryIndex);
void CollectActivatedTechs(const TypedId& invention, std::vector<uint32_t>& out);
