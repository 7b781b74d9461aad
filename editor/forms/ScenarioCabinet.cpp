// The cabinet page: the country's ministers and their state in the scenario, the posts they
// hold and the dormant list; and the checks of cabinets and provinces.
#include "NumberText.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Sizes the post list of PostIds and bounds the post loop in CheckCabinets.
constexpr int kPostCount = 10;

bool IsNA(const std::string& cell) { return vcl::SameTextAscii(cell, "NA"); }

// "19" and the two digits of the table; 1936 for "NA".
std::string YearText(const std::string& cell) { return IsNA(cell) ? std::string("1936") : "19" + cell; }

// Gives 0 when the header or its start date is missing; CabinetStatus then finds that any minister
// who is not dormant is not yet available.
int StartYear(const TScenario* scenario) {
  const TTxtObject* header = scenario->GetHeader();
  const TTxtObject* start = header ? header->FindObjectKey("startdate", 0) : nullptr;
  return start ? start->GetIntValue("year") : 0;
}

// The minister id each post names (type 9), empty for none.
std::vector<std::string> PostIds(const TTxtObject* country) {
  // Slot i belongs to function index i, the same index MinisterFunctionIndex returns for a
  // minister's row. A null country leaves all slots empty, and a post of another type counts as
  // naming nobody.
  std::vector<std::string> ids(kPostCount);
  for (int i = 0; country && i < kPostCount; ++i) {
    const TTxtObject* post = country->FindObjectKey(MinisterFunction(i, true), 0);
    if (post && post->GetIntValue("type") == 9) ids[static_cast<size_t>(i)] = post->GetValue("id", 0);
  }
  return ids;
}

}  // namespace

// Derives the status from the row, the start year and the posts. With a 1936 start, "37" is not
// yet available; "36" is in the cabinet if its post names its id, otherwise available. An "NA"
// minister is in the cabinet while his post names nobody, and becomes available once it names
// another.
std::string CabinetStatus(const TCsvObject& row, int startYear, const std::vector<std::string>& postIds,
                          const TTxtList* dormant) {
  const std::string id = row.GetCell(0);
  bool na = IsNA(row.GetCell(3));
  const int year = na ? 1936 : ParseInt(YearText(row.GetCell(3)));
  const bool notYet = startYear < year;
  const bool isDormant = dormant && dormant->HasValue(id);
  const int p = MinisterFunctionIndex(row.GetCell(1), false);
  bool inCabinet = false;
  if (p >= 0 && p < static_cast<int>(postIds.size()) && !postIds[static_cast<size_t>(p)].empty()) {
    inCabinet = postIds[static_cast<size_t>(p)] == id;
    if (!inCabinet) na = false;  // another minister holds the post
  }
  // The order decides: dormant hides every other state, and a minister whose year lies ahead is
  // not shown in the cabinet even if a post names him.
  if (isDormant) return "Dormant";
  if (notYet) return "Not yet available";
  if (!inCabinet && !na) return "Available";
  return "In cabinet";
}

// Null rebuilds the whole list; a given row only has its status cell rewritten, which is enough
// when no other minister's status can have changed.
void TScenarioViewer::FillCabinetList(TCsvObject* only) {
  TLvUpdater lv(&lvCabinet, only == nullptr, only == nullptr, cabinetShown);
  if (activePage == tpCabinet) cabinetShown = true;
  const TCsvComponent* table = ministers && !currentTag.empty() ? ministers->FindCountryMinisters(currentTag) : nullptr;
  if (!table) return;
  const TTxtObject* country = scenario->FindCountryTag(currentTag);
  const std::vector<std::string> postIds = PostIds(country);
  const TTxtList* dormant = country ? country->FindListKey("dormant_ministers", 0) : nullptr;
  const int startYear = StartYear(scenario);
  for (int r = 0; r < table->GetInt(1); ++r) {
    TCsvObject* row = table->GetObjectA(r);
    // Comment rows and rows without an id are no ministers and are left out.
    if (!row || row->IsComment || row->GetCell(0).empty() || (only && row != only)) continue;
    const std::string status = CabinetStatus(*row, startYear, postIds, dormant);
    if (only) {
      if (TListItem* item = lv.FindData(row)) lv.SetColumn(item, 2, status);
      continue;
    }
    // The column order matters: status comes second after the caption, where UpdateCabinetControls
    // reads it as SubItems[1] and the single-row update writes it as column 2.
    lv.Add(row->GetCell(2), row);
    lv.AddColumn(row->GetCell(0));
    lv.AddColumn(status);
    lv.AddColumn(row->GetCell(1));
    lv.AddColumn(GetIdeologyDescr(row->GetCell(4)));
  }
  // Sorted by status, the cabinet first; the list keeps its own sort key.
  if (!only || lvCabinet.Tag == 3 || lvCabinet.Tag == -3) lvCabinet.CustomSort(3);
}

