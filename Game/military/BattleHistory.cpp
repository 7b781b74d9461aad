/*
 * Keeps the history of battles and leader events, saves and loads it, and turns its entries into
 * text. An entry holds either a battle or a leader event, so code walking the list tests which
 * pointer is set. A battle's record is made when the first unit or leader joins; the start of the
 * battle then drops it, keeps it or folds it into a recent record of the same fight, and the end
 * fills in winner, losses and importance. New entries go to the back, which lets searches for
 * recent battles run backwards and stop early.
 */
#include "military/BattleHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Date.h"
#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "world/Province.h"

BattleHistory* TheBattleHistory = nullptr;

namespace {

BattleHistory::DateText g_dateText = nullptr;

// Days on the game calendar: 30-day months, 12-month years.
int32_t DayNumber(const GameDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

void AddOnce(std::vector<TypedId>& list, const TypedId& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
bool Holds(const std::vector<TypedId>& list, const TypedId& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

std::string DateString(const GameDate& date) {
  char text[64];
  // Days and months count from zero, so the plain fallback adds one to each: day 0 of month 0 is
  // shown as 1.1.
  if (g_dateText)
    g_dateText(text, sizeof text, date);
  else
    std::snprintf(text, sizeof text, "%d.%d.%d", date.day + 1, date.month + 1, static_cast<int>(date.year));
  return text;
}

std::string Wrap(const char* format, const std::string& text, bool colours) {
  return colours ? FormatCheckedArgs(format, {text.c_str()}) : text;
}

// A sunk ship still in the game: its owner's index, its name and type; none once it is gone.
const Division* ExistingShip(const TypedId& id) { return id.IsNull() ? nullptr : FindDivision(id); }

uint32_t CountryOf(const Division& ship) {
  // The stored country index stands in when the ship has no owner object.
  if (ship.owner) return ship.owner->GetIndex();
  return ship.country;
}

ScriptNode* Int(int32_t value) { return new ScriptIntNode(value); }
void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) { block->AddChild(new ScriptAssignmentNode(key, value)); }

int32_t ReadIdValue(ScriptReader& reader, TypedId& id) {
  // The id must be a block of its own. As in the other readers here, -2 means malformed input and
  // ends the whole load.
  if (reader.value.id != TOK_OPEN_BRACE) return -2;
  return id.Read(reader) == 0 ? 0 : -2;
}

int32_t ReadSide(ScriptReader& reader, BattleSide& side) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    TypedId id;
    switch (reader.key.id) {
      case KW_maxdivisions: side.maxdivisions = TextToInt(v.text); break;
      case KW_winner: side.winner = TextToInt(v.text) != 0 ? 1 : 0; break;
      case KW_nation: side.nation = TextToInt(v.text); break;
      case KW_leader:
      case KW_unitleader:
      case KW_sunk: {
        // The id block's own keys replace the reader's key.
        std::vector<TypedId>& list =
            reader.key.id == KW_leader ? side.leaders : reader.key.id == KW_unitleader ? side.unitleaders : side.sunk;
        if (ReadIdValue(reader, id) != 0) return -2;
        list.push_back(id);
        break;
      }
      // An unknown key is an error and is not skipped, so a key added to WriteSide must be added
      // here as well.
      default: return -2;
    }
    return kReadOn;
  });
}

