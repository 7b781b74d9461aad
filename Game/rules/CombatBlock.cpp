/*
 * Writes a running battle as a script block and rebuilds it from one. Loading first gathers the
 * whole block into local variables, then checks province, kind and id, and only then has the
 * province create the battle. The machine with authority goes on to add the units and start the
 * battle through events, and looks the battle up again by id because those events may end it. Both
 * kinds of machine finish by putting the stored state into the battle, with a second copy kept in
 * it for the start.
 */
#include "rules/CombatBlock.h"

#include <algorithm>
#include <memory>

#include "core/Date.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "world/Province.h"

namespace {

struct KindKeyword {
  uint32_t kind;
  uint32_t keyword;
};
// Read in both directions, kind to keyword when saving and keyword to kind when loading, so a pair
// has to be unique on both sides.
constexpr KindKeyword kKinds[] = {
    {kLandCombat, KW_land},           {kNavalCombat, KW_naval},
    {kAirCombat, KW_air},             {kGroundStrike, KW_tactical_bomber},
    {kNavalStrike, KW_naval_bomber},  {kStrategicStrike, KW_strategic_bomber},
    {kPortStrike, KW_naval_port_strike}, {kAirbaseStrike, KW_naval_airbase_strike},
};

constexpr int32_t kUnreadable = -2;

void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) { block->AddChild(new ScriptAssignmentNode(key, value)); }

// Writes ids, not units: the loader finds the units again by id, so they have to be registered
// before the battle is read. Deleted and empty entries are passed over.
ScriptBlockNode* UnitIds(const UnitList& units) {
  auto* block = new ScriptBlockNode;
  for (auto* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) block->AddChild(n->value->GetTypedId()->ToScriptNode());
  return block;
}

// A side's block: id blocks up to the closing brace. An id that names no unit (or an object
// other than a unit) stands as none.
bool ReadUnits(ScriptReader& reader, std::vector<Unit*>& out) {
  ScriptFile* file = reader.file;
  if (!file) return false;
  for (;;) {
    // Peeking leaves a foreign token unread. An opening brace is taken here because the id's own
    // read starts behind it.
    const uint32_t next = file->Peek().id;
    if (next != TOK_OPEN_BRACE && next != TOK_CLOSE_BRACE) return false;  // the end of input too
    file->Next();
    if (next == TOK_CLOSE_BRACE) return true;
    TypedId id;
    if (id.Read(reader) != 0) return false;
    // The empty place still counts: a list of ids that all name nothing is not empty, so
    // LoadCombat tests the sides again once the units are added.
    out.push_back(id.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(id)));
  }
}

// The two numbers of a morale block and its closing brace.
bool SkipMorale(ScriptReader& reader) {
  // Starts behind the opening brace. The two tokens may be anything but a brace or the end of
  // input, and their values are dropped; SaveCombat writes no such block.
  ScriptFile* file = reader.file;
  if (!file) return false;
  for (int i = 0; i < 2; ++i) {
    const uint32_t next = file->Peek().id;
    if (next == TOK_END || next == TOK_CLOSE_BRACE || next == TOK_OPEN_BRACE) return false;
    file->Next();
  }
  if (file->Peek().id != TOK_CLOSE_BRACE) return false;
  file->Next();
  return true;
}

bool SideEmpty(const CombatSide& side) { return side.GetUnits().IsEmpty(); }

}  // namespace

