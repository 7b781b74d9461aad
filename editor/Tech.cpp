/*
 * Loads nine technology tree documents and their name tables, answers questions by id, tag and
 * tree number, and edits trees and names together. Three sorted lookups, for applications, events
 * and tags, hold pointers into those documents, and LastTagRow remembers the last row found. Code
 * that adds or deletes an object or row must therefore update the lookups in the same step, and
 * clearing a document means clearing them too. Trees refer to names by tag text, which FindNameTag
 * resolves. The effect methods refit a command's parameters to its type, and the last part works
 * out which technologies can no longer be reached.
 */
#include "Tech.h"

#include <climits>
#include <cstdint>

#include "NameTables.h"
#include "NumberText.h"
#include "TechEffects.h"
#include "UnitClasses.h"
#include "vcl/SysUtils.h"

namespace {

struct TreeFile {
  const char* ShortName;
  const char* File;
};

// The row number is the tree number used across the class, and kSecretWeapons and kTreeOrder rely
// on it, so rows cannot be reordered. ShortName is built into the tags of the names tables; File
// is the path below the root folder.
const TreeFile kTrees[TTech::kTreeCount] = {
    {"INFANTRY", "db\\tech\\infantry_tech.txt"},
    {"ARMOR", "db\\tech\\armor_tech.txt"},
    {"AIRCRAFT", "db\\tech\\aircraft_tech.txt"},
    {"NAVAL", "db\\tech\\naval_tech.txt"},
    {"INDUSTRY", "db\\tech\\industry_tech.txt"},
    {"SW", "db\\tech\\secret_weapons_tech.txt"},
    {"LD", "db\\tech\\land_doctrines_tech.txt"},
    {"AD", "db\\tech\\air_doctrines_tech.txt"},
    {"ND", "db\\tech\\naval_doctrines_tech.txt"},
};

// Reading, writing and saving go through the trees in this order.
const int kTreeOrder[TTech::kTreeCount] = {0, 1, 2, 3, 4, 5, 6, 8, 7};

constexpr int kSecretWeapons = 5;
const char* const kNamesFile = "config\\tech_names.csv";
const char* const kExpFile = "config\\zuzuziredev.csv";

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && vcl::SameTextAscii(s.substr(0, prefix.size()), prefix);
}

// The number after prefix in tag, commas ignored.
int NumberAfter(const std::string& tag, const std::string& prefix) { return ParseInt(tag.substr(prefix.size())); }

// Application and event ids may occur more than once, so their lists accept duplicates, while a
// tag is listed once. The lists must be sorted for Find to work.
vcl::TStringList* Lookup(vcl::TDuplicates duplicates) {
  auto* list = new vcl::TStringList;
  list->Sorted = true;
  list->Duplicates = duplicates;
  return list;
}

TTxtObject* FoundObject(const vcl::TStringList* lookup, const std::string& key) {
  int index = 0;
  if (key.empty() || !lookup->Find(key, index)) return nullptr;
  return static_cast<TTxtObject*>(lookup->GetObject(index));
}

// Searches by pointer and not by id: with duplicate ids, a search by text could take out the entry
// of another object.
void RemoveObject(vcl::TStringList* lookup, const vcl::TObject* obj) {
  const int i = lookup->IndexOfObject(obj);
  if (i >= 0) lookup->Delete(i);
}

bool Holds(const vcl::TStrings* list, const std::string& s) { return list && list->IndexOf(s) >= 0; }

// Every command object of an application's effects objects.
template <class Fn>
void ForEachCommand(const TTxtObject* app, Fn fn) {
  // An application without effects carries command as an empty list, which is no object and is
  // passed over, so fn does not see the placeholder.
  for (int e = 0; e < app->Items->Count(); ++e) {
    const TTxtObject* effects = app->AsObjectKey(e, "effects");
    if (!effects) continue;
    for (int c = 0; c < effects->Items->Count(); ++c)
      if (TTxtObject* cmd = effects->AsObjectKey(c, "command")) fn(cmd);
  }
}

bool IsServiceToken(const std::string& s) { return PairTableIndex(kBranchTable, s) >= 0; }

}  // namespace