void TScenarioViewer::UpdateCabinetControls() {
  const TListItem* item = lvCabinet.Selected();
  const auto* row = item ? static_cast<const TCsvObject*>(item->Data) : nullptr;
  // While this is set, both check box handlers return early, so filling the boxes from the status
  // does not edit the scenario.
  updating = true;
  if (row) {
    // Taken from the list cell and not computed again, so FillCabinetList has to run before this
    // method after an edit.
    const std::string status = item->SubItems.size() > 1 ? item->SubItems[1] : std::string();
    checks[scInCabinet].Checked = status == "In cabinet";
    checks[scDormant].Checked = status == "Dormant";
    edits[seMinisterPersonality].Text = row->GetCell(5);
    edits[seMinisterYear].Text = YearText(row->GetCell(3));
    updating = false;
    // A member leaves only when another takes his post.
    checks[scInCabinet].Enabled = status == "Available";
    // Uses the cabinet box set above. "Available" leaves both boxes enabled, "Dormant" only this
    // one so that it can be cleared, and the other two states neither.
    checks[scDormant].Enabled = !checks[scInCabinet].Checked && status != "Not yet available";
  } else {
    checks[scInCabinet].Checked = checks[scDormant].Checked = false;
    edits[seMinisterPersonality].Text.clear();
    edits[seMinisterYear].Text.clear();
    updating = false;
    checks[scInCabinet].Enabled = checks[scDormant].Enabled = false;
  }
}

void TScenarioViewer::lvCabinetSelectItem(TListItem* item) {
  if (item != lvCabinet.Selected()) lvCabinet.Select(item);
  UpdateCabinetControls();
}

void TScenarioViewer::cbInCabinetClick() {
  const TListItem* item = lvCabinet.Selected();
  const auto* row = item ? static_cast<const TCsvObject*>(item->Data) : nullptr;
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  // The row and the country are both needed, and a change made by UpdateCabinetControls itself is
  // ignored.
  if (updating || !row || !country) return;
  // Clearing the box edits nothing; the refresh below sets it again from the status.
  if (checks[scInCabinet].Checked) {
    const int p = MinisterFunctionIndex(row->GetCell(1), false);
    if (p < 0) return;
    const std::string key = MinisterFunction(p, true);
    if (!IsNA(row->GetCell(3))) {
      TTxtObject* post = country->GetObjectKey(key);
      // PostIds accepts only type 9, so without this value the id would be ignored and the post
      // would read as vacant.
      post->ReplaceValue("type", 9);
      post->ReplaceValue("id", row->GetCell(0), false);
    } else {
      // The "NA" minister holds the post when the scenario names nobody.
      country->DeleteKey(key, -1);
    }
  }
  // A full rebuild, because the minister who held the post until now changes status as well.
  FillCabinetList(nullptr);
  UpdateCabinetControls();
}

void TScenarioViewer::cbDormantClick() {
  const TListItem* item = lvCabinet.Selected();
  auto* row = item ? static_cast<TCsvObject*>(item->Data) : nullptr;
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  if (updating || !row || !country) return;
  if (checks[scDormant].Checked) {
    country->GetListKey("dormant_ministers")->AddValue(row->GetCell(0), true, true);
  } else if (TTxtList* dormant = country->FindListKey("dormant_ministers", 0)) {
    dormant->DeleteValue(row->GetCell(0), true);
    // Once the last id is gone the key goes too, so the country keeps no empty dormant list.
    if (dormant->Values->Count() == 0) country->DeleteKey("dormant_ministers", -1);
  }
  // Dormancy affects this minister's status alone, so updating his row is enough.
  FillCabinetList(row);
  UpdateCabinetControls();
}

// ---------------------------------------------------------------- checks

