/*
 * Loads a scenario from its main file and the files it includes, and sorts the contents into
 * separate holders: tagged countries into id ranges with their own documents, provinces into
 * ProvinceDoc, other objects of the includes into the main document. Reload drives this, calling
 * Separate for each document, and ends with RebuildTreaties, whose lists only point at objects
 * inside the main document. MergeObject joins repeated definitions of a province or relation. The
 * id methods find a range through the document an object lives in, and see that it has a block
 * before they number anything.
 */
#include "Scenario.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include "EditorDates.h"
#include "NameTables.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kBuildingKeys[] = {"infra",      "ic",        "anti_air",   "radar_station", "landfort",
                                     "coastalfort", "air_base", "naval_base", "rocket_test",   "nuclear_reactor",
                                     nullptr};

// The global id range sits in Countries under this key, so the count from GetInt(0) includes it
// and loops over the countries meet it too.
const char kGlobalKey[] = "---";

bool KeyIs(const std::string& key, const char* name) { return vcl::SameTextAscii(key, name); }

vcl::TStringList* NewList(bool sorted) {
  auto* list = new vcl::TStringList;
  list->Sorted = sorted;
  list->Duplicates = vcl::dupAccept;
  return list;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A file that ends inside a block lost its end: what follows the cut is missing.
void RefuseCutFile(const TTxtComponent& document) {
  if (document.OpenBlocksAtEnd > 0)
    throw vcl::EListError(vcl::Format("The file %s ends inside a block", document.FileName.c_str()));
}

// The folder part of a path, up to and including its last separator.
std::string FolderPart(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1]) || path[i - 1] == ':') return path.substr(0, i);
  return std::string();
}

std::string FilePart(const std::string& path) { return path.substr(FolderPart(path).size()); }

// Digits only, within an int.
bool IsProvinceNumber(const std::string& id) {
  int value = 0;
  const char* end = id.data() + id.size();
  // from_chars would accept a leading minus sign, so the first character is tested apart.
  if (id.empty() || id[0] < '0' || id[0] > '9') return false;
  const auto [at, error] = std::from_chars(id.data(), end, value);
  return error == std::errc() && at == end;
}

// The line, from 1, of a byte offset into a file's text; 0 for a node the program made.
int SourceLine(const std::string& source, int64_t offset) {
  if (offset < 0 || static_cast<uint64_t>(offset) > source.size()) return 0;
  return 1 + static_cast<int>(std::count(source.begin(), source.begin() + offset, '\n'));
}

}  // namespace

// GER with ENG and ENG with GER both give ENG-GER, so the order in which a treaty names its sides
// does not matter.
std::string TreatyPairKey(const std::string& tagA, const std::string& tagB) {
  const std::string a = UpperAscii(tagA);
  const std::string b = UpperAscii(tagB);
  return a.compare(b) <= 0 ? a + "-" + b : b + "-" + a;
}

