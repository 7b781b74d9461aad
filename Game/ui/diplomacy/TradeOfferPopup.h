#pragma once
// The diplomatic pop-up of a trade proposal: a one-time exchange or a trade agreement. It lists
// what the proposer gives and what it asks of the player, estimates a trade agreement's
// efficiency, and sends the whole deal back with the answer.
#include <cstdint>
#include <string>

#include "events/EventPayloads.h"
#include "ui/DiploPopup.h"

class TradeOfferPopup : public DiploPopup {
 public:
  TradeOfferPopup(LocalPlayer* player, const DiplomaticPayload& record);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  uint32_t proposer = 0;
  DiplomaticPayload deal{};
};

// One side of a deal as the pop-up lists it: the provinces, technologies and divisions of the
// given id groups (of the record's eight), then the amounts of the given sign in the order
// metal, energy, oil, rare materials, supplies, money; "CONVOY_NADA" when nothing changes
// hands. Ids outside their ranges are left out without being looked up.
std::string DescribeTradeSide(const DiplomaticPayload& deal, bool proposerGives);
