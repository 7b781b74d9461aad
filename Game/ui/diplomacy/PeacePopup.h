#pragma once
// The diplomatic pop-up of a peace offer or demand of a country at war with the player's: the
// provinces that change hands, the further terms and for whom each party makes peace, or a
// short text for a white peace. Enter does not accept; Esc declines.
#include <cstdint>
#include <string>

#include "core/TypedId.h"
#include "ui/DiploPopup.h"

class Peace;

class PeacePopup : public DiploPopup {
 public:
  PeacePopup(LocalPlayer* player, const TypedId& offer, uint32_t proposer);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  TypedId offer;
  uint32_t proposer = 0;
};

// The terms of a peace as the pop-up shows them: the transfers joined by "INVAND" and closed
// by ". ", the further terms, then for whom each side makes peace. Transfers naming a province
// or country outside their ranges are left out.
std::string FormatPeaceTerms(const Peace& peace, uint32_t proposer, uint32_t player);
