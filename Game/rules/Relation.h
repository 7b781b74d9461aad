#pragma once
// A country's standing towards every other country: one Relation record per country index,
// with the table-wide flags that the diplomacy code keeps up to date.
#include <cstdint>

#include "core/GameDate.h"

class CKQEvent;
class CountryGroup;

inline constexpr float kMinRelationValue = -200.0f;
inline constexpr float kMaxRelationValue = 200.0f;

class Relation {
 public:
  // Both clamp to -200..200: a stored value outside the range never leaks out.
  float GetValue() const;
  void SetValue(float newValue);
  void SetAccess(uint8_t on) { access = on; }
  uint8_t HasAccess() const { return access; }

  uint32_t country = 0;  // the country this record is about
  float value = 0.0f;
  uint8_t access = 0;  // military access granted
  GameDate date;       // guarantee date; a war moves it ten years back
  uint8_t war = 0;     // at war with the country
  uint8_t trade = 0;   // a trade agreement runs
  uint8_t warOverride = 0;  // a non-aggression pact suspends the war
};

class RelationTable {
 public:
  static constexpr uint32_t kCount = 284;

  explicit RelationTable(uint32_t ownerIndex = 0);

  Relation& Get(uint32_t country) { return records[country % kCount]; }
  const Relation& Get(uint32_t country) const { return records[country % kCount]; }

  // The owner's alliance when the other country is a member of it; none otherwise.
  CountryGroup* GetCommonAlliance(uint32_t country) const;
  // Set when any existing country's record has its war byte set.
  void UpdateAtWarFlag();
  bool IsAtWar() const { return atWar != 0; }
  // The events a country passes on after its units. PENDING(relations): the relation
  // events; until then it only counts them and answers 0.
  int HandleEvent(CKQEvent* event);

  uint32_t owner;
  Relation records[kCount];
  uint8_t atWar = 0;
  uint32_t master = 0;  // the country whose puppet the owner is; a war with it clears it
  uint32_t eventsOffered = 0;
};

// The text naming a diplomatic action (codes 0..27); empty for any other code.
const char* GetDiplomaticActionText(uint32_t action);
