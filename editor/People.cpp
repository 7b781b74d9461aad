/*
 * Keeps the research teams, ministers and leaders of each country in CSV tables, hands out ids for
 * new rows, and holds the fixed vocabularies for posts, traits, ranks and ideologies. Reload reads
 * a folder of tables and wraps each in an SIdRange, which owns the table and tracks the ids in
 * use; Countries maps the country tag to that range. The create methods share one order: find or
 * make the country's range, give it an id block if it has none, draw an id, then add a row and
 * fill in defaults. New rows and tables live in memory until Save writes them.
 */
#include "People.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "NameTables.h"
#include "TechEffects.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

// An id so large that its block's last id would overflow counts as no id.
bool UsableId(int id, int blockSize) { return id > 0 && id <= INT_MAX - blockSize; }

// Accepts exactly three letters or digits, such as "GER" or "U01". CountryRange relies on this
// before it makes a table, because the tag later becomes part of a file name.
bool IsTag(const std::string& tag) {
  return tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Cells are addressed by position, so this order must match the numbers in CreateTeam and
// HasTeamSkill: 0 is the id, 6 is Speciality1. In a new table the first heading, "tag", is
// replaced by the country's own tag.
const char* const kTeamColumns[] = {
    "tag",          "Name",         "Pic Name",     "Skill",        "Start Year",   "End Year",     "Speciality1",
    "Speciality2",  "Speciality3",  "Speciality4",  "Speciality5",  "Speciality6",  "Speciality7",  "Speciality8",
    "Speciality9",  "Speciality10", "Speciality11", "Speciality12", "Speciality13", "Speciality14", "Speciality15",
    "Speciality16", "Speciality17", "Speciality18", "Speciality19", "Speciality20", "Speciality21", "Speciality22",
    "Speciality23", "Speciality24", "Speciality25", "Speciality26", "Speciality27", "Speciality28", "Speciality29",
    "Speciality30", "Speciality31", "Speciality32", "x",            nullptr};

// NewMinister, FindCabinetPost and CreateMinister use these positions: 1 is the post, 3 the pool,
// 4 the ideology and 8 the closing "x". As with teams, heading 0 gives way to the country tag
// while the cells below it hold ids.
const char* const kMinisterColumns[] = {"tag",         "Ruling Cabinet - Start", "Name", "Pool", "Ideology",
                                        "Personality", "Loyalty", "Picturename", "x", nullptr};

// Unlike the other two tables, the id is in column 1 and the country stands in column 2 of each
// row, so the first heading stays "Name".
const char* const kLeaderColumns[] = {"Name",        "ID",       "Country",    "Rank 3 Year", "Rank 2 Year",
                                      "Rank 1 Year", "Rank 0 Year", "Ideal Rank", "Max Skill",  "Traits",
                                      "Skill",       "Experience", "Loyalty",    "Type",        "Picture",
                                      "Start Year",  "End Year",   "x",          nullptr};

}  // namespace

// ---------------------------------------------------------------- SIdRange

SIdRange::SIdRange(TCsvComponent* table, int idColumn, int blockSize)
    : Table(table), IdColumn(idColumn), BlockSize(blockSize > 0 ? blockSize : 1) {
  if (!Table) return;
  Rescan();
  // The blocks follow from the ids already in use: with a block size of 100, ids 2310 to 2450 give
  // blocks 23 to 24. A table without a usable id gets its block later, from PlaceBlock.
  if (LowestId > 0) {
    FirstBlock = LowestId / BlockSize;
    LastBlock = HighestId / BlockSize;
  }
}

// The range owns its table, so deleting the ranges in TCountryTables::Clear frees the tables too.
SIdRange::~SIdRange() { delete Table; }

// Recomputes the lowest and highest id from the rows, which is needed after a deletion because the
// removed id may have been either of them. Comment rows and unusable ids do not count; both limits
// are -1 when no id is left.
void SIdRange::Rescan() {
  LowestId = HighestId = -1;
  for (int r = 0; Table && r < Table->GetInt(1); ++r) {
    const TCsvObject* row = Table->GetObjectA(r);
    if (!row || row->IsComment) continue;
    const int id = row->GetCellInt(IdColumn);
    if (!UsableId(id, BlockSize)) continue;
    if (LowestId < 0 || id < LowestId) LowestId = id;
    if (id > HighestId) HighestId = id;
  }
  // A country that spans several blocks moves its last block to the one holding its highest id:
  // blocks 23 to 25 with 2399 as the highest id become 23 alone. A country with a single block
  // keeps it even when its last row is gone.
  if (FirstBlock < LastBlock && HighestId > 0) LastBlock = HighestId / BlockSize;
}

