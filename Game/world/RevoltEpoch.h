#pragma once
// Moves on whenever a province's revolt risk takes another value (ProvinceOwnership); a reset of
// the record moves the sea layout on instead, and with it the border epoch. What is kept of the
// risks is current while both epochs are the ones it was taken at. The risks change seldom.
#include <cstdint>

uint32_t GetRevoltRiskEpoch();
void NoteRevoltRiskChanged();
