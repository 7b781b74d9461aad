// Diplomacy of a scenario: relations, access and spies in the countries; pacts, trade deals
// and alliances in the global data, kept in step with their indexes and the global ids.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "EditorDates.h"
#include "Scenario.h"
#include "vcl/SysUtils.h"

namespace {

// Reads and edits how countries stand to each other. Relations, military access and spy entries
// are looked up inside a country's own object, and their two-tag overloads resolve the first
// country and pass on to the overload taking an object. Treaties and alliances live in the global
// data, while the lists Pacts, Trades and Alliances point at the same objects. Creation therefore
// adds the object and any id before the list entry, and removal takes out the entry and id before
// the object is destroyed. The first three alliance slots are fixed: emptied, they stay in the
// list with a null object.
bool Same(const std::string& a, const std::string& b) { return vcl::SameTextAscii(a, b); }

// A treaty names its two parties as two "country" values, so both occurrences have to be compared.
bool TreatyInvolves(const TTxtObject* treaty, const std::string& tag) {
  return treaty && (Same(treaty->GetValue("country", 0), tag) || Same(treaty->GetValue("country", 1), tag));
}

}  // namespace

// ---------------------------------------------------------------- dates

int TScenario::CalcDays(const TTxtObject* date) const {
  // The scenario's start date sits in the global data; without it there is no day zero and the
  // result is -1.
  const TTxtObject* global = GetGlobalData();
  if (!global) return -1;
  // The :: picks the free function; the plain name would find the member overloads and not reach
  // it.
  return ::CalcDays(global->FindObjectKey("startdate", 0), date);
}

int TScenario::CalcDays(const TTxtObject* object, const char* key) const {
  if (!object || !GetGlobalData()) return -1;
  // A null or empty key falls back to "date", as in the OffsetDate and SetDate overloads that take
  // a key.
  return CalcDays(object->FindObjectKey(key && *key ? key : "date", 0));
}

int TScenario::CalcDays(int day, int month, int year) const {
  const TTxtObject* global = GetGlobalData();
  if (!global) return -1;
  // Each date is cut to whole days before the subtraction, so the hour of the start date does not
  // shift the count. Start hour 50 and date hour 72 give 3 - 2 = 1, where (72 - 50) / 24 would
  // give 0.
  return DateToInt(day, month, year, 0) / 24 - DateToInt(global->FindObjectKey("startdate", 0)) / 24;
}

TTxtObject* TScenario::OffsetDate(int days, TTxtObject* target, bool inHours) const {
  const TTxtObject* global = GetGlobalData();
  if (!global) return target;
  // Counts from the scenario's start date and not from what target held before; 0 days gives the
  // start date itself.
  return ::OffsetDate(global->FindObjectKey("startdate", 0), days, target, inHours);
}

TTxtObject* TScenario::OffsetDate(TTxtObject* object, int days, const char* key, bool inHours) const {
  if (!object) return nullptr;
  return OffsetDate(days, object->GetObjectKey(key && *key ? key : "date"), inHours);
}

TTxtObject* TScenario::SetDate(TTxtObject* object, int day, int month, int year, const char* key) {
  if (!object) return nullptr;
  return ::SetDate(day, month, year, object->GetObjectKey(key && *key ? key : "date"));
}

// ---------------------------------------------------------------- relations

TTxtObject* TScenario::FindRelation(const TTxtObject* country, const std::string& tag) const {
  const TTxtObject* diplomacy = country ? country->FindObjectKey("diplomacy", 0) : nullptr;
  if (!diplomacy) return nullptr;
  for (int i = 0; i < diplomacy->GetInt(0); ++i) {
    TTxtObject* relation = diplomacy->AsObjectKey(i, "relation");
    if (relation && Same(relation->GetValue("tag", 0), tag)) return relation;
  }
  return nullptr;
}

TTxtObject* TScenario::FindRelation(const std::string& tagA, const std::string& tagB) {
  return FindRelation(FindCountryTag(tagA), tagB);
}

TTxtObject* TScenario::GetRelation(TTxtObject* country, const std::string& tag) {
  if (TTxtObject* relation = FindRelation(country, tag)) return relation;
  TTxtObject* diplomacy = country ? country->FindObjectKey("diplomacy", 0) : nullptr;
  // A missing relation can be added, but a missing diplomacy object is not made up, so callers
  // must still expect null.
  if (!diplomacy) return nullptr;
  TTxtObject* relation = diplomacy->GetItemObject(diplomacy->AddObject("relation"));
  relation->AddValue("tag", tag, false);
  return relation;
}

