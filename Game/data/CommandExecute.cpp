// The walks over a command list: run during play on the machine with authority, taken back
// when a technology is lost, and posted locally for a scenario's starting technologies.
#include <bitset>

#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "world/Province.h"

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

// The politics, diplomacy, territory, scripted-event, people and forces commands: each run
// once, never again when a technology is taken back.
bool IsPoliticsTerritoryOrForces(int32_t t) {
  static const std::bitset<kLastCommandType + 1> kTypes = [] {
    std::bitset<kLastCommandType + 1> b;
    static constexpr struct {
      int32_t first, last;
    } kRanges[] = {{0, 1},     {6, 7},     {9, 12},    {14, 15},   {17, 18},   {20, 20},   {22, 55},
                   {57, 57},   {62, 66},   {72, 72},   {79, 79},   {91, 91},   {93, 97},   {206, 214},
                   {223, 225}, {228, 233}, {238, 240}, {260, 260}, {263, 268}};
    for (const auto& r : kRanges)
      for (int32_t i = r.first; i <= r.last; ++i) b.set(static_cast<size_t>(i));
    return b;
  }();
  return t >= 0 && t <= kLastCommandType && kTypes.test(static_cast<size_t>(t));
}

// What a technology granted once: manpower, resources, money, convoy ships, blueprints,
// research and its sabotage, research projects and flags.
bool IsGrant(int32_t t) {
  return t == 8 || (t >= 59 && t <= 61) || (t >= 73 && t <= 78) || t == 90 || t == 226 || t == 227 ||
         t == 235 || t == 236 || t == 243 || (t >= 269 && t <= 274);
}

// The modifiers a technology taken back posts with the amount negated.
bool IsNegatedOnRevert(int32_t t) {
  return (t >= 151 && t <= 156) || (t >= 159 && t <= 204) || (t >= 215 && t <= 221) || t == 258 || t == 261 ||
         t == 262;
}

bool IsCommandType(int32_t t) {
  // -1 (a block without a type) compares above the last type too.
  return static_cast<uint32_t>(t) <= static_cast<uint32_t>(kLastCommandType);
}

void ExecuteCommand(EventCommand& c, CommandContext& run) {
  if (!IsCommandType(c.type)) return;
  Country& country = run.country;
  if (const uint32_t kind = UnitValueKindOf(c.type); kind != kNoValueKind) {
    PostUpdateDivisionValue(&country, &c, kind);
    return;
  }
  if (RunFlagCommand(c, country)) return;
  if (c.type == 226 || c.type == 227) {
    RunResearchProjectCommand(c, country);
    return;
  }
  if (IsPoliticsTerritoryOrForces(c.type)) {
    if (!RunPoliticsCommand(c, run) && !RunTerritoryCommand(c, run)) RunForcesCommand(c, run);
    return;
  }
  PostCommandEvent(BuildTableEvent(c, country, CommandRun::Play));
}

void RevertCommand(EventCommand& c, CommandContext& run) {
  if (!IsCommandType(c.type) || IsPoliticsTerritoryOrForces(c.type) || IsGrant(c.type)) return;
  Country& country = run.country;
  if (const uint32_t kind = UnitValueKindOf(c.type); kind != kNoValueKind) {
    PostUpdateDivisionValueNegated(&country, &c, kind);
    return;
  }
  if (c.type == 205) {
    // The technology leaves the deactivated list again.
    ExecEventNetLocal(new IntValueEvent(CKQEVT_REACTIVATE_TECH, *country.GetTypedId(), static_cast<uint32_t>(c.which)));
    return;
  }
  if (IsNegatedOnRevert(c.type)) {
    EventCommand negated = c;
    negated.value = -c.value;
    PostCommandEvent(BuildTableEvent(negated, country, CommandRun::Play));
    return;
  }
  ExecuteCommand(c, run);
}

// The kinds a starting technology keeps: unit statistics and models, modifiers, unlocks,
// relations and policy, resources, a province's ground and weather.
bool PostedAtLoad(int32_t t) {
  return t == 11 || t == 12 || t == 50 || (t >= 98 && t <= 205) || t == 212 || (t >= 215 && t <= 225) ||
         (t >= 234 && t <= 237) || (t >= 243 && t <= 253) || (t >= 255 && t <= 266);
}

void PostAtLoad(EventCommand& c, Country& country) {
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

const TypedId* CommandProvinceReceiver(int32_t id) {
  Province* province = IsCommandProvince(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  return province ? province->GetTypedId() : nullptr;
}

void PostCommandEvent(const CommandEvent& built) {
  if (!built.event) return;
  if (built.posting == CommandPosting::Now)
    ExecEventNetLocal(built.event);
  else
    PostEventNetLocal(built.event);
}

void CommandList::Execute(Country* country, GameEvent* event, Country* provinceOwner) const {
  if (!country || !IsAuthority()) return;
  CommandContext run{*country, event, provinceOwner, kNullId};
  Walk(*this, [&run](EventCommand& c) { ExecuteCommand(c, run); });
}

void CommandList::Revert(Country* country, GameEvent* event, Country* provinceOwner) const {
  if (!country || !IsAuthority()) return;
  CommandContext run{*country, event, provinceOwner, kNullId};
  Walk(*this, [&run](EventCommand& c) { RevertCommand(c, run); });
}

void CommandList::PostCommands(Country* country) const {
  if (!country) return;
  Walk(*this, [country](EventCommand& c) { PostAtLoad(c, *country); });
}
