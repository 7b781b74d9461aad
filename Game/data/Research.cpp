/*
 * Keeps research teams and projects, moves a project forward by a day, and reads and writes both
 * as script blocks. A team and its project point at each other; SetTeam makes the link and both
 * destructors cut it. Load may meet a project before its team, so it keeps the team's id for
 * ResolveTeam to look up later. DailyProgress needs application, country and team in place and
 * works on one component at a time. What WriteRecord puts out is what Load takes back in.
 */
#include "data/Research.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/SessionState.h"

namespace {

bool IsNumber(const Token& t) { return t.id == TOK_NUMBER || t.id == TOK_FLOAT; }

// Without TheGlobals the value is 0, which makes a team's daily cost 0 as well.
float ResearchValue(int32_t index) { return TheGlobals ? TheGlobals->GetMiscResearch(index) : 0.0f; }

Country* CountryInPlay(uint32_t index) { return index < kCountryCount ? CountryTable[index] : nullptr; }

// Any index becomes a valid slot: -1 gives 0, and one past the end gives the last slot.
int32_t ClampSlot(int32_t i) { return i < 0 ? 0 : i >= kTechComponentSlots ? kTechComponentSlots - 1 : i; }

// A country named by its tag, or by an id block where no tag table is installed.
int32_t ReadCountryValue(ScriptReader& reader, uint32_t& out) {
  // For an id block only the number part is kept as the country index; the type part is dropped.
  if (reader.value.id == TOK_OPEN_BRACE) {
    TypedId id;
    if (id.Read(reader) != 0) return -1;
    out = id.id;
    return 0;
  }
  out = IsNumber(reader.value) ? static_cast<uint32_t>(std::atoi(reader.value.text)) : CountryIndexOfTag(reader.value.text);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- teams

TechTeam::~TechTeam() {
  // The back pointer is cleared only if it still names this team, so a project that has since
  // taken another team keeps it.
  if (project && project->team == this) project->team = nullptr;
}

// A null or overlong text leaves the old picture in place. The strict comparison reserves room for
// the closing zero.
void TechTeam::SetPicture(const char* text) {
  if (text && std::strlen(text) < kTechTeamPictureSize) CopyString(text, picture);
}

void TechTeam::SetSkill(float value) { skill = value >= 10.0f ? 10.0f : value < 1.0f ? 1.0f : value; }

// The end year is excluded: a team from 1936 to 1940 is available from 1936 through 1939.
bool TechTeam::IsAvailable() const {
  const int32_t year = GetGameDate().year;
  return static_cast<int32_t>(startYear) <= year && year < static_cast<int32_t>(endYear);
}

// Compares ids with the owner's research slots instead of using the project pointer; a team whose
// country isn't in play counts as unassigned.
bool TechTeam::IsAssigned() const {
  const Country* owner = CountryInPlay(country);
  if (!owner) return false;
  for (int32_t s = 0; s < kResearchSlotCount; ++s)
    if (owner->GetResearchTeam(s) == *GetTypedId()) return true;
  return false;
}

// Skill times research value 2: skill 5 and a value of 0.5 give 2.5. The owner's policy factor
// applies only when the country is in play and has a policy.
float TechTeam::GetDailyCost() const {
  const float cost = skill * ResearchValue(2);
  const Country* owner = CountryInPlay(country);
  if (!owner || !owner->policy) return cost;
  return cost * owner->policy->GetResearchTeamFactor();
}

int32_t TechTeam::SpecialityCount() const {
  int32_t n = 0;
  for (uint8_t s : specialities) n += s ? 1 : 0;
  return n;
}

void TechTeam::AddResearchTypes(ScriptChildSink& types) const {
  for (int32_t t = 0; t < kResearchTypeCount; ++t)
    if (specialities[t]) types.AddChild(new ScriptKeywordNode(ResearchTypeToKeyword(t)));
}

// Called with the opening brace already read, and consumes everything up to the closing one.
// Commas and nested blocks are passed over; a file that ends first gives -1, which makes Load
// fail.
int32_t TechTeam::ReadResearchTypes(ScriptReader& reader) {
  for (;;) {
    ScriptFile* file = reader.file;
    const Token& next = file->Peek();
    if (next.id == TOK_END) return -1;
    file->Next();
    if (file->current.id == TOK_CLOSE_BRACE) return 0;
    if (file->current.id == TOK_COMMA) continue;
    if (file->current.id == TOK_OPEN_BRACE) {
      if (!SkipBlock(file)) return -1;
      continue;
    }
    specialities[ResearchTypeFromText(file->current.text)] = 1;
  }
}

int TechTeam::Load(ScriptReader& reader) { return Load(reader, 0); }

// The lambda runs for each key and value: kReadOn goes on to the next pair, -1 stops the read. An
// unknown key is reported but doesn't stop it.
int TechTeam::Load(ScriptReader& reader, uint32_t loadingCountry) {
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_origin:
        if (ReadCountryValue(reader, origin) != 0) return -1;
        break;
      case KW_startyear: startYear = static_cast<uint32_t>(std::atoi(v.text)); break;
      case KW_endyear: endYear = static_cast<uint32_t>(std::atoi(v.text)); break;
      // The value isn't stored, but a block must still be skipped or its contents would be taken
      // for keys of the team.
      case KW_active:
        if (v.id == TOK_OPEN_BRACE && !SkipBlock(reader.file)) return -1;
        break;
      case KW_id:
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          SetId(id);
        }
        break;
      case KW_research_types:
        if (v.id == TOK_OPEN_BRACE && ReadResearchTypes(reader) != 0) return -1;
        break;
      case KW_skill: skill = static_cast<float>(std::atof(v.text)); break;
      case KW_name:
        if (v.id == TOK_NAME || v.id == TOK_QUOTE) SetName(v.text);
        break;
      case KW_picture:
        if (v.id == TOK_NAME || v.id == TOK_QUOTE) SetPicture(v.text);
        break;
      default: reader.ReportParseError("unknown lhs in scenario file (minister)");
    }
    return kReadOn;
  });
  if (read != 0) return read;
  // A block without an id gets a new one, with its type set to the team type before SetId is
  // called.
  if (GetTypedId()->IsNull()) {
    TypedId id = NewTypedId();
    id.type = kTechTeamIdType;
    SetId(id);
  }
  // The country comes from the caller; the origin read from the block is kept separately.
  country = loadingCountry;
  return 0;
}

