// The scenario viewer's order-of-battle page: the tree of a country's units by service and by
// province with its sixteen groups, and the list of the divisions below the chosen node.
#include "OOB.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// The position is the group's number, used as a plain index below: 0 and 1 are the queues, 2 to 4
// the services and 5 to 15 the province groups. Reordering the captions means changing the source
// table and each of those tests.
const char* const kOobGroups[kOobGroupCount] = {"Deployment queue",
                                                "Under development",
                                                "Land units",
                                                "Air units",
                                                "Naval units",
                                                "Air bases",
                                                "Naval bases",
                                                "Ports",
                                                "National provinces",
                                                "Owned provinces",
                                                "Controlled provinces",
                                                "Air bases with military access",
                                                "Naval bases with military access",
                                                "Ports with military access",
                                                "Provinces with military access",
                                                "Occupied provinces"};

bool KeyIs(const std::string& key, const char* name) { return vcl::SameTextAscii(key, name); }

// A list text as a province id; -1 for one that is no number.
int ProvinceId(const std::string& text) {
  int value = 0;
  return TPeopleViewer::ReadInt(text, value) ? value : -1;
}

// The lists hold ids as text, so the number is compared in its plain decimal form. A null list
// holds nothing.
bool Holds(const vcl::TStrings* list, int id) { return list && list->IndexOf(std::to_string(id)) >= 0; }

}  // namespace

bool IsOobUnitKey(const std::string& key) {
  return KeyIs(key, "landunit") || KeyIs(key, "navalunit") || KeyIs(key, "airunit");
}
// These entries and the development ones lie directly in the country object, where AddQueueRows
// picks them out; they belong to no unit.
bool IsOobQueueKey(const std::string& key) {
  return KeyIs(key, "landdivision") || KeyIs(key, "navaldivision") || KeyIs(key, "airdivision");
}
bool IsOobDevelopmentKey(const std::string& key) {
  return KeyIs(key, "division_development") || KeyIs(key, "brigade_development");
}

// Finds a group by its position below the single root. Gives null before InitOobTree has run or
// for a number out of range.
TTreeNode* TScenarioViewer::OobGroup(int group) const {
  if (tvOOB.Roots().empty()) return nullptr;
  const TTreeNode* root = tvOOB.Roots()[0].get();
  return group >= 0 && group < static_cast<int>(root->Children.size()) ? root->Children[static_cast<size_t>(group)].get()
                                                                        : nullptr;
}

// Builds the fixed part of the tree. It must run before FillOobTree, which replaces only what lies
// below the groups.
void TScenarioViewer::InitOobTree() {
  tvOOB.Clear();
  TTreeNode* root = tvOOB.Add(nullptr, "OOB", nullptr, -1);
  for (const char* caption : kOobGroups) tvOOB.Add(root, caption, nullptr, -1);
  root->Expanded = true;
}

void TScenarioViewer::ClearOobNodes() {
  tvOOB.BeginUpdate();
  // The selection is dropped first, so that the tree never has a deleted node selected.
  tvOOB.Select(nullptr);
  for (int g = 0; g < kOobGroupCount; ++g)
    if (TTreeNode* group = OobGroup(g))
      while (!group->Children.empty()) tvOOB.Delete(group->Children.back().get());
  tvOOB.EndUpdate();
  // The rows were taken from the nodes just removed and point at divisions of the old country, so
  // they go too.
  lvDivisions.Clear();
}

