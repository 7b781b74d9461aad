// The scenario viewer's global data page: name, panel, dates, options, rules and flags.
#include <algorithm>

#include "EditorDates.h"
#include "NumberText.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Both the fallback for a year that is no number and the lowest year that GlobalsChange stores.
constexpr int kFirstYear = 1936;

// Only a written "no" counts. A missing object, a missing key or another word is not a "no", so
// the options tested with this are on by default.
bool IsNo(const TTxtObject* object, const char* key) {
  return object && vcl::SameTextAscii(object->GetValue(key, 0), "no");
}

// Groups the controls of one date with its key, so that the same lambdas can show, write and
// recognise the start and the end date.
struct TDateControls {
  TScenEdit day;
  TScenCombo month;
  TScenEdit year;
  TScenEdit hour;
  const char* key;
};
constexpr TDateControls kStart{seStartDay, ccStart, seStartYear, seStartHour, "startdate"};
constexpr TDateControls kEnd{seEndDay, ccEnd, seEndYear, seEndHour, "enddate"};

// Expects values already brought into range by the caller and writes them as they are.
void WriteDate(TTxtObject* object, const char* key, int day, int month, int year, int hour) {
  TTxtObject* date = TScenario::SetDate(object, day, month, year, key);
  // Midnight is stored as a missing key, so an hour left from an earlier date has to be deleted.
  if (hour != 0)
    date->ReplaceValue("hour", hour);
  else
    date->DeleteKey("hour", 0);
}

}  // namespace