int32_t ReadBattleRecord(ScriptReader& reader, RecordedBattle& battle) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_id:
        if (ReadIdValue(reader, battle.id) != 0) return -2;
        break;
      case KW_startdate:
      case KW_enddate:
        if (v.id != TOK_OPEN_BRACE ||
            Date::Load(reader.key.id == KW_startdate ? battle.startdate : battle.enddate, reader) != 0)
          return -2;
        break;
      // The file holds the bare province number. The type 4 put back here must match the one
      // FindOrCreateBattle uses, because OnBattleStarted compares loaded records with new ones.
      case KW_province: battle.province = TypedId(4, static_cast<uint32_t>(TextToInt(v.text))); break;
      case KW_stillactive: battle.stillactive = TextToInt(v.text) != 0 ? 1 : 0; break;
      case KW_importance: battle.importance = static_cast<float>(ParseFloat(v.text)); break;
      case KW_isnaval: battle.isnaval = TextToInt(v.text) != 0 ? 1 : 0; break;
      case KW_tobedeleted: battle.tobedeleted = TextToInt(v.text) != 0 ? 1 : 0; break;
      case KW_attackers:
      case KW_defenders:
        if (v.id != TOK_OPEN_BRACE ||
            ReadSide(reader, reader.key.id == KW_attackers ? battle.attackers : battle.defenders) != 0)
          return -2;
        break;
      default: return -2;
    }
    return kReadOn;
  });
}

int32_t ReadLeaderEvent(ScriptReader& reader, RecordedLeaderEvent& event) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_date:
        if (v.id != TOK_OPEN_BRACE || Date::Load(event.date, reader) != 0) return -2;
        break;
      case KW_leader:
        if (ReadIdValue(reader, event.leader) != 0) return -2;
        break;
      case KW_rank: event.rank = TextToInt(v.text); break;
      case KW_trait: event.trait = TextToInt(v.text); break;
      case KW_skill: event.skill = TextToInt(v.text); break;
      default: return -2;
    }
    return kReadOn;
  });
}

ScriptBlockNode* WriteSide(const BattleSide& side) {
  auto* block = new ScriptBlockNode;
  Add(block, KW_maxdivisions, Int(side.maxdivisions));
  if (side.winner) Add(block, KW_winner, Int(1));
  Add(block, KW_nation, Int(side.nation));
  for (const TypedId& id : side.leaders) Add(block, KW_leader, id.ToScriptNode());
  for (const TypedId& id : side.unitleaders) Add(block, KW_unitleader, id.ToScriptNode());
  for (const TypedId& id : side.sunk) Add(block, KW_sunk, id.ToScriptNode());
  return block;
}

}  // namespace

void BattleHistory::InstallDateText(DateText text) { g_dateText = text; }

RecordedBattle* BattleHistory::FindBattle(const TypedId& id) const {
  // Newest first, since a battle being asked about is usually among the last entries.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if ((*it)->battle && (*it)->battle->id == id) return (*it)->battle.get();
  return nullptr;
}

// Either a unit or a leader may be the first to arrive, so both paths come through here. The
// record starts as active, which keeps it out of the collected histories until the battle has
// ended.
RecordedBattle* BattleHistory::FindOrCreateBattle(const Combat& combat) {
  if (RecordedBattle* found = FindBattle(combat.GetId())) return found;
  auto entry = std::make_unique<BattleHistoryEntry>();
  entry->battle = std::make_unique<RecordedBattle>();
  RecordedBattle* record = entry->battle.get();
  record->id = combat.GetId();
  record->startdate = GetGameDate();
  record->province = TypedId(4, combat.province);
  record->stillactive = 1;
  entries.push_back(std::move(entry));
  return record;
}

// An air battle is only marked here, and its record goes when the battle starts or ends. If it
// were removed at once, the next unit to join would make a new one.
void BattleHistory::OnUnitJoined(const Combat& combat, const Unit& unit, bool attackerSide) {
  RecordedBattle* record = FindOrCreateBattle(combat);
  BattleSide& side = attackerSide ? record->attackers : record->defenders;
  const int32_t total = static_cast<int32_t>(combat.SideOf(attackerSide).GetUnits().GetTotalDivisionCount());
  // Keeps the peak strength: totals of 3, 5 and then 4 leave 5.
  side.maxdivisions = std::max(side.maxdivisions, total);
  // Air battles are not kept.
  if (unit.IsAir()) record->tobedeleted = 1;
  AddOnce(side.unitleaders, *unit.GetLeader()->GetTypedId());
  // Only a defending fleet makes the battle naval; a fleet among the attackers alone does not.
  if (unit.IsNaval() && !attackerSide) record->isnaval = 1;
}

