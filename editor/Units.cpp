/*
 * Keeps the unit names and the model documents of a game folder in memory, finds and edits them,
 * and writes them back. Load sets the folder and Reload fills two name tables and one document per
 * class, then indexes the name rows. A model's number is its position among the model blocks of
 * its class document, and class and model number together form the tag that leads to its name row.
 * The indexes and the last-row pointers refer to rows that the tables own, so they must let go of
 * a row before it is deleted or reloaded.
 */
#include "Units.h"

#include <vector>

#include "NumberText.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kNamesFile = "config\\unit_names.csv";
const char* const kCountryNamesFile = "config\\models.csv";
const char* const kDivisionFolder = "db\\units\\divisions\\";
const char* const kBrigadeFolder = "db\\units\\brigades\\";

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && vcl::SameTextAscii(s.substr(0, prefix.size()), prefix);
}

vcl::TStringList* NewIndex() {
  auto* list = new vcl::TStringList;
  // Find needs a sorted list, and dupIgnore works only on one. When a tag is added twice the first
  // row stays in the index. The list holds the rows without owning them.
  list->Sorted = true;
  list->Duplicates = vcl::dupIgnore;
  return list;
}

TCsvComponent* NewNameTable(vcl::TComponent* owner) {
  auto* table = new TCsvComponent(owner);
  table->NoHeader = true;
  table->CommentRows = true;
  return table;
}

void RemoveFromIndex(vcl::TStringList* index, const vcl::TObject* row) {
  // Searches by row and not by tag: when two rows share a tag, the index holds just the first, and
  // removing by tag for the second would drop the wrong entry.
  const int i = index->IndexOfObject(row);
  if (i >= 0) index->Delete(i);
}

// The class number at p and the model number after the next '_' of a model tag.
void TagNumbers(const std::string& tag, size_t p, int& cls, int& model) {
  // For "MODEL_12_3" and p = 6 this gives class 12 and model 3. The length test is needed because
  // substr throws when p lies beyond the end.
  cls = p < tag.size() ? ParseInt(tag.substr(p)) : 0;
  const size_t sep = tag.find('_', p);
  model = sep == std::string::npos ? 0 : ParseInt(tag.substr(sep + 1));
}

// Reading a document that fails leaves it as the document model leaves it.
template <class Load>
void LoadQuietly(Load load) {
  try {
    load();
  } catch (const vcl::Exception&) {
  }
}

}  // namespace

