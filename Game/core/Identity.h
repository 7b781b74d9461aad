#pragma once
// Object identities: the id generator, the two id registries and the three identity bases
// from which game classes derive. Which base a class uses decides in which registry it is
// found and through which virtual slot events reach it.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/TypedId.h"

class CKQEvent;

// Fixed ids of the session-wide receivers.
inline constexpr TypedId kGameReceiverId{2, 1};
inline constexpr TypedId kAllServersId{2, 0xFFFFFFFF};
inline constexpr TypedId kCombatServerId{2, 2};
inline constexpr TypedId kUnitServerId{2, 3};
inline constexpr TypedId kRandomLeaderReceiverId{2, 5};
inline constexpr TypedId kEconomyReceiverId{2, 6};
inline constexpr TypedId kScriptedEventReceiverId{2, 7};
inline constexpr TypedId kDiplomacyReceiverId{2, 9};
inline constexpr TypedId kRequestReceiverId{2, 10};
inline constexpr TypedId kSessionReceiverId{8, 1};

// Types whose IdentifiedObjects are kept in the receiver registry. The compare is unsigned,
// so the removed type and the broadcast type count as registrable.
constexpr bool IsRegistrableIdType(uint16_t type) {
  return type == 6 || type == 7 || type == 17 || type >= kFirstRuntimeIdType;
}

// The last stamp given to a registry's state (see IdRegistry::GetStamp).
inline uint64_t g_lastRegistryStamp = 0;

// An open-addressed table of objects keyed by their current TypedId: each slot holds the id
// (as one number) beside the object, so a lookup reads one or two lines of the table and none
// of the objects. Each entry keeps the id it was entered under, so an object's id changes only
// through its base's SetId.
template <class T>
class IdRegistry {
 public:
  static constexpr uint32_t kInitialSlots = 8192;

  IdRegistry() : slots(new Slot[kInitialSlots]()), mask(kInitialSlots - 1), shift(64 - 13) {
    std::fill(std::begin(typeStamps), std::end(typeStamps), stamp);
  }
  ~IdRegistry() { delete[] slots; }
  IdRegistry(const IdRegistry&) = delete;
  IdRegistry& operator=(const IdRegistry&) = delete;

  // The id as one number: every id its own.
  static uint64_t Key(const TypedId& id) { return (static_cast<uint64_t>(id.type) << 32) | id.id; }
  // Where a lookup of the id starts; the ids that start at one slot lie in one run behind it.
  uint32_t HomeSlot(const TypedId& id) const { return Home(Key(id)); }
  uint32_t GetSlotCount() const { return mask + 1; }

  // Newest first: duplicates are not refused here, a newer entry hides an older one. The run
  // keeps an id's entries newest first: the new one takes the first entry's place, which
  // moves on to the next, and so on to the first free slot.
  void Insert(T* object) {
    if (2 * (count + 1) > mask + 1) Grow();
    const uint64_t key = Key(*object->GetTypedId());
    Slot carried{key, object};
    for (uint32_t at = Home(key);; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      if (!slot.object) {
        slot = carried;
        break;
      }
      if (slot.key == key) std::swap(slot, carried);
    }
    ++count;
    ++typeCounts[object->GetTypedId()->type % kTypeCountSlots];
    Touch(object->GetTypedId()->type);
  }

  // False when the registry holds no entry of the type (types may share a count).
  bool MayHoldType(uint16_t type) const { return typeCounts[type % kTypeCountSlots] != 0; }

  T* Find(const TypedId& id) const {
    // Ids of a type the registry holds none of (the agents' ids in the object registry, asked
    // first for every event to an agent) are answered without reading the table.
    if (!MayHoldType(id.type)) return nullptr;
    const uint64_t key = Key(id);
    for (uint32_t at = Home(key);; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (!slot.object) return nullptr;
      if (slot.key == key) return slot.object;
    }
  }

  // Takes out the first entry whose object has this id (the newest).
  bool Remove(const TypedId& id) { return RemoveIf(id, nullptr); }

  // Takes out the entry of this very object. An object leaving the registry must take out
  // its own entry: with a duplicate id the first match may belong to another object, and
  // removing that one would leave an entry behind that points at a destroyed object.
  bool RemoveObject(const T* object) { return RemoveIf(*object->GetTypedId(), object); }

  void Clear() {
    std::fill(slots, slots + mask + 1, Slot{});
    count = 0;
    std::fill(std::begin(typeCounts), std::end(typeCounts), 0u);
    stamp = ++g_lastRegistryStamp;
    std::fill(std::begin(typeStamps), std::end(typeStamps), stamp);
  }

