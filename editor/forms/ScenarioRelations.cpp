// The scenario viewer's foreign affairs page: how the selected country stands towards every
// other tag, its relation values (kept the same in both countries), roles, pacts and spies.
#include <algorithm>

#include "EditorDates.h"
#include "NumberText.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// RelationChange clamps typed relation values to this bound on both sides of zero.
constexpr int kRelationLimit = 200000;  // 200 in thousandths
// The year that ReadDate falls back on when the year box holds no number.
constexpr int kFirstYear = 1936;

bool Same(const std::string& a, const std::string& b) { return vcl::SameTextAscii(a, b); }

}  // namespace

// Finds the relation or creates it, so it is meant for writing a value. Code that clears a value
// uses FindRelationObject instead, which leaves a country without that relation as it is. The
// result is null for a null country.
TTxtObject* TScenarioViewer::MakeRelation(TTxtObject* country, const std::string& tag) {
  if (!country) return nullptr;
  // A country without relations gets its "diplomacy" object with the first one.
  country->GetObjectKey("diplomacy");
  return scenario->GetRelation(country, tag);
}

// Looks without creating anything. A null diplomacy object ends the loop before its first step, so
// callers can pass on the result of FindObjectKey unchecked. With two relations for the same tag
// the first one wins.
TTxtObject* TScenarioViewer::FindRelationObject(const TTxtObject* diplomacy, const std::string& tag) {
  for (int i = 0; diplomacy && i < diplomacy->GetInt(0); ++i) {
    TTxtObject* relation = diplomacy->AsObjectKey(i, "relation");
    if (relation && Same(relation->GetValue("tag", 0), tag)) return relation;
  }
  return nullptr;
}

std::string TScenarioViewer::SelectedRelationTag() const {
  const TListItem* row = lvRelations.Selected();
  return row ? row->Caption : std::string();
}

void TScenarioViewer::FillRelationRow(TLvUpdater& lv, TListItem* row, const std::string& target) {
  std::vector<std::string> columns(10);
  TTxtObject* source = scenario->FindCountryTag(currentTag);
  if (source) {
    const TTxtObject* relation = FindRelationObject(source->FindObjectKey("diplomacy", 0), target);
    const TTxtObject* targetObject = scenario->FindCountryTag(target);
    // The source's keys name the country that it is subject to. The opposite direction, hasPuppet
    // and controls, is not stored with the source and has to be read from the target's object.
    const bool puppetFrom = Same(source->GetValue("puppet", 0), target);
    const bool controlBy = Same(source->GetValue("control", 0), target);
    const bool regular = Same(source->GetValue("regular_id", 0), target);
    const bool pact = scenario->FindPact(currentTag, target) != nullptr;
    const int deals = scenario->CountTradeDeals(currentTag, target);
    const bool hasPuppet = targetObject && Same(targetObject->GetValue("puppet", 0), currentTag);
    const bool controls = targetObject && Same(targetObject->GetValue("control", 0), currentTag);
    if (relation || puppetFrom || controlBy || regular || pact || hasPuppet || controls || deals > 0) {
      // A relation whose value is 0 and a missing relation both end up as "<default>" in the first
      // column.
      const int value = relation ? relation->GetIntValue("value") : 0;
      // A set flag shows the target's tag instead of a plain yes.
      auto flag = [&](bool on) { return on ? target : std::string("-"); };
      columns = {value ? std::to_string(value) : std::string("<default>"),
                 flag(relation && Same(relation->GetValue("access", 0), "yes")),
                 flag(relation && relation->FindObjectKey("guaranteed", 0)),
                 flag(puppetFrom),
                 flag(hasPuppet),
                 flag(controlBy),
                 flag(controls),
                 flag(regular),
                 flag(pact),
                 deals ? std::to_string(deals) : std::string("<none>")};
    }
  }
  // A row that was just added may have fewer cells than the ten needed, so they are made before
  // SetColumn addresses them. The caption is column 0, hence the shift by one.
  if (row->SubItems.size() < columns.size()) row->SubItems.resize(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) lv.SetColumn(row, static_cast<int>(c) + 1, columns[c]);
}

