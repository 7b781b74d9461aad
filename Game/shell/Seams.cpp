#include "shell/Seams.h"

#include "core/GameDate.h"
#include "core/MessagePump.h"
#include "data/Globals.h"
#include "country/CountryTagSeams.h"
#include "events/GameTimer.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainLoop.h"
#include "ui/RequestMessages.h"
#include "ui/UiEngineSeams.h"
#include "world/MapView.h"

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
  InstallMapViewSeams();
  InstallUiEngineSeams();
  InstallFrontEndSeams();
  InstallRequestMessageSeam();
}

void RemoveSeams() {
  RemoveRequestMessageSeam();
  RemoveFrontEndSeams();
  RemoveUiEngineSeams();
  RemoveMapViewSeams();
  RemoveCountryTagSeams();
  InstallTickScaleSource(nullptr);
  InstallMessagePump(nullptr);
}
