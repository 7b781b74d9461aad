// The player country's side of the plates: the division the division panel shows.
#include "military/Division.h"
#include "ui/PlayerCountry.h"

void PlayerCountry::SetCurrentDivision(Division* division) {
  currentDivision = division ? *division->GetTypedId() : kNullId;
}
