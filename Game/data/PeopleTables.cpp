// The people tables of Globals: research teams, ministers and leaders read from one
// semicolon table per country, and handed to their countries.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "platform/FileSystem.h"

namespace {

// Fields are bounded; a longer one is cut.
constexpr size_t kFieldSize = 256;
// Up to this many type cells are read from a team row, but no more than kTeamTypesKept of the
// non-empty ones set a speciality.
constexpr int32_t kTeamTypeFields = 32;
constexpr int32_t kTeamTypesKept = 5;
constexpr uint16_t kLeaderTableIdType = 6;

// One cell of text, reused from read to read, so a value needed later must be copied out before
// the next Read.
struct Field {
  char text[kFieldSize] = {};
  bool Read(ExcelFile& f) { return f.ReadString(text, sizeof text); }
  // Text that doesn't start with a number gives 0. The minister reader relies on this to tell
  // section lines from minister rows.
  int32_t Int() const { return std::atoi(text); }
};

// Reading the last cell of a line may already leave the reader at the next one. Skipping without
// the check would then lose a whole row.
void SkipRestOfLine(ExcelFile& f) {
  if (!f.AtLineStart()) f.SkipLines(1);
}

// Two-digit years belong to the 1900s: 36 becomes 1936, while 1936 stays as it is.
int32_t TableYear(int32_t year) { return year < 100 ? year + 1900 : year; }

// Null for an index outside the table as well as for an empty entry, so callers need one test for
// both.
Country* CountryInPlay(uint32_t index) { return index < kCountryCount ? CountryTable[index] : nullptr; }

// A filter of 0 or below lets every country through; the LoadAll methods depend on this with their
// -1.
bool Filtered(int32_t filter, uint32_t country) { return filter >= 1 && static_cast<uint32_t>(filter) != country; }

struct PositionText {
  const char* text;
  int32_t position;
};
// Matching is exact, including case. Two spellings lead to position 9, so the table has more rows
// than there are positions.
const PositionText kPositions[] = {
    {"Head of State", 0},        {"Head of Government", 1},   {"Foreign Minister", 2},
    {"Minister of Armament", 3}, {"Minister of Security", 4}, {"Head of Military Intelligence", 5},
    {"Chief of Staff", 6},       {"Chief of Army", 7},        {"Chief of Navy", 8},
    {"Chief of Air Force", 9},   {"Chief of Air", 9},
};

int32_t PositionFromText(const char* text) {
  for (const PositionText& p : kPositions)
    if (std::strcmp(text, p.text) == 0) return p.position;
  // An unknown text gives kPositionCount, one past the last valid position, which ReadMinisterFile
  // tests for to drop the row.
  return kPositionCount;
}

// The section a section line names; -1 for none.
int32_t SectionFromText(const char* text) {
  // Nine characters cover just "A Cabinet", so whatever follows in the cell plays no part in the
  // match.
  if (std::strncmp(text, "A Cabinet -", 9) == 0) return kCabinetA;
  if (std::strncmp(text, "B Cabinet -", 9) == 0) return kCabinetB;
  struct Row {
    const char* text;
    int32_t section;
  };
  static const Row kSections[] = {
      {"Shadow Fascist Cabinet", kCabinetShadowFascist}, {"Shadow Communist Cabinet", kCabinetShadowCommunist},
      {"Shadow CE Cabinet", kCabinetShadowCE},           {"Shadow RS Cabinet", kCabinetShadowRS},
      {"Shadow LC Cabinet", kCabinetShadowLC},           {"Shadow Democratic Cabinet", kCabinetShadowLC},
      {"Replacements", kCabinetReplacement},
  };
  for (const Row& r : kSections)
    if (std::strcmp(text, r.text) == 0) return r.section;
  return -1;
}

// Lists one folder of the mod folder, or of the data folder without one, and reads each file.
template <class Reader>
int32_t ListFolder(const char* folder, int32_t filter, Reader read) {
  // The result is -1 when no file matches and 0 otherwise, even if the reader turned down the
  // files it was given.
  const std::string base = std::string(ModPrefix) + folder;
  const std::vector<std::string> names = platform::FindMatchingFiles(base + "*.csv");
  if (names.empty()) return -1;
  for (const std::string& name : names) read((base + name).c_str(), filter);
  return 0;
}

// Whether a people file names another country than the one asked for, in the column of its
// first row where it names one. Asked before the file is counted: a country's files are read
// from a folder of every country's, and counting reads a file whole. Back at the start after.
bool NamesAnotherCountry(ExcelFile& f, int32_t filter, int32_t headerLines, int32_t column) {
  if (filter < 1) return false;
  Field field;
  // The flag first means "the reads went well so far". If the file ends before the column is
  // reached it is false, and the file isn't rejected here but left to the caller's own checks.
  bool other = f.SkipLines(headerLines);
  // The column counts from 0: the leader files pass 1 header line and column 2, so the third cell
  // of the second line is compared.
  for (int32_t i = 0; other && i <= column; ++i) other = field.Read(f);
  other = other && FindCountryByTag(field.text) != static_cast<uint32_t>(filter);
  f.Rewind();
  return other;
}

template <class T>
T* FindInList(const List<T*>& list, const TypedId& id) {
  // A linear search; the first object with the id is returned and stays owned by the list.
  for (auto* n = list.GetHead(); n; n = n->next)
    if (*n->value->GetTypedId() == id) return n->value;
  return nullptr;
}

// The registry finds any object with the id; without registries, the list's own.
template <class T>
bool IdTaken(const List<T*>& list, const TypedId& id) {
  // An object of another kind or from another list also blocks the id, as the registry isn't
  // limited to this list.
  if (IdRegistriesExist() && FindObject(id)) return true;
  return FindInList(list, id) != nullptr;
}

}  // namespace