// Gives a range without a block the lowest block number that lies in no other country's span. A
// range that already has a block is left alone, so the create methods can call this each time.
void SIdRange::PlaceBlock(const vcl::TStrings* countries) {
  if (FirstBlock != -1 || !countries) return;
  int candidate = 0;
  for (int i = 0; i < countries->Count();) {
    const auto* other = static_cast<const SIdRange*>(countries->GetObject(i));
    if (other && other != this && other->FirstBlock >= 0 && candidate >= other->FirstBlock &&
        candidate <= other->LastBlock) {
      candidate = other->LastBlock + 1;
      // The list is not ordered by block, so the scan restarts after each jump. With other
      // countries on blocks 1 and 0, in that order, 0 is refused by the second, 1 is then refused
      // by the first, and 2 is taken; without the restart the result would be 1.
      i = 0;
      continue;
    }
    ++i;
  }
  FirstBlock = LastBlock = candidate;
}

// Returns an unused id within the country's blocks, or -1 when it has no block, the blocks are
// full or their end does not fit an int. The limits are updated at once, before a row exists, so
// the caller should write the id into a row right away.
int SIdRange::NextId() {
  const long long wideEnd = static_cast<long long>(LastBlock) * BlockSize + BlockSize - 1;
  if (FirstBlock < 0 || LastBlock < 0 || wideEnd > INT_MAX) return -1;
  const int end = static_cast<int>(wideEnd);
  // Id 0 is not usable, so block 0 starts at 1; block 1 of size 100 starts at 100.
  const int first = std::max(FirstBlock * BlockSize, 1);
  // With the last id of the blocks taken, gaps are searched from the bottom: if 2399 is in use in
  // block 23 but 2305 is free, 2305 is returned. The slow search through the table is confined to
  // this case.
  if (HighestId >= end) {
    for (int id = first; id <= end; ++id) {
      if (Table->FindColumnIntValue(IdColumn, id) >= 0) continue;
      if (id < LowestId) LowestId = id;
      return id;
    }
    return -1;
  }
  // The usual case needs no search, since nothing in the table lies above the highest id.
  if (HighestId > 0) return ++HighestId;
  LowestId = HighestId = first;
  return first;
}

// ---------------------------------------------------------------- the shared design

TCountryTables::TCountryTables(vcl::TComponent* owner, const char* folder, const char* fileFormat, int idColumn,
                               int blockSize)
    : vcl::TComponent(owner),
      Countries(new vcl::TStringList),
      Folder(folder),
      FileFormat(fileFormat),
      IdColumn(idColumn),
      BlockSize(blockSize) {}

TCountryTables::~TCountryTables() {
  Clear();
  delete Countries;
}

// The string list holds plain pointers to the ranges, so they are deleted one by one before the
// list is emptied. Pointers to ranges, tables or rows taken earlier are invalid afterwards.
void TCountryTables::Clear() {
  for (int i = 0; i < Countries->Count(); ++i) delete Countries->GetObject(i);
  Countries->Clear();
}

int TCountryTables::Load(const std::string& rootFolder) {
  // The root must end in a backslash because folder and file names are appended to it directly. An
  // empty root becomes ".\", the current folder.
  RootFolder = rootFolder.empty() ? "." : rootFolder;
  if (RootFolder.back() != '\\') RootFolder += '\\';
  return Reload();
}

// Drops the loaded tables together with their unsaved changes, then reads the folder again.
// Returns the number of countries loaded.
int TCountryTables::Reload() {
  Clear();
  const std::string folder = RootFolder + Folder;
  for (const std::string& name : vcl::FileSystem().FindFiles(folder, ".csv")) {
    auto* table = new TCsvComponent(nullptr);
    table->CommentRows = true;
    try {
      table->Load(folder + name);
    } catch (const vcl::Exception&) {
      // A table that cannot be read fails alone; the others load.
      delete table;
      continue;
    }
    // A table without columns has no heading to take a tag from, and one without rows has no
    // records, so neither is listed.
    if (table->GetInt(0) < 1 || table->GetInt(1) < 1) {
      delete table;
      continue;
    }
    auto* range = new SIdRange(table, IdColumn, BlockSize);
    // TagOfTable is virtual: teams and ministers keep the tag in the first heading, leaders in
    // their rows.
    Countries->AddObject(TagOfTable(table), range);
  }
  return Countries->Count();
}