TUnits::TUnits(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      Names(NewNameTable(this)),
      CountryNames(NewNameTable(this)),
      NameIndex(NewIndex()),
      CountryIndex(NewIndex()) {
  // The documents are made once and only emptied later, so a class keeps the same document pointer
  // for the life of this object; FindUnitClassIndex depends on that.
  for (auto& doc : Divisions) doc = new TTxtComponent(this);
  for (auto& doc : Brigades) doc = new TTxtComponent(this);
}

TUnits::~TUnits() {
  Clear();
  delete CountryIndex;
  delete NameIndex;
  // The tables and documents are owned components: the base frees them.
}

// ---------------------------------------------------------------- files

int TUnits::Load(const std::string& root) {
  // An empty root means the current folder. The path must end in a backslash because the file
  // names are appended directly: "C:\game" becomes "C:\game\".
  RootFolder = root.empty() ? "." : root;
  if (RootFolder.back() != '\\') RootFolder += '\\';
  return Reload();
}

void TUnits::Clear() {
  // The indexes go before the tables whose rows they point to. Rows of ExpNames leave the index as
  // well and return at the next rebuild.
  NameIndex->Clear();
  CountryIndex->Clear();
  Names->Clear();
  CountryNames->Clear();
  for (auto* doc : Divisions) doc->Clear();
  for (auto* doc : Brigades) doc->Clear();
  LastName = nullptr;
  LastCountryName = nullptr;
}

int TUnits::Reload() {
  Clear();
  LoadQuietly([this] { Names->Load(RootFolder + kNamesFile); });
  LoadQuietly([this] { CountryNames->Load(RootFolder + kCountryNamesFile); });
  for (int c = 0; c < kModelClassCount; ++c)
    LoadQuietly([&] { Divisions[c]->Load(RootFolder + kDivisionFolder + kModelClasses[c].FileName); });
  for (int b = 0; b < kBrigadeClassCount; ++b)
    LoadQuietly([&] { Brigades[b]->Load(RootFolder + kBrigadeFolder + kBrigadeClasses[b].FileName); });
  RebuildQuickLookup();
  return 0;
}

int TUnits::Save() {
  TReadOnlyAnswer answer = raNo;
  std::vector<vcl::TComponent*> docs = {Names, CountryNames};
  if (ExpNames) docs.push_back(ExpNames);
  for (auto* doc : Divisions) docs.push_back(doc);
  for (auto* doc : Brigades) docs.push_back(doc);
  for (auto* doc : docs) {
    try {
      // A true result ends the whole run, so the documents after this one are not written; a write
      // error skips just the one document.
      if (SaveDocument(this, doc, answer, OnReadOnly, RootFolder)) break;
    } catch (const vcl::EWriteError&) {
      // A document whose file did not parse is never written over that file.
    }
  }
  return 0;
}

int TUnits::Save(const std::string&) { return 0; }

void TUnits::SetExpNames(TCsvComponent* table) {
  // Setting the same table again does not reindex it. A real change must end in a rebuild, since
  // NameIndex and LastName may still refer to rows of the old table.
  if (table == ExpNames) return;
  if (ExpNames) RemoveFreeNotification(ExpNames);
  ExpNames = table;
  if (ExpNames) FreeNotification(ExpNames);
  RebuildQuickLookup();
}

void TUnits::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation == vcl::opRemove && component == ExpNames) {
    // Set to null before the rebuild, so that the rebuild does not walk a table that is being
    // destroyed.
    ExpNames = nullptr;
    RebuildQuickLookup();
  }
}

void TUnits::RebuildQuickLookup() {
  LastName = nullptr;
  NameIndex->Clear();
  // Names comes first and the index ignores duplicates, so its row wins over one with the same tag
  // in ExpNames. ExpNames may be null, which the loop condition tests.
  for (const TCsvComponent* table : {Names, ExpNames}) {
    for (int r = 0; table && r < table->GetInt(1); ++r) {
      TCsvObject* row = table->GetObjectA(r);
      if (!row || row->IsComment) continue;
      const std::string tag = row->GetCell(0);
      if (StartsWith(tag, "MODEL_") || StartsWith(tag, "BRIG_MODEL_")) NameIndex->AddObject(tag, row);
    }
  }
}

// ---------------------------------------------------------------- classes and models

int TUnits::GetInt(int index) const {
  switch (index) {
    case 0: return kModelClassCount;
    case 1: return kBrigadeClassCount;
    case 2: return kModelClassCount + kBrigadeClassCount;
    case 3: {
      int n = 0;
      for (int u = 0; u < kModelClassCount + kBrigadeClassCount; ++u) n += GetUnitCount(u);
      return n;
    }
    default: return 0;
  }
}

TTxtComponent* TUnits::GetModelClass(int c) const {
  return c >= 0 && c < kModelClassCount ? Divisions[c] : nullptr;
}

TTxtComponent* TUnits::GetBrigadeClass(int b) const {
  return b >= 0 && b < kBrigadeClassCount ? Brigades[b] : nullptr;
}

TTxtComponent* TUnits::GetUnitClass(int u) const {
  return u < kModelClassCount ? GetModelClass(u) : GetBrigadeClass(u - kModelClassCount);
}

std::string TUnits::GetUnitClassName(int u) const {
  const std::string name = GetModelClassName(u);
  return name.empty() ? GetBrigadeClassName(u - kModelClassCount) : name;
}

int TUnits::GetUnitCount(int u) const {
  const TTxtComponent* doc = GetUnitClass(u);
  if (!doc) return 0;
  int n = 0;
  for (int i = 0; i < doc->Root->Items->Count(); ++i)
    if (doc->Root->AsObjectKey(i, "model")) ++n;
  return n;
}

