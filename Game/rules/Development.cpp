#include "rules/Development.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Date.h"
#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

// The position gives the kind: entry 0 is kind 1, entry 9 is kind 10. The text keys in
// GetImprovementText follow the same order, so a change here must be repeated there.
constexpr uint32_t kImprovementKeywords[] = {KW_ic,       KW_coastal_fort, KW_land_fort,     KW_flak,
                                             KW_infrastructure, KW_air_base, KW_naval_base, KW_radar_station,
                                             KW_nuclear_reactor, KW_rocket_test};

float FloatOf(const Token& value) { return static_cast<float>(ParseFloat(value.text)); }
int8_t Int8Of(const Token& value) { return static_cast<int8_t>(std::atoi(value.text)); }

// Null until a function is installed; dates in the status text are empty until then.
Development::DateText g_dateText = nullptr;

}  // namespace

Development::Development(const TypedId& id) {
  if (!id.IsNull()) SetId(id);
}

Development::~Development() {
  if (owner) owner->ForgetOrder(this);
}

// After the block, a total_progress above 1.5 is taken as a number of days and turned into a
// share: 30 with 60 days for a part becomes 0.5.
int Development::Load(ScriptReader& reader) {
  const int result = reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_id: {
        TypedId id;
        if (value.id == TOK_OPEN_BRACE && id.Read(reader) == 0 && !id.IsNull()) SetId(id);
        break;
      }
      case KW_name:
      {
        // Cut to the order's name field.
        const size_t length = std::min(std::strlen(value.text), sizeof name - 1);
        std::memcpy(name, value.text, length);
        name[length] = '\0';
        SetName(name);
      }
        break;
      case KW_progress: progress = FloatOf(value); break;
      case KW_location: province = static_cast<uint16_t>(std::atoi(value.text)); break;
      case KW_cost: cost = FloatOf(value); break;
      case KW_date:
        // A date that fails to load ends the block reading at this point with 0, yet the steps
        // after ReadBlock still run.
        if (value.id == TOK_OPEN_BRACE && Date::Load(date, reader) != 0) return 0;
        break;
      case KW_manpower: manpower = FloatOf(value); break;
      case KW_halted: halted = value.id == KW_yes ? 1 : 0; break;
      case KW_state: state = std::atoi(value.text); break;
      case KW_total_progress: total_progress = FloatOf(value); break;
      case KW_size: size = static_cast<uint8_t>(std::atoi(value.text)); break;
      case KW_done: done = std::atoi(value.text); break;
      case KW_days: days = std::atoi(value.text); break;
      case KW_days_for_first: days_for_first = std::atoi(value.text); break;
      case KW_gearing_bonus: gearing_bonus = FloatOf(value); break;
      default:
        // Shared keys are matched first, so a class's own key must not reuse one of their names.
        if (!LoadOwnKey(reader)) reader.ReportParseError(UnknownKeyText());
    }
    return kReadOn;
  });
  // A saved game keeps its stored progress. Otherwise the build days are refreshed first, because
  // the division below uses them.
  if (!TheScenarioHeader || !TheScenarioHeader->IsSavedGame()) RebaseOnDatabase();
  // An order without days divides nothing: its part is as done as it says.
  if (total_progress > 1.5f && days_for_first > 0) total_progress /= static_cast<float>(days_for_first);
  if (GetTypedId()->IsNull()) AssignNewId();
  return result;
}

void Development::RebaseOnDatabase() {
  // The overrides of GetPartBuildDays use the owner without a test, so this check protects them.
  if (!owner) return;
  days_for_first = GetPartBuildDays();
  const GameDate today = GetGameDate();
  // Every month counts as 30 days. From 20 January to 10 March of one year this gives (0 - 1 + 3)
  // * 30 - 20 + 10 = 50; with 100 days for a part, progress becomes 0.5. If the remaining days
  // reach or exceed the part's days, the loaded progress stays.
  const int32_t remaining = ((date.year - today.year) * 12 - today.month + date.month) * 30 - today.day + date.day;
  if (remaining < days_for_first && days_for_first > 0)
    total_progress = 1.0f - static_cast<float>(remaining) / static_cast<float>(days_for_first);
}