std::string TCountryTables::TagOfTable(const TCsvComponent* table) const { return table->GetColName(0); }

int TCountryTables::Save() {
  // One answer serves the whole loop, so it is handed from table to table instead of starting
  // afresh for each.
  TReadOnlyAnswer answer = raNo;
  for (int i = 0; i < Countries->Count(); ++i) {
    TCsvComponent* table = Table(i);
    if (!table) continue;
    if (!table->FileName.empty()) {
      if (SaveDocument(this, table, answer, OnReadOnly, RootFolder)) break;
    } else {
      // A table made by CountryRange has no file name yet and gets one from the pattern with the
      // tag in lower case: team table "GER" under root ".\" is saved as
      // ".\db\tech\teams\teams_ger.csv".
      table->SaveAs(RootFolder + vcl::Format(FileFormat, vcl::LowerCase(GetTag(i)).c_str()));
    }
  }
  return 0;
}

int TCountryTables::Save(const std::string&) { return 0; }

// Gives the number of countries for 0 and the number of records in all countries for 1; other
// values give 0.
int TCountryTables::GetInt(int what) const {
  if (what == 0) return Countries->Count();
  if (what != 1) return 0;
  int n = 0;
  for (int i = 0; i < Countries->Count(); ++i) n += GetTagCount(i);
  return n;
}

int TCountryTables::GetTagCount(int country) const {
  const TCsvComponent* table = Table(country);
  if (!table) return 0;
  int n = 0;
  for (int r = 0; r < table->GetInt(1); ++r) {
    // A row counts when its id cell is filled, so comment rows and the "Replacements" line among
    // the ministers are left out.
    const TCsvObject* row = table->GetObjectA(r);
    if (row && !row->IsComment && !row->GetCell(IdColumn).empty()) ++n;
  }
  return n;
}

std::string TCountryTables::GetTag(int country) const {
  return country >= 0 && country < Countries->Count() ? Countries->Get(country) : std::string();
}

// Ignores case and returns -1 for an unknown tag, which Range, Table and GetTag accept and answer
// with null or an empty text.
int TCountryTables::FindTag(const std::string& tag) const {
  for (int i = 0; i < Countries->Count(); ++i)
    if (vcl::SameTextAscii(Countries->Get(i), tag)) return i;
  return -1;
}

SIdRange* TCountryTables::Range(int country) const {
  return country >= 0 && country < Countries->Count() ? static_cast<SIdRange*>(Countries->GetObject(country))
                                                      : nullptr;
}

TCsvComponent* TCountryTables::Table(int country) const {
  const SIdRange* range = Range(country);
  return range ? range->Table : nullptr;
}

// Finds the country's range or makes one with an empty table; an invalid tag gives null. A new
// range has no id block yet, so PlaceBlock must run before NextId. The list owns the range, and it
// stays there even if the caller then adds no row.
SIdRange* TCountryTables::CountryRange(const std::string& tag, const char* const* columns, bool nameFirstColumn) {
  if (!IsTag(tag)) return nullptr;
  const int i = FindTag(tag);
  if (i >= 0) return Range(i);
  auto* table = new TCsvComponent(nullptr);
  table->CommentRows = true;
  table->SetupColumnHeaders(columns);
  // Teams and ministers need the tag in the first heading, because that is where TagOfTable reads
  // it on the next load.
  if (nameFirstColumn) table->SetColName(0, Upper(tag));
  auto* range = new SIdRange(table, IdColumn, BlockSize);
  Countries->AddObject(tag, range);
  return range;
}

int TCountryTables::DeleteRow(int id) {
  for (int i = 0; i < Countries->Count(); ++i) {
    SIdRange* range = Range(i);
    // The limits spare a table search for most countries, but they do not prove that the id is
    // present, so a failed search goes on to the next country. The return value is the index of
    // the country that lost the row, or -1.
    if (!range || id < range->LowestId || id > range->HighestId) continue;
    const int r = range->Table->FindColumnIntValue(IdColumn, id);
    if (r < 0) continue;
    range->Table->Delete(r);
    range->Rescan();
    return i;
  }
  return -1;
}

// ---------------------------------------------------------------- research teams

TTechTeams::TTechTeams(vcl::TComponent* owner)
    : TCountryTables(owner, "db\\tech\\teams\\", "db\\tech\\teams\\teams_%s.csv", 0, 100) {}