// Reloads the page from the scenario. The parameter is the token of the control being edited,
// whose content is left alone so that a half-typed entry is not replaced; kNoControl refreshes
// them all.
void TScenarioViewer::UpdateGlobalsPage(int changed) {
  TTxtObject* header = scenario->GetHeader();
  TTxtObject* global = scenario->GetGlobalData();
  auto showDate = [&](const TDateControls& c) {
    const TTxtObject* date = global ? global->FindObjectKey(c.key, 0) : nullptr;
    if (date) {
      int day, month, year, hour;
      ExtractDate(date, day, month, year, hour, false);
      SetEdit(c.day, std::to_string(day), changed);
      SetEdit(c.year, std::to_string(year), changed);
      SetEdit(c.hour, std::to_string(hour), changed);
      // Combos do not go through SetEdit, so the test for the control being edited is made here.
      if (changed != Token(c.month)) combos[c.month].Select(month);
    } else {
      for (TScenEdit e : {c.day, c.year, c.hour}) SetEdit(e, "", changed);
      if (changed != Token(c.month)) combos[c.month].Select(-1);
    }
  };
  const TScenEdit dateEdits[] = {seStartDay, seStartYear, seStartHour, seEndDay, seEndYear, seEndHour};
  const TScenCheck options[] = {scTutorial, scSaveGame, scBattle,         scFreeTags,
                                scDiploFree, scProductionFree, scTechFree, scConvoyFree};
  if (header) {
    // GlobalsChange ends by calling this method, so without the flag a change event raised here
    // could lead back into it.
    updating = true;
    // These three boxes are off unless the file says "yes", while the free options below are on
    // unless it says "no".
    checks[scTutorial].Checked = header->HasValue("tutorial", "yes");
    checks[scSaveGame].Checked = header->HasValue("saved", "yes");
    checks[scBattle].Checked = header->HasValue("combat", "yes");
    checks[scFreeTags].Checked = !IsNo(header, "free");
    const TTxtObject* rules = global ? global->FindObjectKey("rules", 0) : nullptr;
    if (rules) {
      checks[scDiploFree].Checked = !IsNo(rules, "diplomacy");
      // Has to be set before the convoy box, which reads it below.
      checks[scProductionFree].Checked = !IsNo(rules, "production");
      checks[scTechFree].Checked = !IsNo(rules, "technology");
      // Free production implies free convoying.
      checks[scConvoyFree].Checked = !IsNo(rules, "convoy") || checks[scProductionFree].Checked;
    } else {
      // No rules object means the same as one without these keys: everything is free.
      for (TScenCheck c : {scDiploFree, scProductionFree, scTechFree, scConvoyFree}) checks[c].Checked = true;
    }
    combos[ccAiAggr].Select(header->GetIntValue("set_ai_aggresive"));
    combos[ccDifficulty].Select(header->GetIntValue("set_difficulty"));
    combos[ccGameSpeed].Select(header->GetIntValue("set_gamespeed"));
    showDate(kStart);
    showDate(kEnd);
    updating = false;
    // These two only show the state of the file. GlobalsChange has no branch for them, so they
    // stay disabled even with a header.
    checks[scTutorial].Enabled = checks[scSaveGame].Enabled = false;
    for (TScenCheck c : {scBattle, scFreeTags, scDiploFree, scProductionFree, scTechFree, scMpSharing})
      checks[c].Enabled = true;
    // While production is free the convoy box is checked and locked, but its stored key is not
    // touched. With "production" and "convoy" both "no", freeing production shows convoys as free,
    // and taking that back shows the stored "no" again.
    checks[scConvoyFree].Enabled = !checks[scProductionFree].Checked;
    for (TScenCombo c : {ccAiAggr, ccDifficulty, ccGameSpeed, ccStart, ccEnd}) combos[c].Enabled = true;
    for (TScenEdit e : dateEdits) EnableEdit(e, true);
    EnableEdit(sePanel, true);
    EnableEdit(seScenName, true);
  } else {
    // Without a header the controls are emptied first and then disabled, so nothing of an earlier
    // scenario remains visible.
    updating = true;
    for (TScenCheck c : options) checks[c].Checked = false;
    for (TScenCombo c : {ccAiAggr, ccDifficulty, ccGameSpeed}) combos[c].Select(-1);
    for (TScenEdit e : dateEdits) SetEdit(e, "", changed);
    combos[ccStart].Select(-1);
    combos[ccEnd].Select(-1);
    updating = false;
    for (TScenCheck c : options) checks[c].Enabled = false;
    checks[scMpSharing].Enabled = false;
    for (TScenCombo c : {ccAiAggr, ccDifficulty, ccGameSpeed, ccStart, ccEnd}) combos[c].Enabled = false;
    for (TScenEdit e : dateEdits) EnableEdit(e, false);
    EnableEdit(sePanel, false);
    EnableEdit(seScenName, false);
  }
  // A scenario without a header is treated as having no root either, which empties the name and
  // panel below.
  const TTxtObject* root = header ? scenario->GetRoot() : nullptr;
  updating = true;
  if (root) {
    const std::string panel = root->GetValue("panel", 0);
    // This method runs after each handled change on the page, so the picture is loaded only when
    // the name differs from the last one.
    if (panel != panelFile) {
      // Cleared before the checks, so a name that is empty, refused or fails to load leaves a
      // blank panel and not the previous picture.
      iPanel.Clear();
      // The panel named by the file is shown only from inside the data folder.
      if (!panel.empty() && IsDataFolderName(panel)) {
        try {
          LoadPicture(&iPanel, rootDir + panel);
        } catch (const vcl::Exception&) {
          // A picture that cannot be loaded must not stop the refresh; the name and the panel text
          // are still filled in below.
          iPanel.Clear();
        }
      }
      // Remembered even when the picture was refused or failed, so the same name is not tried
      // again at each refresh.
      panelFile = panel;
    }
    SetEdit(sePanel, panel, changed);
    SetEdit(seScenName, root->GetValue("name", 0), changed);
  } else {
    iPanel.Clear();
    // Forgetting the name makes the next scenario load its panel even if the name is the same.
    panelFile.clear();
    SetEdit(sePanel, "", changed);
    SetEdit(seScenName, "", changed);
  }
  updating = false;
}