ScriptBlockNode* TechTeam::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void TechTeam::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, GetName());
  block.AddString(KW_picture, picture);
  block.AddFloat(KW_skill, skill);
  block.AddBlock(KW_research_types, [this](ScriptChildSink& types) { AddResearchTypes(types); });
  block.AddInt(KW_startyear, static_cast<int32_t>(startYear));
  block.AddInt(KW_endyear, static_cast<int32_t>(endYear));
  // Written as an id block, which ReadCountryValue accepts on loading and reduces to the country
  // number again.
  block.AddId(KW_origin, TypedId(3, origin));
}

// ---------------------------------------------------------------- projects

ResearchProject::ResearchProject(Country* owner) : country(owner) {}

ResearchProject::~ResearchProject() {
  if (team && team->project == this) team->project = nullptr;
}

// The old team is released before the new one is linked, so both pointers stay in step. Null just
// releases the team.
void ResearchProject::SetTeam(TechTeam* t) {
  if (team && team->project == this) team->project = nullptr;
  team = t;
  if (team) team->project = this;
}

// Does nothing once a team is set or when no id was read. The id may belong to another kind of
// object, hence the cast, and a team already tied to a project isn't taken.
void ResearchProject::ResolveTeam() {
  if (team || teamRead.IsNull()) return;
  if (auto* named = dynamic_cast<TechTeam*>(FindObject(teamRead)); named && !named->project) SetTeam(named);
}

