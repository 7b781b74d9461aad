// The OOB page's changes to the structure of a country's order of battle: new divisions and
// units, deleting them, renumbering the ids, and dragging a division from the list onto the
// tree. The tree is kept in step node by node, without a rebuild.
#include "ScenIdRange.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

constexpr int kQueueGroup = 0, kDevelopmentGroup = 1;

bool KeyIs(const std::string& key, const char* name) { return vcl::SameTextAscii(key, name); }

// The service of a new-division or new-unit button; msNone for any other.
TModelService ButtonService(TScenButton sender) {
  switch (sender) {
    case sbNewLand:
    case sbNewLandUnit: return msArmy;
    case sbNewAir:
    case sbNewAirUnit: return msAirForce;
    case sbNewNaval:
    case sbNewNavalUnit: return msNavy;
    default: return msNone;
  }
}

// The service a division's class or, failing that, its brigade belongs to.
TModelService ClassService(const TTxtObject* division) {
  const TModelService service = UnitClassService(division->GetValue("type", 0), true);
  return service != msNone ? service : BrigadeClassService(division->GetValue("extra", 0), true);
}

// The service of a division's kind (its class, brigade, key or unit); msNone when unknown.
TModelService DivisionKindService(const TTxtObject* division) {
  switch (DetermineObjectType(division)) {
    case 3: return msArmy;
    case 4: return msNavy;
    case 5: return msAirForce;
    default: return msNone;
  }
}

const char* QueueKeyOf(TModelService service) {
  switch (service) {
    case msArmy: return "landdivision";
    case msAirForce: return "airdivision";
    case msNavy: return "navaldivision";
    default: return nullptr;
  }
}

// The id number of a record's "id" object, as its new name ends.
std::string NumberedName(const std::string& name, const TTxtObject* record) {
  const TTxtObject* id = record->FindObjectKey("id", 0);
  return vcl::Format("%s %d", name.c_str(), id ? id->GetIntValue("id") : 0);
}

// The group node above a node (itself for a group); null for the root and for none.
const TTreeNode* GroupOf(const TTreeNode* node) {
  if (!node || !node->Parent) return nullptr;
  while (node->Parent->Parent) node = node->Parent;
  return node;
}

// A province node: no data, directly under one of the province groups.
bool IsProvinceNode(const TTreeNode* node) { return node && !node->Data && node->Level() == 2; }

}  // namespace

// ---------------------------------------------------------------- new and deleted divisions

void TScenarioViewer::NewDivision(TScenButton sender) {
  TTxtObject* country = CurrentCountry();
  if (!country) return;
  TTxtObject* templ = nullptr;
  TTxtObject* parent = nullptr;
  bool queue = false, development = false;
  if (const TListItem* row = lvDivisions.Selected()) {
    templ = static_cast<TTxtObject*>(row->Data);
    if (!templ) return;
    parent = templ->GetParent();
    if (parent == country) {
      development = IsOobDevelopmentKey(templ->Name);
      queue = !development;
    }
  } else {
    const TTreeNode* node = tvOOB.Selected();
    if (!node) return;
    if (node == OobGroup(kQueueGroup) || node == OobGroup(kDevelopmentGroup)) {
      queue = node == OobGroup(kQueueGroup);
      development = !queue;
      parent = country;
    } else if (node->Data && IsOobUnitKey(static_cast<TTxtObject*>(node->Data)->Name)) {
      parent = static_cast<TTxtObject*>(node->Data);
    }
  }
  const TModelService service = ButtonService(sender);
  if (!parent || service == msNone) return;

  TTxtObject* division = nullptr;
  if (templ && ClassService(templ) == service) {
    division = parent->GetItemObject(parent->CopyObject(templ));
  } else {
    const char* key = development ? "division_development" : queue ? QueueKeyOf(service) : "division";
    division = parent->GetItemObject(parent->AddObject(key));
    const TTxtList* techapps = country->FindListKey("techapps", 0);
    const std::string cls = modelTechs->DefaultActivatedClass(service, techapps, &disabledTechs);
    division->AddValue("type", cls, false);
    division->AddValue("model", std::max(modelTechs->MostAdvancedModel(cls, techapps, &disabledTechs), 0));
    if (development) UpdateProductionData(division);
  }
  if (!division) return;
  scenario->GenerateId(division, country);
  unitsOverviewStale = true;
  std::string cls = division->GetValue("type", 0);
  if (cls.empty()) cls = division->GetValue("extra", 0);
  division->ReplaceValue("name", NumberedName(UnitClassName(cls, true), division), false);
  FillDivisionList(division);
  UpdateDivisionControls(kNoControl);
}

