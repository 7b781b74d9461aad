#pragma once
// One country's trade reasoning, shared by the player's trade automation and the computer's
// trade minister: the smoothed needs per resource, the review of agreements that may be
// canceled, the offer to the best partner and the offers of spare resources to allies. The
// needs and the two wishes live with whoever keeps them; the desk works on them.
#include <cstdint>
#include <vector>

class Country;
class Treaty;

class TradeDesk {
 public:
  // The automation also reviews agreements with enemies and divides by any combat value; the
  // minister reviews only agreements that may be canceled and divides by a combat value
  // above 5 only.
  enum class Style { kAutomation, kMinister };
  static constexpr int kResources = 6;

  // The country's trade agreements as the review walks them, in the order of the game's
  // list. The list's version moves with every agreement added, marked or removed: when it
  // moved only by agreements added behind the last one seen, those are looked at; after any
  // other change all are gathered again. Their parties and kind are set before they join.
  struct KeptAgreements {
    bool known = false;
    uint64_t version = 0;
    uint32_t count = 0;
    const void* tail = nullptr;
    uint32_t country = 0;
    std::vector<const Treaty*> agreements;
  };

  TradeDesk(Country& self, float (&need)[kResources], uint8_t& wantsToBuy, uint8_t& wantsToAid, Style style,
            KeptAgreements* kept = nullptr)
      : self(self), need(need), wantsToBuy(wantsToBuy), wantsToAid(wantsToAid), style(style), kept(kept) {}

  // Both wishes are cleared and set again from this update's needs.
  void UpdateNeeds();
  void ReviewDeals();
  // Each gives the number of offers it sent.
  int32_t OfferTrade();
  int32_t OfferAid();

  // One day's estimate of a resource before smoothing: what the country lacks (positive) or
  // has to spare (negative, only below -4 after the margin).
  static float Estimate(float demand, float averageIncome, float ownIncome, float oilCorrection);
  // The sale of a surplus s to a partner lacking l.
  static float Sale(float s, float l) { return s <= l ? s : l + 0.6f * (s - l); }

 private:
  Country& self;
  float (&need)[kResources];
  uint8_t& wantsToBuy;
  uint8_t& wantsToAid;
  const Style style;
  KeptAgreements* const kept;
};
