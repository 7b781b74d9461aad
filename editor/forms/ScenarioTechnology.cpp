// The scenario viewer's technology page: what a country starts with in research (granted,
// blueprints, deactivated, inventions) as trees and as the nine charts, granting with
// prerequisites, removing with dependants, copy and paste between countries, and the
// technology assignment check.
#include "forms/ScenarioViewer.h"
#include "forms/TechCharts.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// A null list counts as holding nothing, so callers can pass the result of FindListKey straight in
// without testing it.
bool Holds(const TTxtList* list, const std::string& id) { return list && list->HasValue(id); }

// Deletes every occurrence of id; the key goes with its last id. True when the id was held.
bool DropId(TTxtObject* country, const char* key, const std::string& id) {
  // A null country falls through to the same early return as a missing key, which lets
  // RemoveBlueprint and its siblings pass CurrentCountry() unchecked.
  TTxtList* list = country ? country->FindListKey(key, 0) : nullptr;
  if (!list || !list->HasValue(id)) return false;
  // The same id may stand in the list more than once, and Delete takes out one position at a time.
  // With 10, 20, 10 the loop runs twice for 10 and leaves 20.
  while (list->HasValue(id)) {
    const int i = list->Values->IndexOf(id);
    list->Values->Delete(i);
  }
  // An emptied list takes its key with it, so finding the key means that something is left.
  // RemoveTech relies on this to notice that the last application went, and list must not be used
  // after this line.
  if (list->Values->Count() == 0) country->DeleteItem(list);
  return true;
}

// Creates the key when the country lacks it. Call it only when a value is about to be added, or an
// empty list stays behind; country must not be null.
TTxtList* ListFor(TTxtObject* country, const char* key) {
  TTxtList* list = country->FindListKey(key, 0);
  return list ? list : country->GetItemList(country->AddList(key));
}

}  // namespace

// Picks the state of one chart box by a fixed precedence. An id that is both in techapps and in
// deactivated shows as granted, and one that is in deactivated and also in disabled shows as
// deactivated, because the explicit lists are asked before the computed one. Secret weapons look
// only at inventions and can yield just the two cbsSw states.
TChartBoxState ChartBoxState(bool secretWeapon, const std::string& id, bool noCountry, const TTxtList* techapps,
                             const TTxtList* blueprints, const TTxtList* deactivated, const TTxtList* inventions,
                             const vcl::TStrings* disabled) {
  if (secretWeapon) return !noCountry && Holds(inventions, id) ? cbsSwInvented : cbsSwNotInvented;
  if (noCountry) return cbsTechDisabled;
  if (Holds(techapps, id)) return cbsTechGranted;
  if (Holds(blueprints, id)) return cbsTechBlueprint;
  if (Holds(deactivated, id)) return cbsTechDeactivated;
  // Reached only by ids that no explicit list names. UpdateTechStatus seeds the computed set with
  // the deactivated ids, so testing it earlier would hide the deactivated state.
  if (disabled && disabled->IndexOf(id) >= 0) return cbsTechDisabled;
  return cbsTechNormal;
}

// Looks the country up by tag on every call instead of keeping a pointer; the result is null while
// no tag is selected, and callers have to test for that.
TTxtObject* TScenarioViewer::CurrentCountry() const {
  return currentTag.empty() ? nullptr : scenario->FindCountryTag(currentTag);
}

bool TScenarioViewer::Granted(const std::string& id) const {
  const TTxtObject* country = CurrentCountry();
  return country && Holds(country->FindListKey("techapps", 0), id);
}

// ---------------------------------------------------------------- trees

std::string TScenarioViewer::TechCaption(const TTxtObject* app) const {
  // A missing application or id gives an empty caption, which ShowTechList takes as the sign to
  // leave the entry out.
  const std::string id = app ? app->GetValue("id", 0) : std::string();
  if (id.empty()) return std::string();
  const std::string name = app->GetValue("name", 0);
  // The name is a key into the text table; if no text is found, the key itself is shown after the
  // id.
  const std::string text = tech ? tech->TagName(name, 1) : std::string();
  return id + " - " + (text.empty() ? name : text);
}

// Adds one root per entry of kTechCharts in table order. InsertTechNode and ShowTechList use the
// category number as an index into these roots, so the order must not change. It ends by clearing
// updating, so a caller that holds the flag would lose it here.
void TScenarioViewer::InitTechCategories(TTreeView* tree) {
  tree->BeginUpdate();
  updating = true;
  tree->Clear();
  for (const TTechChart& c : kTechCharts) InitTechCategories(tree, c.Category, c.Image);
  tree->Select(nullptr);
  updating = false;
  tree->EndUpdate();
}

