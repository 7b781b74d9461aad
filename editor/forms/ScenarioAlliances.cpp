// The scenario viewer's alliances page: the three fixed blocs and the local alliances, each
// with its ordered members, the first of whom leads.
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Matches by address and gives -1 for a null or unlisted item. Take the index before a refill,
// because the refill builds the rows anew.
int RowIndex(const TListView& list, const TListItem* item) {
  for (int i = 0; item && i < list.Count(); ++i)
    if (list.Item(i) == item) return i;
  return -1;
}

// Null both for a missing alliance and for one without a participant list, so callers test a
// single result.
const TTxtList* Members(const TTxtObject* alliance) {
  return alliance ? alliance->FindListKey("participant", 0) : nullptr;
}

}  // namespace

void TScenarioViewer::FillAllianceList(TTxtObject* select) {
  {
    // The inner block ends the updater's life before the new selection is made below.
    TLvUpdater lv(&lvAlliances, true, true, alliancesShown);
    if (activePage == tpScenario && activeGlobal == gpAlliances) alliancesShown = true;
    if (world) {
      // Alliance i goes into row i; btnAddAllianceMemberClick depends on this when it passes a row
      // index as the alliance index.
      for (int i = 0; i < scenario->GetInt(6); ++i) {
        TTxtObject* alliance = scenario->GetAlliance(i);
        lv.Add(TScenario::GetAllianceType(i), alliance);
        const TTxtList* members = Members(alliance);
        lv.AddColumn(members ? members->GetString(0) : std::string("-"));
        // A count of 0 is shown as a blank cell, not as "0".
        const int count = members ? members->GetInt(0) : 0;
        lv.AddColumn(count ? std::to_string(count) : std::string());
      }
    }
  }
  if (select) SelectItemByData(&lvAlliances, select);
}

void TScenarioViewer::FillAllianceTagList() {
  TLvUpdater lv(&lvAllianceTags, true, true, false);
  const int n = world ? world->GetInt(0) : 0;
  for (int i = 0; i < n; ++i) {
    const std::string tag = world->GetTag(i);
    // Undefined tags get no row, so a row's index is not the tag's index in the world.
    if (!Defined(tag)) continue;
    lv.Add(tag, nullptr);
    const int at = scenario->IndexOfAlliance(tag);
    lv.AddColumn(at >= 0 ? TScenario::GetAllianceType(at) : std::string());
    lv.AddColumn(at >= 0 && TScenario::IsAllianceLeader(scenario->GetAlliance(at), tag), true);
    lv.AddColumn("");
  }
}

// Rewrites the two alliance columns in place, finding each tag by its row's caption. Column 0 is
// the caption, so column 1 here is SubItems[0] elsewhere.
void TScenarioViewer::UpdateAllianceTagList() {
  TLvUpdater lv(&lvAllianceTags, false, false, false);
  for (int i = 0; i < lv.GetCount(); ++i) {
    TListItem* row = lv.GetItem(i);
    const int at = scenario->IndexOfAlliance(row->Caption);
    lv.SetColumn(row, 1, at >= 0 ? TScenario::GetAllianceType(at) : std::string());
    lv.SetColumn(row, 2, at >= 0 && TScenario::IsAllianceLeader(scenario->GetAlliance(at), row->Caption), true);
  }
}

// With tagsOnly the member list and the clicked member are kept; otherwise both are rebuilt and
// the click is forgotten, which disables member deletion until the next click.
void TScenarioViewer::UpdateAllianceControls(bool tagsOnly) {
  if (!tagsOnly) {
    lvAllianceMembers.clear();
    lvAllianceMembersIndex = -1;
    const TListItem* row = lvAlliances.Selected();
    if (const TTxtList* members = Members(row ? static_cast<const TTxtObject*>(row->Data) : nullptr))
      for (int k = 0; k < members->GetInt(0); ++k) lvAllianceMembers.push_back(members->GetString(k));
    buttons[sbClearAlliance] = row && row->Data;
    // Rows 0 to 2 are the fixed blocs, so row 3 is the first that can be deleted; no selection
    // gives -1 and fails too.
    buttons[sbDelAlliance] = RowIndex(lvAlliances, row) > 2;
  }
  const TListItem* tagRow = lvAllianceTags.Selected();
  // A blank first column means the tag belongs to no alliance yet.
  buttons[sbAddAllianceMember] = tagRow && !tagRow->SubItems.empty() && tagRow->SubItems[0].empty();
  buttons[sbDelAllianceMember] = lvAllianceMembersIndex >= 0;
  buttons[sbAddAlliance] = scenario->GetGlobalData() != nullptr;
}