int32_t ProvinceDevelopment::GetPartBuildDays() const {
  return owner->GetBuildingBuildDays(static_cast<int32_t>(kind), 1);
}

int32_t ConvoyDevelopment::GetPartBuildDays() const {
  return owner->GetConvoyBuildDays(static_cast<int32_t>(kind), 1);
}

int32_t DivisionDevelopment::GetPartBuildDays() const {
  // Only the single extra and its model enter the build days; the four numbered extras do not.
  return owner->GetUnitBuildDays(type, extra, model, brigadeModel, 1);
}

int32_t BrigadeDevelopment::GetPartBuildDays() const { return owner->GetBrigadeBuildDays(type, model, 1); }

// ---- Funding, parts and dates

bool Development::AddDailyProgress(float ratio) {
  lastRatio = ratio;
  // A fully funded day adds 1.2 and uses 1.0, so the buffer gains 0.2. At a ratio of 0.8 an empty
  // buffer reaches only 0.96: the day fails and the bonus is lost, but the 0.96 is kept for
  // tomorrow.
  progress += 1.2f * ratio;
  // Gearing shortens the part: 100 days with a bonus of 0.2 give a divisor of 80, so full funding
  // adds 0.0125 a day. This progress follows the money paid, even on a day the buffer does not
  // cover.
  const float divisor = static_cast<float>(days_for_first) * (1.0f - gearing_bonus);
  if (divisor > 0.0f)
    total_progress += ratio / divisor;
  else if (ratio > 0.0f)
    // A part that takes no days (or is all gearing) is done by any funding.
    total_progress = std::max(total_progress, 1.0f);
  // Capped before the day is taken off, so at most 2.0 is carried over, enough for two days
  // without funding.
  if (progress > 3.0f) progress = 3.0f;
  if (progress > 0.999f) {
    // The threshold lies just under 1 to allow for rounding; the clamp keeps 0.9995 from leaving a
    // negative buffer.
    progress = std::max(progress - 1.0f, 0.0f);
    return true;
  }
  gearing_bonus = 0.0f;
  return false;
}

float Development::GetGearingCap() const {
  // Without an owner or a policy the factor counts as 1.
  const float factor = owner && owner->policy ? owner->policy->GetFactorSlider4() : 1.0f;
  return factor - GetMiscEconomy(4);
}

float Development::GetGearingStep() { return GetMiscEconomy(5); }

void Development::FinishPart() {
  // Only one part is taken off, so surplus work carries over: 1.03 leaves 0.03. The count in done
  // is not touched here, so the caller has to advance it.
  total_progress = std::max(total_progress - 1.0f, 0.0f);
  halted = 1;
  if (!Gears()) return;
  // The minimum also lowers a bonus that exceeds a cap which has since dropped.
  gearing_bonus = std::min(gearing_bonus + GetGearingStep(), GetGearingCap());
}

// Assumes full funding from today on. With 100 days a part, bonus 0.1, step 0.05, cap 0.12, size
// 3, none done and the first part half finished, the sum is 45 + 88 + 88 = 221 days.
void Development::UpdateDueDate() {
  const float d = static_cast<float>(days_for_first);
  const float cap = GetGearingCap();
  const float step = GetGearingStep();
  float remaining = (1.0f - total_progress) * (1.0f - gearing_bonus) * d;
  float g = gearing_bonus;
  // Starts at done + 1 because the part under way is already counted above.
  for (int32_t part = done + 1; part < static_cast<int32_t>(size); ++part) {
    g = std::min(g + step, cap);
    remaining += (Gears() ? 1.0f - g : 1.0f) * d;
  }
  // With nothing left to do the stored date stays as it is.
  if (remaining <= 0.0f) return;
  date = GetGameDate();
  // The fraction of a day is dropped.
  date.AddDays(static_cast<int32_t>(remaining));
  date.hour = 0;
}