TTech::TTech(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      Names(nullptr),
      AppLookup(Lookup(vcl::dupAccept)),
      SWLookup(Lookup(vcl::dupAccept)),
      TagLookup(Lookup(vcl::dupIgnore)) {
  for (auto& tree : Trees) tree = new TTxtComponent(this);
  Names = new TCsvComponent(this);
}

TTech::~TTech() {
  delete TagLookup;
  delete SWLookup;
  delete AppLookup;
  // The names table and the trees are owned components: the base frees them.
}

// ---------------------------------------------------------------- files

int TTech::Load(const std::string& rootFolder) {
  // An empty folder turns into ".\" and "C:\game" into "C:\game\". File names can then be appended
  // directly, and back() is not called on an empty string.
  RootFolder = rootFolder.empty() ? "." : rootFolder;
  if (RootFolder.back() != '\\') RootFolder += '\\';
  Names->Clear();
  for (auto* tree : Trees) tree->Clear();
  // LastTagRow and the lookups point into the documents just cleared, so they are emptied with
  // them; a pointer left over would be read by the next FindNameTag.
  LastTagRow = nullptr;
  AppLookup->Clear();
  SWLookup->Clear();
  TagLookup->Clear();
  Names->Load(RootFolder + kNamesFile);
  if (ExpNames) ExpNames->Load(RootFolder + kExpFile);
  for (int t : kTreeOrder) Trees[t]->Load(RootFolder + kTrees[t].File);
  RebuildQuickLookup(nullptr);
  return 0;
}

// Clears and rebuilds like Load, but does not read ExpNames again. Its rows come back into
// TagLookup through the rebuild.
int TTech::Reload() {
  Names->Clear();
  for (auto* tree : Trees) tree->Clear();
  LastTagRow = nullptr;
  AppLookup->Clear();
  SWLookup->Clear();
  TagLookup->Clear();
  Names->Reload();
  for (int t : kTreeOrder) Trees[t]->Reload();
  RebuildQuickLookup(nullptr);
  return 0;
}

// One answer is shared by the whole run. Once a document reports an abort the rest are skipped,
// while files written before stay written. The result is 0 either way.
int TTech::Save() {
  TReadOnlyAnswer answer = raNo;
  bool aborted = SaveDocument(this, Names, answer, OnReadOnly, RootFolder);
  for (int t : kTreeOrder)
    if (!aborted) aborted = SaveDocument(this, Trees[t], answer, OnReadOnly, RootFolder);
  if (!aborted && ExpNames) SaveDocument(this, ExpNames, answer, OnReadOnly, RootFolder);
  return 0;
}

int TTech::Save(const std::string& rootFolder) {
  Names->SaveAs(rootFolder + "\\" + kNamesFile);
  if (ExpNames) ExpNames->SaveAs(rootFolder + "\\" + kExpFile);
  for (int t : kTreeOrder) Trees[t]->SaveAs(rootFolder + "\\" + kTrees[t].File);
  return 0;
}

void TTech::SetExpNames(TCsvComponent* table) {
  if (table == ExpNames) return;
  // The new table has to report its end so that Notification can clear ExpNames before it dangles.
  // The rebuild follows because TagLookup still holds rows of the old table.
  if (ExpNames) RemoveFreeNotification(ExpNames);
  ExpNames = table;
  if (ExpNames) FreeNotification(ExpNames);
  RebuildQuickLookup(nullptr);
}

void TTech::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation == vcl::opRemove && component && component == ExpNames) {
    // Null comes first, then the rebuild, which would otherwise list rows of the table being
    // freed.
    ExpNames = nullptr;
    RebuildQuickLookup(nullptr);
  }
}

// Null rebuilds everything and calls this method again for each tree. With a document it adds
// entries without removing earlier ones, so a second call for the same tree would list its
// applications twice.
void TTech::RebuildQuickLookup(TTxtComponent* document) {
  if (!document) {
    AppLookup->Clear();
    SWLookup->Clear();
    TagLookup->Clear();
    LastTagRow = nullptr;
    for (int r = 0; r < Names->GetInt(1); ++r) {
      TCsvObject* row = Names->GetObjectA(r);
      if (row && !row->IsComment && !row->GetCell(0).empty()) TagLookup->AddObject(row->GetCell(0), row);
    }
    if (ExpNames)
      for (int r = 0; r < ExpNames->GetInt(1); ++r) {
        TCsvObject* row = ExpNames->GetObjectA(r);
        if (!row || row->IsComment) continue;
        const std::string tag = row->GetCell(0);
        // Rows of the extra table with other prefixes stay out of reach of FindNameTag, whose
        // fallback search covers Names alone.
        if (StartsWith(tag, "TECH_") || StartsWith(tag, "SHORT_TECH_")) TagLookup->AddObject(tag, row);
      }
    for (auto* tree : Trees) RebuildQuickLookup(tree);
    return;
  }
  const TTxtObject* tech = document->FindObjectKey("technology");
  if (!tech) return;
  for (int i = 0; i < tech->Items->Count(); ++i) {
    TTxtObject* obj = tech->GetItemObject(i);
    if (!obj) continue;
    const std::string id = obj->GetValue("id", 0);
    if (id.empty()) continue;
    // The key decides the list, not the tree, so an event standing in another tree also lands in
    // SWLookup.
    if (vcl::SameTextAscii(tech->GetItemKey(i), "application")) AppLookup->AddObject(id, obj);
    else if (vcl::SameTextAscii(tech->GetItemKey(i), "event")) SWLookup->AddObject(id, obj);
  }
}

// ---------------------------------------------------------------- look-ups

TTxtComponent* TTech::GetTree(int index) const { return index >= 0 && index < kTreeCount ? Trees[index] : nullptr; }

// A result other than null also proves that tree is in range, which the adding methods rely on
// when they index kTrees.
TTxtObject* TTech::TechnologyOf(int tree) const {
  const TTxtComponent* doc = GetTree(tree);
  return doc ? doc->FindObjectKey("technology") : nullptr;
}

int TTech::GetInt(int what) const {
  if (what == 0) return AppLookup->Count();
  if (what == 1) return SWLookup->Count();
  return 0;
}

// The index is a position in a list sorted as text, where "10010" stands before "2010". It says
// nothing about the order in a tree and can shift when an application is added or removed.
TTxtObject* TTech::GetTechApp(int index) const {
  return index >= 0 && index < AppLookup->Count() ? static_cast<TTxtObject*>(AppLookup->GetObject(index)) : nullptr;
}

