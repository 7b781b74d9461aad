#pragma once
// Plain countries led by the computer's controllers (ai/ComputerLeader.h), for fixtures that
// build their countries by hand instead of through CreateCountry's makers by kind;
// ComputerCountry.cpp makes the computer's controller.
#include <cstdint>
#include <memory>

#include "country/Country.h"

class King;

namespace qortest {

// The country's new controller of that class (its header included by the caller); the country
// owns it.
template <class Leader>
Leader& LeadBy(Country& country) {
  auto made = std::make_unique<Leader>(country);
  Leader& leader = *made;
  country.SetCountryController(std::move(made));
  return leader;
}

// A new country of the index led by a ComputerLeader, which ComputerLeader::Of finds.
Country* MakeComputerCountry(uint32_t index);

// The King of the computer's controller of the country; null without either.
King* ComputerKing(const Country* country);

}  // namespace qortest