// A slot without a component has a target of 100, so there is a value to limit and divide by.
float ResearchProject::GetTarget(int32_t i) const {
  const TechComponent* c = TechComponentAt(application, ClampSlot(i));
  return c ? c->GetTarget() : 100.0f;
}

int32_t ResearchProject::GetProgress(int32_t i) const { return static_cast<int32_t>(progress[ClampSlot(i)]); }

void ResearchProject::SetProgress(int32_t i, float value) {
  i = ClampSlot(i);
  const float target = GetTarget(i);
  progress[i] = value < 0.0f ? 0.0f : value > target ? target : value;
}

// Cuts each slot by a tenth in whole numbers: 57.8 becomes 57, then 51.3, then 51.
void ResearchProject::ReduceProgress() {
  for (int32_t i = 0; i < kTechComponentSlots; ++i)
    SetProgress(i, std::trunc(0.9f * std::trunc(progress[i])));
}

// Progress is compared as a whole number, so 99.9 counts as 99 and misses a target of 100. No
// application or no components counts as complete.
bool ResearchProject::IsComplete() const {
  const uint32_t count = application ? application->componentCount : 0;
  for (uint32_t i = 0; i < count; ++i)
    if (static_cast<float>(GetProgress(static_cast<int32_t>(i))) < GetTarget(static_cast<int32_t>(i))) return false;
  return true;
}

// The mean share of the targets: components at 50 of 100 and 100 of 100 give 0.75. Leaving early
// on zero components avoids a division by zero.
float TechAverageProgress(const ResearchProject* project) {
  const TechApplication* a = project ? project->application : nullptr;
  if (!a || a->componentCount == 0) return 0.0f;
  float sum = 0.0f;
  for (uint32_t i = 0; i < a->componentCount; ++i)
    sum += static_cast<float>(project->GetProgress(static_cast<int32_t>(i))) / project->GetTarget(static_cast<int32_t>(i));
  return sum / static_cast<float>(a->componentCount);
}