TTxtObject* TScenario::GetRelation(const std::string& tagA, const std::string& tagB) {
  return GetRelation(FindCountryTag(tagA), tagB);
}

bool TScenario::HasMilitaryAccess(const TTxtObject* country, const std::string& tag) const {
  const TTxtObject* relation = FindRelation(country, tag);
  return relation && Same(relation->GetValue("access", 0), "yes");
}

bool TScenario::HasMilitaryAccess(const std::string& tagA, const std::string& tagB) {
  return HasMilitaryAccess(FindCountryTag(tagA), tagB);
}

// Builds the provinces controlled by the countries whose relation in this country's diplomacy has
// access set to yes. The caller owns the returned list and must delete it; null stands for no
// provinces as well as for no diplomacy.
vcl::TStringList* TScenario::GetMilitaryAccessProvinces(TTxtObject* country) {
  const TTxtObject* diplomacy = country ? country->FindObjectKey("diplomacy", 0) : nullptr;
  if (!diplomacy) return nullptr;
  auto list = std::make_unique<vcl::TStringList>();
  // dupIgnore takes effect only on a sorted list, so Sorted is needed for a province named twice
  // to be kept once.
  list->Sorted = true;
  list->Duplicates = vcl::dupIgnore;
  // FindCountryTag moves the last-country cache; collect the tags first.
  vcl::TStringList tags;
  for (int i = 0; i < diplomacy->GetInt(0); ++i) {
    const TTxtObject* relation = diplomacy->AsObjectKey(i, "relation");
    if (relation && Same(relation->GetValue("access", 0), "yes")) tags.Add(relation->GetValue("tag", 0));
  }
  for (int i = 0; i < tags.Count(); ++i) {
    const TTxtObject* other = FindCountryTag(tags[i]);
    // Tags that resolve to no country are passed over, and so is a relation of the country with
    // itself.
    if (!other || other == country) continue;
    if (const TTxtList* provinces = other->FindListKey("controlledprovinces", 0))
      for (int k = 0; k < provinces->GetInt(0); ++k) list->Add(provinces->GetString(k));
  }
  // An empty list is freed by the unique_ptr here; past this line release hands ownership to the
  // caller.
  if (list->Count() == 0) return nullptr;
  return list.release();
}

int TScenario::GetSpies(const TTxtObject* country, const std::string& tag) const {
  if (!country) return 0;
  for (int i = 0; i < country->GetInt(0); ++i) {
    const TTxtObject* info = country->AsObjectKey(i, "spyinfo");
    if (info && Same(info->GetValue("country", 0), tag)) return info->GetIntValue("numberofspies");
  }
  return 0;
}

int TScenario::GetSpies(const std::string& tagA, const std::string& tagB) {
  return GetSpies(FindCountryTag(tagA), tagB);
}

// Stores a spy count in the country itself, not in its diplomacy, and returns the count after
// negatives are raised to 0. Zero is held as the absence of an entry, which GetSpies reads back as
// 0.
int TScenario::SetSpies(TTxtObject* country, const std::string& tag, int n) {
  if (!country) return 0;
  if (n < 0) n = 0;
  for (int i = 0; i < country->GetInt(0); ++i) {
    TTxtObject* info = country->AsObjectKey(i, "spyinfo");
    if (!info || !Same(info->GetValue("country", 0), tag)) continue;
    // Deleting shifts the items behind i, which does no harm because the method returns straight
    // after.
    if (n == 0) country->DeleteItem(i);
    else info->ReplaceValue("NumberOfSpies", n);
    return n;
  }
  if (n != 0) {
    TTxtObject* info = country->GetItemObject(country->AddObject("SpyInfo"));
    info->AddValue("country", tag, true);
    info->AddValue("NumberOfSpies", n);
  }
  return n;
}

int TScenario::SetSpies(const std::string& tagA, const std::string& tagB, int n) {
  return SetSpies(FindCountryTag(tagA), tagB, n);
}