void TScenarioViewer::InitTechCategories(TTreeView* tree, const std::string& caption, int image) {
  TTreeNode* node = tree->Add(nullptr, caption, nullptr, image);
  // Setting both indexes keeps the icon the same when the node is selected.
  node->SelectedIndex = image;
}

TTreeNode* TScenarioViewer::InsertTechNode(TTreeView* tree, int category, TTxtObject* app) {
  // Also covers an application for which no category was found, and a tree whose roots have not
  // been created yet.
  if (!app || category < 0 || category >= static_cast<int>(tree->Roots().size())) return nullptr;
  TTreeNode* parent = tree->Roots()[static_cast<size_t>(category)].get();
  // A single insertion has to keep the branch in id order, since the tree is not rebuilt from the
  // sorted list after a grant.
  const TTreeNode* before = IdOrderSibling(parent, app->GetValue("id", 0));
  tree->BeginUpdate();
  TTreeNode* node = tree->Insert(parent, before, TechCaption(app), app, parent->ImageIndex);
  node->SelectedIndex = parent->SelectedIndex;
  tree->EndUpdate();
  return node;
}

// Nodes are found by the object they point to, not by caption. Category roots carry null data, so
// a null search must not reach the tree, where it could match a root.
TTreeNode* TScenarioViewer::FindNodeByData(const TTreeView* tree, const TTxtItem* data) {
  return data ? tree->FindData(data) : nullptr;
}

// Empties the branches but keeps the category roots, which later insertions index by number.
// Children go from the back, and the loop tests the branch again after each deletion.
void TScenarioViewer::ClearTechTree(TTreeView* tree) {
  tree->BeginUpdate();
  for (const auto& root : tree->Roots())
    while (!root->Children.empty()) tree->Delete(root->Children.back().get());
  tree->EndUpdate();
}

void TScenarioViewer::ShowTechList(TTreeView* tree, TTxtList* list) {
  tree->BeginUpdate();
  // The selection is dropped first because the nodes it could point to are about to be deleted.
  tree->Select(nullptr);
  // Roots are built only when their number is wrong, so a normal refresh reuses them.
  if (tree->Roots().size() != static_cast<size_t>(TTech::kTreeCount)) InitTechCategories(tree);
  ClearTechTree(tree);
  if (list && tech) {
    // This sorts the country's own list, not a copy, so merely showing the page can reorder the
    // stored ids.
    list->Sort();
    for (int i = 0; i < list->Values->Count(); ++i) {
      TTxtObject* app = tech->FindTech(list->GetString(i));
      if (!app) continue;  // kept in the list; the check reports it
      const int category = tech->FindTechTreeIndex(app);
      if (category < 0 || category >= TTech::kTreeCount) continue;
      const std::string caption = TechCaption(app);
      if (caption.empty()) continue;
      // Nodes are appended in list order, which is why the list was sorted first. The image is
      // computed, 34 + 2 = 36 for category 2, while InsertTechNode takes it from the root; the two
      // agree only as long as the images in kTechCharts follow the same numbering.
      TTreeNode* node = tree->Add(tree->Roots()[static_cast<size_t>(category)].get(), caption, app, 34 + category);
      node->SelectedIndex = 34 + category;
    }
  }
  tree->EndUpdate();
}

void TScenarioViewer::DeleteTechNode(TTreeView* tree, const std::string& id) {
  // An id unknown to the database has no node, as nodes are created only for applications that
  // FindTech returns.
  TTreeNode* node = tech ? FindNodeByData(tree, tech->FindTech(id)) : nullptr;
  if (!node) return;
  // The selection moves to the category before the node goes, so it does not point at a deleted
  // node. The delete handlers then pass that category to tvTechChange, which turns their button
  // off.
  if (tree->Selected() == node) tree->Select(node->Parent);
  tree->Delete(node);
}

void TScenarioViewer::UpdateTechPage() {
  TTxtObject* country = CurrentCountry();
  if (country) {
    ShowTechList(&tvCurrentTech, country->FindListKey("techapps", 0));
    ShowTechList(&tvBlueprints, country->FindListKey("blueprints", 0));
    buttons[sbClearTech] = buttons[sbClearBlueprints] = buttons[sbClearInventions] = true;
    buttons[sbTechPaste] = copiedTechapps.Count() > 0 || copiedDeactivated.Count() > 0 ||
                           copiedInventions.Count() > 0 || copiedBlueprints.Count() > 0;
    const TTxtList* granted = country->FindListKey("techapps", 0);
    buttons[sbTechCopy] = granted && granted->Values->Count() > 0;
  } else {
    ShowTechList(&tvCurrentTech, nullptr);
    ShowTechList(&tvBlueprints, nullptr);
    for (TScenButton b : {sbClearTech, sbClearBlueprints, sbClearInventions, sbDelTech, sbDelBlueprint, sbTechPaste,
                          sbTechCopy})
      buttons[b] = false;
  }
  UpdateTechStatus();
}

