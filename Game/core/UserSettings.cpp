/*
 * Keeps the user's settings and moves them between fields, an 820-byte record and config.kq.
 * ToRecord and FromRecord are the two directions, and a table of offsets and ranges drives most
 * option words in both. The options block sent by a host is a slice of the same record, so file
 * and host values pass through the same limits. Message choices live in a table elsewhere: its
 * store hook must run before a record is written and its load hook after one is read. The scenario
 * options are a separate list that the record does not contain.
 */
#include "core/UserSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "platform/ComputerName.h"

UserSettings* TheUserSettings = nullptr;

namespace {
// Longer texts are cut to the field.
void CopyCut(char* out, size_t size, const char* text) { CopyString(text, out, size); }
}  // namespace

int32_t ScenarioOption::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    switch (reader.key.id) {
      // The caption is the language text of the key when there is one.
      case KW_name:
        CopyCut(name, sizeof name, GetTextOrKey(reader.value.text));
        break;
      case KW_tag: CopyCut(tag, sizeof tag, reader.value.text); break;
      // Only the keyword yes switches the option on; any other value counts as off.
      case KW_status: status = reader.value.id == KW_yes ? 1 : 0; break;
      default:
        // A nested block would otherwise end this one early.
        if (reader.value.id == TOK_OPEN_BRACE) reader.SkipBlock();
        break;
    }
  });
}

void UserSettings::AddOption(const ScenarioOption& option) {
  // The first option with a tag wins; a later one is dropped whole, with its caption and status.
  for (const auto& o : options_)
    if (CompareNoCase(o.tag, option.tag) == 0) return;
  options_.push_back(option);
  options_.back().tag[sizeof option.tag - 1] = '\0';
  options_.back().name[sizeof option.name - 1] = '\0';
}

void UserSettings::ClearOptions() { options_.clear(); }

uint8_t UserSettings::GetOptionStatus(const char* tag) const {
  if (!tag) return 0;
  for (const auto& o : options_)
    if (CompareNoCase(o.tag, tag) == 0) return o.status;
  return 0;
}

namespace {

// Both pointers are null until hooks are installed, so each use tests them first.
MessageChoiceHooks g_messageChoices;

// These 12 bytes open the record, which is why the program sum follows at offset 12. FromRecord
// compares them as a whole to recognise the format.
constexpr uint32_t kRecordHeader[3] = {kSettingsFormat, static_cast<uint32_t>(kSettingsRecordSize),
                                       kSettingsMessageTypes};
// The program file whose byte sum the defaults keep.
constexpr const char* kProgramFile = "Qor2";

// One option word of the record: where it lies, the field that holds it and its range.
struct OptionWord {
  size_t offset;
  int32_t UserSettings::*field;
  int32_t low, high;
};

// Offsets count from the start of the record, not of the block. The words at 718 and 746 are left
// out because their fields are not int32_t and cannot be reached through this member pointer type.
constexpr OptionWord kOptionWords[] = {
    {710, &UserSettings::aiAggressiveness, 0, 4},
    {714, &UserSettings::difficulty, 0, 4},
    {722, &UserSettings::shareCountry, 0, 1},
    {726, &UserSettings::effectsVolume, 0, 100},
    {730, &UserSettings::musicVolume, 0, 100},
    {734, &UserSettings::autosave, 0, 4},
    {738, &UserSettings::showHints, 0, 1},
    {742, &UserSettings::hintCursor, 0, INT32_MAX},
    {750, &UserSettings::autoResourceConvoys, 0, 1},
    {754, &UserSettings::autoSupplyConvoys, 0, 1},
    {758, &UserSettings::autoConvoyUpkeep, 0, 1},
    {762, &UserSettings::autoAssignLeaders, 0, 1},
    {766, &UserSettings::autoPromoteLeaders, 0, 1},
    {770, &UserSettings::autoTradeReply, 0, 1},
    {774, &UserSettings::autoTradeCreate, 0, 1},
    {778, &UserSettings::autoSliders, 0, 1},
    {782, &UserSettings::autoProduction, 0, 1},
    {786, &UserSettings::autoUpgrade, 0, 1},
    {790, &UserSettings::autoReinforcement, 0, 1},
    {794, &UserSettings::autoNavalUnits, 0, 1},
    {798, &UserSettings::autoNavalSecond, 0, 1},
    {802, &UserSettings::democracyWar, 0, 1},
    {806, &UserSettings::endDate, 0, 4},
    {810, &UserSettings::icTakeover, 0, 1},
    {814, &UserSettings::teamTakeover, 0, 1},
};
constexpr size_t kGameSpeedOffset = 718;
constexpr size_t kCountersOffset = 746;
constexpr int32_t kFastestSpeed = 7;

// Copied by bytes because offsets such as 710 are not multiples of four.
int32_t ReadWord(const std::vector<uint8_t>& record, size_t offset) {
  int32_t v;
  std::memcpy(&v, record.data() + offset, sizeof v);
  return v;
}

void WriteWord(std::vector<uint8_t>& record, size_t offset, int32_t v) {
  std::memcpy(record.data() + offset, &v, sizeof v);
}

// The block of the record from 710 on, which the host sends whole, as a record of its own.
constexpr size_t BlockOffset(size_t recordOffset) { return recordOffset - kOptionsBlockOffset; }

// Used for writing and reading alike, so any non-zero flag becomes 1 in the record and in the
// fields.
void CopyFlags(uint8_t* out, const uint8_t* in, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = in[i] != 0 ? 1 : 0;
}

// Reads a text field of the record; it always ends inside the field.
template <size_t N>
void ReadText(char (&out)[N], const std::vector<uint8_t>& record, size_t offset) {
  // One byte less than the field is taken: a 64-byte name reads 63 bytes from 613 on, and the last
  // byte is set to zero.
  std::memcpy(out, record.data() + offset, N - 1);
  out[N - 1] = '\0';
}

}  // namespace

