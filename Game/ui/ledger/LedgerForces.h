#pragma once
// What the ledger's force pages share: the walk over a country's divisions (those of its map
// units, then those of its force pool), the arm a division or unit belongs to, and the
// double click that takes the player to a division.
#include <cstdint>

#include "core/List.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/Unit.h"

enum class LedgerArm : int32_t { kArmy, kNavy, kAirForce };

inline bool IsOfArm(const Division& d, LedgerArm arm) {
  return arm == LedgerArm::kArmy ? d.IsArmy() : arm == LedgerArm::kNavy ? d.IsShip() : d.IsAirWing();
}
inline bool IsOfArm(const Unit& u, LedgerArm arm) {
  return arm == LedgerArm::kArmy ? u.IsLand() : arm == LedgerArm::kNavy ? u.IsNaval() : u.IsAir();
}

// visit(division, unit) for every division of the country's map units in list order, then
// visit(division, null) for every division of its force pool.
template <class Visit>
void ForEachCountryDivision(const Country& country, Visit&& visit) {
  for (const ListNode<Unit*>* u = country.units.GetHead(); u; u = u->next) {
    if (u->deleted || !u->value) continue;
    for (const ListNode<Division*>* d = u->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value) visit(*d->value, static_cast<const Unit*>(u->value));
  }
  for (const ListNode<Division*>* d = country.division_pool.GetHead(); d; d = d->next)
    if (!d->deleted && d->value) visit(*d->value, static_cast<const Unit*>(nullptr));
}

// A division's row double-clicked: the map centred on its unit (on the fleet carrying a land
// unit) and the division panel shown; a redeployed division that has arrived opens the deploy
// panel. A division gone, or one still on its way, does nothing.
void ShowDivisionFromLedger(TypedId division);