TTxtObject* TUnits::GetModel(int u, int m) const {
  const TTxtComponent* doc = GetUnitClass(u);
  if (!doc || m < 0) return nullptr;
  // n advances on model blocks only. With allowed_brigades, model, model under the root, m = 1
  // returns the third item.
  for (int i = 0, n = 0; i < doc->Root->Items->Count(); ++i)
    if (TTxtObject* model = doc->Root->AsObjectKey(i, "model"))
      if (n++ == m) return model;
  return nullptr;
}

TTxtObject* TUnits::GetModel(const std::string& className, int m) const {
  return GetModel(UnitClassIndex(className, true), m);
}

int TUnits::FindUnitClassIndex(const TTxtObject* model) const {
  if (!model) return -1;
  const TTxtComponent* owner = model->GetOwner();
  for (int u = 0; u < kModelClassCount + kBrigadeClassCount; ++u)
    if (owner && GetUnitClass(u) == owner) return u;
  return -1;
}

int TUnits::FindUnitIndex(const TTxtObject* model) const {
  const TTxtComponent* doc = GetUnitClass(FindUnitClassIndex(model));
  if (!doc) return -1;
  for (int i = 0, n = 0; i < doc->Root->Items->Count(); ++i)
    if (const TTxtObject* obj = doc->Root->AsObjectKey(i, "model")) {
      // The reverse of GetModel. An object nested deeper than the root is not met in this walk and
      // gives -1.
      if (obj == model) return n;
      ++n;
    }
  return -1;
}

TTxtObject* TUnits::CreateModel(const TTxtObject* templ) {
  if (!templ) return nullptr;
  const int u = FindUnitClassIndex(templ);
  TTxtComponent* doc = GetUnitClass(u);
  if (!doc) return nullptr;
  // Counted before the copy, so it is the number of a copy placed after the others: with models 0
  // to 2 present, n is 3.
  const int n = GetUnitCount(u);
  const int at = doc->Root->CopyObject(templ);
  if (at < 0) return nullptr;
  // A new model gets a name row whose text is its own tag. A row that already exists for that
  // number keeps its text.
  if (!FindUnitTag(u, n)) UpdateUnitName(u, n, UnitTag(u, n), 1);
  return doc->Root->GetItemObject(at);
}

int TUnits::DeleteModel(TTxtObject* model) {
  if (!model) return -1;
  const int u = FindUnitClassIndex(model);
  const int n = GetUnitCount(u);
  // The last model of a class cannot be deleted, and an object that is not a model block directly
  // under the root is refused too.
  if (u < 0 || n < 2 || FindUnitIndex(model) < 0) return -1;
  if (TCsvObject* row = FindUnitTag(u, n - 1)) ForgetRow(Names, NameIndex, LastName, row);
  GetUnitClass(u)->Root->DeleteItem(model);
  return n - 1;
}

int TUnits::GetUnitNames(int u, vcl::TStrings* list) {
  if (!list || !GetUnitClass(u)) return 0;
  const int n = GetUnitCount(u);
  for (int m = 0; m < n; ++m) {
    const std::string name = UnitName(u, m, 1);
    list->Add(name.empty() ? UnitTag(u, m) : name);
  }
  return n;
}

int TUnits::GetUnitNames(const std::string& className, vcl::TStrings* list) {
  return GetUnitNames(UnitClassIndex(className, true), list);
}

// ---------------------------------------------------------------- tags, rows and names

std::string TUnits::UnitTag(int u, int m) const {
  if (u < kModelClassCount) return vcl::Format("MODEL_%d_%d", u, m);
  // Brigade classes count from 1 in tags but from 0 in the table: unit class 33 is brigade 2, so
  // its model 4 has the tag BRIG_MODEL_3_4.
  return vcl::Format("BRIG_MODEL_%d_%d", u - kModelClassCount + 1, m);
}

std::string TUnits::UnitTag(const std::string& country, int u, int m) const {
  if (country.empty()) return UnitTag(u, m);
  if (u < kModelClassCount) return vcl::Format("MODEL_%s_%d_%d", country.c_str(), u, m);
  return vcl::Format("BRIG_MODEL_%s_%d_%d", country.c_str(), u - kModelClassCount + 1, m);
}

