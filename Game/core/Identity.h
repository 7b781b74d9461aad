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

// A chained hash table of objects keyed by their current TypedId. Each entry keeps the id
// it was entered under, so an object's id changes only through its base's SetId.
template <class T>
class IdRegistry {
 public:
  static constexpr uint32_t kBucketCount = 8191;

  IdRegistry() : buckets(new Entry*[kBucketCount]()) {
    std::fill(std::begin(typeStamps), std::end(typeStamps), stamp);
  }
  ~IdRegistry() {
    Clear();
    delete[] buckets;
  }
  IdRegistry(const IdRegistry&) = delete;
  IdRegistry& operator=(const IdRegistry&) = delete;

  // The type overlaps the id's upper bits on purpose; chains resolve the collisions.
  static uint32_t Key(const TypedId& id) { return (static_cast<uint32_t>(id.type) << 16) + id.id; }
  static uint32_t Bucket(const TypedId& id) { return Key(id) % kBucketCount; }

  // Newest first: duplicates are not refused here, a newer entry hides an older one.
  void Insert(T* object) {
    Entry*& head = buckets[Bucket(*object->GetTypedId())];
    head = new Entry{*object->GetTypedId(), object, head};
    ++count;
    Touch(object->GetTypedId()->type);
  }

  T* Find(const TypedId& id) const {
    for (Entry* e = buckets[Bucket(id)]; e; e = e->next)
      if (e->id == id) return e->object;
    return nullptr;
  }

  // Unlinks the first entry whose object has this id.
  bool Remove(const TypedId& id) { return RemoveIf(id, nullptr); }

  // Unlinks the entry of this very object. An object leaving the registry must take out
  // its own entry: with a duplicate id the first match may belong to another object, and
  // removing that one would leave an entry behind that points at a destroyed object.
  bool RemoveObject(const T* object) { return RemoveIf(*object->GetTypedId(), object); }

  void Clear() {
    for (uint32_t b = 0; b < kBucketCount; ++b) {
      for (Entry* e = buckets[b]; e;) {
        Entry* next = e->next;
        delete e;
        e = next;
      }
      buckets[b] = nullptr;
    }
    count = 0;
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
    for (uint32_t b = 0; b < kBucketCount; ++b)
      for (Entry* e = buckets[b]; e; e = e->next) visit(e->object);
  }
  // Calls visit(id) for every entry, in no particular order: the id each object was entered
  // under, which is its id (it changes only by leaving and re-entering), read without
  // touching the object.
  template <class Visit>
  void ForEachId(Visit&& visit) const {
    for (uint32_t b = 0; b < kBucketCount; ++b)
      for (const Entry* e = buckets[b]; e; e = e->next) visit(e->id);
  }

 private:
  // The id an object was entered under, kept beside it: a lookup walks the chain without
  // touching every object on it. An object changes its id only by leaving and re-entering.
  struct Entry {
    TypedId id;
    T* object;
    Entry* next;
  };

  bool RemoveIf(const TypedId& id, const T* object) {
    for (Entry** link = &buckets[Bucket(id)]; *link; link = &(*link)->next) {
      Entry* e = *link;
      if (e->id == id && (!object || e->object == object)) {
        *link = e->next;
        delete e;
        --count;
        Touch(id.type);
        return true;
      }
    }
    return false;
  }

  void Touch(uint16_t type) {
    stamp = ++g_lastRegistryStamp;
    typeStamps[type % kTypeStampSlots] = stamp;
  }

  static constexpr uint32_t kTypeStampSlots = 64;
  uint32_t count = 0;
  uint64_t stamp = ++g_lastRegistryStamp;
  uint64_t typeStamps[kTypeStampSlots];
  uint32_t bucketCount = kBucketCount;
  Entry** buckets;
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

RegisteredObject* FindObject(const TypedId& id);
// The object registry's stamp (IdRegistry::GetStamp); 0 while there are no registries.
uint64_t ObjectRegistryStamp();
// The object registry's stamp for one id type (IdRegistry::GetTypeStamp); 0 without registries.
uint64_t ObjectRegistryTypeStamp(uint16_t type);
// The registrable types from the receiver registry, the others from their resolver.
IdentifiedObject* FindReceiver(const TypedId& id);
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
