#pragma once
// The air marshal's own weights on the model's air-mission values: interdiction doubled at
// its priority provinces and halved elsewhere, logistical strikes ten times at them, naval
// strikes at sea and air superiority through its per-province factor and addend. Without a
// marshal (null) every value stands.
#include <cstdint>

#include "country/CountryController.h"

class AirMarshal;

float WeighAirMission(const AirMarshal* marshal, WeighedMission mission, float value, uint32_t province);
// The marshal's bend of air superiority at the province; false without a marshal.
bool GetAirSupremacyBonus(const AirMarshal* marshal, uint32_t province, AirValueBonus& bonus);