// The -1 passes through uint32_t and is cast back to int32_t in the country loader, where it ends
// up below 1 and switches the filter off.
int32_t Globals::LoadAllTechTeams() { return LoadCountryTechTeams(static_cast<uint32_t>(-1)); }
int32_t Globals::LoadAllMinisters() { return LoadCountryMinisters(static_cast<uint32_t>(-1)); }
int32_t Globals::LoadAllLeaders() { return LoadCountryLeaders(static_cast<uint32_t>(-1)); }

int32_t Globals::LoadCountryTechTeams(uint32_t country) {
  return ListFolder("db\\tech\\teams\\", static_cast<int32_t>(country),
                    [this](const char* path, int32_t filter) { ReadTechTeamFile(path, filter); });
}

int32_t Globals::LoadCountryMinisters(uint32_t country) {
  return ListFolder("db\\ministers\\", static_cast<int32_t>(country),
                    [this](const char* path, int32_t filter) { ReadMinisterFile(path, filter); });
}

int32_t Globals::LoadCountryLeaders(uint32_t country) {
  return ListFolder("db\\leaders\\", static_cast<int32_t>(country),
                    [this](const char* path, int32_t filter) { ReadLeaderFile(path, filter); });
}

// The first cell of the file holds the tag for all its teams; the rest of that line is skipped,
// and each later line is one team. The cells have no names, so the order of the reads below is the
// file format.
void Globals::ReadTechTeamFile(const char* path, int32_t filter) {
  ExcelFile f(path);
  if (!f.IsOpen() || NamesAnotherCountry(f, filter, 0, 0)) return;
  // The first line isn't a team, so 12 lines allow at most 11 rows. The loop also ends early when
  // a read fails.
  const int32_t n = static_cast<int32_t>(f.CountLines()) - 1;
  Field field;
  field.Read(f);
  const uint32_t country = FindCountryByTag(field.text);
  if (Filtered(filter, country)) return;
  SkipRestOfLine(f);
  for (int32_t r = 0; r < n; ++r) {
    if (!field.Read(f)) break;
    if (!field.text[0]) {
      SkipRestOfLine(f);
      continue;
    }
    const TypedId id(kTechTeamIdType, static_cast<uint32_t>(field.Int()));
    // The first team with an id wins. A later row with it is skipped whole, so loading the same
    // files again adds no second copy.
    if (IdTaken(techTeams, id)) {
      SkipRestOfLine(f);
      continue;
    }
    auto* team = new TechTeam();
    team->country = country;
    team->SetId(id);
    techTeams.AddTail(team);
    field.Read(f);
    team->SetName(field.text);
    field.Read(f);
    team->SetPicture(field.text);
    field.Read(f);
    // SetSkill limits the value to 1 through 10, so a table skill of 12 is stored as 10.
    team->SetSkill(static_cast<float>(std::atof(field.text)));
    field.Read(f);
    team->startYear = static_cast<uint32_t>(TableYear(field.Int()));
    field.Read(f);
    team->endYear = static_cast<uint32_t>(TableYear(field.Int()));
    int32_t kept = 0;
    // Stopping at a line start keeps a short row from taking cells of the next team. Empty cells
    // don't count towards the five kept, but a repeated type does, though it sets the same flag
    // again.
    for (int32_t t = 0; t < kTeamTypeFields && !f.AtLineStart(); ++t) {
      field.Read(f);
      if (!field.text[0] || kept >= kTeamTypesKept) continue;
      team->specialities[ResearchTypeFromText(field.text)] = 1;
      ++kept;
    }
    SkipRestOfLine(f);
  }
}