// Recomputes disabledTechs from nothing and repaints the charts. It has to run after each change
// to the country's lists, because granting, dragging and the chart menu all decide by
// disabledTechs or by the pictures set here.
void TScenarioViewer::UpdateTechStatus() {
  TTxtObject* country = CurrentCountry();
  disabledTechs.Clear();
  unitsOverviewStale = true;
  if (!country) {
    UpdateChartIcons(nullptr, nullptr, nullptr, nullptr, true, nullptr);
    return;
  }
  const TTxtList* deactivated = country->FindListKey("deactivated", 0);
  // The explicitly deactivated ids are the starting set that FindDisabledTech works on together
  // with the granted ids.
  for (int i = 0; deactivated && i < deactivated->Values->Count(); ++i) disabledTechs.Add(deactivated->GetString(i));
  const TTxtList* granted = country->FindListKey("techapps", 0);
  if (tech) tech->FindDisabledTech(&disabledTechs, granted ? granted->Values : nullptr);
  // The null sheet stands for all charts.
  UpdateChartIcons(granted, country->FindListKey("blueprints", 0), deactivated, country->FindListKey("inventions", 0),
                   false, nullptr);
}

// ---------------------------------------------------------------- grant and remove

TTreeNode* TScenarioViewer::GrantTech(const std::string& id, bool withPrereqs) {
  TTxtObject* country = CurrentCountry();
  // The test for an already granted id also ends the recursion: prerequisites that lead back to an
  // application handled earlier stop here.
  if (id.empty() || disabledTechs.IndexOf(id) >= 0 || !country || Granted(id)) return nullptr;
  // The id is stored before its prerequisites are followed. If 10 required 20 and 20 required 10,
  // the second visit to 10 would find it granted and return; storing it afterwards would recurse
  // without end.
  ListFor(country, "techapps")->AddValue(id, true, true);
  // A granted application is neither a blueprint nor deactivated.
  RemoveBlueprint(id);
  RemoveDeactivated(id);
  TTxtObject* app = tech ? tech->FindTech(id) : nullptr;
  // An id unknown to the database stays granted although null is returned. A null result therefore
  // does not prove that nothing changed, and callers refresh the status either way.
  if (!app) return nullptr;
  TTreeNode* node = InsertTechNode(&tvCurrentTech, tech->FindTechTreeIndex(app), app);
  if (!withPrereqs) return node;
  // Every entry here is needed, so each missing one is granted with its own prerequisites. A
  // disabled entry is refused by the guard at the top, and the application that asked for it stays
  // granted.
  if (const TTxtList* required = app->FindListKey("required", 0))
    for (int i = 0; i < required->Values->Count(); ++i)
      if (!Granted(required->GetString(i))) GrantTech(required->GetString(i), true);
  // One of these entries is enough, so nothing is added when the country already holds one.
  if (const TTxtList* any = app->FindListKey("OR_required", 0); any && any->Values->Count() > 0) {
    bool met = false;
    for (int i = 0; i < any->Values->Count() && !met; ++i) met = Granted(any->GetString(i));
    if (!met) {
      int candidate = 0;
      // Takes the first entry that is not disabled. With 10, 20, 30 and 10 disabled, candidate
      // stops at 1 and 20 is granted. If all three are disabled it stops at 2, the last valid
      // index, and GrantTech refuses 30.
      while (disabledTechs.IndexOf(any->GetString(candidate)) >= 0 && candidate + 1 < any->Values->Count())
        ++candidate;
      GrantTech(any->GetString(candidate), true);
    }
  }
  return node;
}

TTreeNode* TScenarioViewer::GrantBlueprint(const std::string& id) {
  TTxtObject* country = CurrentCountry();
  // A blueprint is refused for an application already granted, matching GrantTech, which drops the
  // blueprint when it grants. Prerequisites are not looked at.
  if (id.empty() || disabledTechs.IndexOf(id) >= 0 || !country || Granted(id) ||
      Holds(country->FindListKey("blueprints", 0), id))
    return nullptr;
  ListFor(country, "blueprints")->AddValue(id, true, true);
  TTxtObject* app = tech ? tech->FindTech(id) : nullptr;
  return app ? InsertTechNode(&tvBlueprints, tech->FindTechTreeIndex(app), app) : nullptr;
}

