// The scenario written back whole, or split into a main file and include files.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "NumberText.h"
#include "Scenario.h"
#include "World.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

const char kVictoryPointsTitle[] = "# Victory points distribution #";
const char kProvinceDataTitle[] = "# Province data #";
const char kUnassignedTitle[] = "# Unassigned province data #";

void WriteLine(vcl::TMemoryStream& out, const std::string& line) { out.WriteString(line + "\r\n"); }

// Five lines: blank, rule, title, rule, blank. The rule is as long as the title, so the 17
// characters of "# Province data #" get 17 hash signs above and below.
void WriteBanner(vcl::TMemoryStream& out, const std::string& title) {
  const std::string rule(title.size(), '#');
  for (const std::string& line : {std::string(), rule, title, rule, std::string()}) WriteLine(out, line);
}

void WriteCommentBlock(vcl::TMemoryStream& out, const char* text) {
  WriteLine(out, std::string());
  WriteLine(out, text);
}

void WriteInclude(vcl::TMemoryStream& out, const std::string& path) { WriteLine(out, "include = \"" + path + "\""); }

// Writes what the scratch document collected and empties it.
void FlushScratch(TTxtComponent& scratch, vcl::TMemoryStream& out) {
  scratch.Save(&out);
  scratch.Clear();
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Moves item i of one object to the end of another, a key without a node too.
void MoveRootItem(TTxtObject* from, int i, TTxtObject* to) {
  // The key is copied first, because after the move index i of the source names the next item.
  // Save drains a root by moving item 0 repeatedly, so both branches must leave the source one
  // item shorter.
  const std::string key = from->GetItemKey(i);
  if (TTxtItem* item = from->GetItem(i)) {
    to->AddItem(key, item);
  } else {
    to->AddEmptyKey(key);
    from->DeleteItem(i);
  }
}

[[noreturn]] void RefuseName(const std::string& name) {
  throw vcl::EFCreateError(vcl::Format("Cannot create file \"%s\". It lies outside the data folder", name.c_str()));
}

// The folder a file goes into, once its links are followed, lies in the data folder.
void RefuseOutside(const std::string& path, const std::string& root) {
  size_t cut = path.size();
  while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
  const std::string folder = cut > 0 ? path.substr(0, cut) : std::string(".");
  if (!vcl::FileSystem().IsInsideFolder(folder, root)) RefuseName(path);
}

// The scenario has no read-only question: a file it cannot write ends the save with that error.
void RaiseUnwritable(vcl::TObject*, const std::string& fileName, TReadOnlyAnswer&) {
  throw vcl::EFCreateError(vcl::Format("Cannot create file \"%s\"", fileName.c_str()));
}

}  // namespace

// Both writing forms of Save call this before they write, so a half-read scenario cannot replace
// complete files.
void TScenario::RefuseFailedLoad() const {
  if (loadFailed_)
    throw vcl::EWriteError("The scenario " + ScenarioName + " was not read completely; it is not saved over its files");
}

// Folder, drive and last extension of fileName are dropped: "c:\old\war.v2.kqg" becomes
// scenarios\war.v2.kqg under RootFolder. The subfolder follows the saved key in the document, not
// the path that was passed.
std::string TScenario::MainFilePath(const std::string& fileName) const {
  size_t start = fileName.size();
  while (start > 0 && !IsSeparator(fileName[start - 1]) && fileName[start - 1] != ':') --start;
  std::string name = fileName.substr(start);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  const bool saved = MainDoc->GetRoot()->HasValue("saved", "yes");
  return RootFolder + (saved ? "scenarios\\save games\\" : "scenarios\\") + name + ".kqg";
}

// The dot is looked for behind the last separator, so "v1.2\ger" counts as having no extension and
// becomes "v1.2\ger.inc".
std::string TScenario::CountryFileName(int i) const {
  std::string file = GetInclude(i);
  if (file.empty()) file = GetTag(i) + ".inc";
  size_t start = file.size();
  while (start > 0 && !IsSeparator(file[start - 1])) --start;
  if (file.find('.', start) == std::string::npos) file += ".inc";
  return file;
}

