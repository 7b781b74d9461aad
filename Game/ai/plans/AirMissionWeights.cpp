#include "ai/plans/AirMissionWeights.h"

#include "ai/agents/AirMarshal.h"
#include "world/Province.h"

float WeighAirMission(const AirMarshal* marshal, WeighedMission mission, float value, uint32_t province) {
  if (!marshal) return value;
  switch (mission) {
    case WeighedMission::Interdiction:
      return marshal->IsPriorityProvince(province) ? value * 2.0f : value * 0.5f;
    case WeighedMission::LogisticalStrike:
      return marshal->IsPriorityProvince(province) ? value * 10.0f : value;
    case WeighedMission::NavalStrike: {
      const Province* p = GetProvince(province);
      if (!p || !p->IsSea()) return value;
      const AirMarshal::Bonus bonus = marshal->GetNavalStrikeBonus(province);
      return value * bonus.factor + bonus.addend;
    }
  }
  return value;
}

bool GetAirSupremacyBonus(const AirMarshal* marshal, uint32_t province, AirValueBonus& bonus) {
  if (!marshal) return false;
  const AirMarshal::Bonus own = marshal->GetAirSupremacyBonus(province);
  bonus.factor = own.factor;
  bonus.addend = own.addend;
  return true;
}
