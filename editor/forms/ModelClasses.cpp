// The model viewer's class page and brigade overview.
#include <algorithm>
#include <climits>

#include "NumberText.h"
#include "forms/ModelViewer.h"

namespace forms {

namespace {
// Index of the one brigade box that ShowModelClass enables for a service 3 class; a service 1
// class gets the other boxes instead.
constexpr int kCarrierAirGroup = 13;

// The values of a model that a division and its brigade add up.
struct TModelValues {
  // Cost, supply and fuel are held in thousandths, so 2.5 is stored as 2500; days, manpower and
  // speed are whole numbers. A null model leaves all of them at zero, which lets the overview add
  // it without a special case.
  int64_t days = 0, cost = 0, man = 0, speed = 0, supply = 0, fuel = 0;
  explicit TModelValues(const TTxtObject* model) {
    if (!model) return;
    days = model->GetIntValue("buildtime");
    cost = model->GetFpIntValue("cost", 3);
    man = model->GetIntValue("manpower");
    speed = model->GetIntValue("maxspeed");
    supply = model->GetFpIntValue("supplyconsumption", 3);
    fuel = model->GetFpIntValue("fuelconsumption", 3);
  }
};

// Zero becomes an empty cell, not "0".
std::string Whole(int64_t value) { return value != 0 ? std::to_string(value) : std::string(); }

// The sums are 64-bit while the formatter takes 32 bits, so the value is clamped first; a plain
// cast could wrap a huge cost into a negative one.
std::string Thousandths(int64_t value) {
  return FormatFixedPoint(static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)), 3, true, true, false);
}

// What the first line of a text is, for the one-paragraph long description.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }
}  // namespace

// Shows the row selected in lvClasses, or blanks and locks the page when there is no row or no
// units model.
void TModelViewer::ShowModelClass() {
  const TListItem* row = lvClasses.Selected();
  const bool shown = row && units_;
  const int c = shown ? UnitClassIndex(row->Caption, true) : -1;
  const int s = shown ? UnitClassService(c) : 0;
  // Brigade classes and service 2 classes take no brigades here, so their boxes are both disabled
  // and unticked.
  const bool boxes = shown && !IsBrigade(c) && s != 2;
  // Filling the controls may raise their change handlers; the flag makes those return before they
  // write the shown values back into units_.
  updating_ = true;
  for (int b = 0; b < kBrigadeBoxes; ++b) {
    TCheckState& box = cbBrigades[static_cast<size_t>(b)];
    // For service 3 just box 13 can be ticked, for service 1 the boxes other than 13. The tick
    // itself is set from units_ even on a disabled box.
    box.Enabled = boxes && (b == kCarrierAirGroup ? s == 3 : s == 1);
    box.Checked = boxes && units_->IsBrigadeAllowed(c, b);
  }
  const int lang = cbLanguage;
  classTexts[ctName].Text = shown ? units_->ClassName(c, lang) : std::string();
  classTexts[ctAbr].Text = shown ? units_->ClassShortName(c, lang) : std::string();
  classTexts[ctDescr].Text = shown ? units_->ClassDescr(c, lang) : std::string();
  classTexts[ctLongDescr].Text = shown ? units_->ClassLongDescr(c, lang) : std::string();
  for (TEditState& edit : classTexts) edit.ReadOnly = !shown;
  updating_ = false;
}

// A null item is valid: it clears the selection, and the page is shown blank.
void TModelViewer::lvClassesSelectItem(TListItem* item) {
  if (Destroying()) return;
  lvClasses.Select(item);
  ShowModelClass();
}

// Stores the typed text in the control state first, so that it stays even when the guard below
// stops the write to units_.
void TModelViewer::ebClassNameChange(TClassText which, const std::string& text) {
  classTexts[which].Text = text;
  TListItem* row = lvClasses.Selected();
  if (loading || Destroying() || updating_ || !row || !units_) return;
  const int c = UnitClassIndex(row->Caption, true);
  const int lang = cbLanguage;
  // Class texts stand in a semicolon-separated table: no separator, no line break.
  const std::string value = Trimmed(CellText(which == ctLongDescr ? FirstLine(text) : text));
  switch (which) {
    case ctName:
      units_->UpdateClassName(c, value, lang);
      break;
    case ctAbr: {
      units_->UpdateClassShortName(c, value, lang);
      // The class list shows English names while cbEnglish is set. With it set and language 3
      // being edited, the list cell must stay; with it clear, the cell follows the edited
      // language.
      if (!cbEnglish || lang == 1) {
        TLvUpdater lv(&lvClasses, false, false, true);
        lv.SetColumn(row, 2, value);
      }
      break;
    }
    case ctDescr:
      units_->UpdateClassDescr(c, value, lang);
      break;
    default:
      units_->UpdateClassLongDescr(c, value, lang);
      break;
  }
}