  uint32_t GetCount() const { return count; }
  // A new value whenever an entry is made or taken out, never the same in two registries and
  // never 0: what a lookup found stays right while the stamp it was found under is current.
  uint64_t GetStamp() const { return stamp; }
  // The same for the entries of one id type: what Find gives for an id of the type stays right
  // while this is unchanged, however the other types' entries come and go. Types may share a
  // stamp (a change to one then moves both).
  uint64_t GetTypeStamp(uint16_t type) const { return typeStamps[type % kTypeStampSlots]; }

  // Calls visit(object) for every entry, in no particular order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (uint32_t at = 0; at <= mask; ++at)
      if (slots[at].object) visit(slots[at].object);
  }
  // Calls visit(id) for every entry, in no particular order: the id each object was entered
  // under, which is its id (it changes only by leaving and re-entering), read without
  // touching the object.
  template <class Visit>
  void ForEachId(Visit&& visit) const {
    for (uint32_t at = 0; at <= mask; ++at)
      if (slots[at].object)
        visit(TypedId(static_cast<uint16_t>(slots[at].key >> 32), static_cast<uint32_t>(slots[at].key)));
  }

 private:
  // A free slot has no object.
  struct Slot {
    uint64_t key;
    T* object;
  };

  // The multiplier spreads consecutive ids of one type over the whole table.
  uint32_t Home(uint64_t key) const { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> shift); }

  bool RemoveIf(const TypedId& id, const T* object) {
    const uint64_t key = Key(id);
    for (uint32_t at = Home(key);; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (!slot.object) return false;
      if (slot.key == key && (!object || slot.object == object)) {
        Vacate(at);
        --count;
        --typeCounts[id.type % kTypeCountSlots];
        Touch(id.type);
        return true;
      }
    }
  }

  // Closes the gap the run would have at this slot: each later entry of the run that may
  // stand earlier moves back into it. Entries of one id keep their order.
  void Vacate(uint32_t hole) {
    for (uint32_t at = (hole + 1) & mask; slots[at].object; at = (at + 1) & mask) {
      const uint32_t home = Home(slots[at].key);
      // The entry stays when its home lies after the hole, up to its own slot (cyclically).
      if (((at - home) & mask) < ((at - hole) & mask)) continue;
      slots[hole] = slots[at];
      hole = at;
    }
    slots[hole] = Slot{};
  }

  // Twice the slots. Each run is walked from its first slot, so an id's entries enter the new
  // table in their order, newest first, and stay so: a plain append behind the run.
  void Grow() {
    Slot* old = slots;
    const uint32_t oldSize = mask + 1;
    slots = new Slot[2 * oldSize]();
    mask = 2 * oldSize - 1;
    --shift;
    uint32_t start = 0;
    while (old[start].object) ++start;  // never full: at most half the slots are used
    for (uint32_t i = 0; i < oldSize; ++i) {
      const Slot& entry = old[(start + i) & (oldSize - 1)];
      if (!entry.object) continue;
      uint32_t at = Home(entry.key);
      while (slots[at].object) at = (at + 1) & mask;
      slots[at] = entry;
    }
    delete[] old;
  }

  void Touch(uint16_t type) {
    stamp = ++g_lastRegistryStamp;
    typeStamps[type % kTypeStampSlots] = stamp;
  }

  static constexpr uint32_t kTypeStampSlots = 64;
  static constexpr uint32_t kTypeCountSlots = 256;
  Slot* slots;
  uint32_t mask;
  uint32_t shift;
  uint32_t count = 0;
  uint64_t stamp = ++g_lastRegistryStamp;
  uint64_t typeStamps[kTypeStampSlots];
  // The entries by id type (types may share a count).
  uint32_t typeCounts[kTypeCountSlots] = {};
};

// Base of objects found through the receiver registry (provinces, leaders, agents, plans,
// scripted events, the session receiver). Only registrable types are registered.
class IdentifiedObject {
 public:
  IdentifiedObject() = default;
  explicit IdentifiedObject(const TypedId& id);
  virtual ~IdentifiedObject();
  IdentifiedObject(const IdentifiedObject&) = delete;
  IdentifiedObject& operator=(const IdentifiedObject&) = delete;

  virtual bool SetId(const TypedId& newId);
  virtual bool SetIdParts(uint16_t type, uint32_t id);
  virtual bool AssignNewId();
  virtual bool Unregister();
  virtual int HandleEvent(CKQEvent* event);

  TypedId* GetTypedId() { return &typedId; }
  const TypedId* GetTypedId() const { return &typedId; }

 protected:
  TypedId typedId;

 private:
  bool UnregisterSelf();
};