// Appends copies of the selected provinces to document. A country number selects the provinces it
// owns and, with a list, just those still listed. A negative country selects what the list names,
// or the whole index without a list. Provinces handled leave the list, which is how later calls
// know what is still unwritten.
TTxtComponent* TScenario::GetProvinces(TTxtComponent* document, int country, vcl::TStringList* list,
                                       const TWorld* world, bool withoutPoints, bool pointsOnly) {
  if (!document) return document;
  const bool withCountry = country >= 0;
  const TTxtObject* countryObject = withCountry ? GetCountry(country) : nullptr;
  const TTxtList* ownedList = countryObject ? countryObject->FindListKey("ownedprovinces", 0) : nullptr;
  // The owned ids as a set: every province of the scenario is looked up in it.
  std::set<std::string> owned;
  if (ownedList)
    for (int k = 0; k < ownedList->Values->Count(); ++k) owned.insert((*ownedList->Values)[k]);
  TTxtObject* root = document->GetRoot();
  for (int i = 0; i < ProvinceIndex->Count(); ++i) {
    const std::string key = ProvinceIndex->Get(i);
    const bool listed = list && list->IndexOf(key) >= 0;
    if (list && !withCountry && !listed) continue;
    const auto* province = static_cast<const TTxtObject*>(ProvinceIndex->GetObject(i));
    const TTxtValue* id = province->FindValueKey("id", 0);
    if (!id || id->Value.empty()) continue;
    if (withCountry) {
      if (!owned.count(id->Value)) continue;
      // A province that an earlier country took is not written twice: a reload would add
      // its buildings up again.
      if (list && !listed) continue;
    }
    const std::string name = world ? world->ProvinceName(ParseInt(id->Value), 1) : std::string();
    if (!pointsOnly) {
      const int at = root->CopyObject(province);
      TTxtObject* copy = root->GetItemObject(at);
      copy->ClearComments();
      copy->LineComment = name;
      if (withoutPoints) {
        copy->DeleteKey("points", 0);
        // Without points, a copy with fewer than two items holds no more than its id and is
        // dropped. A province of id and points falls to one item and goes; with a third key it
        // keeps two and stays.
        if (copy->GetInt(0) < 2) root->DeleteItem(at);
      }
    } else if (const TTxtValue* points = province->FindValueKey("points", 0)) {
      TTxtObject* entry = root->GetItemObject(root->AddObject("province"));
      entry->AddValue("id", id->Value, id->WasQuoted);
      entry->AddValue("points", points->Value, points->WasQuoted);
      entry->LineComment = name;
    }
    // Done even when the copy was dropped above, so the unassigned section does not bring the
    // province up again.
    if (listed) list->Delete(list->IndexOf(key));
  }
  return document;
}

// Writes a banner, the owned provinces without points, a second banner and the country's own
// document. The second banner parts the two blocks, so it is left out when no province was
// written. With ProvincesTogether set, unassigned stays untouched.
void TScenario::WriteCountry(int i, vcl::TMemoryStream& out, TTxtComponent& scratch, vcl::TStringList& unassigned,
                             const TWorld* world, const char* mainTitle) {
  WriteBanner(out, vcl::Format("# Country definition for %-3.3s #", GetTag(i).c_str()));
  if (!ProvincesTogether) {
    GetProvinces(&scratch, i, &unassigned, world, true, false);
    if (scratch.GetRoot()->GetInt(0) > 0) {
      FlushScratch(scratch, out);
      WriteBanner(out, mainTitle);
    }
  }
  TTxtComponent* document = GetCountryComponent(i);
  document->SetInt(1, LineWidth);
  document->Save(&out);
}

// pointsOnly is passed on in both senses, so a section has either the points or everything except
// them, and the two kinds do not overlap.
void TScenario::WriteProvinces(vcl::TMemoryStream& out, TTxtComponent& scratch, const char* title,
                               vcl::TStringList* list, const TWorld* world, bool pointsOnly) {
  WriteBanner(out, title);
  GetProvinces(&scratch, -1, list, world, !pointsOnly, pointsOnly);
  FlushScratch(scratch, out);
}