void BattleHistory::OnLeaderSet(const Combat& combat, const Leader& leader, bool attackerSide) {
  RecordedBattle* record = FindOrCreateBattle(combat);
  AddOnce((attackerSide ? record->attackers : record->defenders).leaders, *leader.GetTypedId());
}

void BattleHistory::RemoveBattle(const RecordedBattle* record) {
  // Destroys the record, so pointers and references to it are dead afterwards. Leader events have
  // a null battle and never match.
  std::erase_if(entries, [record](const std::unique_ptr<BattleHistoryEntry>& e) { return e->battle.get() == record; });
}

// Expects the units to have joined already: a record with no divisions on either side is dropped.
// A battle that resumes a recent one is merged into the older record, so the history shows a
// single fight.
void BattleHistory::OnBattleStarted(const Combat& combat) {
  RecordedBattle* record = FindBattle(combat.GetId());
  if (!record) return;
  if (record->tobedeleted || (record->attackers.maxdivisions == 0 && record->defenders.maxdivisions == 0)) {
    RemoveBattle(record);
    return;
  }
  for (BattleSide* side : {&record->attackers, &record->defenders}) {
    // Several leaders may have been set while the side was gathering, and the last one counts: of
    // A, B and C, only C stays.
    if (side->leaders.size() > 1) side->leaders.erase(side->leaders.begin(), side->leaders.end() - 1);
    const CombatSide& fighting = combat.SideOf(side == &record->attackers);
    // The first country of the side stands for it in the merge test and in the texts. With no
    // countries listed, the nation stays as it was.
    if (!fighting.countries.empty()) side->nation = static_cast<int32_t>(fighting.countries.front());
  }
  const int32_t today = DayNumber(GetGameDate());
  // The older record that this battle continues, found first and merged after the walk.
  RecordedBattle* older = nullptr;
  // A match is an ended battle in the same province, with the same attacking nation, that ended
  // less than four days ago. One that ended on day 10 is continued on day 13 but not on day 14.
  // The defender is not compared.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    RecordedBattle* b = (*it)->battle.get();
    if (!b || b == record) continue;
    if (b->province == record->province && !b->stillactive && today - DayNumber(b->enddate) < 4 &&
        b->attackers.nation == record->attackers.nation) {
      older = b;
      break;
    }
    // Entries stand in order of their start, so nothing further back can have begun later. This
    // comes after the match test, so a long battle begun 40 days ago that ended yesterday is still
    // accepted when the walk reaches it.
    if (today - DayNumber(b->startdate) > 30) break;
  }
  if (!older) return;
  // The older record takes over the new combat's id, so that OnBattleEnded finds it. It keeps its
  // own start date and sunk ships, and thus covers both phases.
  older->id = record->id;
  older->stillactive = 1;
  for (const bool attackerSide : {true, false}) {
    BattleSide& to = attackerSide ? older->attackers : older->defenders;
    const BattleSide& from = attackerSide ? record->attackers : record->defenders;
    for (const TypedId& id : from.unitleaders) AddOnce(to.unitleaders, id);
    for (const TypedId& id : from.leaders) AddOnce(to.leaders, id);
    // The larger peak, not the sum: 6 divisions before and 4 now stay 6.
    to.maxdivisions = std::max(to.maxdivisions, from.maxdivisions);
  }
  // Must come last, as the loop above still reads from this record.
  RemoveBattle(record);
}

