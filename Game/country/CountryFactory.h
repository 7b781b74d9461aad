#pragma once
// The player's country classes live in the interface layer; it lends their makers to
// CreateCountry at start-up (InstallUiSeams). Without them kind 1 gets a plain Country.
#include <cstdint>

class Country;

void InstallPlayerCountryMakers(Country* (*player)(uint32_t index), Country* (*tutorial)(uint32_t index));
