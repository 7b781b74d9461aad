/*
 * Checks the loaded ministers, leaders, tech teams, technologies and unit models and writes each
 * finding as a log line. A check runs between BeginRun and EndRun, and Run empties the working
 * lists if it throws. usedIds_ spans a whole run and keeps the row or text object that first used
 * an Id, while countryKeys_ starts again with each minister or leader table. The models belong to
 * others: watch_ reports when one is freed, and its pointer here becomes null. SetRootDir and
 * SetModels supply the picture root and the tables that the checks read.
 */
#include "forms/CheckViewer.h"

#include <algorithm>
#include <cstdint>

#include "CsvComponent.h"
#include "TechEffects.h"
#include "TxtComponent.h"
#include "TxtItem.h"
#include "UnitClasses.h"
#include "vcl/Bitmap.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Relative to rootDir_. Each ends in a backslash because TestPicture joins folder and name with
// nothing between them.
constexpr const char* kPicsFolder = "gfx\\interface\\pics\\";
constexpr const char* kTechFolder = "gfx\\interface\\tech\\";
constexpr const char* kModelsFolder = "gfx\\interface\\models\\";

// Chart limits of a button's top left corner.
constexpr int kChartMaxX = 547;
constexpr int kTechMaxY = 351;
constexpr int kSecretWeaponMaxY = 343;

// Both years count, so CheckTeamTable gets 1949 - 1936 + 1 = 14 yearly slots. A leader or team
// must start by 1948 and end no earlier than 1936.
constexpr int kFirstYear = 1936;
constexpr int kLastYear = 1949;

// Unit classes whose first model may stand without a technology: militia and the nuclear submarine.
constexpr int kMilitiaClass = 11;
constexpr int kNuclearSubmarineClass = 29;

// Cuts at the last slash of either kind; a path without one comes back whole.
std::string WithoutFolder(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Gives an empty name for a null item or one without an owner document, so log lines can be built
// without testing first.
std::string DocumentFile(const TTxtItem* item) {
  const TTxtComponent* doc = item ? item->GetOwner() : nullptr;
  return doc ? doc->FileName : std::string();
}

// The null test has to come first, as the other two read the row. Rows skipped here take no part
// in counts or duplicate tests.
bool SkippedRow(const TCsvObject* row, int idColumn) {
  return !row || row->IsComment || row->GetCell(idColumn).empty();
}

// Shows the bits in decimal and hex: 20 becomes "20 (0x00000014)".
std::string Code(uint32_t bits) { return vcl::Format("%u (0x%08X)", bits, bits); }

}  // namespace

TCheckViewer::TCheckViewer(TCheckView* view)
    : TCheckLog(view),
      view_(view), watch_([this](vcl::TComponent* model) { ModelFreed(model); }) {
  // Find searches a sorted list, and dupIgnore drops a second entry with the same text, so the
  // object of the first user stays. CheckMinisterTable relies on this where it adds a key without
  // a Find.
  usedIds_.Sorted = true;
  usedIds_.Duplicates = vcl::dupIgnore;
  countryKeys_.Sorted = true;
  countryKeys_.Duplicates = vcl::dupIgnore;
}

TCheckViewer::~TCheckViewer() {
  // The casts give the braced list one element type. A null second argument ends the watch on each
  // model, so that a model freed later does not call back into a destroyed viewer.
  for (vcl::TComponent* model : {static_cast<vcl::TComponent*>(tech_), static_cast<vcl::TComponent*>(units_),
                                 static_cast<vcl::TComponent*>(ministers_), static_cast<vcl::TComponent*>(leaders_),
                                 static_cast<vcl::TComponent*>(techTeams_), static_cast<vcl::TComponent*>(world_)})
    watch_.Watch(model, nullptr);
}

void TCheckViewer::SetRootDir(const std::string& dir) {
  rootDir_ = dir.empty() ? std::string(".") : dir;
  // The empty case has been replaced above, so back() has a character to read. An empty dir ends
  // up as ".\".
  if (rootDir_.back() != '\\') rootDir_ += '\\';
}

void TCheckViewer::SetModels(TTech* tech, TUnits* units, TMinisters* ministers, TLeaders* leaders,
                             TTechTeams* techTeams, TWorld* world) {
  auto set = [this](auto*& held, auto* model) {
    if (held == model) return;
    // Watch needs the old pointer as well as the new one, so it runs before held is overwritten.
    // Passing null for a model lets go of the one held.
    watch_.Watch(held, model);
    held = model;
  };
  set(tech_, tech);
  set(units_, units);
  set(ministers_, ministers);
  set(leaders_, leaders);
  set(techTeams_, techTeams);
  set(world_, world);
}

void TCheckViewer::ModelFreed(vcl::TComponent* model) {
  // Compares addresses only and doesn't use the dying model. Afterwards a check of that model logs
  // its "not loaded" line, CheckPeople goes through no tags without world_, and CheckUnitClass
  // leaves out the technology test without tech_.
  if (model == tech_) tech_ = nullptr;
  if (model == units_) units_ = nullptr;
  if (model == ministers_) ministers_ = nullptr;
  if (model == leaders_) leaders_ = nullptr;
  if (model == techTeams_) techTeams_ = nullptr;
  if (model == world_) world_ = nullptr;
}