void TScenarioViewer::btnDelDivisionClick() {
  TListItem* row = lvDivisions.Selected();
  TTxtObject* division = row ? static_cast<TTxtObject*>(row->Data) : nullptr;
  if (!division) return;
  scenario->DeleteId(division, nullptr);
  // The row goes before the record, so that nothing shown points at what is freed.
  lvDivisions.Delete(row);
  delete division;
  unitsOverviewStale = true;
  UpdateDivisionControls(kNoControl);
}

// ---------------------------------------------------------------- new and deleted units

TTreeNode* TScenarioViewer::PlaceUnit(TTxtObject* unit, const TTreeNode* selectedGroup) {
  const uint8_t kind = DetermineObjectType(unit);  // 0 army, 1 fleet, 2 air group
  const std::string name = unit->GetValue("name", 0);
  const int location = unit->GetIntValue("location");
  const int base = unit->GetIntValue("base");
  TTreeNode* toSelect = AddUnitNode(nullptr, selectedGroup, name, unit, OobGroup(kind == 0 ? 2 : kind == 2 ? 3 : 4));
  auto under = [&](int group, int province) {
    toSelect = AddUnitNodeUnderProvince(toSelect, selectedGroup, province, name, unit, OobGroup(group));
  };
  if (kind == 2) under(5, base);
  if (kind == 1) {
    under(6, base);
    under(7, location);
  }
  for (int group : {8, 9, 10}) under(group, location);
  if (kind == 2) under(11, location);
  if (kind == 1) {
    under(12, location);
    under(13, location);
  }
  for (int group : {14, 15}) under(group, location);
  return toSelect;
}

void TScenarioViewer::NewUnit(TScenButton sender) {
  TTxtObject* country = CurrentCountry();
  TTreeNode* node = tvOOB.Selected();
  const TModelService service = ButtonService(sender);
  if (!country || !node || service == msNone) return;
  // A unit node under a province stands for that province.
  const TTreeNode* province = IsProvinceNode(node)                          ? node
                              : node->Parent && IsProvinceNode(node->Parent) ? node->Parent
                                                                             : nullptr;
  int location = 0, base = 0;
  if (province) {
    const int p = province->Tag;
    location = base = p;
    if (service == msAirForce && scenario->AirbaseSize(p, false) == 0) location = base = defaultAirProvince;
    if (service == msNavy && scenario->NavalbaseSize(p, false) == 0) base = defaultNavalProvince;
  } else {
    location = base = service == msArmy       ? defaultLandProvince
                      : service == msAirForce ? defaultAirProvince
                                              : defaultNavalProvince;
  }
  const char* key = service == msArmy ? "landunit" : service == msAirForce ? "airunit" : "navalunit";
  TTxtObject* unit = country->GetItemObject(country->AddObject(key));
  scenario->GenerateId(unit, country);
  const char* name = service == msArmy ? "Army" : service == msAirForce ? "Air fleet" : "Task force";
  unit->AddValue("name", NumberedName(name, unit), false);
  unit->AddValue("location", location);
  if (service != msArmy) unit->AddValue("base", base);

  tvOOB.BeginUpdate();
  updating = true;
  TTreeNode* placed = PlaceUnit(unit, GroupOf(node));
  updating = false;
  tvOOB.EndUpdate();
  if (placed && placed != node) tvOOBChange(placed);
}

void TScenarioViewer::btnDelUnitClick() {
  TTreeNode* node = tvOOB.Selected();
  if (!node) return;
  TTxtObject* unit = nullptr;
  if (const TListItem* row = lvDivisions.Selected()) {
    const auto* division = static_cast<const TTxtObject*>(row->Data);
    if (!division || !division->GetParent() || !IsOobUnitKey(division->GetParent()->Name)) return;
    unit = division->GetParent();
  } else if (node->Data && IsOobUnitKey(static_cast<TTxtObject*>(node->Data)->Name)) {
    unit = static_cast<TTxtObject*>(node->Data);
  }
  if (!unit) return;
  tvOOB.BeginUpdate();
  updating = true;
  if (node->Data == unit) tvOOB.Select(node->Parent);
  if (!tvOOB.Roots().empty()) DeleteNodesWithData(tvOOB.Roots()[0].get(), unit);
  // The rows of its divisions go before the records they show.
  lvDivisions.Clear();
  // Its divisions' ids are free again too: nothing else holds them.
  for (int i = 0; i < unit->GetInt(0); ++i)
    if (const TTxtObject* division = unit->AsObjectKey(i, "division")) scenario->DeleteId(division, nullptr);
  scenario->DeleteId(unit, nullptr);
  delete unit;
  unitsOverviewStale = true;
  updating = false;
  tvOOB.EndUpdate();
  FillDivisionList(nullptr);
  UpdateDivisionControls(kNoControl);
}