void BattleHistory::OnBattleEnded(const Combat& combat) {
  RecordedBattle* record = FindBattle(combat.GetId());
  if (!record) return;
  if (record->tobedeleted || (record->attackers.maxdivisions == 0 && record->defenders.maxdivisions == 0)) {
    RemoveBattle(record);
    return;
  }
  const CombatSide& a = *combat.attacker;
  const CombatSide& d = *combat.defender;
  // A side wins only if the other retreats and it does not itself. When both or neither retreat,
  // there is no winner.
  record->attackers.winner = !a.retreating && d.retreating ? 1 : 0;
  record->defenders.winner = !d.retreating && a.retreating ? 1 : 0;
  record->enddate = GetGameDate();
  record->stillactive = 0;
  for (const TypedId& id : combat.sunkShips) {
    const Division* ship = ExistingShip(id);
    // The country is read from the ship itself, so a ship that can no longer be found is not
    // recorded as a loss.
    if (!ship) continue;
    const uint32_t country = CountryOf(*ship);
    for (const bool attackerSide : {true, false}) {
      BattleSide& side = attackerSide ? record->attackers : record->defenders;
      // A ship is booked to a side when its country is that side's nation or one of its countries.
      // If it fits neither side, it is left out.
      if (static_cast<int32_t>(country) == side.nation || combat.SideOf(attackerSide).HasCountry(country))
        side.sunk.push_back(id);
    }
  }
  // Counts at least two days, so a battle ended on its first day still has some weight from its
  // length.
  const int32_t days = std::max(DayNumber(record->enddate) - DayNumber(record->startdate), 2);
  const auto sunk = record->attackers.sunk.size() + record->defenders.sunk.size();
  // Length counts by its square root and strength by the weaker side. Nine days with 12 divisions
  // against 5 and two ships sunk give 3 * 5 + 3 * 2 = 21.
  record->importance =
      std::sqrt(static_cast<float>(days)) *
          static_cast<float>(std::min(record->attackers.maxdivisions, record->defenders.maxdivisions)) +
      3.0f * static_cast<float>(sunk);
}

// The caller sets one of skill, trait and rank and passes -1 for the others. GetEntryText and
// Write take -1 as not part of this event.
void BattleHistory::AddLeaderEvent(const Leader& leader, int32_t skill, int32_t trait, int32_t rank) {
  auto entry = std::make_unique<BattleHistoryEntry>();
  entry->leaderEvent = std::make_unique<RecordedLeaderEvent>();
  *entry->leaderEvent = {*leader.GetTypedId(), GetGameDate(), skill, trait, rank};
  entries.push_back(std::move(entry));
}

void BattleHistory::RecordSkillChange(const Leader& leader, int32_t skill) { AddLeaderEvent(leader, skill, -1, -1); }
void BattleHistory::RecordPromotion(const Leader& leader, int32_t rank) { AddLeaderEvent(leader, -1, -1, rank); }
void BattleHistory::RecordTrait(const Leader& leader, int32_t trait) { AddLeaderEvent(leader, -1, trait, -1); }

// Adds to the list without clearing it, in the order the entries were made. The pointers lead into
// this history and last only until the entry is removed or the history is loaded again. A leader
// with units on both sides gets the battle twice.
void BattleHistory::CollectLeaderEntries(const Leader& leader, std::vector<const BattleHistoryEntry*>& out) const {
  const TypedId id = *leader.GetTypedId();
  for (const auto& e : entries) {
    if (e->leaderEvent) {
      if (e->leaderEvent->leader == id) out.push_back(e.get());
    } else if (e->battle && !e->battle->stillactive) {
      if (Holds(e->battle->attackers.unitleaders, id)) out.push_back(e.get());
      if (Holds(e->battle->defenders.unitleaders, id)) out.push_back(e.get());
    }
  }
}

// Hands out the sides inside the records, so these pointers end with their records too. Battles
// still being fought are left out, as their winner is not yet known.
void BattleHistory::CollectCountryBattles(int32_t country, std::vector<const BattleSide*>& out) const {
  for (const auto& e : entries) {
    const RecordedBattle* b = e->battle.get();
    if (!b || b->stillactive) continue;
    if (b->attackers.nation == country) out.push_back(&b->attackers);
    if (b->defenders.nation == country) out.push_back(&b->defenders);
  }
}

