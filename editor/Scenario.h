#pragma once
// The editor's model of one scenario: the scenario file and the include files it names,
// taken apart into a main document, one document per country and one merged province
// document, with indexes over provinces, treaties, alliances and countries. Saved whole or
// split into include files again.
#include <set>
#include <string>

#include "SaveDocument.h"
#include "ScenIdRange.h"
#include "TxtComponent.h"
#include "vcl/Classes.h"

class TWorld;

// Province buildings, by their override keys "infra", "ic", "anti_air" ... "nuclear_reactor".
enum TBuilding : int {
  bdInfra, bdIC, bdAntiAir, bdRadarStation, bdLandFort, bdCoastalFort, bdAirBase, bdNavalBase, bdRocketTest,
  bdNuclearReactor
};
enum TRawResource : int {
  rrOil, rrMetal, rrRareMaterials, rrEnergy, rrManpower, rrSupplies, rrVictoryPoints, rrRevoltRisk
};
// The database size, the maximum, the current size and the addition over the database.
enum TBuildingSize : int { bsDatabase, bsMaximum, bsCurrent, bsAddition };

class TScenario : public vcl::TComponent {
 public:
  explicit TScenario(vcl::TComponent* owner);
  ~TScenario() override;
  TScenario(const TScenario&) = delete;
  TScenario& operator=(const TScenario&) = delete;

  void Clear();
  int Load(const std::string& root, const std::string& file);
  // Raises EFOpenError "Unable to locate scenario file ..." when no candidate opens, and
  // the reader's errors of the scenario and its include files.
  int Reload();

  TTxtObject* GetRoot() const;
  TTxtObject* GetHeader() const;
  TTxtObject* GetGlobalData() const;
  std::string GetString(int i) const;
  int GetInt(int i) const;
  void SetInt(int i, int v);
  bool GetBool() const { return ProvincesTogether; }
  void SetBool(bool b) { ProvincesTogether = b; }

  std::string GetTag(int i) const;
  int IndexOfCountryTag(const std::string& tag) const;
  TTxtComponent* GetCountryComponent(int i) const;
  TTxtObject* GetCountry(int i) const;
  std::string GetInclude(int i) const;
  void SetInclude(int i, const std::string& name);
  TTxtObject* GetProvince(int i) const { return ObjectAt(ProvinceIndex, i); }
  TTxtObject* GetTreaty(int i) const { return ObjectAt(Pacts, i); }
  TTxtObject* GetTrade(int i) const { return ObjectAt(Trades, i); }
  TTxtObject* GetAlliance(int i) const { return ObjectAt(Alliances, i); }
  static std::string GetAllianceType(int i);
  TTxtObject* FindCountryTag(const std::string& tag);
  TTxtObject* FindProvince(int id) const;

  // Ids (container: the country or global data object; null finds the country above).
  TTxtObject* GenerateId(TTxtObject* object, TTxtObject* container);
  void DeleteId(const TTxtObject* object, TTxtObject* container);
  void RegenerateIds(TTxtObject* container = nullptr);

  // Diplomacy indexes.
  void RebuildTreaties();
  void MergeRelations(TTxtObject* country);

  // Relations, access, spies, puppets. Pair keys of pacts and trade deals are formed from
  // the upper-cased tags; "country" values keep the case given.
  TTxtObject* FindRelation(const TTxtObject* country, const std::string& tag) const;
  TTxtObject* FindRelation(const std::string& tagA, const std::string& tagB);
  TTxtObject* GetRelation(TTxtObject* country, const std::string& tag);
  TTxtObject* GetRelation(const std::string& tagA, const std::string& tagB);
  bool HasMilitaryAccess(const TTxtObject* country, const std::string& tag) const;
  bool HasMilitaryAccess(const std::string& tagA, const std::string& tagB);
  // A new list the caller owns; null when empty.
  vcl::TStringList* GetMilitaryAccessProvinces(TTxtObject* country);
  int GetSpies(const TTxtObject* country, const std::string& tag) const;
  int GetSpies(const std::string& tagA, const std::string& tagB);
  int SetSpies(TTxtObject* country, const std::string& tag, int n);
  int SetSpies(const std::string& tagA, const std::string& tagB, int n);
  std::string FindPuppetMasterTag(const std::string& tag) const;
  std::string FindControllerTag(const std::string& tag) const;

