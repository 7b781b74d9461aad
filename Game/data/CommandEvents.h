#pragma once
// Effect commands turned into game events. A command list is run during play on the machine
// with authority (CommandList::Execute: each event sent to every machine) and, for the
// technologies a country starts with, posted on every machine as a scenario loads
// (CommandList::PostCommands: each event processed here only). Both build the same events;
// each family of commands has its own source.
#include <cstdint>

#include "core/TypedId.h"

class CKQEvent;
class Country;
class EventCommand;
class GameEvent;

// The unit-statistic commands (types 98 to 130): to the country, one _CKQEVT_UPDATE_EXTRA_VALUE_
// for a brigade type, one _CKQEVT_UPDATE_DIVISION_VALUE_ for every division type of a class
// (land, naval, air) in ascending order, else one for the division type. Each is processed
// and sent before the next is built; the negated twin carries -value (a technology taken
// back), the local twin processes without sending (a scenario's starting technologies).
void PostUpdateDivisionValue(Country* country, const EventCommand* command, uint32_t valueKind);
void PostUpdateDivisionValueNegated(Country* country, const EventCommand* command, uint32_t valueKind);
void PostUpdateDivisionValueLocal(Country* country, const EventCommand* command, uint32_t valueKind);

// The value kind of a unit-statistic command type; kNoValueKind for any other type.
inline constexpr uint32_t kNoValueKind = 0xFFFFFFFFu;
uint32_t UnitValueKindOf(int32_t type);

// Where a built event goes during play: processed at once (an event the next command may rely
// on), or queued behind the whole list.
enum class CommandPosting : uint8_t { Now, Queued };

// Who runs the command: during play, or a starting technology as the scenario loads. A few
// amounts are formed in a different order, and the load keeps a scrapped model's number as
// read.
enum class CommandRun : uint8_t { Play, Load };

struct CommandEvent {
  CKQEvent* event = nullptr;  // null: the command posts nothing
  CommandPosting posting = CommandPosting::Now;
};

// The one event a command of the economy, modifier, unit-model and research tables makes for
// the country; none for a command of another kind or one whose target is missing.
CommandEvent BuildEconomyEvent(const EventCommand& command, Country& country, CommandRun run);
CommandEvent BuildModifierEvent(const EventCommand& command, Country& country, CommandRun run);
CommandEvent BuildUnitModelEvent(const EventCommand& command, Country& country);
CommandEvent BuildResearchEvent(const EventCommand& command, Country& country);
// The commands only a scenario's starting technologies post this way: relations, domestic
// policy, belligerence, divisions removed, province resources and weather.
CommandEvent BuildLoadOnlyEvent(const EventCommand& command, Country& country);

// Hands a built event to its posting; nothing for none.
void PostCommandEvent(const CommandEvent& built);

// One run of a list during play: the executing country, the scripted event whose action runs
// and its province's owner (both null for a technology's effects), and the unit the run's
// add_corps or activate_division made last (null at the start of every run).
struct CommandContext {
  Country& country;
  GameEvent* event = nullptr;
  Country* provinceOwner = nullptr;
  TypedId currentUnit;
};

// The families of the politics, territory and forces commands; false for a type of
// another family. activate_division may clear its command's `where`.
bool RunPoliticsCommand(const EventCommand& command, CommandContext& run);
bool RunTerritoryCommand(const EventCommand& command, CommandContext& run);
bool RunForcesCommand(EventCommand& command, CommandContext& run);

// The research-project commands (types 226, 227): requests to the economy server.
void RunResearchProjectCommand(const EventCommand& command, Country& country);
// The flag commands (types 269 to 274): the global or the country's local counters, changed
// directly. False for another type.
bool RunFlagCommand(const EventCommand& command, Country& country);

// A country named by a command operand: null for an index outside the country table or an
// empty slot.
Country* CommandCountry(int32_t index);
// A province id a command may name (1 .. 2607).
bool IsCommandProvince(int32_t id);
// The receiver of such a province: its own identity; none for another id or a missing record.
const TypedId* CommandProvinceReceiver(int32_t id);
