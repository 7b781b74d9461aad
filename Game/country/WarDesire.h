#pragma once
// A country's wish to go to war with another, as Country::GetWarDesire gives it, for a caller
// that has just found the country may declare that war: the foreign minister asks both of
// every country each round, and the check is not made twice.
#include <cstdint>
#include <vector>

class Country;

// The countries of the table that exist, by ascending index: a caller asking of many targets
// while no country comes or goes reads the table once.
std::vector<uint32_t> ExistingCountryIndices();

// Country::GetSideStrength, with the existing countries of ExistingCountryIndices or none to
// read the table.
float SideStrengthOf(const Country& c, bool withoutGuarantors, const Country* enemy,
                     const std::vector<uint32_t>* existing = nullptr);

// Any land unit of the country with a division (the walk ends at the first): without one the
// country wishes for no war.
bool HasLandDivisions(const Country& c);

// Those of the existing countries (ascending) that the country guarantees.
std::vector<uint32_t> GuaranteedCountryIndices(const Country& c, const std::vector<uint32_t>& existing);

// What every war wish of one country reads of all the others about the country itself: its
// alliance's strength and who is at war with it. It is the same for every target while no
// war, alliance or strength changes, as within a foreign minister's round, so the first wish
// that weighs the two sides fills it and the others read it; Forget() reads all afresh.
struct OwnWarSide {
  static constexpr uint32_t kCountries = 284;
  bool known = false;
  uint32_t country = 0;
  float allianceStrength = 0.0f;
  uint64_t atWarWithOwn[(kCountries + 63) / 64] = {};
  // The countries a peace treaty binds to the country, read from the treaty list by the first
  // wish that asks (most wishes ask, few weigh the sides). Kept only while no treaty is made or
  // ends, as within a round.
  bool peacesKnown = false;
  uint32_t peacesCountry = 0;
  uint64_t inPeaceWithOwn[(kCountries + 63) / 64] = {};
  void Forget() {
    known = false;
    peacesKnown = false;
  }
};

// The two strengths a war wish weighs, as SideStrengthOf gives them: the country's side against
// the target without guarantors, and the target's side with its guarantors against the country.
struct WarSides {
  float own = 0.0f;
  float target = 0.0f;
};
WarSides WarSidesOf(const Country& c, const Country& target, OwnWarSide& side,
                    const std::vector<uint32_t>* existing = nullptr);

// With the existing countries of ExistingCountryIndices, or none to read the table; with the
// country's guaranteed ones of GuaranteedCountryIndices, a wish out of season (or without any
// wish for war) is settled without reading what every other country thinks of the target. A
// side kept by the caller is filled (or refilled for another country) when first needed.
float WarDesireWhenDeclarable(const Country& c, uint32_t target,
                              const std::vector<uint32_t>* existing = nullptr,
                              const std::vector<uint32_t>* guaranteed = nullptr, OwnWarSide* side = nullptr);

// What a caller asks of a wish when it needs less than its value: whether it exceeds `above` (0 or
// more) and, with `sign`, whether it is under 0.
struct WarWishQuestion {
  float above = 0.0f;
  bool sign = false;
};
// WarDesireWhenDeclarable, with the same draws, for a caller that asks only the question: a
// wish that defends no guaranteed country and that a bound taken before the wars on the target
// and the two sides settles gives a value that answers the question as the wish does (the
// bound, or -1 under 0), without them.
float WarDesireAnswer(const Country& c, uint32_t target, const WarWishQuestion& question,
                      const std::vector<uint32_t>& existing, const std::vector<uint32_t>& guaranteed,
                      OwnWarSide* side = nullptr);
