#pragma once
// The computer opponent's preferences of one country, read from its file in the ai folder.
// PENDING(ai preferences): the trade, tech-sharing, neutrality and air-marshal blocks.
class AIPreferences {
 public:
  virtual ~AIPreferences() = default;
};