void ResearchProject::DailyProgress(int32_t n, const GameDate& today) {
  TechApplication* a = application;
  if (!a || !country) return;
  const GameDate& now = today;
  const GameDate yearDate(0, 0, 0, static_cast<int32_t>(a->year));
  // Whole days until the date built from the application's year, or 0 once that date is no longer
  // ahead.
  const int32_t ahead = yearDate.IsAfter(now) ? (yearDate.ToHours() - now.ToHours()) / GameDate::kHoursPerDay : 0;
  const bool hasBlueprint = country->GetBlueprints()->Contains(*a->GetTypedId());
  const float d = GetDifficultyModifier(country, 3);
  // This multiplies the divisor D below, so a higher modifier speeds research up: 0 gives 1, and 1
  // gives 0.5.
  const float fA = 1.0f / (d + 1.0f);
  const float factor = country->research_mod;
  if (!team) return;
  float skill = std::round(team->skill);
  const float cost = team->GetDailyCost();
  // Countries with a controller entry of 0 are always funded and pay nothing. The others pay the
  // day's cost or, when short of money, work with skill 0, which slows research but doesn't stop
  // it.
  if (CountryControllerTable[country->GetIndex()] == 0) {
    funded = 1;
  } else if (country->money < cost) {
    funded = 0;
    skill = 0.0f;
  } else {
    funded = 1;
    country->money_on_research += cost;
    country->AddMoney(-cost);
  }
  // A country without research factor makes no progress rather than endless progress.
  if (!(factor > 0.0f)) return;
  // The test above must come first, as a factor of 0 would divide by zero here.
  const float fB = 1.0f / factor;
  // Finds the first component below its target, so components are worked on in order and a
  // finished project gets no increase.
  int32_t i = 0;
  while (i < kTechComponentSlots && progress[i] >= GetTarget(i)) ++i;
  if (i >= kTechComponentSlots) return;
  const TechComponent* c = TechComponentAt(a, i);
  const uint32_t type = c ? c->researchType : kGeneralEquipment;
  const float difficulty = c ? static_cast<float>(c->difficulty) : 1.0f;
  // With a category modifier, fA and fB of 1, difficulty 5 gives 1.4. The limits of 0.1 and 20
  // keep the division below from running to extremes.
  float D = country->GetResearchCategoryModifier(a->category) * (difficulty * 0.2f + 0.4f) * fB * fA;
  if (D < 0.1f) D = 0.1f;
  if (D > 20.0f) D = 20.0f;
  // Skill 5 gives 1.1, and a matching speciality doubles it to 2.2. Reactor and rocket site levels
  // are added after the doubling, so they aren't doubled themselves.
  float base = skill * 0.1f + 0.6f;
  if (type < static_cast<uint32_t>(kResearchTypeCount) && team->specialities[type]) base *= 2.0f;
  if (type == 9 || type == 10) base += static_cast<float>(country->GetNuclearReactorLevel());
  if (type == 6) base += static_cast<float>(country->GetRocketTestSiteLevel());
  // The n part adds 0 to 0.04 for n from 0 up. With n = 7, a base of 2.2 and D of 1.4, p is 2.22 /
  // 1.4, about 1.59, and the day adds about 4.76.
  float p = (static_cast<float>(n % 5) * 0.01f + base) / D;
  if (ahead > 0) {
    // Scales with the days ahead: a value of -0.002 and 100 days give 0.8. The floor of 0.1 keeps
    // research far ahead of its year slow but moving.
    float m = ResearchValue(1) * static_cast<float>(ahead) + 1.0f;
    if (m < 0.1f) m = 0.1f;
    p *= m;
  }
  if (hasBlueprint) p *= ResearchValue(0);
  const float inc = 3.0f * p;
  if (inc > 0.0f) progress[i] += inc;
  // Stopping exactly at the target lets the search above move on to the next component on the
  // following call.
  if (progress[i] > GetTarget(i)) progress[i] = GetTarget(i);
}

int ResearchProject::Load(ScriptReader& reader) {
  int32_t next = 0;
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const bool block = v.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_tech_team:
        if (block) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          // Kept even if the lookup fails, so that ResolveTeam can try again once the teams exist.
          teamRead = id;
          SetTeam(dynamic_cast<TechTeam*>(FindObject(id)));
        }
        break;
      case KW_id:
        if (block) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          SetId(id);
        }
        break;
      case KW_progress:
        // Progress entries carry no index: the first goes to slot 0, the next to slot 1. Entries
        // beyond the last slot are counted but dropped.
        if (next < kTechComponentSlots) progress[next] = static_cast<float>(std::atof(v.text));
        ++next;
        break;
      // Any word other than ongoing reads as halted.
      case KW_status: ongoing = v.id == KW_ongoing ? 1 : 0; break;
      case KW_project:
        if (block) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          application = FindTechApplication(id);
        }
        break;
      default: reader.ReportParseError("unknown lhs in scenario file (tech project)");
    }
    return kReadOn;
  });
  if (read != 0) return read;
  if (GetTypedId()->IsNull()) {
    TypedId id = NewTypedId();
    id.type = kTechIdType;
    SetId(id);
  }
  return 0;
}

ScriptBlockNode* ResearchProject::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void ResearchProject::WriteRecord(ScriptChildSink& block) const {
  block.AddId(KW_id, *GetTypedId());
  block.AddId(KW_project, application ? *application->GetTypedId() : kNullId);
  if (team) block.AddId(KW_tech_team, *team->GetTypedId());
  const uint32_t count = application ? application->componentCount : 0;
  // Written in slot order because Load assigns the values by position alone.
  for (uint32_t i = 0; i < count; ++i) block.AddFloat(KW_progress, progress[i]);
  block.AddWord(KW_status, ongoing ? KW_ongoing : KW_halted);
}
