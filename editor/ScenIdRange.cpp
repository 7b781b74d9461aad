/*
 * Hands out the ids of a scenario's objects and keeps a sorted list of those in use, one range per
 * country and one for the global data. Build walks the container object and feeds AddId, which
 * lists each id and widens the range's blocks to hold its type. NewId picks the lowest free id of
 * a slot's type, and Record writes it into object and list together. FirstBlock 0 means that no
 * block is claimed yet, and NewId returns -1 until AddId or AssignBlock sets one.
 */
#include "ScenIdRange.h"

#include <cstdint>
#include <set>

#include "UnitClasses.h"
#include "vcl/SysUtils.h"

namespace {

std::string IdKey(int type, int id) { return vcl::Format("%05d;%10d", type, id); }

bool KeyIs(const std::string& key, const char* name) { return vcl::SameTextAscii(key, name); }

bool IsAllianceKey(const std::string& key) {
  return KeyIs(key, "axis") || KeyIs(key, "allies") || KeyIs(key, "comintern") || KeyIs(key, "alliance");
}

bool IsUnitKey(const std::string& key) {
  return KeyIs(key, "landunit") || KeyIs(key, "navalunit") || KeyIs(key, "airunit");
}

bool IsDivisionEntryKey(const std::string& key) {
  return KeyIs(key, "division_development") || KeyIs(key, "brigade_development") || KeyIs(key, "landdivision") ||
         KeyIs(key, "airdivision") || KeyIs(key, "navaldivision");
}

// The objects of a country that carry ids, in document order, a unit before its divisions.
template <class Visit>
void ForCountryIdObjects(const TTxtObject* country, Visit visit) {
  for (int i = 0; i < country->GetInt(0); ++i) {
    TTxtObject* obj = country->GetItemObject(i);
    if (!obj) continue;
    const std::string key = country->GetItemKey(i);
    if (IsDivisionEntryKey(key)) {
      visit(obj);
    } else if (IsUnitKey(key)) {
      visit(obj);
      for (int k = 0; k < obj->GetInt(0); ++k)
        if (TTxtObject* division = obj->AsObjectKey(k, "division")) visit(division);
    }
  }
}

}  // namespace

uint8_t DetermineObjectType(const TTxtObject* object) {
  if (!object) return 6;
  // A known unit class, then a known brigade class, outranks the name of the object; the names are
  // asked only when neither gives a service.
  TModelService service = UnitClassService(object->GetValue("type", 0), true);
  if (service == msNone) service = BrigadeClassService(object->GetValue("extra", 0), true);
  switch (service) {
    case msArmy:
      return 3;
    case msAirForce:
      return 5;
    case msNavy:
      return 4;
    default:
      break;
  }
  const std::string& own = object->Name;
  if (KeyIs(own, "landdivision")) return 3;
  if (KeyIs(own, "airdivision")) return 5;
  if (KeyIs(own, "navaldivision")) return 4;
  const TTxtObject* node = KeyIs(own, "division") && object->GetParent() ? object->GetParent() : object;
  // A division takes its kind from the unit around it, three slots higher: inside a navalunit it
  // gets 3 + 1 = 4, while the unit itself gets 1.
  const uint8_t below = node == object ? 0 : 3;
  if (KeyIs(node->Name, "landunit")) return below + 0;
  if (KeyIs(node->Name, "navalunit")) return below + 1;
  if (KeyIs(node->Name, "airunit")) return below + 2;
  return 6;
}

int TreatySlot(const TTxtObject* treaty) {
  const std::string type = treaty ? treaty->GetValue("type", 0) : std::string();
  if (KeyIs(type, "non_aggression")) return 2;
  if (KeyIs(type, "trade")) return 3;
  return -1;
}

SScenIdRange::SScenIdRange(TTxtComponent* document) : Document(document) {
  if (Document && Document->FindObjectKey("globaldata")) {
    IsGlobal = true;
    FirstBlock = LastBlock = kGlobalBlock;
  }
  Build();
}

SScenIdRange::SScenIdRange(TTxtObject* country) : SScenIdRange(country, std::string()) {}

SScenIdRange::SScenIdRange(TTxtObject* country, const std::string& includeName)
    : Document(new TTxtComponent(nullptr)), IncludeName(includeName), ownsDocument_(true) {
  if (country) Document->GetRoot()->AddItem("country", country);
  Build();
}