// ---------------------------------------------------------------- log

void TCheckViewer::LogItemId(const std::string& subject, const std::string& id, const std::string& text) {
  LogLine(vcl::Format("%s : Id = %s, %s", subject.c_str(), id.c_str(), text.c_str()));
}

// ---------------------------------------------------------------- run frame

void TCheckViewer::Run(void (TCheckViewer::*check)()) {
  THourGlass wait;
  try {
    (this->*check)();
  } catch (...) {
    // The run ends where it failed; the next one starts clean.
    usedIds_.Clear();
    countryKeys_.Clear();
    // Passes the same exception on to the caller. EndRun was not completed, so the log has a start
    // line without its finish line.
    throw;
  }
}

// Returns false when there is no model, and the caller must then return without EndRun: the log
// shows the start and the "not loaded" line but no finish. The pointer is tested for null and not
// used otherwise.
bool TCheckViewer::BeginRun(const TRunTexts& texts, const void* model) {
  LogEvent(texts.start);
  if (!model) {
    view_->AppendLine(texts.notLoaded);
    return false;
  }
  // One clearing per run, not per table, lets an Id used by two nations or in two files show up as
  // a duplicate.
  usedIds_.Clear();
  return true;
}

void TCheckViewer::EndRun(const TRunTexts& texts) {
  LogEvent(texts.finish);
  usedIds_.Clear();
  countryKeys_.Clear();
}

TCheckViewer::TPictureResult TCheckViewer::TestPicture(const std::string& folder, const std::string& name,
                                                       int width, int height) const {
  // Comes first so that no file is opened while photo checks are switched off.
  if (!view_->CheckPhotos()) return prNotTested;
  // A picture name is a file of its folder, never a way out of it.
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\0') != std::string::npos)
    return prMissing;
  std::string head;
  uint64_t size = 0;
  try {
    // Reads only the first bytes; size receives the file's full length for the header test below.
    // With root ".\", the pictures folder and name "12" the path is ".\gfx\interface\pics\12.bmp".
    // A failed open means missing, while other exceptions end the whole run through Run.
    head = vcl::FileSystem().ReadHead(rootDir_ + folder + name + ".bmp", vcl::kBitmapHeadBytes, size);
  } catch (const vcl::EFOpenError&) {
    return prMissing;
  }
  vcl::TBitmapInfo info;
  // A file whose header can't be read as a bitmap is reported in the same way as an absent one.
  if (!vcl::ReadBitmapHeader(head, size, info)) return prMissing;
  return info.Width == width && info.Height == height ? prGood : prWrongSize;
}

// ---------------------------------------------------------------- people

void TCheckViewer::CheckPeople(const TRunTexts& texts, const void* model, const char* noTable,
                               const std::function<TCsvComponent*(const std::string&)>& find,
                               void (TCheckViewer::*checkTable)(const std::string&, TCsvComponent*)) {
  // The shared frame of the three people checks: find fetches a nation's table and checkTable
  // examines it. BeginRun must come before the first find, because the callers' lambdas use the
  // model without a null test.
  if (!BeginRun(texts, model)) return;
  // The world supplies the nation tags. Without it no table is visited and just the start and
  // finish lines are logged.
  for (int i = 0; world_ && i < world_->GetInt(0); ++i) {
    const std::string tag = world_->GetTag(i);
    if (TCsvComponent* table = find(tag))
      (this->*checkTable)(tag, table);
    else if (!world_->IsIgnoreTag(tag))
      LogItem(tag, noTable);
  }
  EndRun(texts);
}

void TCheckViewer::CheckId(const std::string& tag, const std::string& id, int number, TCsvObject* row,
                           const std::function<std::string(const TCsvObject*)>& owner) {
  // An Id of zero or less is logged and not recorded, so several such rows give several "Invalid"
  // lines but no duplicates.
  if (number <= 0) {
    LogItem(tag, "Invalid Id used: " + id);
    return;
  }
  int index = 0;
  // The list compares the Id's text, not its number. After a duplicate the first row keeps the
  // entry, so a third use is also reported against the first. The owner callback turns that first
  // row into a nation tag.
  if (usedIds_.Find(id, index))
    LogItemId(tag, id, "Duplicate with nation tag " + owner(static_cast<const TCsvObject*>(usedIds_.GetObject(index))));
  else
    usedIds_.AddObject(id, row);
}

void TCheckViewer::CheckPersonPhoto(const std::string& tag, const std::string& id, const std::string& picture,
                                    const char* noPhoto, int width, int height) {
  // Tested before TestPicture, so a row without a picture is reported even when photo files aren't
  // checked.
  if (picture.empty()) {
    LogItemId(tag, id, noPhoto);
    return;
  }
  switch (TestPicture(kPicsFolder, picture, width, height)) {
    case prMissing:
      LogItemId(tag, id, "Bitmap file for photo Id " + picture + " missing");
      break;
    case prWrongSize:
      LogItemId(tag, id, vcl::Format("Bitmap file for photo Id %s is not %dx%d pixels", picture.c_str(), width, height));
      break;
    // A good picture and an untested one both stay silent.
    default:
      break;
  }
}

