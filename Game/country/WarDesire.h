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

// With the existing countries of ExistingCountryIndices, or none to read the table; with the
// country's guaranteed ones of GuaranteedCountryIndices, a wish out of season (or without any
// wish for war) is settled without reading what every other country thinks of the target.
float WarDesireWhenDeclarable(const Country& c, uint32_t target,
                              const std::vector<uint32_t>* existing = nullptr,
                              const std::vector<uint32_t>* guaranteed = nullptr);
