// The provinces page: the world's land provinces by their relation to the current country,
// the selected province's buildings, resources and pools, and who owns, controls, claims or
// has his capital in it.
#include <cstdio>

#include "NumberText.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// The value decides which pair of model calls serves a box: BuildingSize and UpdateBuildingSize,
// ResourceSize and UpdateResourceSize, or ResourcePoolSize and UpdateResourcePoolSize.
enum TProvinceValue { pvBuilding, pvResource, pvPool };

// Ties one edit box to the scenario value it shows. Filling, clearing, locking and writing all
// walk or search these rows, so a box added to the table needs no further code for them.
struct TProvinceField {
  TScenEdit edit;
  TProvinceValue what;
  int index;  // a TBuilding or TRawResource
  int kind;   // a TBuildingSize; unused for pools
  int tag;    // the key filter's bits
};

// An edit must have a single row, since ProvinceFieldOf stops at the first match. The bsDatabase
// rows are for show: IsDefault makes their boxes read-only and ProvinceChange refuses to write
// them.
constexpr TProvinceField kProvinceFields[] = {
    {seNavalCur, pvBuilding, bdNavalBase, bsCurrent, 2},      {seNavalSize, pvBuilding, bdNavalBase, bsMaximum, 0},
    {seAirCur, pvBuilding, bdAirBase, bsCurrent, 2},          {seAirSize, pvBuilding, bdAirBase, bsMaximum, 0},
    {seRadarCur, pvBuilding, bdRadarStation, bsCurrent, 2},   {seRadarSize, pvBuilding, bdRadarStation, bsMaximum, 0},
    {seNukeCur, pvBuilding, bdNuclearReactor, bsCurrent, 2},  {seNukeSize, pvBuilding, bdNuclearReactor, bsMaximum, 0},
    {seRocketCur, pvBuilding, bdRocketTest, bsCurrent, 2},    {seRocketSize, pvBuilding, bdRocketTest, bsMaximum, 0},
    {seCoastalCur, pvBuilding, bdCoastalFort, bsCurrent, 2},  {seCoastalSize, pvBuilding, bdCoastalFort, bsMaximum, 0},
    {seLandCur, pvBuilding, bdLandFort, bsCurrent, 2},        {seLandSize, pvBuilding, bdLandFort, bsMaximum, 0},
    {seAaCur, pvBuilding, bdAntiAir, bsCurrent, 2},           {seAaSize, pvBuilding, bdAntiAir, bsMaximum, 0},
    {seInfraCur, pvBuilding, bdInfra, bsCurrent, 2},          {seInfraSize, pvBuilding, bdInfra, bsMaximum, 0},
    {seInfraDef, pvBuilding, bdInfra, bsDatabase, 0},         {seInfraRel, pvBuilding, bdInfra, bsAddition, 1},
    {seIcCur, pvBuilding, bdIC, bsCurrent, 2},                {seIcSize, pvBuilding, bdIC, bsMaximum, 0},
    {seIcDef, pvBuilding, bdIC, bsDatabase, 0},               {seIcRel, pvBuilding, bdIC, bsAddition, 1},
    {seCoalCur, pvResource, rrEnergy, bsCurrent, 2},          {seCoalSize, pvResource, rrEnergy, bsMaximum, 0},
    {seCoalDef, pvResource, rrEnergy, bsDatabase, 0},         {seCoalRel, pvResource, rrEnergy, bsAddition, 1},
    {seCoalPool, pvPool, rrEnergy, 0, 2},                     {seSteelCur, pvResource, rrMetal, bsCurrent, 2},
    {seSteelSize, pvResource, rrMetal, bsMaximum, 0},         {seSteelDef, pvResource, rrMetal, bsDatabase, 0},
    {seSteelRel, pvResource, rrMetal, bsAddition, 1},         {seSteelPool, pvPool, rrMetal, 0, 2},
    {seRaresCur, pvResource, rrRareMaterials, bsCurrent, 2},  {seRaresSize, pvResource, rrRareMaterials, bsMaximum, 0},
    {seRaresDef, pvResource, rrRareMaterials, bsDatabase, 0}, {seRaresRel, pvResource, rrRareMaterials, bsAddition, 1},
    {seRaresPool, pvPool, rrRareMaterials, 0, 2},             {seOilCur, pvResource, rrOil, bsCurrent, 2},
    {seOilSize, pvResource, rrOil, bsMaximum, 0},             {seOilDef, pvResource, rrOil, bsDatabase, 0},
    {seOilRel, pvResource, rrOil, bsAddition, 1},             {seOilPool, pvPool, rrOil, 0, 2},
    {seRevolt, pvResource, rrRevoltRisk, bsMaximum, 0},       {seManpowerSize, pvResource, rrManpower, bsMaximum, 0},
    {seManpowerDef, pvResource, rrManpower, bsDatabase, 0},   {seSupplyPool, pvPool, rrSupplies, 0, 2},
    {seVP, pvResource, rrVictoryPoints, bsMaximum, 0},
};