void TCheckViewer::CheckMinisters() {
  TMinisters* ministers = ministers_;
  CheckPeople({"Start checking minister database", "No ministers loaded", "Finished checking minister database"},
              ministers, "No ministers defined",
              [ministers](const std::string& tag) { return ministers->FindCountryMinisters(tag); },
              &TCheckViewer::CheckMinisterTable);
}

void TCheckViewer::CheckMinisterTable(const std::string& tag, TCsvComponent* table) {
  // Column positions in a minister row. cLoyalty is listed only to keep the positions after it
  // right.
  enum { cId, cPost, cName, cPool, cIdeology, cPersonality, cLoyalty, cPicture };
  countryKeys_.Clear();
  // One bit per cabinet post filled in the ruling cabinet. A row for post 3 sets bit 3, value 8; a
  // second one finds the bit set and is logged as a duplicate.
  int posts = 0;
  // The nation tag heading the file of the row that first used an Id.
  auto owner = [](const TCsvObject* first) { return first && first->Owner ? first->Owner->GetColName(0) : std::string(); };
  for (int r = 0; r < table->GetInt(1); ++r) {
    TCsvObject* row = table->GetObjectA(r);
    if (SkippedRow(row, cId)) continue;
    const std::string id = row->GetCell(cId);
    CheckId(tag, id, row->GetCellInt(cId), row, owner);
    CheckPersonPhoto(tag, id, row->GetCell(cPicture), "No minister photo specified", 36, 50);
    const std::string postText = row->GetCell(cPost);
    const int post = MinisterFunctionIndex(postText, false);
    if (post < 0) LogItemId(tag, id, "Invalid cabinet post " + postText);
    const std::string name = row->GetCell(cName);
    // Built from the post's index, not the cell's text, so different spellings that lead to the
    // same post give the same key. An unknown post leaves the key empty, and the tests on post
    // below keep it from being used.
    const std::string key = post >= 0 ? MinisterFunction(post, false) + ";" + name : std::string();
    const std::string pool = row->GetCell(cPool);
    // "NA" in the pool column marks a member of the ruling cabinet; other rows hold the year from
    // which a minister is in the pool.
    if (vcl::SameTextAscii(pool, "NA")) {
      if (post >= 0) {
        if (posts & (1 << post))
          LogItemId(tag, id, "Duplicate cabinet post " + postText + " in ruling cabinet");
        else if (post >= 2)
          countryKeys_.AddObject(key, row);
        posts |= 1 << post;
      }
    } else {
      const int year = row->GetCellInt(cPool);
      // Pool years have two digits, 36 to 48 inclusive. A row with a bad year still goes through
      // the tests that follow.
      if (year < 36 || year > 48) LogItemId(tag, id, "Invalid pool value " + pool);
      // The first two posts, 0 and 1, are left out of the name comparison, so the same name may
      // appear there more than once.
      if (post >= 2) {
        int index = 0;
        if (countryKeys_.Find(key, index))
          LogItemId(tag, id,
                    name + " for cabinet post " + MinisterFunction(post, false) + " is duplicate with Id " +
                        static_cast<const TCsvObject*>(countryKeys_.GetObject(index))->GetCell(cId));
        else
          countryKeys_.AddObject(key, row);
      }
    }
    const std::string personality = row->GetCell(cPersonality);
    // Valid personalities depend on the post. With an unknown post there is nothing to compare
    // with, and that row already has its "Invalid cabinet post" line.
    if (post >= 0 && GetMinisterTraitIndex(post, personality, true) < 0)
      LogItemId(tag, id, "Invalid minister personality: " + personality);
    const std::string ideology = row->GetCell(cIdeology);
    if (GetIdeologyIndex(ideology) < 0) LogItemId(tag, id, "Invalid ideology tag: " + ideology);
  }
  // Ten posts fill bits 0 to 9, which makes 1023. If posts is 1019, only bit 2 is missing and the
  // loop below logs post 2 alone. An empty cabinet gets a single line instead of ten.
  constexpr int kAllPosts = (1 << 10) - 1;
  if (posts == 0) {
    LogItem(tag, "No ruling cabinet defined");
  } else if (posts != kAllPosts) {
    for (int p = 0; p < 10; ++p)
      if (!(posts & (1 << p))) LogItem(tag, "No minister defined for " + MinisterFunction(p, false) + " in ruling cabinet");
  }
}

void TCheckViewer::CheckLeaders() {
  TLeaders* leaders = leaders_;
  CheckPeople({"Start checking leader database", "No leaders loaded", "Finished checking leader database"}, leaders,
              "No leaders defined", [leaders](const std::string& tag) { return leaders->FindCountryLeaders(tag); },
              &TCheckViewer::CheckLeaderTable);
}