ScriptBlockNode* SaveCombat(const Combat& battle) {
  auto* block = new ScriptBlockNode;
  Add(block, KW_id, battle.GetId().ToScriptNode());
  // A kind missing from the table is written as land.
  uint32_t keyword = KW_land;
  for (const KindKeyword& k : kKinds)
    if (k.kind == battle.kind) keyword = k.keyword;
  Add(block, KW_type, new ScriptKeywordNode(keyword));
  Add(block, KW_province, new ScriptIntNode(static_cast<int32_t>(battle.province)));
  Add(block, KW_date, Date::Save(battle.startDate));
  Add(block, KW_attackers, UnitIds(battle.attacker->GetUnits()));
  Add(block, KW_defenders, UnitIds(battle.defender->GetUnits()));
  if (const auto* naval = dynamic_cast<const Navalcombat*>(&battle); naval && battle.kind == kNavalCombat) {
    const auto* a = dynamic_cast<const NavalCombatSide*>(battle.attacker);
    const auto* d = dynamic_cast<const NavalCombatSide*>(battle.defender);
    Add(block, KW_distance, new ScriptFloatNode(naval->distance));
    Add(block, KW_attacker_position, new ScriptFloatNode(a ? a->position : 0.5f));
    Add(block, KW_defender_position, new ScriptFloatNode(d ? d->position : 0.5f));
  }
  if (battle.combatEvent) Add(block, KW_event, battle.combatEvent->Save());
  for (const TypedId& ship : battle.sunkShips) Add(block, KW_sunk, ship.ToScriptNode());
  // Both flags go out under one key, so their order is their meaning: attacker first, then
  // defender, as LoadCombat counts them.
  Add(block, KW_surprise, new ScriptBoolNode(battle.attacker->surprised != 0));
  Add(block, KW_surprise, new ScriptBoolNode(battle.defender->surprised != 0));
  Add(block, KW_frequency, new ScriptIntNode(static_cast<int32_t>(battle.phase)));
  return block;
}

// Needs both sides to exist. It overwrites the event, phase, flags and range, but appends the sunk
// ships, so a second call with the same list would enter them twice.
void RestoreCombatState(Combat& battle, const SavedCombatState& state) {
  battle.SetCombatEvent(state.event ? new CombatEvent(*state.event) : nullptr);
  battle.phase = state.phase;
  battle.attacker->surprised = state.attackerSurprised;
  battle.defender->surprised = state.defenderSurprised;
  if (battle.kind == kNavalCombat) {
    if (auto* naval = dynamic_cast<Navalcombat*>(&battle)) naval->distance = std::clamp(state.distance, 0.0f, 1.0f);
    if (auto* a = dynamic_cast<NavalCombatSide*>(battle.attacker)) a->position = std::clamp(state.attackerPosition, 0.0f, 1.0f);
    if (auto* d = dynamic_cast<NavalCombatSide*>(battle.defender)) d->position = std::clamp(state.defenderPosition, 0.0f, 1.0f);
  }
  battle.sunkShips.insert(battle.sunkShips.end(), state.sunk.begin(), state.sunk.end());
}