void Development::InstallDateText(DateText text) { g_dateText = text; }

// Not const, because it may correct the stored due date. A single-part order returns just that
// date.
std::string Development::GetStatusText() {
  const auto dateText = [](const GameDate& when) {
    char buffer[128] = {};
    if (g_dateText) g_dateText(buffer, sizeof buffer, when);
    return std::string(buffer);
  };
  if (size <= 1) return dateText(date);
  GameDate next = GetGameDate();
  // Same estimate as the first term in UpdateDueDate, but rounded up: 45.5 days become 46 here and
  // 45 there.
  const float left = (1.0f - total_progress) * (1.0f - gearing_bonus) * static_cast<float>(days_for_first);
  next.AddDays(std::max(0, static_cast<int32_t>(std::ceil(left))));
  std::string text = FormatChecked(GetText("NEXTPART"), dateText(next).c_str());
  // On the last part the series ends with the part, so the stored date is replaced and both lines
  // show the same day.
  if (static_cast<int32_t>(size) == done + 1) date = next;
  text += FormatChecked(GetText("SERIESFINISHED"), dateText(date).c_str());
  text += "\n";
  text += FormatCheckedArgs(GetText("CURR_GEARINGBONUS"),
                            {static_cast<double>(gearing_bonus) * 100.0, static_cast<double>(GetGearingCap()) * 100.0});
  return text;
}

ScriptBlockNode* Development::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

// The keys must match those Load accepts, since an unknown one is reported as an error. halted and
// state are left out when 0, which is also their starting value. lastRatio is not saved.
void Development::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, name);
  block.AddFloat(KW_progress, progress);
  block.AddInt(KW_location, province);
  block.AddFloat(KW_cost, cost);
  Date::Write(block, KW_date, date);
  block.AddFloat(KW_manpower, manpower);
  if (halted) block.AddWord(KW_halted, KW_yes);
  if (state != 0) block.AddInt(KW_state, state);
  block.AddFloat(KW_total_progress, total_progress);
  block.AddInt(KW_size, size);
  block.AddInt(KW_done, done);
  block.AddInt(KW_days, days);
  block.AddInt(KW_days_for_first, days_for_first);
  block.AddFloat(KW_gearing_bonus, gearing_bonus);
  WriteOwnKeys(block);
}

ProvinceDevelopment::~ProvinceDevelopment() {
  if (province == 0) return;
  // The province's list holds pointers to its orders; without this it would keep one to a
  // destroyed order. Province 0 means no place was chosen.
  if (Province* p = GetProvince(province)) p->developments.Remove(this);
}

bool ProvinceDevelopment::LoadOwnKey(ScriptReader& reader) {
  // Returning false hands the key back to Load, which reports it.
  if (reader.key.id != KW_type) return false;
  kind = static_cast<uint32_t>(GetImprovementKindFromKeyword(reader.value.id));
  return true;
}

void ProvinceDevelopment::WriteOwnKeys(ScriptChildSink& block) const {
  block.AddWord(KW_type, GetImprovementKeyword(static_cast<int32_t>(kind)));
}

bool ConvoyDevelopment::LoadOwnKey(ScriptReader& reader) {
  if (reader.key.id != KW_type) return false;
  kind = static_cast<uint32_t>(GetConvoyKindFromKeyword(reader.value.id));
  return true;
}

void ConvoyDevelopment::WriteOwnKeys(ScriptChildSink& block) const {
  block.AddWord(KW_type, GetConvoyKindKeyword(static_cast<int32_t>(kind)));
}

