#pragma once
// Moves on whenever a unit changes hands (Unit::SetOwner): what was noted of the owners of a
// province's units is current while its stack's list version and this epoch are the ones it
// was noted at.
#include <cstdint>

uint32_t GetUnitOwnerEpoch();