// Returns an empty text for an entry that has nothing to say: a battle still active, one this
// leader took no part in, or an event with no value set.
std::string BattleHistory::GetEntryText(const Leader& leader, const BattleHistoryEntry& entry, bool colours) const {
  if (const RecordedLeaderEvent* e = entry.leaderEvent.get()) {
    const std::string date = DateString(e->date);
    if (e->rank != -1)
      return FormatCheckedArgs("%s was promoted to %s at %s",
                               {leader.GetName(), GetRankName(leader.category, e->rank), date.c_str()});
    if (e->skill != -1) return FormatCheckedArgs("%s attained skill %i at %s", {leader.GetName(), e->skill, date.c_str()});
    if (e->trait != -1)
      return FormatCheckedArgs("%s got the trait %s at %s", {leader.GetName(), GetTraitName(e->trait), date.c_str()});
    return {};
  }
  const RecordedBattle* b = entry.battle.get();
  if (!b || b->stillactive) return {};
  const TypedId id = *leader.GetTypedId();
  // A leader found on both sides is told the story as an attacker.
  const bool attackerSide = Holds(b->attackers.unitleaders, id);
  if (!attackerSide && !Holds(b->defenders.unitleaders, id)) return {};
  const BattleSide& own = attackerSide ? b->attackers : b->defenders;
  const BattleSide& other = attackerSide ? b->defenders : b->attackers;

  const std::string result = own.winner ? Wrap("\xA7M%s\xA7\xA7", GetText("HIST_WINNING"), colours)
                                        : Wrap("\xA7N%s\xA7\xA7", GetText("HIST_LOSING"), colours);
  const float smaller = static_cast<float>(std::min(own.maxdivisions, other.maxdivisions));
  const float larger = static_cast<float>(std::max(own.maxdivisions, other.maxdivisions));
  // The weaker side weighs four times as much, so a great host against a handful does not become a
  // great battle. Ten divisions against two give 1.6 + 2.0 = 3.6, cut to 3: a corps on land, a
  // flotilla at sea.
  const int32_t s = static_cast<int32_t>(0.8f * smaller + 0.2f * larger);
  const char* size = b->isnaval ? (s < 5 ? "HIST_FLOTTILA" : s < 14 ? "HIST_SMALLFLEET" : "HIST_LARGEFLEET")
                                : (s < 3 ? "HIST_DIVISION" : s < 6 ? "HIST_CORPS" : s < 15 ? "HIST_ARMY" : "HIST_ARMYG");
  // Leading means being in the side's list of leaders, which the start of the battle cuts down to
  // one; the others only took part.
  const char* role = GetText(Holds(own.leaders, id) ? "HIST_LEAD" : "HIST_PART");
  const char* part = GetText(attackerSide ? "HIST_ATTACK" : "HIST_DEFENSE");
  const std::string enemy = Wrap("\xA7Y%s\xA7\xA7", GetCountryName(static_cast<uint32_t>(other.nation)), colours);
  const Province* province = GetProvince(b->province.id);
  const std::string place = Wrap("\xA7Y%s\xA7\xA7", province ? province->GetName() : "", colours);
  const std::string start = DateString(b->startdate);
  // Compared by day, so a battle that began and ended on the same day shows one date whatever the
  // hours.
  const std::string date = DayNumber(b->startdate) == DayNumber(b->enddate)
                               ? FormatCheckedArgs(GetText("HIST_DATE"), {start.c_str()})
                               : FormatCheckedArgs(GetText("HIST_DATE2"), {start.c_str(), DateString(b->enddate).c_str()});
  // The text database supplies the format, so the order and number of arguments must fit its
  // entries. The land text takes seven, the naval one six, since it does not say whether the
  // leader attacked or defended.
  std::string text =
      b->isnaval ? FormatCheckedArgs(GetText("HIST_LEADERNAVAL"), {role, result.c_str(), place.c_str(), GetText(size),
                                                                   date.c_str(), enemy.c_str()})
                 : FormatCheckedArgs(GetText("HIST_LEADERLAND"), {role, result.c_str(), part, place.c_str(),
                                                                  GetText(size), date.c_str(), enemy.c_str()});
  // The leader's own losses come first.
  for (const BattleSide* side : {&own, &other}) {
    if (side->sunk.empty()) continue;
    text += FormatCheckedArgs(GetText("HIST_LOSTSHIP"), {GetText(side == &own ? "HIST_WE" : "HIST_THEY")});
    bool first = true;
    for (const TypedId& ship : side->sunk) {
      const Division* d = ExistingShip(ship);
      // Ships no longer in the game are passed over. The flag, not the position in the list,
      // therefore decides about the comma, or a missing first ship would leave a comma at the
      // start.
      if (!d) continue;
      if (!first) text += ", ";
      const char* shortName = GetDivisionTypeShortName(d->type);
      text += FormatCheckedArgs("%s (%s)", {d->GetName(), shortName ? shortName : ""});
      first = false;
    }
    text += ".";
  }
  return text + "\n";
}

