// Country modifier commands: single numbers, combat event chances, modifiers with a subject,
// fortification efficiencies and the terrain, weather and night modifiers of division types.
#include "core/FloatConversion.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"

namespace {

// Carries one float to a country. The same event class serves many modifiers, and the event type
// alone tells the receiver which one is meant, so a wrong type would change another modifier
// without any error.
CommandEvent Number(uint16_t type, const TypedId& to, float value, CommandPosting posting) {
  return {new CounterattackChanceEvent(type, to, value), posting};
}

// The one-number modifiers whose payload is the value as read; Now or Queued by type.
bool OneNumber(int32_t type, uint16_t& event, CommandPosting& posting) {
  // One row ties a command type to its event and to whether that event is processed at once or
  // queued.
  struct Row {
    int32_t command;
    uint16_t event;
    CommandPosting posting;
  };
  // The command numbers are distinct, so row order does not matter. A new one-number modifier
  // needs only a row here, provided its value is sent unscaled and unrounded.
  static constexpr Row kRows[] = {
      {155, CKQEVT_HQ_SUPPLY_EFF, CommandPosting::Queued},
      {156, CKQEVT_HQ_COMBAT_EVENT_CHANCE, CommandPosting::Queued},
      {237, CKQEVT_PEACETIME_IC_MOD, CommandPosting::Queued},
      {245, CKQEVT_TC_MOD, CommandPosting::Now},
      {246, CKQEVT_TC_OCCUPIED_MOD, CommandPosting::Now},
      {247, CKQEVT_ATTRITION_MOD, CommandPosting::Now},
      {248, CKQEVT_TRICKLEBACK_MOD, CommandPosting::Now},
      {249, CKQEVT_MAX_AMPHIB_MOD, CommandPosting::Now},
      {250, CKQEVT_SUPPLY_DIST_MOD, CommandPosting::Now},
      {251, CKQEVT_REPAIR_MOD, CommandPosting::Now},
      {253, CKQEVT_RESEARCH_MOD, CommandPosting::Now},
      {259, CKQEVT_RADAR_EFF, CommandPosting::Now},
      {215, CKQEVT_COUNTERATTACK_CHANCE, CommandPosting::Queued},
      {216, CKQEVT_ASSAULT_CHANCE, CommandPosting::Queued},
      {217, CKQEVT_ENCIRCLEMENT_CHANCE, CommandPosting::Queued},
      {218, CKQEVT_AMBUSH_CHANCE, CommandPosting::Queued},
      {219, CKQEVT_DELAY_CHANCE, CommandPosting::Queued},
      {220, CKQEVT_TACTICAL_WITHDRAWAL_CHANCE, CommandPosting::Queued},
      {221, CKQEVT_BREAKTHROUGH_CHANCE, CommandPosting::Queued},
  };
  // The two outputs are written only on a match; otherwise the caller's starting values stay.
  for (const Row& r : kRows) {
    if (r.command != type) continue;
    event = r.event;
    posting = r.posting;
    return true;
  }
  return false;
}

// {which, value}: the subject first.
uint16_t SubjectFirst(int32_t type) {
  // Zero stands for no match and the caller tests it as false, so an event numbered 0 could not be
  // listed here.
  switch (type) {
    case 136: return CKQEVT_BUILDING_PROD_MOD;
    case 137: return CKQEVT_CONVOY_PROD_MOD;
    case 138: return CKQEVT_MANPOWER_MOD;
    case 258: return CKQEVT_TASK_EFFICIENCY;
    case 261: return CKQEVT_MAX_POSITIONING;
    case 262: return CKQEVT_MIN_POSITIONING;
    default: return 0;
  }
}

// The terrain, weather and night modifier index of a command type; -1 for none
// (paradrop_attack has none).
int32_t UnitModifierIndex(int32_t type) {
  // Command 175 is left out and the indices close up over it: 174 gives 15, 176 gives 16 and 204
  // gives 44.
  if (type >= 159 && type <= 174) return type - 159;
  if (type >= 176 && type <= 204) return type - 160;
  return -1;
}

}  // namespace

