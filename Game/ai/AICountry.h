#pragma once
// The countries the computer leads, and the two special classes of controller kinds 4 and 5.
#include "country/Country.h"

// Controller kind 0 on the machine with authority.
// PENDING(king): the King agent behind the record, the civil-war flag and the replaced handlers.
class AICountry : public Country {
 public:
  using Country::Country;
  bool IsComputerControlled() const override { return true; }
};

// Controller kind 4: the rebels (index 283).
// PENDING(rebels): its province-control, month and rebel-province reviews.
class CountryVariant4 : public Country {
 public:
  using Country::Country;
  int StartAI() override { return 0; }
};

// Controller kind 5: index 163.
// PENDING(king): its start, peace-offer and day handlers.
class AICountryVariant5 : public AICountry {
 public:
  using AICountry::AICountry;
};
