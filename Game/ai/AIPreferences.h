#pragma once
// The computer opponent's preferences of one country, read from its file in the ai folder.
// PENDING(ai preferences): the trade, tech-sharing, neutrality and air-marshal blocks.
#include <cstdint>
#include <set>

class AIPreferences {
 public:
  virtual ~AIPreferences() = default;

  // The sea areas kept in the preferences; the admiral and the naval path costs read them.
  bool ContainsSeaArea(int32_t area) const { return seaAreas.count(area) != 0; }
  void AddSeaArea(int32_t area) { seaAreas.insert(area); }

  std::set<int32_t> seaAreas;
};
