#pragma once
// What a country may hand over in a one-time trade: a technology the receiver may take, and
// whether a unit stands in a home area (its own capital's, or the capital area of the
// province's owner).
#include <cstdint>

class Country;
class TechApplication;

// The receiver holds no blueprint of it and may research it now or is researching it.
bool CanReceiveTechnology(Country& receiver, const TechApplication& technology);
bool IsInHomeArea(const Country& country, uint32_t province);
