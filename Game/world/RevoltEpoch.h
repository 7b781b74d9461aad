#pragma once
// Moves on whenever a province's revolt risk takes another value (ProvinceOwnership) or is reset:
// what is kept of the risks is current while the epoch is the one it was taken at. The risks
// change seldom.
#include <cstdint>

uint32_t GetRevoltRiskEpoch();
void NoteRevoltRiskChanged();
