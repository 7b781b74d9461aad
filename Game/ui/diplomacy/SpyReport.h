#pragma once
// What the local player's spies tell of another country: how reliable each estimate is, the
// division counts as the player sees them, the four levels of certainty the report's texts
// come in, the country's production focus and its best land commander. Plain rules on the
// country table, read by the intelligence panel.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Country;
class Leader;

inline constexpr int32_t kSpyDivisionTypes = 31;

// The report's families of texts, each a key with the suffixes 0 to 3.
enum class SpyText : int32_t { Inf, Arm, Fighter, Bomber, Ind, TheirSpy, OwerSpy, Ship, SmallShip, Nukes };

// 0 up to -5, 1 up to -1, 2 up to 10, 3 above.
int32_t SpyLevel(int32_t value);
// The key of the family at the value's level ("SPY_INF_LVL2").
std::string SpyLevelKey(SpyText family, int32_t value);
// Its language text.
const char* GetSpyLevelText(SpyText family, int32_t value);

// The spies of one country in another, and whether they sleep there.
uint32_t SpiesIn(const Country& spying, uint32_t target);
bool SpiesAsleep(const Country& spying, uint32_t target);
// The subject is in the player's alliance.
bool IsSpyAlly(const Country& player, const Country& subject);

// month + index + the ids of the teams of the country's running projects, as unsigned so a
// large id wraps instead of overflowing.
uint32_t SpySeed(const Country& country);
// (prime[k mod 26] x seed) mod 10, the product taken as a signed 32-bit value; 10 for an ally.
int32_t SpyNoise(const Country& player, const Country& subject, int32_t k);
// The information level of the k-th running project's team row.
int32_t TeamInformationLevel(const Country& player, const Country& subject, int32_t k);

// The subject's divisions by type as the player's spies count them, with the estimate errors
// (0 or more: exact).
struct SpyEstimates {
  std::array<int32_t, kSpyDivisionTypes> counts{};
  std::array<int32_t, kSpyDivisionTypes> errors{};
};
SpyEstimates EstimateDivisions(const Country& player, const Country& subject);
// A count seen through a distortion factor f: count x (1/f + 0.5), truncated; f = 0 gives 0.
int32_t DistortCount(int32_t count, int32_t f);

// The report's groups: the shown numbers and the level values.
struct SpyGroups {
  int32_t infantry = 0, armour = 0, fighters = 0, bombers = 0;
  int32_t battleships = 0, carriers = 0, battlecruisers = 0, smallShips = 0;
  int32_t infantryLevel = 0, armourLevel = 0, fighterLevel = 0, bomberLevel = 0, shipLevel = 0;
};
SpyGroups GroupEstimates(const SpyEstimates& e);

// 0 infantry, 1 armour, 2 bombers, 3 fighters, 4 navy: the one ordered more than each other;
// 0 without one.
int32_t GetProductionFocus(const Country& country);
// The category's text ("SPY_PRODINF" ...); empty outside 0 to 4.
std::string GetProductionFocusText(int32_t category);
// The active land leader commanding a unit with the highest rank (lowest value), then the
// higher skill, then the first listed; none without one.
const Leader* FindBestCommander(const Country& country);

// Spies of every other country in play in the player's, awake and more than 0, summed.
int32_t CountActiveForeignSpies(const Country& player);
// Every other country in play with spies in the player's, in index order.
std::vector<uint32_t> ListSpyingCountries(const Country& player);