// The result is not a success flag: true means the country has no granted applications left, and
// it makes every outer level of the recursion stop scanning.
bool TScenarioViewer::RemoveTech(const std::string& id, bool withDependants) {
  TTxtObject* country = CurrentCountry();
  if (!country || !country->FindListKey("techapps", 0)) return true;
  // Dependants of an application that is not granted are not followed.
  if (!DropId(country, "techapps", id)) return false;
  bool result = false;
  // DropId deletes the key with the last id, so a missing key here means that no dependant can
  // remain and the scan is pointless.
  if (!country->FindListKey("techapps", 0)) {
    result = true;
    withDependants = false;
  }
  DeleteTechNode(&tvCurrentTech, id);
  if (!withDependants || !tech) return result;
  // Goes through the whole database for applications that need id. Each dependant recurses in the
  // same way, and one that is not granted returns at once, which also ends cycles.
  for (int i = 0; i < tech->GetInt(0) && !result; ++i) {
    const TTxtObject* app = tech->GetTechApp(i);
    if (!app) continue;
    const std::string dependant = app->GetValue("id", 0);
    // A hard requirement is gone, so the dependant goes too, whatever else it has.
    if (const TTxtList* required = app->FindListKey("required", 0); required && required->Values->IndexOf(id) >= 0) {
      result = RemoveTech(dependant, true);
      continue;
    }
    const TTxtList* any = app->FindListKey("OR_required", 0);
    if (!any || any->Values->Count() == 0 || any->Values->IndexOf(id) < 0) continue;
    // A dependant with alternatives survives while another one is granted. If it accepts 10 or 20
    // and 10 is removed, it stays when 20 is granted and is removed otherwise.
    bool other = false;
    for (int k = 0; k < any->Values->Count() && !other; ++k)
      other = !vcl::AnsiSameText(any->GetString(k), id) && Granted(any->GetString(k));
    if (!other) result = RemoveTech(dependant, true);
  }
  return result;
}

// The node is deleted only if the id was really in the list. Nothing is cascaded, since blueprints
// do not serve as prerequisites here.
void TScenarioViewer::RemoveBlueprint(const std::string& id) {
  if (DropId(CurrentCountry(), "blueprints", id)) DeleteTechNode(&tvBlueprints, id);
}

// No tree shows this list, so only the data changes; the charts follow with the caller's
// UpdateTechStatus.
void TScenarioViewer::RemoveDeactivated(const std::string& id) { DropId(CurrentCountry(), "deactivated", id); }

void TScenarioViewer::RemoveInvention(const std::string& id) { DropId(CurrentCountry(), "inventions", id); }

// The id is that of a secret-weapon event, not of an application. It is stored without a look into
// the database; CheckTechAssignments reports unknown ones.
void TScenarioViewer::AddInvention(const std::string& id) {
  TTxtObject* country = CurrentCountry();
  if (!country || id.empty() || Holds(country->FindListKey("inventions", 0), id)) return;
  ListFor(country, "inventions")->AddValue(id, true, true);
}

// Records the id as deactivated, then takes away what can no longer be held: the application, its
// granted dependants and the blueprints that fall out of reach.
void TScenarioViewer::DeactivateTech(const std::string& id) {
  TTxtObject* country = CurrentCountry();
  if (!country || id.empty() || Holds(country->FindListKey("deactivated", 0), id)) return;
  ListFor(country, "deactivated")->AddValue(id, true, true);
  // An id that was already out of reach only needs the explicit entry; the steps below are
  // skipped.
  if (disabledTechs.IndexOf(id) >= 0) return;
  disabledTechs.Add(id);
  // Runs before the set is extended, so that FindDisabledTech sees the grants as they are after
  // the removal.
  RemoveTech(id, true);
  // Looked up only now because RemoveTech may have deleted the whole list along with its last id.
  const TTxtList* granted = country->FindListKey("techapps", 0);
  if (tech) tech->FindDisabledTech(&disabledTechs, granted ? granted->Values : nullptr);
  if (const TTxtList* blueprints = country->FindListKey("blueprints", 0)) {
    // Works on a copy: RemoveBlueprint deletes from the country's list and, with the last id, the
    // list itself.
    vcl::TStringList ids;
    blueprints->Get(&ids);
    for (int i = ids.Count() - 1; i >= 0; --i)
      if (disabledTechs.IndexOf(ids.Get(i)) >= 0) RemoveBlueprint(ids.Get(i));
  }
}

// Replaces the whole list under key and merges nothing. Only the data is written, so callers
// refresh the trees and charts themselves.
void TScenarioViewer::StoreTechList(TTxtObject* country, const vcl::TStrings* list, const char* key) {
  if (!country) return;
  // An empty list is stored as no key at all. The loop repeats until the key is no longer found,
  // which also removes a key that occurs twice.
  if (!list || list->Count() == 0) {
    while (TTxtItem* item = country->FindKey(key, 0)) country->DeleteItem(item);
    return;
  }
  TTxtList* target = ListFor(country, key);
  // The target is emptied before the new ids are read, so list must not be the target's own
  // values.
  target->Clear();
  target->Append(list);
  target->Sort();
}