// Adds a team with default values, or returns null for an invalid tag or when no id is left; the
// id is drawn first so that such a failure adds no row. The first team of the first country gets
// block 0 and id 1, and the next new country starts at 100.
TCsvObject* TTechTeams::CreateTeam(const std::string& tag) {
  SIdRange* range = CountryRange(tag, kTeamColumns, true);
  if (!range) return nullptr;
  range->PlaceBlock(Countries);
  const int id = range->NextId();
  if (id < 0) return nullptr;
  TCsvComponent* table = range->Table;
  TCsvObject* row = table->GetObjectA(table->Add(table->GetInt(0)));
  // The closing "x" goes by the table's own column count, since a loaded table may be wider or
  // narrower than kTeamColumns.
  row->SetCell(table->GetInt(0) - 1, "x");
  row->SetCellInt(0, id);
  row->SetCell(1, vcl::Format("New team # %d", id));
  row->SetCell(2, "team_noimage");
  row->SetCellInt(3, 1);
  row->SetCellInt(4, 1930);
  row->SetCellInt(5, 1970);
  return row;
}

bool TTechTeams::HasTeamSkill(const TCsvObject* team, int skill) const {
  if (!team || skill < 0 || skill >= ComponentSkillCount()) return false;
  const std::string token = ComponentSkillToken(skill);
  // Columns 6 to 10 are Speciality1 to Speciality5. They hold skill tokens, so the skill number is
  // turned into its token first.
  for (int c = 6; c <= 10; ++c)
    if (vcl::SameTextAscii(team->GetCell(c), token)) return true;
  return false;
}

// ---------------------------------------------------------------- ministers

