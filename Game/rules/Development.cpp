#include "rules/Development.h"

Development::Development(const TypedId& id) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}