// ---------------------------------------------------------------- handlers

bool TScenarioViewer::tvCurrentTechDragOver(const TTreeView* target, const TTreeView* source) const {
  const TTxtObject* country = CurrentCountry();
  const TTreeNode* node = source ? source->Selected() : nullptr;
  // Category roots have null data and are turned away by the next test, so the cast result is used
  // only for application nodes.
  const auto* app = node ? static_cast<const TTxtObject*>(node->Data) : nullptr;
  if (!country || !app || node->Level() != 1) return false;
  const std::string id = app->GetValue("id", 0);
  if (id.empty() || disabledTechs.IndexOf(id) >= 0) return false;
  // A blueprint may be dropped on the granted tree: only being granted already rules it out, and
  // GrantTech then removes the blueprint.
  if (target == &tvCurrentTech) return !Granted(id);
  if (target == &tvBlueprints) return !Granted(id) && !Holds(country->FindListKey("blueprints", 0), id);
  return false;
}

void TScenarioViewer::tvCurrentTechDragDrop(TTreeView* target, const TTreeView* source) {
  // The same test as during the drag guarantees that the selected node and its data exist for the
  // cast below.
  if (!tvCurrentTechDragOver(target, source)) return;
  // The id is copied out first, because granting something dragged from the blueprint tree deletes
  // the very node it came from.
  const std::string id = static_cast<const TTxtObject*>(source->Selected()->Data)->GetValue("id", 0);
  TTreeNode* node = target == &tvCurrentTech ? GrantTech(id, checks[scIncludePrereq].Checked) : GrantBlueprint(id);
  if (node) target->Select(node);
  UpdateTechStatus();
  buttons[sbTechCopy] = CurrentCountry() && CurrentCountry()->FindListKey("techapps", 0);
}

// Handlers also call this directly after changing a tree, to bring selection and delete button in
// line. Level 1 is an application and level 0 a category, which cannot be deleted.
void TScenarioViewer::tvTechChange(TTreeView* tree, TTreeNode* node) {
  if (tree->Selected() != node) tree->Select(node);
  const bool application = node && node->Level() == 1;
  if (tree == &tvCurrentTech) buttons[sbDelTech] = application && CurrentCountry();
  if (tree == &tvBlueprints) buttons[sbDelBlueprint] = application && CurrentCountry();
}

void TScenarioViewer::btnDelTechClick() {
  const TTreeNode* node = tvCurrentTech.Selected();
  if (!node || node->Level() != 1 || !node->Data) return;
  // This button takes the dependants along every time, while the chart menu offers removal with or
  // without them.
  RemoveTech(static_cast<const TTxtObject*>(node->Data)->GetValue("id", 0), true);
  tvTechChange(&tvCurrentTech, tvCurrentTech.Selected());
  UpdateTechStatus();
}

void TScenarioViewer::btnDelBlueprintClick() {
  const TTreeNode* node = tvBlueprints.Selected();
  if (!node || node->Level() != 1 || !node->Data) return;
  RemoveBlueprint(static_cast<const TTxtObject*>(node->Data)->GetValue("id", 0));
  tvTechChange(&tvBlueprints, tvBlueprints.Selected());
  UpdateTechStatus();
}

// Removes one key from the country and empties the matching view by hand, as StoreTechList touches
// only the data. The final status update then frees what the removed list had blocked or marked on
// the charts.
void TScenarioViewer::btnClearTechClick(TScenButton sender) {
  TTxtObject* country = CurrentCountry();
  if (!country) return;
  if (sender == sbClearTech) {
    StoreTechList(country, nullptr, "techapps");
    ClearTechTree(&tvCurrentTech);
    tvTechChange(&tvCurrentTech, nullptr);
  } else if (sender == sbClearBlueprints) {
    StoreTechList(country, nullptr, "blueprints");
    ClearTechTree(&tvBlueprints);
    tvTechChange(&tvBlueprints, nullptr);
  } else if (sender == sbClearInventions) {
    StoreTechList(country, nullptr, "inventions");
    UpdateInventionList();
  }
  UpdateTechStatus();
}

void TScenarioViewer::lvInventionsChange(TListItem* item, bool checked) {
  // While the list is being filled or synchronised, the check marks come from the data and must
  // not be written back to it.
  if (updating || !item) return;
  if (!CurrentCountry()) {
    // Without a country there is nowhere to store the mark, so it is taken back.
    item->Checked = false;
    return;
  }
  item->Checked = checked;
  if (checked)
    AddInvention(item->Caption);
  else
    RemoveInvention(item->Caption);
  UpdateTechStatus();
}

