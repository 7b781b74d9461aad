/*
 * Gives a unit's standing order its three outward forms: a keyword record for script blocks, short
 * and long display texts, and yes-or-no answers for the rules. One table indexed by kind supplies
 * the keyword, name, description and target wording, so a row's position is its kind number and
 * rows cannot be reordered. Records hold the keyword, not the number, and loading maps it back
 * through the same table. The target is a province id throughout; only its display widens to an
 * area or region. Dates in the details pass through one shared function pointer, which has to be
 * installed before they show.
 */
#include "military/Mission.h"

#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

// How wide a place the target text names: the stored target is a province id in each case, and
// GetTargetText looks up that province's area or region when the kind works over more ground.
enum TargetText : uint8_t { kNoTarget, kProvince, kArea, kRegion };

// One row per kind. Only row 0 has a null descriptionKey, and GetMissionDescription turns kind 0
// away before it would look that key up.
struct MissionKind {
  uint32_t keyword;
  const char* nameKey;
  const char* descriptionKey;
  TargetText targetText;
};

// Kinds and keyword ids do not run in the same order: both directions go through this table.
constexpr MissionKind kMissionKinds[kMissionKindCount] = {
    {KW_none, "MISSION_NONE", nullptr, kNoTarget},
    {KW_attack, "MISSION_ATTACK", "MISSION_DESC_ATTACK", kProvince},
    {KW_rebase, "MISSION_REBASE", "MISSION_DESC_REBASE", kProvince},
    {KW_strat_redeploy, "MISSION_STRAT_REDEPLOY", "MISSION_DESC_STRAT_REDEPLOY", kProvince},
    {KW_support_attack, "MISSION_SUPPORT_ATTACK", "MISSION_DESC_SUPPORT_ATTACK", kProvince},
    {KW_support_defense, "MISSION_SUPPORT_DEFENSE", "MISSION_DESC_SUPPORT_DEFENSE", kProvince},
    {KW_reserves, "MISSION_RESERVES", "MISSION_DESC_RESERVES", kNoTarget},
    {KW_anti_partisan_duty, "MISSION_ANTI_PARTISAN_DUTY", "MISSION_DESC_ANTI_PARTISAN_DUTY", kProvince},
    {KW_air_superiority, "MISSION_AIR_SUPERIORITY", "MISSION_DESC_AIR_SUPERIORITY", kArea},
    {KW_ground_attack, "MISSION_GROUND_ATTACK", "MISSION_DESC_GROUND_ATTACK", kArea},
    {KW_interdiction, "MISSION_INTERDICTION", "MISSION_DESC_INTERDICTION", kArea},
    {KW_strategic_bombardment, "MISSION_STRATEGIC_BOMBARDMENT", "MISSION_DESC_STRATEGIC_BOMBARDMENT", kArea},
    {KW_logistical_strike, "MISSION_LOGISTICAL_STRIKE", "MISSION_DESC_LOGISTICAL_STRIKE", kArea},
    {KW_runway_cratering, "MISSION_RUNWAY_CRATERING", "MISSION_DESC_RUNWAY_CRATERING", kArea},
    {KW_installation_strike, "MISSION_INSTALLATION_STRIKE", "MISSION_DESC_INSTALLATION_STRIKE", kArea},
    {KW_naval_strike, "MISSION_NAVAL_STRIKE", "MISSION_DESC_NAVAL_STRIKE", kArea},
    {KW_port_strike, "MISSION_PORT_STRIKE", "MISSION_DESC_PORT_STRIKE", kProvince},
    {KW_convoy_air_raiding, "MISSION_CONVOY_AIR_RAIDING", "MISSION_DESC_CONVOY_AIR_RAIDING", kArea},
    {KW_air_supply, "MISSION_AIR_SUPPLY", "MISSION_DESC_AIR_SUPPLY", kArea},
    {KW_airborne_assault, "MISSION_AIRBORNE_ASSAULT", "MISSION_DESC_AIRBORNE_ASSAULT", kProvince},
    {KW_nuke, "MISSION_NUKE", "MISSION_DESC_NUKE", kProvince},
    {KW_convoy_raiding, "MISSION_CONVOY_RAIDING", "MISSION_DESC_CONVOY_RAIDING", kArea},
    {KW_asw, "MISSION_ASW", "MISSION_DESC_ASW", kArea},
    {KW_naval_interdiction, "MISSION_NAVAL_INTERDICTION", "MISSION_DESC_NAVAL_INTERDICTION", kArea},
    {KW_shore_bombardment, "MISSION_SHORE_BOMBARDMENT", "MISSION_DESC_SHORE_BOMBARDMENT", kProvince},
    {KW_amphibious_assault, "MISSION_AMPHIBOUS_ASSAULT", "MISSION_DESC_AMPHIBOUS_ASSAULT", kProvince},
    {KW_sea_transport, "MISSION_SEA_TRANSPORT", "MISSION_DESC_SEA_TRANSPORT", kProvince},
    {KW_naval_combat_patrol, "MISSION_NAVAL_COMBAT_PATROL", "MISSION_DESC_NAVAL_COMBAT_PATROL", kRegion},
    {KW_naval_port_strike, "MISSION_NAVAL_PORT_STRIKE", "MISSION_DESC_NAVAL_PORT_STRIKE", kProvince},
    {KW_naval_airbase_strike, "MISSION_NAVAL_AIRBASE_STRIKE", "MISSION_DESC_NAVAL_AIRBASE_STRIKE", kProvince},
};