void TScenarioViewer::btnRegenerateIdsClick() {
  TTxtObject* country = CurrentCountry();
  if (!country) return;
  scenario->RegenerateIds(country);
  FillDivisionList(nullptr);
  UpdateDivisionControls(kNoControl);
}

// ---------------------------------------------------------------- drag and drop

TTxtObject* TScenarioViewer::DraggedDivision(const TListView* source) const {
  const TListItem* row = source == &lvDivisions ? source->Selected() : nullptr;
  return row ? static_cast<TTxtObject*>(row->Data) : nullptr;
}

bool TScenarioViewer::tvOOBDragOver(const TListView* source, const TTreeNode* node) const {
  const TTxtObject* division = DraggedDivision(source);
  if (!CurrentCountry() || !division || !node) return false;
  if (node->Data) {
    // A unit takes a division of its own service that has a class.
    const auto* unit = static_cast<const TTxtObject*>(node->Data);
    const uint8_t unitKind = DetermineObjectType(unit);
    return unitKind <= 2 && !KeyIs(division->Name, "brigade_development") &&
           !division->GetValue("type", 0).empty() && DetermineObjectType(division) == unitKind + 3;
  }
  if (IsProvinceNode(node)) {
    // A province takes the whole unit of the division, where its service may stand.
    const TTxtObject* unit = division->GetParent();
    if (!unit || !IsOobUnitKey(unit->Name)) return false;
    const int p = node->Tag;
    if (KeyIs(unit->Name, "navalunit")) return scenario->NavalbaseSize(p, false) > 0;
    if (KeyIs(unit->Name, "airunit")) return scenario->AirbaseSize(p, false) > 0;
    return true;
  }
  // The queue keeps divisions by service: one whose service is unknown has no key there.
  if (node == OobGroup(kQueueGroup)) return QueueKeyOf(DivisionKindService(division)) != nullptr;
  return node == OobGroup(kDevelopmentGroup);
}

void TScenarioViewer::tvOOBDragDrop(const TListView* source, TTreeNode* node) {
  if (!tvOOBDragOver(source, node)) return;
  TTxtObject* division = DraggedDivision(source);
  TTxtObject* country = CurrentCountry();
  if (node->Data) {
    static_cast<TTxtObject*>(node->Data)->AddItem("division", division);
    ClearProductionData(division);
  } else if (IsProvinceNode(node)) {
    TTxtObject* unit = division->GetParent();
    const int p = node->Tag;
    tvOOB.BeginUpdate();
    updating = true;
    if (const TTreeNode* selected = tvOOB.Selected(); selected && selected->Data == unit)
      tvOOB.Select(selected->Parent);
    DeleteNodesWithData(tvOOB.Roots()[0].get(), unit);
    if (KeyIs(unit->Name, "navalunit")) {
      if (scenario->NavalbaseSize(p, false) > 0) unit->ReplaceValue("base", p);
    } else if (KeyIs(unit->Name, "airunit")) {
      unit->ReplaceValue("base", p);
    }
    unit->ReplaceValue("location", p);
    PlaceUnit(unit, nullptr);
    updating = false;
    tvOOB.EndUpdate();
  } else if (node == OobGroup(kQueueGroup)) {
    country->AddItem(QueueKeyOf(DivisionKindService(division)), division);
    ClearProductionData(division);
  } else {
    // A lone brigade stays one: as a division entry its class would name no division.
    country->AddItem(KeyIs(division->Name, "brigade_development") ? "brigade_development" : "division_development",
                     division);
    UpdateProductionData(division);
  }
  unitsOverviewStale = true;
  FillDivisionList(nullptr);
  UpdateDivisionControls(kNoControl);
}

}  // namespace forms
