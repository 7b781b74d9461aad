#pragma once
// The technology viewer: the nine technology files as charts and as one tree; the chosen
// application or secret weapon edited on its pages (names, year, ids, positions,
// prerequisites, components, effects); the file's own texts and labels; boxes and labels
// moved; items added and deleted; the database saved and reloaded.
#include <array>
#include <functional>
#include <string>

#include "Tech.h"
#include "Units.h"
#include "World.h"
#include "forms/ListHelpers.h"
#include "forms/Overlay.h"
#include "forms/TechCharts.h"
#include "forms/PeopleViewer.h"
#include "forms/TreeView.h"

namespace forms {

enum TTechPage { tpTechTree, tpTechApp, tpPrerequisites, tpComponents, tpEffects, kTechPageCount };
enum TTechAppEdit { taName, taShortName, taYear, taTechId, taEventId, kTechAppEditCount };
// The four coordinate edits: a position's and a tree label's.
enum TCoordEdit { ceXPos, ceYPos, ceTreeXPos, ceTreeYPos, kCoordEditCount };

struct TTechEdit : TEditState {
  bool Enabled = true;
  bool Visible = true;
  int Tag = 0;
};

extern const char* const kTechLanguages[11];

// The number in a coordinate edit moved by delta; 0 for a text that is no number, and held
// at the ends of the int range.
int CoordinateStep(const std::string& text, int delta);
// The number of an edit; 0 when the text is no number.
int EditNumber(const std::string& text);
std::string DigitsOnly(const std::string& text);
// The value edit's key rule: bit 0 of tag allows a leading '-', bit 1 one '.'.
bool EffectValueKey(int tag, const std::string& text, char key);
// A chart box may be dropped on a prerequisite list while defining by drag and drop, unless
// a row of the list already has its id as caption.
bool PrerequisiteDropAccepted(bool defining, const TOverlayImage* box, const TListView& list);
// The picture file of an application id; empty for an id that would leave the folder.
std::string TechPictureFile(const std::string& id);

class TTechViewer : public TForm {
 public:
  static constexpr int kChartImageBase = 34;

  TTechViewer();
  ~TTechViewer() override;

  void SetRootDir(const std::string& folder);
  void SetModels(TTech* tech, TUnits* units, TWorld* world);
  void SetExtendedMode(bool on);
  void Dispatch(TMessage& message) override;
  void FormShow();
  int LanguageIndex() const;
  void cbLanguageChange(int index);
  void cbEnglishClick(bool checked);
  void rbShowIdsClick(bool showIds) { rbShowIds = showIds; }
  void pcTechAppChange(int page);
  void btnSaveClick();
  void btnReloadClick();

  // Charts.
  void BuildTechCharts();
  void BuildTechChart(TTxtComponent* file, const char* caption, int image, TChartSheet* sheet);
  TOverlayLabel* AddChartLabel(TChartSheet* sheet, TTxtObject* label, int lang);
  TOverlayImage* AddChartTech(TChartSheet* sheet, TTxtObject* app, int lang, TTxtObject* position);
  TOverlayImage* AddChartSecretWeapon(TChartSheet* sheet, TTxtObject* event, int lang, TTxtObject* position);
  void RemoveChartOverlays(TChartSheet* sheet, const TTxtObject* item);
  TOverlayControl* FindOverlay(const TTxtObject* position, TChartSheet* sheet);
  void ApplyLanguage(TChartSheet* sheet);
  void UpdateTechOverlays(const TTxtObject* app, TChartSheet* sheet);
  void pcTechTreesChange(int index);
  void TechOverlayClick(TOverlayImage* box);
  void LabelOverlayClick(TOverlayLabel* label);
  // True when the drag starts at once (defining prerequisites), else after the usual threshold.
  bool OverlayMouseDown(TOverlayImage* box, bool leftButton, int x, int y);
  bool iChartDragOver() const { return !cbDefinePrerequisites.Checked; }
  // x, y: the mouse on the chart picture.
  void iChartDragDrop(TOverlayImage* box, int chart, int x, int y);
  int ChartIndex(const TChartSheet* sheet) const;

  // Positions and label positions.
  void lvPositionsSelectItem(TListItem* item, bool selected);
  void ApplyPositionEdits();
  void ApplyLabelPositionEdits();
  // The coordinate key filter: true when the key reaches the edit.
  bool ebCoorNumKey(TCoordEdit edit, char key);
  void ebCoorChange(TCoordEdit edit, const std::string& text);
  // An up/down click: its edit moves within the up/down's range, then the pair applies.
  void OnUpDownClick(TCoordEdit edit, int delta);
  void btnNewPosClick();
  void btnDelPosClick();
  TTechEdit& CoordEdit(TCoordEdit edit);

  // Tree and selection.
  void tvTechsChange(TTreeNode* node);
  void SelectTechObject(TTxtObject* obj, TTxtObject* position, bool fromTree);
  void SelectNodeByData(const TTxtItem* data);
  void ShowTechPicture(const std::string& id);
  void ShowTechApplication(TTxtObject* obj, TTxtObject* position);
  void ebTechAppChange(TTechAppEdit edit, const std::string& text);
  void btnNewTechClick();
  void InsertTechNode(int chart, TTxtObject* app);
  void btnNewSWClick();
  void btnDelTechClick();
  std::string TechCaption(const TTxtObject* obj);