// The search runs from the other side: it looks for the first country whose "puppet" value names
// tag and returns that country's tag, or an empty string when there is none. An empty tag is
// turned away first, since it would match a country with an empty value.
std::string TScenario::FindPuppetMasterTag(const std::string& tag) const {
  if (tag.empty()) return std::string();
  for (int i = 0; i < Countries->Count(); ++i) {
    const TTxtObject* country = CountryAt(i);
    if (country && Same(country->GetValue("puppet", 0), tag)) return GetTag(i);
  }
  return std::string();
}

// Works as FindPuppetMasterTag does, with the "control" value in place of "puppet".
std::string TScenario::FindControllerTag(const std::string& tag) const {
  if (tag.empty()) return std::string();
  for (int i = 0; i < Countries->Count(); ++i) {
    const TTxtObject* country = CountryAt(i);
    if (country && Same(country->GetValue("control", 0), tag)) return GetTag(i);
  }
  return std::string();
}

// ---------------------------------------------------------------- treaties

void TScenario::DestroyNode(TTxtObject* object) {
  if (!object) return;
  // A node that has a parent must go through it, so that the parent's items do not keep a pointer
  // to a deleted object. Pointers to the node are invalid afterwards, so list entries have to be
  // cleared first.
  if (TTxtObject* parent = object->GetParent()) parent->DeleteItem(object);
  else delete object;
}

SScenIdRange* TScenario::GlobalRange() const {
  const TTxtObject* global = GetGlobalData();
  return global ? FindIdRange(Countries, global) : nullptr;
}

// Removes one entry of Pacts or Trades together with its treaty. Later entries move down by one,
// which is why the deleting loops run from the end.
void TScenario::DropTreaty(vcl::TStringList* list, int i, bool withId) {
  auto* treaty = static_cast<TTxtObject*>(list->GetObject(i));
  list->Delete(i);
  // The id is given back while the treaty still exists, because RemoveId is handed the object
  // itself.
  if (withId)
    if (SScenIdRange* range = GlobalRange()) range->RemoveId(treaty);
  DestroyNode(treaty);
}

// Makes the treaty in the global data but does not index it; the caller must add it to Pacts or
// Trades. The global data is used unchecked, so callers test for it first. The slot selects the id
// and also the type: 2 gives non_aggression, other values give trade.
TTxtObject* TScenario::NewTreaty(int slot, const std::string& tagA, const std::string& tagB) {
  TTxtObject* global = GetGlobalData();
  TTxtObject* treaty = global->GetItemObject(global->AddObject("treaty"));
  if (SScenIdRange* range = GlobalRange()) {
    treaty->AddObject("id");
    range->NewId(slot, treaty);
  }
  treaty->AddValue("type", slot == 2 ? "non_aggression" : "trade", false);
  // The order of the two countries matters: AggregateTrades takes the sign of a deal from it.
  treaty->AddValue("country", tagA, true);
  treaty->AddValue("country", tagB, true);
  OffsetDate(0, treaty->GetObjectKey("startdate"), false);
  // Both dates count from the scenario's start, so the treaty begins on day 0 and runs for
  // GetInt(5) days.
  OffsetDate(GetInt(5), treaty->GetObjectKey("expirydate"), false);
  return treaty;
}

TTxtObject* TScenario::FindPact(const std::string& tagA, const std::string& tagB) const {
  int at = 0;
  return Pacts->Find(TreatyPairKey(tagA, tagB), at) ? GetTreaty(at) : nullptr;
}

// Keeps one pact per pair: when the key is already there, its index is returned and no second
// treaty is made. The result is -1 when a new pact would need global data that is absent.
int TScenario::AddPact(const std::string& tagA, const std::string& tagB) {
  const std::string key = TreatyPairKey(tagA, tagB);
  int at = 0;
  if (Pacts->Find(key, at)) return at;
  if (!GetGlobalData()) return -1;
  return Pacts->AddObject(key, NewTreaty(2, tagA, tagB));
}

// Returns how many pacts remain in the whole list, not how many were removed; the trade deletions
// below do the same.
int TScenario::DeletePact(const std::string& tagA, const std::string& tagB) {
  const std::string key = TreatyPairKey(tagA, tagB);
  const bool withId = GetGlobalData() != nullptr;
  for (int i = Pacts->Count() - 1; i >= 0; --i)
    if ((*Pacts)[i] == key) DropTreaty(Pacts, i, withId);
  return Pacts->Count();
}

