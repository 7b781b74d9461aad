// The OOB page's "Division" and "Unit" pages: the selected division and its unit shown and
// edited straight in the scenario document.
#include "EditorDates.h"
#include "NumberText.h"
#include "ScenIdRange.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// DivisionChange tests brigade indexes with < 0, so this value makes it delete the brigade keys.
constexpr int kNoBrigadeIndex = -1;
// Both placeholders are told apart from real entries by not resolving to a class index, so they
// must never equal a class name.
const char* const kNoDivisionType = "<No division type>";
const char* const kNoBrigade = "<No brigade>";

bool KeyIs(const std::string& key, const char* name) { return vcl::SameTextAscii(key, name); }

// The number an edit holds, or the fallback for a text that is no number.
int Typed(const std::string& text, int fallback) { return TScenarioViewer::NumberOr(text, fallback); }

// A record's comment lines as the notes memo shows them, one per line.
std::string NotesText(const TTxtItem* item) {
  // The break goes before each line but the first, so the text has no trailing break and
  // StoreNotes splits it back into the same lines.
  std::string text;
  for (int i = 0; i < item->GetInt(1); ++i) text += (i ? "\n" : "") + item->GetComment(i);
  return text;
}

// The memo's lines become the record's comment lines; a line break ending the text starts no
// line of its own. The comment behind the record's closing brace stays.
void StoreNotes(TTxtItem* item, const std::string& text) {
  // "a\r\nb\n" gives the two lines "a" and "b", and an empty line in the middle is kept. An empty
  // text hands over an empty list.
  vcl::TStringList lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may have no break. Its end is then the text's end, and start moves past it,
    // which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.Add(line);
    start = end + 1;
  }
  item->AssignComments(&lines);
}

// Appends without clearing, so a placeholder already in the vector keeps the first row.
void Names(vcl::TStringList& list, std::vector<std::string>& out) {
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
}

}  // namespace