TTxtObject* TTech::GetSW(int index) const {
  return index >= 0 && index < SWLookup->Count() ? static_cast<TTxtObject*>(SWLookup->GetObject(index)) : nullptr;
}

TTxtObject* TTech::FindTech(const std::string& id) const { return FoundObject(AppLookup, id); }
TTxtObject* TTech::FindSecretWeapon(const std::string& id) const { return FoundObject(SWLookup, id); }

int TTech::FindTechTreeIndex(const TTxtObject* app) const {
  if (!app) return -1;
  for (int t = 0; t < kTreeCount; ++t)
    if (app->GetOwner() == Trees[t]) return t;
  return -1;
}

int TTech::FindTechTreeIndex(const std::string& id) const { return FindTechTreeIndex(FindTech(id)); }

// ---------------------------------------------------------------- tags and texts

TCsvObject* TTech::FindNameTag(const std::string& tag) {
  if (tag.empty()) return nullptr;
  // A repeated question is answered without a search. The row's present tag is compared, so the
  // row itself must still exist; whoever deletes it has to reset LastTagRow.
  if (LastTagRow && vcl::SameTextAscii(LastTagRow->GetCell(0), tag)) return LastTagRow;
  TCsvObject* row = nullptr;
  int index = 0;
  if (TagLookup->Find(tag, index)) row = static_cast<TCsvObject*>(TagLookup->GetObject(index));
  else row = Names->FindStrValue(0, tag);
  if (row) LastTagRow = row;
  return row;
}

TCsvObject* TTech::FindShortNameTag(const std::string& tag) {
  return tag.empty() ? nullptr : FindNameTag("SHORT_" + tag);
}

std::string TTech::TagName(const std::string& tag, int column) {
  const TCsvObject* row = FindNameTag(tag);
  return row ? row->GetCell(column) : std::string();
}

std::string TTech::TagName(const std::string& tag, int column, int fallback) {
  // Tries column, then fallback, then gives the tag itself, so an unknown tag still yields text.
  // The form without fallback gives an empty string there.
  if (const TCsvObject* row = FindNameTag(tag)) {
    if (!row->GetCell(column).empty()) return row->GetCell(column);
    if (!row->GetCell(fallback).empty()) return row->GetCell(fallback);
  }
  return tag;
}

std::string TTech::ShortTagName(const std::string& tag, int column) { return TagName("SHORT_" + tag, column); }
std::string TTech::ShortTagName(const std::string& tag, int column, int fallback) {
  return TagName("SHORT_" + tag, column, fallback);
}

// A name in the tree document wins. Without one the tag is built from the short name, so tree 1
// gives TECH_ARMOR_NAME. A tree number out of range gives an empty tag, which FindNameTag answers
// with null.
std::string TTech::TechNameTag(int tree) const {
  if (!GetTree(tree)) return std::string();
  const TTxtObject* tech = TechnologyOf(tree);
  const std::string tag = tech ? tech->GetValue("name", 0) : std::string();
  return tag.empty() ? vcl::Format("TECH_%s_NAME", kTrees[tree].ShortName) : tag;
}

std::string TTech::TechDescriptionTag(int tree) const {
  if (!GetTree(tree)) return std::string();
  const TTxtObject* tech = TechnologyOf(tree);
  const std::string tag = tech ? tech->GetValue("desc", 0) : std::string();
  return tag.empty() ? vcl::Format("TECH_%s_DESC", kTrees[tree].ShortName) : tag;
}

std::string TTech::TechName(int tree, int column) { return TagName(TechNameTag(tree), column); }
std::string TTech::TechName(int tree, int column, int fallback) { return TagName(TechNameTag(tree), column, fallback); }
std::string TTech::TechDescription(int tree, int column) { return TagName(TechDescriptionTag(tree), column); }
std::string TTech::TechDescription(int tree, int column, int fallback) {
  return TagName(TechDescriptionTag(tree), column, fallback);
}

std::string TTech::TagNameForId(const std::string& id, int column) {
  const TTxtObject* app = FindTech(id);
  const std::string tag = app ? app->GetValue("name", 0) : std::string();
  return tag.empty() ? id : TagName(tag, column);
}

std::string TTech::TagNameForId(const std::string& id, int column, int fallback) {
  const TTxtObject* app = FindTech(id);
  const std::string tag = app ? app->GetValue("name", 0) : std::string();
  return tag.empty() ? id : TagName(tag, column, fallback);
}

void TTech::UpdateTagName(const std::string& tag, const std::string& text, int column) {
  // Column 0 holds the tag that TagLookup is sorted by; changing it here would leave the lookup
  // with the old key.
  if (column == 0) return;
  if (TCsvObject* row = FindNameTag(tag)) row->SetCell(column, text);
}

void TTech::UpdateShortTagName(const std::string& tag, const std::string& text, int column) {
  UpdateTagName("SHORT_" + tag, text, column);
}

void TTech::UpdateTechTagName(int tree, const std::string& text, int column) {
  UpdateTagName(TechNameTag(tree), text, column);
}

void TTech::UpdateTechTagDescription(int tree, const std::string& text, int column) {
  UpdateTagName(TechDescriptionTag(tree), text, column);
}

