#pragma once
// A group of countries: an alliance (kind 0) or one side of a war (kind 1). The first
// member leads the group.
#include <cstdint>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CountryGroup : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint8_t kAlliance = 0;
  static constexpr uint8_t kWarSide = 1;

  // Registers under the given id; the null id takes a new one.
  CountryGroup(const TypedId& id, uint8_t kind);

  using NamedObject::HandleEvent;

  // The first member's index; 0 when the group is empty.
  uint32_t GetLeader() const;
  bool IsMember(uint32_t country) const { return members.Contains(country); }
  // Moves the first member that still exists to the front.
  void ElectLeader();
  List<uint32_t>& GetMembers() { return members; }
  const List<uint32_t>& GetMembers() const { return members; }

  uint8_t kind;

 private:
  List<uint32_t> members;
};
