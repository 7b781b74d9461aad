#pragma once
// A treaty between two countries: a trade agreement, a non-aggression pact or a peace.
// Every treaty lives in the program-wide TreatyList.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class Treaty : public NamedObject, public RegisteredObject {
 public:
  static constexpr uint32_t kTrade = 0;
  static constexpr uint32_t kNonAggression = 1;
  static constexpr uint32_t kPeace = 2;

  explicit Treaty(const TypedId& id);

  using NamedObject::HandleEvent;

  // Starts today; a trade agreement runs 100 years, a pact 2 years, a peace 18 months.
  void Init(uint32_t treatyType);
  // Between the two countries, in either order.
  bool Joins(uint32_t a, uint32_t b) const { return (first == a && second == b) || (first == b && second == a); }

  uint32_t type = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  GameDate startDate;
  GameDate expiryDate;
};

// Owns every treaty.
extern List<Treaty*> TreatyList;

// The first treaty between the two countries (either order), of any type or of one type.
Treaty* FindTreatyBetween(uint32_t a, uint32_t b);
Treaty* FindTreatyBetween(uint32_t a, uint32_t b, uint32_t type);
// Takes the treaty out of the list and deletes it.
void RemoveTreaty(Treaty* treaty);
// Deletes every treaty (end of a game).
void DeleteAllTreaties();
