#pragma once
// One division inside a unit.
#include <cstdint>

#include "core/Identity.h"
#include "core/NamedObject.h"

class Country;

class Division : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  explicit Division(const TypedId& id, Country* divisionOwner = nullptr, bool ship = false);

  using NamedObject::HandleEvent;

  virtual bool IsShip() const { return ship; }
  // Negative values become 0.
  void SetOrganisation(float value) { organisation = value < 0.0f ? 0.0f : value; }
  float GetOrganisation() const { return organisation; }

  Country* owner;
  float organisation = 0.0f;
  float supplyPerHour = 0.0f;
  float fuelPerHour = 0.0f;
  float transportCapacity = 0.0f;  // what an air wing can carry

 private:
  bool ship;
};