int TScenario::CountTradeDeals(const std::string& tagA, const std::string& tagB) const {
  const std::string key = TreatyPairKey(tagA, tagB);
  int n = 0;
  for (int i = 0; i < Trades->Count(); ++i)
    if ((*Trades)[i] == key) ++n;
  return n;
}

// Unlike pacts, a pair may hold several deals, so there is no check for an existing key.
int TScenario::AddTradeDeal(const std::string& tagA, const std::string& tagB) {
  if (!GetGlobalData()) return -1;
  TTxtObject* treaty = NewTreaty(3, tagA, tagB);
  Trades->AddObject(TreatyPairKey(tagA, tagB), treaty);
  // Deals of one pair share a key, so the new one is found by its pointer and not by its text.
  return Trades->IndexOfObject(treaty);
}

// A negative n deletes every deal of the pair; otherwise n picks one deal, counted from 0, and an
// n past the last deletes nothing.
int TScenario::DeleteTradeDeal(const std::string& tagA, const std::string& tagB, int n) {
  const std::string key = TreatyPairKey(tagA, tagB);
  const bool withId = GetGlobalData() != nullptr;
  if (n < 0) {
    for (int i = Trades->Count() - 1; i >= 0; --i)
      if ((*Trades)[i] == key) DropTreaty(Trades, i, withId);
    return Trades->Count();
  }
  // The sorted index puts a pair's newest deal first; n counts the deals in the order they
  // stand in the global data, which is the order they were made in.
  std::vector<std::pair<int, int>> deals;  // position in the global data, index entry
  const TTxtObject* global = GetGlobalData();
  for (int i = 0; i < Trades->Count(); ++i)
    if ((*Trades)[i] == key) deals.emplace_back(global ? global->IndexOfItem(GetTrade(i)) : i, i);
  // Sorting the pairs puts the lowest global position first. With index entries 4 and 5 at global
  // positions 12 and 9, the order becomes (9, 5), (12, 4), so n = 0 deletes entry 5.
  std::stable_sort(deals.begin(), deals.end());
  if (n < static_cast<int>(deals.size())) DropTreaty(Trades, deals[n].second, withId);
  return Trades->Count();
}

int TScenario::DeleteTradeDeal(const TTxtObject* treaty) {
  const bool withId = GetGlobalData() != nullptr;
  for (int i = Trades->Count() - 1; i >= 0; --i)
    if (Trades->GetObject(i) == treaty) DropTreaty(Trades, i, withId);
  return Trades->Count();
}

int TScenario::DeleteTradeDeals(const std::string& tag) {
  const bool withId = GetGlobalData() != nullptr;
  for (int i = Trades->Count() - 1; i >= 0; --i)
    if (TreatyInvolves(GetTrade(i), tag)) DropTreaty(Trades, i, withId);
  return Trades->Count();
}

// Adds the tag's deals onto the totals passed in and returns how many deals it takes part in. The
// totals are not reset, so the caller must set them before the first call.
int TScenario::AggregateTrades(const std::string& tag, int& energy, int& metal, int& oil, int& rareMaterials,
                               int& supplies, int& money) const {
  int count = 0;
  for (int i = 0; i < Trades->Count(); ++i) {
    const TTxtObject* treaty = GetTrade(i);
    if (!treaty) continue;
    // Amounts count as they stand for the first country and reversed for the second: energy 50
    // adds 50 for the first and takes 50 from the second.
    int sign = 0;
    if (Same(treaty->GetValue("country", 0), tag)) sign = 1;
    else if (Same(treaty->GetValue("country", 1), tag)) sign = -1;
    if (sign == 0) continue;
    ++count;
    // The references bind each key to the caller's own variable, so the loop below writes straight
    // into the output parameters.
    const struct {
      const char* key;
      int& total;
    } amounts[] = {{"energy", energy},   {"metal", metal},       {"oil", oil},
                   {"rare_materials", rareMaterials}, {"supplies", supplies}, {"money", money}};
    for (const auto& amount : amounts) amount.total += sign * treaty->GetFpIntValue(amount.key, 1);
  }
  return count;
}

// ---------------------------------------------------------------- alliances

int TScenario::IndexOfAlliance(const TTxtObject* alliance) const {
  // Emptied fixed slots hold a null object, so searching for null would find one of them; it is
  // answered with -1 instead.
  return alliance ? Alliances->IndexOfObject(alliance) : -1;
}

