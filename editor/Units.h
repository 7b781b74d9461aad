/*
 * Declares the component that holds the documents of the model and brigade classes together with
 * their name tables. A single unit number covers both kinds, and GetIsBrigade tells them apart.
 * The class texts share one inline path: a row prefix and the unit number find a row, then Cell
 * reads or SetText writes one column of it. The expansion table is handed in through SetExpNames,
 * and a reload of that table has to be followed by ExpNamesReloaded so that the quick lookup is
 * rebuilt.
 */
#pragma once
// The editor's model of the unit models: one document per model and brigade class, the
// generic name table (config\unit_names.csv, also the class texts), the per-country name
// table (config\models.csv) and the world's expansion texts as a third name source.
#include <string>

#include "CsvComponent.h"
#include "SaveDocument.h"
#include "TxtComponent.h"
#include "UnitClasses.h"
#include "vcl/Classes.h"

// The documents sit in two fixed arrays, one slot per model class and one per brigade class, so
// both class counts must be compile-time constants. Changing either count changes the object's
// size, and every user of this header has to be rebuilt.
class TUnits : public vcl::TComponent {
 public:
  explicit TUnits(vcl::TComponent* owner);
  ~TUnits() override;

  int Load(const std::string& root);
  int Reload();
  void Clear();
  int Save();
  int Save(const std::string& path);
  void SetExpNames(TCsvComponent* table);
  // TWorld::ReloadExp clears and refills its table in place, so the component pointer stays the
  // same while its rows are replaced. The pointer alone cannot show that change, which is why the
  // reload has to be announced here.
  void ExpNamesReloaded() { RebuildQuickLookup(); }
  void RebuildQuickLookup();

  TCsvComponent* GetNames() const { return Names; }
  TCsvComponent* GetCountryNames() const { return CountryNames; }
  std::string GetString() const { return RootFolder; }

  int GetInt(int index) const;
  TTxtComponent* GetModelClass(int c) const;
  TTxtComponent* GetBrigadeClass(int b) const;
  TTxtComponent* GetUnitClass(int u) const;
  std::string GetModelClassName(int c) const { return ModelClassName(c, true); }
  std::string GetBrigadeClassName(int b) const { return BrigadeClassName(b, true); }
  std::string GetUnitClassName(int u) const;
  // Numbers below kModelClassCount are model classes. If that count were 3, then 0 to 2 would be
  // model classes and 3 the first brigade number. There is no upper check, so a number past the
  // last brigade class also gives true.
  bool GetIsBrigade(int u) const { return u >= kModelClassCount; }
  int GetUnitCount(int u) const;
  TTxtObject* GetModel(int u, int m) const;
  TTxtObject* GetModel(const std::string& className, int m) const;
  int FindUnitClassIndex(const TTxtObject* model) const;
  int FindUnitIndex(const TTxtObject* model) const;
  TTxtObject* CreateModel(const TTxtObject* templ);
  int DeleteModel(TTxtObject* model);
  int GetUnitNames(int u, vcl::TStrings* list);
  int GetUnitNames(const std::string& className, vcl::TStrings* list);

  std::string UnitTag(int u, int m) const;
  std::string UnitTag(const std::string& country, int u, int m) const;
  TCsvObject* FindModelTag(int c, int m);
  TCsvObject* FindBrigadeTag(int b, int m);
  TCsvObject* FindUnitTag(int u, int m);
  TCsvObject* FindUnitTag(const std::string& country, int u, int m);
  std::string ModelName(int c, int m, int col);
  std::string BrigadeName(int b, int m, int col);
  std::string UnitName(int u, int m, int col);
  std::string ModelName(int c, int m, int col, int fallback);
  std::string BrigadeName(int b, int m, int col, int fallback);
  std::string UnitName(int u, int m, int col, int fallback);
  std::string UnitName(const std::string& country, int u, int m, int col);
  std::string UnitName(const std::string& country, int u, int m, int col, int fallback);
  void UpdateModelName(int c, int m, const std::string& text, int col);
  void UpdateBrigadeName(int b, int m, const std::string& text, int col);
  void UpdateUnitName(int u, int m, const std::string& text, int col);
  void UpdateUnitName(const std::string& country, int u, int m, const std::string& text, int col);