// Rebuilds the rows from the world's tags, or from the defined ones among them if that box is
// ticked. Without a world the count is 0 and no row is added. Since each row is filled on the way,
// the list counts as fresh afterwards.
void TScenarioViewer::FillRelationList() {
  {
    TLvUpdater lv(&lvRelations, true, true, relationsShown);
    if (activePage == tpCountry && activeCountry == cpForeign) relationsShown = true;
    const int n = world ? world->GetInt(0) : 0;
    for (int i = 0; i < n; ++i) {
      const std::string tag = world->GetTag(i);
      if (checks[scDefinedTags].Checked && !Defined(tag)) continue;
      FillRelationRow(lv, lv.Add(tag, nullptr), tag);
    }
  }
  relationsStale = false;
}

// Refreshes the rows in place, without adding or removing any. A given row limits the work to that
// row, but a stale list overrides this and all rows are refilled; with neither there is nothing to
// do.
void TScenarioViewer::UpdateRelationList(TListItem* row) {
  if (!relationsStale && !row) return;
  if (relationsStale) row = nullptr;
  {
    TLvUpdater lv(&lvRelations, false, false, relationsShown);
    if (activePage == tpCountry && activeCountry == cpForeign) relationsShown = true;
    for (int i = 0; i < lv.GetCount(); ++i) {
      TListItem* each = lv.GetItem(i);
      if (row && each != row) continue;
      FillRelationRow(lv, each, each->Caption);
    }
  }
  relationsStale = false;
}

// The changed token names the control the user is working in. The month combo is left alone if it
// is that one, and the two edits pass the token on to SetEdit. The month number is used directly
// as the combo's index, as ReadDate does in reverse.
void TScenarioViewer::ShowDate(TScenEdit day, TScenCombo month, TScenEdit year, const TTxtObject* date, int changed) {
  int d, m, y, h;
  ExtractDate(date, d, m, y, h, false);
  SetEdit(day, std::to_string(d), changed);
  SetEdit(year, std::to_string(y), changed);
  if (changed != Token(month)) combos[month].Select(m);
}

void TScenarioViewer::ClearDate(TScenEdit day, TScenCombo month, TScenEdit year, int changed) {
  SetEdit(day, "", changed);
  SetEdit(year, "", changed);
  if (changed != Token(month)) combos[month].Select(-1);
}

// Gaps are filled so that a half-typed date still gives a value: with all three controls empty the
// result is day 1 of the combo's first month in 1936. The single number lets RelationChange
// compare two dates.
int TScenarioViewer::ReadDate(TScenEdit day, TScenCombo month, TScenEdit year) const {
  return DateToInt(NumberOr(edits[day].Text, 1), std::max(combos[month].ItemIndex, 0),
                   NumberOr(edits[year].Text, kFirstYear), 0);
}

