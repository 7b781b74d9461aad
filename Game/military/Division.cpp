#include "military/Division.h"

Division::Division(const TypedId& id, Country* divisionOwner, bool isShip) : owner(divisionOwner), ship(isShip) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}
