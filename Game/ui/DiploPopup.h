#pragma once
// The diplomatic answer pop-ups: one per offer waiting for the player's answer. Each joins
// its player country's pop-ups when made and leaves them when destroyed.
#include <cstdint>
#include <vector>

#include "engine/UIElement.h"

class CKQEvent;
class PlayerCountry;

class DiploPopup : public UIElement {
 public:
  enum Kind : int32_t {
    kInvitation,
    kDemand,
    kJoin,
    kNonAggression,
    kPeace,
    kAnnexation,
    kMilitaryAccess,
    kTradeOffer,
  };
  // The other party by its country index.
  DiploPopup(PlayerCountry* owner, Kind kind, uint32_t other);
  // The trade offer keeps the whole offer event.
  DiploPopup(PlayerCountry* owner, const CKQEvent& offer);
  ~DiploPopup() override;
  DiploPopup(const DiploPopup&) = delete;
  DiploPopup& operator=(const DiploPopup&) = delete;

  // PENDING(diplomacy panels): the window, its text and its answer buttons.
  int HandleEvent(CKQEvent* /*event*/) override { return kNotHandled; }

  PlayerCountry* owner = nullptr;  // not owned
  Kind kind;
  uint32_t other = 0;
  std::vector<uint8_t> offer;  // the trade offer event's payload
};