void TScenarioViewer::lvAlliancesSelectItem(TListItem* item) {
  lvAlliances.Select(item);
  UpdateAllianceControls(false);
}

void TScenarioViewer::lvAllianceTagsSelectItem(TListItem* item) {
  lvAllianceTags.Select(item);
  UpdateAllianceControls(true);
}

void TScenarioViewer::lvAllianceMembersClick(int index) {
  // With three members, 0 to 2 are accepted and anything else becomes -1, so the stored index can
  // be used directly on the list.
  lvAllianceMembersIndex = index >= 0 && index < static_cast<int>(lvAllianceMembers.size()) ? index : -1;
  UpdateAllianceControls(true);
}

void TScenarioViewer::btnAddAllianceClick() {
  const int at = scenario->AddAlliance();
  FillAllianceList(scenario->GetAlliance(at));
  UpdateAllianceControls(false);
}

void TScenarioViewer::btnDelAllianceClick() {
  TListItem* row = lvAlliances.Selected();
  if (!row || RowIndex(lvAlliances, row) <= 2) return;
  scenario->DeleteAlliance(static_cast<TTxtObject*>(row->Data));
  // The selected row still refers to the alliance just deleted, so the selection is dropped before
  // the refill.
  lvAlliances.Select(nullptr);
  UpdateAllianceTagList();
  FillAllianceList(nullptr);
  UpdateAllianceControls(false);
}

void TScenarioViewer::btnClearAllianceClick() {
  TListItem* row = lvAlliances.Selected();
  if (!row || !row->Data) return;
  const int at = RowIndex(lvAlliances, row);
  scenario->ClearAlliance(static_cast<TTxtObject*>(row->Data));
  // The row stays where it was, whether its alliance object went or only its members.
  lvAlliances.Select(nullptr);
  // The tag columns must be current before UpdateAllianceControls runs, as it reads them to decide
  // whether a member can be added.
  UpdateAllianceTagList();
  FillAllianceList(nullptr);
  lvAlliances.Select(lvAlliances.Item(at));
  UpdateAllianceControls(false);
}

void TScenarioViewer::btnAddAllianceMemberClick() {
  TListItem* row = lvAlliances.Selected();
  const TListItem* tagRow = lvAllianceTags.Selected();
  if (!row || !tagRow) return;
  const int at = RowIndex(lvAlliances, row);
  // Keeps a tag in one alliance at most, whichever alliance is selected.
  if (scenario->IndexOfAlliance(tagRow->Caption) >= 0) return;
  // Passes the index, not the row's object, because a row may carry no alliance object.
  scenario->AddAllianceMember(at, tagRow->Caption);
  UpdateAllianceTagList();
  lvAlliances.Select(nullptr);
  FillAllianceList(nullptr);
  lvAlliances.Select(lvAlliances.Item(at));
  UpdateAllianceControls(false);
}

void TScenarioViewer::btnDelAllianceMemberClick() {
  TListItem* row = lvAlliances.Selected();
  if (!row || !row->Data || lvAllianceMembersIndex < 0) return;
  // The position is noted first so that the same alliance can be selected again after the refill.
  const int at = RowIndex(lvAlliances, row);
  scenario->DeleteAllianceMember(static_cast<TTxtObject*>(row->Data), lvAllianceMembers[lvAllianceMembersIndex]);
  UpdateAllianceTagList();
  lvAlliances.Select(nullptr);
  FillAllianceList(nullptr);
  lvAlliances.Select(lvAlliances.Item(at));
  UpdateAllianceControls(false);
}

}  // namespace forms