SScenIdRange::~SScenIdRange() {
  delete Ids;
  if (ownsDocument_) delete Document;
}

TTxtObject* SScenIdRange::Container() const {
  if (!Document) return nullptr;
  return Document->FindObjectKey(IsGlobal ? "globalData" : "country");
}

void SScenIdRange::ClearSlots() {
  for (int s = 0; s < kSlots; ++s) MinId[s] = MaxId[s] = 0;
}

void SScenIdRange::Build() {
  if (!Ids) {
    Ids = new vcl::TStringList;
    Ids->Sorted = true;
    // Two objects with the same type and id must both stay listed.
    Ids->Duplicates = vcl::dupAccept;
  }
  Ids->Clear();
  ClearSlots();
  if (!IsGlobal) FirstBlock = LastBlock = 0;
  TTxtObject* container = Container();
  if (!container) return;
  if (IsGlobal) {
    for (int i = 0; i < container->GetInt(0); ++i) {
      TTxtObject* obj = container->GetItemObject(i);
      const std::string key = container->GetItemKey(i);
      if (obj && (IsAllianceKey(key) || KeyIs(key, "war") || KeyIs(key, "treaty"))) AddId(obj);
    }
    return;
  }
  ForCountryIdObjects(container, [this](TTxtObject* obj) { AddId(obj); });
}

void SScenIdRange::AddId(TTxtObject* object) {
  if (!object) return;
  const TTxtObject* idObject = object->FindObjectKey("id", 0);
  const int type = idObject ? idObject->GetIntValue("type") : 0;
  const int id = idObject ? idObject->GetIntValue("id") : 0;
  // A type below 1 lies in no block: it neither claims one nor counts in a slot.
  if (type >= 1) {
    // Type 5003 gives (5003 - 1) / 50 = block 100; with that as first block its slot is 5003 -
    // 5001 = 2.
    const int block = (type - 1) / kBlockSize;
    if (FirstBlock == 0) {
      FirstBlock = LastBlock = block;
    } else if (block < FirstBlock) {
      FirstBlock = block;
      // Slots are counted from the first block, so the minimum and maximum gathered so far belong
      // to other types once it moves down.
      ClearSlots();
    } else if (block > LastBlock) {
      LastBlock = block;
    }
    const int64_t slot = static_cast<int64_t>(type) - (static_cast<int64_t>(FirstBlock) * kBlockSize + 1);
    if (slot >= 0 && slot < kSlots) {
      const auto s = static_cast<size_t>(slot);
      if (MinId[s] == 0 || id < MinId[s]) MinId[s] = id;
      if (id > MaxId[s]) MaxId[s] = id;
    }
  }
  // An object without an id is listed too, as type 0 and id 0.
  Ids->AddObject(IdKey(type, id), object);
}

void SScenIdRange::Record(TTxtObject* object, int type, int id) {
  if (object) {
    TTxtObject* idObject = object->GetObjectKey("id");
    idObject->ReplaceValue("type", type);
    idObject->ReplaceValue("id", id);
  }
  Ids->AddObject(IdKey(type, id), object);
}

int SScenIdRange::NewId(int slot, TTxtObject* object) {
  if (FirstBlock == 0 || slot < 0 || slot >= kSlots) return -1;
  // A block past the last one an int can number has no types to hand out.
  const int64_t wideType = static_cast<int64_t>(FirstBlock) * kBlockSize + slot + 1;
  if (wideType > INT32_MAX) return -1;
  // Block 100 and slot 3 give type 100 * 50 + 3 + 1 = 5004, the reverse of the sum in AddId.
  const int type = static_cast<int>(wideType);
  int& maxId = MaxId[slot];
  int id = 1;
  if (maxId != 0) {
    // The ids of the type in use, from the keys that sort together under its prefix.
    const std::string prefix = vcl::Format("%05d;", type);
    std::set<int> used;
    int at = 0;
    // The prefix alone is never a key, so Find fails and leaves at on the first key that could
    // start with it.
    Ids->Find(prefix, at);
    for (; at < Ids->Count(); ++at) {
      const std::string& key = (*Ids)[at];
      if (key.compare(0, prefix.size(), prefix) != 0) break;
      used.insert(vcl::StrToIntDef(key.substr(prefix.size()), 0));
    }
    // The lowest free id from 1; it is at most one more than the ids in use, so it never
    // runs past the range of an int.
    for (const int taken : used) {
      // With 1, 2 and 4 in use, id climbs to 3 and the loop stops at 4; ids below 1 are passed
      // over. This needs the rising order in which the set supplies them.
      if (taken < id) continue;
      if (taken > id) break;
      ++id;
    }
    if (id > maxId) maxId = id;
  } else {
    MinId[slot] = maxId = 1;
  }
  Record(object, type, id);
  return id;
}