// The row is made at the end, registered, then moved to position; a negative position leaves it at
// the end. The lookup keeps a pointer, so moving does not upset it, but row numbers the caller
// holds from position onward go up by one.
int TTech::AddTechTag(const std::string& tag, int position) {
  const int index = Names->Add(0);
  TCsvObject* row = Names->GetObjectA(index);
  row->SetCell(0, tag);
  row->SetCell(1, tag);
  row->SetCell(11, "x");
  TagLookup->AddObject(tag, row);
  LastTagRow = row;
  if (position >= 0) return Names->Move(index, position);
  return index;
}

void TTech::DeleteTechTag(const std::string& tag) {
  TCsvObject* row = FindNameTag(tag);
  if (!row) return;
  // FindNameTag has just stored this row in LastTagRow, so that pointer and the lookup entry must
  // both go before the row is deleted.
  if (row == LastTagRow) LastTagRow = nullptr;
  const int i = TagLookup->IndexOfObject(row);
  if (i >= 0) TagLookup->Delete(i);
  Names->Delete(row);
}

// The index after the last row that is neither missing, a comment nor without tag.
int TTech::TableEnd() const {
  int end = Names->GetInt(1);
  while (end > 0) {
    const TCsvObject* row = Names->GetObjectA(end - 1);
    if (row && !row->IsComment && !row->GetCell(0).empty()) break;
    --end;
  }
  return end;
}

// ---------------------------------------------------------------- editing

TTxtObject* TTech::AddTechApplication(int tree) {
  // Finds a free id, builds the object, adds its rows to the names table and puts it in id order.
  // The checks for a usable tree and a free id come before the first change, so a refusal leaves
  // nothing to undo.
  TTxtObject* tech = TechnologyOf(tree);
  if (!tech) return nullptr;
  // A tree number whose ids would not fit gives no applications.
  const int64_t base = static_cast<int64_t>(tech->GetIntValue("id")) * 1000;
  if (base == 0 || base + 1000 > INT32_MAX || base < INT32_MIN) return nullptr;
  int id = 0;
  // Ids go up in tens to leave room for the components, which take id + 1 to id + 5. A technology
  // id of 3 gives base 3000 and candidates 3010 to 3990. If 3010 is taken, id is 3020 and n is
  // (3020 - 3000) / 10 = 2. AppLookup covers the trees together, so the id is not used by an
  // application in another tree either.
  for (int64_t candidate = base + 10; candidate < base + 1000; candidate += 10)
    if (AppLookup->IndexOf(std::to_string(candidate)) < 0) {
      id = static_cast<int>(candidate);
      break;
    }
  if (id == 0) return nullptr;
  TTxtObject* app = tech->GetItemObject(tech->AddObject("application"));
  if (!app) return nullptr;
  const std::string s = kTrees[tree].ShortName;
  const int n = static_cast<int>((id - base) / 10);
  const std::string nameTag = vcl::Format("TECH_APP_%s_%d_NAME", s.c_str(), n);
  const std::string descTag = vcl::Format("TECH_APP_%s_%d_DESC", s.c_str(), n);
  app->AddValue("id", id);
  app->AddValue("name", nameTag, false);
  app->AddValue("desc", descTag, false);
  app->AddValue("year", 1936);
  AddTechAppPosition(app, 0, 0);
  AppLookup->AddObject(std::to_string(id), app);

  // The name and description rows go into the tree's block of the names table.
  const std::string treeName = vcl::Format("TECH_%s_NAME", s.c_str());
  const std::string treeDesc = vcl::Format("TECH_%s_DESC", s.c_str());
  const std::string ownApp = "TECH_APP_" + s + "_";
  // One pass finds the tree's own name and description rows and, behind them, the row to insert
  // before: this tree's first application row with a higher number, or the blank or comment row
  // that ends the block. With n = 2 and rows for 1 and 3, the new rows go before those of 3.
  int lastCategory = -1, firstShort = -1, nameRow = -1, descRow = -1, insert = -1;
  for (int r = 0; r < Names->GetInt(1); ++r) {
    const TCsvObject* row = Names->GetObjectA(r);
    if (!row) continue;
    const std::string tag = row->IsComment ? std::string() : row->GetCell(0);
    const bool known = nameRow >= 0 || descRow >= 0;
    if (tag.empty()) {
      if (known) {
        insert = r;
        break;
      }
      continue;
    }
    if (StartsWith(tag, "RT_") || StartsWith(tag, "TECH_CAT_")) lastCategory = r;
    if (firstShort < 0 && StartsWith(tag, "SHORT_")) firstShort = r;
    if (vcl::SameTextAscii(tag, treeName)) nameRow = r;
    if (vcl::SameTextAscii(tag, treeDesc)) descRow = r;
    if ((nameRow >= 0 || descRow >= 0) && StartsWith(tag, ownApp) && NumberAfter(tag, ownApp) > n) {
      insert = r;
      break;
    }
  }
  // The tree has no block yet, so its two heading rows go before the first short name, else behind
  // the last category, else at the table's end. The application follows them.
  if (nameRow < 0 && descRow < 0) {
    const int p = firstShort >= 0 ? firstShort : lastCategory >= 0 ? lastCategory + 1 : TableEnd();
    AddTechTag(treeName, p);
    AddTechTag(treeDesc, p + 1);
    insert = p + 2;
  } else if (nameRow < 0) {
    // The new row pushes the description down to descRow + 1. An insert place found below moves by
    // one; without one, the application goes to descRow + 2.
    AddTechTag(treeName, descRow);
    insert = insert >= 0 ? insert + 1 : descRow + 2;
  } else if (descRow < 0) {
    AddTechTag(treeDesc, nameRow + 1);
    insert = insert >= 0 ? insert + 1 : nameRow + 2;
  } else if (insert < 0) {
    insert = Names->GetInt(1);
  }
  // The rows are laid out without gaps: name at insert, description at insert + 1, the five
  // components at insert + 2 to insert + 6.
  AddTechTag(nameTag, insert);
  AddTechTag(descTag, insert + 1);

  for (int k = 1; k <= 5; ++k) {
    TTxtObject* component = app->GetItemObject(app->AddObject("component"));
    const std::string tag = vcl::Format("TECH_CMP_%s_%d_%d_NAME", s.c_str(), n, k);
    component->AddValue("id", id + k);
    component->AddValue("name", tag, false);
    component->AddValue("type", "general_equipment", false);
    component->AddValue("difficulty", 5);
    AddTechTag(tag, insert + 1 + k);
  }
  app->AddList("required");
  // The empty command list stands in until there is a command; AddTechEffect removes it, and
  // DeleteTechEffect puts it back after the last one.
  app->GetItemObject(app->AddObject("effects"))->AddList("command");

  // The short name goes among the tree's short names.
  const std::string ownShort = "SHORT_TECH_APP_" + s + "_";
  // The table is read again from the top because the rows added above have shifted the earlier row
  // numbers.
  int lastShort = -1, lastOwnShort = -1, shortAt = -1;
  for (int r = 0; r < Names->GetInt(1); ++r) {
    const TCsvObject* row = Names->GetObjectA(r);
    if (!row || row->IsComment) continue;
    const std::string tag = row->GetCell(0);
    if (StartsWith(tag, "SHORT_")) lastShort = r;
    if (StartsWith(tag, ownShort)) {
      lastOwnShort = r;
      if (NumberAfter(tag, ownShort) > n) {
        shortAt = r;
        break;
      }
    }
  }
  if (shortAt < 0) shortAt = lastOwnShort >= 0 ? lastOwnShort + 1 : lastShort >= 0 ? lastShort + 1 : TableEnd();
  AddTechTag(vcl::Format("SHORT_TECH_APP_%s_%d_NAME", s.c_str(), n), shortAt);

  // Applications stand in the order of their ids.
  const int self = tech->IndexOfItem(app);
  for (int i = 0; i < tech->Items->Count(); ++i) {
    const TTxtObject* other = tech->AsObjectKey(i, "application");
    if (!other || other == app) continue;
    const std::string otherId = other->GetValue("id", 0);
    if (!otherId.empty() && ParseInt(otherId) > id) {
      tech->MoveItem(self, i);
      break;
    }
  }
  return app;
}