// The tick is kept even when nothing is selected or the form is filling itself; units_ is changed
// only past the guard.
void TModelViewer::cbBrigadeClick(int box, bool checked) {
  if (box < 0 || box >= kBrigadeBoxes) return;
  cbBrigades[static_cast<size_t>(box)].Checked = checked;
  const TListItem* row = lvClasses.Selected();
  if (loading || Destroying() || updating_ || !row || !units_) return;
  units_->UpdateBrigadeAllowed(UnitClassIndex(row->Caption, true), box, checked);
}

// Works in two steps: rows are built only if the list is empty, then columns 2 to 7 are computed
// for the model selected in lvModels. EmptyOverview is therefore what forces new rows after models
// come or go.
void TModelViewer::UpdateBrigadeOverview(bool beginUpdate) {
  if (lvBrigadeOverview.Count() == 0) {
    TLvUpdater lv(&lvBrigadeOverview, true, false, beginUpdate);
    if (units_) {
      lv.Add("None", nullptr);
      for (int col = 1; col <= 8; ++col) lv.AddColumn(std::string());
      for (int b = 0; b < units_->GetInt(1); ++b) {
        TTxtComponent* doc = units_->GetBrigadeClass(b);
        TTxtObject* root = doc ? doc->GetRoot() : nullptr;
        // Counts the "model" entries alone, so other entries in the document do not shift the
        // model numbers.
        int number = 0;
        for (int i = 0; root && i < root->GetInt(0); ++i) {
          TTxtObject* model = root->AsObjectKey(i, "model");
          if (!model) continue;
          lv.Add(BrigadeClassName(b, true), model);
          lv.AddColumn(std::to_string(number));
          for (int col = 2; col <= 7; ++col) lv.AddColumn(std::string());
          lv.AddColumn(units_->BrigadeName(b, number, LanguageColumn(), 1));
          ++number;
        }
      }
    }
  }
  TLvUpdater lv(&lvBrigadeOverview, false, true, true);
  const TListItem* selected = lvModels.Selected();
  const TModelValues d(selected ? static_cast<const TTxtObject*>(selected->Data) : nullptr);
  // Without a selected model the class is -1 and the service 0, which passes both filters below:
  // the rows then show the brigades' own values.
  const int c = selected && selected->Data ? ModelClassIndex(selected->Caption, true) : -1;
  const int service = c >= 0 ? ModelClassService(c) : 0;
  for (int i = 0; i < lvBrigadeOverview.Count(); ++i) {
    TListItem* row = lvBrigadeOverview.Item(i);
    // The "None" row carries no model and shows the division alone.
    if (!row->Data) {
      lv.SetColumn(row, 2, Whole(IcDays(d.cost, d.days)));
      lv.SetColumn(row, 3, Thousandths(d.cost));
      lv.SetColumn(row, 4, Whole(d.man));
      lv.SetColumn(row, 5, Whole(d.speed));
      lv.SetColumn(row, 6, Thousandths(d.supply));
      lv.SetColumn(row, 7, Thousandths(d.fuel));
      continue;
    }
    const int b = BrigadeClassIndex(row->Caption, true);
    if (c >= 0 && units_ && !units_->IsBrigadeAllowed(c, b)) {
      for (int col = 2; col <= 7; ++col) lv.SetColumn(row, col, "-");
      continue;
    }
    if (service != 0 && service != BrigadeClassService(b)) {
      // A brigade of another service has no sum with this model: no values of an earlier one stay.
      for (int col = 2; col <= 7; ++col) lv.SetColumn(row, col, std::string());
      continue;
    }
    const TModelValues m(static_cast<const TTxtObject*>(row->Data));
    // Costs are per day, so they are weighted by build time before adding. A division of 100 days
    // at 10 and a brigade of 50 days at 4 give 1000000 + 200000 = 1200000 thousandths, shown as
    // 1200 IC days.
    const int64_t total = d.days * d.cost + m.days * m.cost;
    // Spreads the total over the division's build time, rounded to the nearest thousandth: 1200000
    // over 100 days gives 12000, or 12 a day. With no division days the brigade's own cost stands,
    // which also avoids dividing by zero.
    const int64_t perDay = d.days != 0 ? (total + d.days / 2) / d.days : m.cost;
    lv.SetColumn(row, 2, Whole(IcDays(total, 1)));
    lv.SetColumn(row, 3, Thousandths(perDay));
    lv.SetColumn(row, 4, Whole(d.man + m.man));
    lv.SetColumn(row, 5, Whole(d.speed + m.speed));
    lv.SetColumn(row, 6, Thousandths(d.supply + m.supply));
    lv.SetColumn(row, 7, Thousandths(d.fuel + m.fuel));
  }
}

}  // namespace forms
