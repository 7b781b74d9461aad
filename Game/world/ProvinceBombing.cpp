// Bombing damage to a province: its resources and buildings, its fortifications, and the
// players' account of a raid.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "events/SessionState.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryTag.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

// Messages to the local player: he bombed someone, a province he sees was bombed, his own was.
constexpr int32_t kMessageWeBombed = 143;
constexpr int32_t kMessageTheyBombed = 144;
constexpr int32_t kMessageWeWereBombed = 145;

// By improvement kind; infrastructure runs 0..1 and is shown in percent.
struct KindReport {
  const char* key;
  double factor;
};
constexpr KindReport kKindReports[kImprovementKindCount] = {
    {"BOMB_NONE", 1}, {"BOMB_IC", 1},   {"BOMB_COAST", 1}, {"BOMB_LAND", 1}, {"BOMB_AA", 1},  {"BOMB_INFRA", 100},
    {"BOMB_AIRB", 1}, {"BOMB_NAVB", 1}, {"BOMB_RAD", 1},   {"BOMB_NUC", 1},  {"BOMB_ROC", 1},
};

// The payload's floats come from the network: what is no number counts as no damage.
float Damage(uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  return std::isfinite(value) ? value : 0.0f;
}

float Lose(float amount, float damage) { return std::max(amount - damage, 0.0f); }

bool IsLocalPlayer(uint32_t country) { return country < kCountryCount && CountryControllerTable[country] == 1; }

}  // namespace

int Province::HandleDamageEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  // Damage is the host's to deal (no other machine may send it); a short one is dropped.
  if (type == CKQEVT_FORTRESS_DAMAGE) {
    const auto* record = RecordOf<FortressDamagePayload>(event);
    if (!record) {
      SaveDebugLog("Short fortress damage dropped\n");
      return 3;
    }
    ApplyFortressDamage(static_cast<int32_t>(record->landFortDamage), static_cast<int32_t>(record->coastalFortDamage));
    return 3;
  }
  if (type != CKQEVT_BOMBARD_DAMAGE) return 0;
  const auto* record = RecordOf<BombardDamagePayload>(event);
  if (!record) {
    SaveDebugLog("Short bombardment damage dropped\n");
    return 3;
  }
  if (record->reportOnly)
    ReportBombingDamage(*record);
  else
    ApplyBombingDamage(*record);
  return 3;
}

void Province::ApplyBombingDamage(const BombardDamagePayload& damage) {
  rare_materials = Lose(rare_materials, Damage(damage.rareMaterials));
  oil = Lose(oil, Damage(damage.oil));
  metal = Lose(metal, Damage(damage.metal));
  energy = Lose(energy, Damage(damage.energy));
  for (int32_t kind = 0; kind < kImprovementKindCount; ++kind) {
    ProvinceImprovement* building = Slot(kind);
    // The shared empty improvement belongs to every province: never damage it.
    if (!building || building == ProvinceImprovement::GetEmpty()) continue;
    const float level = std::min(building->currentLevel - Damage(damage.improvementDamage[kind]),
                                 GetImprovementMaxLevel(kind));
    building->currentLevel = std::max(level, 0.0f);
  }
  RepickHubAt(GetId());
}

std::string Province::BuildBombingReport(const BombardDamagePayload& damage) {
  std::string text;
  auto append = [&text](const char* key, double value) {
    if (!text.empty()) text += ", ";
    // The texts are translations: a conversion that does not fit shows the text as it stands.
    text += FormatCheckedArgs(GetText(key), {value});
  };
  for (int32_t kind = 0; kind < kImprovementKindCount; ++kind)
    if (const float d = Damage(damage.improvementDamage[kind]); d != 0.0f)
      append(kKindReports[kind].key, d * kKindReports[kind].factor);
  const struct {
    const char* key;
    uint32_t bits;
  } resources[] = {{"BOMB_OIL", damage.oil},
                   {"BOMB_RARE_MATERIALS", damage.rareMaterials},
                   {"BOMB_METAL", damage.metal},
                   {"BOMB_ENERGY", damage.energy}};
  for (const auto& r : resources)
    if (const float d = Damage(r.bits); d != 0.0f) append(r.key, d);
  return text.empty() ? std::string(GetText("NODAMAGE")) : text;
}

void Province::ReportBombingDamage(const BombardDamagePayload& damage) {
  // The attacker's index comes from the network.
  if (!controller || !GetCountryByIndex(static_cast<int32_t>(damage.attacker))) return;
  const uint32_t attacker = damage.attacker;
  const std::string text = BuildBombingReport(damage);
  if (IsLocalPlayer(attacker))
    NotifyPlayer(kMessageWeBombed, attacker, text.c_str(), GetName(), GetId());
  else if (IsLocalPlayer(controller->GetIndex()))
    NotifyPlayer(kMessageWeWereBombed, attacker, text.c_str(), GetName(), GetId());
  else if (visible)
    NotifyPlayer(kMessageTheyBombed, attacker, text.c_str(), GetName(), GetId());
}

void Province::ApplyFortressDamage(int32_t landDamage, int32_t coastalDamage) {
  auto hit = [this](int32_t kind, int32_t damage) {
    ProvinceImprovement* fort = Slot(kind);
    if (!fort || fort == ProvinceImprovement::GetEmpty()) return;
    const float level = std::min(fort->currentLevel - static_cast<float>(damage), GetImprovementMaxLevel(kind));
    fort->currentLevel = std::max(level, 0.0f);
  };
  hit(kLandFort, landDamage);
  hit(kCoastalFort, coastalDamage);
  RepickHubAt(GetId());
}

float Province::GetNuclearTargetValue() const {
  if (!controller || !controller->national_provinces.Contains(GetId())) return 0.0f;
  return GetIndustry() * 0.5f + static_cast<float>(manpower);
}