// Returns nullptr for a token that belongs to no box of the table. ProvinceChange relies on that
// to ignore other controls.
const TProvinceField* ProvinceFieldOf(int token) {
  for (const TProvinceField& f : kProvinceFields)
    if (TScenarioViewer::Token(f.edit) == token) return &f;
  return nullptr;
}

// The model keeps sizes as integers in thousandths, so 2500 stands for 2.5. ProvinceChange parses
// the text back to the same scale.
std::string Thousandths(int value) { return FormatFixedPoint(value, 3, false, true, false); }

// Drops the three decimals for the list's columns, so 3000 becomes "3".
std::string Whole(int thousandths) { return std::to_string(RescaleFpInt(thousandths, 3, 0)); }

// Pool rows carry a filler 0 in kind, so the value type is tested as well, lest that 0 be taken
// for a building or resource size.
bool IsDefault(const TProvinceField& f) { return f.kind == bsDatabase && f.what != pvPool; }

}  // namespace

// Gives -1 for an edit outside the table, because 0 is a tag in real use there.
int ProvinceFieldTag(TScenEdit e) {
  const TProvinceField* f = ProvinceFieldOf(TScenarioViewer::Token(e));
  return f ? f->tag : -1;
}

// Works in two passes: the first adds the rows that fit the chosen tree node, with blanks for the
// figures, and the second fills those blanks through UpdateProvinceRow, the same code that
// refreshes a row after an edit.
void TScenarioViewer::FillProvinceList() {
  THourGlass wait;
  TLvUpdater lv(&lvProvinces, true, true, provincesShown);
  if (activePage == tpProvinces) provincesShown = true;
  if (!world || tvWorld < 0) return;
  const TTxtObject* country = scenario->FindCountryTag(currentTag);
  // Stays null when there is no current country or it has no such list, and then the wnNational
  // node lists nothing.
  const TTxtList* national = country ? country->FindListKey("nationalprovinces", 0) : nullptr;
  for (int i = 0; i < provinceAssignment->GetInt(); ++i) {
    const int id = provinceAssignment->GetProvId(i);
    bool listed = true;
    switch (tvWorld) {
      case wnOwned:
        // An unowned province has an empty owner, so without the test for an empty currentTag it
        // would count as owned by "no country".
        listed = !currentTag.empty() && vcl::SameTextAscii(provinceAssignment->GetOwnedI(i), currentTag);
        break;
      case wnControlled:
        listed = !currentTag.empty() && vcl::SameTextAscii(provinceAssignment->GetControlI(i), currentTag);
        break;
      case wnNational: listed = national && national->HasValue(std::to_string(id)); break;
      case wnUnowned: listed = provinceAssignment->GetOwnedI(i).empty(); break;
      case wnUncontrolled: listed = provinceAssignment->GetControlI(i).empty(); break;
      // The remaining nodes filter nothing, so each province of the assignment is listed.
      default: break;
    }
    if (!listed) continue;
    // May be null for an id the world does not know. Such a row gets a placeholder name and null
    // Data, and the functions that work on a row's province return or clear the controls when they
    // find no Data.
    TCsvObject* province = world->GetProvince(id);
    lv.Add(province ? world->ProvinceName(id, 1) : std::string("<Unknown>"), province);
    // The caption is column 0, so this is column 1, port and beach are 2 and 3, the four blanks 4
    // to 7, and owner, controller and capital 8 to 10. UpdateProvinceRow and ChangeOwnership
    // address the columns by these numbers, so a column put in between shifts them.
    lv.AddColumn(id, 0, true, false);
    lv.AddColumn(world->IsPort(id), true);
    lv.AddColumn(world->HasBeach(id), true);
    for (int c = 0; c < 4; ++c) lv.AddColumn("");
    lv.AddColumn(provinceAssignment->GetOwnedI(i));
    lv.AddColumn(provinceAssignment->GetControlI(i));
    lv.AddColumn(provinceAssignment->GetCapitolI(i));
  }
  for (int r = 0; r < lv.GetCount(); ++r) UpdateProvinceRow(lv.GetItem(r));
}