namespace {

struct PostEntry {
  const char* Token;
  const char* Name;
};

// The position is the post number. It also selects the entry in kPostTraits and kPostAlternatives,
// so the three arrays must keep the same order. Minister rows store the Name, not the Token.
const PostEntry kPosts[10] = {
    {"headofstate", "Head of State"},
    {"headofgovernment", "Head of Government"},
    {"foreignminister", "Foreign Minister"},
    {"armamentminister", "Minister of Armament"},
    {"ministerofsecurity", "Minister of Security"},
    {"ministerofintelligence", "Head of Military Intelligence"},
    {"chiefofstaff", "Chief of Staff"},
    {"chiefofarmy", "Chief of Army"},
    {"chiefofnavy", "Chief of Navy"},
    {"chiefofair", "Chief of Air Force"},
};

// Trait lists keep variant spellings as entries of their own, with their own index. A position is
// what GetMinisterTraitIndex returns, so inserting an entry shifts the numbers after it.
const char* const kHosTraits[] = {"Autocratic Charmer", "Barking Buffon", "Barking Buffoon", "Benevolent Gentleman",
                                  "Die-hard Reformer", "Flamboyant Tough Guy", "Insignificant Layman",
                                  "Pig-headed Isolationist", "Popular Figurehead", "Powerhungry Demagogue",
                                  "Resigned Generalissimo", "Ruthless Powermonger", "Stern Imperialist",
                                  "Weary Stiffneck", "NA", nullptr};
const char* const kHogTraits[] = {"Ambitious Union Boss", "Backroom Backstabber", "Corporate Suit",
                                  "Flamboyant Tough Guy", "Happy Amateur", "Insignificant Layman", "Naive Optimist",
                                  "Old Admiral", "Old Air Marshal", "Old General", "Political Protege",
                                  "Silent Workhorse", "Smiling Oilman", "Weary Stiffneck", "NA", nullptr};
const char* const kForeignTraits[] = {"Apologetic Clerk", "Biased Intellectual", "General Staffer",
                                      "Great Compromiser", "Ideological Crusader", "Iron Fisted Brute",
                                      "Iron-fisted Brute", "Cloak-n-Dagger Schemer", "Undistinguished Suit", nullptr};
// The alternative lists hold spellings that are recognised on request but are not offered by
// GetMinisterTraits.
const char* const kForeignAlt[] = {"The Cloak N Dagger Schemer", "The Cloak-n-Dagger Schemer",
                                   "Cloak and Dagger Schemer", nullptr};
const char* const kArmamentTraits[] = {"Administrative Genius", "Air Superiority Proponent", "Air to Ground Proponent",
                                       "Air to Sea Proponent", "Battle Fleet Proponent", "Corrupt Kleptocrat",
                                       "Infantry Proponent", "Laissez Faires Capitalist", "Military Entrepreneur",
                                       "Resource Industrialist", "Strategic Air Proponent", "Submarine Proponent",
                                       "Tank Proponent", "Theoretical Scientist", "Undistinguished Suit", nullptr};
const char* const kArmamentAlt[] = {"Laissez-Faire Capitalist", "Laissez-Faires Capitalist", "Military Entrepeneur",
                                    "Laissez Faire Capitalist", nullptr};
const char* const kSecurityTraits[] = {"Back Stabber", "Compassionate Gentleman", "Corrupt Kleptocrat",
                                       "Crime Fighter", "Crooked Kleptocrat", "Crooked Plutocrat",
                                       "Efficient Sociopath", "Infantry Proponent", "Man of the People",
                                       "Prince of Terror", "Silent Lawyer", "Tank Proponent", "Undistinguished Suit",
                                       nullptr};
const char* const kIntelligenceTraits[] = {"Dismal Enigma", "Industrial Specialist", "Logistics Specialist",
                                           "Naval Aviation Doctrine", "Naval Intelligence Specialist",
                                           "Political Specialist", "Technical Specialist", "Undistinguished Suit",
                                           nullptr};
const char* const kStaffTraits[] = {"School of Defense", "School of Fire Support", "School of Manoeuvre",
                                    "School of Mass Combat", "School of Psychology", "Static Defence Doctrine",
                                    "Undistinguished Suit", nullptr};
const char* const kStaffAlt[] = {"School of Maneouvre", "School of Defence", nullptr};
const char* const kArmyTraits[] = {"Armoured Spearhead Doctrine", "Decisive Battle Doctrine",
                                   "Elastic Defense Doctrine", "Guns and Butter Doctrine", "Static Defense Doctrine",
                                   "Undistinguished Suit", nullptr};
const char* const kArmyAlt[] = {"Elastic Defence Doctrine", "Static Defence Doctrine", nullptr};
const char* const kNavyTraits[] = {"Base Control Doctrine", "Decisive Naval Battle Doctrine",
                                   "Indirect Approach Doctrine", "Open Seas Doctrine", "Power Projection Doctrine",
                                   "Undistinguished Suit", nullptr};
const char* const kAirTraits[] = {"Air Superiority Doctrine", "Army Aviation Doctrine", "Carpet Bombing Doctrine",
                                  "Naval Aviation Doctrine", "Vertical Envelopement Doctrine",
                                  "Vertical Envelopment Doctrine", "Undistinguished Suit", nullptr};
// An empty list lets posts without alternatives go through the same search as the others, with no
// test for null.
const char* const kNoAlt[] = {nullptr};

const char* const* const kPostTraits[10] = {kHosTraits,          kHogTraits,   kForeignTraits, kArmamentTraits,
                                            kSecurityTraits,     kIntelligenceTraits, kStaffTraits,   kArmyTraits,
                                            kNavyTraits,         kAirTraits};
const char* const* const kPostAlternatives[10] = {kNoAlt, kNoAlt,   kForeignAlt, kArmamentAlt, kNoAlt,
                                                  kNoAlt, kStaffAlt, kArmyAlt,   kNoAlt,       kNoAlt};

const char* const kLoyalties[] = {"Very low", "Low", "Medium", "High", "Very high", nullptr};

const TPairEntry kIdeologies[] = {{"NS", "National Socialist"}, {"FA", "Fascist"},
                                  {"PA", "Paternal Autocrat"},  {"ML", "Market Liberal"},
                                  {"SC", "Social Conservative"}, {"SD", "Social Democrat"},
                                  {"SL", "Social Liberal"},     {"LWR", "Left Wing Radical"},
                                  {"LE", "Leninist"},           {"ST", "Stalinist"},
                                  {nullptr, nullptr}};

int CountOf(const char* const* table) {
  int n = 0;
  while (table[n]) ++n;
  return n;
}

}  // namespace

int MinisterFunctionIndex(const std::string& name, bool byToken) {
  for (int i = 0; i < 10; ++i)
    if (vcl::SameTextAscii(byToken ? kPosts[i].Token : kPosts[i].Name, name)) return i;
  return -1;
}

std::string MinisterFunction(int index, bool asToken) {
  if (index < 0 || index >= 10) return std::string();
  return asToken ? kPosts[index].Token : kPosts[index].Name;
}