  // Province values in thousandths (infrastructure in thousandths of a percent): the world's
  // table overridden by the scenario's province objects, written back as the smallest override.
  // world may be null (its values are then 0).
  int BuildingSize(const TWorld* world, int id, int building, int kind) const;
  int ResourceSize(const TWorld* world, int id, int resource, int kind) const;
  int ResourcePoolSize(int id, int resource) const;
  int UpdateBuildingSize(int value, const TWorld* world, int id, int building, int kind);
  int UpdateResourceSize(int value, const TWorld* world, int id, int resource, int kind);
  int UpdateResourcePoolSize(int value, int id, int resource);
  int AirbaseSize(int id, bool current) const { return BuildingSize(nullptr, id, bdAirBase, current ? 2 : 1); }
  int NavalbaseSize(int id, bool current) const { return BuildingSize(nullptr, id, bdNavalBase, current ? 2 : 1); }
  std::string Terrain(const TWorld* world, int id) const;
  int UpdateTerrain(const std::string& terrain, const TWorld* world, int id);
  // service: a TModelService.
  int GetDefaultProvinceId(const TTxtObject* country, int service) const;
  // The override of id, made when province is null; and an override dropped when it holds
  // nothing but its id.
  TTxtObject* EnsureProvince(TTxtObject* province, int id);
  void DropEmptyProvince(TTxtObject* province);

  // Countries. A tag is three letters or digits: it names the country's include file.
  static bool IsCountryTag(const std::string& tag);
  int CreateCountry(const std::string& tag);
  // Also removes every reference to the tag: puppets, control, relations, treaties, alliances.
  int DeleteCountry(const std::string& tag);
  int ResequenceCountry(TTxtObject* country);
  int ResequenceGlobals();
  bool IsTagSelectable(const std::string& tag) const;
  int UpdateSelectables(const std::string& tag, bool selectable);
  int SelectedTags() const;
  bool IsTagPrimary(const std::string& tag) const;
  int UpdatePrimaries(const std::string& tag, bool primary);
  int PrimaryTags(const TWorld* world) const;
  // In hundredths; building a TBuilding; country null: LastCountry.
  int BuildingProdEff(int building, const TTxtObject* country) const;
  int UpdateBuildingProdEff(int value, int building, TTxtObject* country);

  // Dates relative to the global data's start date; key null or empty means "date".
  int CalcDays(const TTxtObject* date) const;
  int CalcDays(const TTxtObject* object, const char* key) const;
  int CalcDays(int day, int month, int year) const;
  TTxtObject* OffsetDate(int days, TTxtObject* target, bool inHours) const;
  TTxtObject* OffsetDate(TTxtObject* object, int days, const char* key, bool inHours) const;
  static TTxtObject* SetDate(TTxtObject* object, int day, int month, int year, const char* key);

  // Pacts and trade deals.
  TTxtObject* FindPact(const std::string& tagA, const std::string& tagB) const;
  int AddPact(const std::string& tagA, const std::string& tagB);
  int DeletePact(const std::string& tagA, const std::string& tagB);
  int CountTradeDeals(const std::string& tagA, const std::string& tagB) const;
  int AddTradeDeal(const std::string& tagA, const std::string& tagB);
  int DeleteTradeDeal(const std::string& tagA, const std::string& tagB, int n);
  int DeleteTradeDeal(const TTxtObject* treaty);
  int DeleteTradeDeals(const std::string& tag);
  // Adds the amounts in tenths; subtracts where the tag is the second party.
  int AggregateTrades(const std::string& tag, int& energy, int& metal, int& oil, int& rareMaterials, int& supplies,
                      int& money) const;