void TScenarioViewer::btnTechCopyClick() {
  const TTxtObject* country = CurrentCountry();
  if (!country) return;
  const std::pair<const char*, vcl::TStringList*> lists[] = {{"techapps", &copiedTechapps},
                                                             {"deactivated", &copiedDeactivated},
                                                             {"blueprints", &copiedBlueprints},
                                                             {"inventions", &copiedInventions}};
  for (const auto& [key, copy] : lists) {
    // Cleared even when the country lacks the key, so the copy holds no ids of an earlier country.
    // Pasting such an empty buffer removes the key from the target.
    copy->Clear();
    if (const TTxtList* list = country->FindListKey(key, 0)) list->Get(copy);
  }
  buttons[sbTechPaste] = copiedTechapps.Count() > 0 || copiedDeactivated.Count() > 0 || copiedInventions.Count() > 0 ||
                         copiedBlueprints.Count() > 0;
}

// Makes the target's four lists equal to the copied ones and keeps none of its former entries. The
// ids are stored as they are, without the tests that GrantTech applies. The check marks need their
// own call, since UpdateTechPage does not touch them.
void TScenarioViewer::btnTechPasteClick() {
  TTxtObject* country = CurrentCountry();
  if (!country) return;
  StoreTechList(country, &copiedTechapps, "techapps");
  StoreTechList(country, &copiedDeactivated, "deactivated");
  StoreTechList(country, &copiedBlueprints, "blueprints");
  StoreTechList(country, &copiedInventions, "inventions");
  UpdateTechPage();
  UpdateInventionList();
}

void TScenarioViewer::btnTechTeamsClick(bool fromForm) {
  const TTxtObject* country = CurrentCountry();
  if (!country || !techTeams || !ShowTeamMatches) return;
  TCsvComponent* teams = techTeams->FindCountryTeams(currentTag);
  if (!teams) return;
  // Both lists are locals handed over by address, so the callback may use them only during its
  // call.
  vcl::TStringList granted, disabled;
  granted.Sorted = disabled.Sorted = true;
  const TTxtList* techapps = country->FindListKey("techapps", 0);
  if (techapps) {
    techapps->Get(&granted);
    if (tech) tech->FindDisabledTech(&disabled, &granted);
  }
  ShowTeamMatches(tech, teams, techTeams, &granted, &disabled, fromForm);
}

void TScenarioViewer::FillInventionTechs() {
  TLvUpdater lv(&lvInventions, true, false, inventionsShown);
  if (activePage == tpTechnology) inventionsShown = true;
  if (!tech) return;
  // Set before the rows are added so that lvInventionsChange ignores any change this causes.
  updating = true;
  for (int i = 0; i < tech->GetInt(1); ++i) {
    TTxtObject* event = tech->GetSW(i);
    if (!event) continue;
    // The row keeps the id only: a reloaded database leaves nothing behind it.
    lv.Add(event->GetValue("id", 0), nullptr);
    const std::string technology = event->GetValue("technology", 0);
    lv.AddColumn(technology);
    // A secret weapon whose application is unknown still gets its row, with an empty name column.
    const TTxtObject* app = tech->FindTech(technology);
    lv.AddColumn(app ? tech->TagName(app->GetValue("name", 0), 1, 1) : std::string());
  }
  updating = false;
}

// Sets the check marks from the country's inventions, comparing by caption, which holds the event
// id. Without a country or list every row is unchecked.
void TScenarioViewer::UpdateInventionList() {
  updating = true;
  const TTxtObject* country = CurrentCountry();
  const TTxtList* inventions = country ? country->FindListKey("inventions", 0) : nullptr;
  for (int i = 0; i < lvInventions.Count(); ++i)
    lvInventions.Item(i)->Checked = Holds(inventions, lvInventions.Item(i)->Caption);
  updating = false;
  if (lvInventions.OnChanged) lvInventions.OnChanged();
}

// ---------------------------------------------------------------- charts

const TPicture* TScenarioViewer::StatePicture(TChartBoxState state) const {
  // The charts later compare these pictures by address to tell what a box is and shows, so each
  // state needs its own picture object.
  switch (state) {
    case cbsTechNormal: return &picTechNormal;
    case cbsTechGranted: return &picTechGranted;
    case cbsTechDeactivated: return &picTechDeactivated;
    case cbsTechBlueprint: return &picTechBlueprint;
    case cbsTechDisabled: return &picTechDisabled;
    case cbsSwInvented: return &picSwInvented;
    case cbsSwNotInvented: return &picSwNotInvented;
  }
  return &picTechNormal;
}