// Fills both pages from the selected division row and tree node without changing the document. The
// source is the token of the control the user is working in; that control's content is left alone
// so typing is not overwritten. While updating is set, DivisionChange and UnitChange return at
// once, so filling a control cannot write back.
void TScenarioViewer::UpdateDivisionControls(int source) {
  const TListItem* row = lvDivisions.Selected();
  TTxtObject* division = row ? static_cast<TTxtObject*>(row->Data) : nullptr;
  const TTxtObject* unit = nullptr;
  std::string classKey, brigadeKey;
  TModelService service = msNone;
  int model = 0, brigadeModel = 0;
  bool queue = false, development = false;
  if (division) {
    unit = division->GetParent();
    classKey = division->GetValue("type", 0);
    brigadeKey = division->GetValue("extra", 0);
    service = ModelClassService(classKey, true);
    model = division->GetIntValue("model");
    brigadeModel = division->GetIntValue("brigade_model");
    const std::string& key = division->Name;
    if (IsOobQueueKey(key) || IsOobDevelopmentKey(key)) {
      // Queue and development entries belong to no unit, so their parent object must not be shown
      // or edited as one.
      unit = nullptr;
      development = IsOobDevelopmentKey(key);
      queue = !development;
      // A brigade developed on its own keeps its class in "type" and its model in "model". They
      // are moved to the brigade side here: type X with model 2 becomes brigade X, brigade model
      // 2, and an empty division class.
      if (KeyIs(key, "brigade_development")) {
        brigadeKey = classKey;
        classKey.clear();
        brigadeModel = model;
        model = 0;
        service = BrigadeClassService(brigadeKey, true);
      }
    }
  }
  // A unit chosen in the tree shows without a division. The node's group tells which new
  // units and which queue or development entries may be made.
  bool land = false, air = false, naval = false, queueAt = queue, developmentAt = development;
  if (const TTreeNode* node = tvOOB.Selected()) {
    // A selected division takes precedence; the node's object counts only when there is no
    // division row.
    if (!division && node->Data) unit = static_cast<const TTxtObject*>(node->Data);
    // Climbs until the node's parent is the root, so a unit nested deep in the tree still finds
    // its group. For the root itself there is no group and the flags keep their start values.
    const TTreeNode* group = node;
    while (group->Parent && group->Parent->Parent) group = group->Parent;
    if (group->Parent) switch (group->Index()) {
        case 0: queueAt = true; break;
        case 1: developmentAt = true; break;
        case 2: land = true; break;
        case 3:
        case 5: air = true; break;
        case 4:
        case 6:
        case 7: naval = true; break;
        default: land = air = naval = true; break;
      }
  }
  buttons[sbDelUnit] = unit != nullptr;
  buttons[sbDelDivision] = division != nullptr;
  // A default province of 0 means there is nowhere to place a new unit of that kind, so the button
  // stays off.
  buttons[sbNewLandUnit] = defaultLandProvince != 0 && land;
  buttons[sbNewAirUnit] = defaultAirProvince != 0 && air;
  buttons[sbNewNavalUnit] = defaultNavalProvince != 0 && naval;
  // A new division needs somewhere to go: the queue, the development list or a unit. Inside a unit
  // only the button matching its kind is on; an airunit, for example, offers only air divisions.
  const bool divisionsAt = queueAt || developmentAt || unit;
  buttons[sbNewLand] = divisionsAt && defaultLandProvince != 0 && (!unit || KeyIs(unit->Name, "landunit"));
  buttons[sbNewAir] = divisionsAt && defaultAirProvince != 0 && (!unit || KeyIs(unit->Name, "airunit"));
  buttons[sbNewNaval] = divisionsAt && defaultNavalProvince != 0 && (!unit || KeyIs(unit->Name, "navalunit"));
  // The unit page.
  updating = true;
  const TScenEdit unitEdits[] = {seUnitName, seUnitType, seUnitId, seUnitLoc, seUnitLocName,
                                 seLocTag,   seBased,    seBasedName, seBaseTag};
  if (unit) {
    const TTxtObject* id = unit->FindObjectKey("id", 0);
    SetEdit(seUnitName, unit->GetValue("name", 0), source);
    SetEdit(seUnitType, id ? id->GetValue("type", 0) : std::string(), source);
    SetEdit(seUnitId, id ? id->GetValue("id", 0) : std::string(), source);
    // Province 0 counts as not set and leaves all three fields empty instead of showing "0". The
    // name also needs the world data to be loaded.
    auto place = [&](const char* key, TScenEdit at, TScenEdit name, TScenEdit tag) {
      const int province = unit->GetIntValue(key);
      SetEdit(at, province ? std::to_string(province) : std::string(), source);
      SetEdit(name, province && world ? world->ProvinceName(province, 1) : std::string(), source);
      SetEdit(tag, province ? provinceAssignment->GetControl(province) : std::string(), source);
    };
    place("location", seUnitLoc, seUnitLocName, seLocTag);
    place("base", seBased, seBasedName, seBaseTag);
    // Only naval and air units have a base, so the base fields are disabled for the rest.
    const bool based = KeyIs(unit->Name, "navalunit") || KeyIs(unit->Name, "airunit");
    for (TScenEdit e : unitEdits) EnableEdit(e, e == seBased || e == seBasedName || e == seBaseTag ? based : true);
    // Only the name is written back; location and base move by drag and drop.
    for (TScenEdit e : {seUnitType, seUnitId, seUnitLoc, seUnitLocName, seLocTag, seBased, seBasedName, seBaseTag})
      edits[e].ReadOnly = true;
    if (source != Token(smUnitNotes)) memos[smUnitNotes].Text = NotesText(unit);
    memos[smUnitNotes].ReadOnly = false;
  } else {
    for (TScenEdit e : unitEdits) {
      SetEdit(e, "", source);
      EnableEdit(e, false);
    }
    // Replaces the whole state, so the read-only flag set for an earlier unit goes along with the
    // text.
    memos[smUnitNotes] = TEditState{};
  }

  // The division page.
  const TScenEdit divisionEdits[] = {seDivisionType, seDivisionId, seDivisionModel, seBrigadeModel, seDivisionName,
                                     seStrength,     seMaxStrength, seExperience,  seDivDay,       seDivYear,
                                     seDivDays,      seDivIC,       seDivProdDays};
  const TScenCombo divisionCombos[] = {ccDivision, ccDivisionName, ccBrigade, ccBrigadeName, ccDivMonth};
  if (!division) {
    for (TScenEdit e : divisionEdits) {
      SetEdit(e, "", source);
      EnableEdit(e, false);
    }
    for (TScenCombo c : divisionCombos) {
      combos[c].Select(-1);
      combos[c].Enabled = false;
    }
    checks[scDivisionLocked] = {false, false, false};
    checks[scDivisionDormant] = {false, false, false};
    memos[smDivNotes] = TEditState{};
    // The flag has to be released on this early exit too, or later edits would be ignored.
    updating = false;
    return;
  }
  int strength = division->GetIntValue("strength");
  int maxStrength = division->GetIntValue("max_strength");
  // A strength of 0 is shown as full strength. It pairs with DivisionChange, which deletes the key
  // at 100 or more.
  if (strength == 0) strength = 100;
  if (maxStrength == 0) maxStrength = 100;
  const std::string className = ModelClassName(ModelClassIndex(classKey, true), true);
  const std::string brigadeName = BrigadeClassName(BrigadeClassIndex(brigadeKey, true), true);
  const bool hasClass = !className.empty(), hasBrigade = !brigadeName.empty();
  // With no known class, the parent unit's kind decides which division classes are offered.
  if (service == msNone && unit) {
    const uint8_t kind = DetermineObjectType(unit);
    service = kind == 0 ? msArmy : kind == 1 ? msNavy : kind == 2 ? msAirForce : msNone;
  }
  // The combo that caused the change keeps its list, since replacing the items could disturb the
  // choice just made.
  auto fill = [&](TScenCombo c, const std::vector<std::string>& items) {
    if (source != Token(c)) combos[c].Items = items;
  };
  {
    std::vector<std::string> items;
    vcl::TStringList names;
    // Only a development entry can do without a division, and only if its service has brigade
    // classes. The placeholder must come first because row 0 is the fallback selection further
    // down.
    if (development && BrigadeClassCount(service) != 0) items.push_back(kNoDivisionType);
    ModelClassGetNames(&names, service);
    Names(names, items);
    fill(ccDivision, items);
    items = {kNoBrigade};
    names.Clear();
    // A brigade developed alone may be any of its service's brigades; otherwise the list is
    // limited to those the division class allows.
    if (development && classKey.empty())
      BrigadeClassGetNames(&names, service);
    else if (units)
      units->GetAllowedBrigades(&names, classKey);
    Names(names, items);
    fill(ccBrigade, items);
    items.clear();
    names.Clear();
    // The row number in the two name combos is used as the model number, both when selecting below
    // and when DivisionChange reads ItemIndex back. Sorting or filtering these lists would pick
    // wrong models.
    if (units) units->GetUnitNames(classKey, &names);
    Names(names, items);
    fill(ccDivisionName, items);
    items.clear();
    names.Clear();
    if (units) units->GetUnitNames(brigadeKey, &names);
    Names(names, items);
    fill(ccBrigadeName, items);
  }
  const TTxtObject* id = division->FindObjectKey("id", 0);
  edits[seDivisionType].Text = id ? id->GetValue("type", 0) : std::string();
  edits[seDivisionId].Text = id ? id->GetValue("id", 0) : std::string();
  SetEdit(seDivisionName, division->GetValue("name", 0), source);
  if (source != Token(smDivNotes)) memos[smDivNotes].Text = NotesText(division);
  memos[smDivNotes].ReadOnly = false;
  SetEdit(seStrength, hasClass ? std::to_string(strength) : std::string(), source);
  SetEdit(seMaxStrength, hasClass ? std::to_string(maxStrength) : std::string(), source);
  SetEdit(seExperience, division->GetValue("experience", 0), source);
  // A nonzero model is shown even when the class is unknown, so the stored number stays visible.
  SetEdit(seDivisionModel, hasClass || model ? std::to_string(model) : std::string(), source);
  SetEdit(seBrigadeModel, hasBrigade || brigadeModel ? std::to_string(brigadeModel) : std::string(), source);
  if (queue || development) {
    const TTxtObject* date = division->FindObjectKey("date", 0);
    ShowDate(seDivDay, ccDivMonth, seDivYear, date, source);
    const int daysLeft = date ? scenario->CalcDays(date) : 0;
    SetEdit(seDivDays, std::to_string(daysLeft), source);
    SetEdit(seDivIC, development ? division->GetValue("cost", 0) : std::string(), source);
    // The production time is never shown shorter than the days left: with 120 days left and "days"
    // at 90, the field reads 120.
    SetEdit(seDivProdDays, development ? std::to_string(std::max(daysLeft, division->GetIntValue("days"))) : std::string(),
            source);
  } else {
    ClearDate(seDivDay, ccDivMonth, seDivYear, source);
    for (TScenEdit e : {seDivDays, seDivIC, seDivProdDays}) SetEdit(e, "", source);
  }
  auto selectText = [&](TScenCombo c, const std::string& text) {
    if (source == Token(c)) return;
    int at = -1;
    // Stops at the first match. A text that is not in the list leaves the combo without a
    // selection.
    for (size_t i = 0; i < combos[c].Items.size() && at < 0; ++i)
      if (combos[c].Items[i] == text) at = static_cast<int>(i);
    combos[c].Select(at);
  };
  selectText(ccDivision, className);
  selectText(ccBrigade, brigadeName);
  if (source != Token(ccDivisionName)) combos[ccDivisionName].Select(hasClass ? model : -1);
  if (source != Token(ccBrigadeName)) combos[ccBrigadeName].Select(hasBrigade ? brigadeModel : -1);
  if (source != Token(scDivisionLocked)) checks[scDivisionLocked].Checked = KeyIs(division->GetValue("locked", 0), "yes");
  if (source != Token(scDivisionDormant))
    checks[scDivisionDormant].Checked = KeyIs(division->GetValue("dormant", 0), "yes");
  if (combos[ccDivision].ItemIndex < 0 && development) combos[ccDivision].Select(0);
  // Row 0 is "<No brigade>", so a missing or unlisted brigade reads as none.
  if (combos[ccBrigade].ItemIndex < 0) combos[ccBrigade].Select(0);
  updating = false;

  for (TScenEdit e : {seDivisionName}) EnableEdit(e, true);
  for (TScenEdit e : {seDivisionType, seDivisionId}) {
    EnableEdit(e, true);
    edits[e].ReadOnly = true;
  }
  for (TScenEdit e : {seStrength, seMaxStrength, seDivisionModel}) EnableEdit(e, hasClass);
  EnableEdit(seExperience, hasClass && !development);
  EnableEdit(seBrigadeModel, hasBrigade);
  for (TScenEdit e : {seDivDay, seDivYear}) EnableEdit(e, queue || development);
  for (TScenEdit e : {seDivDays, seDivIC, seDivProdDays}) EnableEdit(e, development);
  combos[ccDivision].Enabled = true;
  combos[ccDivisionName].Enabled = hasClass;
  // A single row is just the placeholder, which leaves nothing to choose.
  combos[ccBrigade].Enabled = combos[ccBrigade].Items.size() > 1;
  combos[ccBrigadeName].Enabled = hasBrigade;
  combos[ccDivMonth].Enabled = queue || development;
  // A flag that is already set stays enabled even where it could not be set anew, so the user can
  // still clear it.
  checks[scDivisionLocked].Enabled = (hasClass && unit) || checks[scDivisionLocked].Checked;
  checks[scDivisionDormant].Enabled = (hasClass && queue) || checks[scDivisionDormant].Checked;
}