// Builds the files in memory and writes the main file last. Meanwhile the main stream collects the
// include lines for the files already handled. An abort leaves the main file unwritten, so it does
// not come to name include files that were skipped. The result is 0 after an abort too; failures
// arrive as exceptions.
int TScenario::Save(const std::string& fileName, const std::string& includeFolder, const TWorld* world) {
  if (includeFolder.empty()) return Save(fileName, nullptr);
  RefuseFailedLoad();
  std::string folder = includeFolder;
  if (folder.back() != '\\') folder += '\\';
  const std::string createError = "Unable to create scenario include directory " + folder;
  if (!IsDataFolderName(folder)) throw vcl::EFCreateError(createError);
  // Every file name is checked before the first file is written.
  for (int i = 0; i < Countries->Count(); ++i)
    if (GetCountryComponent(i) != MainDoc && !IsDataFolderName(CountryFileName(i))) RefuseName(CountryFileName(i));

  vcl::TFileSystem& fs = vcl::FileSystem();
  if (fs.DirectoryExists(RootFolder + folder)) {
  } else if (fs.DirectoryExists(RootFolder + "scenarios\\" + folder)) {
    folder = "scenarios\\" + folder;
  } else if (folder.find("scenarios\\") != std::string::npos) {
    if (!fs.CreateDir(RootFolder + folder)) throw vcl::EFCreateError(createError);
  } else if (fs.CreateDir(RootFolder + "scenarios\\" + folder)) {
    folder = "scenarios\\" + folder;
  } else if (!fs.CreateDir(RootFolder + folder)) {
    throw vcl::EFCreateError(createError);
  }

  TReadOnlyAnswer answer = raNo;
  bool aborted = false;
  vcl::TMemoryStream main;
  vcl::TMemoryStream file;
  TTxtComponent scratch(nullptr);
  scratch.SetInt(1, LineWidth);
  vcl::TStringList unassigned;
  unassigned.Sorted = true;
  const TReadOnlyEvent handler = OnReadOnly ? OnReadOnly : TReadOnlyEvent(RaiseUnwritable);
  // The shared buffer is emptied after each write, or the next file would begin with this one's
  // text. aborted holds the latest result, so it has to be tested before the next call, which
  // would overwrite it.
  auto saveFile = [&](const std::string& name) {
    RefuseOutside(RootFolder + folder + name, RootFolder);
    aborted = SaveStreamDocument(this, &file, RootFolder + folder + name, answer, handler, RootFolder);
    file.Clear();
  };
  auto provincesFile = [&](const char* title, vcl::TStringList* list, bool pointsOnly, const char* name,
                           const char* comment) {
    WriteProvinces(file, scratch, title, list, world, pointsOnly);
    saveFile(name);
    WriteCommentBlock(main, comment);
    WriteInclude(main, folder + name);
  };

  // An include file that gave up countries, provinces or objects is not named again: this save
  // writes those elsewhere, and a reload would read them twice. What is left of it is written
  // with the main document, as the reload will hold it.
  std::vector<std::string> kept;
  std::vector<std::pair<TTxtComponent*, int>> lent;  // include document, items lent to MainDoc
  for (int i = 0; i < Includes->Count(); ++i) {
    auto* document = static_cast<TTxtComponent*>(Includes->GetObject(i));
    if (!partedIncludes_.count(document)) {
      kept.push_back(Includes->Get(i));
      continue;
    }
    TTxtObject* root = document->GetRoot();
    lent.emplace_back(document, root->GetInt(0));
    while (root->GetInt(0) > 0) MoveRootItem(root, 0, MainDoc->GetRoot());
  }
  // The lent items go back in their order, also when the write fails.
  struct GiveBack {
    TTxtObject* main;
    std::vector<std::pair<TTxtComponent*, int>>& lent;
    ~GiveBack() {
      int total = 0;
      for (const auto& [document, count] : lent) total += count;
      // The lent items are the tail of MainDoc, so nothing may be appended to it before this runs.
      // With 10 own items and 2 and 3 lent, at is 15 - 5 = 10. Each move lets the next item slide
      // to index 10, so at stays fixed.
      int at = main->GetInt(0) - total;
      for (const auto& [document, count] : lent)
        for (int k = 0; k < count; ++k) MoveRootItem(main, at, document->GetRoot());
    }
  } giveBack{MainDoc->GetRoot(), lent};
  MainDoc->Save(&main);
  if (!kept.empty()) {
    WriteCommentBlock(main, "# Includes for global data");
    for (const std::string& name : kept) WriteInclude(main, name);
  }
  provincesFile(kVictoryPointsTitle, nullptr, true, "vp.inc", "# Victory points distribution");
  if (ProvincesTogether) {
    if (!aborted)
      provincesFile(kProvinceDataTitle, nullptr, false, "provinces.inc",
                    "# Scenario overrides for all provinces, except victory points");
  } else {
    // The list starts with the whole index; WriteCountry takes off what it writes, and the rest
    // goes to the unassigned section.
    for (int i = 0; i < ProvinceIndex->Count(); ++i) unassigned.Add(ProvinceIndex->Get(i));
  }

  WriteCommentBlock(main, "# Include files for each country tag used in the scenario");
  for (int i = 0; i < Countries->Count() && !aborted; ++i) {
    if (GetCountryComponent(i) == MainDoc) continue;
    WriteCountry(i, file, scratch, unassigned, world, "# Country main data #");
    const std::string name = CountryFileName(i);
    saveFile(name);
    WriteInclude(main, folder + name);
  }

  if (!ProvincesTogether && !aborted && unassigned.Count() > 0)
    provincesFile(kUnassignedTitle, &unassigned, false, "provinces.inc",
                  "# Data for provinces, currently not owned by any nation");

  if (!aborted) {
    RefuseOutside(MainFilePath(fileName), RootFolder);
    SaveStreamDocument(this, &main, MainFilePath(fileName), answer, handler, RootFolder);
  }
  return 0;
}

