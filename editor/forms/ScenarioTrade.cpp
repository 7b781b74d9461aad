// The scenario viewer's trade page: the deals of the selected country, shown from its side
// (negated where it is the second party), with their amounts, dates and cancel flag.
#include <algorithm>

#include "EditorDates.h"
#include "NumberText.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Country tags are compared without regard to case.
bool Same(const std::string& a, const std::string& b) { return vcl::SameTextAscii(a, b); }

// Ties an edit field to its key in the deal. The one table drives the list columns, the edit
// fields and the writing back, so the three cannot drift apart.
struct TAmount {
  TScenEdit edit;
  const char* key;
};
// In the list's column order.
constexpr TAmount kAmounts[] = {{seTradeSupplies, "supplies"}, {seTradeMoney, "money"}, {seTradeEnergy, "energy"},
                                {seTradeMetal, "metal"},       {seTradeOil, "oil"},     {seTradeRares, "rare_materials"}};

// Only an explicit "no" blocks cancelling; a deal without the key can be cancelled.
bool CannotCancel(const TTxtObject* deal) { return vcl::SameTextAscii(deal->GetValue("cancel", 0), "no"); }

}  // namespace

// Gives 1 when the selected country is the deal's first party, -1 when it is the second and 0 when
// it takes no part. Multiplying by it turns stored amounts into the country's view, and
// multiplying again turns them back.
int TScenarioViewer::TradeSign(const TTxtObject* deal) const {
  if (!deal) return 0;
  if (Same(deal->GetValue("country", 0), currentTag)) return 1;
  if (Same(deal->GetValue("country", 1), currentTag)) return -1;
  return 0;
}

TTxtObject* TScenarioViewer::SelectedTrade() const {
  const TListItem* row = lvTrade.Selected();
  return row ? static_cast<TTxtObject*>(row->Data) : nullptr;
}

// Lists the deals of the selected country and, on request, rebuilds the possible partners. The
// inner block ends the list update before a row is selected.
void TScenarioViewer::FillTradeList(bool rebuildTargets, TTxtObject* select) {
  {
    TLvUpdater lv(&lvTrade, true, true, tradeShown);
    if (activePage == tpCountry && activeCountry == cpTrade) tradeShown = true;
    for (int i = 0; world && i < scenario->GetInt(3); ++i) {
      TTxtObject* deal = scenario->GetTrade(i);
      const int sign = TradeSign(deal);
      if (sign == 0) continue;
      // The caption is the other party: index 1 if the country comes first, otherwise index 0.
      lv.Add(deal->GetValue("country", sign > 0 ? 1 : 0), deal);
      // Two blank columns hold places 1 and 2, so the cancel flag lands in column 3 and the
      // amounts start at 4, the numbers UpdateTradeItem uses.
      lv.AddColumn("");
      lv.AddColumn("");
      lv.AddColumn(CannotCancel(deal) ? "No" : "");
      // Amounts are whole numbers with one decimal place: 12.5 is held as 125 and shown to the
      // second party as -12.5.
      for (const TAmount& a : kAmounts) lv.AddColumn(sign * deal->GetFpIntValue(a.key, 1), 1, true, false);
    }
  }
  if (select) SelectItemByData(&lvTrade, select);
  if (rebuildTargets) {
    // The chosen index would point into the old list, so it is reset and adding stays off until a
    // target is clicked.
    lvTradeTargets.clear();
    lvTradeTargetsIndex = -1;
    const int n = world && Defined(currentTag) ? world->GetInt(0) : 0;
    for (int i = 0; i < n; ++i) {
      const std::string tag = world->GetTag(i);
      if (!Same(tag, currentTag) && Defined(tag)) lvTradeTargets.push_back(tag);
    }
    buttons[sbTradeAdd] = false;
  }
  tradeStale = false;
}

void TScenarioViewer::UpdateTradeItem(TListItem* row) {
  const TTxtObject* deal = row ? static_cast<const TTxtObject*>(row->Data) : nullptr;
  const int sign = TradeSign(deal);
  // Covers a null row as well, since TradeSign returns 0 for a null deal.
  if (sign == 0) return;
  TLvUpdater lv(&lvTrade, false, false, tradeShown);
  lv.SetColumn(row, 3, CannotCancel(deal) ? "No" : "");
  int column = 4;
  for (const TAmount& a : kAmounts) lv.SetColumn(row, column++, sign * deal->GetFpIntValue(a.key, 1), 1, true, false);
}

