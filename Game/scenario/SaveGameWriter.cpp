/*
 * Writes the saved game, a smaller temporary save, and a scratch copy of the game state that is
 * hashed into a checksum. The saved game and the checksum share one routine for the state, so a
 * change to it alters both; only the ledger section is switched off for the checksum. Province and
 * country records are streamed, while the other sections are built as nodes and then released.
 * Both saves go to a temporary file first, which replaces the target only after it was written and
 * closed without error.
 */
#include "scenario/SaveGameWriter.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/Token.h"
#include "core/TokenWriter.h"
#include "core/TypedId.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryRecordWriter.h"
#include "country/CountryTag.h"
#include "country/MinistersByOwner.h"
#include "data/GlobalDataSection.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/SessionState.h"
#include "military/BattleHistory.h"
#include "military/MachineComparison.h"
#include "military/Unit.h"
#include "platform/FileSystem.h"
#include "rules/Combat.h"
#include "rules/CombatBlock.h"
#include "scenario/LedgerSection.h"
#include "scenario/ScenarioReader.h"
#include "scenario/ScenarioSections.h"
#include "scripting/EventDatabase.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

void LineEnds(ScriptFileRef& file, int count) {
  const Token lineEnd(TOK_LINE_END, "\n");
  WriteIndent(file, lineEnd, count);
}

// key = value at indentation 0, after `lineEnds` line ends; the value is let go after.
int32_t WriteSection(ScriptFileRef& file, uint32_t key, ScriptNode* value, int lineEnds = 0) {
  LineEnds(file, lineEnds);
  auto* section = new ScriptAssignmentNode(key, value);
  section->AddRef();
  int32_t r = section->Write(file, 0);
  section->Release();
  return r;
}

// key = { ... } at indentation 0 with the block's children written as `write` makes them,
// none kept: a country's record is the most of a saved game.
template <class Write>
int32_t StreamSection(ScriptFileRef& file, uint32_t key, Write write, int lineEnds) {
  LineEnds(file, lineEnds);
  // The key is put straight into the underlying file here, so both the reference and the open
  // handle are needed.
  if (!file.file || !file.file->file) return -2;
  const std::string& keyText = ScriptIdEqualsText(key);
  if (int32_t r = file.file->Put(keyText.data(), keyText.size())) return r;
  ScriptBlockStream block(file, 0);
  write(block);
  // The write callback returns nothing, so what goes wrong inside the block can be told only by
  // what Close returns.
  return block.Close();
}

// Packed: the event history alone can be hundreds of thousands of numbers.
ScriptIntListNode* IdList(List<TypedId>& list) {
  auto* block = new ScriptIntListNode;
  block->values.reserve(list.GetCount());
  // Only the id number is kept; the type of each id is dropped.
  for (auto it = list.Begin(); it.IsValid();) block->values.push_back(static_cast<int32_t>(it.Next().Get().id));
  return block;
}

// Aboard a fleet or an air group: the carrier's block holds it.
bool IsCarried(const Unit& unit, const List<Unit*>& units) {
  // The flag answers at once when set; the search below finds a unit that a fleet or air group
  // lists although its flag is not set.
  if (unit.aboard) return true;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    const Unit* carrier = n->deleted ? nullptr : n->value;
    if (!carrier || carrier == &unit) continue;
    const List<Unit*>* carried = nullptr;
    if (const auto* fleet = dynamic_cast<const NavalUnit*>(carrier)) carried = &fleet->carried;
    if (const auto* group = dynamic_cast<const AirUnit*>(carrier)) carried = &group->carried;
    if (carried && carried->Contains(const_cast<Unit*>(&unit))) return true;
  }
  return false;
}

int32_t Raw(ScriptFileRef& file, const char* text) {
  return file.file ? file.file->Put(text, std::char_traits<char>::length(text)) : -2;
}

// Writes with `write` to "<name>.tmp" and renames it over `name` when all went well.
template <class Write>
int32_t WriteReplacing(const char* name, Write write) {
  const std::string temporary = std::string(name) + ".tmp";
  ScriptFileRef file;
  file.file = new ScriptFile(temporary.c_str(), "w");
  file->crlf = true;
  int32_t result = file->IsOpen() ? write(file) : -2;
  // Closing can still fail, for instance when the last buffered text does not fit on the disk, and
  // that must count before the old file is replaced.
  if (file->IsOpen() && file->Close() != 0) result = -2;
  // Copied while the file object is still held; the reference is given up on the next line.
  const std::string opened = file->path;
  file.Close();
  const std::string hostTemporary = ResolveDataFile(opened).value_or(std::string());
  if (result != 0 || hostTemporary.empty()) {
    if (!hostTemporary.empty()) std::remove(hostTemporary.c_str());
    return -2;
  }
  // Cuts the four characters of .tmp, so the target lies beside the file really written, wherever
  // the data path placed it.
  const std::string hostTarget = hostTemporary.substr(0, hostTemporary.size() - 4);
  if (!platform::ReplaceHostFile(hostTemporary, hostTarget)) {
    std::remove(hostTemporary.c_str());
    return -2;
  }
  return 0;
}

}  // namespace