// Accepts an empty name, or a relative path with no part that is exactly two dots: a\..\b is
// refused, ..b is not. A colon anywhere is refused, which rules out drive letters.
bool IsDataFolderName(const std::string& name) {
  if (name.empty()) return true;
  if (IsSeparator(name[0]) || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// Folds source into target. Objects and lists may move over, while values are copied and stay
// behind, so the caller still has to dispose of source.
void MergeObject(TTxtObject* target, TTxtObject* source) {
  if (!target || !source) return;
  // The index stays put when an item moves to target, as the next one slides into its place.
  for (int i = 0; i < source->GetInt(0);) {
    TTxtItem* item = source->GetItem(i);
    const std::string key = source->GetItemKey(i);
    if (!item) {
      ++i;
      continue;
    }
    // A bare building value is added to what target has: 2 there and 3 here make 5. Where target
    // holds the building as an object, size and current_size each grow by the amount if present.
    // If nothing could be summed, the value is taken over below like any other.
    if (TableIndex(kBuildingKeys, key) >= 0) {
      if (auto* value = source->GetItemValue(i)) {
        bool summed = false;
        if (TTxtValue* own = target->FindValueKey(key, 0)) {
          own->SetInt(1, own->GetInt(1) + value->GetInt(1));
          summed = true;
        } else if (TTxtObject* building = target->FindObjectKey(key, 0)) {
          for (const char* part : {"size", "current_size"})
            if (TTxtValue* size = building->FindValueKey(part, 0)) {
              size->SetInt(1, size->GetInt(1) + value->GetInt(1));
              summed = true;
            }
        }
        if (summed) {
          ++i;
          continue;
        }
      } else if (auto* building = source->GetItemObject(i)) {
        // A building given with its sizes replaces whatever stood for it before.
        if (building->HasKey("size") || building->HasKey("current_size")) target->DeleteKey(key, 0);
      }
    }
    if (auto* value = source->GetItemValue(i)) {
      // A later value wins, but comments gather: those of source join the ones target already has.
      TTxtValue* own = target->FindValueKey(key, 0);
      if (!own) own = target->GetItemValue(target->AddValue(key, value->Value, value->WasQuoted));
      own->Value = value->Value;
      own->WasQuoted = value->WasQuoted;
      if (value->Comments) own->AppendComments(value->Comments);
      if (!value->LineComment.empty()) {
        if (own->LineComment.empty()) own->LineComment = value->LineComment;
        else own->AddComment(value->LineComment);
      }
      ++i;
    } else if (auto* obj = source->GetItemObject(i)) {
      if (TTxtObject* own = target->FindObjectKey(key, 0)) {
        MergeObject(own, obj);
        ++i;
      } else {
        target->AddItem(key, obj);  // leaves source
      }
    } else if (auto* list = source->GetItemList(i)) {
      // A later list replaces the earlier one in its place, as a later value does; both leave source.
      const int own = target->IndexOfKey(key, 0);
      if (target->GetItemList(own)) target->SetItem(own, list, false);
      else target->AddItem(key, list);
    } else {
      ++i;
    }
  }
}

// ---------------------------------------------------------------- life and load

TScenario::TScenario(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      MainDoc(new TTxtComponent(this)),
      ProvinceDoc(new TTxtComponent(this)),
      Pacts(NewList(true)),
      Trades(NewList(true)),
      Alliances(NewList(false)),
      Countries(NewList(true)),
      Includes(NewList(false)),
      ProvinceIndex(NewList(true)) {}

TScenario::~TScenario() {
  Clear();
  for (vcl::TStringList* list : {Pacts, Trades, Alliances, Countries, Includes, ProvinceIndex}) delete list;
  delete MainDoc;
  delete ProvinceDoc;
}

// The ranges and include documents are deleted by hand before their lists are emptied. Treaties,
// alliances and provinces are only pointed at here and go with MainDoc and ProvinceDoc.
void TScenario::Clear() {
  for (int i = 0; i < Countries->Count(); ++i) delete Countries->GetObject(i);
  for (int i = 0; i < Includes->Count(); ++i) delete Includes->GetObject(i);
  for (vcl::TStringList* list : {Pacts, Trades, Alliances, Countries, Includes, ProvinceIndex}) list->Clear();
  partedIncludes_.clear();
  ProvinceDoc->Clear();
  MainDoc->Clear();
  LastTag.clear();
  LastCountry = nullptr;
}

int TScenario::Load(const std::string& root, const std::string& file) {
  RootFolder = root.empty() ? "." : root;
  if (RootFolder.back() != '\\') RootFolder += '\\';
  ScenarioName = file;
  return Reload();
}

int TScenario::Reload() {
  // Stays set if anything below throws, and is cleared only once the load is complete.
  loadFailed_ = true;
  Clear();
  IncludeFolder.clear();
  const std::string scenarios = RootFolder + "scenarios\\";
  const std::string candidates[] = {scenarios + ScenarioName,
                                    scenarios + ScenarioName + ".kqg",
                                    scenarios + "save games\\" + ScenarioName,
                                    scenarios + "save games\\" + ScenarioName + ".kqg",
                                    ScenarioName,
                                    ScenarioName + ".kqg"};
  bool found = false;
  // The first candidate that opens wins; only a failure to open moves on to the next, and any
  // other error ends the load.
  for (const std::string& path : candidates) {
    try {
      MainDoc->Load(path);
      found = true;
      break;
    } catch (const vcl::EFOpenError&) {
    }
  }
  if (!found) throw vcl::EFOpenError("Unable to locate scenario file " + ScenarioName);
  RefuseCutFile(*MainDoc);

  if (MainDoc->FindObjectKey("globaldata")) Countries->AddObject(kGlobalKey, new SScenIdRange(MainDoc));
  Separate(MainDoc, "");

  TTxtObject* root = MainDoc->GetRoot();
  // Separate may append objects to this root during the loop; they are not include values and are
  // stepped over. Include values inside an included file stay in that document and are not
  // followed.
  for (int i = 0; i < root->GetInt(0);) {
    TTxtValue* include = root->AsValueKey(i, "include");
    if (!include) {
      ++i;
      continue;
    }
    std::string name = include->Value;
    for (char& c : name)
      if (c == '/') c = '\\';
    // An include read from a file is looked for in the data folder only.
    if (!IsDataFolderName(name))
      throw vcl::EFOpenError(vcl::Format("Cannot open file \"%s\". It lies outside the data folder", name.c_str()));
    auto document = std::make_unique<TTxtComponent>(nullptr);
    try {
      document->Load(RootFolder + name);
    } catch (const vcl::EFOpenError&) {
      document->Load(name);
    }
    RefuseCutFile(*document);
    const int items = document->GetRoot()->GetInt(0);
    if (Separate(document.get(), name) && IncludeFolder.empty()) IncludeFolder = FolderPart(name);
    // An include left empty is freed at the end of this pass. One that gave up some of its items
    // but not all is noted in partedIncludes_, before release gives the pointer away.
    if (document->GetRoot()->GetInt(0) > 0) {
      if (document->GetRoot()->GetInt(0) < items) partedIncludes_.insert(document.get());
      Includes->AddObject(name, document.release());
    }
    root->DeleteItem(i);
  }
  // Comes last because globaldata itself may have arrived from an include.
  RebuildTreaties();
  loadFailed_ = false;
  return 0;
}

// Takes the tagged countries and the provinces out of a document and, unless it is the main one,
// moves its other objects there. Returns whether a country was taken. A country without a tag
// stays where it is, and so do plain values and lists.
bool TScenario::Separate(TTxtComponent* document, const std::string& name) {
  TTxtObject* root = document->GetRoot();
  bool taken = false;
  for (int i = 0; i < root->GetInt(0);) {
    TTxtObject* obj = root->GetItemObject(i);
    const std::string key = root->GetItemKey(i);
    if (obj && KeyIs(key, "country")) {
      const std::string tag = obj->GetValue("tag", 0);
      if (tag.empty()) {
        ++i;
        continue;
      }
      // Only the first country taken from a file carries its name; further ones get an empty
      // include name.
      const std::string includeName = taken ? std::string() : FilePart(name);
      obj->ClearComments();
      MergeRelations(obj);
      // A tag met again goes after the earlier ones (a sorted insert would put it before them),
      // so that a save and a reload keep their order.
      int at = 0;
      Countries->Find(tag, at);
      while (at < Countries->Count() && vcl::AnsiSameText(Countries->Get(at), tag)) ++at;
      Countries->InsertObject(at, tag, new SScenIdRange(obj, includeName));
      taken = true;
    } else if (obj && KeyIs(key, "province")) {
      MergeProvince(obj);
    } else if (obj && document != MainDoc) {
      MainDoc->GetRoot()->AddItem(key, obj);
    } else {
      ++i;
    }
  }
  return taken;
}

// Takes over the object: unless this throws, the province has been deleted or moved to ProvinceDoc
// on return. Separate depends on that, as it does not step past the entry.
void TScenario::MergeProvince(TTxtObject* object) {
  const std::string id = object->GetValue("id", 0);
  if (id.empty()) {
    delete object;
    return;
  }
  // Provinces are found and saved by their number: another id could never be saved back.
  if (!IsProvinceNumber(id)) {
    const TTxtComponent* document = object->GetOwner();
    const TTxtValue* value = object->FindValueKey("id", 0);
    throw vcl::EListError(vcl::Format("Province id %s is not a number in %s, line %d", id.c_str(),
                                      document ? document->FileName.c_str() : "",
                                      document ? SourceLine(document->Source, value->SourceStart) : 0));
  }
  // The same text FindProvince builds: number 12 becomes two blanks and 12.
  const std::string key = vcl::Format("%4s", id.c_str());
  int at = 0;
  if (ProvinceIndex->Find(key, at)) {
    MergeObject(static_cast<TTxtObject*>(ProvinceIndex->GetObject(at)), object);
    delete object;
    return;
  }
  ProvinceDoc->GetRoot()->AddItem("province", object);
  ProvinceIndex->AddObject(key, object);
}

// ---------------------------------------------------------------- access

TTxtObject* TScenario::GetRoot() const { return MainDoc ? MainDoc->GetRoot() : nullptr; }

TTxtObject* TScenario::GetHeader() const { return MainDoc ? MainDoc->FindObjectKey("header") : nullptr; }

TTxtObject* TScenario::GetGlobalData() const { return MainDoc ? MainDoc->FindObjectKey("globaldata") : nullptr; }

std::string TScenario::GetString(int i) const {
  if (i == 0) return IncludeFolder;
  if (i == 1) return ScenarioName;
  return std::string();
}

int TScenario::GetInt(int i) const {
  switch (i) {
    case 0:
      return Countries->Count();
    case 1:
      return ProvinceDoc->GetRoot()->GetInt(0);
    case 2:
      return Pacts->Count();
    case 3:
      return Trades->Count();
    case 4:
      return LineWidth;
    case 5: {
      const TTxtObject* global = GetGlobalData();
      // No globaldata gives 0 days, while globaldata that lacks either date gives -1.
      if (!global) return 0;
      const TTxtObject* start = global->FindObjectKey("startdate", 0);
      const TTxtObject* end = global->FindObjectKey("enddate", 0);
      if (!start || !end) return -1;
      return ::CalcDays(start, end);
    }
    case 6:
      return Alliances->Count();
    default:
      return 0;
  }
}

void TScenario::SetInt(int i, int v) {
  // Values out of range are ignored rather than clamped: a width of 79 or a negative day count
  // changes nothing.
  if (i == 4 && v >= 80) {
    LineWidth = v;
  } else if (i == 5 && v >= 0) {
    if (TTxtObject* global = GetGlobalData())
      ::OffsetDate(global->FindObjectKey("startdate", 0), v, global->GetObjectKey("enddate"), false);
  }
}

TTxtObject* TScenario::ObjectAt(const vcl::TStringList* list, int i) {
  if (i < 0 || i >= list->Count()) return nullptr;
  return static_cast<TTxtObject*>(list->GetObject(i));
}

SScenIdRange* TScenario::RangeAt(int i) const {
  if (i < 0 || i >= Countries->Count()) return nullptr;
  return static_cast<SScenIdRange*>(Countries->GetObject(i));
}

std::string TScenario::GetTag(int i) const {
  return i >= 0 && i < Countries->Count() ? Countries->Get(i) : std::string();
}

int TScenario::IndexOfCountryTag(const std::string& tag) const { return Countries->IndexOf(tag); }

TTxtComponent* TScenario::GetCountryComponent(int i) const {
  const SScenIdRange* range = RangeAt(i);
  return range ? range->Document : nullptr;
}

// The country is the first item of its range's own document. For the global entry this looks at
// the main document instead, so callers need to check the name of what comes back.
TTxtObject* TScenario::GetCountry(int i) const {
  const TTxtComponent* document = GetCountryComponent(i);
  return document ? document->GetRoot()->GetItemObject(0) : nullptr;
}

std::string TScenario::GetInclude(int i) const {
  const SScenIdRange* range = RangeAt(i);
  return range ? range->IncludeName : std::string();
}

void TScenario::SetInclude(int i, const std::string& name) {
  if (SScenIdRange* range = RangeAt(i)) range->IncludeName = name;
}

// The numbers match the first three places of Alliances as RebuildTreaties fills them; the entries
// after those are local.
std::string TScenario::GetAllianceType(int i) {
  switch (i) {
    case 0:
      return "The allies";
    case 1:
      return "The axis";
    case 2:
      return "Comintern";
    default:
      return "Local alliance";
  }
}

TTxtObject* TScenario::FindCountryTag(const std::string& tag) {
  if (tag == LastTag) return LastCountry;
  int i = Countries->IndexOf(tag);
  // An unknown tag gets an index past the end, for which GetCountry returns null, and that miss is
  // remembered like a hit.
  if (i < 0) i = Countries->Count();
  LastCountry = GetCountry(i);
  LastTag = tag;
  return LastCountry;
}

TTxtObject* TScenario::FindProvince(int id) const {
  int at = 0;
  return ProvinceIndex->Find(vcl::Format("%4d", id), at) ? ObjectAt(ProvinceIndex, at) : nullptr;
}

// ---------------------------------------------------------------- ids

TTxtObject* TScenario::GenerateId(TTxtObject* object, TTxtObject* container) {
  if (!object) return nullptr;
  // Without a container the nearest enclosing country is used, so the object must already hang in
  // its tree.
  if (!container)
    for (TTxtObject* up = object->GetParent(); up && !container; up = up->GetParent())
      if (KeyIs(up->Name, "country")) container = up;
  SScenIdRange* range = FindIdRange(Countries, container);
  if (!range) return nullptr;
  // With false a block the country has is kept; this only supplies one where none is claimed,
  // without which NewIdFor would return -1.
  range->AssignBlock(Countries, false);
  range->NewIdFor(object);
  return object->FindObjectKey("id", 0);
}

// Frees the id in the range's list only; the object keeps its id node. Without a container, call
// it before the object is taken out of its country, or there is no parent left to climb.
void TScenario::DeleteId(const TTxtObject* object, TTxtObject* container) {
  if (!object) return;
  if (!container)
    for (TTxtObject* up = object->GetParent(); up && !container; up = up->GetParent())
      if (KeyIs(up->Name, "country")) container = up;
  if (SScenIdRange* range = FindIdRange(Countries, container)) range->RemoveId(object);
}

void TScenario::RegenerateIds(TTxtObject* container) {
  if (!container) container = GetGlobalData();
  if (SScenIdRange* range = FindIdRange(Countries, container)) {
    // A country whose first block is covered by another range moves to a free one before it is
    // renumbered, so the new ids take types from the new block.
    range->AssignBlock(Countries, true);
    range->Regenerate();
  }
}

// ---------------------------------------------------------------- diplomacy indexes

void TScenario::RebuildTreaties() {
  Pacts->Clear();
  Trades->Clear();
  Alliances->Clear();
  // Three places are reserved for the blocs even when the scenario has none, so PutObject below
  // has fixed positions and local alliances follow from 3.
  for (const char* bloc : {"allies", "axis", "comintern"}) Alliances->Add(bloc);
  const TTxtObject* global = GetGlobalData();
  if (!global) return;
  for (int i = 0; i < global->GetInt(0); ++i) {
    TTxtObject* obj = global->GetItemObject(i);
    if (!obj) continue;
    const std::string key = global->GetItemKey(i);
    if (KeyIs(key, "treaty")) {
      const int slot = TreatySlot(obj);
      if (slot < 0) continue;
      const std::string pair = TreatyPairKey(obj->GetValue("country", 0), obj->GetValue("country", 1));
      (slot == 2 ? Pacts : Trades)->AddObject(pair, obj);
    } else if (KeyIs(key, "allies")) {
      Alliances->PutObject(0, obj);
    } else if (KeyIs(key, "axis")) {
      Alliances->PutObject(1, obj);
    } else if (KeyIs(key, "comintern")) {
      Alliances->PutObject(2, obj);
    } else if (KeyIs(key, "alliance")) {
      Alliances->AddObject("alliance", obj);
    }
  }
}

// Joins repeated relation entries for one tag into the first of them; entries without a tag are
// left alone.
void TScenario::MergeRelations(TTxtObject* country) {
  TTxtObject* diplomacy = country ? country->FindObjectKey("diplomacy", 0) : nullptr;
  if (!diplomacy) return;
  for (int i = 0; i < diplomacy->GetInt(0); ++i) {
    TTxtObject* relation = diplomacy->AsObjectKey(i, "relation");
    const std::string tag = relation ? relation->GetValue("tag", 0) : std::string();
    if (tag.empty()) continue;
    // Counts down so that deleting k does not shift the entries still to be looked at.
    for (int k = diplomacy->GetInt(0) - 1; k > i; --k) {
      TTxtObject* later = diplomacy->AsObjectKey(k, "relation");
      if (!later || !vcl::SameTextAscii(later->GetValue("tag", 0), tag)) continue;
      MergeObject(relation, later);
      diplomacy->DeleteItem(k);
    }
  }
}