// Runs as a small state machine: section lines change the current section, and the minister rows
// after them belong to it until the next section line.
void Globals::ReadMinisterFile(const char* path, int32_t filter) {
  ExcelFile f(path);
  if (!f.IsOpen() || NamesAnotherCountry(f, filter, 0, 0)) return;
  const int32_t n = static_cast<int32_t>(f.CountLines()) - 1;
  Field field;
  field.Read(f);
  const uint32_t country = FindCountryByTag(field.text);
  if (Filtered(filter, country)) return;
  field.Read(f);
  // Without this exact text in the second cell the file is left before any minister is created.
  if (std::strcmp(field.text, "Ruling Cabinet - Start") != 0) return;
  SkipRestOfLine(f);
  int32_t section = kCabinetRuling;
  for (int32_t r = 0; r < n; ++r) {
    if (!field.Read(f)) break;
    const int32_t number = field.Int();
    // A section line has no positive number in its first cell; its name stands in the second. An
    // unknown name is reported and the previous section stays in force.
    if (number <= 0) {
      field.Read(f);
      const int32_t next = SectionFromText(field.text);
      if (next < 0)
        ReportCriticalError("Ministerfile corrupt: %s", path);
      else
        section = next;
      SkipRestOfLine(f);
      continue;
    }
    // Rows of the A, B and shadow cabinets are passed over; just the ruling and replacement
    // sections produce ministers.
    if (section != kCabinetRuling && section != kCabinetReplacement) {
      SkipRestOfLine(f);
      continue;
    }
    field.Read(f);
    // A post the cabinet has no place for would never be filled: such a line is dropped.
    const int32_t position = PositionFromText(field.text);
    if (position >= kPositionCount) {
      SkipRestOfLine(f);
      continue;
    }
    const TypedId id(kMinisterIdType, static_cast<uint32_t>(number));
    // A minister may be listed in several sections under one id. The first row creates the object
    // and gives it name, ideology, personality, loyalty and picture; later rows update position
    // and year and add their section.
    Minister* minister = FindInList(ministers, id);
    const bool fresh = minister == nullptr;
    if (fresh) {
      minister = new Minister();
      minister->ownerCountry = static_cast<int32_t>(country);
      minister->SetId(id);
    }
    minister->position = position;
    // The check keeps a section from being entered twice when the same minister is read again.
    if (!minister->cabinets.Contains(section)) minister->cabinets.AddTail(section);
    field.Read(f);
    if (fresh) minister->SetName(field.text);
    field.Read(f);
    minister->year = TableYear(field.Int());
    if (fresh) {
      field.Read(f);
      minister->SetIdeology(ParseIdeologyCode(field.text));
      field.Read(f);
      minister->SetPersonality(ParsePersonality(field.text));
      field.Read(f);
      minister->SetLoyalty(ParseMinisterLoyalty(field.text));
      field.Read(f);
      minister->SetPicture(field.text);
      // Added only when fresh, since a minister found above is already in the list and would
      // otherwise be deleted twice by ClearPeopleTables.
      ministers.AddTail(minister);
    }
    SkipRestOfLine(f);
  }
}

// Unlike the team and minister files, each row carries its own country tag, in the third cell
// after name and id.
void Globals::ReadLeaderFile(const char* path, int32_t filter) {
  ExcelFile f(path);
  if (!f.IsOpen() || NamesAnotherCountry(f, filter, 1, 2)) return;
  const int32_t n = static_cast<int32_t>(f.CountLines()) - 1;
  f.SkipLines(1);
  Field field;
  const int32_t gameYear = GetGameDate().year;
  for (int32_t r = 0; r < n; ++r) {
    // The name needs its own buffer: id and country are read through the shared field before it is
    // known whether a leader will be created.
    Field name;
    if (!name.Read(f)) break;
    field.Read(f);
    const TypedId id(kLeaderTableIdType, static_cast<uint32_t>(field.Int()));
    field.Read(f);
    const uint32_t country = FindCountryByTag(field.text);
    // With a filter, the first row of another country ends the whole file, and leaders added from
    // rows before it stay.
    if (filter > 0 && static_cast<uint32_t>(filter) != country) return;
    if (IdTaken(leaders, id)) {
      SkipRestOfLine(f);
      continue;
    }
    auto* leader = new Leader(id);
    leader->SetName(name.text);
    leader->countryIndex = country;
    // The year cells run from rank 3 down to rank 0, so the first one goes into rankYear[3].
    for (int32_t rank = 3; rank >= 0; --rank) {
      field.Read(f);
      leader->rankYear[rank] = field.Int();
    }
    // Must follow the loop above, because the rank is worked out from the years just stored and
    // the current game year.
    leader->UpdateRankFromYears(gameYear);
    field.Read(f);  // not used
    field.Read(f);
    leader->SetMaxSkill(field.Int());
    field.Read(f);
    leader->traits = static_cast<uint32_t>(std::strtoul(field.text, nullptr, 10));
    field.Read(f);
    leader->SetSkill(field.Int());
    field.Read(f);
    const float experience = static_cast<float>(field.Int());
    leader->experience = experience < 0.0f ? 0.0f : experience;
    field.Read(f);
    leader->loyalty = field.Int();
    field.Read(f);
    leader->SetCategory(field.Int());
    field.Read(f);
    leader->SetPicture((std::string("gfx\\interface\\pics\\") + field.text + ".bmp").c_str());
    field.Read(f);
    leader->startYear = field.Int();
    field.Read(f);
    leader->endYear = field.Int();
    SkipRestOfLine(f);
    if (dormantLeaders) leader->dormant = 1;
    // Experience is raised to at least the threshold of the leader's skill, so a row with a high
    // skill and 0 experience starts at that threshold.
    if (leader->experience < Leader::GetSkillThreshold(leader->skill))
      leader->experience = Leader::GetSkillThreshold(leader->skill);
    leaders.AddTail(leader);
  }
}