void InstallMessageChoiceHooks(const MessageChoiceHooks& hooks) { g_messageChoices = hooks; }

// Cut out of a full record, so the block and the file share one layout.
GameOptionsBlock UserSettings::GetOptionsBlock() const {
  std::vector<uint8_t> record = ToRecord();
  GameOptionsBlock b;
  std::memcpy(&b, record.data() + kOptionsBlockOffset, sizeof b);
  // The tail lies at 818 and 819 of the record, where the upper-casing flag is kept. Clearing it
  // keeps that local choice out of the block.
  b.tail[0] = b.tail[1] = 0;
  return b;
}

// Changes the fields in memory only; nothing is saved here. The tail is not read, so
// alternativeUpperCase keeps its value.
void UserSettings::SetOptionsBlock(const GameOptionsBlock& b) {
  std::vector<uint8_t> block(sizeof b);
  std::memcpy(block.data(), &b, sizeof b);
  for (const OptionWord& w : kOptionWords) {
    int32_t v;
    std::memcpy(&v, block.data() + BlockOffset(w.offset), sizeof v);
    // Out-of-range words are pulled to the nearest limit: a difficulty of 9 becomes 4 and -3
    // becomes 0.
    this->*w.field = std::clamp(v, w.low, w.high);
  }
  // Clamped while still signed; converted first, -1 would turn into a huge speed instead of 0.
  gameSpeed = static_cast<uint32_t>(std::clamp(b.gameSpeed, 0, kFastestSpeed));
  int32_t counterWord;
  std::memcpy(&counterWord, block.data() + BlockOffset(kCountersOffset), sizeof counterWord);
  counters = counterWord != 0 ? 1 : 0;
}

// A null text is taken as an empty one.
void UserSettings::SetPlayerName(const char* text) { CopyCut(playerName, sizeof playerName, text ? text : ""); }

void UserSettings::SetLastHost(const char* text) { CopyCut(lastHost, sizeof lastHost, text ? text : ""); }

std::vector<uint8_t> UserSettings::ToRecord() const {
  // Starting from zeros gives the bytes that no field fills, such as the last one of each text, a
  // fixed value.
  std::vector<uint8_t> record(kSettingsRecordSize, 0);
  std::memcpy(record.data(), kRecordHeader, sizeof kRecordHeader);
  WriteWord(record, kProgramSumOffset, static_cast<int32_t>(programSum));
  CopyFlags(record.data() + kMessageShownOffset, messageShown, kSettingsMessageTypes);
  CopyFlags(record.data() + kMessageInBoxOffset, messageInBox, kSettingsMessageTypes);
  CopyFlags(record.data() + kMessagePauseOffset, messagePause, kSettingsMessageTypes);
  std::memcpy(record.data() + kPlayerNameOffset, playerName, sizeof playerName - 1);
  std::memcpy(record.data() + kLastHostOffset, lastHost, sizeof lastHost - 1);
  // The words go out as they stand; ranges are applied when a record or block is taken in.
  for (const OptionWord& w : kOptionWords) WriteWord(record, w.offset, this->*w.field);
  WriteWord(record, kGameSpeedOffset, static_cast<int32_t>(gameSpeed));
  WriteWord(record, kCountersOffset, counters);
  record[kCyrillicOffset] = alternativeUpperCase;
  return record;
}

