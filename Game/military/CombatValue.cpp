#include "military/CombatValue.h"

#include "military/Division.h"

namespace {

// One group of averages weighed by its count; with no members on either side the averages
// stay as they are.
template <size_t N>
void Merge(float* const (&mine)[N], const float (&theirs)[N], int32_t& count, int32_t otherCount) {
  const int32_t n = count + otherCount;
  if (n != 0) {
    const float w = static_cast<float>(count) / static_cast<float>(n);
    for (size_t i = 0; i < N; ++i) *mine[i] = (1.0f - w) * theirs[i] + w * *mine[i];
  }
  count = n;
}

}  // namespace

CombatValue::CombatValue(const DivisionEvaluation& e)
    : province(e.header1),
      country(e.header2),
      airKillPower(e.airAttack),
      softKillPower(e.softAttack),
      hardKillPower(e.hardAttack),
      strategicKillPower(e.strategicAttack),
      navalKillPower(e.navalAttack),
      antiAirKillPower(e.antiAir),
      airVulnerability(e.airTarget),
      surfaceVulnerability(e.surfaceTarget),
      landHardVulnerability(e.hardGroundTarget),
      landSoftVulnerability(e.softGroundTarget),
      navalVulnerability(e.navalTarget),
      transportCapacity(e.transport),
      airWingCount(static_cast<int32_t>(e.isAirWing)),
      landDivisionCount(static_cast<int32_t>(e.isArmy)),
      shipCount(static_cast<int32_t>(e.isShip)),
      date(e.date) {}

CombatValue& CombatValue::Add(const CombatValue& o) {
  if (country == kNoCountry) country = o.country;
  airKillPower += o.airKillPower;
  softKillPower += o.softKillPower;
  hardKillPower += o.hardKillPower;
  strategicKillPower += o.strategicKillPower;
  navalKillPower += o.navalKillPower;
  antiAirKillPower += o.antiAirKillPower;
  transportCapacity += o.transportCapacity;
  Merge({&airVulnerability, &surfaceVulnerability}, {o.airVulnerability, o.surfaceVulnerability}, airWingCount,
        o.airWingCount);
  Merge({&landHardVulnerability, &landSoftVulnerability}, {o.landHardVulnerability, o.landSoftVulnerability},
        landDivisionCount, o.landDivisionCount);
  Merge({&navalVulnerability}, {o.navalVulnerability}, shipCount, o.shipCount);
  return *this;
}

void CombatValue::Clear() {
  airKillPower = softKillPower = hardKillPower = strategicKillPower = navalKillPower = antiAirKillPower = 0.0f;
  airVulnerability = surfaceVulnerability = landHardVulnerability = landSoftVulnerability = 0.0f;
  navalVulnerability = transportCapacity = 0.0f;
  airWingCount = landDivisionCount = shipCount = 0;
}