TCsvObject* TUnits::Lookup(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last,
                           const std::string& tag) {
  // Three steps: the row found last, the index, then a search of the table. The current text of
  // cell 0 is compared, so a row whose tag has changed is not returned by mistake.
  if (last && vcl::SameTextAscii(last->GetCell(0), tag)) return last;
  int i = 0;
  if (index->Find(tag, i) && index->GetObject(i)) {
    last = static_cast<TCsvObject*>(index->GetObject(i));
    return last;
  }
  // Loaded country rows are found here: the rebuild fills only NameIndex, and CountryIndex gets
  // just the rows that NewRow adds. A miss leaves last as it was.
  TCsvObject* row = table->FindStrValue(0, tag);
  if (row) last = row;
  return row;
}

TCsvObject* TUnits::FindModelTag(int c, int m) {
  return Lookup(Names, NameIndex, LastName, vcl::Format("MODEL_%d_%d", c, m));
}

TCsvObject* TUnits::FindBrigadeTag(int b, int m) {
  return Lookup(Names, NameIndex, LastName, vcl::Format("BRIG_MODEL_%d_%d", b + 1, m));
}

TCsvObject* TUnits::FindUnitTag(int u, int m) {
  return u < kModelClassCount ? FindModelTag(u, m) : FindBrigadeTag(u - kModelClassCount, m);
}

TCsvObject* TUnits::FindUnitTag(const std::string& country, int u, int m) {
  if (country.empty()) return FindUnitTag(u, m);
  return Lookup(CountryNames, CountryIndex, LastCountryName, UnitTag(country, u, m));
}

std::string TUnits::Cell(const TCsvObject* row, int col) { return row ? row->GetCell(col) : std::string(); }

std::string TUnits::Cell(const TCsvObject* row, int col, int fallback) {
  if (!row) return std::string();
  std::string s = row->GetCell(col);
  if (s.empty()) s = row->GetCell(fallback);
  if (s.empty()) s = row->GetCell(0);
  return s;
}

void TUnits::SetText(TCsvObject* row, const std::string& text, int col) {
  // Column 0 holds the tag that the index and the searches rely on, so it is not written as text.
  if (row && col != 0) row->SetCell(col, text);
}

std::string TUnits::ModelName(int c, int m, int col) { return Cell(FindModelTag(c, m), col); }
std::string TUnits::BrigadeName(int b, int m, int col) { return Cell(FindBrigadeTag(b, m), col); }
std::string TUnits::UnitName(int u, int m, int col) { return Cell(FindUnitTag(u, m), col); }

std::string TUnits::ModelName(int c, int m, int col, int fallback) {
  const TCsvObject* row = FindModelTag(c, m);
  std::string s = Cell(row, col);
  if (s.empty()) s = Cell(row, fallback);
  return s.empty() ? vcl::Format("MODEL_%d_%d", c, m) : s;
}

std::string TUnits::BrigadeName(int b, int m, int col, int fallback) {
  const TCsvObject* row = FindBrigadeTag(b, m);
  std::string s = Cell(row, col);
  if (s.empty()) s = Cell(row, fallback);
  return s.empty() ? vcl::Format("BRIG_MODEL_%d_%d", b + 1, m) : s;
}

std::string TUnits::UnitName(int u, int m, int col, int fallback) {
  return u < kModelClassCount ? ModelName(u, m, col, fallback) : BrigadeName(u - kModelClassCount, m, col, fallback);
}

std::string TUnits::UnitName(const std::string& country, int u, int m, int col) {
  return Cell(FindUnitTag(country, u, m), col);
}

