/*
 * Starts a country's air marshal off with six built-in task-force types, then lets a block of the
 * preferences change the figures and replace the types. The kFloats table works both ways: Read
 * looks a key up in it and WriteTo walks it in order, so a float added there is read and saved
 * alike. Making a block or dating its types also moves a counter shared by all blocks, which tells
 * readers when their copy of a date may be stale.
 */
#include "country/AirMarshalPrefs.h"

#include <cstdio>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "events/SessionState.h"

using namespace prefs;

namespace {

// In the order they are written: the cost keys, then the missions by keyword id.
constexpr FieldKey<AirMarshalPrefs, float> kFloats[] = {
    {KW_icxdayscostfactor, &AirMarshalPrefs::icxdayscostfactor},
    {KW_manpowercostfactor, &AirMarshalPrefs::manpowercostfactor},
    {KW_destructionriskthreashold, &AirMarshalPrefs::destructionriskthreashold},
    {KW_airsuperioritydesirability, &AirMarshalPrefs::airsuperioritydesirability},
    {KW_airsuperioritylosstolerance, &AirMarshalPrefs::airsuperioritylosstolerance},
    {KW_groundattacklosstolerance, &AirMarshalPrefs::groundattacklosstolerance},
    {KW_groundattackdesirability, &AirMarshalPrefs::groundattackdesirability},
    {KW_interdictionlosstolerance, &AirMarshalPrefs::interdictionlosstolerance},
    {KW_inderdictiondesirability, &AirMarshalPrefs::inderdictiondesirability},
    {KW_logisticalstrikelosstolerance, &AirMarshalPrefs::logisticalstrikelosstolerance},
    {KW_logisticalstrikeefficency, &AirMarshalPrefs::logisticalstrikeefficency},
    {KW_logisticalstrikedesirability, &AirMarshalPrefs::logisticalstrikedesirability},
    {KW_runwaycrateringlosstolerance, &AirMarshalPrefs::runwaycrateringlosstolerance},
    {KW_runwaycrateringefficency, &AirMarshalPrefs::runwaycrateringefficency},
    {KW_runwaycrateringdesirability, &AirMarshalPrefs::runwaycrateringdesirability},
    {KW_strategicstriketolerance, &AirMarshalPrefs::strategicstriketolerance},
    {KW_strategicstrikeefficency, &AirMarshalPrefs::strategicstrikeefficency},
    {KW_strategicstrikedesirability, &AirMarshalPrefs::strategicstrikedesirability},
    {KW_nukestriketolerance, &AirMarshalPrefs::nukestriketolerance},
    {KW_nukestrikedesirability, &AirMarshalPrefs::nukestrikedesirability},
    {KW_installationstriketolerance, &AirMarshalPrefs::installationstriketolerance},
    {KW_installationstrikeefficency, &AirMarshalPrefs::installationstrikeefficency},
    {KW_installationstrikedesirability, &AirMarshalPrefs::installationstrikedesirability},
    {KW_navalstriketolerance, &AirMarshalPrefs::navalstriketolerance},
    {KW_navalstrikedesirability, &AirMarshalPrefs::navalstrikedesirability},
    {KW_portstriketolerance, &AirMarshalPrefs::portstriketolerance},
    {KW_portstrikedesirability, &AirMarshalPrefs::portstrikedesirability},
    {KW_convoyraidtolerance, &AirMarshalPrefs::convoyraidtolerance},
    {KW_convoyraiddesirability, &AirMarshalPrefs::convoyraiddesirability},
};

// A built-in type: its name, ratio, weights (air, hard, soft, naval, strategic kill,
// transport, air and surface vulnerability) and the plan types beyond idle and reorganise.
struct BuiltIn {
  const char* name;
  float ratio;
  float air, hard, soft, naval, strategic, transport, airVulnerability, surfaceVulnerability;
  // Slots not given are zero, which Make skips: {71} stands for 71, 0, 0, 0.
  int32_t plans[4];
};

// The desired ratios add up to 1 (0.4 + 0.2 + 4 * 0.1). A transport weight of -1000000 against a
// kill weight of 2000 means that one point of transport capacity costs a wing what 500 points of
// the wanted kill power earn; Airlift turns this round.
constexpr BuiltIn kBuiltIns[] = {
    {"Air Superiority", 0.4f, 2000.0f, 0, 0, 0, 0, -1000000.0f, -1.0f, 0, {71}},
    {"Soft Bombing", 0.2f, 0, 0, 2000.0f, 0, 0, -1000000.0f, 0, -1.0f, {72, 73}},
    {"Hard Bombing", 0.1f, 0, 2000.0f, 0, 0, 0, -1000000.0f, 0, -1.0f, {72, 73}},
    {"Strategic Bombing", 0.1f, 0, 0, 0, 0, 2000.0f, -1000000.0f, -0.5f, -0.5f, {74, 75, 76, 78}},
    {"Naval Bombing", 0.1f, 0, 0, 0, 2000.0f, 0, -1000000.0f, 0, -1.0f, {79, 80, 81}},
    {"Airlift", 0.1f, 0, -2000.0f, -2000.0f, 0, -2000.0f, 1000000.0f, -1.0f, 0, {82, 83}},
};

constexpr int32_t kIdle = 68, kReorganise = 70;

std::unique_ptr<AirTaskForceType> Make(const BuiltIn& b) {
  auto type = std::make_unique<AirTaskForceType>();
  // Cuts a name that would not fit the field and still ends it with a zero.
  std::snprintf(type->name, sizeof type->name, "%s", b.name);
  type->desiredratio = b.ratio;
  type->rangeweight = 10.0f;
  type->airkillpowerweight = b.air;
  type->hardkillpowerweight = b.hard;
  type->softkillpowerweight = b.soft;
  type->navalkillpowerweight = b.naval;
  type->strategickillpowerweight = b.strategic;
  type->transportcapacityweight = b.transport;
  type->airvulnurabilityweight = b.airVulnerability;
  type->surfacevulnurabilityweight = b.surfaceVulnerability;
  // Flags are indexed from plan type 68: idle is allowed[0], reorganise allowed[2], and the 71 of
  // Air Superiority becomes allowed[3].
  for (int32_t plan : {kIdle, kReorganise}) type->allowed[plan - AirTaskForceType::kFirstPlanType] = 1;
  for (int32_t plan : b.plans)
    if (plan != 0) type->allowed[plan - AirTaskForceType::kFirstPlanType] = 1;
  return type;
}

}  // namespace

