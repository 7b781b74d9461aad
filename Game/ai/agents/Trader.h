#pragma once
// The minister who runs a computer-run country's foreign trade every two to five days: it
// estimates what the country lacks or can spare, asks to cancel agreements that no longer
// pay, offers an agreement to the best partner and spare raw resources to its allies. It
// reasons through the country's trade desk, on needs of its own.
#include <cstdint>

#include "ai/agents/CAIMinister.h"
#include "core/GameDate.h"
#include "country/TradeDesk.h"

class Trader : public CAIMinister {
 public:
  explicit Trader(CAIAgent* creator) : CAIMinister(creator) {}

  const char* GetName() const override { return "Trader"; }
  void Activate() override;
  void NotifyTick(int param) override;

  float need[6] = {};
  uint8_t wantsToBuy = 0;
  uint8_t wantsToAid = 0;
  // Offers sent since it was made.
  int32_t offersSent = 0;
  // The agreements its reviews walk, kept between ticks while the game's list stands.
  TradeDesk::KeptAgreements agreements;

 private:
};
