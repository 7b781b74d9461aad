/*
 * Turns a technology file into the labels and boxes of a chart sheet and loads the sheets'
 * background pictures. Build walks the items under "technology" in order and hands each label,
 * application position and event position to the matching Add method, which creates the overlay
 * and fills it from the text object. The owner can adjust a finished box through OnBox. The
 * builder's error outlasts a Build call, so one builder used for several files keeps the first bad
 * coordinate of them all.
 */
#include "forms/TechCharts.h"

#include "forms/PeopleViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

// The position in this table is the sheet number: LoadChartBackgrounds gives entry i to sheets[i],
// so a reordered entry would put its picture on another sheet.
const TTechChart kTechCharts[kTechChartCount] = {
    {"Infantry", "Infantry", 34, "gfx\\interface\\techtree_infantry.bmp"},
    {"Armor / Art", "Armor", 35, "gfx\\interface\\techtree_armor.bmp"},
    {"Aircraft", "Aircraft", 36, "gfx\\interface\\techtree_aircraft.bmp"},
    {"Naval vessels", "Naval", 37, "gfx\\interface\\techtree_naval.bmp"},
    {"Industry", "Industry", 38, "gfx\\interface\\techtree_industry.bmp"},
    {"Secret weapons", "Secret weapons", 39, "gfx\\interface\\techtree_secret_weapons.bmp"},
    {"Land doctr", "Land doctrines", 40, "gfx\\interface\\techtree_land_doctrine.bmp"},
    {"Air doctr", "Air doctrines", 41, "gfx\\interface\\techtree_air_doctrines.bmp"},
    {"Naval doctr", "Navy doctrines", 42, "gfx\\interface\\techtree_naval_doctrines.bmp"},
};

// The array must hold kTechChartCount sheets. Paths are joined without a separator, so rootDir has
// to end with one.
void LoadChartBackgrounds(TChartSheet* sheets, const std::string& rootDir) {
  for (int i = 0; i < kTechChartCount; ++i) {
    TPicture& picture = sheets[i].Background;
    picture.Clear();
    try {
      // Both ways of failing, a true result and an exception, clear the picture again, and the
      // loop goes on to the next sheet.
      if (LoadPicture(&picture, rootDir + kTechCharts[i].Background)) picture.Clear();
    } catch (const std::exception&) {
      picture.Clear();
    }
  }
}

std::string TechCaption(TTech* tech, const TTxtObject* obj) {
  const std::string id = obj ? obj->GetValue("id", 0) : std::string();
  if (id.empty()) return std::string();
  const std::string key = obj->GetValue("name", 0);
  const std::string english = tech ? tech->TagName(key, 1) : std::string();
  // Without an English text the key itself is shown: id 1010 with the name TECH_A gives "1010 -
  // TECH_A".
  return id + " - " + (english.empty() ? key : english);
}

// Finds the first child with a greater id, which is the right place only if the children are
// already sorted. With 1010 and 1020 present, 1015 goes before 1020; an equal id does not stop the
// search, so a duplicate lands after the existing one. The parent must not be null.
const TTreeNode* IdOrderSibling(const TTreeNode* parent, const std::string& id) {
  for (const auto& child : parent->Children) {
    const auto* other = static_cast<const TTxtObject*>(child->Data);
    if (other && vcl::AnsiCompareText(other->GetValue("id", 0), id) > 0) return child.get();
  }
  return nullptr;
}

int ChartCoordinate(const std::string& text) {
  int value = 0;
  return TPeopleViewer::ReadInt(text, value) ? value : 0;
}

