#pragma once
// A trade deal as a country weighs it: the amounts of a ResourceBundle (above 0 received by
// the country that evaluates it, below 0 given by it), whether it is a standing agreement,
// and five slots each of provinces, technologies and divisions given and asked. A slot
// takes part only while it holds an id above 0; empty slots hold -1.
#include <cstdint>

#include "rules/ResourceBundle.h"

struct DiplomaticPayload;
struct TradeRecord;

struct Deal : ResourceBundle {
  static constexpr int kSlots = 5;

  Deal();
  Deal(const Deal&) = default;
  Deal& operator=(const Deal&) = default;

  // The wire record of a trade proposal of this deal under the diplomatic action.
  TradeRecord ToTradeRecord(uint32_t action) const;

  uint8_t tradeAgreement = 0;
  int32_t provincesGiven[kSlots];
  int32_t provincesAsked[kSlots];
  int32_t techsGiven[kSlots];
  int32_t techsAsked[kSlots];
  int32_t divisionsGiven[kSlots];
  int32_t divisionTypesGiven[kSlots];
  int32_t divisionsAsked[kSlots];
  int32_t divisionTypesAsked[kSlots];
};

// The resources of a received trade proposal, above 0 those the addressed country receives.
Deal DealOfProposal(const DiplomaticPayload& proposal);