int TScenario::IndexOfAlliance(const std::string& tag) const {
  for (int i = 0; i < Alliances->Count(); ++i) {
    const TTxtObject* alliance = GetAlliance(i);
    const TTxtList* members = alliance ? alliance->FindListKey("participant", 0) : nullptr;
    if (!members) continue;
    for (int k = 0; k < members->GetInt(0); ++k)
      if (members->GetString(k) == tag) return i;
  }
  return -1;
}

// The leader is the first entry of the participant list, so the order of members carries meaning.
bool TScenario::IsAllianceLeader(const TTxtObject* alliance, const std::string& tag) {
  const TTxtList* members = alliance ? alliance->FindListKey("participant", 0) : nullptr;
  return members && members->GetInt(0) > 0 && Same(members->GetString(0), tag);
}

int TScenario::AddAlliance() {
  TTxtObject* global = GetGlobalData();
  if (!global) return -1;
  TTxtObject* alliance = global->GetItemObject(global->AddObject("alliance"));
  if (SScenIdRange* range = GlobalRange()) {
    alliance->AddObject("id");
    range->NewId(0, alliance);
  }
  return Alliances->AddObject("alliance", alliance);
}

// Deletes the alliance's object and id. An alliance from slot 3 on loses its list entry too, while
// slots 0 to 2 stay so that the indexes of the fixed blocs do not move.
int TScenario::DeleteAlliance(const TTxtObject* alliance) {
  if (!alliance) return Alliances->Count();
  const bool withId = GetGlobalData() != nullptr;
  for (int i = Alliances->Count() - 1; i >= 0; --i) {
    if (Alliances->GetObject(i) != alliance) continue;
    auto* object = static_cast<TTxtObject*>(Alliances->GetObject(i));
    if (withId)
      if (SScenIdRange* range = GlobalRange()) range->RemoveId(object);
    // The pointer is cleared before the object goes, so the list does not hold a destroyed
    // alliance. AddAllianceMember reads the null as a slot to fill again.
    Alliances->PutObject(i, nullptr);
    DestroyNode(object);
    if (i >= 3) Alliances->Delete(i);
  }
  return Alliances->Count();
}

// Empties an alliance without moving list entries: a fixed bloc loses its object and id, while one
// from slot 3 on keeps both and loses just its participants.
int TScenario::ClearAlliance(const TTxtObject* alliance) {
  if (!alliance) return Alliances->Count();
  for (int i = 0; i < Alliances->Count(); ++i) {
    if (Alliances->GetObject(i) != alliance) continue;
    auto* object = static_cast<TTxtObject*>(Alliances->GetObject(i));
    if (i < 3) {
      if (SScenIdRange* range = GlobalRange()) range->RemoveId(object);
      Alliances->PutObject(i, nullptr);
      DestroyNode(object);
    } else {
      object->DeleteKey("participant", -1);
    }
  }
  return Alliances->Count();
}

// Returns the member count after the addition, or 0 when the index is out of range or an empty
// slot cannot be filled for lack of global data.
int TScenario::AddAllianceMember(int index, const std::string& tag) {
  if (index < 0 || index >= Alliances->Count()) return 0;
  TTxtObject* alliance = GetAlliance(index);
  if (!alliance) {
    TTxtObject* global = GetGlobalData();
    if (!global) return 0;
    // A fixed bloc made again keeps its own key: under "alliance" it would load as a local one.
    alliance = global->GetItemObject(global->AddObject(index < 3 ? Alliances->Get(index) : std::string("alliance")));
    if (SScenIdRange* range = GlobalRange()) {
      alliance->AddObject("id");
      range->NewId(0, alliance);
    }
    // From here the slot points at the new object, so the next member added to this bloc joins it
    // and does not create another.
    Alliances->PutObject(index, alliance);
  }
  TTxtList* members = alliance->FindListKey("participant", 0);
  if (!members) members = alliance->GetListKey("participant");
  members->AddValue(tag, false, false);
  return members->GetInt(0);
}

// Returns the members left. The alliance itself stays even at 0; removing it is up to
// DeleteAlliance.
int TScenario::DeleteAllianceMember(const TTxtObject* alliance, const std::string& tag) {
  const int at = IndexOfAlliance(alliance);
  if (at < 0) return 0;
  TTxtList* members = GetAlliance(at)->FindListKey("participant", 0);
  if (!members) return 0;
  members->DeleteValue(tag, true);
  return members->GetInt(0);
}
