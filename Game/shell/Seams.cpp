#include "shell/Seams.h"

#include "core/GameDate.h"
#include "core/MessagePump.h"
#include "country/CountryTagSeams.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "shell/MainLoop.h"

namespace {
// The calendar's tick count runs from the scenario's start date at the clock's rate.
TickScale GameTickScale() {
  return {TheGlobals ? TheGlobals->startDate.ToHours() : 0,
          TheGameTimer ? static_cast<int>(TheGameTimer->ticksPerHour) : 0};
}
}  // namespace

void InstallSeams() {
  InstallMessagePump(PumpWindowMessage);
  InstallTickScaleSource(GameTickScale);
  InstallCountryTagSeams();
}

void RemoveSeams() {
  RemoveCountryTagSeams();
  InstallTickScaleSource(nullptr);
  InstallMessagePump(nullptr);
}
