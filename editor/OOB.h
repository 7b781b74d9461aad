#pragma once
// The units of one scenario country, by location: land units, fleets and air groups.
#include <string>

#include "TxtItem.h"
#include "UnitClasses.h"
#include "vcl/Classes.h"

class SOobUnit : public vcl::TObject {
 public:
  SOobUnit(TTxtObject* unit, TModelService service);
  std::string GetName(int i) const;
  void SetName(int i, const std::string& name);

  TTxtObject* Unit;
  TModelService Service;
  int Location;
  int Base;
};

class TOOB : public vcl::TComponent {
 public:
  explicit TOOB(vcl::TComponent* owner);
  ~TOOB() override;
  TOOB(const TOOB&) = delete;
  TOOB& operator=(const TOOB&) = delete;

  void SetCountry(TTxtObject* country);
  void Clear();
  int GetInt() const { return Units->Count(); }
  TModelService GetService(int i) const;
  TTxtObject* GetUnit(int i) const;
  int GetProvince(int i) const;
  int GetBase(int i) const;
  std::string GetUnitName(int i) const;
  void SetUnitName(int i, const std::string& name);

  // Keyed by the location as decimal text: "1000" sorts before "2".
  vcl::TStringList* Units;
  TTxtObject* Country = nullptr;

 private:
  SOobUnit* At(int i) const;
};