// Writes the change of one control to the document. The sender's token picks the blocks that run,
// and the closing refresh brings the other controls in line with the result. Needs a selected
// division and a current country.
void TScenarioViewer::DivisionChange(int sender) {
  TListItem* row = lvDivisions.Selected();
  TTxtObject* division = row ? static_cast<TTxtObject*>(row->Data) : nullptr;
  TTxtObject* country = CurrentCountry();
  if (updating || !division || !country) return;

  // The completion date of queue and development entries.
  if (sender == Token(seDivDay) || sender == Token(seDivYear) || sender == Token(seDivDays) ||
      sender == Token(ccDivMonth) || sender == Token(seDivProdDays)) {
    TTxtObject* date = division->GetObjectKey("date");
    if (sender == Token(seDivDays)) {
      scenario->OffsetDate(Typed(edits[seDivDays].Text, 0), date, false);
    } else if (sender == Token(seDivProdDays)) {
      const int daysLeft = scenario->CalcDays(date);
      // The completion date stays as it is and the difference counts as progress. With 30 days
      // left, typing 90 stores days 90 and total_progress 60; typing 10 is raised to 30 and leaves
      // progress 0.
      const int days = std::max(Typed(edits[seDivProdDays].Text, daysLeft), daysLeft);
      division->ReplaceValue("days", days);
      division->ReplaceValue("total_progress", days - daysLeft);
    } else {
      // Text that is no number falls back to day 1 or year 1936, and a month combo without a
      // selection to its first row.
      TScenario::SetDate(division, Typed(edits[seDivDay].Text, 1), std::max(combos[ccDivMonth].ItemIndex, 0),
                         Typed(edits[seDivYear].Text, 1936), "date");
    }
  }

  // Class, model and brigade.
  const bool classSender = sender == Token(ccDivision) || sender == Token(ccDivisionName) ||
                           sender == Token(seDivisionModel);
  const bool brigadeSender = sender == Token(ccBrigade) || sender == Token(ccBrigadeName) ||
                             sender == Token(seBrigadeModel);
  if (classSender || brigadeSender) {
    // Class and brigade are read from the combos, not from the document, so changing one keeps
    // what the other shows.
    int classIndex = ModelClassIndex(combos[ccDivision].Text, true);
    int brigadeIndex = BrigadeClassIndex(combos[ccBrigade].Text, true);
    std::string classKey, brigadeKey;
    int model = 0, brigadeModel = 0;
    const TTxtList* techapps = country->FindListKey("techapps", 0);
    // The class combo takes the most advanced model, the name combo its row, else the number typed.
    auto modelFrom = [&](const std::string& key, TScenCombo cls, TScenCombo names, TScenEdit number) {
      // A negative result, like a missing row below, becomes model 0, so no negative model is
      // stored.
      if (sender == Token(cls)) return std::max(modelTechs->MostAdvancedModel(key, techapps, &disabledTechs), 0);
      if (sender == Token(names)) return std::max(combos[names].ItemIndex, 0);
      return Typed(edits[number].Text, 0);
    };
    if (classIndex >= 0) {
      classKey = ModelClassName(classIndex, false);
      model = modelFrom(classKey, ccDivision, ccDivisionName, seDivisionModel);
      if (brigadeIndex >= 0) {
        brigadeKey = BrigadeClassName(brigadeIndex, false);
        if (units && !units->IsBrigadeAllowed(classIndex, brigadeIndex)) {
          // A brigade the new class may not carry is dropped. Both the key and the index are
          // reset, because the index decides below whether the brigade keys are deleted.
          brigadeKey.clear();
          brigadeIndex = kNoBrigadeIndex;
        } else {
          brigadeModel = modelFrom(brigadeKey, ccBrigade, ccBrigadeName, seBrigadeModel);
        }
      }
    } else if (brigadeIndex >= 0) {
      brigadeKey = BrigadeClassName(brigadeIndex, false);
      brigadeModel = modelFrom(brigadeKey, ccBrigade, ccBrigadeName, seBrigadeModel);
    } else if (sender != Token(ccBrigade)) {
      // "<No division type>": the service's highest brigade class takes its place.
      const TModelService service = ModelClassService(division->GetValue("type", 0), true);
      // The document still holds the old division class here, which gives the service. The search
      // runs from the highest index down to 1, and index 0 remains if no brigade class of that
      // service is found.
      brigadeIndex = 0;
      for (int b = BrigadeClassCount(msAll) - 1; b >= 1; --b)
        if (BrigadeClassService(b) == service) {
          brigadeIndex = b;
          break;
        }
      brigadeKey = BrigadeClassName(brigadeIndex, false);
      brigadeModel = std::max(modelTechs->MostAdvancedModel(brigadeKey, techapps, &disabledTechs), 0);
    } else {
      // "<No brigade>" on a brigade alone: the service's default division takes its place.
      const TModelService service = BrigadeClassService(division->GetValue("type", 0), true);
      classKey = modelTechs->DefaultActivatedClass(service, techapps, &disabledTechs);
      model = std::max(modelTechs->MostAdvancedModel(classKey, techapps, &disabledTechs), 0);
      // The index must follow the class just chosen, since it selects how the record is written
      // below.
      classIndex = ModelClassIndex(classKey, true);
    }
    // The record takes one of three forms. With a division class, the class goes in "type" and the
    // brigade in "extra". A development entry with only a brigade becomes brigade_development with
    // the brigade in "type". Other entries with only a brigade keep it in "extra" and lose "type"
    // and "model".
    if (classIndex >= 0) {
      if (KeyIs(division->Name, "brigade_development")) division->Rename("division_development");
      division->ReplaceValue("type", classKey, false);
      division->ReplaceValue("model", model);
      if (brigadeIndex < 0) {
        division->DeleteKey("extra", -1);
        division->DeleteKey("brigade_model", -1);
      } else {
        division->ReplaceValue("extra", brigadeKey, false);
        division->ReplaceValue("brigade_model", brigadeModel);
      }
    } else if (KeyIs(division->Name, "division_development") || KeyIs(division->Name, "brigade_development")) {
      division->Rename("brigade_development");
      // The brigade now sits in "type" and "model", where UpdateDivisionControls looks for it in a
      // brigade_development entry, so the attached-brigade keys must go.
      division->DeleteKey("extra", -1);
      division->DeleteKey("brigade_model", -1);
      division->ReplaceValue("type", brigadeKey, false);
      division->ReplaceValue("model", brigadeModel);
    } else {
      division->DeleteKey("type", -1);
      division->DeleteKey("model", -1);
      division->ReplaceValue("extra", brigadeKey, false);
      division->ReplaceValue("brigade_model", brigadeModel);
    }
    unitsOverviewStale = true;
    // Has to come after the renaming and the new keys, because it is handed the division itself.
    if (IsOobDevelopmentKey(division->Name)) UpdateProductionData(division);
    if (units) {
      TLvUpdater lv(&lvDivisions, false, false, false);
      lv.SetColumn(row, 1, Designation(classKey, model));
      lv.SetColumn(row, 2, Designation(brigadeKey, brigadeModel));
    }
  }

  // Flags.
  if (sender == Token(scDivisionLocked) || sender == Token(scDivisionDormant)) {
    const char* key = sender == Token(scDivisionLocked) ? "locked" : "dormant";
    // Subtracting kCheckToken turns the sender's token back into the index of the check box. An
    // unchecked flag is stored by deleting its key, which the refresh reads as not set.
    if (checks[sender - kCheckToken].Checked)
      division->ReplaceValue(key, "yes", false);
    else
      division->DeleteKey(key, -1);
  }

  // Texts.
  if (sender == Token(seDivisionName)) {
    division->ReplaceValue("name", edits[seDivisionName].Text, true);
    TLvUpdater lv(&lvDivisions, false, false, false);
    row->Caption = edits[seDivisionName].Text;
  } else if (sender == Token(seExperience)) {
    // The number only decides whether the key is kept; what gets stored is the text as typed. Zero
    // or text that is no number deletes the key.
    const int experience = Typed(edits[seExperience].Text, 0);
    if (experience == 0)
      division->DeleteKey("experience", -1);
    else
      division->ReplaceValue("experience", edits[seExperience].Text, false);
  } else if (sender == Token(seDivIC)) {
    division->ReplaceValue("cost", edits[seDivIC].Text, false);
  } else if (sender == Token(seStrength) || sender == Token(seMaxStrength)) {
    int strength = Typed(edits[seStrength].Text, 100);
    int maxStrength = Typed(edits[seMaxStrength].Text, 100);
    // The maximum is settled first because the strength is then limited by it. Strength 120 with
    // maximum 80 stores 80 for both; strength 50 with maximum 0 stores 50 and deletes
    // max_strength, as 100 is the default.
    if (maxStrength > 100 || maxStrength == 0) maxStrength = 100;
    if (strength > maxStrength) strength = maxStrength;
    if (strength == 0) strength = maxStrength;
    const std::pair<const char*, int> values[] = {{"strength", strength}, {"max_strength", maxStrength}};
    for (const auto& [key, value] : values)
      if (value >= 100)
        division->DeleteKey(key, -1);
      else
        division->ReplaceValue(key, value);
  }

  // Notes: the memo's lines replace the division's comment lines.
  if (sender == Token(smDivNotes)) StoreNotes(division, memos[smDivNotes].Text);
  // Passing the sender on keeps the control being edited untouched while the others are refilled.
  UpdateDivisionControls(sender);
}