void TScenarioViewer::ClearChartOverlays(TChartSheet* sheet) {
  for (int i = static_cast<int>(sheet->Components.size()) - 1; i >= 0; --i)
    sheet->Components.erase(sheet->Components.begin() + i);
}

// The loop index selects the chart sheet, the database tree and the kTechCharts entry together, so
// the three must keep the same order. Only the first error text is kept for the report.
void TScenarioViewer::BuildTechCharts() {
  tvTechs.BeginUpdate();
  updating = true;
  tvTechs.Clear();
  std::string error;
  for (int i = 0; i < TTech::kTreeCount; ++i) {
    TChartSheet* sheet = &charts[static_cast<size_t>(i)];
    // The boxes point into the database: without one none may stay.
    if (!tech) ClearChartOverlays(sheet);
    const std::string found =
        tech ? BuildTechChart(tech->GetTree(i), kTechCharts[i].Category, sheet, kTechCharts[i].Image) : std::string();
    if (error.empty()) error = found;
  }
  tvTechs.Select(nullptr);
  updating = false;
  tvTechs.EndUpdate();
  // One bad secret-weapon position is reported once; the other charts are built.
  if (!error.empty() && OnError) OnError(error);
}

std::string TScenarioViewer::BuildTechChart(TTxtComponent* file, const char* caption, TChartSheet* sheet, int image) {
  // Clearing comes before the early return, so a chart without technology data ends up empty
  // instead of keeping old boxes.
  ClearChartOverlays(sheet);
  if (!file || !file->FindObjectKey("technology")) return std::string();
  // The category node is added only for a chart that has data, so root positions in tvTechs need
  // not match category numbers as they do in the other two trees.
  TTreeNode* category = tvTechs.Add(nullptr, caption, nullptr, image);
  category->SelectedIndex = image;
  // The starting pictures matter: UpdateChartIcons takes a box that shows picSwInvented for a
  // secret weapon.
  TTechChartBuilder builder(tech, 1, &picTechNormal, &picSwInvented);
  builder.Build(file, sheet, [&](TTxtObject* app, const std::string& text) {
    tvTechs.Add(category, text, app, image)->SelectedIndex = image;
  });
  return builder.error.empty() ? std::string() : builder.error + " in " + file->FileName;
}

void TScenarioViewer::UpdateChartIcons(const TTxtList* techapps, const TTxtList* blueprints,
                                       const TTxtList* deactivated, const TTxtList* inventions, bool noCountry,
                                       TChartSheet* sheet) {
  // A null sheet means all of them; each one is handled by a call of its own.
  if (!sheet) {
    for (TChartSheet& each : charts) UpdateChartIcons(techapps, blueprints, deactivated, inventions, noCountry, &each);
    return;
  }
  for (int i = static_cast<int>(sheet->Components.size()) - 1; i >= 0; --i) {
    auto* box = dynamic_cast<TOverlayImage*>(sheet->Components[static_cast<size_t>(i)].get());
    if (!box) continue;
    // The kind of box is read from the picture it shows now. This holds across repaints because
    // ChartBoxState gives a secret weapon only the two cbsSw states, and never gives them to an
    // application.
    const bool secretWeapon = box->Picture() == &picSwInvented || box->Picture() == &picSwNotInvented;
    box->SetPicture(StatePicture(ChartBoxState(secretWeapon, box->Id(), noCountry, techapps, blueprints, deactivated,
                                               inventions, &disabledTechs)));
  }
}

void TScenarioViewer::ChartMenuClick(TTechMenuItem item, TOverlayImage* box) {
  if (!box) return;
  const std::string id = box->Id();
  switch (item) {
    case miAddTechPrereq:
    case miAddTech:
      if (TTreeNode* node = GrantTech(id, item == miAddTechPrereq)) tvTechChange(&tvCurrentTech, node);
      break;
    case miAddBlueprint:
      if (TTreeNode* node = GrantBlueprint(id)) tvTechChange(&tvBlueprints, node);
      break;
    case miDisable:
      DeactivateTech(id);
      break;
    case miRemovePrereq:
    case miRemove:
      // What the box shows decides what is removed.
      if (box->Picture() == &picTechBlueprint)
        RemoveBlueprint(id);
      else if (box->Picture() == &picTechDeactivated)
        RemoveDeactivated(id);
      else if (box->Picture() == &picTechGranted)
        RemoveTech(id, item == miRemovePrereq);
      else
        return;
      break;
    case miAddInv:
      AddInvention(id);
      UpdateInventionList();
      break;
    case miRemoveInv:
      RemoveInvention(id);
      UpdateInventionList();
      break;
  }
  const TTxtObject* country = CurrentCountry();
  // Being found is enough to allow copying, because the key disappears together with its last id.
  buttons[sbTechCopy] = country && country->FindListKey("techapps", 0);
  // Repaints the boxes after the change; the next removal from this menu decides by the picture
  // set here.
  UpdateTechStatus();
}