void TCheckViewer::CheckLeaderTable(const std::string& tag, TCsvComponent* table) {
  // Column positions in a leader row. The four promotion years run from rank 3 down to rank 0,
  // which is also their order in time.
  enum {
    cName, cId, cCountry, cRank3, cRank2, cRank1, cRank0, cIdealRank, cMaxSkill, cTraits, cSkill,
    cExperience, cLoyalty, cType, cPicture, cStart, cEnd
  };
  countryKeys_.Clear();
  int services[3] = {0, 0, 0};
  // A leader row names its nation in a column of its own, so the tag is read from the first row
  // itself and not from its file's heading.
  auto owner = [](const TCsvObject* first) { return first ? first->GetCell(cCountry) : std::string(); };
  for (int r = 0; r < table->GetInt(1); ++r) {
    TCsvObject* row = table->GetObjectA(r);
    if (SkippedRow(row, cId)) continue;
    const std::string id = row->GetCell(cId);
    CheckId(tag, id, row->GetCellInt(cId), row, owner);
    CheckPersonPhoto(tag, id, row->GetCell(cPicture), "No leader photo specified", 36, 50);
    const int service = row->GetCellInt(cType);
    // Must hold before service is used as an index into services or passed to GetLeaderService.
    const bool validService = service >= 0 && service <= 2;
    const std::string name = row->GetCell(cName);
    if (!validService) {
      LogItemId(tag, id, "Invalid military branch type " + row->GetCell(cType));
    } else {
      ++services[service];
      // The branch number is part of the key, so one name may serve in two branches: "0;X" and
      // "1;X" don't clash.
      const std::string key = std::to_string(service) + ";" + name;
      int index = 0;
      if (countryKeys_.Find(key, index))
        LogItemId(tag, id,
                  name + ", military branch " + GetLeaderService(service) + ", is duplicate with Id " +
                      static_cast<const TCsvObject*>(countryKeys_.GetObject(index))->GetCell(cId));
      else
        countryKeys_.AddObject(key, row);
    }
    const int start = row->GetCellInt(cStart);
    const int end = row->GetCellInt(cEnd);
    // The range has to touch 1936 to 1948: 1930 - 1936 passes, 1930 - 1935 ends too early and 1949
    // - 1960 starts too late. Promotion years are examined only when the range is accepted.
    if (start > end || start > kLastYear - 1 || end < kFirstYear) {
      LogItemId(tag, id, vcl::Format("Invalid availibility range: %s - %s", row->GetCell(cStart).c_str(),
                                     row->GetCell(cEnd).c_str()));
    } else {
      const int y3 = row->GetCellInt(cRank3), y2 = row->GetCellInt(cRank2);
      const int y1 = row->GetCellInt(cRank1), y0 = row->GetCellInt(cRank0);
      // Equal years are allowed, and since the years may not fall, testing the first against 1900
      // covers all four. With 1935, 1938, 1938 and 1942 a start in 1936 passes, while a start in
      // 1934 is logged as before the first rank.
      if (y3 > 1900 && y3 <= y2 && y2 <= y1 && y1 <= y0) {
        if (start < y3)
          LogItemId(tag, id, vcl::Format("Leader start year %s defined before maj. general year %s",
                                         row->GetCell(cStart).c_str(), row->GetCell(cRank3).c_str()));
      } else {
        LogItemId(tag, id, vcl::Format("Invalid progression in promotion years: %s - %s - %s - %s",
                                       row->GetCell(cRank3).c_str(), row->GetCell(cRank2).c_str(),
                                       row->GetCell(cRank1).c_str(), row->GetCell(cRank0).c_str()));
      }
    }
    const int idealRank = row->GetCellInt(cIdealRank);
    if (idealRank < 0 || idealRank > 3) LogItemId(tag, id, "Invalid ideal rank " + row->GetCell(cIdealRank));
    const int maxSkill = row->GetCellInt(cMaxSkill);
    const int skill = row->GetCellInt(cSkill);
    // A chain, so a row gets at most one skill line, and the two skills are compared only after
    // both are known to be in range.
    if (maxSkill < 1 || maxSkill > 10)
      LogItemId(tag, id, "Invalid max skill " + row->GetCell(cMaxSkill));
    else if (skill < 0 || skill > 10)
      LogItemId(tag, id, "Invalid starting skill " + row->GetCell(cSkill));
    else if (skill > maxSkill)
      LogItemId(tag, id, vcl::Format("Starting skill %d higher than max skill %d", skill, maxSkill));
    const int traits = row->GetCellInt(cTraits);
    // Zero means no traits to test; a negative value is passed over too, so bit 31 is never set in
    // the loop below.
    if (traits > 0) {
      uint32_t gathered = 0;
      if (validService) {
        // Keeps the bits the branch doesn't allow: traits 6 with an allowed mask of 3 leaves 4.
        // Bits with a description get a line each, and the rest are gathered into one code.
        const uint32_t refused = static_cast<uint32_t>(traits) & ~static_cast<uint32_t>(GetLeaderTraitMask(service));
        for (int bit = 0; bit < 32; ++bit) {
          const uint32_t b = uint32_t{1} << bit;
          if (!(refused & b)) continue;
          const std::string trait = GetLeaderTraitDescr(static_cast<int>(b));
          if (trait.empty())
            gathered |= b;
          else
            LogItemId(tag, id, "Invalid leader trait " + trait + ", code = " + Code(b));
        }
      } else {
        // Without a valid branch the mask for -1 is used, and whatever lies outside it is reported
        // as one code, with no trait named.
        gathered = static_cast<uint32_t>(traits) & ~static_cast<uint32_t>(GetLeaderTraitMask(-1));
      }
      if (gathered) LogItemId(tag, id, "Invalid leader trait codes used: " + Code(gathered));
    }
  }
  // Counts each row with a valid branch, whatever else was logged about it and whichever years it
  // covers.
  if (services[0] < 5) LogItem(tag, "Less than 5 army generals defined");
  if (services[1] < 5) LogItem(tag, "Less than 5 navy admirals defined");
  if (services[2] < 5) LogItem(tag, "Less than 5 air marshalls defined");
}

