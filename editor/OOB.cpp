/*
 * Lists a country's land, naval and air units by location. SetCountry walks the country's items,
 * wraps each unit it recognises in an SOobUnit with its service, and files it in Units. The
 * getters then reach an entry by list position through At, which yields null outside the list, so
 * they fall back to neutral values. The list owns the wrappers but not the country or the units
 * behind them.
 */
#include "OOB.h"

#include "vcl/SysUtils.h"

SOobUnit::SOobUnit(TTxtObject* unit, TModelService service)
    : Unit(unit),
      Service(service),
      Location(unit ? unit->GetIntValue("location") : 0),
      Base(unit ? unit->GetIntValue("base") : 0) {}

std::string SOobUnit::GetName(int i) const { return i == 0 && Unit ? Unit->GetValue("name", 0) : std::string(); }

void SOobUnit::SetName(int i, const std::string& name) {
  if (i == 0 && Unit) Unit->ReplaceValue("name", name, false);
}

TOOB::TOOB(vcl::TComponent* owner) : vcl::TComponent(owner), Units(new vcl::TStringList) {
  // Units that share a location have equal keys, so duplicates must be accepted for each to get
  // its own entry.
  Units->Sorted = true;
  Units->Duplicates = vcl::dupAccept;
}

TOOB::~TOOB() {
  Clear();
  delete Units;
}

void TOOB::Clear() {
  for (int i = 0; i < Units->Count(); ++i) delete Units->GetObject(i);
  Units->Clear();
  Country = nullptr;
}

void TOOB::SetCountry(TTxtObject* country) {
  Clear();
  if (!country) return;
  Country = country;
  for (int i = 0; i < country->GetInt(0); ++i) {
    TTxtObject* unit = country->GetItemObject(i);
    if (!unit) continue;
    const std::string key = country->GetItemKey(i);
    TModelService service = msNone;
    if (vcl::SameTextAscii(key, "landunit")) service = msArmy;
    else if (vcl::SameTextAscii(key, "navalunit")) service = msNavy;
    else if (vcl::SameTextAscii(key, "airunit")) service = msAirForce;
    else continue;
    auto* entry = new SOobUnit(unit, service);
    // The key is the location copied when the entry was made; a later change to the unit's
    // location moves nothing until SetCountry runs again.
    Units->AddObject(std::to_string(entry->Location), entry);
  }
}

SOobUnit* TOOB::At(int i) const {
  return i >= 0 && i < Units->Count() ? static_cast<SOobUnit*>(Units->GetObject(i)) : nullptr;
}

TModelService TOOB::GetService(int i) const {
  const SOobUnit* u = At(i);
  return u ? u->Service : msNone;
}

TTxtObject* TOOB::GetUnit(int i) const {
  const SOobUnit* u = At(i);
  return u ? u->Unit : nullptr;
}

int TOOB::GetProvince(int i) const {
  const SOobUnit* u = At(i);
  return u ? u->Location : 0;
}

int TOOB::GetBase(int i) const {
  const SOobUnit* u = At(i);
  return u ? u->Base : 0;
}

std::string TOOB::GetUnitName(int i) const {
  const SOobUnit* u = At(i);
  return u ? u->GetName(0) : std::string();
}

void TOOB::SetUnitName(int i, const std::string& name) {
  if (SOobUnit* u = At(i)) u->SetName(0, name);
}