// Loads the controls for the selected row in two steps: first the values, with updating set, then
// the enabled states, several of which depend on the values just shown. The changed token is
// passed along to the helpers that set texts and dates; kNoControl stands for a full load.
void TScenarioViewer::UpdateRelationControls(int changed) {
  const TScenEdit relationEdits[] = {seRelTargetTag, seRelation, seFrustration, sePactType, sePactId, seSpies};
  const TScenCheck boxes[] = {scPuppet, scControl, scAsRegular, scAccess, scGuarantee, scPact};
  const TScenEdit dateEdits[] = {seGuaranteeDay, seGuaranteeYear, sePactFromDay, sePactFromYear, sePactToDay,
                                 sePactToYear};
  const TScenCombo dateCombos[] = {ccGuarantee, ccPactFrom, ccPactTo};
  const TListItem* row = lvRelations.Selected();
  if (!row) {
    // RelationChange and SpiesChange return while this is set, so clearing or filling the controls
    // does not write anything into the scenario.
    updating = true;
    for (TScenEdit e : relationEdits) SetEdit(e, "", changed);
    for (TScenCheck c : boxes) checks[c].Checked = false;
    for (TScenEdit e : dateEdits) SetEdit(e, "", changed);
    for (TScenCombo c : dateCombos) combos[c].Select(-1);
    updating = false;
    for (TScenEdit e : relationEdits) EnableEdit(e, false);
    for (TScenEdit e : dateEdits) EnableEdit(e, false);
    for (TScenCheck c : boxes) checks[c].Enabled = false;
    for (TScenCombo c : dateCombos) combos[c].Enabled = false;
    return;
  }
  const std::string target = row->Caption;
  edits[seRelTargetTag].Text = target;
  TTxtObject* source = scenario->FindCountryTag(currentTag);
  const TTxtObject* relation = FindRelationObject(source ? source->FindObjectKey("diplomacy", 0) : nullptr, target);
  const TTxtObject* pact = currentTag.empty() ? nullptr : scenario->FindPact(currentTag, target);
  // New ties can be entered if the target is a defined country, the current country exists and the
  // two are not the same.
  const bool editable = Defined(target) && source != nullptr && !Same(target, currentTag);
  const int spies = scenario->GetSpies(source, target);

  updating = true;
  checks[scPuppet].Checked = source && Same(source->GetValue("puppet", 0), target);
  checks[scControl].Checked = source && Same(source->GetValue("control", 0), target);
  checks[scAsRegular].Checked = source && Same(source->GetValue("regular_id", 0), target);
  SetEdit(seSpies, spies ? std::to_string(spies) : std::string(), changed);
  if (relation) {
    SetEdit(seRelation, relation->GetValue("value", 0), changed);
    SetEdit(seFrustration, relation->GetValue("frustration", 0), changed);
    checks[scAccess].Checked = Same(relation->GetValue("access", 0), "yes");
    if (const TTxtObject* guaranteed = relation->FindObjectKey("guaranteed", 0)) {
      checks[scGuarantee].Checked = true;
      ShowDate(seGuaranteeDay, ccGuarantee, seGuaranteeYear, guaranteed, changed);
    } else {
      checks[scGuarantee].Checked = false;
      ClearDate(seGuaranteeDay, ccGuarantee, seGuaranteeYear, changed);
    }
  } else {
    SetEdit(seRelation, "", changed);
    SetEdit(seFrustration, "", changed);
    checks[scAccess].Checked = checks[scGuarantee].Checked = false;
    ClearDate(seGuaranteeDay, ccGuarantee, seGuaranteeYear, changed);
  }
  if (pact) {
    checks[scPact].Checked = true;
    SetEdit(sePactType, pact->GetSubValue("id", "type"), changed);
    SetEdit(sePactId, pact->GetSubValue("id", "id"), changed);
    ShowDate(sePactFromDay, ccPactFrom, sePactFromYear, pact->FindObjectKey("startdate", 0), changed);
    ShowDate(sePactToDay, ccPactTo, sePactToYear, pact->FindObjectKey("expirydate", 0), changed);
  } else {
    checks[scPact].Checked = false;
    SetEdit(sePactType, "", changed);
    SetEdit(sePactId, "", changed);
    ClearDate(sePactFromDay, ccPactFrom, sePactFromYear, changed);
    ClearDate(sePactToDay, ccPactTo, sePactToYear, changed);
  }
  updating = false;

  EnableEdit(seRelTargetTag, false);
  // An existing value stays removable even where no new one may be typed.
  EnableEdit(seRelation, editable || !edits[seRelation].Text.empty());
  EnableEdit(seFrustration, editable || !edits[seFrustration].Text.empty());
  EnableEdit(seSpies, editable);
  for (TScenCheck c : boxes) checks[c].Enabled = editable || checks[c].Checked;
  // The dates belong to the pact's own object, so they are locked until there is a pact to hold
  // them. The guarantee's dates below follow the same rule.
  const bool pactDates = pact && editable;
  for (TScenEdit e : {sePactFromDay, sePactFromYear, sePactToDay, sePactToYear}) EnableEdit(e, pactDates);
  combos[ccPactFrom].Enabled = combos[ccPactTo].Enabled = pactDates;
  const bool guaranteeDates = checks[scGuarantee].Checked && editable;
  EnableEdit(seGuaranteeDay, guaranteeDates);
  EnableEdit(seGuaranteeYear, guaranteeDates);
  combos[ccGuarantee].Enabled = guaranteeDates;
}

