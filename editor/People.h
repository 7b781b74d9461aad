#pragma once
// The per-country tables of research teams, ministers and leaders: one table per
// country, each with an id range that hands out new ids from blocks kept for that country.
#include <string>

#include "CsvComponent.h"
#include "SaveDocument.h"
#include "vcl/Classes.h"

// The id bookkeeping of one country; owns its table.
class SIdRange : public vcl::TObject {
 public:
  SIdRange(TCsvComponent* table, int idColumn, int blockSize);
  ~SIdRange() override;
  SIdRange(const SIdRange&) = delete;
  SIdRange& operator=(const SIdRange&) = delete;

  void Rescan();
  void PlaceBlock(const vcl::TStrings* countries);
  int NextId();

  TCsvComponent* Table;
  int LowestId = -1;
  int HighestId = -1;
  int FirstBlock = -1;
  int LastBlock = -1;
  int IdColumn;
  int BlockSize;
};

// The shared design of the three models; each names its folder, file, id column and block.
class TCountryTables : public vcl::TComponent {
 public:
  ~TCountryTables() override;

  void Clear();
  int Load(const std::string& rootFolder);
  int Reload();
  int Save();
  int Save(const std::string& rootFolder);
  int GetInt(int what) const;
  int GetTagCount(int country) const;
  std::string GetTag(int country) const;
  int FindTag(const std::string& tag) const;
  std::string GetString() const { return RootFolder; }

  TReadOnlyEvent OnReadOnly;

 protected:
  TCountryTables(vcl::TComponent* owner, const char* folder, const char* fileFormat, int idColumn, int blockSize);
  TCsvComponent* Table(int country) const;
  SIdRange* Range(int country) const;
  // The country's range, made with an empty table named by columns when absent; null
  // for a tag that is not three letters or digits (tags become file names).
  SIdRange* CountryRange(const std::string& tag, const char* const* columns, bool nameFirstColumn);
  virtual std::string TagOfTable(const TCsvComponent* table) const;
  int DeleteRow(int id);

  vcl::TStringList* Countries;
  std::string RootFolder;
  const char* Folder;
  const char* FileFormat;
  int IdColumn;
  int BlockSize;
};

class TTechTeams : public TCountryTables {
 public:
  explicit TTechTeams(vcl::TComponent* owner);
  TCsvComponent* GetTeams(int country) const { return Table(country); }
  TCsvComponent* FindCountryTeams(const std::string& tag) const { return Table(FindTag(tag)); }
  TCsvObject* CreateTeam(const std::string& tag);
  int DeleteTeam(int id) { return DeleteRow(id); }
  bool HasTeamSkill(const TCsvObject* team, int skill) const;
};

class TMinisters : public TCountryTables {
 public:
  explicit TMinisters(vcl::TComponent* owner);
  TCsvComponent* GetMinisters(int country) const { return Table(country); }
  TCsvComponent* FindCountryMinisters(const std::string& tag) const { return Table(FindTag(tag)); }
  int DeleteMinister(int id) { return DeleteRow(id); }
  TCsvObject* FindCabinetPost(const std::string& tag, int post) const;
  TCsvObject* CreateMinister(const std::string& tag, int post);
  std::string FindMinisterTag(int id) const;

 private:
  TCsvObject* NewMinister(int country, int post, bool onlyIfVacant);
};

class TLeaders : public TCountryTables {
 public:
  explicit TLeaders(vcl::TComponent* owner);
  TCsvComponent* GetLeaders(int country) const { return Table(country); }
  TCsvComponent* FindCountryLeaders(const std::string& tag) const { return Table(FindTag(tag)); }
  int DeleteLeader(int id) { return DeleteRow(id); }
  TCsvObject* CreateLeader(const std::string& tag, int service, int traits);

 protected:
  std::string TagOfTable(const TCsvComponent* table) const override;
};

// The minister and leader vocabularies.
int MinisterFunctionIndex(const std::string& name, bool byToken);
std::string MinisterFunction(int index, bool asToken);
int GetMinisterTraitIndex(int post, const std::string& trait, bool withAlternatives);
int GetMinisterTraits(int post, vcl::TStrings* list);
int GetMinisterTraits(const std::string& post, vcl::TStrings* list);
int GetMinisterFunctions(vcl::TStrings* list, bool asTokens);
int GetMinisterLoyalties(vcl::TStrings* list);
int GetIdeologies(vcl::TStrings* list);
int GetIdeologyIndex(const std::string& code);
std::string GetIdeologyDescr(const std::string& code);
std::string GetIdeologyCode(const std::string& description);

std::string GetLeaderService(int service);
std::string GetLeaderRank(int rank, int service);
int GetLeaderRanks(int service, vcl::TStrings* list);
int GetLeaderTraitMask(int service);
std::string GetLeaderTraitDescr(int mask);
bool IsTraitEnabled(int service, int bit);
std::string GetTraitList(int mask);