// Tries the three lookups, then the types with a payload of their own. An empty result tells
// BuildTableEvent to ask the next builder. When a technology is taken back, some of these types
// arrive with the value already negated, so the value's sign must be passed through.
CommandEvent BuildModifierEvent(const EventCommand& c, Country& country, CommandRun run) {
  const TypedId& self = *country.GetTypedId();
  uint16_t event = 0;
  // Only a starting value: OneNumber replaces it on a match, and the later returns name their own
  // posting.
  CommandPosting posting = CommandPosting::Now;
  if (OneNumber(c.type, event, posting)) return Number(event, self, c.value, posting);
  if (const uint16_t subject = SubjectFirst(c.type))
    return {new TaskEfficiencyEvent(subject, self, c.which, c.value), CommandPosting::Now};
  // Tested against 0 because index 0, command 159, is valid and would read as false.
  if (const int32_t index = UnitModifierIndex(c.type); index >= 0)
    return {new UnitModifierEvent(CKQEVT_UNIT_MODIFIER, self, c.value, c.which, index), CommandPosting::Now};
  switch (c.type) {
    // Rounded to the nearest whole number, unlike 244 below, which truncates: 5.6 becomes 6 here
    // and 5 there.
    case 141:
      return {new IntValueEvent(CKQEVT_MAX_REACTOR_SIZE, self, static_cast<uint32_t>(NearestToInt32(c.value))),
              CommandPosting::Queued};
    // The command gives a percentage and the event a fraction: 50 is sent as 0.5. That scaling
    // keeps it out of the OneNumber table.
    case 142: return Number(CKQEVT_NUKE_DAMAGE, self, c.value * 0.01f, CommandPosting::Queued);
    case 144: return {new MinisubBonusEvent(CKQEVT_MINISUB_BONUS, self, c.value), CommandPosting::Queued};
    case 148: return {new AaBatteriesEvent(CKQEVT_AA_BATTERIES, self, c.value), CommandPosting::Now};
    case 157: return {new CarrierLevelEvent(CKQEVT_CARRIER_LEVEL, self, c.value), CommandPosting::Now};
    case 244:
      return {new IntValueEvent(CKQEVT_EXTRA_TC, self, static_cast<uint32_t>(TruncateToInt32(c.value))),
              CommandPosting::Now};
    case 252: {
      // During play the model number is made whole; the load keeps it as read.
      const float model = run == CommandRun::Play ? static_cast<float>(TruncateToInt32(c.value)) : c.value;
      // One command type covers divisions and brigades; the command's brigade mark decides which
      // event, and so which kind of model, is meant.
      const uint16_t type = c.IsBrigade() ? CKQEVT_SCRAP_BRIGADE_MODEL : CKQEVT_SCRAP_DIVISION_MODEL;
      return {new TaskEfficiencyEvent(type, self, c.which, model), CommandPosting::Now};
    }
    // These three share an event class and differ only in event type. The value comes before
    // `which`, the reverse of the TaskEfficiencyEvent calls above.
    case 145: return {new SurpriseEvent(CKQEVT_SURPRISE, self, c.value, c.which), CommandPosting::Now};
    case 146: return {new SurpriseEvent(CKQEVT_INTELLIGENCE, self, c.value, c.which), CommandPosting::Now};
    case 147: return {new SurpriseEvent(CKQEVT_ARMY_DETECTION, self, c.value, c.which), CommandPosting::Now};
    case 149:
      return {new IndustrialMultiplierEvent(CKQEVT_INDUSTRIAL_MULTIPLIER, self, c.value, c.which),
              CommandPosting::Now};
    case 150:
      return {new IndustrialMultiplierEvent(CKQEVT_INDUSTRIAL_MODIFIER, self, c.value, c.which),
              CommandPosting::Now};
    // Four commands share one event, told apart by an index from 0 to 3: 153 sends 2.
    case 151:
    case 152:
    case 153:
    case 154:
      return {new EfficiencyModifierEvent(CKQEVT_EFFICIENCY_MODIFIER, self, c.value, c.type - 151),
              CommandPosting::Now};
    // Not a modifier command; nothing has been allocated.
    default: return {};
  }
}