// Rebuilds the tree only when it is marked stale. Province nodes come first, then the units by
// service, then the units below the provinces, which need the nodes of the first pass.
void TScenarioViewer::FillOobTree() {
  if (!oobStale) return;
  TTxtObject* country = CurrentCountry();
  // Has to come before the loops below, which take the units and their services, bases and
  // provinces from this object.
  oob->SetCountry(country);
  defaultLandProvince = scenario->GetDefaultProvinceId(country, msArmy);
  defaultAirProvince = scenario->GetDefaultProvinceId(country, msAirForce);
  defaultNavalProvince = scenario->GetDefaultProvinceId(country, msNavy);
  // Done even without a country, which then leaves sixteen empty groups.
  ClearOobNodes();
  tvOOB.BeginUpdate();
  if (country) {
    // The access list is ours to free.
    std::unique_ptr<vcl::TStringList> access(scenario->GetMilitaryAccessProvinces(country));
    vcl::TStringList none;
    // The empty list takes the place of a missing access list, so the loops need no null test for
    // it.
    const vcl::TStrings* accessIds = access ? static_cast<const vcl::TStrings*>(access.get()) : &none;
    vcl::TStringList national, owned, controlled;
    if (const TTxtList* l = country->FindListKey("nationalprovinces", 0)) l->Get(&national);
    if (const TTxtList* l = country->FindListKey("ownedprovinces", 0)) l->Get(&owned);
    if (const TTxtList* l = country->FindListKey("controlledprovinces", 0)) l->Get(&controlled);
    struct TSource {
      const vcl::TStrings* ids;
      int test;  // 0 none, 1 air base, 2 naval base, 3 port
      TModelService service;  // msAll: every unit
      bool byBase;
    };
    // Rows match the group numbers; the first five are placeholders, since both loops start at 5.
    // Row 5 takes the controlled provinces with an air base and lists air units based there, while
    // row 11 takes the provinces with access and lists the air units located there.
    const TSource sources[kOobGroupCount] = {
        {nullptr, 0, msNone, false},     {nullptr, 0, msNone, false},     {nullptr, 0, msNone, false},
        {nullptr, 0, msNone, false},     {nullptr, 0, msNone, false},     {&controlled, 1, msAirForce, true},
        {&controlled, 2, msNavy, true},  {&controlled, 3, msNavy, false}, {&national, 0, msAll, false},
        {&owned, 0, msAll, false},       {&controlled, 0, msAll, false},  {accessIds, 1, msAirForce, false},
        {accessIds, 2, msNavy, false},   {accessIds, 3, msNavy, false},   {accessIds, 0, msAll, false},
        {&controlled, 0, msAll, false}};
    for (int g = 5; g < kOobGroupCount; ++g) {
      const TSource& source = sources[g];
      TTreeNode* group = OobGroup(g);
      for (int i = 0; i < source.ids->Count(); ++i) {
        const int id = ProvinceId(source.ids->Get(i));
        // Occupied means controlled, but neither owned nor open by access. With 1, 2 and 3
        // controlled, 1 owned and 3 in the access list, only 2 gets a node.
        if (g == 15 && (Holds(&owned, id) || Holds(accessIds, id))) continue;
        if (source.test == 1 && scenario->AirbaseSize(id, false) <= 0) continue;
        if (source.test == 2 && scenario->NavalbaseSize(id, false) <= 0) continue;
        if (source.test == 3 && !(world && world->IsPort(id))) continue;
        // A province the world does not know gets no node.
        if (!world || !world->GetProvince(id)) continue;
        TTreeNode* node = tvOOB.Add(group, vcl::Format("%d - %s", id, world->ProvinceName(id, 1).c_str()), nullptr, -1);
        // A province node carries its id in Tag and has no Data, while a unit node has Data. The
        // list and AddUnitNodeUnderProvince tell the two apart by this.
        node->Tag = id;
      }
    }
    for (int u = 0; u < oob->GetInt(); ++u) {
      TTxtObject* unit = oob->GetUnit(u);
      const TModelService service = oob->GetService(u);
      const std::string name = unit->GetValue("name", 0);
      // Whatever is neither army nor air force is placed among the naval units.
      const int serviceGroup = service == msArmy ? 2 : service == msAirForce ? 3 : 4;
      tvOOB.Add(OobGroup(serviceGroup), name, unit, -1);
    }
    // A unit gets a node in each group whose province and service fit: an army unit in a national
    // province that is also owned and controlled appears in all three, besides its service group.
    // Renaming or deleting a unit must therefore search the whole tree.
    for (int g = 5; g < kOobGroupCount; ++g)
      for (const auto& province : OobGroup(g)->Children)
        for (int u = 0; u < oob->GetInt(); ++u) {
          const TSource& source = sources[g];
          if (source.service != msAll && oob->GetService(u) != source.service) continue;
          // Groups 5 and 6 place a unit by its home base, the others by where it is now, so an air
          // unit away from home is still listed at its base.
          if ((source.byBase ? oob->GetBase(u) : oob->GetProvince(u)) != province->Tag) continue;
          tvOOB.Add(province.get(), oob->GetUnit(u)->GetValue("name", 0), oob->GetUnit(u), -1);
        }
  }
  tvOOB.EndUpdate();
  oobStale = false;
  // Nothing is selected now: the pages show no division and no unit.
  RunSteps({psUpdateDivisionControls});
}

