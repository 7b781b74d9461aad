#pragma once
// A list of units that does not own them: the selection, the command menu's units and
// the short lists handed to the merge request.
#include "core/List.h"

class Unit;

class UnitList : public List<Unit*> {
 public:
  // Deselects every unit, then empties the list.
  void DeselectAll();
};