// Shared by all missions and null until InstallDateText runs; until then DateString gives an empty
// text.
Mission::DateText g_dateText = nullptr;

// The buffer starts zeroed, so a callback that writes nothing yields an empty string. The callback
// has to stay within the 128 bytes and leave a terminating zero.
std::string DateString(const GameDate& date) {
  if (!g_dateText) return {};
  char buffer[128] = {};
  g_dateText(buffer, sizeof buffer, date);
  return buffer;
}

}  // namespace

const char* GetMissionName(uint32_t kind) {
  return kind < kMissionKindCount ? GetText(kMissionKinds[kind].nameKey) : nullptr;
}

const char* GetMissionDescription(uint32_t kind, bool naval) {
  if (kind == MISSION_NONE || kind >= kMissionKindCount) return nullptr;
  // A fleet's rebase is the one case where the description depends on the unit, so it has to be
  // caught before the table lookup.
  if (kind == MISSION_REBASE && naval) return GetText("MISSION_DESC_REBASE_NAVAL");
  return GetText(kMissionKinds[kind].descriptionKey);
}

uint32_t MissionToKeyword(uint32_t kind) { return kind < kMissionKindCount ? kMissionKinds[kind].keyword : KW_none; }

uint32_t MissionFromKeyword(uint32_t keyword) {
  // The search can start at 1: the word for no mission and an unknown word both end at kind 0
  // through the fallthrough.
  for (uint32_t k = 1; k < kMissionKindCount; ++k)
    if (kMissionKinds[k].keyword == keyword) return k;
  return MISSION_NONE;
}

// Overwrites the whole order, dates included. The kind is stored unchecked, which is why the table
// lookups test its range themselves.
void Mission::Set(uint32_t kind, uint32_t newTarget, float newPercentage, bool byDay, bool byNight,
                  const GameDate& start, const GameDate& end) {
  type = kind;
  target = newTarget;
  percentage = newPercentage;
  day = byDay ? 1 : 0;
  night = byNight ? 1 : 0;
  startdate = start;
  enddate = end;
  task = 0;
  location = newTarget;
}

// The start must lie strictly before the current game date: an order that starts at this very hour
// has not started yet.
bool Mission::HasStarted() const { return type != MISSION_NONE && !startdate.IsNotBefore(GetGameDate()); }

// Year 0 marks an order without an end, which never expires. As with the start, an end equal to
// the current date does not count as past.
bool Mission::HasExpired() const {
  return type != MISSION_NONE && enddate.year != 0 && !enddate.IsNotBefore(GetGameDate());
}

bool Mission::IsAirborneAssaultAtTarget(const Unit* unit) const {
  return type == MISSION_AIRBORNE_ASSAULT && unit && unit->location == target;
}

// Kinds 11 to 14 are strategic bombardment, logistical strike, runway cratering and installation
// strike. The range relies on their staying together in the table.
bool Mission::IsStrategicStrike() const { return (type >= 11 && type <= 14) || type == MISSION_NUKE; }

