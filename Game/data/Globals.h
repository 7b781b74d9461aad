#pragma once
// The scenario-wide data object. Its start date is the origin of timer-tick dates.
#include "core/GameDate.h"

class CKQEvent;

class Globals {
 public:
  virtual ~Globals() = default;
  // The result is not used by the broadcast.
  virtual int HandleEvent(CKQEvent* event);

  GameDate startDate;
};

// None before a scenario is loaded.
extern Globals* TheGlobals;
