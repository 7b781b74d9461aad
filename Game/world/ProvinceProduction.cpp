// A province's output for its controller, its buildings and where it lies on the globe.
#include <cmath>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "events/SessionState.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

enum class Material { Oil, Other };

// The controller's policy, modifier, minister (oil only) and peace-time factors, its
// difficulty, then the share it gets: all of a national province, 75 % for the computer,
// 50 % of an owned and 40 % of an occupied province for a player.
float ProduceFor(const Province& p, float amount, Material material) {
  const Country* k = p.controller;
  if (!k) return 0.0f;
  float v = amount * k->policy->GetResourceFactor() * k->industrial_modifier;
  if (material == Material::Oil) v *= k->GetMinisterFactor(0);
  if (!k->IsAtWar()) v *= k->GetPeaceProductionFactor();
  const float m = GetDifficultyModifier(k, 1) + 1.0f;
  if (p.IsNationalOf(k)) return m * v;
  if (k->IsComputerLed()) return 0.75f * m * v;
  if (p.owner == k) return 0.5f * m * v;
  return 0.4f * m * v;
}

}  // namespace

float Province::GetOilProduction(float amount) const { return ProduceFor(*this, amount, Material::Oil); }
float Province::GetRareMaterialsProduction(float amount) const { return ProduceFor(*this, amount, Material::Other); }
float Province::GetMetalProduction(float amount) const { return ProduceFor(*this, amount, Material::Other); }
float Province::GetEnergyProduction(float amount) const { return ProduceFor(*this, amount, Material::Other); }

// ---------------------------------------------------------------------------------------
// Buildings

void Province::ClearImprovement(int32_t kind) {
  ProvinceImprovement*& slot = Slot(kind);
  if (slot != ProvinceImprovement::GetEmpty()) delete slot;
  slot = ProvinceImprovement::GetEmpty();
  NoteBorderChanged();
}

// Slot 0 never holds an object of its own.
void Province::SetImprovement(int32_t kind, ProvinceImprovement* improvement) {
  if (kind < 1 || kind >= kImprovementKindCount) return;
  if (Slot(kind) == improvement) return;
  ClearImprovement(kind);
  if (improvement) Slot(kind) = improvement;
  NoteBorderChanged();
  if (kind == kIndustry || kind == kCoastalFort) RepickHubAt(GetId());
}

ProvinceImprovement* Province::GetImprovement(int32_t kind) const {
  if (kind < 0 || kind >= kImprovementKindCount) return ProvinceImprovement::GetEmpty();
  return Slot(kind);
}

void Province::RepairImprovements() {
  if (!IsLand()) return;
  const float q = infrastructureSlot->currentLevel + 0.1f;
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) Slot(kind)->Repair(q);
}

ProvinceImprovement* Province::GetAirBase() const {
  return airBaseSlot->GetKind() != 0 ? airBaseSlot : nullptr;
}

ProvinceImprovement* Province::GetNavalBase() const {
  return Slot(kNavalBase)->GetKind() != 0 ? Slot(kNavalBase) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Positions

namespace {
constexpr int32_t kPixelsPerHour = 1248;  // 29952 map pixels are 24 hours
constexpr uint32_t kTimeZoneOrigin = 19;  // the province whose city lies in zone 0
constexpr double kHalfPi = 1.5707963705062866;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

int32_t Province::GetTimeZone() const {
  const Province* origin = GetProvince(kTimeZoneOrigin);
  const int32_t x19 = origin ? origin->city_point.x : 0;
  return (city_point.x - x19 + kPixelsPerHour / 2) / kPixelsPerHour;
}

bool Province::IsDaylight(const GameDate& date) const {
  // Days since the spring equinox (month field 2, day field 19), 30 a month.
  GameDate equinox(date.hour, 19, 2, date.year);
  if (date.ToHours() < equinox.ToHours()) equinox.year = static_cast<int16_t>(equinox.year - 1);
  int32_t n = (date.ToHours() - equinox.ToHours()) / GameDate::kHoursPerDay;
  // Fold into the distance from the nearest equinox; the sign tells the season.
  if (n > 270)
    n -= 360;
  else if (n > 90)
    n = 180 - n;
  const bool summer = n >= 0;
  n = std::abs(n);
  const double a = 20760.0 - 172.0 * n;
  const double angle = date.hour * kTwoPi / 24.0 - kHalfPi + army_point.x * kTwoPi / 29952.0;
  const double s = a * std::sin(angle);
  if (summer) return army_point.y >= std::lround(5760.0 - s);
  return army_point.y < std::lround(s + 5760.0);
}

bool Province::IsDaylightNow() const { return IsDaylight(GetGameDate()); }