void TScenarioViewer::UpdateTradeControls(int changed) {
  const TScenEdit controlEdits[] = {seTradeSupplies, seTradeMoney,    seTradeEnergy, seTradeMetal,
                                    seTradeOil,      seTradeRares,    seTradeFromDay, seTradeFromYear,
                                    seTradeToDay,    seTradeToYear,   seTradeType,    seTradeId};
  const TTxtObject* deal = SelectedTrade();
  // Filling the fields must not count as user input; TradeChange returns while this is set.
  updating = true;
  if (deal) {
    const int sign = TradeSign(deal) > 0 ? 1 : -1;
    for (const TAmount& a : kAmounts)
      SetEdit(a.edit, FormatFixedPoint(sign * deal->GetFpIntValue(a.key, 1), 1, false, false, false), changed);
    // The box shows the opposite of the stored flag: checked means the deal can be cancelled.
    checks[scTradeCancel].Checked = !CannotCancel(deal);
    SetEdit(seTradeType, deal->GetSubValue("id", "type"), changed);
    SetEdit(seTradeId, deal->GetSubValue("id", "id"), changed);
    ShowDate(seTradeFromDay, ccTradeFrom, seTradeFromYear, deal->FindObjectKey("startdate", 0), changed);
    ShowDate(seTradeToDay, ccTradeTo, seTradeToYear, deal->FindObjectKey("expirydate", 0), changed);
  } else {
    for (TScenEdit e : controlEdits) SetEdit(e, "", changed);
    checks[scTradeCancel].Checked = false;
    combos[ccTradeFrom].Select(-1);
    combos[ccTradeTo].Select(-1);
  }
  updating = false;
  // Type and id are shown but stay disabled even with a deal selected.
  for (TScenEdit e : controlEdits) EnableEdit(e, deal != nullptr && e != seTradeType && e != seTradeId);
  checks[scTradeCancel].Enabled = deal != nullptr;
  combos[ccTradeFrom].Enabled = combos[ccTradeTo].Enabled = deal != nullptr;
  buttons[sbTradeDel] = deal != nullptr;
}

void TScenarioViewer::lvTradeSelectItem(TListItem* item) {
  lvTrade.Select(item);
  UpdateTradeControls(kNoControl);
}

void TScenarioViewer::lvTradeTargetsClick(int index) {
  // Any index outside the list becomes -1, which is what btnTradeAddClick tests for.
  lvTradeTargetsIndex = index >= 0 && index < static_cast<int>(lvTradeTargets.size()) ? index : -1;
  buttons[sbTradeAdd] = lvTradeTargetsIndex >= 0 && Defined(currentTag);
}

void TScenarioViewer::btnTradeAddClick() {
  if (lvTradeTargetsIndex < 0 || !Defined(currentTag)) return;
  const int at = scenario->AddTradeDeal(currentTag, lvTradeTargets[static_cast<size_t>(lvTradeTargetsIndex)]);
  // The targets are not rebuilt, so the chosen partner stays selected for another deal. A negative
  // position selects nothing.
  FillTradeList(false, at >= 0 ? scenario->GetTrade(at) : nullptr);
  UpdateTradeControls(kNoControl);
  relationsStale = true;
  UpdateCountryPage();
}

void TScenarioViewer::btnTradeDelClick() {
  const TTxtObject* deal = SelectedTrade();
  if (!deal) return;
  // The row points at the deal, so the selection is dropped before the deal is deleted and the
  // list refilled.
  lvTrade.Select(nullptr);
  scenario->DeleteTradeDeal(deal);
  FillTradeList(false, nullptr);
  UpdateTradeControls(kNoControl);
  relationsStale = true;
  UpdateCountryPage();
}

void TScenarioViewer::btnTradeClearClick() {
  if (currentTag.empty()) return;
  lvTrade.Select(nullptr);
  scenario->DeleteTradeDeals(currentTag);
  FillTradeList(false, nullptr);
  UpdateTradeControls(kNoControl);
  relationsStale = true;
  UpdateCountryPage();
}

void TScenarioViewer::TradeChange(int sender) {
  TListItem* row = lvTrade.Selected();
  TTxtObject* deal = SelectedTrade();
  if (updating || !deal) return;
  const bool fromSender =
      sender == Token(seTradeFromDay) || sender == Token(ccTradeFrom) || sender == Token(seTradeFromYear);
  const bool toSender = sender == Token(seTradeToDay) || sender == Token(ccTradeTo) || sender == Token(seTradeToYear);
  if (fromSender || toSender) {
    int from = ReadDate(seTradeFromDay, ccTradeFrom, seTradeFromYear);
    int to = ReadDate(seTradeToDay, ccTradeTo, seTradeToYear);
    // The date just edited wins and pulls the other one along. A start moved past the expiry sets
    // the expiry to the same day, and an expiry moved before the start does the reverse.
    if (fromSender && from > to)
      to = from;
    else if (to < from)
      from = to;
    IntToDate(from, deal->GetObjectKey("startdate"), false);
    IntToDate(to, deal->GetObjectKey("expirydate"), false);
  } else if (sender == Token(scTradeCancel)) {
    // Permission to cancel is stored as the absence of the key.
    if (checks[scTradeCancel].Checked)
      deal->DeleteKey("cancel", 0);
    else
      deal->ReplaceValue("cancel", "no", false);
  } else {
    for (const TAmount& a : kAmounts) {
      if (sender != Token(a.edit)) continue;
      // Undoes the sign used for display: -5 typed for the second party parses to -50 and is
      // stored as 50, which is 5.0.
      const int value = ParseFpInt1(edits[a.edit].Text) * (TradeSign(deal) > 0 ? 1 : -1);
      // A zero amount is stored by removing its key.
      if (value != 0)
        deal->ReplaceValue(a.key, value, 1);
      else
        deal->DeleteKey(a.key, 0);
    }
  }
  UpdateTradeItem(row);
  // The sender is passed on so that the refresh knows which control is being edited.
  UpdateTradeControls(sender);
  UpdateCountryPage();
}

}  // namespace forms