// Adds ground attack and interdiction (9, 10) and naval and port strike (15, 16) to the strategic
// strikes.
bool Mission::IsBombingMission() const { return (type >= 9 && type <= 16) || type == MISSION_NUKE; }

// One weak division is enough, by either measure. With a percentage of 0.25 and a maximum
// organisation of 80 the limit is 20: 19 is below it, 20 is not. At percentage 0 no value of zero
// or more falls below, which is the "until death" setting.
bool Mission::IsBelowThreshold(const Unit* unit) const {
  if (!unit) return false;
  for (const ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) {
    // A node marked deleted can still be linked in the list, so its value is passed over.
    const Division* d = n->deleted ? nullptr : n->value;
    if (d && (d->organisation < percentage * d->GetMaxOrganisation() || d->strength < percentage * d->max_strength))
      return true;
  }
  return false;
}

bool Mission::IsAtTaskLocation(const Unit* unit) const { return task == 1 && unit && location == unit->location; }

std::string Mission::GetTargetText() const {
  if (type == MISSION_NONE || type >= kMissionKindCount) return {};
  // The lookup fails for an unknown province, and the text is then empty for area and region kinds
  // too, since both are read from the province.
  const Province* p = ::GetProvince(target);
  if (!p) return {};
  const char* text = nullptr;
  switch (kMissionKinds[type].targetText) {
    case kProvince:
      text = p->GetName();
      break;
    case kArea:
      text = GetAreaText(p->area);
      break;
    case kRegion:
      text = GetRegionText(p->region);
      break;
    case kNoTarget:
      break;
  }
  return text ? text : "";
}

std::string Mission::GetStatusText(const Unit* unit) const {
  if (!unit) return {};
  std::string out;
  // A retreat hides the order: the line names the next province of the path instead of the
  // mission's target.
  if (unit->retreat) {
    out = GetText("MISSION_RETREAT");
    out += ":";
    if (const Province* next = unit->movePath.IsEmpty() ? nullptr : ::GetProvince(unit->movePath.GetHead()->value))
      out += next->GetName();
    return out;
  }
  // Without an order the battle and the path decide: no battle means no mission, a battle without
  // a path is a defence, a battle with a path an attack. GetTargetText is empty for kind 0, so the
  // two battle texts end at the colon.
  if (type == MISSION_NONE) {
    if (unit->battles.IsEmpty()) return GetText("HAVE_NO_MISSION");
    out = unit->movePath.IsEmpty() ? GetText("MISSION_DEFEND") : GetMissionName(MISSION_ATTACK);
  } else if (type == MISSION_ATTACK) {
    const Province* p = ::GetProvince(target);
    // An attack order also serves as a plain move. It reads as an attack only when the target's
    // controller is at war with the unit's owner; a missing controller or owner makes it a move.
    const bool hostile = p && p->controller && unit->owner && p->controller->IsAtWarWith(unit->owner->GetIndex());
    out = hostile ? GetMissionName(type) : GetText("MISSION_MOVE");
  } else if (const char* name = GetMissionName(type)) {
    out = name;
  }
  out += ":";
  out += GetTargetText();
  return out;
}

void Mission::InstallDateText(DateText text) { g_dateText = text; }