// Adds a row for each division in the unit; other entries are skipped. The unit's name, location
// and base are read once because they are the same for all its divisions.
void TScenarioViewer::AddDivisionRows(TLvUpdater& lv, const TTxtObject* unit) {
  const std::string unitName = unit->GetValue("name", 0);
  const int location = unit->GetIntValue("location");
  const int base = unit->GetIntValue("base");
  for (int i = 0; i < unit->Items->Count(); ++i) {
    TTxtObject* division = unit->AsObjectKey(i, "division");
    if (!division) continue;
    lv.Add(division->GetValue("name", 0), division);
    lv.AddColumn(Designation(division->GetValue("type", 0), division->GetIntValue("model")));
    lv.AddColumn(Designation(division->GetValue("extra", 0), division->GetIntValue("brigade_model")));
    lv.AddColumn(unitName);
    // A location of 0 counts as none and leaves the cell blank, but a cell is still added so that
    // later columns do not shift.
    lv.AddColumn(location ? std::to_string(location) : std::string());
    lv.AddColumn(location && world ? world->ProvinceName(location, 1) : std::string());
    lv.AddColumn(base ? std::to_string(base) : std::string());
  }
}

// Gives an empty text when no unit data is loaded or the class is empty, which leaves the brigade
// cell blank for a division without "extra".
std::string TScenarioViewer::Designation(const std::string& cls, int model) const {
  return units && !cls.empty() ? units->UnitDesignation(cls, model, 1) : std::string();
}

void TScenarioViewer::AddQueueRows(TLvUpdater& lv, bool development) {
  TTxtObject* country = CurrentCountry();
  for (int i = 0; country && i < country->Items->Count(); ++i) {
    TTxtObject* entry = country->GetItemObject(i);
    if (!entry) continue;
    const bool queued = IsOobQueueKey(entry->Name);
    const bool developed = IsOobDevelopmentKey(entry->Name);
    // One pass lists one kind: development entries when the flag is set, deployment entries
    // otherwise.
    if (development ? !developed : !queued) continue;
    const std::string type = entry->GetValue("type", 0);
    const int model = entry->GetIntValue("model");
    // A lone brigade keeps its class under "type".
    const bool brigade = development && IsBrigade(type, true);
    lv.Add(entry->GetValue("name", 0), entry);
    // The class of a lone brigade goes to the brigade column and the division column stays blank.
    // Other entries use "type" here and "extra" for the attached brigade.
    lv.AddColumn(brigade ? std::string() : Designation(type, model));
    lv.AddColumn(brigade ? Designation(type, model)
                         : Designation(entry->GetValue("extra", 0), entry->GetIntValue("brigade_model")));
    lv.AddColumn(development ? "< Under Construction >" : "< Deployment Queue >");
    // Fills the location, province and base cells, so that these rows have the seven columns of
    // AddDivisionRows.
    for (int c = 0; c < 3; ++c) lv.AddColumn("");
  }
}