// Replaces the present history. A result of 1 from the reader is one more assignment, 0 the end of
// the block, and anything else is handed back as the error. After a failure the entries read so
// far stay in the list, while the half-read one is discarded.
int32_t BattleHistory::Read(ScriptReader& reader) {
  entries.clear();
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r == 0) {
      reader.file->Next();
      return 0;
    }
    if (r != 1) return r;
    auto entry = std::make_unique<BattleHistoryEntry>();
    if (reader.key.id == KW_recordedbattle && reader.value.id == TOK_OPEN_BRACE) {
      entry->battle = std::make_unique<RecordedBattle>();
      if (const int32_t got = ReadBattleRecord(reader, *entry->battle); got != 0) return got;
    } else if (reader.key.id == KW_recordedleaderevent && reader.value.id == TOK_OPEN_BRACE) {
      entry->leaderEvent = std::make_unique<RecordedLeaderEvent>();
      if (const int32_t got = ReadLeaderEvent(reader, *entry->leaderEvent); got != 0) return got;
    } else {
      // Only the two kinds of entry that Write makes are accepted, each with its own block.
      return -2;
    }
    entries.push_back(std::move(entry));
  }
}

ScriptBlockNode* BattleHistory::Write() const {
  auto* block = new ScriptBlockNode;
  for (const auto& e : entries) {
    if (const RecordedLeaderEvent* l = e->leaderEvent.get()) {
      auto* node = new ScriptBlockNode;
      Add(node, KW_date, Date::Save(l->date));
      Add(node, KW_leader, l->leader.ToScriptNode());
      // Values of -1 are left out, so the file shows just what the event changed.
      if (l->rank != -1) Add(node, KW_rank, Int(l->rank));
      if (l->trait != -1) Add(node, KW_trait, Int(l->trait));
      if (l->skill != -1) Add(node, KW_skill, Int(l->skill));
      Add(block, KW_recordedleaderevent, node);
      continue;
    }
    const RecordedBattle* b = e->battle.get();
    // An active battle without divisions, such as one known only from a leader being set, is not
    // saved. An active battle with divisions is, so that it can be found by its id and ended after
    // loading.
    if (!b || (b->stillactive && b->attackers.maxdivisions == 0 && b->defenders.maxdivisions == 0)) continue;
    auto* node = new ScriptBlockNode;
    Add(node, KW_id, b->id.ToScriptNode());
    Add(node, KW_startdate, Date::Save(b->startdate));
    Add(node, KW_enddate, Date::Save(b->enddate));
    // Only the number is written; ReadBattleRecord adds the type again.
    Add(node, KW_province, Int(static_cast<int32_t>(b->province.id)));
    Add(node, KW_stillactive, Int(b->stillactive));
    Add(node, KW_importance, new ScriptFloatNode(b->importance));
    Add(node, KW_isnaval, Int(b->isnaval));
    if (b->tobedeleted) Add(node, KW_tobedeleted, Int(1));
    Add(node, KW_attackers, WriteSide(b->attackers));
    Add(node, KW_defenders, WriteSide(b->defenders));
    Add(block, KW_recordedbattle, node);
  }
  return block;
}