void TCheckViewer::CheckTeams() {
  TTechTeams* teams = techTeams_;
  CheckPeople({"Start checking tech team database", "No tech teams loaded", "Finished checking tech team database"},
              teams, "No tech teams defined",
              [teams](const std::string& tag) { return teams->FindCountryTeams(tag); }, &TCheckViewer::CheckTeamTable);
}

void TCheckViewer::CheckTeamTable(const std::string& tag, TCsvComponent* table) {
  // Specialities fill columns 6 to 37, which makes 32 cells.
  enum { cId, cName, cPicture, cSkill, cStart, cEnd, cFirstSpeciality, cLastSpeciality = 37 };
  // Teams available per year, slot 0 for 1936 and slot 13 for 1949.
  int available[kLastYear - kFirstYear + 1] = {};
  auto owner = [](const TCsvObject* first) { return first && first->Owner ? first->Owner->GetColName(0) : std::string(); };
  for (int r = 0; r < table->GetInt(1); ++r) {
    TCsvObject* row = table->GetObjectA(r);
    if (SkippedRow(row, cId)) continue;
    const std::string id = row->GetCell(cId);
    CheckId(tag, id, row->GetCellInt(cId), row, owner);
    CheckPersonPhoto(tag, id, row->GetCell(cPicture), "No team photo specified", 96, 96);
    const int start = row->GetCellInt(cStart);
    const int end = row->GetCellInt(cEnd);
    if (start > end || start > kLastYear - 1 || end < kFirstYear) {
      LogItemId(tag, id, vcl::Format("Invalid availibility range: %s - %s", row->GetCell(cStart).c_str(),
                                     row->GetCell(cEnd).c_str()));
    } else {
      // Cutting the range to the known years keeps the index inside the array: 1930 - 1938 raises
      // slots 0, 1 and 2. A team with a rejected range counts in no year.
      for (int y = std::max(start, kFirstYear); y <= std::min(end, kLastYear); ++y) ++available[y - kFirstYear];
    }
    const int skill = row->GetCellInt(cSkill);
    if (skill < 1 || skill > 9) LogItemId(tag, id, "Invalid skill value " + row->GetCell(cSkill));
    int specialities = 0;
    for (int c = cFirstSpeciality; c <= cLastSpeciality; ++c) {
      const std::string speciality = row->GetCell(c);
      // Empty cells may stand between filled ones, so the scan goes on to the last column. Unknown
      // specialities still count towards the limit of five.
      if (speciality.empty()) continue;
      ++specialities;
      if (ComponentSkillIndex(speciality) < 0) LogItemId(tag, id, "Invalid specialty " + speciality);
    }
    if (specialities > 5) LogItemId(tag, id, "More than 5 specialties defined");
  }
  // If no year reaches three teams, one general line is enough. Otherwise the weak years are
  // listed, each with a leading blank: two teams in 1936 and 1937 and three later end the line
  // with "for 1936 1937".
  const int most = *std::max_element(std::begin(available), std::end(available));
  if (most < 3) {
    LogItem(tag, "Less than 3 tech teams defined");
  } else if (*std::min_element(std::begin(available), std::end(available)) < 3) {
    std::string years;
    for (int y = kFirstYear; y <= kLastYear; ++y)
      if (available[y - kFirstYear] < 3) years += " " + std::to_string(y);
    LogItem(tag, "Less than 3 tech teams defined for" + years);
  }
}

// ---------------------------------------------------------------- technology

void TCheckViewer::CheckTech() {
  static constexpr TRunTexts texts{"Start checking techology database", "No techology loaded",
                                   "Finished checking techology database"};
  // Applications, components and secret weapon events then share one list of used Ids, filled in
  // the order in which they are visited.
  if (!BeginRun(texts, tech_)) return;
  for (int i = 0; i < tech_->GetInt(0); ++i)
    if (TTxtObject* app = tech_->GetTechApp(i)) CheckApplication(app);
  for (int i = 0; i < tech_->GetInt(1); ++i)
    if (TTxtObject* event = tech_->GetSW(i)) CheckSecretWeapon(event);
  EndRun(texts);
}

