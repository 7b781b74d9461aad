#pragma once
// The unit model viewer: every model of every division and brigade class with its costs,
// technologies and names, its specifications edited in place, its pictures, the texts and
// allowed brigades of the classes, and what a division costs with each brigade attached.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Tech.h"
#include "Units.h"
#include "World.h"
#include "forms/PeopleViewer.h"

namespace forms {

// The value fields of the specifications page, in the order of the page.
enum TModelField {
  mfIC, mfTime, mfManpower, mfOrganisation, mfMorale, mfUpgradeCostMult, mfUpgradeTimeMult, mfIcDays,
  mfSupplies, mfFuel, mfSpeed, mfRange, mfNavalDef, mfGroundDef, mfAirDef, mfSoftAtt, mfHardAtt, mfNavalAtt,
  mfStratAtt, mfSubAtt, mfAirAtt, mfSurfaceDetect, mfAirDetect, mfSubDetect, mfToughness, mfSoftness,
  mfSuppression, mfVisible, mfShoreAtt, mfDistance, mfTcWeight, mfCapArt, mfCapEng, mfCapAT, mfCapAA,
  kModelFieldCount
};

struct TModelFieldDef {
  const char* name;   // the control
  const char* label;
  const char* group;
  const char* key;     // null for the derived "IC * Days"
  int keyService;      // key stands for this service (0: all), otherKey for the others
  const char* otherKey;
  int tag;             // bit 0: a minus sign for brigade models; bit 1: whole numbers only
};
extern const TModelFieldDef kModelFields[kModelFieldCount];

enum TModelPage { tsSpecs, tsOverview, tsClasses };
enum TClassText { ctName, ctAbr, ctDescr, ctLongDescr, kClassTextCount };

struct TFieldState {
  std::string Text;
  bool Enabled = false;
};

// Cost in thousandths times build days, rounded to whole IC days; in 64 bits.
int64_t IcDays(int64_t costThousandths, int64_t days);

class TModelViewer : public TPeopleViewer {
 public:
  static constexpr int kMaxModels = 10;
  static constexpr int kBrigadeBoxes = 14;
  static constexpr const char* kLanguages[] = {"Internal Ids", "English", "French",  "Italian", "Spanish", "German",
                                              "Polish",       "Portugese", "Russian", "Spare 1", "Spare 2"};
  static constexpr const char* kBrigadeBoxCaptions[kBrigadeBoxes] = {
      "Towed artillery", "Sefl propelled artillery", "Rocket artillery", "SP rocket artillery", "Towed anti tank",
      "Tank destroyer",  "Light armor",               "Heavy armor",      "Super heavy armor",   "Armored cars",
      "Anti air artillery", "Police",                 "Engineers",        "Carrier air group"};

  TModelViewer();
  ~TModelViewer() override;

  void SetModels(TTech* tech, TUnits* units, TWorld* world);
  TUnits* Units() const { return units_; }

  // Frame.
  int LanguageColumn() const;
  std::string CountryPrefix(bool ignoreGeneric) const;
  void FillModelLists(bool beginUpdate);
  void InsertModelRow(TTxtObject* model);
  void UpdateTechColumns();
  void RefreshNames();
  void lvModelsSelectItem(TListItem* item, bool selected);
  void lvModelsColumnClick(int column) { ToggleColumnSort(&lvModels, column); }
  bool pcSpecsChanging() const;  // false keeps the page
  void pcSpecsChange(TModelPage page);
  void btnSaveClick();
  void btnReloadClick();
  void FormShow();
  void FormResize(int countriesWidth) { ResizeCountries(countriesWidth); }
  void lvCountriesClick(int index);
  void btnDeselectClick();
  void cbLanguageSelect(int index);
  void cbEnglishClick(bool checked);
  void cbGenericClick(bool checked);
  void cbLanguageChange();
  void cbCheckTechClick(bool checked);
  void btnNewClick();
  void btnDeleteClick();
  void Dispatch(TMessage& message) override;

  // Specifications page.
  void ShowModel();
  void ShowModelPictures();
  void RefreshSelectedRow();
  void OnDataChange(TModelField field, const std::string& text);
  void cbTransportClick(bool checked);
  bool ebNumKeyPress(TModelField field, char key) const;
  static bool ebAlphaKeyPress(char key) { return key != ';' && key != '\r' && key != '\n'; }
  void ebNameChange(const std::string& text);
  void ebIcDaysChange(const std::string& text);
  void ebIcDaysExit();
  static bool FieldEnabled(TModelField field, int service, bool brigade);
  static const char* FieldKey(TModelField field, int service);

  // Classes page and brigade overview.
  void ShowModelClass();
  void UpdateBrigadeOverview(bool beginUpdate);
  void lvClassesSelectItem(TListItem* item);
  void ebClassNameChange(TClassText which, const std::string& text);
  void cbBrigadeClick(int box, bool checked);

  TListView lvModels;
  TListView lvClasses;
  TListView lvBrigadeOverview;
  TModelPage activePage = tsSpecs;
  int cbLanguage = -1;
  bool cbEnglish = false;
  bool cbGeneric = true;
  bool cbCheckTech = false;
  bool btnDeselectEnabled = false;
  std::array<TFieldState, kModelFieldCount> fields{};
  TCheckState cbTransport;
  TFieldState ebName;
  bool ebNameReadOnly = true;
  std::string ebModel;
  std::string btnNewCaption = "New";
  TPicture iDivisionPhoto;
  TPicture iModel;
  bool iNoModelVisible = true;
  std::array<TEditState, kClassTextCount> classTexts{};
  std::array<TCheckState, kBrigadeBoxes> cbBrigades{};
  bool loading = false;
  bool visible = false;

 protected:
  void ModelFreed(vcl::TComponent* model) override;

 private:
  TTxtObject* SelectedModel() const;
  int SelectedClass() const;
  int SelectedModelNumber() const;
  void AddModelRow(TLvUpdater& lv, int index, int unitClass, int number, TTxtObject* model);
  std::string TechColumn(int unitClass, int number, bool obsolete) const;
  std::string RowName(int unitClass, int number);
  bool LoadModelPicture(TPicture& picture, const std::string& name);
  void EmptyOverview() { lvBrigadeOverview.Clear(); }

  TTech* tech_ = nullptr;
  TUnits* units_ = nullptr;
  TWorld* world_ = nullptr;
};

}  // namespace forms