bool UserSettings::FromRecord(const std::vector<uint8_t>& record) {
  // Size and header are tested before the first field is touched, so a refused record changes
  // nothing. A longer record is accepted and its extra bytes are ignored.
  if (record.size() < kSettingsRecordSize || std::memcmp(record.data(), kRecordHeader, sizeof kRecordHeader) != 0)
    return false;
  programSum = static_cast<uint32_t>(ReadWord(record, kProgramSumOffset));
  CopyFlags(messageShown, record.data() + kMessageShownOffset, kSettingsMessageTypes);
  CopyFlags(messageInBox, record.data() + kMessageInBoxOffset, kSettingsMessageTypes);
  CopyFlags(messagePause, record.data() + kMessagePauseOffset, kSettingsMessageTypes);
  ReadText(playerName, record, kPlayerNameOffset);
  ReadText(lastHost, record, kLastHostOffset);
  GameOptionsBlock block;
  std::memcpy(&block, record.data() + kOptionsBlockOffset, sizeof block);
  // The same path as a host's block, so values from a file get the same limits. The flag in the
  // tail is not covered by it and is read separately below.
  SetOptionsBlock(block);
  alternativeUpperCase = record[kCyrillicOffset] != 0 ? 1 : 0;
  return true;
}

namespace {
constexpr const char* kConfigFile = "config.kq";

bool ReadRecord(const char* fileName, std::vector<uint8_t>& record) {
  std::FILE* f = OpenDataFile(fileName ? fileName : "", "rb");
  if (!f) return false;
  record.assign(kSettingsRecordSize, 0);
  // A file shorter than the record fails here; bytes beyond 820 are not read.
  const bool whole = std::fread(record.data(), 1, record.size(), f) == record.size();
  std::fclose(f);
  return whole;
}
}  // namespace

bool UserSettings::SaveTo(const char* path) {
  // Must come before ToRecord, which reads the arrays that this hook fills.
  if (g_messageChoices.store) g_messageChoices.store(*this);
  std::FILE* f = OpenDataFile(path ? path : "", "wb");
  if (!f) return false;
  const std::vector<uint8_t> record = ToRecord();
  const bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, since buffered bytes may only reach the disk at that point.
  return std::fclose(f) == 0 && ok;
}

bool UserSettings::Save() { return SaveTo(kConfigFile); }

// Leaves the scenario options and alternativeUpperCase alone; without a store hook the message
// arrays keep their contents as well.
void UserSettings::SetDefaults() {
  std::memset(playerName, 0, sizeof playerName);
  std::memset(lastHost, 0, sizeof lastHost);
  if (!GetComputerName(playerName, sizeof playerName)) SetPlayerName("Player");
  if (g_messageChoices.store) g_messageChoices.store(*this);
  aiAggressiveness = 1;
  difficulty = 2;
  // The starting values here differ from some member initialisers (speed 2 against 3, difficulty 2
  // against 0); these are the ones that reach a new config.kq.
  gameSpeed = 2;
  shareCountry = 0;
  effectsVolume = 100;
  musicVolume = 100;
  autosave = 1;
  showHints = 1;
  hintCursor = 1;
  counters = 0;
  autoResourceConvoys = autoSupplyConvoys = autoConvoyUpkeep = autoAssignLeaders = 1;
  autoPromoteLeaders = autoTradeReply = autoTradeCreate = autoSliders = 0;
  autoProduction = autoUpgrade = autoReinforcement = autoNavalUnits = autoNavalSecond = 0;
  democracyWar = 0;
  endDate = 4;
  icTakeover = 0;
  teamTakeover = 0;
  // Taken before Save so that the new record carries the sum.
  programSum = static_cast<uint32_t>(DataFileSum(kProgramFile));
  Save();
}

void UserSettings::Load() {
  std::vector<uint8_t> record;
  // A file that cannot be read and a record that is refused end the same way; SetDefaults does its
  // own saving.
  if (!ReadRecord(kConfigFile, record) || !FromRecord(record)) {
    SetDefaults();
    return;
  }
  // The table takes the choices and gives back what it keeps of them.
  if (g_messageChoices.load) g_messageChoices.load(*this);
  // Saving runs the store hook again, so config.kq receives the choices as the table now holds
  // them.
  Save();
}

bool UserSettings::LoadFrom(const char* fileName) {
  std::vector<uint8_t> record;
  // The record stays local until FromRecord accepts it. Unlike Load, a failure does not fall back
  // to the defaults.
  if (!fileName || !fileName[0] || !ReadRecord(fileName, record) || !FromRecord(record)) return false;
  if (g_messageChoices.load) g_messageChoices.load(*this);
  // The result is not passed on: true means the record was taken, even if config.kq could not be
  // rewritten.
  Save();
  return true;
}