  // Prerequisites.
  void FillPrerequisites(TTxtObject* app);
  void AddRequired(const std::string& id) { AddPrerequisite("required", id); }
  void AddOrRequired(const std::string& id) { AddPrerequisite("OR_required", id); }
  void ebPrereqIdChange(bool orList, const std::string& text);
  void btnPrereqIdClick(bool orList);
  void lvPrereqSelectItem(bool orList, TListItem* item, bool selected);
  void btnPrereqDeleteClick(bool orList);
  void btnPrereqClearClick(bool orList);
  bool lvDragOver(bool orList, const TOverlayImage* box) const;
  void lvDragDrop(bool orList, const TOverlayImage* box);
  void cbDefinePrerequisitesClick(bool checked) { cbDefinePrerequisites.Checked = checked; }

  // Components.
  void FillComponents(TTxtObject* app);
  void RefreshComponentRows();
  void lvComponentsSelectItem(TListItem* item, bool selected);
  void ShowComponent(TListItem* row, const void* source);
  void ebComponentNameChange(const std::string& text);
  void cbComponentSkillsChange(int index);
  void ebComponentDiffChange(const std::string& text);
  void cbDoubleTimeClick(bool checked);
  void UpdateComponentNode(TTreeNode* node, const TListItem* row, int lang);

  // Effects.
  void FillEffects(TTxtObject* app, TTxtObject* select);
  void RefreshEffectRow();
  void ShowEffect(TListItem* row, const void* source);
  void lvEffectsSelectItem(TListItem* item, bool selected);
  void cbCommandChange(int index);
  void cbWhichChange(bool fromCombo, const std::string& text);
  void ebValueChange(const std::string& text);
  void cbRelativeClick(bool checked);
  void OnChangeWhen(bool immediate);
  void cbModelChange(int index);
  void btnNewEffectClick();
  void btnDelEffectClick();
  bool ebValueKeyPress(char key) const { return EffectValueKey(ebValue.Tag, ebValue.Text, key); }

  // The "Tech tree" page.
  void ShowTechTree(TTxtObject* select);
  void ebTechTreeChange(bool description, const std::string& text);
  void lvLblPosSelectItem(TListItem* item, bool selected);
  void btnNewLabelClick();
  void btnDelLabelClick();

  TTech* Tech() const { return tech_; }
  TTxtObject* CurrentObject() const { return currentObject_; }
  bool Updating() const { return updating_; }
  const std::string& RootDir() const { return rootDir_; }

  // Errors found while building that do not stop it; the form shows them in the error box.
  std::function<void(const std::string&)> OnError;

  std::array<TChartSheet, kTechChartCount> charts;
  int activeChart = 0;
  TTreeView tvTechs;
  TComboState cbLanguage;
  TCheckState cbEnglish{false, true, false};
  bool rbShowIds = true;
  TPicture iTechPicture;
  int activePage = tpTechTree;
  std::array<bool, kTechPageCount> pageVisible{true, true, true, true, true};
  const TPicture picTechBar{"", 114, 16};
  const TPicture picSwBar{"", 112, 24};

  std::array<TTechEdit, kTechAppEditCount> appEdits{};
  bool lblEventIdVisible = false;
  TListView lvPositions;
  TTechEdit ebXPos, ebYPos;
  bool btnNewPosEnabled = false;
  bool btnDelPosEnabled = false;
  bool btnNewTechEnabled = true;
  bool btnDelTechEnabled = false;
  bool btnNewSWEnabled = false;

  TListView lvAndPrereq, lvOrPrereq;
  TTechEdit ebAndId, ebOrId;
  bool btnAndIdEnabled = false, btnOrIdEnabled = false;
  bool btnAndDelEnabled = false, btnOrDelEnabled = false;
  TCheckState cbDefinePrerequisites;

  TListView lvComponents;
  TTechEdit ebComponentName, ebComponentDiff;
  TCheckState cbDoubleTime;
  TComboState cbComponentSkills;

  TListView lvEffects;
  TComboState cbCommand, cbWhich, cbModel;
  TTechEdit ebWhich, ebValue;
  TCheckState rbImmediate, rbOnUpgrade, cbRelative;
  bool lblValueVisible = true, lblPercentageVisible = false;
  bool lblWhereVisible = true, lblModelVisible = false;
  bool btnDelEffectEnabled = false;

  TTechEdit ebTreeName, mTreeDescr;
  TListView lvLblPos;
  TTechEdit ebTreeXPos, ebTreeYPos;
  bool btnNewLabelEnabled = false;
  bool btnDelLabelEnabled = false;
  std::string ebTreeLabel;

 private:
  void ModelFreed(vcl::TComponent* model);
  void AddComponentNodes(TTreeNode* node, TTxtObject* app);
  void AddPrerequisite(const char* key, const std::string& id);
  void RefreshComponentRow(TListItem* item);
  void RefreshEffectCells(TListItem* item);
  void ShowPositionEdits(TCoordEdit x, TCoordEdit y, const TListItem* row);
  TTxtObject* SelectedCommand() const;
  TTxtObject* TreeOf(int chart) const;
  void ReportBuildErrors();
  TTechChartBuilder Builder(int lang);

  std::string rootDir_ = ".\\";
  std::string pictureName_;
  bool updating_ = false;
  bool extendedMode_ = false;
  bool destroying_ = false;
  int dragHotX_ = 0;
  int dragHotY_ = 0;
  TTech* tech_ = nullptr;
  TUnits* units_ = nullptr;
  TWorld* world_ = nullptr;
  TTxtObject* currentObject_ = nullptr;
  std::string buildError_;
  TModelWatch watch_;
};

}  // namespace forms
