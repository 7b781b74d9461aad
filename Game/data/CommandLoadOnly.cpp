// The commands a scenario's starting technologies post that the executor handles with the
// politics, territory and forces commands: relations, domestic policy, belligerence, a
// division removed, a province's resources, its ground and its weather patterns.
#include <algorithm>

#include "core/FloatConversion.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/DomesticPolicy.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"

namespace {

// Tested before an operand is cast to unsigned and used to look up a relation.
bool IsCountryIndex(int32_t index) { return index >= 0 && index < kCountryCount; }

// Type 11 sends the value as the change itself; type 12 names a target level and sends the
// difference from the current one.
CommandEvent RelationChange(const EventCommand& c, Country& country) {
  if (!IsCountryIndex(c.which)) return {};
  float change = c.value;
  if (c.type == 12) {
    // The current relation is held to -200..200 before subtracting. Target 50 from 80.5 gives
    // -30.5, truncated to a change of -30.
    const float current = std::clamp(country.relations.Get(static_cast<uint32_t>(c.which)).GetValue(), -200.0f, 200.0f);
    change = static_cast<float>(TruncateToInt32(c.value - current));
  }
  return {new ReqRelationEvent(CKQEVT_EXEC_RELATION, *country.GetTypedId(), change, 0, country.GetIndex(),
                               static_cast<uint32_t>(c.which)),
          CommandPosting::Now};
}

CommandEvent Policy(const EventCommand& c, Country& country) {
  // Has to come first, since the index is used to read the slider on the next line.
  if (c.which < 0 || c.which >= kPolicySliderCount) return {};
  const auto slider = static_cast<float>(country.GetDomesticSlider(c.which));
  // Type 224 names a position counted from 1, so 5 becomes 4. The other two move the slider by the
  // value: from 3 by 2 gives 5.
  const int32_t position = c.type == 224 ? NearestToInt32(c.value - 1.0f) : TruncateToInt32(slider + c.value);
  if (c.type == 225) {
    // A request to the economy server. Every machine loads the scenario, so only the
    // authority asks: a client's request would reach the host a second time.
    if (IsAuthority()) country.PostChangePolicyRequest(static_cast<uint32_t>(c.which), static_cast<uint32_t>(position));
    // The request has already gone out, so there is no event for the caller to post.
    return {};
  }
  return {new EventPolicyRequest(CKQEVT_EXEC_CHANGE_POLICY, *country.GetTypedId(), static_cast<uint32_t>(c.which),
                                 static_cast<uint32_t>(position), country.GetIndex(), 1),
          CommandPosting::Now};
}

// The pattern's identity is made of `which` and the truncated value, and the event goes to the
// province in `where`. Ending a pattern needs a valid province as well, though its number is not
// sent.
CommandEvent Pattern(const EventCommand& c) {
  const TypedId* to = CommandProvinceReceiver(c.where);
  if (!to || c.which < 0 || c.which > 0xFFFF) return {};
  // Indexed by type minus 263, so the order has to follow command types 263, 264 and 265.
  static constexpr uint16_t kEvents[] = {CKQEVT_START_PATTERN, CKQEVT_ADD_TO_PATTERN, CKQEVT_END_PATTERN};
  const TypedId pattern(static_cast<uint16_t>(c.which), static_cast<uint32_t>(TruncateToInt32(c.value)));
  const bool end = c.type == 265;
  return {new StartPatternEvent(kEvents[c.type - 263], *to, pattern, end ? -1 : c.where, end ? 7 : c.when),
          CommandPosting::Now};
}

}  // namespace

// Called for a starting technology when the table builders gave nothing, and by Diplomacy during
// play for types 11, 12, 50 and 223 to 225. Bad operands and unlisted types give an empty result.
// Events come marked Now; a caller may change that before posting.
CommandEvent BuildLoadOnlyEvent(const EventCommand& c, Country& country) {
  const TypedId& self = *country.GetTypedId();
  switch (c.type) {
    case 11:
    case 12: return RelationChange(c, country);
    case 223:
    case 224:
    case 225: return Policy(c, country);
    case 50: {
      // The event is addressed to the country in `which`, not to the one running the command.
      Country* target = CommandCountry(c.which);
      if (!target) return {};
      return {new CounterattackChanceEvent(CKQEVT_BELLIGERENCE, *target->GetTypedId(), c.value), CommandPosting::Now};
    }
    case 212: {
      // The type must fit 16 bits, or the cast would name a different object.
      if (c.which < 0 || c.which > 0xFFFF) return {};
      RegisteredObject* found =
          FindObject(TypedId(static_cast<uint16_t>(c.which), static_cast<uint32_t>(TruncateToInt32(c.value))));
      if (!found) return {};
      return {new KillDivisionEvent(CKQEVT_KILL_DIVISION, self, *found->GetTypedId(), kNullId, 0), CommandPosting::Now};
    }
    case 260:
      // Here `which` is the province and `where` is passed ahead of it.
      if (!IsCommandProvince(c.which)) return {};
      return {new ChangeOffmapProductionEvent(CKQEVT_ADD_PROV_RESOURCE, self, c.where, c.which, c.value),
              CommandPosting::Now};
    case 266: {
      const TypedId* to = CommandProvinceReceiver(c.which);
      if (!to) return {};
      // The value is cut to a whole number but travels as a float: 3.7 is sent as 3.0.
      return {new TaskEfficiencyEvent(CKQEVT_SET_GROUND, *to, c.which, static_cast<float>(TruncateToInt32(c.value))),
              CommandPosting::Now};
    }
    case 263:
    case 264:
    case 265: return Pattern(c);
    default: return {};
  }
}
