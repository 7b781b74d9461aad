#include "ui/DiploPopup.h"

#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "ui/PlayerCountry.h"

DiploPopup::DiploPopup(PlayerCountry* popupOwner, Kind popupKind, uint32_t otherCountry)
    : owner(popupOwner), kind(popupKind), other(otherCountry) {
  if (owner) owner->AddPopup(this);
}

DiploPopup::DiploPopup(PlayerCountry* popupOwner, const CKQEvent& event) : owner(popupOwner), kind(kTradeOffer) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(event.GetPayload());
  if (bytes) offer.assign(bytes, bytes + event.GetSize());
  if (const auto* d = RecordOf<DiplomaticPayload>(&event)) other = d->proposer;
  if (owner) owner->AddPopup(this);
}

DiploPopup::~DiploPopup() {
  if (owner) owner->RemovePopup(this);
}
