#include "ui/ledger/LeaderPages.h"

#include <string>

#include "core/TextDatabase.h"
#include "engine/Font.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/military/LeaderPanel.h"

namespace {

constexpr int32_t kRowBandHeight = 540;
constexpr int32_t kLeaderPanel = 8;
constexpr int32_t kTraitBits = 31;  // the last bit of the mask is never a trait

// How far the leader has come towards his next skill, 0..1. Read only: the leader's own
// query lifts an experience below its skill's threshold, and a page shown on one machine
// must change nothing of the game.
float ExperienceProgress(const Leader& leader) {
  const float from = Leader::GetSkillThreshold(leader.skill);
  const float to = Leader::GetSkillThreshold(leader.skill + 1);
  const float experience = leader.experience < from ? from : leader.experience;
  return to - from >= 1.0f ? (experience - from) / (to - from) : 1.0f;
}

}  // namespace

LeadersPage::LeadersPage(const char* titleKey, int32_t index, int32_t leaderCategory)
    : LedgerTablePage(GetText(titleKey), kRowBandHeight), category(leaderCategory) {
  header.font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  AddColumn(GetText("EYRLNAME"), false, 120, nullptr);
  AddColumn(GetText("EYRLRANK"), false, 120, nullptr);
  AddColumn(GetText("EYRLSKILL"), true, 0, nullptr);
  AddColumn(GetText("EYRLEXP"), true, 0, nullptr);
  AddColumn(GetText("EYRLCOMMISION"), false, 180, nullptr);
  AddColumn(GetText("EYRLTRAITS"), false, 300, nullptr);
  pageNumber = index;
}

void LeadersPage::FillRows() {
  if (const LocalPlayer* country = TheLocalPlayer) {
    // Commanders whatever the kind of their unit, dormant or not; the built-in leader of a
    // unit without one is no leader of the country.
    for (const ListNode<Unit*>* u = country->GetCountry()->units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value && u->value->leader && u->value->leader->category == category)
        AddLeaderRow(*u->value->leader);
    for (const ListNode<Leader*>* l = country->GetCountry()->leaders.GetHead(); l; l = l->next)
      if (!l->deleted && l->value && l->value->category == category && l->value->IsActive()) AddLeaderRow(*l->value);
  }
  LedgerTablePage::FillRows();
}

void LeadersPage::AddLeaderRow(const Leader& leader) {
  std::string traits;
  for (int32_t i = 0; i < kTraitBits; ++i) {
    if ((leader.traits & (1u << i)) == 0) continue;
    if (!traits.empty()) traits += ", ";
    traits += GetTraitName(i);
  }
  LedgerRow* row = NewRow();
  row->SetSubject(*leader.GetTypedId());
  row->AddCell(new LedgerTextCell(leader.GetName()));
  row->AddCell(new LedgerTextCell(leader.GetRankName()));
  row->AddCell(new LedgerNumberCell(static_cast<float>(leader.skill)));
  row->AddCell(new LedgerNumberCell(ExperienceProgress(leader) * 100.0f));
  row->AddCell(new LedgerTextCell(leader.unit ? leader.unit->GetName() : nullptr));
  // A long list is cut at the cell's length.
  row->AddCell(new LedgerTextCell(traits.c_str()));
  AppendRow(row);
}

void LeadersPage::OnRowClicked(LedgerRow* row) {
  LocalPlayer* player = TheLocalPlayer;
  if (!row || !player) return;
  // The panel shown empties this page: the id is copied before.
  const TypedId id = row->subject;
  const Leader* leader = FindLeaderById(id);
  if (!leader || !leader->unit) return;
  if (auto* panel = dynamic_cast<LeaderPanel*>(player->panels[kLeaderPanel].get())) panel->SetLeader(id);
  player->ShowPanel(kLeaderPanel);
}