// Alternatives are numbered after the main list. For post 6, Chief of Staff, the main list has 7
// entries and "School of Defence" is alternative 1, so the result is 8, or -1 without
// alternatives. An index past the main list therefore has no line in GetMinisterTraits.
int GetMinisterTraitIndex(int post, const std::string& trait, bool withAlternatives) {
  if (post < 0 || post >= 10) return -1;
  const int i = TableIndex(kPostTraits[post], trait);
  if (i >= 0 || !withAlternatives) return i;
  const int a = TableIndex(kPostAlternatives[post], trait);
  return a < 0 ? -1 : CountOf(kPostTraits[post]) + a;
}

int GetMinisterTraits(int post, vcl::TStrings* list) {
  if (!list || post < 0 || post >= 10) return 0;
  return AddTableNames(kPostTraits[post], list);
}

// An unknown post name becomes -1, which the other overload answers with 0 and an untouched list.
int GetMinisterTraits(const std::string& post, vcl::TStrings* list) {
  return GetMinisterTraits(MinisterFunctionIndex(post, false), list);
}

int GetMinisterFunctions(vcl::TStrings* list, bool asTokens) {
  if (!list) return 0;
  for (int i = 0; i < 10; ++i) list->Add(MinisterFunction(i, asTokens));
  return 10;
}

int GetMinisterLoyalties(vcl::TStrings* list) { return AddTableNames(kLoyalties, list); }

int GetIdeologies(vcl::TStrings* list) { return AddPairTableNames(kIdeologies, list); }

int GetIdeologyIndex(const std::string& code) { return PairTableIndex(kIdeologies, code); }

std::string GetIdeologyDescr(const std::string& code) {
  const int i = GetIdeologyIndex(code);
  return i < 0 ? std::string() : kIdeologies[i].Name;
}

// The reverse of GetIdeologyDescr: takes the shown text, ignoring case, and gives the code, so
// "Leninist" returns "LE". Unknown text gives an empty code.
std::string GetIdeologyCode(const std::string& description) {
  for (int i = 0; kIdeologies[i].Token; ++i)
    if (vcl::SameTextAscii(kIdeologies[i].Name, description)) return kIdeologies[i].Token;
  return std::string();
}

// The ids are in column 0 and come in blocks of 500, so block 3 covers 1500 to 1999.
TMinisters::TMinisters(vcl::TComponent* owner)
    : TCountryTables(owner, "db\\ministers\\", "db\\ministers\\ministers_%s.csv", 0, 500) {}

// A row holds a cabinet post when its pool cell is "NA"; other rows for the same post are passed
// over. The first such row wins, and null means the post has no holder.
TCsvObject* TMinisters::FindCabinetPost(const std::string& tag, int post) const {
  const TCsvComponent* table = FindCountryMinisters(tag);
  for (int r = 0; table && r < table->GetInt(1); ++r) {
    TCsvObject* row = table->GetObjectA(r);
    if (row && !row->IsComment && vcl::SameTextAscii(row->GetCell(3), "NA") &&
        MinisterFunctionIndex(row->GetCell(1), false) == post)
      return row;
  }
  return nullptr;
}

// Adds a minister for one post, or returns null if onlyIfVacant is set and the post has a holder,
// or if no id is left. The country must be a valid index and post must be 0 to 9, since the range
// is used without a test.
TCsvObject* TMinisters::NewMinister(int country, int post, bool onlyIfVacant) {
  const TCsvObject* holder = FindCabinetPost(GetTag(country), post);
  if (onlyIfVacant && holder) return nullptr;
  SIdRange* range = Range(country);
  const int id = range->NextId();
  if (id < 0) return nullptr;
  TCsvComponent* table = range->Table;
  TCsvObject* row = table->GetObjectA(table->Add(table->GetInt(0)));
  row->SetCell(8, "x");
  row->SetCellInt(0, id);
  row->SetCell(1, MinisterFunction(post, false));
  row->SetCell(2, vcl::Format("New minister # %d", id));
  row->SetCell(3, "36");
  // The newcomer takes the ideology of the post's present holder; without one it becomes "SD",
  // Social Democrat.
  row->SetCell(4, holder ? holder->GetCell(4) : std::string("SD"));
  row->SetCell(5, post == 0 ? "NA" : "Undistinguished Suit");
  row->SetCell(6, "Medium");
  row->SetCell(7, "unknown");
  return row;
}