// Base of objects of any type found through the object registry (units, divisions,
// country groups, wars, convoys, battles, orders, ...).
class RegisteredObject {
 public:
  RegisteredObject() = default;
  explicit RegisteredObject(const TypedId& id);
  virtual ~RegisteredObject();
  RegisteredObject(const RegisteredObject&) = delete;
  RegisteredObject& operator=(const RegisteredObject&) = delete;

  virtual bool SetId(const TypedId& newId);
  virtual bool AssignNewId();
  virtual bool Unregister();
  virtual int HandleEvent(CKQEvent* event);

  TypedId* GetTypedId() { return &typedId; }
  const TypedId* GetTypedId() const { return &typedId; }

 protected:
  TypedId typedId;

 private:
  bool UnregisterSelf();
};

// Base of objects with fixed ids that are never registered (countries, servers).
class FixedIdObject {
 public:
  FixedIdObject() = default;
  virtual ~FixedIdObject();

  virtual bool SetId(const TypedId& newId);
  virtual bool ClearId();
  virtual int HandleEvent(CKQEvent* event);

  TypedId* GetTypedId() { return &typedId; }
  const TypedId* GetTypedId() const { return &typedId; }

 protected:
  TypedId typedId;
};

// The two registries; none outside a game.
extern IdRegistry<IdentifiedObject>* ReceiverRegistry;
extern IdRegistry<RegisteredObject>* ObjectRegistry;

bool IdRegistriesExist();

// The next id of this machine: the counter is incremented first, so the first id of a
// session is (4712 + player index, 1).
TypedId NewTypedId();

// Makes the registries (when missing) and sets the generator. The null id starts afresh
// for the given player; the last id of a loaded game continues its numbering when it was
// made on this player's type.
void InitIdRegistries(const TypedId& lastId, uint32_t playerIndex);
// Frees both registries (not the objects) and resets the generator.
void DestroyIdRegistries();

// The registries and the id generator as one whole, for a test that runs two machines in
// one process: Exchange swaps the current ones with the held ones.
struct IdRegistryState {
  void* receivers = nullptr;
  void* objects = nullptr;
  bool exist = false;
  TypedId generator;
};
void ExchangeIdRegistries(IdRegistryState& held);

namespace identity_detail {
inline bool g_registriesExist = false;
// The agents' receivers by number (see Identity.cpp): valid while the stamp is the receiver
// registry's stamp for their id type.
inline constexpr uint16_t kCountedIdType = 0xFF00;
inline constexpr uint32_t kMaxCountedNumber = 1u << 20;
inline IdentifiedObject** g_countedReceivers = nullptr;
inline uint32_t g_countedSize = 0;
inline uint64_t g_countedStamp = 0;
RegisteredObject* FindObjectInTable(const TypedId& id);
IdentifiedObject* FindReceiverElsewhere(const TypedId& id);
}  // namespace identity_detail

// Inline as far as the first look: ids of a type the registry holds none of (the agents'
// ids, asked for every event to an agent) and the agents' own receivers are answered here.
inline RegisteredObject* FindObject(const TypedId& id) {
  using namespace identity_detail;
  if (!g_registriesExist || id.IsNull() || !ObjectRegistry->MayHoldType(id.type)) return nullptr;
  return FindObjectInTable(id);
}
// The object registry's stamp (IdRegistry::GetStamp); 0 while there are no registries.
uint64_t ObjectRegistryStamp();
// The object registry's stamp for one id type (IdRegistry::GetTypeStamp); 0 without registries.
uint64_t ObjectRegistryTypeStamp(uint16_t type);
// The registrable types from the receiver registry, the others from their resolver.
inline IdentifiedObject* FindReceiver(const TypedId& id) {
  using namespace identity_detail;
  if (id.type == kCountedIdType && id.id < g_countedSize && g_registriesExist &&
      g_countedStamp == ReceiverRegistry->GetTypeStamp(kCountedIdType))
    return g_countedReceivers[id.id];
  return FindReceiverElsewhere(id);
}
// From the resolver of the id's type.
FixedIdObject* FindFixedObject(const TypedId& id);

// Lookups of the objects no registry keeps (provinces, the game receiver, countries): the
// folder that owns them installs one per id type at start-up. No resolver: no object.
using ReceiverResolver = IdentifiedObject* (*)(const TypedId& id);
using FixedObjectResolver = FixedIdObject* (*)(const TypedId& id);
inline constexpr uint16_t kResolverTypeCount = 16;
// Null removes the resolver. False, and nothing changed, for a type at or above
// kResolverTypeCount and, for receivers, for a registrable type.
bool SetReceiverResolver(uint16_t type, ReceiverResolver resolver);
bool SetFixedObjectResolver(uint16_t type, FixedObjectResolver resolver);
