#pragma once
// A country's victory points by the six categories the preference files weigh.
#include <cstdint>

class Country;

inline constexpr uint32_t kVictoryPointCategories = 6;

class BaseVictoryPoints {
 public:
  explicit BaseVictoryPoints(Country* pointsOwner) : owner(pointsOwner) {}

  // Adds to the category and to the owner's total. A category outside 0..5 names nothing
  // and changes nothing (it arrives in network events); false then.
  bool AddPoints(uint32_t category, float amount);

  Country* owner;  // not owned
  float points[kVictoryPointCategories] = {};
};