void TCheckViewer::CheckApplication(TTxtObject* app) {
  const std::string id = app->GetValue("id", 0);
  const std::string file = WithoutFolder(DocumentFile(app));
  int index = 0;
  if (usedIds_.Find(id, index)) {
    const auto* first = static_cast<const TTxtObject*>(usedIds_.GetObject(index));
    LogItemId(file, id, "Duplicate Id with " + first->GetString(0) + " in " + WithoutFolder(DocumentFile(first)));
  } else {
    usedIds_.AddObject(id, app);
  }
  // The picture is named after the Id, so without an Id there is no file to look for.
  if (!id.empty()) {
    switch (TestPicture(kTechFolder, id, 344, 266)) {
      case prMissing:
        LogItemId(file, id, "Bitmap file for tech photo is missing");
        break;
      case prWrongSize:
        LogItemId(file, id, "Bitmap file for tech photo is not 344x266 pixels");
        break;
      default:
        break;
    }
  }
  int components = 0, effects = 0, positions = 0, required = 0, orRequired = 0, names = 0, descriptions = 0,
      years = 0;
  // Each branch asks for a keyword together with a kind of item. A known keyword in the wrong
  // form, such as "required" with a single value in place of a list, matches none of them and ends
  // in the last branch as unsupported usage.
  for (int j = 0; j < app->GetInt(0); ++j) {
    const std::string key = app->GetItemKey(j);
    if (TTxtObject* component = app->AsObjectKey(j, "component")) {
      ++components;
      CheckComponent(component, id, file);
    } else if (TTxtObject* effect = app->AsObjectKey(j, "effects")) {
      ++effects;
      CheckEffects(effect, id, file);
    } else if (TTxtObject* position = app->AsObjectKey(j, "position")) {
      ++positions;
      CheckPosition(position, id, file, kTechMaxY, " puts the tech button (partially) outside the tech chart");
    } else if (TTxtList* list = app->AsListKey(j, "required")) {
      // Entries are looked up in the whole technology model, not in usedIds_, so a list may refer
      // to an application that is checked later.
      ++required;
      for (int k = 0; k < list->GetInt(0); ++k)
        if (!tech_->FindTech(list->GetString(k)))
          LogItemId(file, id, "Required list references unknown tech Id " + list->GetString(k));
    } else if (TTxtList* orList = app->AsListKey(j, "or_required")) {
      ++orRequired;
      for (int k = 0; k < orList->GetInt(0); ++k)
        if (!tech_->FindTech(orList->GetString(k)))
          LogItemId(file, id, "OR_required list references unknown tech Id " + orList->GetString(k));
    } else if (TTxtValue* name = app->AsValueKey(j, "name")) {
      ++names;
      const std::string tag = name->GetString(0);
      if (!tech_->FindNameTag(tag)) LogItemId(file, id, "Name tag not defined: " + tag);
      // Both lookups take the plain tag; "SHORT_" is put in front only for the log line.
      if (!tech_->FindShortNameTag(tag)) LogItemId(file, id, "Short name tag for name not defined: SHORT_" + tag);
    } else if (TTxtValue* desc = app->AsValueKey(j, "desc")) {
      ++descriptions;
      // A description for which GetBool(0) is true is not looked up as a tag. CheckComponent
      // treats names in the same way.
      if (!desc->GetBool(0) && !tech_->FindNameTag(desc->GetString(0)))
        LogItemId(file, id, "Description tag not defined: " + desc->GetString(0));
    } else if (TTxtValue* year = app->AsValueKey(j, "year")) {
      ++years;
      const int value = year->GetInt(0);
      // Years from 1900 to 1949 pass, both ends included.
      if (value < 1900 || value > kLastYear) LogItemId(file, id, "Invalid historical year specified: " + year->GetString(0));
    } else if (app->AsValueKey(j, "id")) {
      // The Id was read above.
    } else {
      LogItemId(file, id, "Unsupported keyword and/or usage encountered: " + key);
    }
  }
  // Exactly five components are expected. Zero is tested first so that it gets its own text and
  // not "less than 5".
  if (components == 0)
    LogItemId(file, id, "Application has no components defined");
  else if (components < 5)
    LogItemId(file, id, "Application has less than 5 components defined");
  else if (components > 5)
    LogItemId(file, id, "Application has more than 5 components defined");
  if (effects == 0)
    LogItemId(file, id, "Application has no effects section defined");
  else if (effects > 1)
    LogItemId(file, id, "Application has more than one effects section defined");
  // Several positions are accepted, unlike the single entries around it; each has already been
  // tested on its own.
  if (positions == 0) LogItemId(file, id, "Application has no display positions defined");
  // Either kind of list is enough. Both may be present, once each.
  if (required == 0 && orRequired == 0) LogItemId(file, id, "Application has no required section defined");
  if (required > 1) LogItemId(file, id, "Application has more than one required section defined");
  if (orRequired > 1) LogItemId(file, id, "Application has more than one OR_required section defined");
  if (names == 0)
    LogItemId(file, id, "Application has no name assigned");
  else if (names > 1)
    LogItemId(file, id, "Application has more than one name assigned");
  if (descriptions == 0)
    LogItemId(file, id, "Application has no description assigned");
  else if (descriptions > 1)
    LogItemId(file, id, "Application has more than one description assigned");
  if (years == 0)
    LogItemId(file, id, "Application has no historical year assigned");
  else if (years > 1)
    LogItemId(file, id, "Application has more than one historical year assigned");
}

