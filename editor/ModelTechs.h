/*
 * Declares the per-model record of activating and scrapping technology ids and the table that owns
 * these records. The table is filled from units and technologies; status queries then combine a
 * record with the researched and deactivated lists passed by the caller, so one table can answer
 * for several countries. Overloads taking a class name or a model number as text convert it and
 * pass on to the numeric ones.
 */
#pragma once
// Which technologies activate and scrap every unit model, and from that a model's status for
// one country of a scenario; division counts per model of a scenario country.
#include <cstdint>
#include <string>

#include "TxtItem.h"
#include "UnitClasses.h"
#include "vcl/Classes.h"

class TUnits;
class TTech;

// The order is tied to the name array in ModelTechStatusName, which also uses the last value as
// its upper bound. Single entries are never rated mtsMostAdvanced; GetStatus derives that by
// comparing a model with later ones of its class.
enum TModelTechStatus : uint8_t {
  mtsPrototype,
  mtsMostAdvanced,
  mtsActive,
  mtsObsolete,
  mtsUnknownModel,
  mtsNoTech,
  mtsDeactivatedTech
};

std::string ModelTechStatusName(TModelTechStatus status);

// The technology data of one model. For activation and for scrapping alike, ids sit either in the
// single string or in the list, not in both, so outside code should add them through the two Add
// methods.
class SModelTech : public vcl::TObject {
 public:
  SModelTech(TTxtObject* model, int unitClass, int modelNo) : Model(model), UnitClass(unitClass), ModelNo(modelNo) {}
  ~SModelTech() override { Reset(); }
  // The destructor deletes both lists, so a copy would delete them a second time.
  SModelTech(const SModelTech&) = delete;
  SModelTech& operator=(const SModelTech&) = delete;

  void AddActivationTech(const std::string& id) { Add(ActivationTech, ActivationTechs, id); }
  void AddObsoleteTech(const std::string& id) { Add(ObsoleteTech, ObsoleteTechs, id); }
  void Reset();
  bool HasTechs() const;
  bool IsActivated(const TTxtList* researched) const { return AnyIn(ActivationTech, ActivationTechs, researched); }
  bool IsObsoleted(const TTxtList* researched) const { return AnyIn(ObsoleteTech, ObsoleteTechs, researched); }
  bool AllActivationTechsIn(const vcl::TStrings* deactivated) const;
  std::string MissingActivationTech(const vcl::TStrings* list) const { return Missing(ActivationTech, ActivationTechs, list); }
  std::string MissingObsoleteTech(const vcl::TStrings* list) const { return Missing(ObsoleteTech, ObsoleteTechs, list); }

  std::string ActivationTech;
  std::string ObsoleteTech;
  // Created when a second distinct id arrives and owned by this object; null means that the single
  // string holds the only id, if there is one.
  vcl::TStringList* ActivationTechs = nullptr;
  vcl::TStringList* ObsoleteTechs = nullptr;
  // Belongs to the unit data and is not deleted here, so that data must outlive the entry's use of
  // it.
  TTxtObject* Model;
  int UnitClass;
  int ModelNo;
  // Both tallies are raised by CountModels and cleared by ResetCounts, and also by Reset.
  int DivisionCount = 0;
  int BuildCount = 0;

 private:
  static void Add(std::string& single, vcl::TStringList*& list, const std::string& id);
  static bool AnyIn(const std::string& single, const vcl::TStringList* list, const TTxtList* researched);
  static std::string Missing(const std::string& single, const vcl::TStringList* list, const vcl::TStrings* in);
};

class TModelTechs : public vcl::TComponent {
 public:
  explicit TModelTechs(vcl::TComponent* owner);
  ~TModelTechs() override;
  TModelTechs(const TModelTechs&) = delete;
  TModelTechs& operator=(const TModelTechs&) = delete;

  void Initialize(const TUnits* units, const TTech* tech);
  // Reassigns technologies to the existing entries without rebuilding them, so pointers to entries
  // stay valid, unlike after Initialize. The second argument has no effect.
  void Reinitialize(const TTech* tech, vcl::TStrings* unused);
  void Clear();
  int GetInt() const { return Entries->Count(); }
  SModelTech* GetEntry(int i) const;
  std::string GetModelClass(int i) const;
  std::string GetModelToken(int i) const;
  int GetModelClassIndex(int i) const;
  int GetModelNo(int i) const;
  TTxtObject* GetModelObj(int i) const;
  bool GetIsBrigade(int i) const;
  int GetDivisionCount(int i) const;
  int GetBuildCount(int i) const;
  void ResetCounts();
  // Adds to the present counts; a null country changes nothing.
  void CountModels(const TTxtObject* country);

  // researched: the country's technology ids; deactivated: ids held back. Both may be null.
  TModelTechStatus GetStatus(const TTxtList* researched, int i, const vcl::TStrings* deactivated) const;
  TModelTechStatus GetStatus(const TTxtList* researched, int u, int m, const vcl::TStrings* deactivated) const;
  TModelTechStatus GetStatus(const TTxtList* researched, const std::string& className, int m,
                             const vcl::TStrings* deactivated) const;
  TModelTechStatus GetStatus(const TTxtList* researched, const std::string& className, const std::string& modelText,
                             const vcl::TStrings* deactivated) const;
  // Gives the first activating id not in the list, which is an id still able to unlock the model.
  std::string ActivationTechId(int u, int m, const vcl::TStrings* deactivated) const;
  std::string ActivationTechId(const std::string& className, int m, const vcl::TStrings* deactivated) const;
  std::string ActivationTechId(const std::string& className, const std::string& modelText,
                               const vcl::TStrings* deactivated) const;
  std::string ObsoleteTechId(int u, int m, const vcl::TStrings* list) const;
  std::string ObsoleteTechId(const std::string& className, int m, const vcl::TStrings* list) const;
  std::string ObsoleteTechId(const std::string& className, const std::string& modelText,
                             const vcl::TStrings* list) const;
  std::string DefaultActivatedClass(TModelService service, const TTxtList* researched,
                                    const vcl::TStrings* deactivated) const;
  // Prefers the highest active model, then the highest obsolete one, then the lowest prototype; -1
  // if there is none.
  int MostAdvancedModel(int u, const TTxtList* researched, const vcl::TStrings* deactivated) const;
  int MostAdvancedModel(const std::string& className, const TTxtList* researched,
                        const vcl::TStrings* deactivated) const;

  // Keyed by unit class, then model number (wide enough for any model number).
  vcl::TStringList* Entries;

 private:
  int IndexOf(int u, int m) const;
  // Null when the pair is not in the table.
  SModelTech* Find(int u, int m) const { return GetEntry(IndexOf(u, m)); }
  SModelTech* Find(const std::string& className, int m) const;
};
