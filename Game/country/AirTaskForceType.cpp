/*
 * Scores air wings and whole units for one kind of task force, and reads and writes that kind's
 * settings. A wing's score is a weighted sum of its combat figures and the range of the force;
 * GetUnitValue first finds that range over the unit's wings and then adds up GetWingValue for
 * each. The kWeights and kPlanKeys tables tie the file's keys to fields and flags, for Read and
 * WriteTo alike.
 */
#include "country/AirTaskForceType.h"

#include <algorithm>
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Unit.h"

using namespace prefs;

namespace {

constexpr FieldKey<AirTaskForceType, float> kWeights[] = {
    {KW_desiredratio, &AirTaskForceType::desiredratio},
    {KW_rangeweight, &AirTaskForceType::rangeweight},
    {KW_airkillpowerweight, &AirTaskForceType::airkillpowerweight},
    {KW_hardkillpowerweight, &AirTaskForceType::hardkillpowerweight},
    {KW_softkillpowerweight, &AirTaskForceType::softkillpowerweight},
    {KW_navalkillpowerweight, &AirTaskForceType::navalkillpowerweight},
    {KW_strategickillpowerweight, &AirTaskForceType::strategickillpowerweight},
    {KW_transportcapacityweight, &AirTaskForceType::transportcapacityweight},
    {KW_airvulnurabilityweight, &AirTaskForceType::airvulnurabilityweight},
    {KW_surfacevulnurabilityweight, &AirTaskForceType::surfacevulnurabilityweight},
};

// The allowed-plan keys by plan type - 68; the nuclear strike has none.
constexpr uint32_t kPlanKeys[AirTaskForceType::kPlanTypes] = {
    KW_idle,          KW_rebase,       KW_reorganize,          KW_air_superiority, KW_interdiction, KW_ground_attack,
    KW_logistical_strike, KW_runway_cratering, KW_strategic_bombardment, 0, KW_installation_strike, KW_naval_strike,
    KW_port_strike,   KW_convoy_air_raiding, KW_airborne_assault, KW_air_supply};

// Meant to lie above a real range or speed, so that the first wing's figure takes its place in the
// minimum.
constexpr float kNoRange = 9999999.0f;

}  // namespace

AirTaskForceType::AirTaskForceType() { std::strcpy(name, "Unnamed type"); }

bool AirTaskForceType::Allows(int32_t planType) const {
  // Plan type 84 gives 16, and -1, which AllowsPlan passes for an empty entry, gives -69; both are
  // refused before the array is read.
  const int32_t index = planType - kFirstPlanType;
  return index >= 0 && index < kPlanTypes && allowed[index] != 0;
}

int32_t AirTaskForceType::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (float* f = FieldOf(*this, kWeights, key)) {
      *f = Float(value);
      return;
    }
    if (key == KW_name) {
      // A name too long for the record, or no name, leaves the one there was.
      if (value.id == TOK_NAME && std::strlen(value.text) < static_cast<size_t>(kNameSize))
        std::strcpy(name, value.text);
      return;
    }
    // The zero entry is skipped, or a key with id 0 would set the flag of plan type 77.
    for (int32_t i = 0; i < kPlanTypes; ++i)
      if (kPlanKeys[i] != 0 && kPlanKeys[i] == key) {
        allowed[i] = YesNo(value);
        return;
      }
    reader.ReportParseError("ai-prefs : Unexpected field");
  });
}

template <class Sink>
void AirTaskForceType::WriteTo(Sink& record) const {
  Sink* block = &record;
  block->AddString(KW_name, name);
  for (const auto& w : kWeights) AddFloat(block, w.key, this->*w.field);
  // Only a yes is written. A new type starts with every flag at 0, so a flag left out reads back
  // as no.
  for (int32_t i = 0; i < kPlanTypes; ++i)
    if (allowed[i] && kPlanKeys[i] != 0) block->AddWord(kPlanKeys[i], KW_yes);
}

void AirTaskForceType::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void AirTaskForceType::WriteValues(WrittenValues& values) const { WriteTo(values); }

// The range is that of the whole force, not the wing's own. With the built-in Air Superiority
// weights, range 1000, air kill power 5 and air vulnerability 10 come to 5 * 2000 + 1000 * 10 + 10
// * -1 = 19990, the other figures being zero.
float AirTaskForceType::GetWingValue(const AirWing& wing, float range, float) const {
  const CombatValue s(*wing.GetEvaluation());
  return s.airKillPower * airkillpowerweight + range * rangeweight + s.hardKillPower * hardkillpowerweight +
         s.softKillPower * softkillpowerweight + s.navalKillPower * navalkillpowerweight +
         s.strategicKillPower * strategickillpowerweight + s.transportCapacity * transportcapacityweight +
         s.airVulnerability * airvulnurabilityweight + s.surfaceVulnerability * surfacevulnurabilityweight;
}

float AirTaskForceType::GetUnitValue(const Unit* unit) const {
  float range = kNoRange, speed = kNoRange;
  bool any = false;
  if (unit)
    for (const ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
      if (const auto* wing = !n->deleted && n->value ? dynamic_cast<const AirWing*>(n->value) : nullptr) {
        // A force reaches as far as its shortest-ranged wing: 800 and 500 give 500.
        range = std::min(range, wing->GetEffectiveRange());
        speed = std::min(speed, wing->GetMaxSpeed());
        any = true;
      }
  // Covers a null unit as well as one without live wings, so the unit is not null past here.
  if (!any) return -999999.0f;
  float value = 0.0f;
  // A second pass, as the shared range is known only once all wings are seen. The range term
  // counts for each wing: three wings at range 500 and weight 10 add 15000.
  for (const ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
    if (const auto* wing = !n->deleted && n->value ? dynamic_cast<const AirWing*>(n->value) : nullptr)
      value += GetWingValue(*wing, range, speed);
  return value;
}