// Removes a relation whose single remaining key is its tag. One with a tag and a value has two
// keys and stays; after the value is deleted it goes. The caller must not use the pointer after
// this call.
void TScenarioViewer::DeleteIfEmptyRelation(TTxtObject* relation) {
  if (!relation || relation->GetInt(0) != 1 || relation->GetValue("tag", 0).empty()) return;
  if (TTxtObject* parent = relation->GetParent()) parent->DeleteItem(relation);
}

void TScenarioViewer::lvRelationsSelectItem(TListItem* item) {
  lvRelations.Select(item);
  UpdateRelationControls(kNoControl);
}

// The list is rebuilt first, because the controls are loaded from whichever row is selected after
// that.
void TScenarioViewer::cbDefinedTagsClick(bool checked) {
  checks[scDefinedTags].Checked = checked;
  FillRelationList();
  UpdateRelationControls(kNoControl);
}

// Handles the page's controls apart from the spies box, which has SpiesChange. The sender's token
// picks the branch that writes to the scenario; afterwards the row and the controls are read back,
// so they show what was stored.
void TScenarioViewer::RelationChange(int sender) {
  TListItem* row = lvRelations.Selected();
  if (updating || !row) return;
  const std::string target = row->Caption;
  TTxtObject* source = scenario->FindCountryTag(currentTag);
  int changed = sender;
  // This branch stands before the test for a source country because pacts are addressed by the two
  // tags and not through the country's object.
  if (sender == Token(scPact)) {
    if (checks[scPact].Checked)
      scenario->AddPact(currentTag, target);
    else
      scenario->DeletePact(currentTag, target);
  } else if (!source) {
    // Everything else is written into the source country.
  } else if (sender == Token(scGuarantee)) {
    // Ticking may create the relation. Unticking looks it up without creating it, and drops it if
    // nothing but the tag is left.
    if (checks[scGuarantee].Checked) {
      scenario->OffsetDate(MakeRelation(source, target), scenario->GetInt(5), "guaranteed", false);
    } else if (TTxtObject* relation = FindRelationObject(source->FindObjectKey("diplomacy", 0), target)) {
      relation->DeleteKey("guaranteed", 0);
      DeleteIfEmptyRelation(relation);
    }
  } else if (sender == Token(seGuaranteeDay) || sender == Token(ccGuarantee) || sender == Token(seGuaranteeYear)) {
    // The date is read from all three controls, whichever of them changed, and written as a whole.
    int d, m, y, h;
    IntToDate(ReadDate(seGuaranteeDay, ccGuarantee, seGuaranteeYear), d, m, y, h);
    TScenario::SetDate(MakeRelation(source, target), d, m, y, "guaranteed");
  } else if (sender == Token(sePactFromDay) || sender == Token(ccPactFrom) || sender == Token(sePactFromYear) ||
             sender == Token(sePactToDay) || sender == Token(ccPactTo) || sender == Token(sePactToYear)) {
    int from = ReadDate(sePactFromDay, ccPactFrom, sePactFromYear);
    int to = ReadDate(sePactToDay, ccPactTo, sePactToYear);
    const bool toSender = sender == Token(sePactToDay) || sender == Token(ccPactTo) || sender == Token(sePactToYear);
    // Keeps the start from lying after the end by moving the date that was not edited. With a pact
    // from the 10th to the 20th, an end typed as the 5th pulls the start back to the 5th, and a
    // start typed as the 25th pushes the end to the 25th.
    if (toSender && to < from) from = to;
    if (!toSender && from > to) to = from;
    if (TTxtObject* pact = scenario->FindPact(currentTag, target)) {
      IntToDate(from, pact->GetObjectKey("startdate"), false);
      IntToDate(to, pact->GetObjectKey("expirydate"), false);
    }
  } else if (sender == Token(scPuppet) || sender == Token(scControl) || sender == Token(scAsRegular)) {
    // Check boxes share one number range with the other controls, offset by kCheckToken, so
    // subtracting it gives the enum value back.
    const TScenCheck box = static_cast<TScenCheck>(sender - kCheckToken);
    const char* key = box == scPuppet ? "puppet" : box == scControl ? "control" : "regular_id";
    if (checks[box].Checked) {
      // Each of these keys names a single country, so choosing the target takes the role from the
      // one named before. That name must be read before it is overwritten, because its row changes
      // as well and the refresh at the end covers just the edited row.
      const std::string before = source->GetValue(key, 0);
      source->ReplaceValue(key, target, false);
      if (!before.empty() && !Same(before, target))
        if (TListItem* other = FindItemByCaption(&lvRelations, before)) {
          TLvUpdater lv(&lvRelations, false, false, false);
          FillRelationRow(lv, other, other->Caption);
        }
    } else {
      source->DeleteKey(key, 0);
    }
  } else if (sender == Token(scAccess)) {
    if (checks[scAccess].Checked) {
      MakeRelation(source, target)->ReplaceValue("access", "yes", false);
    } else if (TTxtObject* relation = FindRelationObject(source->FindObjectKey("diplomacy", 0), target)) {
      relation->DeleteKey("access", 0);
      DeleteIfEmptyRelation(relation);
    }
  } else if (sender == Token(seRelation)) {
    const int typed = ParseFpInt3(edits[seRelation].Text);
    // A typed 250 is parsed as 250000 and stored as 200000.
    const int value = std::clamp(typed, -kRelationLimit, kRelationLimit);
    // A value beyond the range cannot come right by typing on: show what was stored.
    if (value != typed) changed = kNoControl;
    TTxtObject* other = scenario->FindCountryTag(target);
    source = scenario->FindCountryTag(currentTag);
    // Relation values stay the same in both directions.
    for (auto [from, to] : {std::pair{source, target}, std::pair{other, currentTag}}) {
      if (!from) continue;
      // A value of 0 is not stored: the key is deleted, and the relation with it unless it still
      // holds something else, such as access.
      if (value != 0) {
        if (TTxtObject* relation = MakeRelation(from, to)) relation->ReplaceValue("value", value, 3);
      } else if (TTxtObject* relation = FindRelationObject(from->FindObjectKey("diplomacy", 0), to)) {
        relation->DeleteKey("value", 0);
        DeleteIfEmptyRelation(relation);
      }
    }
  } else if (sender == Token(seFrustration)) {
    // Unlike the relation value, frustration is written into the current country alone and is not
    // clamped.
    const int value = ParseFpInt3(edits[seFrustration].Text);
    if (value != 0) {
      if (TTxtObject* relation = MakeRelation(source, target)) relation->ReplaceValue("frustration", value, 3);
    } else if (TTxtObject* relation = FindRelationObject(source->FindObjectKey("diplomacy", 0), target)) {
      relation->DeleteKey("frustration", 0);
      DeleteIfEmptyRelation(relation);
    }
  }
  UpdateRelationList(row);
  UpdateRelationControls(changed);
}

// Stores the number of spies in the selected country. It bypasses RelationChange because the count
// is kept through SetSpies and not as a key of the relation handled there.
void TScenarioViewer::SpiesChange() {
  TListItem* row = lvRelations.Selected();
  if (updating || !row) return;
  const std::string& text = edits[seSpies].Text;
  int n = 0;
  // Reads the leading digits and stops at the first other character, so "12a4" gives 12 and an
  // empty box gives 0. The bound on n is tested before each step: at most 99999999 is multiplied,
  // which yields 999999999 and still fits an int.
  for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000; ++i)
    n = n * 10 + (text[i] - '0');
  scenario->SetSpies(scenario->FindCountryTag(currentTag), row->Caption, n);
  UpdateRelationList(row);
  UpdateRelationControls(Token(seSpies));
}

}  // namespace forms
