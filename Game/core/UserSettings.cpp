#include "core/UserSettings.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"

UserSettings* TheUserSettings = nullptr;

namespace {
// Longer texts are cut to the field.
void CopyCut(char* out, size_t size, const char* text) { CopyString(text, out, size); }
}  // namespace

int32_t ScenarioOption::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    switch (reader.key.id) {
      case KW_name: CopyCut(name, sizeof name, reader.value.text); break;
      case KW_tag: CopyCut(tag, sizeof tag, reader.value.text); break;
      case KW_status: status = reader.value.id == KW_yes ? 1 : 0; break;
      default:
        // A nested block would otherwise end this one early.
        if (reader.value.id == TOK_OPEN_BRACE) reader.SkipBlock();
        break;
    }
  });
}

void UserSettings::AddOption(const ScenarioOption& option) {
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
constexpr uint32_t kRecordSignature[3] = {0x32524F51u, static_cast<uint32_t>(kSettingsRecordSize), 1};
constexpr size_t kCountersSlot = 2;
}  // namespace

GameOptionsBlock UserSettings::GetOptionsBlock() const {
  GameOptionsBlock b{};
  b.aiAggressiveness = aiAggressiveness;
  b.difficulty = difficulty;
  b.gameSpeed = static_cast<int32_t>(gameSpeed);
  b.shareCountry = shareCountry;
  b.effectsVolume = effectsVolume;
  b.musicVolume = musicVolume;
  b.autosave = autosave;
  std::memcpy(b.windowSettings, windowSettings, sizeof b.windowSettings);
  b.windowSettings[kCountersSlot] = counters;
  b.democracyWar = democracyWar;
  b.endDate = endDate;
  b.icTakeover = icTakeover;
  b.teamTakeover = teamTakeover;
  std::memcpy(b.tail, recordTail, sizeof b.tail);
  return b;
}

void UserSettings::SetOptionsBlock(const GameOptionsBlock& b) {
  aiAggressiveness = b.aiAggressiveness;
  difficulty = b.difficulty;
  // The clock indexes its speed table with it.
  gameSpeed = static_cast<uint32_t>(b.gameSpeed < 0 ? 0 : b.gameSpeed > 7 ? 7 : b.gameSpeed);
  shareCountry = b.shareCountry;
  effectsVolume = b.effectsVolume;
  musicVolume = b.musicVolume;
  autosave = b.autosave;
  std::memcpy(windowSettings, b.windowSettings, sizeof windowSettings);
  counters = b.windowSettings[kCountersSlot] != 0 ? 1 : 0;
  democracyWar = b.democracyWar;
  endDate = b.endDate;
  icTakeover = b.icTakeover;
  teamTakeover = b.teamTakeover;
  std::memcpy(recordTail, b.tail, sizeof recordTail);
}

void UserSettings::SetPlayerName(const char* text) { CopyCut(playerName, sizeof playerName, text ? text : ""); }

// PENDING(user settings): the record and config.kq keep the last host.
void UserSettings::SetLastHost(const char* text) { CopyCut(lastHost, sizeof lastHost, text ? text : ""); }

std::vector<uint8_t> UserSettings::ToRecord() const {
  std::vector<uint8_t> record(kSettingsRecordSize, 0);
  std::memcpy(record.data(), kRecordSignature, sizeof kRecordSignature);
  std::memcpy(record.data() + kPlayerNameOffset, playerName, sizeof playerName - 1);
  const GameOptionsBlock block = GetOptionsBlock();
  std::memcpy(record.data() + kOptionsBlockOffset, &block, sizeof block);
  return record;
}

bool UserSettings::SaveTo(const char* path) const {
  std::FILE* f = OpenDataFile(path ? path : "", "wb");
  if (!f) return false;
  const std::vector<uint8_t> record = ToRecord();
  const bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
  return std::fclose(f) == 0 && ok;
}

bool UserSettings::LoadOptionFile(const char* fileName) {
  std::FILE* f = OpenDataFile(fileName ? fileName : "", "rb");
  if (!f) return false;
  std::vector<uint8_t> record(kSettingsRecordSize, 0);
  const bool whole = std::fread(record.data(), 1, record.size(), f) == record.size();
  std::fclose(f);
  if (!whole || std::memcmp(record.data(), kRecordSignature, sizeof kRecordSignature) != 0) return false;
  char name[sizeof playerName] = {};
  std::memcpy(name, record.data() + kPlayerNameOffset, sizeof name - 1);
  SetPlayerName(name);
  GameOptionsBlock block;
  std::memcpy(&block, record.data() + kOptionsBlockOffset, sizeof block);
  SetOptionsBlock(block);
  // PENDING(user settings): the record is applied and written to config.kq with the rest
  // of the record.
  return true;
}