// Refreshes columns 4 to 7 from the model; a null row stands for the selected one. Owner,
// controller and capital are not touched here, as ChangeOwnership writes those cells itself.
void TScenarioViewer::UpdateProvinceRow(TListItem* row) {
  if (!row) row = lvProvinces.Selected();
  const auto* province = row ? static_cast<const TCsvObject*>(row->Data) : nullptr;
  if (!province) return;
  TLvUpdater lv(&lvProvinces, false, false, provincesShown);
  const int id = province->GetCellInt(0);
  lv.SetColumn(row, 4, RescaleFpInt(scenario->ResourceSize(world, id, rrVictoryPoints, bsMaximum), 3, 0), 0, true,
               false);
  const std::pair<int, int> buildings[] = {{5, bdIC}, {6, bdNavalBase}, {7, bdAirBase}};
  for (const auto& [column, building] : buildings) {
    const int size = scenario->BuildingSize(world, id, building, bsMaximum);
    const int current = scenario->BuildingSize(world, id, building, bsCurrent);
    // Shows current over maximum, so 3000 of 5000 reads "3/5". A maximum of 0 leaves the cell
    // blank whatever the current size is.
    lv.SetColumn(row, column, size == 0 ? std::string() : Whole(current) + "/" + Whole(size));
  }
}

// Loads the controls from the selected province. With kNoControl everything is read; with the
// token of an edited box only the values marked everyTime are read again, and the terrain and the
// check boxes stay as they are. Texts are set first and the locks last, because some locks depend
// on the texts.
void TScenarioViewer::UpdateProvinceControls(int source) {
  const TListItem* row = lvProvinces.Selected();
  const auto* province = row ? static_cast<const TCsvObject*>(row->Data) : nullptr;
  if (!province || !world) {
    // While this flag is set, ProvinceChange, cmbTerrainChange and ChangeOwnership return at once,
    // so filling the controls is not taken for user input and written into the model. It has to be
    // cleared again on both paths.
    updating = true;
    for (const TProvinceField& f : kProvinceFields) edits[f.edit].Text.clear();
    for (TScenCheck c : {scCapitol, scNational, scOwned, scControlled}) checks[c].Checked = false;
    combos[ccTerrain].Select(-1);
    updating = false;
    combos[ccTerrain].Enabled = false;
    for (const TProvinceField& f : kProvinceFields) edits[f.edit].ReadOnly = true;
    for (TScenCheck c : {scCapitol, scNational, scOwned, scControlled}) checks[c].Enabled = false;
    return;
  }
  const int id = province->GetCellInt(0);
  const bool isPort = world->IsPort(id);
  // A port counts as a beach here, so a coastal fort is allowed in a port province even if
  // HasBeach denies it.
  const bool hasBeach = isPort || world->HasBeach(id);
  updating = true;
  for (const TProvinceField& f : kProvinceFields) {
    // Picks what is read again after an edit. Database values and pools are left out, and of the
    // resources those up to rrEnergy in enum order are taken, so the order of TRawResource
    // matters. Typing in seCoalSize, for instance, refreshes seCoalCur but not seCoalDef or
    // seCoalPool.
    const bool everyTime = f.what == pvResource ? f.kind != bsDatabase && f.index <= rrEnergy
                                                : f.what == pvBuilding && f.kind != bsDatabase;
    if (!everyTime && source != kNoControl) continue;
    const int v = f.what == pvBuilding   ? scenario->BuildingSize(world, id, f.index, f.kind)
                  : f.what == pvResource ? scenario->ResourceSize(world, id, f.index, f.kind)
                                         : scenario->ResourcePoolSize(id, f.index);
    std::string text = Thousandths(v);
    const bool naval = f.edit == seNavalCur || f.edit == seNavalSize;
    const bool coastal = f.edit == seCoastalCur || f.edit == seCoastalSize;
    // A zero that the province could not raise anyway is shown as blank. The loops at the end look
    // for that blank to lock the box, while a size other than zero stays visible and can be
    // edited.
    if (v == 0 && ((naval && !isPort) || (coastal && !hasBeach))) text.clear();
    SetEdit(f.edit, text, source);
  }
  if (source == kNoControl) {
    const std::string terrain = scenario->Terrain(world, id);
    // Stays -1 when the terrain is not among the combo's items, which leaves none selected.
    int index = -1;
    for (size_t t = 0; t < combos[ccTerrain].Items.size(); ++t)
      if (combos[ccTerrain].Items[t] == terrain) index = static_cast<int>(t);
    combos[ccTerrain].Select(index);
    const TTxtObject* country = scenario->FindCountryTag(currentTag);
    const bool withCountry = !currentTag.empty();
    const TTxtList* national = country ? country->FindListKey("nationalprovinces", 0) : nullptr;
    checks[scNational].Checked = national && national->HasValue(std::to_string(id));
    checks[scCapitol].Checked = withCountry && vcl::SameTextAscii(provinceAssignment->GetCapitol(id), currentTag);
    checks[scOwned].Checked = withCountry && vcl::SameTextAscii(provinceAssignment->GetOwned(id), currentTag);
    checks[scControlled].Checked = withCountry && vcl::SameTextAscii(provinceAssignment->GetControl(id), currentTag);
    checks[scNational].Enabled = withCountry;
    // The capital box can be ticked but not unticked: once ticked it is disabled, and the capital
    // moves by ticking another province that the country owns and controls.
    checks[scCapitol].Enabled =
        withCountry && !checks[scCapitol].Checked && checks[scOwned].Checked && checks[scControlled].Checked;
    // A ticked box stays enabled so that the province can be given up, and an unticked one is
    // enabled where nobody owns the province. A province owned by another country has to be
    // released there first. The controlled box follows the same rule.
    checks[scOwned].Enabled = withCountry && (checks[scOwned].Checked || provinceAssignment->GetOwned(id).empty());
    checks[scControlled].Enabled =
        withCountry && (checks[scControlled].Checked || provinceAssignment->GetControl(id).empty());
  }
  updating = false;
  combos[ccTerrain].Enabled = true;
  // This resets the lock of each box before the two loops below narrow it. Run after them, it
  // would undo their locks; left out, the locks of the province shown before would remain.
  for (const TProvinceField& f : kProvinceFields) edits[f.edit].ReadOnly = IsDefault(f);
  // A naval base needs a port and a coastal fort a beach, unless one was typed before.
  for (TScenEdit e : {seNavalCur, seNavalSize})
    if (!isPort && edits[e].Text.empty()) edits[e].ReadOnly = true;
  for (TScenEdit e : {seCoastalCur, seCoastalSize})
    if (!hasBeach && edits[e].Text.empty()) edits[e].ReadOnly = true;
}