TTxtObject* TTech::AddTechAppPosition(TTxtObject* object, int x, int y) {
  if (!object) return nullptr;
  const int index = object->AddObject("position");
  TTxtObject* position = object->GetItemObject(index);
  if (!position) return nullptr;
  position->AddValue("x", x);
  position->AddValue("y", y);
  // The position moves in front of the first of these keys: before year in a new application,
  // between id and technology in a new event. If none is present it stays last.
  for (int i = 0; i < object->Items->Count(); ++i) {
    if (i == index) continue;
    const std::string key = object->GetItemKey(i);
    if (vcl::SameTextAscii(key, "year") || vcl::SameTextAscii(key, "component") || vcl::SameTextAscii(key, "effects") ||
        vcl::SameTextAscii(key, "technology")) {
      object->MoveItem(index, i);
      break;
    }
  }
  return position;
}

TTxtObject* TTech::AddTechTreeLabel(int tree, int x, int y) {
  TTxtObject* tech = TechnologyOf(tree);
  if (!tech) return nullptr;
  int index = tech->AddObject("label");
  TTxtObject* label = tech->GetItemObject(index);
  if (!label) return nullptr;
  const int firstApp = tech->IndexOfKey("application", 0);
  if (firstApp >= 0 && firstApp < index) {
    tech->MoveItem(index, firstApp);
    index = firstApp;
  }
  TTxtObject* position = label->GetItemObject(label->AddObject("position"));
  if (!position) {
    tech->DeleteItem(label);
    return nullptr;
  }
  position->AddValue("x", x);
  position->AddValue("y", y);

  const std::string s = kTrees[tree].ShortName;
  std::string tag;
  // Takes the lowest free number: if the tags ending in 1 and 3 exist, the new one ends in 2.
  for (int k = 1;; ++k) {
    tag = vcl::Format("TECH_CAT_%s_%d", s.c_str(), k);
    if (TagLookup->IndexOf(tag) < 0) break;
  }
  // Added at the end so that the scan below keeps valid row numbers and has just this one row to
  // skip.
  const int added = AddTechTag(tag, -1);
  int firstTagged = -1, lastRT = -1, lastCategory = -1;
  for (int r = 0; r < Names->GetInt(1); ++r) {
    if (r == added) continue;
    const TCsvObject* row = Names->GetObjectA(r);
    if (!row) continue;
    const std::string rowTag = row->IsComment ? std::string() : row->GetCell(0);
    if (rowTag.empty()) {
      if (lastCategory >= 0) break;
      continue;
    }
    if (firstTagged < 0) firstTagged = r;
    if (StartsWith(rowTag, "TECH_CAT_")) {
      lastCategory = r;
      continue;
    }
    if (lastCategory >= 0) break;
    if (StartsWith(rowTag, "RT_")) lastRT = r;
  }
  if (lastCategory >= 0) {
    Names->Move(added, lastCategory + 1);
  } else if (lastRT >= 0) {
    Names->Move(added, lastRT + 1);
    // A comment line parts the research-team rows from the categories.
    const int sep = Names->Add(0);
    Names->GetObjectA(sep)->SetComment(std::string());
    // The comment row takes the place the tag row was just given, so the order becomes RT_ row,
    // comment, tag.
    Names->Move(sep, lastRT + 1);
  } else if (firstTagged >= 0) {
    Names->Move(added, firstTagged + 1);
  }
  label->MoveItem(label->AddValue("tag", tag, false), 0);
  return label;
}