// First adds a minister for each post that has no holder and, if that added any, returns the first
// of them without looking at post. Otherwise one minister is added, for the given post or, when
// post is outside 0 to 9, for the post with the fewest rows.
TCsvObject* TMinisters::CreateMinister(const std::string& tag, int post) {
  SIdRange* range = CountryRange(tag, kMinisterColumns, true);
  if (!range) return nullptr;
  range->PlaceBlock(Countries);
  // The index is looked up after CountryRange, which may just have appended the country.
  const int country = FindTag(tag);
  TCsvObject* first = nullptr;
  for (int p = 0; p < 10; ++p) {
    TCsvObject* row = NewMinister(country, p, true);
    if (!first) first = row;
  }
  TCsvComponent* table = range->Table;
  if (first) {
    TCsvObject* separator = nullptr;
    if (table->GetInt(1) == 10) {
      // Row 10 is the place of the "Replacements" line, below the first ten ministers. With
      // exactly ten rows it is appended; with more, it is added at the end and moved up. An empty
      // id cell in row 10 is taken as a line already there, so no second one is added.
      separator = table->GetObjectA(table->Add(table->GetInt(0)));
    } else if (table->GetInt(1) > 10 && !table->GetObjectA(10)->GetCell(0).empty()) {
      table->Move(table->Add(table->GetInt(0)), 10);
      separator = table->GetObjectA(10);
    }
    if (separator) {
      separator->SetCell(8, "x");
      separator->SetCell(1, "Replacements");
    }
    return first;
  }
  if (post >= 0 && post < 10) return NewMinister(country, post, false);
  int counts[10] = {};
  for (int r = 0; r < table->GetInt(1); ++r) {
    const TCsvObject* row = table->GetObjectA(r);
    // Comment rows and the "Replacements" line match no post, give -1 and are not counted.
    const int p = row && !row->IsComment ? MinisterFunctionIndex(row->GetCell(1), false) : -1;
    if (p >= 0) ++counts[p];
  }
  // min_element returns the first of equal minima, so ties go to the lower post number: counts of
  // 3, 2, 2 and more after that choose post 1.
  return NewMinister(country, static_cast<int>(std::min_element(counts, counts + 10) - counts), false);
}

std::string TMinisters::FindMinisterTag(int id) const {
  for (int i = 0; i < Countries->Count(); ++i) {
    const SIdRange* range = Range(i);
    // The limits are a cheap filter before the table search, which decides whether the id really
    // exists there.
    if (range && id >= range->LowestId && id <= range->HighestId &&
        range->Table->FindColumnIntValue(0, id) >= 0)
      return GetTag(i);
  }
  return std::string();
}

// ---------------------------------------------------------------- leaders

namespace {

// The position is the service number. The same number selects the row in kRanks and the flag in
// LeaderTrait::Services, and is stored in the leader's Type column.
const char* const kServices[] = {"Army", "Navy", "Air force", nullptr};
// Indexed by service, then rank, with rank 0 the highest.
const char* const kRanks[3][4] = {{"Field marshall", "General", "Lt. general", "Mj. general"},
                                  {"Grand admiral", "Admiral", "Vice admiral", "Rear admiral"},
                                  {"Air marshall", "General", "Lt. general", "Mj. general"}};

struct LeaderTrait {
  const char* Name;
  int Bit;
  bool Services[3];
};

// Each trait has its own bit, and a leader's Traits cell holds their sum. The entries run in
// rising order of bits, which fixes the order in GetTraitList and the name GetLeaderTraitDescr
// picks.
const LeaderTrait kLeaderTraits[] = {
    {"Logistics Wizard", 0x1, {true, false, false}},      {"Defensive Doctrine", 0x2, {true, false, false}},
    {"Offensive Doctrine", 0x4, {true, false, false}},    {"Winter Specialist", 0x8, {true, false, false}},
    {"Trickster", 0x10, {true, false, false}},            {"Engineer", 0x20, {true, false, false}},
    {"Fortress Buster", 0x40, {true, false, false}},      {"Panzer Leader", 0x80, {true, false, false}},
    {"Commando", 0x100, {true, false, false}},            {"Old Guard", 0x200, {true, true, true}},
    {"Seawolf", 0x400, {false, true, false}},             {"Blockade Runner", 0x800, {false, true, false}},
    {"Superior Tactician", 0x1000, {false, true, true}},  {"Spotter", 0x2000, {false, true, true}},
    {"Tank Buster", 0x4000, {false, false, true}},        {"Carpet Bomber", 0x8000, {false, false, true}},
    {"Night Flyer", 0x10000, {false, true, true}},        {"Fleet Destroyer", 0x20000, {false, false, true}},
    {"Desert Fox", 0x40000, {true, false, false}},
};

}  // namespace