// The numbered keys count from 1 and the arrays from 0, so extra1 fills extras[0]. The plain extra
// and brigade_model keys have fields of their own.
bool DivisionDevelopment::LoadOwnKey(ScriptReader& reader) {
  const Token& value = reader.value;
  switch (reader.key.id) {
    case KW_type: type = static_cast<int8_t>(DivisionTypeFromKeyword(value.id)); return true;
    case KW_extra: extra = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra1: extras[0] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra2: extras[1] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra3: extras[2] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra4: extras[3] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_model: model = Int8Of(value); return true;
    case KW_brigade_model: brigadeModel = Int8Of(value); return true;
    case KW_brigade_model1: brigadeModels[0] = Int8Of(value); return true;
    case KW_brigade_model2: brigadeModels[1] = Int8Of(value); return true;
    case KW_brigade_model3: brigadeModels[2] = Int8Of(value); return true;
    case KW_brigade_model4: brigadeModels[3] = Int8Of(value); return true;
    default: return false;
  }
}

void DivisionDevelopment::WriteOwnKeys(ScriptChildSink& block) const {
  block.AddWord(KW_type, DivisionTypeKeywordId(type));
  block.AddWord(KW_extra, BrigadeTypeKeywordId(extra));
  const uint32_t extraKeys[] = {KW_extra1, KW_extra2, KW_extra3, KW_extra4};
  // Written in the numbering LoadOwnKey expects, all four each time, whether or not a slot is
  // used.
  for (int i = 0; i < 4; ++i) block.AddWord(extraKeys[i], BrigadeTypeKeywordId(extras[i]));
  block.AddInt(KW_model, model);
  block.AddInt(KW_brigade_model, brigadeModel);
  const uint32_t modelKeys[] = {KW_brigade_model1, KW_brigade_model2, KW_brigade_model3, KW_brigade_model4};
  for (int i = 0; i < 4; ++i) block.AddInt(modelKeys[i], brigadeModels[i]);
}

bool BrigadeDevelopment::LoadOwnKey(ScriptReader& reader) {
  switch (reader.key.id) {
    // The shared type field holds a brigade type here, while in a division order it holds a
    // division type.
    case KW_type: type = static_cast<int8_t>(BrigadeTypeFromKeyword(reader.value.id)); return true;
    case KW_model: model = Int8Of(reader.value); return true;
    default: return false;
  }
}

void BrigadeDevelopment::WriteOwnKeys(ScriptChildSink& block) const {
  block.AddWord(KW_type, BrigadeTypeKeywordId(type));
  block.AddInt(KW_model, model);
}

// Flak stands at position 3 of the table and so gives kind 4.
int32_t GetImprovementKindFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < 10; ++i)
    if (kImprovementKeywords[i] == keyword) return i + 1;
  return 0;
}

// Kind 0, the result for an unknown keyword, is therefore saved as ic and comes back as kind 1.
uint32_t GetImprovementKeyword(int32_t kind) { return kind >= 1 && kind <= 10 ? kImprovementKeywords[kind - 1] : KW_ic; }

int32_t GetConvoyKindFromKeyword(uint32_t keyword) {
  return keyword == KW_transports ? 0 : keyword == KW_escorts ? 1 : 2;
}

// Kind 2 is written as transports and so loads again as kind 0.
uint32_t GetConvoyKindKeyword(int32_t kind) { return kind == 1 ? KW_escorts : KW_transports; }

const char* GetImprovementText(int32_t kind) {
  static const char* const kKeys[] = {"HPROV_IC",        "HPROV_CFORT",         "HPROV_FORT",
                                      "HPROV_AA",        "HPROV_INFRA",         "HPROV_AIR_BASE",
                                      "HPROV_NAVAL_BASE", "HPROV_RADAR_STATION", "HPROV_NUCLEAR_REACTOR",
                                      "HPROV_ROCKET_TEST"};
  // The range is tested before the table is indexed with kind - 1.
  return kind >= 1 && kind <= 10 ? GetText(kKeys[kind - 1]) : "";
}

const char* GetConvoyCargoText(int32_t kind) {
  return kind == 0 ? GetText("CIW_TRANSPORTS") : kind == 1 ? GetText("CIW_ESCORTS") : "";
}