// Everything goes into one stream: include documents are written in place, so no include lines are
// needed and no items have to be lent to MainDoc. Unassigned provinces come last because the list
// is not final until the countries are written.
int TScenario::Save(const std::string& fileName, const TWorld* world) {
  RefuseFailedLoad();
  TReadOnlyAnswer answer = raNo;
  vcl::TMemoryStream out;
  TTxtComponent scratch(nullptr);
  scratch.SetInt(1, LineWidth);
  vcl::TStringList unassigned;
  unassigned.Sorted = true;

  MainDoc->Save(&out);
  if (Includes->Count() > 0) {
    WriteBanner(out, "# Additional global stuff #");
    for (int i = 0; i < Includes->Count(); ++i) static_cast<TTxtComponent*>(Includes->GetObject(i))->Save(&out);
  }
  if (ProvincesTogether) {
    WriteProvinces(out, scratch, kProvinceDataTitle, nullptr, world, false);
  } else {
    for (int i = 0; i < ProvinceIndex->Count(); ++i) unassigned.Add(ProvinceIndex->Get(i));
  }
  WriteProvinces(out, scratch, kVictoryPointsTitle, nullptr, world, true);
  for (int i = 0; i < Countries->Count(); ++i)
    if (GetCountryComponent(i) != MainDoc) WriteCountry(i, out, scratch, unassigned, world, "# country main data #");
  if (!ProvincesTogether && unassigned.Count() > 0)
    WriteProvinces(out, scratch, kUnassignedTitle, &unassigned, world, false);
  RefuseOutside(MainFilePath(fileName), RootFolder);
  SaveStreamDocument(this, &out, MainFilePath(fileName), answer, OnReadOnly ? OnReadOnly : TReadOnlyEvent(RaiseUnwritable),
                     RootFolder);
  return 0;
}

int TScenario::Save(const TWorld* world) {
  if (!IncludeFolder.empty()) return Save(ScenarioName, IncludeFolder, world);
  return Save(ScenarioName, world);
}

int TScenario::SaveEdited(const std::string& fileName, const std::string& includeFolder, bool whole,
                          const TWorld* world) {
  // Both calls come before the save because the writers take the documents in the order they stand
  // in.
  ResequenceCountry(nullptr);
  ResequenceGlobals();
  return whole ? Save(fileName, world) : Save(fileName, includeFolder, world);
}