// What every machine of a game holds alike: from the global data to the event files. The
// ledger's history is the local player's own page (each player's messages, in his words and
// at the hour he saw them): a saved game keeps it, the comparison of machines leaves it out.
static int32_t WriteGameState(ScriptFileRef& file, bool withLedger) {
  // No tag changes while the game is written: the countries' records are found once.
  const CountryTagIndex tags;
  if (int32_t r = WriteSection(file, KW_globaldata, SaveGlobalData(), 2)) return r;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    Province* province = GetProvince(id);
    // The walk waits on memory, not on work: the province after next is fetched meanwhile.
    if (const Province* ahead = GetProvince(id + 2))
      for (size_t at = 0; at < sizeof(Province); at += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + at);
    // The next one's buildings, which its record reads first, once the province itself is in.
    if (const Province* next = GetProvince(id + 1)) next->FetchBuildings();
    if (!province || !province->HasSavedState()) continue;
    if (int32_t r = StreamSection(file, KW_province, [province](ScriptChildSink& record) { province->WriteRecord(record); }, 2))
      return r;
  }
  LineEnds(file, 1);
  // Not named again below: what matters is its lifetime, which spans the country records.
  std::optional<MinistersByOwner> ministers;
  if (TheGlobals) ministers.emplace(TheGlobals->ministers);
  for (Country* country : CountryTable) {
    if (!country) continue;
    if (int32_t r = StreamSection(file, KW_country, [country](ScriptChildSink& record) { WriteCountryRecord(*country, record); }, 2))
      return r;
  }
  // No section is written for a checksum, without an installed hook, or when the hook returns no
  // history.
  if (const LedgerSectionHooks& ledger = GetLedgerSectionHooks(); withLedger && ledger.writeHistory)
    if (ScriptBlockNode* history = ledger.writeHistory()) {
      auto* eyr = new ScriptBlockNode;
      eyr->AddChild(new ScriptAssignmentNode(KW_history, history));
      if (int32_t r = WriteSection(file, KW_eyr, eyr, 2)) return r;
    }
  if (TheMap) {
    if (int32_t r = WriteSection(file, KW_map, TheMap->SaveDefinition(), 2)) return r;
  }
  if (TheEventDatabase) {
    if (int32_t r = WriteSection(file, KW_history, IdList(TheEventDatabase->GetHistory()), 2)) return r;
    if (int32_t r = WriteSection(file, KW_sleepevent, IdList(TheEventDatabase->GetSleeping()), 2)) return r;
    int32_t last = 0;
    for (const std::string& path : TheEventDatabase->GetFiles())
      last = WriteSection(file, KW_event, new ScriptStringNode(path.c_str()));
    if (last) return last;
  }
  return 0;
}

int32_t WriteSaveGame(ScriptFileRef& file) {
  Country* local = GetLocalPlayerCountry();
  WriteSection(file, KW_name, new ScriptStringNode(TheGlobals ? TheGlobals->scenarioNameKey : ""));
  // A multiplayer save names no country and stores 0, as does a game without a local one.
  const uint32_t saved = IsMultiplayerGame() || !local ? 0 : local->GetIndex();
  WriteSection(file, KW_saved, new ScriptIdNode(TypedId(3, saved)));
  ScenarioHeader fresh;
  ScenarioHeader& header = TheScenarioHeader ? *TheScenarioHeader : fresh;
  if (int32_t r = WriteSection(file, KW_header, header.ToScriptNode())) return r;
  if (int32_t r = WriteGameState(file, true)) return r;
  if (!IsMultiplayerGame()) {
    if (int32_t r = WriteSection(file, KW_interface, WriteInterfaceBlock(), 2)) return r;
  }
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* province = GetProvince(id);
    if (!province || !province->combats) continue;
    for (const ListNode<Combat*>* n = province->combats->GetHead(); n; n = n->next)
      if (!n->deleted && n->value)
        if (int32_t r = WriteSection(file, KW_combat, SaveCombat(*n->value), 2)) return r;
  }
  // Stands in when there is no battle history, so the section is still written.
  BattleHistory empty;
  if (int32_t r = WriteSection(file, KW_battlehistory, (TheBattleHistory ? *TheBattleHistory : empty).Write(), 2))
    return r;
  return file.file && file.file->IsOpen() ? file.file->Flush() : -2;
}

