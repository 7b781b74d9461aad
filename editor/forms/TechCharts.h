#pragma once
// What the technology viewer and the scenario viewer draw alike of a technology file: a
// label per tree label, and a box per chart position of each application and secret weapon.
#include <functional>
#include <string>

#include "Tech.h"
#include "forms/Overlay.h"
#include "forms/TreeView.h"

namespace forms {

// The nine charts, one per technology file, in file order.
struct TTechChart {
  const char* Tab;
  const char* Category;
  int Image;  // in the main form's skill images
  const char* Background;
};
inline constexpr int kTechChartCount = TTech::kTreeCount;
extern const TTechChart kTechCharts[kTechChartCount];

// Loads each sheet's background from the data folder; a missing or broken picture leaves it empty.
void LoadChartBackgrounds(TChartSheet* sheets, const std::string& rootDir);

// "id - name" of an application or component (the English name when the texts have one);
// empty without an id.
std::string TechCaption(TTech* tech, const TTxtObject* obj);

class TTechChartBuilder {
 public:
  TTechChartBuilder(TTech* tech, int lang, const TPicture* appPicture, const TPicture* swPicture)
      : tech_(tech), lang_(lang), appPicture_(appPicture), swPicture_(swPicture) {}

  // The file's labels and boxes in item order. onApplication gets every application with an
  // id, with its caption, before its boxes are made. False when the file has no tree.
  bool Build(TTxtComponent* file, TChartSheet* sheet,
             const std::function<void(TTxtObject* app, const std::string& caption)>& onApplication);
  TOverlayLabel* AddLabel(TChartSheet* sheet, TTxtObject* label);
  TOverlayImage* AddTech(TChartSheet* sheet, TTxtObject* app, TTxtObject* position);
  TOverlayImage* AddSecretWeapon(TChartSheet* sheet, TTxtObject* event, TTxtObject* position);

  // Each box as it is made, for the owner's own settings.
  std::function<void(TOverlayImage*)> OnBox;
  // The first secret-weapon coordinate that was no whole number (placed at 0), as the error
  // box words it; empty when none.
  std::string error;

 private:
  TTech* tech_;
  int lang_;
  const TPicture* appPicture_;
  const TPicture* swPicture_;
};

// The child of parent before which an application with the id goes so that the children stay
// in id order (text order, case ignored: 110 after 1010); null to append. Nodes without data
// are passed over.
const TTreeNode* IdOrderSibling(const TTreeNode* parent, const std::string& id);

// A whole number as the secret weapons' positions need it; other positions take 0 for text.
int ChartCoordinate(const std::string& text);

}  // namespace forms
