#pragma once
// The country classes of the layers above the state: the computer opponent lends CreateCountry
// the makers of controller kinds 0, 4 and 5 (InstallAISeams), the interface the maker of
// kind 1 (InstallUiSeams). A kind without a maker, or a maker that returns null, gets a
// plain Country.
#include <cstdint>

class Country;

using CountryMaker = Country* (*)(uint32_t index);

// Controller kinds run 0..7; a maker for another kind is ignored. Null removes the kind's maker.
void InstallCountryMaker(uint32_t kind, CountryMaker maker);
