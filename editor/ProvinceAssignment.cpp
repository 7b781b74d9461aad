/*
 * Keeps one record per land province of a world and fills it from the country objects of a
 * scenario. Initialize makes the records and has to run first, since a claim on an id without a
 * record is dropped. AddScenario then blanks them and hands each country to AddCountry, which
 * writes a tag only where a field is still empty. Access by province id goes through
 * IndexOfProvinceId, which remembers its last lookup; access by position goes straight to At.
 */
#include "ProvinceAssignment.h"

#include "Scenario.h"
#include "World.h"
#include "vcl/SysUtils.h"

namespace {

// Ten digits: ids of any size keep their order.
std::string Key(int id) { return vcl::Format("%010d", id); }

}  // namespace

void SAssignment::ClearCountry(const std::string& tag) {
  for (std::string* field : {&Owner, &Controller, &Capital})
    if (vcl::SameTextAscii(*field, tag)) field->clear();
}

TProvinceAssignment::TProvinceAssignment(vcl::TComponent* owner)
    : vcl::TComponent(owner), Provinces(new vcl::TStringList) {
  Provinces->Sorted = true;
  Provinces->Duplicates = vcl::dupIgnore;
}

TProvinceAssignment::~TProvinceAssignment() {
  Clear();
  delete Provinces;
}

void TProvinceAssignment::Clear() {
  for (int i = 0; i < Provinces->Count(); ++i) delete Provinces->GetObject(i);
  Provinces->Clear();
  // A remembered index would otherwise answer for records that are gone.
  lastId_ = lastIndex_ = -1;
}

int TProvinceAssignment::Initialize(const TWorld* world) {
  Clear();
  if (!world) return 0;
  // The IndexOf test comes before new because the list drops a duplicate key, which would leave
  // the new record without an owner.
  for (int p = 0; p < world->GetInt(1); ++p)
    if (world->IsLand(p) && Provinces->IndexOf(Key(p)) < 0) Provinces->AddObject(Key(p), new SAssignment(p));
  return GetInt();
}

void TProvinceAssignment::ResetAssignments() {
  for (int i = 0; i < GetInt(); ++i) At(i)->Reset();
}

void TProvinceAssignment::ClearCountry(const std::string& tag) {
  for (int i = 0; i < GetInt(); ++i) At(i)->ClearCountry(tag);
}

SAssignment* TProvinceAssignment::Claim(int id) { return At(IndexOfProvinceId(id)); }

void TProvinceAssignment::AddCountry(const TTxtObject* country, bool keep) {
  const std::string tag = country ? country->GetValue("tag", 0) : std::string();
  if (tag.empty()) return;
  // Without keep the country's earlier claims go first, so provinces it no longer lists become
  // free.
  if (!keep) ClearCountry(tag);
  const struct {
    const char* list;
    std::string SAssignment::*field;
  } claims[] = {{"ownedprovinces", &SAssignment::Owner}, {"controlledprovinces", &SAssignment::Controller}};
  for (const auto& claim : claims)
    if (const TTxtList* list = country->FindListKey(claim.list, 0))
      for (int i = 0; i < list->GetInt(0); ++i)
        if (SAssignment* a = Claim(vcl::StrToIntDef(list->GetString(i), 0)); a && (a->*claim.field).empty())
          a->*claim.field = tag;
  if (SAssignment* a = Claim(country->GetIntValue("capital")); a && a->Capital.empty()) a->Capital = tag;
}

void TProvinceAssignment::AddScenario(const TScenario* scenario) {
  if (!scenario) return;
  ResetAssignments();
  // The list also holds the scenario's global range, whose first item need not be a country, hence
  // the name test.
  for (int i = 0; i < scenario->GetInt(0); ++i)
    if (const TTxtObject* country = scenario->GetCountry(i); country && vcl::SameTextAscii(country->Name, "country"))
      AddCountry(country, true);
}

int TProvinceAssignment::IndexOfProvinceId(int id) {
  // A miss is remembered as well, as -1, so asking again costs no search.
  if (id != lastId_) {
    lastId_ = id;
    int at = 0;
    lastIndex_ = Provinces->Find(Key(id), at) ? at : -1;
  }
  return lastIndex_;
}

int TProvinceAssignment::GetProvId(int i) const {
  const SAssignment* a = At(i);
  return a ? a->ProvinceId : -1;
}

SAssignment* TProvinceAssignment::At(int i) const {
  return i >= 0 && i < Provinces->Count() ? static_cast<SAssignment*>(Provinces->GetObject(i)) : nullptr;
}

std::string TProvinceAssignment::Field(const SAssignment* a, int which) {
  if (!a) return std::string();
  return which == 0 ? a->Owner : which == 1 ? a->Controller : a->Capital;
}

void TProvinceAssignment::Put(SAssignment* a, int which, const std::string& tag) {
  if (!a) return;
  (which == 0 ? a->Owner : which == 1 ? a->Controller : a->Capital) = tag;
}
