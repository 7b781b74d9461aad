#pragma once
// The province viewer: the world's province rows, narrowed by a continent / region / area
// tree; every field edit goes straight into the row's cell and Save writes the tables back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "World.h"
#include "WorldVocabulary.h"
#include "forms/ListHelpers.h"
#include "forms/ListView.h"

namespace forms {

// The bound edits, in the binding table's order; ebProvinceId is bound to column 0.
enum TProvField {
  pfCityX, pfCityY, pfArmyX, pfArmyY, pfCounterX, pfCounterY, pfPortX, pfPortY, pfBeachX, pfBeachY,
  pfFortX, pfFortY, pfAirX, pfAirY, pfPortSea, pfBeachIcon, pfIC, pfManpower, pfOil, pfSteel, pfCoal,
  pfRare, pfInfra, pfSize, pfAirCap, pfCity, pfProvinceId, kProvFieldCount
};
enum TProvCombo { pcContinent, pcRegion, pcArea, pcClimate, pcTerrain, kProvComboCount };

const char* ProvFieldHeader(TProvField f);  // null for the id

struct TAreaNode {
  std::string Caption;
  TAreaNode* Parent = nullptr;
  int Level = 0;
  std::vector<std::unique_ptr<TAreaNode>> Children;
};

// The form's state is kept here; the Qt form shows it after each handler.
class TProvinceViewer : public TForm {
 public:
  TProvinceViewer();
  ~TProvinceViewer() override;

  void SetRootFolder(const std::string& folder);
  const std::string& RootFolder() const { return rootFolder_; }
  void SetWorld(TWorld* world);
  TWorld* World() const { return world_; }

  void FormShow();
  void tvAreasChange(TAreaNode* node);
  void lvProvincesSelectItem(TListItem* item);
  void EditChange(TProvField f, const std::string& text);
  void CheckClick(bool port, bool checked);
  void ComboChange(TProvCombo c, int index);  // climate and terrain write at once
  void ComboExit(TProvCombo c, const std::string& text);  // continent, region, area
  void ebNameChange(const std::string& text);
  void ebProvinceIdExit();
  static bool NumKey(char key);  // whether a numeric edit lets the key through
  static bool AlphaKey(char key) { return key != ';'; }
  void btnCopySpriteClick();
  void btnSaveClick();
  void btnReloadClick();
  void cbLanguageChange(int languageIndex, bool english);
  void Dispatch(TMessage& message) override;

  // What the form shows.
  TAreaNode root;
  TAreaNode* selectedNode = nullptr;
  TListView lvProvinces;
  std::string fields[kProvFieldCount];
  int tags[kProvFieldCount] = {};
  bool fieldsReadOnly = true;
  bool cbPort = false, cbBeach = false, checksEnabled = false, combosEnabled = false;
  std::vector<std::string> comboItems[kProvComboCount];
  int comboIndex[kProvComboCount] = {-1, -1, -1, -1, -1};
  std::string continentText;  // the editable continent box's text, also a name the list lacks
  std::string name;
  std::string mapBox[6];  // left, top, right, bottom, width, height
  int language = 1;
  bool english = false;

 private:
  int ListLanguage() const { return english ? 1 : (language < 0 ? 1 : language); }
  int Col(const char* header) const;
  void BindColumns();
  void BuildTree();
  TAreaNode* Node(const std::string& key, TAreaNode* parent, const std::string& caption);
  void FillRow(TListItem* item, TCsvObject* row, TLvUpdater& lv);
  void RefreshRow();
  void ShowSelected();
  void LoadRegions(TRegion view);
  void AfterReload();
  TWorld* world_ = nullptr;
  std::string rootFolder_;
  std::map<std::string, TAreaNode*> areaKeys_;
  bool updating_ = false;
  TRegion regionView_ = rgAll;
};

}  // namespace forms