int SScenIdRange::NewIdFor(TTxtObject* object) { return NewId(DetermineObjectType(object), object); }

// Call this while the object still holds the id to be freed, because the key is built from it. The
// slot's maximum stays, but NewId reads the keys and so can hand the number out again.
void SScenIdRange::RemoveId(const TTxtObject* object) {
  if (!object) return;
  const TTxtObject* idObject = object->FindObjectKey("id", 0);
  const int type = idObject ? idObject->GetIntValue("type") : 0;
  const int id = idObject ? idObject->GetIntValue("id") : 0;
  const int at = Ids->IndexOf(IdKey(type, id));
  if (at >= 0) Ids->Delete(at);
}

// Needs a block: without one each NewId below returns -1, and the objects keep their old ids while
// the list is left empty. Numbers follow document order, starting again at 1 for each type.
void SScenIdRange::Regenerate() {
  TTxtObject* container = Container();
  if (!container) return;
  ClearSlots();
  Ids->Clear();
  if (!IsGlobal) {
    ForCountryIdObjects(container, [this](TTxtObject* obj) { NewIdFor(obj); });
    return;
  }
  for (int i = 0; i < container->GetInt(0); ++i) {
    TTxtObject* obj = container->GetItemObject(i);
    if (!obj) continue;
    const std::string key = container->GetItemKey(i);
    if (KeyIs(key, "treaty")) {
      if (TreatySlot(obj) >= 0) NewId(TreatySlot(obj), obj);
    } else if (IsAllianceKey(key)) {
      NewId(0, obj);
    } else if (KeyIs(key, "war")) {
      // In block 99 the first war gets type 4952 with id 1, its attackers id 2 and its defenders
      // id 3.
      NewId(1, obj);
      if (TTxtObject* side = obj->FindObjectKey("attackers", 0)) NewId(1, side);
      if (TTxtObject* side = obj->FindObjectKey("defenders", 0)) NewId(1, side);
    }
  }
}

// Keeps a block the range already has, unless checkOverlap is set and another range covers its
// first block; the global range does not give its block up. After such a move the objects still
// carry types of the old block until Regenerate runs.
void SScenIdRange::AssignBlock(const vcl::TStrings* ranges, bool checkOverlap) {
  auto rangeAt = [ranges](int i) { return static_cast<const SScenIdRange*>(ranges->GetObject(i)); };
  const int n = ranges ? ranges->Count() : 0;
  if (checkOverlap && !IsGlobal && FirstBlock != 0) {
    for (int i = 0; i < n; ++i) {
      const SScenIdRange* other = rangeAt(i);
      if (other && other != this && other->CoversBlock(FirstBlock)) {
        FirstBlock = LastBlock = 0;
        break;
      }
    }
  }
  if (FirstBlock != 0) return;
  int block = kFirstCountryBlock;
  // A jump can land in a block of a range already passed, so the list is walked until a whole pass
  // moves nothing. With ranges on 101 and then 100, the search goes from 100 to 101 to 102.
  for (bool moved = true; moved;) {
    moved = false;
    for (int i = 0; i < n; ++i) {
      const SScenIdRange* other = rangeAt(i);
      if (other && other->CoversBlock(block)) {
        block = other->LastBlock + 1;
        moved = true;
      }
    }
  }
  FirstBlock = LastBlock = block;
}

SScenIdRange* FindIdRange(const vcl::TStrings* ranges, const TTxtObject* object) {
  const TTxtComponent* owner = object ? object->GetOwner() : nullptr;
  if (!owner || !ranges) return nullptr;
  for (int i = 0; i < ranges->Count(); ++i) {
    auto* range = static_cast<SScenIdRange*>(ranges->GetObject(i));
    if (range && range->Document == owner) return range;
  }
  return nullptr;
}
