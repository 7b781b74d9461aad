#pragma once
// A country's victory points by the six categories that add to its total: 0 economy,
// 1 peace, 2 battles, 3 diplomacy, 4 establishment, 5 scripted events.
#include <cstdint>

class Country;

inline constexpr uint32_t kVictoryPointCategories = 6;

class BaseVictoryPoints {
 public:
  explicit BaseVictoryPoints(Country* pointsOwner) : owner(pointsOwner) {}

  // Adds to the category and to the owner's total. A category outside 0..5 names nothing
  // and changes nothing (it arrives in network events); false then.
  bool AddPoints(uint32_t category, float amount);
  // 0 outside 0..5.
  float GetPoints(uint32_t category) const { return category < kVictoryPointCategories ? points[category] : 0.0f; }
  // The category's language text; "NONE"'s outside 0..5.
  static const char* GetCategoryText(uint32_t category);

  Country* owner;  // not owned
  float points[kVictoryPointCategories] = {};
};