// The outer blocks are typed as raw text and the parts inside them written as sections, so each
// opening brace put here needs its closing one further down: the ai block closes before the units,
// the country after them. Without a local country only the global flags are written.
int32_t WriteTempSave(ScriptFileRef& file) {
  Raw(file, "globaldata = {\r\n");
  WriteSection(file, KW_flags, SaveGlobalFlags());
  LineEnds(file, 1);
  Raw(file, "}\r\n\r\n");
  Country* local = GetLocalPlayerCountry();
  if (local) {
    char line[300];
    std::snprintf(line, sizeof line, "   tag = %s\r\n", local->tag);
    Raw(file, "country = {\r\n");
    Raw(file, line);
    Raw(file, "   ai = {\r\n");
    // Of the preferences only the local flags travel with the player's change.
    WriteSection(file, KW_flags, local->ai_preferences->localFlags.ToScriptNode());
    LineEnds(file, 1);
    Raw(file, "}\r\n");
    for (const ListNode<Unit*>* n = local->units.GetHead(); n; n = n->next) {
      const Unit* unit = n->deleted ? nullptr : n->value;
      // A carried unit is already inside its carrier's block and would otherwise be written twice.
      if (!unit || IsCarried(*unit, local->units)) continue;
      WriteSection(file, unit->IsNaval() ? KW_navalunit : unit->IsAir() ? KW_airunit : KW_landunit, unit->Save());
      LineEnds(file, 1);
    }
    Raw(file, "}\r\n");
  }
  return file.file && file.file->IsOpen() ? file.file->Flush() : -2;
}

int32_t SaveGameFile(const char* name) {
  // The name is set before writing, so a failed write does not undo it.
  SetSaveFileName(name);
  return WriteReplacing(name, WriteSaveGame);
}

int32_t SaveTempFile(const char* name) { return WriteReplacing(name, WriteTempSave); }

// FNV-1a over the text, with ids of run-time types blotted out, so that texts differing only in
// those hash alike. Where a type is at or above kFirstRuntimeIdType, type and number both give way
// to one fixed phrase: for such a type T, "type = T id = 17" and "type = T id = 905" add the same
// bytes.
uint32_t HashWithoutRuntimeIds(std::string_view text) {
  uint32_t hash = 2166136261u;
  auto add = [&hash](char c) { hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u; };
  constexpr std::string_view kType = "type = ";
  constexpr std::string_view kId = " id = ";
  auto digitsFrom = [&text](size_t at) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end;
  };
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, kType.size(), kType) == 0) {
      const size_t start = i + kType.size(), end = digitsFrom(start);
      // At most eight digits are converted, which keeps std::stoul within range; a longer number
      // is hashed as it stands.
      const bool runtime =
          end > start && end - start < 9 && std::stoul(std::string(text.substr(start, end - start))) >= kFirstRuntimeIdType;
      // The id has to follow the type directly; a type on its own is hashed with its number.
      if (runtime && text.compare(end, kId.size(), kId) == 0) {
        for (char c : std::string_view("type = runtime")) add(c);
        i = digitsFrom(end + kId.size());
        continue;
      }
    }
    add(text[i++]);
  }
  return hash;
}

// The file serves only as a way to get at the text: it is written, read back and normally removed.
// Nothing is returned if opening, writing or closing fails.
std::optional<std::string> WriteScratchText(const char* name, const std::function<bool(ScriptFileRef&)>& write) {
  ScriptFileRef file;
  file.file = new ScriptFile(name, "w");
  file->crlf = true;
  const bool written = file->IsOpen() && write(file) && file->Close() == 0;
  const std::string opened = file->path;
  file.Close();
  const std::string hostPath = ResolveDataFile(opened).value_or(std::string());
  if (hostPath.empty()) return std::nullopt;
  std::string text;
  // Read as binary, so the line ends come back just as they were written.
  if (std::FILE* in = written ? std::fopen(hostPath.c_str(), "rb") : nullptr) {
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
    std::fclose(in);
  }
  // Setting the variable, to whatever value, keeps the file for a look by hand. A file whose
  // writing failed is removed here too, as the failure is returned only afterwards.
  if (!std::getenv("QOR2_KEEP_CHECKSUM")) std::remove(hostPath.c_str());
  if (!written) return std::nullopt;
  return text;
}

// 0 stands for a state that could not be written, so two zeros do not show that two machines
// agree.
uint32_t GameStateChecksum() {
  const std::optional<std::string> text =
      WriteScratchText("checksum.tmp", [](ScriptFileRef& file) {
        const MachineComparison comparison;
        return WriteGameState(file, false) == 0;
      });
  return text ? HashWithoutRuntimeIds(*text) : 0;
}
