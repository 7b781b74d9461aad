// The scenario viewer's model classes with a country's per-class upgrades, the units
// overview with the models' technology states, and the production data of developments.
#include "NumberText.h"
#include "forms/ScenarioViewer.h"

namespace forms {

namespace {

// Hundredths of a cost without trailing zeros; "0" for 0 when zeroShown.
std::string Cost(int hundredths, bool zeroShown) {
  // ClassRange costs are passed with zeroShown, so a range of 0 reads "0", while a missing upgrade
  // leaves its cell blank.
  if (hundredths == 0) return zeroShown ? "0" : std::string();
  return FormatFixedPoint(hundredths, 2, false, true, false);
}

// Ties an edit box to the key it edits in a class block under the country's "upgrade". With
// decimals 0 ModelChange reads the box as a whole number, otherwise as hundredths, so 2 is the
// only other count that fits its parser.
struct TModifierEdit {
  TScenEdit edit;
  const char* key;
  int decimals;
};
constexpr TModifierEdit kModifierEdits[] = {
    {seBuildTime, "buildtime", 0}, {seBuildCost, "cost", 2}, {seOrg, "defaultorganisation", 0}, {seMorale, "morale", 0}};

// GetStatus's result indexes this table directly, so the texts must stay in the order of
// TModelTechStatus.
const char* const kStatusTexts[] = {"Prototype",     "Most advanced", "Active",          "Obsolete",
                                    "Unknown model", "No tech",       "Deactivated tech"};

}  // namespace

// Keeps the lowest and highest build time and cost over the "model" blocks, costs in hundredths;
// other entries are skipped. A null root or a file without models returns the range as TClassRange
// starts out.
TClassRange ClassRange(const TTxtObject* root) {
  TClassRange r;
  for (int i = 0; root && i < root->Items->Count(); ++i) {
    const TTxtObject* model = root->AsObjectKey(i, "model");
    if (!model) continue;
    const int time = model->GetIntValue("buildtime");
    const int cost = model->GetFpIntValue("cost", 2);
    // 0 counts as not set: a later value replaces it either way.
    if (r.minTime == 0 || time < r.minTime) r.minTime = time;
    if (r.maxTime == 0 || time > r.maxTime) r.maxTime = time;
    if (r.minCost == 0 || cost < r.minCost) r.minCost = cost;
    if (r.maxCost == 0 || cost > r.maxCost) r.maxCost = cost;
  }
  return r;
}

// Works out the days and cost of a division, a brigade or both built together. Costs are in
// tenths, the unit UpdateProductionData writes back. With one of the two missing, the other's own
// figures are used.
TProductionFigures ProductionFigures(const TTxtObject* division, const TTxtObject* brigade) {
  TProductionFigures out;
  if (!division && !brigade) return out;
  if (!division || !brigade) {
    const TTxtObject* only = division ? division : brigade;
    out.days = only->GetIntValue("buildtime");
    out.cost = only->GetFpIntValue("cost", 1);
    return out;
  }
  const int dt = division->GetIntValue("buildtime"), dc = division->GetFpIntValue("cost", 1);
  const int bt = brigade->GetIntValue("buildtime"), bc = brigade->GetFpIntValue("cost", 1);
  // The longer build sets the days; the shorter one's cost is spread over them. A time of 0
  // (or below) on the longer side would divide by zero: then the costs simply add.
  const int64_t dt64 = dt, bt64 = bt, dc64 = dc, bc64 = bc;
  // A division of 100 days at 100 tenths with a brigade of 50 days at 40 tenths gives 100 + (40 *
  // 50 + 50) / 100 = 120 tenths over 100 days. Adding half the divisor rounds to the nearest
  // tenth, and the 64-bit copies keep the product from overflowing an int.
  if (bt < dt) {
    out.days = dt;
    out.cost = dt > 0 ? static_cast<int>(dc64 + (bc64 * bt64 + dt64 / 2) / dt64) : dc + bc;
  } else if (bt > dt) {
    // The mirror case: 60 days at 80 tenths beside a brigade of 90 days at 30 tenths gives (80 *
    // 60 + 45) / 90 + 30 = 83.
    out.days = bt;
    out.cost = bt > 0 ? static_cast<int>((dc64 * dt64 + bt64 / 2) / bt64 + bc64) : dc + bc;
  } else {
    out.days = dt;
    out.cost = dc + bc;
  }
  return out;
}

// ---------------------------------------------------------------- model classes

void TScenarioViewer::FillClassList() {
  TLvUpdater lv(&lvClasses, true, false, classesShown);
  if (activePage == tpCountry && activeCountry == cpMilitary) classesShown = true;
  if (!units) return;
  for (int u = 0; u < units->GetInt(2); ++u) {
    const TTxtComponent* file = units->GetUnitClass(u);
    const TTxtObject* root = file ? file->GetRoot() : nullptr;
    if (!root) continue;
    const TClassRange r = ClassRange(root);
    lv.Add(UnitClassName(u, true), nullptr);
    lv.AddColumn(UnitClassServiceName(u));
    lv.AddColumn(units->ClassShortName(u, 1));
    lv.AddColumn(Cost(r.minCost, true));
    lv.AddColumn(Cost(r.maxCost, true));
    lv.AddColumn(std::to_string(r.minTime));
    lv.AddColumn(std::to_string(r.maxTime));
    // Columns 7 and 8 are placeholders for the country's cost and time upgrades. UpdateClassList
    // writes them by number, so a column added before them would shift both.
    lv.AddColumn("");
    lv.AddColumn("");
  }
}

// Rewrites only the two upgrade columns, for the given row or, when row is null, for every row. An
// upgrade of 0 shows as blank, like a missing one.
void TScenarioViewer::UpdateClassList(TListItem* row) {
  TLvUpdater lv(&lvClasses, false, false, classesShown);
  if (activePage == tpCountry && activeCountry == cpMilitary) classesShown = true;
  const TTxtObject* country = CurrentCountry();
  const TTxtObject* upgrade = country ? country->FindObjectKey("upgrade", 0) : nullptr;
  auto refresh = [&](TListItem* item) {
    const TTxtObject* cls = upgrade ? upgrade->FindObjectKey(UnitClassName(item->Caption, false), 0) : nullptr;
    lv.SetColumn(item, 7, cls ? Cost(cls->GetFpIntValue("cost", 2), false) : std::string());
    const int time = cls ? cls->GetIntValue("buildtime") : 0;
    lv.SetColumn(item, 8, time ? std::to_string(time) : std::string());
  };
  if (row) {
    refresh(row);
    return;
  }
  for (int i = 0; i < lv.GetCount(); ++i) refresh(lv.GetItem(i));
}

void TScenarioViewer::UpdateModelControls() {
  const TTxtObject* country = CurrentCountry();
  const TListItem* row = lvClasses.Selected();
  if (country && row) {
    const TTxtObject* upgrade = country->FindObjectKey("upgrade", 0);
    const TTxtObject* cls = upgrade ? upgrade->FindObjectKey(UnitClassName(row->Caption, false), 0) : nullptr;
    // ModelChange returns at once while updating is set, so filling the boxes cannot be taken for
    // typing and written back into the country.
    updating = true;
    for (const TModifierEdit& m : kModifierEdits) {
      edits[m.edit].Text = m.decimals ? FormatSignedFixed(cls, m.key, 0, m.decimals)
                                      : FormatSignedValue(cls, m.key, 0, m.decimals);
      edits[m.edit].ReadOnly = false;
    }
    updating = false;
    return;
  }
  updating = true;
  for (const TModifierEdit& m : kModifierEdits) {
    edits[m.edit].Text.clear();
    edits[m.edit].ReadOnly = true;
  }
  updating = false;
}

void TScenarioViewer::lvClassesSelectItem(TListItem* item) {
  if (item != lvClasses.Selected()) lvClasses.Select(item);
  UpdateModelControls();
}

// Writes one modifier box into the country under "upgrade", then the class token, then the key. A
// non-zero value creates whichever of the two blocks is missing; 0 removes the key, and with it
// any block left empty.
void TScenarioViewer::ModelChange(TScenEdit sender) {
  TTxtObject* country = CurrentCountry();
  TListItem* row = lvClasses.Selected();
  if (updating || !country || !row) return;
  const TModifierEdit* m = nullptr;
  for (const TModifierEdit& each : kModifierEdits)
    if (each.edit == sender) m = &each;
  if (!m) return;
  const std::string& text = edits[sender].Text;
  const int value = m->decimals ? ParseFpInt2(text) : ParseInt(text);
  const std::string token = UnitClassName(row->Caption, false);
  TTxtObject* upgrade = country->FindObjectKey("upgrade", 0);
  TTxtObject* cls = upgrade ? upgrade->FindObjectKey(token, 0) : nullptr;
  if (value != 0) {
    if (!upgrade) upgrade = country->GetObjectKey("upgrade");
    if (!cls) cls = upgrade->GetObjectKey(token);
    cls->ReplaceValue(m->key, FormatFixedPoint(value, m->decimals, false, true, false), false);
  } else if (cls) {
    cls->DeleteKey(m->key, -1);
    // Pruning goes from the inside out, because removing the class block may be what empties
    // "upgrade". cls was found through upgrade, so upgrade is not null on this branch.
    if (cls->GetInt(0) == 0) upgrade->DeleteItem(cls);
    if (upgrade->GetInt(0) == 0) country->DeleteItem(upgrade);
  }
  UpdateClassList(row);
}

// ---------------------------------------------------------------- units overview

void TScenarioViewer::FillUnitsOverview() {
  // The list is rebuilt only when marked stale, so code that changes its data must set
  // unitsOverviewStale before calling here.
  if (!unitsOverviewStale) return;
  TLvUpdater lv(&lvUnits, true, true, unitsOverviewShown);
  if (activePage == tpUnitsOverview) unitsOverviewShown = true;
  const TTxtObject* country = CurrentCountry();
  const TTxtList* techapps = country ? country->FindListKey("techapps", 0) : nullptr;
  modelTechs->ResetCounts();
  if (country) modelTechs->CountModels(country);
  for (int i = 0; i < modelTechs->GetInt(); ++i) {
    const int divisions = modelTechs->GetDivisionCount(i), builds = modelTechs->GetBuildCount(i);
    if (divisions == 0 && builds == 0 && !checks[scAllModels].Checked) continue;
    const int u = modelTechs->GetModelClassIndex(i), m = modelTechs->GetModelNo(i);
    // The caption and the first column, class and model number, identify the model when
    // lvUnitsSelectItem and the grant and revoke buttons look it up again.
    lv.Add(modelTechs->GetModelClass(i), modelTechs->GetModelObj(i));
    lv.AddColumn(std::to_string(m));
    lv.AddColumn(modelTechs->GetIsBrigade(i) ? "Yes" : "");
    lv.AddColumn(units ? units->UnitDesignation(u, m, 1) : std::string());
    lv.AddColumn(divisions ? std::to_string(divisions) : std::string());
    lv.AddColumn(builds ? std::to_string(builds) : std::string());
    lv.AddColumn(kStatusTexts[modelTechs->GetStatus(techapps, i, &disabledTechs)]);
    std::string name;
    if (units) name = checks[scTagNames].Checked ? units->UnitName(currentTag, u, m, 1) : units->UnitName(u, m, 1);
    lv.AddColumn(name);
  }
  unitsOverviewStale = false;
}

void TScenarioViewer::cbTagNamesClick() {
  unitsOverviewStale = true;
  FillUnitsOverview();
}

void TScenarioViewer::lvUnitsSelectItem(TListItem* item, bool selected) {
  if (item && selected && item != lvUnits.Selected()) lvUnits.Select(item);
  const TTxtObject* country = CurrentCountry();
  // Both buttons go off first, so that each early return below leaves them disabled.
  buttons[sbGrantModel] = buttons[sbRevokeModel] = false;
  if (!selected || !item || !country || item->SubItems.empty()) return;
  const TModelTechStatus status = modelTechs->GetStatus(country->FindListKey("techapps", 0), item->Caption,
                                                        item->SubItems[0], &disabledTechs);
  buttons[sbGrantModel] = status == mtsPrototype;
  buttons[sbRevokeModel] = status == mtsMostAdvanced || status == mtsActive || status == mtsObsolete;
}

void TScenarioViewer::btnGrantModelClick() {
  const TListItem* row = lvUnits.Selected();
  if (!row || row->SubItems.empty() || !CurrentCountry()) return;
  const std::string id = modelTechs->ActivationTechId(row->Caption, row->SubItems[0], &disabledTechs);
  if (id.empty()) return;
  if (TTreeNode* node = GrantTech(id, true)) tvCurrentTech.Select(node);
  UpdateTechStatus();
  FillUnitsOverview();
  // The selection is handled again because the model's status may have changed, and with it which
  // of the two buttons applies.
  lvUnitsSelectItem(lvUnits.Selected(), true);
}

void TScenarioViewer::btnRevokeModelClick() {
  const TListItem* row = lvUnits.Selected();
  if (!row || row->SubItems.empty() || !CurrentCountry()) return;
  const std::string id = modelTechs->ActivationTechId(row->Caption, row->SubItems[0], &disabledTechs);
  if (id.empty()) return;
  RemoveTech(id, true);
  UpdateTechStatus();
  FillUnitsOverview();
  lvUnitsSelectItem(lvUnits.Selected(), true);
}

// ---------------------------------------------------------------- production data

void TScenarioViewer::UpdateProductionData(TTxtObject* entry) {
  if (!units || !entry) return;
  // An entry without the class key gives null, which ProductionFigures takes as "no division" or
  // "no brigade".
  auto model = [&](const char* classKey, const char* modelKey) -> const TTxtObject* {
    const std::string cls = entry->GetValue(classKey, 0);
    return cls.empty() ? nullptr : units->GetModel(cls, entry->GetIntValue(modelKey));
  };
  const TProductionFigures f = ProductionFigures(model("type", "model"), model("extra", "brigade_model"));
  // A cost of 0 also covers the case where neither model was found; the entry then keeps whatever
  // production data it had.
  if (f.cost == 0) return;
  scenario->OffsetDate(entry, f.days, "date", false);
  entry->ReplaceValue("cost", FormatFixedPoint(f.cost, 1, false, true, false), false);
  entry->ReplaceValue("days", f.days);
  entry->ReplaceValue("days_for_first", f.days);
  entry->ReplaceValue("total_progress", 0);
  entry->ReplaceValue("size", 1);
  entry->ReplaceValue("done", 0);
  entry->ReplaceValue("progress", 0);
}

// Removes the same eight keys that UpdateProductionData sets, so a key added there belongs in this
// list too.
void TScenarioViewer::ClearProductionData(TTxtObject* entry) {
  if (!entry) return;
  for (const char* key : {"days", "cost", "date", "progress", "total_progress", "days_for_first", "size", "done"})
    entry->DeleteKey(key, -1);
}

}  // namespace forms