bool TTechChartBuilder::Build(TTxtComponent* file, TChartSheet* sheet,
                              const std::function<void(TTxtObject*, const std::string&)>& onApplication) {
  TTxtObject* technology = file ? file->FindObjectKey("technology") : nullptr;
  if (!technology) return false;
  for (int i = 0; i < technology->Items->Count(); ++i) {
    if (TTxtObject* label = technology->AsObjectKey(i, "label")) {
      AddLabel(sheet, label);
    } else if (TTxtObject* app = technology->AsObjectKey(i, "application")) {
      const std::string text = TechCaption(tech_, app);
      // The caption is empty exactly when the id is, so an application without an id gets neither
      // a callback nor boxes.
      if (text.empty()) continue;
      if (onApplication) onApplication(app, text);
      for (int p = 0; p < app->Items->Count(); ++p)
        if (TTxtObject* position = app->AsObjectKey(p, "position")) AddTech(sheet, app, position);
    } else if (TTxtObject* event = technology->AsObjectKey(i, "event")) {
      if (event->GetValue("id", 0).empty()) continue;
      for (int p = 0; p < event->Items->Count(); ++p)
        if (TTxtObject* position = event->AsObjectKey(p, "position")) AddSecretWeapon(sheet, event, position);
    }
  }
  return true;
}

TOverlayLabel* TTechChartBuilder::AddLabel(TChartSheet* sheet, TTxtObject* label) {
  TTxtObject* position = label ? label->FindObjectKey("position", 0) : nullptr;
  const std::string tag = label ? label->GetValue("tag", 0) : std::string();
  // A label needs both a position and a tag; otherwise no overlay is created.
  if (!sheet || !position || tag.empty()) return nullptr;
  auto* control = NewOverlay<TOverlayLabel>(sheet);
  control->SetPosition(ChartCoordinate(position->GetValue("x", 0)), ChartCoordinate(position->GetValue("y", 0)));
  control->SetText(tech_ ? tech_->FindNameTag(tag) : nullptr, lang_);
  control->positionObject = position;
  return control;
}

TOverlayImage* TTechChartBuilder::AddTech(TChartSheet* sheet, TTxtObject* app, TTxtObject* position) {
  if (!sheet || !app || !position) return nullptr;
  auto* box = NewOverlay<TOverlayImage>(sheet);
  box->SetId(app->GetValue("id", 0), app->GetValue("year", 0), position, appPicture_, 112, 16);
  box->SetPosition(ChartCoordinate(position->GetValue("x", 0)), ChartCoordinate(position->GetValue("y", 0)));
  const std::string name = app->GetValue("name", 0);
  if (!name.empty() && tech_) box->SetText(tech_->FindShortNameTag(name), tech_->FindNameTag(name), lang_);
  box->dragImages = 0;
  // Called last, when id, position and text are set, so the owner's settings are not overwritten
  // here.
  if (OnBox) OnBox(box);
  return box;
}

TOverlayImage* TTechChartBuilder::AddSecretWeapon(TChartSheet* sheet, TTxtObject* event, TTxtObject* position) {
  if (!sheet || !event || !position) return nullptr;
  auto* box = NewOverlay<TOverlayImage>(sheet);
  const std::string technology = event->GetValue("technology", 0);
  if (!technology.empty())
    box->SetId(event->GetValue("id", 0), "->" + technology, position, swPicture_, 112, 24);
  else
    box->SetId(event->GetValue("id", 0), position, swPicture_, 112, 24);
  // A position that is no number is reported once after the build and read as 0, so that
  // one bad value does not leave the whole database without charts.
  int xy[2] = {0, 0};
  const char* keys[2] = {"x", "y"};
  for (int k = 0; k < 2; ++k) {
    const std::string text = position->GetValue(keys[k], 0);
    if (!TPeopleViewer::ReadInt(text, xy[k])) {
      xy[k] = 0;
      // Only the first failure is kept. With x "abc" and y "40" the box goes to (0, 40) and the
      // error names 'abc'.
      if (error.empty()) error = "'" + text + "' is not a valid integer value";
    }
  }
  box->SetPosition(xy[0], xy[1]);
  box->dragImages = 1;
  if (OnBox) OnBox(box);
  return box;
}

}  // namespace forms