// Stores the change of one control and then reloads the page, which also brings dependent controls
// up to date, such as the lock on the convoy box. It needs both the header and the global data.
void TScenarioViewer::GlobalsChange(int sender) {
  TTxtObject* header = scenario->GetHeader();
  TTxtObject* global = scenario->GetGlobalData();
  if (updating || !header || !global) return;
  int changed = sender;
  auto writeDate = [&](const TDateControls& c) {
    int day = NumberOr(edits[c.day].Text, 1);
    int year = NumberOr(edits[c.year].Text, kFirstYear);
    int hour = NumberOr(edits[c.hour].Text, 0);
    const int month = std::max(combos[c.month].ItemIndex, 0);
    // A value past the top of its range cannot come right by typing on: show the clamped one.
    if ((sender == Token(c.day) && day > 30) || (sender == Token(c.hour) && hour > 23)) changed = kNoControl;
    // A year that is too low is corrected in the data but not in the box, because typing passes
    // through such values: "19" on the way to 1944 stores 1936 and leaves the "19" standing.
    year = std::max(year, kFirstYear);
    // Each month is taken to have 30 days, so a typed 31 is stored as 30 and the box is rewritten.
    day = std::clamp(day, 1, 30);
    hour = std::clamp(hour, 0, 23);
    WriteDate(global, c.key, day, month, year, hour);
    // Hands back the corrected values, so the start date can be written a second time without
    // reading the boxes again.
    return std::array<int, 4>{day, month, year, hour};
  };
  auto isDate = [&](const TDateControls& c) {
    return sender == Token(c.day) || sender == Token(c.month) || sender == Token(c.year) || sender == Token(c.hour);
  };
  auto yesNo = [](bool on) { return on ? "yes" : "no"; };
  if (sender == Token(scDiploFree) || sender == Token(scProductionFree) || sender == Token(scTechFree) ||
      sender == Token(scConvoyFree)) {
    const char* key = sender == Token(scDiploFree)        ? "diplomacy"
                      : sender == Token(scProductionFree) ? "production"
                      : sender == Token(scTechFree)       ? "technology"
                                                          : "convoy";
    // The token minus kCheckToken is the index of the box. The rules object is fetched with
    // GetObjectKey, as a scenario may not have one yet.
    global->GetObjectKey("rules")->ReplaceValue(key, yesNo(checks[sender - kCheckToken].Checked), false);
  } else if (sender == Token(scFreeTags)) {
    header->ReplaceValue("free", yesNo(checks[scFreeTags].Checked), false);
  } else if (sender == Token(scBattle)) {
    header->ReplaceValue("combat", yesNo(checks[scBattle].Checked), false);
  } else if (sender == Token(scMpSharing)) {
    // Unlike its neighbours this option is stored as 1 or 0, not as "yes" or "no".
    header->ReplaceValue("share_country", checks[scMpSharing].Checked ? 1 : 0);
  } else if (sender == Token(seScenName)) {
    scenario->GetRoot()->ReplaceValue("name", edits[seScenName].Text, true);
  } else if (sender == Token(sePanel)) {
    scenario->GetRoot()->ReplaceValue("panel", edits[sePanel].Text, true);
  } else if (sender == Token(ccAiAggr) || sender == Token(ccDifficulty) || sender == Token(ccGameSpeed)) {
    // The cast is valid only because the condition above has limited the sender to three combos.
    const auto combo = static_cast<TScenCombo>(sender - kComboToken);
    const char* key = combo == ccAiAggr ? "set_ai_aggresive" : combo == ccDifficulty ? "set_difficulty" : "set_gamespeed";
    // With nothing selected the index is -1, and the stored setting is kept.
    if (combos[combo].ItemIndex >= 0) header->ReplaceValue(key, combos[combo].ItemIndex);
  } else if (isDate(kStart)) {
    // The start date is kept in the global data and in the header, and both copies must be written
    // together to stay equal. The end date goes to the global data only.
    const auto d = writeDate(kStart);
    WriteDate(header, kStart.key, d[0], d[1], d[2], d[3]);
    header->DeleteKey("startyear", 0);
    header->DeleteKey("endyear", 0);
    RunSteps({psUpdateDivisionControls});
  } else if (isDate(kEnd)) {
    writeDate(kEnd);
  }
  UpdateGlobalsPage(changed);
}

// ---------------------------------------------------------------- flags