void TCheckViewer::CheckComponent(TTxtObject* component, const std::string& appId, const std::string& file) {
  const std::string id = component->GetValue("id", 0);
  int index = 0;
  // The application's Id was recorded before its components, so a component that repeats the Id of
  // its own application is found as well.
  if (usedIds_.Find(id, index)) {
    const auto* first = static_cast<const TTxtObject*>(usedIds_.GetObject(index));
    // Duplicate and name findings are logged under the application's Id; the other findings of
    // this method use the component's own.
    LogItemId(file, appId, "Component Id " + id + " is duplicate with " + first->GetString(0) + " in " + DocumentFile(first));
  } else {
    usedIds_.AddObject(id, component);
  }
  int names = 0, types = 0, difficulties = 0;
  for (int j = 0; j < component->GetInt(0); ++j) {
    const std::string key = component->GetItemKey(j);
    TTxtValue* value = component->GetItemValue(j);
    // Components consist of plain values only, so an object or a list is reported whatever its
    // keyword is.
    if (!value) {
      LogItemId(file, id, "Unsupported keyword and/or usage encountered: " + key);
    } else if (vcl::AnsiSameText(key, "name")) {
      ++names;
      if (!value->GetBool(0) && !tech_->FindNameTag(value->GetString(0)))
        LogItemId(file, appId, "Component name tag not defined: " + value->GetString(0));
    } else if (vcl::AnsiSameText(key, "type")) {
      ++types;
      if (ComponentSkillIndex(value->GetString(0)) < 0)
        LogItemId(file, id, "Invalid component type used: " + value->GetString(0));
    } else if (vcl::AnsiSameText(key, "difficulty")) {
      ++difficulties;
      const int difficulty = value->GetInt(0);
      if (difficulty < 1 || difficulty > 20) LogItemId(file, id, "Invalid difficulty value: " + value->GetString(0));
    } else if (vcl::AnsiSameText(key, "double_time")) {
      // Optional, so it has no counter; if present it must be yes or no.
      if (!vcl::AnsiSameText(value->GetString(0), "yes") && !vcl::AnsiSameText(value->GetString(0), "no"))
        LogItemId(file, id, "Unsupported double_time value: " + value->GetString(0));
    } else if (!vcl::AnsiSameText(key, "id")) {
      LogItemId(file, id, "Unsupported keyword encountered: " + key);
    }
  }
  // Name, type and difficulty are each required exactly once. A value that was found invalid above
  // still counts as present.
  if (difficulties == 0)
    LogItemId(file, id, "Component has no difficulty defined");
  else if (difficulties > 1)
    LogItemId(file, id, "Component has more than one difficulty defined");
  if (types == 0)
    LogItemId(file, id, "Component has no type defined");
  else if (types > 1)
    LogItemId(file, id, "Component has more than one type defined");
  if (names == 0)
    LogItemId(file, id, "Component has no name defined");
  else if (names > 1)
    LogItemId(file, id, "Component has more than one name defined");
}

void TCheckViewer::CheckEffects(TTxtObject* effects, const std::string& id, const std::string& file) {
  for (int j = 0; j < effects->GetInt(0); ++j) {
    // Accepts a "command" that is an object or an empty list and logs everything else. What stands
    // inside a command is not examined here.
    if (effects->AsObjectKey(j, "command")) continue;
    const TTxtList* list = effects->AsListKey(j, "command");
    if (list && list->GetInt(0) == 0) continue;
    LogItemId(file, id, "Effects clause contains unsupported keyword and/or usage: " + effects->GetItemKey(j));
  }
}

void TCheckViewer::CheckPosition(TTxtObject* position, const std::string& id, const std::string& file, int maxY,
                                 const char* outside) {
  int x = 0, y = 0, xs = 0, ys = 0;
  for (int j = 0; j < position->GetInt(0); ++j) {
    const std::string key = position->GetItemKey(j);
    const TTxtValue* value = position->GetItemValue(j);
    if (!value) {
      LogItemId(file, id, "Position clause contains unsupported keyword and/or usage: " + key);
    } else if (vcl::AnsiSameText(key, "x")) {
      x = value->GetInt(0);
      ++xs;
    } else if (vcl::AnsiSameText(key, "y")) {
      y = value->GetInt(0);
      ++ys;
    } else {
      LogItemId(file, id, "Position clause contains unsupported keyword: " + key);
    }
  }
  // Stops before the range test: with a coordinate missing, its variable still holds 0, and with
  // one repeated it holds the last value, so a place on the chart would mean nothing.
  if (xs != 1 || ys != 1) {
    LogItemId(file, id, "Position clause does not contain on x and one y coordinate");
    return;
  }
  // The limits themselves still fit: a tech button at (547, 351) passes, while (548, 10) is logged
  // as "(548 , 10)" followed by the caller's text. Callers pass maxY because secret weapon buttons
  // have a lower limit, 343.
  if (x < 0 || x > kChartMaxX || y < 0 || y > maxY) LogItemId(file, id, vcl::Format("(%d , %d)", x, y) + outside);
}

