#pragma once
// Units that act together, as the planners and the offensive order hand them to a country.
#include "core/List.h"

class Unit;

class UnitGroup {
 public:
  virtual ~UnitGroup() = default;
  // A group that answers true needs no stock of its own to attack.
  virtual bool NeedsNoStock() const { return false; }

  List<Unit*> units;  // not owned
};
