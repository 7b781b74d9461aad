// The walks over a command list: run during play on the machine with authority, and posted
// locally for a scenario's starting technologies.
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "events/Posting.h"
#include "events/SessionState.h"

namespace {

constexpr int32_t kLastCommandType = 274;
constexpr int32_t kLastProvinceId = 2607;

// The events of the economy, modifier, unit-model and research tables; none for other types.
CommandEvent BuildTableEvent(const EventCommand& c, Country& country, CommandRun run) {
  if (CommandEvent e = BuildEconomyEvent(c, country, run); e.event) return e;
  if (CommandEvent e = BuildModifierEvent(c, country, run); e.event) return e;
  if (CommandEvent e = BuildUnitModelEvent(c, country); e.event) return e;
  return BuildResearchEvent(c, country);
}

void ExecuteCommand(const EventCommand& c, Country& country) {
  // -1 (a block without a type) compares above the last type too.
  if (static_cast<uint32_t>(c.type) > static_cast<uint32_t>(kLastCommandType)) return;
  if (const uint32_t kind = UnitValueKindOf(c.type); kind != kNoValueKind) {
    PostUpdateDivisionValue(&country, &c, kind);
    return;
  }
  if (RunFlagCommand(c, country)) return;
  if (c.type == 226 || c.type == 227) {
    RunResearchProjectCommand(c, country);
    return;
  }
  // PENDING(politics commands): politics, diplomacy, territory, scripted events, leaders,
  // units and divisions post nothing yet.
  const CommandEvent built = BuildTableEvent(c, country, CommandRun::Play);
  if (!built.event) return;
  if (built.posting == CommandPosting::Now)
    ExecEventNetLocal(built.event);
  else
    PostEventNetLocal(built.event);
}

// The kinds a starting technology keeps: unit statistics and models, modifiers, unlocks,
// relations and policy, resources, a province's ground and weather.
bool PostedAtLoad(int32_t t) {
  return t == 11 || t == 12 || t == 50 || (t >= 98 && t <= 205) || t == 212 || (t >= 215 && t <= 225) ||
         (t >= 234 && t <= 237) || (t >= 243 && t <= 253) || (t >= 255 && t <= 266);
}

void PostAtLoad(const EventCommand& c, Country& country) {
  if (!PostedAtLoad(c.type)) return;
  if (const uint32_t kind = UnitValueKindOf(c.type); kind != kNoValueKind) {
    PostUpdateDivisionValueLocal(&country, &c, kind);
    return;
  }
  CommandEvent built = BuildTableEvent(c, country, CommandRun::Load);
  if (!built.event) built = BuildLoadOnlyEvent(c, country);
  ExecEvent(built.event);
}

// Each command once, in order; the next node is read before a command runs, since the
// receivers of events processed now run inside the walk.
template <class Run>
void Walk(const CommandList& list, Run&& run) {
  for (const ListNode<EventCommand*>* n = list.GetHead(); n;) {
    const ListNode<EventCommand*>* next = n->next;
    if (!n->deleted && n->value) run(*n->value);
    n = next;
  }
}

}  // namespace

Country* CommandCountry(int32_t index) {
  return index >= 0 && index < kCountryCount ? CountryTable[index] : nullptr;
}

bool IsCommandProvince(int32_t id) { return id >= 1 && id <= kLastProvinceId; }

void CommandList::Execute(Country* country, GameEvent* /*event*/, Country* /*provinceOwner*/) const {
  if (!country || !IsAuthority()) return;
  Walk(*this, [country](const EventCommand& c) { ExecuteCommand(c, *country); });
}

void CommandList::PostCommands(Country* country) const {
  if (!country) return;
  Walk(*this, [country](const EventCommand& c) { PostAtLoad(c, *country); });
}