// The node is remembered even while updating is set, so the next fill uses it although this call
// does not start one.
void TScenarioViewer::tvWorldChange(TWorldNode node) {
  tvWorld = node;
  if (!updating) FillProvinceList();
}

// Selects the row if it is not yet the selected one, since the load that follows reads the list's
// selection and not the item passed in.
void TScenarioViewer::lvProvincesSelectItem(TListItem* item) {
  if (item != lvProvinces.Selected()) lvProvinces.Select(item);
  UpdateProvinceControls(kNoControl);
}

// Writes one typed value into the model, marks the pages that depend on it as stale, then reads
// the controls back and, if a listed figure changed, the row as well.
void TScenarioViewer::ProvinceChange(int source) {
  const TListItem* row = lvProvinces.Selected();
  const auto* province = row ? static_cast<const TCsvObject*>(row->Data) : nullptr;
  const TProvinceField* f = ProvinceFieldOf(source);
  if (updating || !province || !f || IsDefault(*f)) return;
  const int id = province->GetCellInt(0);
  const int value = ParseFixedPoint3(edits[f->edit].Text);
  bool rowChanged = false;
  if (f->what == pvPool) {
    scenario->UpdateResourcePoolSize(value, id, f->index);
  } else if (f->what == pvResource) {
    scenario->UpdateResourceSize(value, world, id, f->index, f->kind);
    // Revolt risk and victory points do not enter the resource overview. Other resources do or
    // may, and FillResourceOverview does nothing unless this flag is set.
    if (f->index != rrRevoltRisk && f->index != rrVictoryPoints) resourcesStale = true;
    rowChanged = f->index == rrVictoryPoints;
  } else {
    scenario->UpdateBuildingSize(value, world, id, f->index, f->kind);
    if (f->index == bdNavalBase || f->index == bdAirBase) oobStale = true;
    if (f->index == bdIC) resourcesStale = true;
    // Together with victory points these buildings are the ones that UpdateProvinceRow shows in
    // columns 4 to 7.
    rowChanged = f->index == bdNavalBase || f->index == bdAirBase || f->index == bdIC;
  }
  // What the model holds now, which may be clamped or rounded there.
  UpdateProvinceControls(source);
  if (rowChanged) UpdateProvinceRow(nullptr);
}

void TScenarioViewer::cmbTerrainChange() {
  const TListItem* row = lvProvinces.Selected();
  const auto* province = row ? static_cast<const TCsvObject*>(row->Data) : nullptr;
  if (updating || !province) return;
  scenario->UpdateTerrain(combos[ccTerrain].Text, world, province->GetCellInt(0));
}