std::string TUnits::UnitName(const std::string& country, int u, int m, int col, int fallback) {
  const TCsvObject* row = FindUnitTag(country, u, m);
  std::string name;
  if (!country.empty() && row) {
    name = row->GetCell(col);
    if (name.empty()) {
      // A generic text in the asked column ranks above the country's text in the fallback column.
      // The order is country col, generic col, country fallback, generic fallback, and then the
      // tag.
      const TCsvObject* generic = FindUnitTag(u, m);
      if (generic) {
        name = generic->GetCell(col);
        if (name.empty()) name = row->GetCell(fallback);
        if (name.empty()) name = generic->GetCell(fallback);
      } else {
        name = row->GetCell(fallback);
      }
    }
  } else if (!country.empty()) {
    if (const TCsvObject* generic = FindUnitTag(u, m)) {
      name = generic->GetCell(col);
      if (name.empty()) name = generic->GetCell(fallback);
    }
  } else if (row) {
    name = row->GetCell(col);
    if (name.empty()) name = row->GetCell(fallback);
  }
  return name.empty() ? UnitTag(country, u, m) : name;
}

void TUnits::UpdateModelName(int c, int m, const std::string& text, int col) { SetText(FindModelTag(c, m), text, col); }

void TUnits::UpdateBrigadeName(int b, int m, const std::string& text, int col) {
  SetText(FindBrigadeTag(b, m), text, col);
}

TCsvObject* TUnits::NewRow(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last, const std::string& tag,
                           size_t p, int compareLength, int m) {
  // The row is filled and indexed first, then moved to its sorted place: by country if the tag has
  // one, then by class number, then by model number. p is where the class number starts, and
  // compareLength covers the part the whole group shares.
  const int at = table->Add(0);
  TCsvObject* row = table->GetObjectA(at);
  row->SetCell(0, tag);
  row->SetCell(11, "X");
  index->AddObject(tag, row);
  last = row;
  int k = 0, unused = 0;
  TagNumbers(tag, p, k, unused);
  const std::string prefix = tag.substr(0, static_cast<size_t>(compareLength));
  const std::string full = tag.substr(0, p);
  int lastMatch = -1, lastData = -1, stop = -1;
  for (int r = 0; r < table->GetInt(1); ++r) {
    const TCsvObject* other = table->GetObjectA(r);
    if (!other || other->IsComment || other == row) continue;
    lastData = r;
    const std::string cell = other->GetCell(0);
    if (!StartsWith(cell, prefix)) continue;
    lastMatch = r;
    // The lengths differ only for country tags. For MODEL_GER_4_0 the prefix is "MODEL_" and full
    // is "MODEL_GER_"; rows of an earlier country are passed over and the first row of a later one
    // ends the search.
    if (full.size() != prefix.size()) {
      const int order = vcl::StrIComp(cell.substr(0, p).c_str(), full.c_str());
      if (order < 0) continue;
      if (order > 0) {
        stop = r;
        break;
      }
    }
    int rk = 0, rm = 0;
    TagNumbers(cell, p, rk, rm);
    // The first row with a higher number ends the search: MODEL_4_2 stops at MODEL_5_0 or
    // MODEL_4_3 but passes MODEL_4_1.
    if (rk > k || (rk == k && rm > m)) {
      stop = r;
      break;
    }
  }
  // Without a higher row the new one goes after the last row of its group; with no group, after
  // the last data row; without data rows, to 0.
  const int to = stop >= 0 ? stop : lastMatch >= 0 ? lastMatch + 1 : lastData + 1;
  table->Move(at, to);
  return row;
}

void TUnits::ForgetRow(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last, TCsvObject* row) {
  // Both references are dropped before the row is deleted, or a later Lookup could read a row that
  // no longer exists.
  if (last == row) last = nullptr;
  RemoveFromIndex(index, row);
  table->Delete(row);
}

void TUnits::UpdateUnitName(int u, int m, const std::string& text, int col) {
  if (col == 0) return;
  if (TCsvObject* row = FindUnitTag(u, m)) {
    row->SetCell(col, text);
    return;
  }
  if (text.empty()) return;
  const std::string tag = UnitTag(u, m);
  // Lengths of "MODEL_" and "BRIG_MODEL_". Without a country the shared part ends where the class
  // number starts, so one value serves for both arguments.
  const size_t p = u < kModelClassCount ? 6 : 11;
  NewRow(Names, NameIndex, LastName, tag, p, static_cast<int>(p), m)->SetCell(col, text);
}