std::string GetLeaderService(int service) {
  return service >= 0 && service < 3 ? kServices[service] : std::string();
}

std::string GetLeaderRank(int rank, int service) {
  if (rank < 0 || rank > 3 || service < 0 || service > 2) return std::string();
  return kRanks[service][rank];
}

int GetLeaderRanks(int service, vcl::TStrings* list) {
  if (!list) return 0;
  for (int rank = 3; rank >= 0; --rank) list->Add(GetLeaderRank(rank, service));
  return 4;
}

// Joins the bits of the traits open to one service, or to any service for -1. The navy, service 1,
// gets 0x13E00, and -1 gives 0x7FFFF.
int GetLeaderTraitMask(int service) {
  if (service < -1 || service > 2) return 0;
  int mask = 0;
  for (const auto& t : kLeaderTraits)
    if (service == -1 || t.Services[service]) mask |= t.Bit;
  return mask;
}

// Names just the first trait found in the mask: 0x30 gives "Trickster" although "Engineer" is set
// too. GetTraitList names them all.
std::string GetLeaderTraitDescr(int mask) {
  for (const auto& t : kLeaderTraits)
    if (mask & t.Bit) return t.Name;
  return std::string();
}

// Expects a single bit. A sum of several bits equals no entry and gives false, as does an unknown
// service.
bool IsTraitEnabled(int service, int bit) {
  if (service < 0 || service > 2) return false;
  for (const auto& t : kLeaderTraits)
    if (t.Bit == bit) return t.Services[service];
  return false;
}

// Joins the names with commas: 0x21 gives "Logistics Wizard, Engineer", and 0 gives an empty text.
std::string GetTraitList(int mask) {
  std::string out;
  for (const auto& t : kLeaderTraits)
    if (mask & t.Bit) out += (out.empty() ? "" : ", ") + std::string(t.Name);
  return out;
}

// The ids are in column 1 and come in blocks of 2000; block 1 covers 2000 to 3999.
TLeaders::TLeaders(vcl::TComponent* owner)
    : TCountryTables(owner, "db\\leaders\\", "db\\leaders\\leaders_%s.csv", 1, 2000) {}

// The headings carry no tag here, so it comes from the country cell of the first row that is no
// comment and has an id. A table without such a row is listed under an empty tag.
std::string TLeaders::TagOfTable(const TCsvComponent* table) const {
  for (int r = 0; r < table->GetInt(1); ++r) {
    const TCsvObject* row = table->GetObjectA(r);
    if (row && !row->IsComment && !row->GetCell(1).empty()) return row->GetCell(2);
  }
  return std::string();
}

// Adds a leader with default values, or returns null for an invalid tag or when the ids run out.
// The trait mask is stored as given, without a check against the service; GetLeaderTraitMask gives
// the bits that fit one.
TCsvObject* TLeaders::CreateLeader(const std::string& tag, int service, int traits) {
  SIdRange* range = CountryRange(tag, kLeaderColumns, false);
  if (!range) return nullptr;
  range->PlaceBlock(Countries);
  const int id = range->NextId();
  if (id < 0) return nullptr;
  TCsvComponent* table = range->Table;
  TCsvObject* row = table->GetObjectA(table->Add(table->GetInt(0)));
  row->SetCell(17, "x");
  row->SetCell(0, vcl::Format("New leader # %d", id));
  row->SetCellInt(1, id);
  // The tag must be in the row itself, because TagOfTable reads it from there on the next load.
  row->SetCell(2, Upper(tag));
  row->SetCell(14, "unknown");
  // Columns 3 to 6 run from rank 3 up to rank 0, so these years give the lowest rank from 1930 and
  // the higher ones from 1990.
  row->SetCellInt(3, 1930);
  row->SetCellInt(4, 1990);
  row->SetCellInt(5, 1990);
  row->SetCellInt(6, 1990);
  row->SetCellInt(7, 3);
  row->SetCellInt(8, 5);
  row->SetCellInt(9, traits);
  row->SetCellInt(10, 1);
  row->SetCellInt(11, 0);
  row->SetCellInt(12, 5);
  // The clamp keeps the stored number within the service tables: 7 becomes 2, and -1 becomes 0.
  row->SetCellInt(13, std::clamp(service, 0, 2));
  row->SetCellInt(15, 1930);
  row->SetCellInt(16, 1990);
  return row;
}
