#pragma once
// A military leader; found by its id.
#include <cstdint>
#include <string>

#include "core/Identity.h"
#include "core/NamedObject.h"

class Country;

class Leader : public NamedObject, public RegisteredObject {
 public:
  explicit Leader(const TypedId& id) { SetId(id); }
  using NamedObject::HandleEvent;

  // Also records the country's index.
  void SetCountry(Country* newCountry);
  // A leader of a country that goes away passes to the given one.
  void HandOver(const Country* from, Country* to);

  std::string picture;  // the portrait's file name; empty when the leader has none
  Country* country = nullptr;  // not owned
  uint32_t countryIndex = 0;
};
