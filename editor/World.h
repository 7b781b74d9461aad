#pragma once
// The editor's model of a data folder's world tables: country tags, provinces, the
// language tables that name them, the expansion texts and the provinces' map boxes.
#include <cstdint>
#include <string>

#include "CsvComponent.h"
#include "SaveDocument.h"
#include "vcl/Classes.h"

// A province's extent on the map; Right < Left when it crosses the map's side edges.
class TBoundBox : public vcl::TObject {
 public:
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

class TWorld : public vcl::TComponent {
 public:
  explicit TWorld(vcl::TComponent* owner);
  ~TWorld() override;

  int Load(const std::string& folder);
  int Reload();
  int ReloadExp();
  void Clear();
  int Save();
  // Saving into another folder is not offered: nothing is written.
  int Save(const std::string& folder);
  int SaveExp();

  TCsvComponent* GetProvinces() const { return ProvinceTable; }
  TCsvComponent* GetExpNames() const { return ExpNames; }
  int GetInt(int what) const;
  std::string GetTag(int i) const;
  void AssignTags(vcl::TStrings* list) const;
  bool IsIgnoreTag(const std::string& tag) const;

  TCsvObject* GetProvince(int id) const;
  TCsvObject* FindProvinceTag(int id) const;
  std::string ProvinceName(int id, int language) const;
  std::string ProvinceName(int id, int language, int fallback) const;
  void UpdateProvinceName(int id, const std::string& name, int language);
  bool IsPort(int id) const;
  bool HasBeach(int id) const;
  int ProvinceIC(int id) const;
  bool IsLand(int id) const;
  std::string Terrain(int id) const;
  int GetMap(int id, int what) const;

  TCsvComponent* WorldNames;
  TCsvComponent* CountryTable;
  TCsvComponent* ProvinceTable;
  TCsvComponent* ProvinceNames;
  TCsvComponent* ExpNames;
  vcl::TStringList* TagLookup;
  vcl::TStringList* ProvinceSlots;
  vcl::TStringList* NameKeyLookup;
  vcl::TList* BoundBoxes;
  std::string RootFolder;
  TReadOnlyEvent OnReadOnly;

 private:
  void RebuildQuickLookup();
  void RebuildProvinceLookup();
  void ReadBoundBoxes();
  const TBoundBox* Box(int id) const;
};