void TScenarioViewer::MemoChange(TScenMemo memo, const std::string& text) {
  // The text has to be stored first, as both handlers read it from the memo's state and not from a
  // parameter.
  memos[memo].Text = text;
  if (memo == smDivNotes)
    DivisionChange(Token(memo));
  else
    UnitChange(Token(memo));
}

// Accepts only the unit's name and notes. The unit is found as on the unit page: the parent of the
// selected division, or the tree node's object when no row is selected. A queue or development
// entry has no unit, so nothing is written.
void TScenarioViewer::UnitChange(int sender) {
  if (updating || (sender != Token(seUnitName) && sender != Token(smUnitNotes)) || !CurrentCountry()) return;
  TTxtObject* unit = nullptr;
  if (const TListItem* row = lvDivisions.Selected()) {
    const auto* division = static_cast<TTxtObject*>(row->Data);
    if (!division || IsOobQueueKey(division->Name) || IsOobDevelopmentKey(division->Name)) return;
    unit = division->GetParent();
  } else if (const TTreeNode* node = tvOOB.Selected()) {
    unit = static_cast<TTxtObject*>(node->Data);
  }
  if (!unit) return;
  if (sender == Token(smUnitNotes)) {
    // Notes appear in neither the list nor the tree, so there is nothing more to refresh.
    StoreNotes(unit, memos[smUnitNotes].Text);
    return;
  }
  const std::string name = edits[seUnitName].Text;
  unit->ReplaceValue("name", name, true);
  {
    TLvUpdater lv(&lvDivisions, false, false, true);
    // Several divisions can share the unit, so each row whose division has it as parent gets the
    // new name in column 3.
    for (int i = 0; i < lv.GetCount(); ++i) {
      TListItem* item = lv.GetItem(i);
      const auto* division = static_cast<const TTxtObject*>(item->Data);
      if (division && division->GetParent() == unit) lv.SetColumn(item, 3, name);
    }
  }
  // The tree may hold no nodes, so the first root is used only after the test. Nodes are matched
  // by the unit object they carry, not by the old name.
  if (!tvOOB.Roots().empty()) RenameNodesWithData(tvOOB.Roots()[0].get(), unit, name);
}

}  // namespace forms
