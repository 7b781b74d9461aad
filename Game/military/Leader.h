#pragma once
// A military leader; found by its id.
#include "core/Identity.h"
#include "core/NamedObject.h"

class Leader : public NamedObject, public RegisteredObject {
 public:
  explicit Leader(const TypedId& id) { SetId(id); }
  using NamedObject::HandleEvent;
};