// ---------------------------------------------------------------- check

void TScenarioViewer::CheckTechAssignments(TTxtObject* country) {
  if (!tech) {
    LogText("No tech tree defined");
    return;
  }
  // A null country means all of them: CheckEachCountry is given this same method to run for the
  // single countries.
  if (!country) {
    CheckEachCountry("Checking technology assignments", &TScenarioViewer::CheckTechAssignments);
    return;
  }
  const TTxtList* deactivated = country->FindListKey("deactivated", 0);
  const TTxtList* granted = country->FindListKey("techapps", 0);
  const TTxtList* blueprints = country->FindListKey("blueprints", 0);
  const TTxtList* inventions = country->FindListKey("inventions", 0);
  for (int i = 0; deactivated && i < deactivated->Values->Count(); ++i)
    if (!tech->FindTech(deactivated->GetString(i)))
      LogItem(deactivated->GetString(i), "Unknown tech Id specified in deactivated techapps");
  // Each granted entry yields at most one message here, and the unknown id takes precedence over
  // the deactivated one.
  for (int i = 0; granted && i < granted->Values->Count(); ++i) {
    const std::string id = granted->GetString(i);
    if (!tech->FindTech(id))
      LogItem(id, "Unknown tech Id specified in techapps");
    else if (Holds(deactivated, id))
      LogItem(id, "Tech Id in the granted techapps has been explicitly deactivated");
  }
  for (int i = 0; blueprints && i < blueprints->Values->Count(); ++i) {
    const std::string id = blueprints->GetString(i);
    if (!tech->FindTech(id))
      LogItem(id, "Unknown blueprint tech Id specified");
    else if (Holds(deactivated, id))
      LogItem(id, "Blueprint tech Id has been explicitly deactivated");
    else if (Holds(granted, id))
      LogItem(id, "Blueprint tech Id has also been granted as tech app");
  }
  for (int i = 0; inventions && i < inventions->Values->Count(); ++i)
    if (!tech->FindSecretWeapon(inventions->GetString(i)))
      LogItem(inventions->GetString(i), "Unknown invention event Id specified");
  // The remaining tests concern prerequisites of granted applications, so without grants there is
  // nothing to test.
  if (!granted) return;
  // Computed afresh for this country; disabledTechs belongs to the selected one, which need not be
  // the one being checked.
  vcl::TStringList outOfReach;
  outOfReach.Duplicates = vcl::dupAccept;
  if (deactivated) deactivated->Get(&outOfReach);
  tech->FindDisabledTech(&outOfReach, granted->Values);
  for (int i = 0; i < granted->Values->Count(); ++i) {
    const std::string id = granted->GetString(i);
    const TTxtObject* app = tech->FindTech(id);
    // Already reported as unknown above.
    if (!app) continue;
    if (const TTxtList* required = app->FindListKey("required", 0))
      for (int r = 0; r < required->Values->Count(); ++r) {
        const std::string entry = required->GetString(r);
        if (Holds(granted, entry)) continue;
        // Both cases lack the prerequisite; the set decides whether it could still be granted or
        // is out of reach.
        if (outOfReach.IndexOf(entry) >= 0)
          LogKey("Tech app", id, "Required prerequiste tech app " + entry + " has been (indirectly) deactivated");
        else
          LogKey("Tech app", id, "Required prerequisite tech app " + entry + " is not granted");
      }
    const TTxtList* any = app->FindListKey("OR_required", 0);
    if (!any || any->Values->Count() == 0) continue;
    // An alternative satisfies the requirement only if it is granted and still within reach. With
    // 10 and 20 allowed and only 10 granted and reachable, satisfied is 1 and nothing is logged.
    int satisfied = 0, deactivatedCount = 0;
    std::string entries;
    for (int k = 0; k < any->Values->Count(); ++k) {
      const std::string entry = any->GetString(k);
      entries += (k ? "," : "") + entry;
      if (!Holds(granted, entry)) continue;
      if (outOfReach.IndexOf(entry) >= 0)
        ++deactivatedCount;
      else
        ++satisfied;
    }
    if (satisfied > 0) continue;
    if (deactivatedCount == any->Values->Count())
      LogKey("Tech app", id,
             "Tech app requires any of " + entries + " as prerequisite. All have been (indirectly) deactivated");
    else
      LogKey("Tech app", id, "Tech app requires any of " + entries + " as prerequisite. None are granted");
  }
}

void TScenarioViewer::btnCheckTechClick() {
  LogEvent("Start checking technology assignments in scenario");
  CheckTechAssignments(nullptr);
}

}  // namespace forms