AirMarshalPrefs::AirMarshalPrefs() {
  for (const BuiltIn& b : kBuiltIns) taskForceTypes.push_back(Make(b));
  // A new block's date starts at zero, so a reader holding a date seen under the current count has
  // to look again.
  NoteTypesDateChange();
}

int32_t AirMarshalPrefs::Read(ScriptReader& reader) {
  // Kept outside the per-key function so that it lasts for one whole block: the first
  // taskforcetype clears, the later ones add.
  bool replaced = false;
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (float* f = FieldOf(*this, kFloats, key)) {
      *f = Float(value);
      return;
    }
    if (key == KW_min_mission_strength_org) {
      // The file's 0.5 is held as 50, and WriteTo's factor of 0.01 makes it 0.5 again.
      min_mission_strength_org = Float(value) * 100.0f;
      return;
    }
    if (key == KW_taskforcetype && OpensBlock(value)) {
      // Clearing waits for the first taskforcetype, so a block that sets other keys alone leaves
      // the current types in place. With three taskforcetype entries the six built-ins go at the
      // first and three types remain.
      if (!replaced) ClearTaskForceTypes();
      replaced = true;
      auto type = std::make_unique<AirTaskForceType>();
      type->Read(reader);
      taskForceTypes.push_back(std::move(type));
      // Stamped with the game date at each type read; the setter also moves the shared counter on.
      SetTaskForceTypesDate(GetGameDate());
      return;
    }
    reader.ReportParseError("ai-prefs : Unexpected field");
  });
}

template <class Sink>
void AirMarshalPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  for (const auto& f : kFloats) AddFloat(block, f.key, this->*f.field);
  AddFloat(block, KW_min_mission_strength_org, min_mission_strength_org * 0.01f);
  // Written even when they are still the built-ins; on reading back, the first one clears the new
  // block's own six, so none is doubled.
  for (const auto& type : taskForceTypes) AddRecord(block, KW_taskforcetype, *type);
}

void AirMarshalPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void AirMarshalPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