void TScenarioViewer::CheckCabinets(TTxtObject* country) {
  // A null country stands for all of them: CheckEachCountry is given this same method to run.
  if (!country) {
    CheckEachCountry("Checking ministers", &TScenarioViewer::CheckCabinets);
    return;
  }
  const TCsvComponent* table = ministers ? ministers->FindCountryMinisters(country->GetValue("tag", 0)) : nullptr;
  if (!table) {
    LogText("No ministers defined");
    return;
  }
  const TTxtList* dormant = country->FindListKey("dormant_ministers", 0);
  // An id of 0 marks text that could not be read as a number and is not looked up.
  auto rowOf = [&](int id) { return id != 0 ? table->FindIntValue(0, id) : nullptr; };
  auto otherTag = [&](int id) { return ministers->FindMinisterTag(id); };
  for (int k = 0; dormant && k < dormant->Values->Count(); ++k) {
    const std::string e = (*dormant->Values)[k];
    const int id = ParseInt(e);
    if (id == 0) {
      LogItem(e, "Unrecognizable minister Id in dormant minister list");
    } else if (!rowOf(id)) {
      // The id is missing from this country's table; if another country has it, the message names
      // that tag.
      const std::string t = otherTag(id);
      LogItem(e, t.empty() ? std::string("Undefined minister Id in dormant minister list")
                           : "Minister for tag " + t + " specified in dormant minister list");
    }
  }
  for (int p = 0; p < kPostCount; ++p) {
    // The key is the post's spelling in the scenario; the name is used in the log and compared
    // with the function in the minister's row.
    const std::string key = MinisterFunction(p, true);
    const std::string name = MinisterFunction(p, false);
    // Walks through repeated definitions of the same post until none is left; a country without
    // the post gets no message.
    for (int n = 0;; ++n) {
      const TTxtObject* post = country->FindObjectKey(key, n);
      if (!post) break;
      const std::string typeText = post->GetValue("type", 0);
      if (typeText.empty())
        LogItem(name, "Type = 9 clause missing in cabinet post definition");
      else if (typeText != "9")
        LogItemKey("type", name, typeText, "Invalid type value used for minister Id (must be 9)");
      const std::string idText = post->GetValue("id", 0);
      if (idText.empty()) {
        LogItem(name, "id = ministerId# clause missing in cabinet post definition");
        // A definition without an id is reported for that alone, even when it is also a repeated
        // one.
        continue;
      }
      // Later definitions are only reported as duplicates; the id checks below apply to the first.
      if (n > 0) {
        LogItem(name, "Multiple cabinet post definitions for cabinet post");
        continue;
      }
      const int id = ParseInt(idText);
      const TCsvObject* row = rowOf(id);
      // The first failing test ends the chain, so the function and year tests can rely on a row
      // that exists.
      if (id == 0) {
        LogItemKey("Id", name, idText, "Unrecognizable minister Id in cabinet post");
      } else if (!row) {
        const std::string t = otherTag(id);
        LogItemKey("Id", name, idText,
                   t.empty() ? std::string("Undefined minister Id in cabinet post")
                             : "Minister for tag " + t + " specified in cabinet post");
      } else if (!vcl::SameTextAscii(row->GetCell(1), name)) {
        LogItemKey("Id", name, idText, "Minister for different function " + row->GetCell(1) + " specified in cabinet post");
      } else {
        // The table holds two digits: "38" becomes 1938, and "NA" counts as 1936, as in
        // CabinetStatus.
        const int year = IsNA(row->GetCell(3)) ? 1936 : ParseInt(row->GetCell(3)) + 1900;
        // A positive day count is taken to mean that the minister's year still lies ahead.
        if (scenario->CalcDays(1, 0, year) > 0)
          LogItemKey("Id", name, idText, "Not yet available minister specified in cabinet post");
      }
      // Stands outside the chain, so it can add a second message for the same post. The id is
      // searched as a plain number: "012" is looked up as "12".
      if (id != 0 && dormant && dormant->HasValue(std::to_string(id)))
        LogItemKey("Id", name, idText, "Dormant minister Id in cabinet post");
    }
  }
}

void TScenarioViewer::CheckProvinces(TTxtObject* country) {
  if (!country) {
    CheckEachCountry("Checking provinces", &TScenarioViewer::CheckProvinces);
    // Provinces that nobody lists cannot show up in a check of one country, so they are looked for
    // once, after all countries.
    for (int i = 0; i < provinceAssignment->GetInt(); ++i) {
      const std::string id = std::to_string(provinceAssignment->GetProvId(i));
      if (provinceAssignment->GetOwnedI(i).empty()) LogKey("Id", id, "Province is not owned by any nation");
      if (provinceAssignment->GetControlI(i).empty()) LogKey("Id", id, "Province is not controlled by any nation");
    }
    return;
  }
  const std::string tag = country->GetValue("tag", 0);
  const TTxtList* owned = country->FindListKey("ownedprovinces", 0);
  const TTxtList* controlled = country->FindListKey("controlledprovinces", 0);
  if (!owned || owned->Values->Count() == 0) LogText("No owned provinces defined");
  if (!controlled || controlled->Values->Count() == 0) LogText("No controlled provinces defined");
  const int capital = country->GetIntValue("capital");
  if (capital == 0) {
    LogText("No capital defined");
  } else {
    const std::string c = std::to_string(capital);
    // Compared only when the list exists, since a missing list has already been reported above.
    if (owned && !owned->HasValue(c))
      LogKey("capital", c, "Province is owned by " + provinceAssignment->GetOwned(capital));
    if (controlled && !controlled->HasValue(c))
      LogKey("capital", c, "Province is controlled by " + provinceAssignment->GetControl(capital));
  }
  for (int k = 0; owned && k < owned->Values->Count(); ++k) {
    const std::string entry = (*owned->Values)[k];
    // The assignment gives one owner per province. If AAA and BBB both list province 300 and it is
    // recorded for BBB, the check of AAA logs the duplicate and the check of BBB stays silent.
    const std::string owner = provinceAssignment->GetOwned(ParseInt(entry));
    if (!vcl::SameTextAscii(owner, tag)) LogKey("Id", entry, "Duplicate ownership. Province is owned by " + owner);
  }
  for (int k = 0; controlled && k < controlled->Values->Count(); ++k) {
    const std::string entry = (*controlled->Values)[k];
    // The same comparison for control, which is recorded apart from ownership: a province may be
    // owned by one country and controlled by another without a message.
    const std::string controller = provinceAssignment->GetControl(ParseInt(entry));
    if (!vcl::SameTextAscii(controller, tag))
      LogKey("Id", entry, "Duplicate controller. Province is controlled by " + controller);
  }
}

}  // namespace forms