std::string Mission::GetDetailsText(const Unit* unit) const {
  if (type == MISSION_NONE || type >= kMissionKindCount) return GetText("HAVE_NO_MISSION");
  std::string out;
  const Province* targetProvince = ::GetProvince(target);
  if (type == MISSION_ATTACK && targetProvince && targetProvince->controller &&
      targetProvince->controller->IsLocalPlayer())
    out += GetText("MISSION_MOVE");
  else
    out += GetMissionName(type);
  out += "\n";
  // Language texts are formats: a mod's wrong conversion shows as text (FormatChecked).
  out += FormatChecked(GetText("MISSION_TARGET"), GetTargetText().c_str());
  if (night && day)
    out += GetText("MISSION_ALL");
  else if (night)
    out += GetText("MISSION_NIGHTS");
  else if (day)
    out += GetText("MISSION_DAYS");
  // Land units get no line about the threshold. For the others 0 means until death, and 0.25 is
  // shown as 25.
  if (unit && !unit->IsLand()) {
    if (percentage == 0.0f)
      out += GetText("MISSION_UNTIL_DEATH");
    else
      out += FormatChecked(GetText("MISSION_PERC"), static_cast<double>(percentage) * 100.0);
  }
  const GameDate now = GetGameDate();
  // An order without a start date counts as started at once.
  if (startdate.IsUndated() || now.IsAfter(startdate))
    out += GetText("MISSION_STARTED");
  else
    out += FormatChecked(GetText("MISSION_STARTAT"), DateString(startdate).c_str());
  // An end that has been reached or passed adds no line.
  if (enddate.IsAfter(now)) out += FormatChecked(GetText("MISSION_ENDAT"), DateString(enddate).c_str());
  if (task == 1) {
    const Province* there = ::GetProvince(location);
    out += FormatChecked(GetText("MISSION_SUBTASK"), there ? there->GetName() : "");
    out += "\n";
    GameDate arrival;
    if (unit) unit->GetArrivalDate(arrival);
    out += FormatChecked(GetText("DEV_READY"), DateString(unit ? arrival : now).c_str());
    const ListNode<uint16_t>* next = unit ? unit->movePath.GetHead() : nullptr;
    while (next && next->deleted) next = next->next;
    // The next step is shown only if it differs from the task's province, so a direct move does
    // not name the same place twice. A step exists only if there is a unit, so its movetime can be
    // read below.
    if (next && next->value != 0 && next->value != location) {
      const Province* step = ::GetProvince(next->value);
      out += "\n";
      out += FormatChecked("--> %s : ", step ? step->GetName() : "");
      out += FormatChecked(GetText("DEV_READY"), DateString(unit->movetime).c_str());
    }
  } else if (unit && unit->IsAir() && !unit->IsMoving()) {
    // Storm (4) and blizzard (5) keep an air unit on the ground.
    const Province* here = unit->GetProvince();
    if (here && (here->weather == 4 || here->weather == 5)) out += GetText("MISSION_BADWEATHER");
  }
  return out;
}

int32_t Mission::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_type:
        type = MissionFromKeyword(v.id);
        break;
      case KW_target:
        // Text that is no number gives 0. A negative number, which WriteRecord produces for values
        // above 2147483647, wraps back to the same 32 bits.
        target = static_cast<uint32_t>(std::strtoul(v.text, nullptr, 10));
        break;
      case KW_percentage:
        percentage = static_cast<float>(ParseFloat(v.text));
        break;
      case KW_night:
        night = v.id == KW_yes ? 1 : 0;
        break;
      case KW_day:
        day = v.id == KW_yes ? 1 : 0;
        break;
      case KW_startdate:
      case KW_enddate: {
        // A date that is not a block is passed over without an error and the field keeps its
        // value.
        if (v.id != TOK_OPEN_BRACE) break;
        GameDate& date = reader.key.id == KW_startdate ? startdate : enddate;
        if (Date::Load(date, reader) != 0) return 0;
        break;
      }
      case KW_task:
        task = static_cast<uint32_t>(std::strtoul(v.text, nullptr, 10));
        break;
      case KW_location:
        location = static_cast<uint32_t>(std::strtoul(v.text, nullptr, 10));
        break;
      // Accepted but not stored, so a record that has it does not end in the parse error below.
      // WriteRecord does not write it.
      case KW_frequency:
        break;
      default:
        reader.ReportParseError("unknown lhs in mission");
        return -2;
    }
    return kReadOn;
  });
}

ScriptBlockNode* Mission::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void Mission::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddWord(KW_type, MissionToKeyword(type));
  block.AddInt(KW_target, static_cast<int32_t>(target));
  block.AddFloat(KW_percentage, percentage);
  block.AddWord(KW_night, night ? KW_yes : KW_no);
  block.AddWord(KW_day, day ? KW_yes : KW_no);
  // Year 0 is an unset date. It is left out, and Load then leaves the field unset as well.
  if (startdate.year != 0) Date::Write(block, KW_startdate, startdate);
  if (enddate.year != 0) Date::Write(block, KW_enddate, enddate);
  // The location has meaning only together with a task, as in IsAtTaskLocation, so the two are
  // written or left out as a pair.
  if (task != 0) {
    block.AddInt(KW_task, static_cast<int32_t>(task));
    block.AddInt(KW_location, static_cast<int32_t>(location));
  }
}
