#pragma once
// A country's wish to go to war with another, as Country::GetWarDesire gives it, for a caller
// that has just found the country may declare that war: the foreign minister asks both of
// every country each round, and the check is not made twice.
#include <cstdint>

class Country;

float WarDesireWhenDeclarable(const Country& c, uint32_t target);
