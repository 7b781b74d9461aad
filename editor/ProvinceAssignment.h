#pragma once
// Owner, controller and capital of every land province of the world as a scenario's
// countries claim them; the first country to claim a province wins.
#include <string>

#include "TxtItem.h"
#include "vcl/Classes.h"

class TScenario;
class TWorld;

class SAssignment : public vcl::TObject {
 public:
  explicit SAssignment(int id) : ProvinceId(id) {}
  void Reset() { Owner.clear(), Controller.clear(), Capital.clear(); }
  void ClearCountry(const std::string& tag);

  std::string Owner;
  std::string Controller;
  std::string Capital;
  int ProvinceId;
};

class TProvinceAssignment : public vcl::TComponent {
 public:
  explicit TProvinceAssignment(vcl::TComponent* owner);
  ~TProvinceAssignment() override;
  TProvinceAssignment(const TProvinceAssignment&) = delete;
  TProvinceAssignment& operator=(const TProvinceAssignment&) = delete;

  int Initialize(const TWorld* world);
  void Clear();
  void ResetAssignments();
  void ClearCountry(const std::string& tag);
  void AddCountry(const TTxtObject* country, bool keep);
  void AddScenario(const TScenario* scenario);
  int GetInt() const { return Provinces->Count(); }
  int IndexOfProvinceId(int id);
  int GetProvId(int i) const;

  std::string GetOwned(int id) { return Field(At(IndexOfProvinceId(id)), 0); }
  std::string GetControl(int id) { return Field(At(IndexOfProvinceId(id)), 1); }
  std::string GetCapitol(int id) { return Field(At(IndexOfProvinceId(id)), 2); }
  std::string GetOwnedI(int i) const { return Field(At(i), 0); }
  std::string GetControlI(int i) const { return Field(At(i), 1); }
  std::string GetCapitolI(int i) const { return Field(At(i), 2); }
  void SetOwned(int id, const std::string& tag) { Put(At(IndexOfProvinceId(id)), 0, tag); }
  void SetControl(int id, const std::string& tag) { Put(At(IndexOfProvinceId(id)), 1, tag); }
  void SetCapitol(int id, const std::string& tag) { Put(At(IndexOfProvinceId(id)), 2, tag); }
  void SetOwnedI(int i, const std::string& tag) { Put(At(i), 0, tag); }
  void SetControlI(int i, const std::string& tag) { Put(At(i), 1, tag); }
  void SetCapitolI(int i, const std::string& tag) { Put(At(i), 2, tag); }

  // Keyed by the id with leading zeros, so that the list runs by id.
  vcl::TStringList* Provinces;

 private:
  SAssignment* At(int i) const;
  static std::string Field(const SAssignment* a, int which);
  static void Put(SAssignment* a, int which, const std::string& tag);
  // The entry of a province id, or null.
  SAssignment* Claim(int id);
  int lastId_ = -1;
  int lastIndex_ = -1;
};
