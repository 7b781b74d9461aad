#include "country/Country.h"

#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "world/Province.h"

uint32_t CountryControllerTable[kCountryCount] = {};

Country* CountryTable[kCountryCount] = {};
OwningList<Country>* CountryList = nullptr;

// Indices arrive in events from the network and in files, so they are checked.
Country* GetCountryByIndex(int32_t index) {
  if (index < 0 || index >= kCountryCount) return nullptr;
  return CountryTable[index];
}

Country::Country(uint32_t index) : relations(index), policy(new DomesticPolicy(this)) { SetId(TypedId(3, index)); }

Country::~Country() { delete policy; }

float Country::GetMinisterFactor(int32_t category) const {
  if (category != 0) return 1.0f;
  return ministerTrait[0] ? 1.1f : 1.0f;
}

bool Country::IsLocalPlayer() const {
  const uint32_t i = GetIndex();
  return i < static_cast<uint32_t>(kCountryCount) && CountryControllerTable[i] == 1;
}

bool Country::IsAtWarWith(uint32_t country) const {
  if (country == GetIndex()) return false;
  if (country == kRebelCountry || GetIndex() == kRebelCountry) return true;
  if (country >= static_cast<uint32_t>(kCountryCount)) return false;
  const Relation& r = relations.Get(country);
  if (r.warOverride) return false;
  return r.war != 0;
}

bool Country::CanRedeployUnit(Unit* unit) const {
  if (!unit || unit->divisions.IsEmpty() || unit->ignoreEvents || !unit->battles.IsEmpty()) return false;
  if (unit->GetController() != this || unit->IsNaval()) return false;
  Province* province = unit->GetProvince();
  if (!province) return false;
  const Country* holder = province->controller;
  if (holder && holder != this && !holder->relations.Get(GetIndex()).HasAccess()) return false;
  if (AirUnit* air = unit->AsAirUnit(); air && !air->carried.IsEmpty()) return false;
  return province->FindSupplySource(this) >= 1;
}

namespace {

template <class Need>
float SumOverDivisions(const List<Unit*>& list, Need need) {
  float total = 0.0f;
  for (ListNode<Unit*>* u = list.GetHead(); u; u = u->next) {
    if (u->deleted || !u->value) continue;
    for (ListNode<Division*>* d = u->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value) total += need(*d->value);
  }
  return 60.0f * total;
}

}  // namespace

float Country::GetSupplyNeed(const List<Unit*>& list) const {
  return SumOverDivisions(list, [](const Division& d) { return d.supplyPerHour; });
}

float Country::GetFuelNeed(const List<Unit*>& list) const {
  return SumOverDivisions(list, [](const Division& d) { return d.fuelPerHour; });
}

uint32_t Country::GetSupplyCapital() const {
  const Province* p = GetProvince(capital);
  return p && p->controller == this ? capital : replacementCapital;
}

void Country::SetAlliance(CountryGroup* group) {
  alliance = group;
  for (uint8_t& a : allies) a = 0;
  if (!group) return;
  for (ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next)
    if (!n->deleted && n->value < static_cast<uint32_t>(kCountryCount)) allies[n->value] = 1;
}

uint32_t Country::GetAllianceIdValue() const { return alliance ? alliance->GetTypedId()->id : 0; }

bool Country::IsSameParentNation(uint32_t country) const {
  const Country* other = GetCountryByIndex(static_cast<int32_t>(country));
  if (!other) return false;
  const uint32_t mine = parent ? parent : GetIndex();
  const uint32_t theirs = other->parent ? other->parent : other->GetIndex();
  return mine == theirs;
}

float Country::AddVictoryPoints(float amount) { return victoryPoints += amount; }

float Country::SubtractVictoryPoints(float amount) { return victoryPoints -= amount; }

bool Country::HasAuthority(uint32_t, uint32_t) const { return IsAuthority(); }

std::string Country::GetShieldFile() const {
  return std::string("gfx\\map\\shields\\shield_") + GetCountryTagRecord(GetIndex()).tag + ".bmp";
}

// ---- What the divisions ask of their country.

DivisionModel* Country::GetUnitModel(int32_t type, int32_t modelNumber) const {
  return Globals::GetUnitTypeListEntry(type, modelNumber);
}

DivisionModel* Country::GetBrigadeModelRecord(int32_t brigadeType, int32_t modelNumber) const {
  // PENDING(technology): the best model the country may build; until then the newest.
  if (modelNumber == 65535) modelNumber = Globals::GetBrigadeTypeListCount(brigadeType) - 1;
  return Globals::GetBrigadeTypeListEntry(brigadeType, modelNumber);
}

float Country::GetCabinetOrgFactor() const { return cabinetPersonality[0] == 60 ? 0.9f : 1.0f; }

float Country::GetOrganisationRegainFactor() const {
  float factor = cabinetPersonality[6] == 36 ? 1.2f : 1.0f;
  if (cabinetPersonality[0] == 58)
    factor -= 0.05f;
  else if (cabinetPersonality[0] == 64)
    factor += 0.05f;
  return factor < 0.01f ? 0.01f : factor;
}