// Applies a click on one of the four country boxes. A claim lives in two places, the country's own
// keys in the scenario and provinceAssignment, which answers who holds a province; both have to be
// brought in line. The scenario is changed first, because a rebuild of the assignment reads it.
void TScenarioViewer::ChangeOwnership(TScenCheck source) {
  TListItem* row = lvProvinces.Selected();
  const auto* province = row ? static_cast<const TCsvObject*>(row->Data) : nullptr;
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  if (updating || !country || !province) return;
  const int id = province->GetCellInt(0);
  const std::string idText = std::to_string(id);
  TLvUpdater lv(&lvProvinces, false, false, provincesShown);
  // Adds the province to the country's list or takes it out. Removal uses FindListKey, so a
  // country without the list does not get one just to delete from it, and the key itself goes with
  // its last id rather than staying as an empty list.
  auto toggle = [&](const char* key, bool on) {
    if (on) {
      country->GetListKey(key)->AddValue(idText, true, true);
    } else if (TTxtList* list = country->FindListKey(key, 0)) {
      list->DeleteValue(idText, true);
      if (list->Values->Count() == 0) country->DeleteKey(key, -1);
    }
  };
  // Builds the assignment anew from the world and the scenario. It is needed when a claim is
  // withdrawn, because who holds the province afterwards cannot be told from the current country
  // alone.
  auto reassign = [&] {
    provinceAssignment->Initialize(world);
    provinceAssignment->AddScenario(scenario);
  };
  const bool on = checks[source].Checked;
  switch (source) {
    case scNational:
      toggle("nationalprovinces", on);
      oobStale = true;
      break;
    case scCapitol: {
      // Has to be read before the next line overwrites it, since the old capital's row needs a
      // refresh too. A 0 means that the country had none, and then no rebuild is needed.
      const int old = country->GetIntValue("capital");
      country->ReplaceValue("capital", id);
      if (old != 0) {
        reassign();
        lv.SetColumn(row, 10, provinceAssignment->GetCapitol(id));
        // The old capital may not be listed under the current tree node, so its row can be
        // missing.
        if (TListItem* oldRow = lv.FindData(world->GetProvince(old)))
          lv.SetColumn(oldRow, 10, provinceAssignment->GetCapitol(old));
      }
      // Covers the case without a rebuild: with no earlier capital the assignment still knows
      // nothing of the new one, so the tag is entered directly.
      if (provinceAssignment->GetCapitol(id).empty()) {
        provinceAssignment->SetCapitol(id, currentTag);
        lv.SetColumn(row, 10, currentTag);
      }
      break;
    }
    case scOwned:
    case scControlled: {
      const bool owned = source == scOwned;
      toggle(owned ? "ownedprovinces" : "controlledprovinces", on);
      const std::string holder = owned ? provinceAssignment->GetOwned(id) : provinceAssignment->GetControl(id);
      // Taking a province that nobody holds needs a single entry in the assignment. Giving one up
      // needs the full rebuild.
      if (on && holder.empty()) {
        if (owned)
          provinceAssignment->SetOwned(id, currentTag);
        else
          provinceAssignment->SetControl(id, currentTag);
      } else if (!on) {
        reassign();
      }
      // Read back from the assignment instead of set to currentTag, so that after a release the
      // cell shows the present holder, or nothing.
      lv.SetColumn(row, owned ? 8 : 9, owned ? provinceAssignment->GetOwned(id) : provinceAssignment->GetControl(id));
      oobStale = true;
      break;
    }
    default:
      return;
  }
  const bool holds = vcl::SameTextAscii(provinceAssignment->GetOwned(id), currentTag) &&
                     vcl::SameTextAscii(provinceAssignment->GetControl(id), currentTag);
  // The first province a country without capital owns and controls becomes its capital.
  if (country->GetIntValue("capital") == 0 && holds && provinceAssignment->GetCapitol(id).empty()) {
    // Keeps the tick set below from being handled as a click, which would run this method a second
    // time.
    updating = true;
    country->ReplaceValue("capital", id);
    checks[scCapitol].Checked = true;
    updating = false;
    provinceAssignment->SetCapitol(id, currentTag);
    lv.SetColumn(row, 10, currentTag);
  }
  // The boxes are enabled anew here because this method does not call UpdateProvinceControls.
  // Giving up ownership, for example, also has to disable the capital box.
  checks[scCapitol].Enabled = holds && provinceAssignment->GetCapitol(id).empty();
  checks[scOwned].Enabled = checks[scOwned].Checked || provinceAssignment->GetOwned(id).empty();
  checks[scControlled].Enabled = checks[scControlled].Checked || provinceAssignment->GetControl(id).empty();
}

}  // namespace forms