TTxtObject* TTech::AddSecretWeaponEvent(const std::string& applicationId) {
  TTxtObject* tech = TechnologyOf(kSecretWeapons);
  if (!tech) return nullptr;
  int id = -1;
  // Event ids come from 8000 to 8099; when all 100 are taken, nothing is added and null is
  // returned.
  for (int candidate = 8000; candidate < 8100; ++candidate)
    if (SWLookup->IndexOf(std::to_string(candidate)) < 0) {
      id = candidate;
      break;
    }
  if (id < 0) return nullptr;
  TTxtObject* event = tech->GetItemObject(tech->AddObject("event"));
  if (!event) return nullptr;
  event->AddValue("id", id);
  event->AddValue("technology", applicationId, false);
  AddTechAppPosition(event, 0, 0);
  SWLookup->AddObject(std::to_string(id), event);
  return event;
}

void TTech::DeleteTech(TTxtObject* object) {
  if (!object) return;
  // The order matters: the tags are read from the object, so their rows go first, then the lookup
  // entry, then the object itself. An event refers to no rows of its own here, so it just leaves
  // SWLookup. Callers must drop their pointer afterwards.
  if (vcl::SameTextAscii(object->Name, "event")) {
    RemoveObject(SWLookup, object);
  } else {
    DeleteTechTag(object->GetValue("name", 0));
    DeleteTechTag(object->GetValue("desc", 0));
    for (int i = 0; i < object->Items->Count(); ++i)
      if (const TTxtObject* component = object->AsObjectKey(i, "component"))
        DeleteTechTag(component->GetValue("name", 0));
    RemoveObject(AppLookup, object);
  }
  if (object->GetParent()) object->GetParent()->DeleteItem(object);
  else delete object;
}

void TTech::DeleteTechTreeLabel(TTxtObject* label) {
  if (!label) return;
  DeleteTechTag(label->GetValue("tag", 0));
  if (label->GetParent()) label->GetParent()->DeleteItem(label);
  else delete label;
}

// ---------------------------------------------------------------- effects

TTxtObject* TTech::AddTechEffect(TTxtObject* application, const TTxtObject* templ) {
  if (!application) return nullptr;
  TTxtObject* effects = application->GetObjectKey("effects");
  if (!effects) return nullptr;
  if (effects->Items->Count() > 0)
    for (int i = 0; i < effects->Items->Count(); ++i)
      if (effects->AsListKey(i, "command")) {
        effects->DeleteItem(i);
        break;
      }
  TTxtObject* command = effects->GetItemObject(effects->AddObject("command"));
  if (!command) return nullptr;
  // Without a template the command has no type yet, so UpdateTechEffect sees -1 as the old type
  // and fills in the defaults of type 0.
  if (templ) command->CopyObjectContents(templ);
  else UpdateTechEffect(command, 0);
  return command;
}

void TTech::DeleteTechEffect(TTxtObject* application, TTxtObject* command) {
  if (!application || !command) return;
  TTxtObject* effects = application->FindObjectKey("effects", 0);
  // A command that does not stand in the application's first effects object is left alone.
  if (!effects || effects->IndexOfItem(command) < 0) return;
  effects->DeleteItem(command);
  if (effects->Items->Count() == 0) effects->AddList("command");
}