int32_t LoadCombat(ScriptReader& reader, Combat** out) {
  if (out) *out = nullptr;
  uint32_t kind = 0;
  int32_t provinceId = 0;
  TypedId id;
  GameDate date;
  std::vector<Unit*> attackers, defenders;
  SavedCombatState state;
  int surprises = 0;
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r == 0) {
      reader.file->Next();
      break;
    }
    if (r != 1) return kUnreadable;
    const Token& v = reader.value;
    // Settled before the nested reads: v refers to the reader's current value, which they may
    // replace.
    const bool block = v.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_id:
        if (!block || id.Read(reader) != 0) return kUnreadable;
        break;
      case KW_type:
        for (const KindKeyword& k : kKinds)
          if (k.keyword == v.id) kind = k.kind;
        break;
      case KW_province: provinceId = TextToInt(v.text); break;
      case KW_date:
        if (!block || Date::Load(date, reader) != 0) return kUnreadable;
        break;
      case KW_attackers:
      case KW_defenders:
        if (!block || !ReadUnits(reader, reader.key.id == KW_attackers ? attackers : defenders)) return kUnreadable;
        break;
      case KW_distance: state.distance = static_cast<float>(ParseFloat(v.text)); break;
      case KW_attacker_position: state.attackerPosition = static_cast<float>(ParseFloat(v.text)); break;
      case KW_defender_position: state.defenderPosition = static_cast<float>(ParseFloat(v.text)); break;
      case KW_event: {
        // Anything but a block would be read as the event's keys.
        if (!block) return kUnreadable;
        CombatEvent event;
        event.Load(reader);
        state.event = event;
        break;
      }
      case KW_sunk: {
        TypedId ship;
        if (block) ship.Read(reader);
        state.sunk.push_back(ship);
        break;
      }
      case KW_surprise:
        // The first flag is the attacker's, the second the defender's; further ones are counted
        // but ignored.
        if (surprises == 0) state.attackerSurprised = v.id == KW_yes ? 1 : 0;
        if (surprises == 1) state.defenderSurprised = v.id == KW_yes ? 1 : 0;
        ++surprises;
        break;
      // A negative number becomes 0 before the cast; -1 would otherwise turn into 4294967295.
      case KW_frequency: state.phase = static_cast<uint32_t>(std::max(TextToInt(v.text), 0)); break;
      case KW_morale:
        if (!block || !SkipMorale(reader)) return kUnreadable;
        break;
      default:
        return kUnreadable;
    }
  }
  // Values below 1 are refused first, so a negative number never reaches the unsigned comparison.
  if (provinceId < 1 || static_cast<uint32_t>(provinceId) >= kProvinceCount || !IsCombatKind(kind))
    return kUnreadable;
  Province* province = GetProvince(static_cast<uint32_t>(provinceId));
  if (!province) return kUnreadable;
  // Two objects under one id would be a corrupt game: the battle is left out.
  if (id.IsNull() || FindObject(id)) {
    SaveDebugLog("Saved battle %d.%u in province %d left out: its id is taken\n", id.type, id.id, provinceId);
    return 0;
  }
  Combat* battle = province->StartCombat(kNullId, kind, id);
  if (!battle) return kUnreadable;
  battle->startDate = date;

  if (IsAuthority()) {
    // Dropped on every machine: the others made it from their own copy of the file.
    auto drop = [&] {
      if (Combat* b = province->FindCombat(id)) DeleteBattle(*b);
      return 0;
    };
    // A strategic strike is aimed at the province and may have no defending unit.
    const bool needsDefenders = kind != kStrategicStrike;
    if (attackers.empty() || (defenders.empty() && needsDefenders)) return drop();
    // The battle is found anew for each unit because adding one runs events that may end it.
    for (Unit* u : attackers)
      if (Combat* b = province->FindCombat(id); b && u && !u->ignoreEvents) b->PostAddAttacker(u);
    for (Unit* u : defenders)
      if (Combat* b = province->FindCombat(id); b && u && !u->ignoreEvents) b->PostAddDefender(u);
    battle = province->FindCombat(id);
    if (!battle) return 0;
    // The earlier test saw only the ids in the file; this one sees the units that really joined.
    if (SideEmpty(*battle->attacker) || (SideEmpty(*battle->defender) && needsDefenders)) return drop();
    // The start must not place the fleets anew: the stored range holds on every machine.
    battle->restoreAfterStart = std::make_shared<SavedCombatState>(state);
    // The call of RestoreCombatState below appends the ships, so the copy kept for the start must
    // bring none.
    battle->restoreAfterStart->sunk.clear();
    // Sent last, when both sides are filled and the stored copy is in place for the start to find.
    auto* started = new CombatCreateEvent(CKQEVT_COMBAT_STARTED, id);
    started->Record().kind = kind;
    started->Record().battle = id;
    started->Record().date = date;
    ExecEventNetLocal(started);
    battle = province->FindCombat(id);
    if (!battle) return 0;
  } else {
    // The sunk ships are appended once, here.
    battle->restoreAfterStart = std::make_shared<SavedCombatState>(state);
    battle->restoreAfterStart->sunk.clear();
  }
  // Applied on every machine that got this far, whatever the start has changed on the one with
  // authority.
  RestoreCombatState(*battle, state);
  if (out) *out = battle;
  return 0;
}
