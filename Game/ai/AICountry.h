#pragma once
// The countries the computer leads, and the two special classes of controller kinds 4 and 5.
#include <vector>

#include "country/Country.h"

// Controller kind 0 on the machine with authority.
// PENDING(king): the King agent behind the record, the civil-war flag and the replaced handlers.
class AICountry : public Country {
 public:
  using Country::Country;
  bool IsComputerControlled() const override { return true; }

  // The declined deals, one entry per partner: a refusal puts the partner's value back to 0.
  struct DeclinedDeal {
    uint32_t country = 0;
    int32_t value = 0;
  };
  std::vector<DeclinedDeal> declinedDeals;
  void NoteDeclinedDeal(uint32_t partner) override {
    for (DeclinedDeal& deal : declinedDeals)
      if (deal.country == partner) {
        deal.value = 0;
        return;
      }
    declinedDeals.push_back({partner, 0});
  }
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