// Changes the type and refits the four parameters. One whose kind is the same in both types keeps
// its text, another is converted or gets a default, and kind 0 leaves its key out. Old values must
// be read before the keys are deleted. The keys come back in a fixed order: which, value, where,
// when. Setting the present type again changes nothing.
void TTech::UpdateTechEffect(TTxtObject* command, int type) {
  if (!command || type < 0 || type >= TechEffectCount()) return;
  const int old = TechEffectIndex(command->GetValue("type", 0));
  if (old == type) return;
  const int oldWhich = old >= 0 ? TechEffectWhichParam(old) : 0;
  const int oldValue = old >= 0 ? TechEffectValueKind(old) : 0;
  const int oldWhere = old >= 0 ? TechEffectWhereKind(old) : 0;
  const int oldWhen = old >= 0 ? TechEffectAllowWhen(old) : 0;
  const std::string which = command->GetValue("which", 0);
  const std::string value = command->GetValue("value", 0);
  const std::string where = command->GetValue("where", 0);
  const std::string when = command->GetValue("when", 0);
  const bool relative = old >= 0 && TechEffectIsRelative(old, where);
  const TModelService service = UnitClassService(which, false);
  const bool isClass = UnitClassIndex(which, false) >= 0;

  command->ReplaceValue("type", TechEffectToken(type), false);
  for (const char* key : {"which", "value", "where", "when"}) command->DeleteKey(key, -1);

  const int newWhich = TechEffectWhichParam(type);
  std::string w;
  if (newWhich != 0 && newWhich == oldWhich) {
    w = which;
  } else {
    const std::string land = FirstClassOfService(msArmy);
    const std::string naval = FirstClassOfService(msNavy);
    const std::string air = FirstClassOfService(msAirForce);
    // The old class survives when it fits the new kind. Going to kind 2, a navy class stays and an
    // army class is replaced by the first navy class.
    switch (newWhich) {
      case 1: w = isClass ? which : land; break;
      case 2: w = service == msNavy ? which : naval; break;
      case 3: w = service == msArmy ? which : land; break;
      case 4: w = service == msAirForce ? which : air; break;
      case 5: w = service == msNavy || service == msAirForce ? which : naval; break;
      case 6: w = service == msArmy || service == msAirForce ? which : land; break;
      case 7: w = isClass || IsServiceToken(which) ? which : "land"; break;
      case 8: w = IsServiceToken(which) ? which : "land"; break;
      case 9: w = "flying_rocket"; break;
      case 11: w = "infrastructure"; break;
      case 12: w = "total"; break;
      case 13: w = "energy_to_oil"; break;
      case 14: w = "transports"; break;
      case 15: w = "attack"; break;
      case 16: w = "-1"; break;
      case 17: w = "us"; break;
      default: break;
    }
  }
  if (!w.empty()) command->AddValue("which", w, false);

  const int newValue = TechEffectValueKind(type);
  std::string v;
  if (newValue != 0 && newValue == oldValue) {
    v = value;
  } else {
    switch (newValue) {
      case 1: v = "0"; break;
      case 2: v = "1"; break;
      case 3: v = "0.0"; break;
      // Kinds 4 and 5 express an amount in different scales: 0.1 in kind 5 becomes 10 in kind 4. A
      // relative value is carried into kind 4 as it stands.
      case 4: v = relative ? value : oldValue == 5 ? std::to_string(ParseFpInt2(value)) : "10"; break;
      case 5: v = oldValue == 4 || relative ? FormatFixedPoint(ParseInt(value), 2, false, true, false) : "0.1"; break;
      default: break;
    }
  }
  if (!v.empty()) command->AddValue("value", v, false);

  const int newWhere = TechEffectWhereKind(type);
  std::string wh;
  if (newWhere != 0 && newWhere == oldWhere) wh = where;
  else if (newWhere == 1) wh = "relative";
  else if (newWhere == 2) wh = "energy";
  if (!wh.empty()) command->AddValue("where", wh, false);

  const int newWhen = TechEffectAllowWhen(type);
  std::string wn;
  if (newWhen != 0 && newWhen == oldWhen) wn = when;
  else if (newWhen != 0) wn = "now";
  if (!wn.empty()) command->AddValue("when", wn, false);
}

void TTech::UpdateTechEffectWhich(TTxtObject* command, const std::string& text) {
  if (!command || TechEffectIndex(command->GetValue("type", 0)) < 0) return;
  std::string token;
  // The tables are tried in this order and the first hit wins, with model and brigade classes
  // last. Text found in none is stored as typed, so values outside the tables can be entered too.
  for (const TPairEntry* table : {kTaskTable, kBuildingTable, kIndustryTable, kConversionTable, kConvoyTable, kBranchTable})
    if (token.empty()) token = PairTableToken(table, text);
  if (token.empty()) token = ClassTableToken(kModelClasses, text);
  if (token.empty()) token = ClassTableToken(kBrigadeClasses, text);
  command->ReplaceValue("which", token.empty() ? text : token, false);
}

void TTech::UpdateTechEffectValue(TTxtObject* command, const std::string& text) {
  if (!command) return;
  const int type = TechEffectIndex(command->GetValue("type", 0));
  if (type < 0) return;
  std::string v;
  switch (TechEffectValueKind(type)) {
    case 0: break;
    case 3: v = FormatFixedPoint(ParseFpInt3(text), 3, false, true, false); break;
    // Kind 5 takes a whole number and stores it with two decimals, so 25 becomes 0.25.
    case 5: v = FormatFixedPoint(ParseInt(text), 2, false, true, false); break;
    default: v = text; break;
  }
  if (v.empty()) command->DeleteKey("value", -1);
  else command->ReplaceValue("value", v, false);
}

void TTech::UpdateTechEffectRelative(TTxtObject* command, bool relative) {
  if (!command) return;
  const int type = TechEffectIndex(command->GetValue("type", 0));
  if (type < 0 || TechEffectWhereKind(type) != 1) return;
  // A value that is not relative is marked by the absence of where, so there is no second token to
  // write.
  if (relative) command->ReplaceValue("where", "relative", false);
  else command->DeleteKey("where", -1);
}