  // Alliances.
  int IndexOfAlliance(const TTxtObject* alliance) const;
  int IndexOfAlliance(const std::string& tag) const;
  TTxtObject* FindAlliance(const std::string& tag) const { return GetAlliance(IndexOfAlliance(tag)); }
  static bool IsAllianceLeader(const TTxtObject* alliance, const std::string& tag);
  int AddAlliance();
  int DeleteAlliance(const TTxtObject* alliance);
  int ClearAlliance(const TTxtObject* alliance);
  int AddAllianceMember(int index, const std::string& tag);
  int DeleteAllianceMember(const TTxtObject* alliance, const std::string& tag);

  // The split save into includeFolder (empty: the whole save without the world), the whole
  // save, and the save in the layout the scenario was loaded from. world (may be null) names
  // the provinces in comments. A model whose load failed is not saved (EWriteError).
  int Save(const std::string& fileName, const std::string& includeFolder, const TWorld* world);
  int Save(const std::string& fileName, const TWorld* world);
  int Save(const TWorld* world);
  // What the editor's Save button writes: every country's and the global data's keys put in
  // their canonical order, then the whole save (whole) or the split save into includeFolder.
  int SaveEdited(const std::string& fileName, const std::string& includeFolder, bool whole, const TWorld* world);
  TTxtComponent* GetProvinces(TTxtComponent* document, int country, vcl::TStringList* list, const TWorld* world,
                              bool withoutPoints, bool pointsOnly);

  std::string RootFolder;
  std::string IncludeFolder;
  std::string ScenarioName;
  TReadOnlyEvent OnReadOnly;
  TTxtComponent* MainDoc;
  TTxtComponent* ProvinceDoc;
  vcl::TStringList* Pacts;
  vcl::TStringList* Trades;
  vcl::TStringList* Alliances;
  vcl::TStringList* Countries;
  vcl::TStringList* Includes;
  vcl::TStringList* ProvinceIndex;
  TTxtObject* LastCountry = nullptr;
  std::string LastTag;
  int LineWidth = 150;
  bool ProvincesTogether = false;

 private:
  static TTxtObject* ObjectAt(const vcl::TStringList* list, int i);
  SScenIdRange* GlobalRange() const;
  // Destroys a node together with its slot in its parent.
  static void DestroyNode(TTxtObject* object);
  // Removes the index entry, the treaty's id (with global data) and the treaty.
  void DropTreaty(vcl::TStringList* list, int i, bool withId);
  TTxtObject* NewTreaty(int slot, const std::string& tagA, const std::string& tagB);
  SScenIdRange* RangeAt(int i) const;
  // The country object of entry i; null for the global data's entry.
  TTxtObject* CountryAt(int i) const;
  bool Separate(TTxtComponent* document, const std::string& name);
  void MergeProvince(TTxtObject* object);
  std::string MainFilePath(const std::string& fileName) const;
  std::string CountryFileName(int i) const;
  void RefuseFailedLoad() const;
  // A country's banner, its provinces (unless saved together) and its document.
  void WriteCountry(int i, vcl::TMemoryStream& out, TTxtComponent& scratch, vcl::TStringList& unassigned,
                    const TWorld* world, const char* mainTitle);
  // A banner and the provinces GetProvinces gives without a country: the victory points
  // alone, or the rest of the provinces (those of list, when given).
  void WriteProvinces(vcl::TMemoryStream& out, TTxtComponent& scratch, const char* title, vcl::TStringList* list,
                      const TWorld* world, bool pointsOnly);
  // The last Reload ended in an error: the model holds only part of the files.
  bool loadFailed_ = false;
  // The include documents of Includes from which the load took countries, provinces or
  // objects: their files hold more than their documents, so a split save writes what is left
  // of them into the main file rather than naming the file again.
  std::set<const TTxtComponent*> partedIncludes_;
};

// The index key of a treaty between two countries: both tags upper-cased, the smaller first.
std::string TreatyPairKey(const std::string& tagA, const std::string& tagB);

// Folds a later definition into an earlier one: building values add up, other values are
// replaced, sub-objects merge.
void MergeObject(TTxtObject* target, TTxtObject* source);

// The name stays in the data folder: not absolute, no drive, no "..".
bool IsDataFolderName(const std::string& name);