void TScenarioViewer::FillDivisionList(TTxtObject* select) {
  // Takes the flag as it was before this call, so the first fill with the page open passes false
  // and later ones true. Swapping this line with the next would lose that difference.
  TLvUpdater lv(&lvDivisions, true, true, oobShown);
  if (activePage == tpOOB) oobShown = true;
  const TTreeNode* node = tvOOB.Selected();
  if (!node) return;
  // Children without Data are province nodes and are passed over, so this lists only units
  // directly below the parent.
  auto unitsBelow = [&](const TTreeNode* parent) {
    for (const auto& child : parent->Children)
      if (child->Data) AddDivisionRows(lv, static_cast<const TTxtObject*>(child->Data));
  };
  auto provincesBelow = [&](const TTreeNode* group) {
    for (const auto& province : group->Children) unitsBelow(province.get());
  };
  // Level 0 is the root and 1 a group. Level 2 is a unit below a service group or a province below
  // a province group, and anything deeper is a unit below a province.
  const int level = node->Level();
  if (level == 0) {
    AddQueueRows(lv, false);
    AddQueueRows(lv, true);
    // The root uses only the service groups, where each unit has one node. Adding the province
    // groups would list the same divisions several times.
    for (int g = 2; g <= 4; ++g) unitsBelow(OobGroup(g));
  } else if (level == 1) {
    const int group = node->Index();
    if (group == 0)
      AddQueueRows(lv, false);
    else if (group == 1)
      AddQueueRows(lv, true);
    else if (group <= 4)
      unitsBelow(node);
    else
      provincesBelow(node);
  } else if (level == 2) {
    // At this level Data decides: a unit node lists its own divisions, a province node those of
    // the units below it.
    if (node->Data)
      AddDivisionRows(lv, static_cast<const TTxtObject*>(node->Data));
    else
      unitsBelow(node);
  } else if (node->Data) {
    AddDivisionRows(lv, static_cast<const TTxtObject*>(node->Data));
  }
  if (select) lv.SelectItemWithData(select);
}

void TScenarioViewer::tvOOBChange(TTreeNode* node) {
  // FillDivisionList reads the tree's selection and not this parameter, so the two are made equal
  // first.
  if (tvOOB.Selected() != node) tvOOB.Select(node);
  if (updating) return;
  FillDivisionList(nullptr);
  RunSteps({psUpdateDivisionControls});
}

// Makes the given row the selection before the division controls are refreshed, and leaves the
// list itself as it is.
void TScenarioViewer::lvDivisionsSelectItem(TListItem* item) {
  if (item != lvDivisions.Selected()) lvDivisions.Select(item);
  RunSteps({psUpdateDivisionControls});
}

// Removes the nodes of one entry from all groups below the start. The data is only compared by
// address, but it must not be null: groups and provinces have null Data and would match.
void TScenarioViewer::DeleteNodesWithData(TTreeNode* start, const TTxtItem* data) {
  if (!start) return;
  // The index moves on only when a child is kept, because a deletion shifts the next one into its
  // place. With A, X, X, B both X nodes are removed at index 1, where B then ends up.
  for (size_t i = 0; i < start->Children.size();) {
    TTreeNode* child = start->Children[i].get();
    if (child->Data == data) {
      tvOOB.Delete(child);
      continue;
    }
    DeleteNodesWithData(child, data);
    ++i;
  }
}

// Goes through the whole subtree, since one unit may have nodes in several groups. As with
// deletion, a null pointer would match the groups and provinces.
void TScenarioViewer::RenameNodesWithData(TTreeNode* start, const TTxtItem* data, const std::string& text) {
  if (!start) return;
  for (const auto& child : start->Children) {
    if (child->Data == data) child->Caption = text;
    RenameNodesWithData(child.get(), data, text);
  }
}

// Returns the new node if it was added to the selected group, and otherwise the choice passed in.
// A caller adding one unit to several groups can hand the result from call to call and ends up
// with the node to select.
TTreeNode* TScenarioViewer::AddUnitNode(TTreeNode* toSelect, const TTreeNode* selectedGroup, const std::string& caption,
                                        TTxtObject* unit, TTreeNode* parent) {
  TTreeNode* node = tvOOB.Add(parent, caption, unit, -1);
  return parent == selectedGroup ? node : toSelect;
}

TTreeNode* TScenarioViewer::AddUnitNodeUnderProvince(TTreeNode* toSelect, const TTreeNode* selectedGroup, int province,
                                                     const std::string& caption, TTxtObject* unit, TTreeNode* group) {
  // Only nodes without Data are provinces, so a unit node is never taken for one. If this is the
  // selected group, the province node is passed as the selected parent, which makes the new unit
  // node the result even though it lies one level deeper.
  for (const auto& child : group->Children)
    if (!child->Data && child->Tag == province)
      return AddUnitNode(toSelect, group == selectedGroup ? child.get() : selectedGroup, caption, unit, child.get());
  // A province without a node in this group gets none here: the unit is not added and the earlier
  // choice stands.
  return toSelect;
}

}  // namespace forms