void TTech::UpdateTechEffectWhen(TTxtObject* command, bool immediate) {
  if (!command) return;
  const int type = TechEffectIndex(command->GetValue("type", 0));
  if (type < 0 || TechEffectAllowWhen(type) == 0) return;
  command->ReplaceValue("when", immediate ? "now" : "on_upgrade", false);
}

void TTech::UpdateTechEffectWhere(TTxtObject* command, const std::string& text) {
  if (!command) return;
  const int type = TechEffectIndex(command->GetValue("type", 0));
  if (type < 0 || TechEffectWhereKind(type) != 2) return;
  const std::string token = PairTableToken(kTaskTable, text);
  command->ReplaceValue("where", token.empty() ? text : token, false);
}

TTxtObject* TTech::FindModelCommand(const std::string& type, const std::string& unitClass, const std::string& model,
                                    bool modelZeroActivates, const vcl::TStrings* excluded) const {
  for (int i = 0; i < AppLookup->Count(); ++i) {
    if (Holds(excluded, AppLookup->Get(i))) continue;
    auto* app = static_cast<TTxtObject*>(AppLookup->GetObject(i));
    bool found = false;
    // The callback cannot end the walk, so the remaining commands are still read after a hit.
    // Texts are compared exactly, so "00" is not model "0". With modelZeroActivates set,
    // activating the unit class also counts as the source of model 0.
    ForEachCommand(app, [&](const TTxtObject* cmd) {
      const std::string t = cmd->GetValue("type", 0);
      const std::string which = cmd->GetValue("which", 0);
      if (t == type && which == unitClass && cmd->GetValue("value", 0) == model) found = true;
      if (modelZeroActivates && model == "0" && t == "activate_unit_type" && which == unitClass) found = true;
    });
    if (found) return app;
  }
  return nullptr;
}

TTxtObject* TTech::FindModelTech(const std::string& unitClass, const std::string& model,
                                 const vcl::TStrings* excluded) const {
  return FindModelCommand("new_model", unitClass, model, true, excluded);
}

TTxtObject* TTech::FindObsoleteModelTech(const std::string& unitClass, const std::string& model,
                                         const vcl::TStrings* excluded) const {
  return FindModelCommand("scrap_model", unitClass, model, false, excluded);
}

bool TTech::PrerequisiteDisabled(const std::string& id, vcl::TStrings* disabled, const vcl::TStrings* known) {
  if (!disabled || !known) return false;
  std::vector<std::string> examining;
  return Disabled(id, disabled, known, examining);
}

// examining holds the ids whose answer is being worked out: met again through a cycle of
// prerequisites, such an id counts as not disabled, so the search ends.
bool TTech::Disabled(const std::string& id, vcl::TStrings* disabled, const vcl::TStrings* known,
                     std::vector<std::string>& examining) {
  // known is asked before disabled, so a technology in both lists counts as not disabled.
  if (Holds(known, id)) return false;
  if (Holds(disabled, id)) return true;
  const TTxtObject* app = FindTech(id);
  if (!app) return false;
  for (const std::string& e : examining)
    if (vcl::AnsiSameText(e, id)) return false;
  examining.push_back(id);
  // Takes the id off again at whichever return is reached, so examining holds just the chain from
  // the first id down to this one.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{examining};

  // One disabled entry is enough to disable this technology. The answer is stored in disabled, so
  // a later question about the same id ends at the test above.
  if (const TTxtList* required = app->FindListKey("required", 0))
    for (int i = 0; i < required->Values->Count(); ++i) {
      const std::string need = required->Values->Get(i);
      if (Holds(known, need)) continue;
      if (Holds(disabled, need) || Disabled(need, disabled, known, examining)) {
        disabled->Add(id);
        return true;
      }
    }
  const TTxtList* any = app->FindListKey("OR_required", 0);
  // Here a single entry that is known or not disabled keeps the technology open: with A and B
  // listed, both must be disabled before id is.
  if (!any || any->Values->Count() == 0) return false;
  for (int i = 0; i < any->Values->Count(); ++i) {
    const std::string need = any->Values->Get(i);
    if (Holds(known, need)) return false;
    if (!Holds(disabled, need) && !Disabled(need, disabled, known, examining)) return false;
  }
  disabled->Add(id);
  return true;
}

// Two passes whose order matters: known technologies first put in what they deactivate, then the
// other applications are tested against that. The second pass does not come back to an id it found
// open, so the deactivated ids must be complete before it starts. disabled is extended, not
// cleared, so the count includes what the caller had put in.
int TTech::FindDisabledTech(vcl::TStrings* disabled, const vcl::TStrings* known) {
  if (!disabled || !known) return 0;
  for (int k = 0; k < known->Count(); ++k) {
    const std::string id = known->Get(k);
    if (id.empty()) continue;
    const TTxtObject* app = FindTech(id);
    if (!app) continue;
    ForEachCommand(app, [&](const TTxtObject* cmd) {
      if (cmd->GetValue("type", 0) != "deactivate") return;
      const std::string which = cmd->GetValue("which", 0);
      if (!Holds(disabled, which)) disabled->Add(which);
    });
  }
  for (int i = 0; i < AppLookup->Count(); ++i) {
    const std::string id = AppLookup->Get(i);
    if (!Holds(known, id) && !Holds(disabled, id)) PrerequisiteDisabled(id, disabled, known);
  }
  return disabled->Count();
}