  // The four class texts differ only in the prefix of the row they look for, so a change to the
  // row search in FindClassRow affects all of them.
  TCsvObject* FindClassTag(int u) const { return FindClassRow("NAME_", u); }
  TCsvObject* FindClassShortTag(int u) const { return FindClassRow("SNAME_", u); }
  TCsvObject* FindClassDescrTag(int u) const { return FindClassRow("SDESC_", u); }
  TCsvObject* FindClassLDescrTag(int u) const { return FindClassRow("LDESC_", u); }
  // The row is looked up afresh on each call and passed on without a test, so coping with a class
  // that has no row is left to Cell.
  std::string ClassName(int u, int col) const { return Cell(FindClassTag(u), col); }
  std::string ClassShortName(int u, int col) const { return Cell(FindClassShortTag(u), col); }
  std::string ClassDescr(int u, int col) const { return Cell(FindClassDescrTag(u), col); }
  std::string ClassLongDescr(int u, int col) const { return Cell(FindClassLDescrTag(u), col); }
  std::string ClassName(int u, int col, int fallback) const { return Cell(FindClassTag(u), col, fallback); }
  std::string ClassShortName(int u, int col, int fallback) const {
    return Cell(FindClassShortTag(u), col, fallback);
  }
  std::string ClassDescr(int u, int col, int fallback) const { return Cell(FindClassDescrTag(u), col, fallback); }
  std::string ClassLongDescr(int u, int col, int fallback) const {
    return Cell(FindClassLDescrTag(u), col, fallback);
  }
  // Writing uses the same row search as reading, so an edit reaches the row that ClassName would
  // read.
  void UpdateClassName(int u, const std::string& text, int col) { SetText(FindClassTag(u), text, col); }
  void UpdateClassShortName(int u, const std::string& text, int col) { SetText(FindClassShortTag(u), text, col); }
  void UpdateClassDescr(int u, const std::string& text, int col) { SetText(FindClassDescrTag(u), text, col); }
  void UpdateClassLongDescr(int u, const std::string& text, int col) { SetText(FindClassLDescrTag(u), text, col); }
  std::string UnitDesignation(int u, int m, int col) const;
  std::string UnitDesignation(int u, int m, int col, int fallback) const;
  std::string UnitDesignation(const std::string& className, int m, int col) const;
  std::string UnitDesignation(const std::string& className, int m, int col, int fallback) const;

  bool IsBrigadeAllowed(int c, int b) const;
  int GetAllowedBrigades(vcl::TStrings* list, int c) const;
  int GetAllowedBrigades(vcl::TStrings* list, const std::string& className) const;
  void UpdateBrigadeAllowed(int c, int b, bool allowed);

  TReadOnlyEvent OnReadOnly;

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  // A const method may still return a writable row, because const here covers the pointers held by
  // this object and not the tables they point to.
  TCsvObject* FindClassRow(const char* prefix, int u) const;
  static std::string Cell(const TCsvObject* row, int col);
  static std::string Cell(const TCsvObject* row, int col, int fallback);
  static void SetText(TCsvObject* row, const std::string& text, int col);
  // The reference parameter lets this method replace LastName or LastCountryName for its caller. A
  // const method could not pass those fields here.
  TCsvObject* Lookup(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last, const std::string& tag);
  TCsvObject* NewRow(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last, const std::string& tag,
                     size_t p, int compareLength, int m);
  void ForgetRow(TCsvComponent* table, vcl::TStringList* index, TCsvObject*& last, TCsvObject* row);

  TCsvComponent* Names;
  TCsvComponent* CountryNames;
  // Stays null until SetExpNames is called, so code that uses it has to allow for no expansion
  // table.
  TCsvComponent* ExpNames = nullptr;
  std::string RootFolder;
  // Has no initializer, like CountryIndex and the two table pointers above, so the constructor
  // must set it before anything reads it.
  vcl::TStringList* NameIndex;
  vcl::TStringList* CountryIndex;
  TCsvObject* LastName = nullptr;
  TCsvObject* LastCountryName = nullptr;
  // The slots are indeterminate until they are assigned, so neither array may be read before it
  // has been filled.
  TTxtComponent* Divisions[kModelClassCount];
  TTxtComponent* Brigades[kBrigadeClassCount];
};