namespace {

// The team joins the team list of its country when that is in play.
void GiveTeam(TechTeam* team) {
  // A null team or a country not in play is passed over. The team also stays in techTeams, so the
  // country's list holds a second pointer to the same object.
  Country* owner = team ? CountryInPlay(team->country) : nullptr;
  if (owner && !owner->research_teams.Contains(team)) owner->research_teams.AddTail(team);
}

}  // namespace

void Globals::AssignCountryTechTeams(uint32_t country) {
  for (auto* n = techTeams.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->country == country) GiveTeam(n->value);
}

void Globals::AssignTechTeams() {
  for (auto* n = techTeams.GetHead(); n; n = n->next)
    if (!n->deleted) GiveTeam(n->value);
}

// Appends to the given list without emptying it first. The ministers remain in the global table,
// which deletes them.
void Globals::CollectCountryMinisters(uint32_t country, List<Minister*>& out) const {
  for (auto* n = ministers.GetHead(); n; n = n->next)
    if (n->value->ownerCountry == static_cast<int32_t>(country)) out.AddTail(n->value);
}

namespace {

// The country's table owns a leader it is given: the table of all leaders lets it go, so
// no leader is deleted by both.
void GiveLeader(List<Leader*>& table, ListNode<Leader*>* node, Country* country) {
  // The leader is taken out of the node before the node is removed. If the country already lists
  // him, dropping him from the table is all that is left to do.
  Leader* leader = node->value;
  table.RemoveNode(node);
  if (country->leaders.Contains(leader)) return;
  leader->SetCountry(country);
  country->leaders.AddTail(leader);
}

}  // namespace

void Globals::AssignLeaders() {
  for (auto* n = leaders.GetHead(); n;) {
    // GiveLeader removes the current node, so the next one has to be fetched beforehand.
    auto* next = n->next;
    Leader* leader = n->value;
    // Leaders who already have a country or a unit are left where they are, as are those whose
    // country isn't in play.
    if (!leader->country && !leader->unit)
      if (Country* country = CountryInPlay(leader->countryIndex)) GiveLeader(leaders, n, country);
    n = next;
  }
}

void Globals::AssignCountryLeaders(uint32_t country) {
  Country* owner = CountryInPlay(country);
  if (!owner) return;
  for (auto* n = leaders.GetHead(); n;) {
    auto* next = n->next;
    Leader* leader = n->value;
    // Wider than AssignLeaders: a leader already tied to this same country is moved too, which
    // takes him out of the global table.
    if (leader->countryIndex == country && !leader->unit &&
        (!leader->country || leader->country->GetIndex() == country))
      GiveLeader(leaders, n, owner);
    n = next;
  }
}

void Globals::AddLeader(Leader* leader) {
  if (leader && !leaders.Contains(leader)) leaders.AddTail(leader);
}

// Deletes the objects before emptying each list, since the nodes are the way to reach them.
// Leaders handed to a country have left the table and aren't deleted here.
void Globals::ClearPeopleTables() {
  for (auto* n = ministers.GetHead(); n; n = n->next) delete n->value;
  ministers.RemoveAll();
  for (auto* n = techTeams.GetHead(); n; n = n->next) delete n->value;
  techTeams.RemoveAll();
  for (auto* n = leaders.GetHead(); n; n = n->next) delete n->value;
  leaders.RemoveAll();
}