void TScenarioViewer::FillFlagList(TTxtValue* select) {
  {
    // The inner block ends the updater's life before a row is selected below.
    TLvUpdater lv(&lvFlags, true, true, true);
    const TTxtObject* global = scenario->GetGlobalData();
    const TTxtObject* flags = global ? global->FindObjectKey("flags", 0) : nullptr;
    for (int i = 0; flags && i < flags->GetInt(0); ++i) {
      TTxtValue* value = flags->GetItemValue(i);
      // Entries that are not plain values are skipped, so a row number may differ from the item's
      // index.
      if (!value) continue;
      // The row points at the value in the scenario's tree, so the list must be refilled whenever
      // a flag is deleted.
      lv.Add(flags->GetItemKey(i), value);
      lv.AddColumn(value->Value);
    }
  }
  // Found by pointer and not by name, which still picks the right row when several flags are
  // called "NewFlag".
  if (select) SelectItemByData(&lvFlags, select);
}

// Fills the boxes from the columns of the selected row and not from the flag itself, so FlagChange
// has to keep those columns current.
void TScenarioViewer::UpdateFlagControls() {
  const TListItem* row = lvFlags.Selected();
  updating = true;
  if (row) {
    edits[seFlagName].Text = row->Caption;
    edits[seFlagValue].Text = row->SubItems.empty() ? std::string() : row->SubItems[0];
  } else {
    edits[seFlagName].Text.clear();
    edits[seFlagValue].Text.clear();
  }
  updating = false;
  EnableEdit(seFlagName, row != nullptr);
  EnableEdit(seFlagValue, row != nullptr);
  buttons[sbDelFlag] = row != nullptr;
}

void TScenarioViewer::lvFlagsSelectItem(TListItem* item) {
  lvFlags.Select(item);
  UpdateFlagControls();
}

void TScenarioViewer::btnNewFlagClick() {
  TTxtObject* global = scenario->GetGlobalData();
  if (!global) return;
  TTxtObject* flags = global->GetObjectKey("flags");
  const int at = flags->AddValue("NewFlag", 0);
  FillFlagList(flags->GetItemValue(at));
  UpdateFlagControls();
}

void TScenarioViewer::btnDelFlagClick() {
  TListItem* row = lvFlags.Selected();
  TTxtObject* global = scenario->GetGlobalData();
  if (!global || !row || !row->Data) return;
  auto* value = static_cast<TTxtValue*>(row->Data);
  // Asks the value for its parent instead of looking up "flags" again, so the deletion happens in
  // the object that holds it. The pointer must not be used afterwards.
  if (TTxtObject* flags = value->GetParent()) flags->DeleteItem(value);
  // The selected row still points at the deleted value, so it is deselected before the list is
  // rebuilt. The second call below makes sure that no flag is selected after the refill, and the
  // boxes are then emptied and disabled.
  lvFlags.Select(nullptr);
  FillFlagList(nullptr);
  lvFlags.Select(nullptr);
  UpdateFlagControls();
}

// Changes the selected flag in place and updates only its row, so the selection and the cursor are
// not disturbed by a refill.
void TScenarioViewer::FlagChange(TScenEdit sender) {
  TListItem* row = lvFlags.Selected();
  if (updating || !row || !row->Data) return;
  auto* value = static_cast<TTxtValue*>(row->Data);
  TLvUpdater lv(&lvFlags, false, false, false);
  if (sender == seFlagName) {
    // A flag without a name would write a line the game cannot read: the old one stays.
    const std::string& name = edits[seFlagName].Text;
    if (name.empty()) return;
    if (TTxtObject* flags = value->GetParent()) flags->RenameItem(value, name);
    lv.SetColumn(row, 0, name);
  } else {
    // An empty value is ignored like an empty name, and the flag keeps its old one until something
    // is typed.
    if (edits[seFlagValue].Text.empty()) return;
    value->Value = edits[seFlagValue].Text;
    lv.SetColumn(row, 1, value->Value);
  }
}

void TScenarioViewer::btnRegenTreatyIdsClick() { scenario->RegenerateIds(nullptr); }

}  // namespace forms