void TCheckViewer::CheckSecretWeapon(TTxtObject* event) {
  // The prefix is part of the key in usedIds_, so event 5 doesn't clash with technology 5. The
  // same text serves as the Id in the log lines.
  const std::string id = "Event " + event->GetValue("id", 0);
  const std::string file = WithoutFolder(DocumentFile(event));
  int index = 0;
  if (usedIds_.Find(id, index)) {
    const auto* first = static_cast<const TTxtObject*>(usedIds_.GetObject(index));
    LogItemId(file, id, "Duplicate Id with " + first->GetString(0) + " in " + WithoutFolder(DocumentFile(first)));
  } else {
    usedIds_.AddObject(id, event);
  }
  int positions = 0, technologies = 0;
  for (int j = 0; j < event->GetInt(0); ++j) {
    if (TTxtObject* position = event->AsObjectKey(j, "position")) {
      ++positions;
      CheckPosition(position, id, file, kSecretWeaponMaxY,
                    " puts the secret weapon button (partially) outside the tech chart");
    } else if (TTxtValue* technology = event->AsValueKey(j, "technology")) {
      ++technologies;
      if (!tech_->FindTech(technology->GetString(0)))
        LogItemId(file, id, "Secret weapon event references undefined tech Id " + technology->GetString(0));
    } else if (!event->AsValueKey(j, "id")) {
      LogItemId(file, id, "Unsupported keyword and/or usage encountered: " + event->GetItemKey(j));
    }
  }
  // An event needs exactly one position and one technology, whereas an application may have
  // several positions.
  if (positions == 0)
    LogItemId(file, id, "Secret weapon event has no position defined");
  else if (positions > 1)
    LogItemId(file, id, "Secret weapon event has more than one position defined");
  if (technologies == 0)
    LogItemId(file, id, "Secret weapon event has no technology Id defined");
  else if (technologies > 1)
    LogItemId(file, id, "Secret weapon event has more than one technology Id defined");
}

// ---------------------------------------------------------------- unit models

void TCheckViewer::CheckModels() {
  static constexpr TRunTexts texts{"Start checking unit model database", "No unit models loaded",
                                   "Finished checking unit model database"};
  if (!BeginRun(texts, units_)) return;
  for (int c = 0; c < UnitClassCount(msAll); ++c) CheckUnitClass(c);
  EndRun(texts);
}

void TCheckViewer::CheckUnitClass(int c) {
  const TTxtComponent* doc = units_->GetUnitClass(c);
  // A class without a document or root is skipped without a log line.
  if (!doc || !doc->GetRoot()) return;
  const std::string file = WithoutFolder(doc->FileName);
  const bool brigade = IsBrigade(c);
  // Brigade classes are numbered from 1 in picture names, the others by their class index. With c
  // at kModelClassCount + 2 the number is 3, so model 0 uses "ill_bri_3_0".
  const int classNumber = brigade ? c - kModelClassCount + 1 : c;
  const TTxtObject* root = doc->GetRoot();
  // The model number is the position among the "model" items; other items don't advance it. Tag,
  // pictures and technology lookup all depend on it, so it is raised only at the end of the model
  // branch.
  int n = 0;
  for (int j = 0; j < root->GetInt(0); ++j) {
    const std::string key = root->GetItemKey(j);
    if (root->AsObjectKey(j, "model")) {
      const std::string tag = units_->UnitTag(c, n);
      // Model icons are tested for the other classes only; brigades have just the class photo
      // below.
      if (!brigade) {
        switch (TestPicture(kModelsFolder, tag, 44, 44)) {
          case prMissing:
            LogItem(file, "Bitmap file for model icon " + tag + " is missing");
            break;
          case prWrongSize:
            LogItem(file, "Bitmap file for model icon " + tag + " is not 44x44 pixels");
            break;
          default:
            break;
        }
      }
      const std::string picture = vcl::Format(brigade ? "ill_bri_%d_%d" : "ill_div_%d_%d", classNumber, n);
      const char* kind = brigade ? "brigade class photo " : "model class photo ";
      switch (TestPicture(kModelsFolder, picture, brigade ? 96 : 192, brigade ? 56 : 104)) {
        case prMissing:
          // A missing photo is logged for the first model only; later models may do without one.
          // If a later photo does exist, its size is still tested.
          if (n == 0) LogItem(file, "Bitmap file for " + std::string(kind) + picture + " is missing");
          break;
        case prWrongSize:
          LogItem(file, "Bitmap file for " + std::string(kind) + picture +
                            (brigade ? " is not 96x56 pixels" : " is not 192x104 pixels"));
          break;
        default:
          break;
      }
      if (!units_->FindUnitTag(c, n)) LogItemId(file, tag, "Name is missing");
      const bool exempt = n == 0 && (c == kMilitiaClass || c == kNuclearSubmarineClass);
      // The technology model is optional here: without it the test is left out, since every model
      // would seem to lack a technology. The first militia and nuclear submarine models are
      // exempt, but their later ones are not.
      if (tech_ && !exempt && !tech_->FindModelTech(UnitClassName(c, false), std::to_string(n), nullptr))
        LogItemId(file, std::to_string(n), "No tech available to activate this model no.");
      ++n;
    } else if (const TTxtValue* allowed = root->AsValueKey(j, "allowed_brigades")) {
      if (BrigadeClassIndex(allowed->GetString(0), true) < 0)
        LogItem(file, "Invalid brigade class " + allowed->GetString(0) + " used in allowed_brigades");
    } else {
      LogItem(file, "Unsupported keyword and/or usage encountered: " + key);
    }
  }
}

}  // namespace forms
