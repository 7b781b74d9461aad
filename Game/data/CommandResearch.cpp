// Technology and research commands: blueprints, sabotage, technologies switched off and on,
// buildings, missions and weapons allowed, and the research projects asked of the economy
// server.
#include "core/FloatConversion.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"

namespace {

constexpr uint16_t kTechnologyIdType = 17;

CommandEvent Plain(uint16_t type, const TypedId& to, CommandPosting posting) {
  return {new SimpleEvent(type, to), posting};
}

// The value crosses as its 32-bit pattern, so -1 travels as 4294967295.
CommandEvent Int(uint16_t type, const TypedId& to, int32_t value, CommandPosting posting) {
  return {new IntValueEvent(type, to, static_cast<uint32_t>(value)), posting};
}

}  // namespace

// Picks the event class and its posting from the command's number, addressed to the country
// itself. Nothing is posted here: the new event goes back with its posting for the caller to deal
// with. A number not listed yields an empty CommandEvent, so the caller has to expect one without
// an event.
CommandEvent BuildResearchEvent(const EventCommand& c, Country& country) {
  const TypedId& self = *country.GetTypedId();
  switch (c.type) {
    // The technology number comes from the command's value here, cut to a whole number, while the
    // case below takes it from which.
    case 59: return Int(CKQEVT_GAIN_TECH, self, TruncateToInt32(c.value), CommandPosting::Queued);  // steal_tech
    case 60:
      // -1 yields the empty result, so no event is made for it.
      if (c.which == -1) return {};
      return Int(CKQEVT_GAIN_TECH, self, c.which, CommandPosting::Queued);
    case 61: return {new ResearchSabotagedEvent(CKQEVT_RESEARCH_SABOTAGED, self), CommandPosting::Queued};
    case 205:
      return {new DeactivateTechEvent(CKQEVT_DEACTIVATE_TECH, self, static_cast<uint32_t>(c.which)),
              CommandPosting::Now};
    case 257: return Int(CKQEVT_ACTIVATE_TECH, self, c.which, CommandPosting::Now);
    case 135: return Int(CKQEVT_ALLOW_BUILDING, self, c.which, CommandPosting::Now);
    case 222: return Int(CKQEVT_ENABLE_TASK, self, c.which, CommandPosting::Queued);
    case 134: return Plain(CKQEVT_ALLOW_DIG_IN, self, CommandPosting::Queued);
    case 143: return Plain(CKQEVT_ABOMB_ALLOWED, self, CommandPosting::Queued);
    case 158: return {new DoubleNukeProdEvent(CKQEVT_DOUBLE_NUKE_PROD, self), CommandPosting::Now};
    case 255: return Plain(CKQEVT_GAS_ATTACK, self, CommandPosting::Now);
    case 256: return Plain(CKQEVT_GAS_PROTECTION, self, CommandPosting::Now);
    case 234: return Plain(CKQEVT_ALLOW_CONVOY_ESCORTS, self, CommandPosting::Queued);
    default: return {};
  }
}

void RunResearchProjectCommand(const EventCommand& c, Country& country) {
  const TypedId techId(kTechnologyIdType, static_cast<uint32_t>(c.which));
  // An id that finds nothing, or an object of another class, gives null here and ends the command
  // without a post.
  const auto* technology = dynamic_cast<const TechApplication*>(FindReceiver(techId));
  if (!technology) return;
  if (c.type == 226) {
    country.PostStartProject(kNullId, techId);
    return;
  }
  if (c.type != 227) return;
  for (const ListNode<RegisteredObject*>* n = country.research_projects.GetHead(); n; n = n->next) {
    // Nodes marked deleted are passed over without reading their value. The first live project for
    // this very technology object is prioritised and ends the search.
    const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value);
    if (!project || project->GetApplication() != technology) continue;
    country.PostPrioProject(*project->GetTypedId());
    return;
  }
}
