// Countries of a scenario: created, deleted with everything that names them, put in canonical
// order; the header's selectable and primary tags; building production modifiers.
#include <functional>

#include "Scenario.h"
#include "World.h"
#include "vcl/SysUtils.h"

namespace {

// Tags and keys are compared without regard to ASCII case, so "ger" and "GER" name the same
// country here.
bool Same(const std::string& a, const std::string& b) { return vcl::SameTextAscii(a, b); }

// Indexed directly by TBuilding, so the order must follow the enum: bdAntiAir is 2 and picks
// "flak". Callers check the range before they index.
const char* const kProdModKeys[] = {"infrastructure", "ic",        "flak",      "radar_station", "land_fort",
                                    "coastal_fort",   "air_base", "naval_base", "rocket_test",   "nuclear_reactor"};

// Moves items of an object to the front in a canonical order, from position p on.
class Placer {
 public:
  // The object is borrowed, not owned. One Placer serves a whole run of calls, since each call
  // places its items behind those already placed.
  explicit Placer(TTxtObject* object) : object_(object) {}
  using Test = std::function<bool(int)>;
  // Every item passing the test, in its present order.
  void All(const Test& test) {
    // Moving item i to the front part shifts only the items between p_ and i, so the loop can go
    // on at i + 1 without skipping one. With A B C D and a test that takes B and D, B moves to 0
    // and D to 1, giving B D A C.
    for (int i = p_; i < object_->GetInt(0); ++i)
      if (test(i)) Move(i);
  }
  // The first item passing the test.
  void First(const Test& test) {
    for (int i = p_; i < object_->GetInt(0); ++i)
      if (test(i)) {
        Move(i);
        return;
      }
  }
  // Only the first item with the key moves. Duplicates stay behind p_ and can still be taken by a
  // later pass.
  void Key(const char* key) {
    First([&](int i) { return Same(object_->GetItemKey(i), key); });
  }
  bool IsObject(int i) const { return object_->GetItemObject(i) != nullptr; }
  bool IsValue(int i) const { return object_->GetItemValue(i) != nullptr; }
  std::string KeyAt(int i) const { return object_->GetItemKey(i); }
  TTxtObject* ObjectAt(int i) const { return object_->GetItemObject(i); }

 private:
  void Move(int i) {
    // p_ advances even when the item already stands in its place, otherwise the next match would
    // be put in front of it.
    if (i != p_) object_->MoveItem(i, p_);
    ++p_;
  }
  TTxtObject* object_;
  int p_ = 0;
};

// Accepts a null object and gives null for a missing key or an item that is no list, so callers
// can pass GetHeader() unchecked. The type test must precede the cast.
TTxtList* ListItem(const TTxtObject* object, const std::string& key) {
  TTxtItem* item = object ? object->FindKey(key, 0) : nullptr;
  return item && item->GetType() == 1 ? static_cast<TTxtList*>(item) : nullptr;
}

}  // namespace

TTxtObject* TScenario::CountryAt(int i) const {
  const SScenIdRange* range = RangeAt(i);
  return range && !range->IsGlobal ? GetCountry(i) : nullptr;
}