void TUnits::UpdateUnitName(const std::string& country, int u, int m, const std::string& text, int col) {
  if (col == 0) return;
  if (country.empty()) {
    UpdateUnitName(u, m, text, col);
    return;
  }
  TCsvObject* row = FindUnitTag(country, u, m);
  // An empty text removes the whole country row, whatever the column, so that UnitName goes back
  // to the generic name.
  if (row && text.empty()) {
    ForgetRow(CountryNames, CountryIndex, LastCountryName, row);
    return;
  }
  if (row) {
    row->SetCell(col, text);
    return;
  }
  if (text.empty()) return;
  const std::string tag = UnitTag(country, u, m);
  // The class number follows the prefix, the country tag and its '_'.
  const size_t prefix = u < kModelClassCount ? 6 : 11;
  // For MODEL_GER_4_0 this is 6 + 3 + 1 = 10, the position of the 4. The compare length stays 6,
  // which lets NewRow sort among all countries.
  const size_t p = prefix + country.size() + 1;
  NewRow(CountryNames, CountryIndex, LastCountryName, tag, p, static_cast<int>(prefix), m)->SetCell(col, text);
}

// ---------------------------------------------------------------- class texts

TCsvObject* TUnits::FindClassRow(const char* prefix, int u) const {
  const TClassEntry* entry = UnitClassEntry(u);
  if (!entry || !entry->Token) return nullptr;
  return Names->FindStrValue(0, std::string(prefix) + entry->Token);
}

std::string TUnits::UnitDesignation(int u, int m, int col) const {
  const std::string s = ClassShortName(u, col);
  // Model numbers start at 0 but are shown from 1: the short name "Inf" and m = 0 give "Inf-1".
  // Without a short name the result is empty, not "-1".
  return s.empty() ? std::string() : vcl::Format("%s-%d", s.c_str(), m + 1);
}

std::string TUnits::UnitDesignation(int u, int m, int col, int fallback) const {
  const std::string s = ClassShortName(u, col, fallback);
  return s.empty() ? std::string() : vcl::Format("%s-%d", s.c_str(), m + 1);
}

std::string TUnits::UnitDesignation(const std::string& className, int m, int col) const {
  return UnitDesignation(UnitClassIndex(className, true), m, col);
}

std::string TUnits::UnitDesignation(const std::string& className, int m, int col, int fallback) const {
  return UnitDesignation(UnitClassIndex(className, true), m, col, fallback);
}

// ---------------------------------------------------------------- allowed brigades

bool TUnits::IsBrigadeAllowed(int c, int b) const {
  const TTxtComponent* doc = GetModelClass(c);
  if (!doc || b < 0 || b >= kBrigadeClassCount) return false;
  // The class document lists its brigades by script token, not by display name or number.
  return doc->Root->HasValue("allowed_brigades", kBrigadeClasses[b].ScriptToken);
}

int TUnits::GetAllowedBrigades(vcl::TStrings* list, int c) const {
  if (!list || !GetModelClass(c)) return 0;
  int n = 0;
  for (int b = 0; b < kBrigadeClassCount; ++b)
    if (IsBrigadeAllowed(c, b)) {
      list->Add(kBrigadeClasses[b].Name);
      ++n;
    }
  return n;
}

int TUnits::GetAllowedBrigades(vcl::TStrings* list, const std::string& className) const {
  return GetAllowedBrigades(list, ModelClassIndex(className, true));
}

void TUnits::UpdateBrigadeAllowed(int c, int b, bool allowed) {
  TTxtComponent* doc = GetModelClass(c);
  if (!doc || !doc->Root || b < 0 || b >= kBrigadeClassCount) return;
  TTxtObject* root = doc->Root;
  const char* token = kBrigadeClasses[b].ScriptToken;
  const int i = root->IndexOfValue("allowed_brigades", token);
  if (allowed && i < 0) {
    const int at = root->AddValue("allowed_brigades", token, false);
    const int firstModel = root->IndexOfKey("model", 0);
    // A new value is moved up to the first model block, so the list stays ahead of the models:
    // added at 7 with the first model at 4, it goes to 4.
    if (firstModel >= 0 && firstModel < at) root->MoveItem(at, firstModel);
  } else if (!allowed && i >= 0) {
    root->DeleteItem(i);
  }
}