bool TScenario::IsCountryTag(const std::string& tag) {
  if (tag.size() != 3) return false;
  // Explicit ranges keep the test independent of the locale. "GER" and "U01" pass; "GE" and "G-R"
  // fail.
  for (const char c : tag)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

int TScenario::CreateCountry(const std::string& tag) {
  if (!IsCountryTag(tag)) return -1;
  // An existing country is left as it is and its index returned, so a tag never gets a second
  // entry from here.
  const int existing = Countries->IndexOf(tag);
  if (existing >= 0) return existing;
  auto* country = new TTxtObject("country", nullptr, nullptr);
  country->AddValue("tag", tag, false);
  const struct {
    const char* key;
    int value;
  } values[] = {{"manpower", 50}, {"energy", 100}, {"metal", 50},    {"rare_materials", 25},
                {"oil", 50},      {"supplies", 200}, {"money", 100}};
  for (const auto& v : values) country->AddValue(v.key, v.value);
  TTxtObject* policy = country->GetItemObject(country->AddObject("policy"));
  for (const char* key : {"democratic", "political_left", "freedom", "free_market", "professional_army",
                          "defense_lobby", "interventionism"})
    policy->AddValue(key, 5);
  auto* range = new SScenIdRange(country);
  Countries->AddObject(tag, range);
  // LastTag may already hold this tag from before the country existed; LastCountry has to follow,
  // or it would not show the new object.
  if (tag == LastTag) LastCountry = range->Container();
  return 0;
}

// Returns the number of entries left in Countries, also when nothing was deleted. The country goes
// first, then the header tags, then what other countries, treaties and alliances say about it.
int TScenario::DeleteCountry(const std::string& tag) {
  // The global data's entry is no country.
  if (!IsCountryTag(tag)) return Countries->Count();
  const int at = Countries->IndexOf(tag);
  if (at < 0) return Countries->Count();
  delete Countries->GetObject(at);
  Countries->Delete(at);
  // Also under another spelling of the tag: the cache would point at the freed country.
  if (Same(tag, LastTag)) {
    LastTag.clear();
    LastCountry = nullptr;
  }

  if (TTxtObject* header = GetHeader()) {
    if (TTxtList* selectable = ListItem(header, "selectable")) selectable->DeleteValue(tag, true);
    header->DeleteKey(tag, 0);
  }
  for (int i = 0; i < Countries->Count(); ++i) {
    // Null for the global data's entry, which is skipped. The loops below run backwards because
    // deleting an item shifts those after it.
    TTxtObject* country = CountryAt(i);
    if (!country) continue;
    for (const char* key : {"puppet", "control", "regular_id"})
      for (int k = country->GetInt(0) - 1; k >= 0; --k)
        if (const TTxtValue* value = country->AsValueKey(k, key); value && Same(value->Value, tag))
          country->DeleteItem(k);
    if (TTxtObject* diplomacy = country->FindObjectKey("diplomacy", 0))
      for (int k = diplomacy->GetInt(0) - 1; k >= 0; --k)
        if (const TTxtObject* relation = diplomacy->AsObjectKey(k, "relation");
            relation && Same(relation->GetValue("tag", 0), tag))
          diplomacy->DeleteItem(k);
  }
  // The treaties' ids stay recorded, so they are not handed out again before a renumbering.
  for (vcl::TStringList* list : {Pacts, Trades})
    for (int i = list->Count() - 1; i >= 0; --i) {
      auto* treaty = static_cast<TTxtObject*>(list->GetObject(i));
      // Being either of the two parties is enough for the treaty to go.
      if (!treaty || !(Same(treaty->GetValue("country", 0), tag) || Same(treaty->GetValue("country", 1), tag)))
        continue;
      // The index entry goes before the node, so the list never holds a pointer to a destroyed
      // treaty.
      list->Delete(i);
      DestroyNode(treaty);
    }
  for (int i = Alliances->Count() - 1; i >= 0; --i) {
    TTxtObject* alliance = GetAlliance(i);
    TTxtList* members = alliance ? alliance->FindListKey("participant", 0) : nullptr;
    if (!members) continue;
    if (members->DeleteValue(tag, true) > 0) continue;
    // The id has to be released while the alliance still exists, because RemoveId is given the
    // object itself.
    if (GetGlobalData())
      if (SScenIdRange* range = GlobalRange()) range->RemoveId(alliance);
    Alliances->PutObject(i, nullptr);
    DestroyNode(alliance);
    // Entries 0 to 2 keep their position with a null object, so later indexes do not depend on
    // whether those alliances exist. From 3 on the entry itself goes.
    if (i >= 3) Alliances->Delete(i);
  }
  return Countries->Count();
}

// ---------------------------------------------------------------- canonical order

int TScenario::ResequenceCountry(TTxtObject* country) {
  // Null means every country. The nested call always passes an object, so the recursion is one
  // level deep.
  if (!country) {
    for (int i = 0; i < Countries->Count(); ++i)
      if (TTxtObject* each = CountryAt(i)) ResequenceCountry(each);
    return 0;
  }
  // The order of the calls below is the resulting order of the items. What no pass takes ends up
  // last, in its former order.
  Placer place(country);
  place.Key("tag");
  place.All([&](int i) { return place.IsValue(i); });
  for (const char* key : {"free", "building_prod_mod", "convoy_prod_mod", "policy", "diplomacy"}) place.Key(key);
  place.All([&](int i) { return place.IsObject(i) && Same(place.KeyAt(i), "spyinfo"); });
  for (const char* key : {"nationalprovinces", "ownedprovinces", "controlledprovinces", "techapps", "blueprints",
                          "deactivated", "inventions", "upgrade", "modifiers"})
    place.Key(key);
  // Takes everything left that is no object, together with the objects of type 6; the next loop
  // then groups types 0, 1 and 2.
  place.All([&](int i) { return !place.IsObject(i) || DetermineObjectType(place.ObjectAt(i)) == 6; });
  for (int type = 0; type <= 2; ++type)
    place.All([&](int i) { return place.IsObject(i) && DetermineObjectType(place.ObjectAt(i)) == type; });
  return 0;
}

int TScenario::ResequenceGlobals() {
  TTxtObject* global = GetGlobalData();
  if (!global) return 0;
  Placer place(global);
  place.All([&](int i) { return place.IsValue(i); });
  for (const char* key : {"startdate", "enddate", "rules", "flags", "axis", "allies", "comintern"}) place.Key(key);
  for (const char* key : {"alliance", "war"})
    place.All([&](int i) { return place.IsObject(i) && Same(place.KeyAt(i), key); });
  // One pass per slot puts all treaties of slot 2 before those of slot 3, each group in its former
  // order.
  for (const int slot : {2, 3})
    place.All([&](int i) {
      return place.IsObject(i) && Same(place.KeyAt(i), "treaty") && TreatySlot(place.ObjectAt(i)) == slot;
    });
  place.Key("weather");
  return 0;
}

// ---------------------------------------------------------------- header tags

bool TScenario::IsTagSelectable(const std::string& tag) const {
  const TTxtList* list = ListItem(GetHeader(), "selectable");
  for (int i = 0; list && i < list->GetInt(0); ++i)
    if (Same(list->GetString(i), tag)) return true;
  return false;
}

int TScenario::UpdateSelectables(const std::string& tag, bool selectable) {
  TTxtObject* header = GetHeader();
  if (!header) return 0;
  TTxtList* list = ListItem(header, "selectable");
  if (selectable) {
    if (!list) list = header->GetListKey("selectable");
    // The check ignores case, so a tag already listed in another spelling is not added twice.
    if (!IsTagSelectable(tag)) list->AddValue(tag, false, true);
  } else if (list) {
    list->DeleteValue(tag, true);
  }
  return list ? list->GetInt(0) : 0;
}

int TScenario::SelectedTags() const {
  const TTxtList* list = ListItem(GetHeader(), "selectable");
  return list ? list->GetInt(0) : 0;
}

// A tag is primary when the header has a list under that key; what the list contains does not
// matter.
bool TScenario::IsTagPrimary(const std::string& tag) const { return ListItem(GetHeader(), tag) != nullptr; }

int TScenario::UpdatePrimaries(const std::string& tag, bool primary) {
  TTxtObject* header = GetHeader();
  if (!header || tag.empty()) return 0;
  // The key alone makes or unmakes a primary tag, and an existing list is kept with its contents.
  if (!primary) header->DeleteKey(tag, 0);
  else if (!IsTagPrimary(tag)) header->GetListKey(tag);
  return 0;
}

// With a world, its tags are looked up one by one. Without one, every header key of three
// characters counts, whatever kind of item it holds.
int TScenario::PrimaryTags(const TWorld* world) const {
  const TTxtObject* header = GetHeader();
  if (!header) return 0;
  int n = 0;
  if (world) {
    for (int i = 0; i < world->GetInt(0); ++i)
      if (IsTagPrimary(world->GetTag(i))) ++n;
  } else {
    for (int i = 0; i < header->GetInt(0); ++i)
      if (header->GetItemKey(i).size() == 3) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- production modifiers

int TScenario::BuildingProdEff(int building, const TTxtObject* country) const {
  if (!country) country = LastCountry;
  // 100 stands for an unchanged 1.00 and is also the answer without a country or for a building
  // out of range.
  if (!country || building < bdInfra || building > bdNuclearReactor) return 100;
  const TTxtObject* mods = country->FindObjectKey("building_prod_mod", 0);
  const int value = mods ? mods->GetFpIntValue(kProdModKeys[building], 2) : 0;
  return value != 0 ? value : 100;
}

int TScenario::UpdateBuildingProdEff(int value, int building, TTxtObject* country) {
  if (!country) country = LastCountry;
  if (!country || building < bdInfra || building > bdNuclearReactor) return 100;
  const char* key = kProdModKeys[building];
  // 100 is the default on reading, so it is stored by removing the key, and the block goes too
  // once it is empty. A value of 120 is instead written with two decimals, as 1.2.
  if (value == 100) {
    if (TTxtObject* mods = country->FindObjectKey("building_prod_mod", 0)) {
      mods->DeleteKey(key, -1);
      if (mods->GetInt(0) == 0) DestroyNode(mods);
    }
  } else {
    country->GetObjectKey("building_prod_mod")->ReplaceValue(key, value, 2);
  }
  return value;
}
