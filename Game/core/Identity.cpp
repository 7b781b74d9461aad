#include "core/Identity.h"

#include <vector>

#include "core/Log.h"
#include "core/SavedRecordIds.h"

IdRegistry<IdentifiedObject>* ReceiverRegistry = nullptr;
IdRegistry<RegisteredObject>* ObjectRegistry = nullptr;

using identity_detail::g_countedStamp;
using identity_detail::g_registriesExist;
using identity_detail::kCountedIdType;
using identity_detail::kMaxCountedNumber;

namespace {

// The local id type and the counter of this machine's ids.
TypedId g_idGenerator;

ReceiverResolver g_receiverResolvers[kResolverTypeCount] = {};
FixedObjectResolver g_fixedResolvers[kResolverTypeCount] = {};

void ReportDuplicate(const TypedId& id) {
  ReportCriticalError("Database Mismatch (type = %d / id %d ) already used!", id.type,
                      static_cast<int>(id.id));
}

// Ids that Unregister treats as not registered, so they are never put into a registry.
bool IsNeverRegistered(const TypedId& id) { return id.IsNull() || id.type == kRemovedIdType; }

// The computer's agents take ids of this type, numbered from 1 by a counter of their own, and
// are woken by id thousands of times a day: the receivers of these ids are also kept by number.
// The table is in step with the receiver registry while the registry's stamp for the type is
// the one noted here (stamps are never reused, not even by another registry). The changes made
// below keep it in step; any other (a registry cleared, exchanged or filled directly) moves
// the stamp, and the table is rebuilt from the registry at the next lookup. Numbers from
// kMaxCountedNumber on (never reached in a game) are looked up in the registry itself.
bool IsCounted(const TypedId& id) { return id.type == kCountedIdType && id.id < kMaxCountedNumber; }

std::vector<IdentifiedObject*> g_countedTable;

// What the inline lookup reads: the table's numbers that are counted.
void Publish() {
  identity_detail::g_countedReceivers = g_countedTable.data();
  identity_detail::g_countedSize =
      static_cast<uint32_t>(std::min<size_t>(g_countedTable.size(), kMaxCountedNumber));
}

uint64_t CountedTypeStamp() { return ReceiverRegistry->GetTypeStamp(kCountedIdType); }

void SetCounted(uint32_t number, IdentifiedObject* object) {
  if (g_countedTable.size() <= number) {
    if (!object) return;
    g_countedTable.resize(std::max<size_t>(number + 1, 2 * g_countedTable.size()), nullptr);
    Publish();
  }
  g_countedTable[number] = object;
}

void RebuildCounted() {
  g_countedTable.clear();
  Publish();
  ReceiverRegistry->ForEachId([](const TypedId& id) {
    if (IsCounted(id)) SetCounted(id.id, ReceiverRegistry->Find(id));
  });
  g_countedStamp = CountedTypeStamp();
}

// Enters the receiver registry or leaves it, keeping the table in step when it was: after a
// change to the id's entries the number names what the registry finds for it.
void EnterReceiver(IdentifiedObject* object) {
  const bool inStep = g_countedStamp == CountedTypeStamp();
  ReceiverRegistry->Insert(object);
  if (!inStep) return;
  if (const TypedId& id = *object->GetTypedId(); IsCounted(id)) SetCounted(id.id, object);
  g_countedStamp = CountedTypeStamp();
}

void LeaveReceivers(IdentifiedObject* object) {
  const bool inStep = g_countedStamp == CountedTypeStamp();
  ReceiverRegistry->RemoveObject(object);
  if (!inStep) return;
  if (const TypedId& id = *object->GetTypedId(); IsCounted(id)) SetCounted(id.id, ReceiverRegistry->Find(id));
  g_countedStamp = CountedTypeStamp();
}

}  // namespace

bool IdRegistriesExist() { return g_registriesExist; }

void ExchangeIdRegistries(IdRegistryState& held) {
  IdRegistryState current{ReceiverRegistry, ObjectRegistry, g_registriesExist, g_idGenerator};
  ReceiverRegistry = static_cast<IdRegistry<IdentifiedObject>*>(held.receivers);
  ObjectRegistry = static_cast<IdRegistry<RegisteredObject>*>(held.objects);
  g_registriesExist = held.exist;
  g_idGenerator = held.generator;
  held = current;
}

namespace {
bool g_savedRecordIds = false;
}  // namespace

SavedRecordIds::SavedRecordIds(bool saved) : before_(g_savedRecordIds) { g_savedRecordIds = saved; }
SavedRecordIds::~SavedRecordIds() { g_savedRecordIds = before_; }
bool SavedRecordIdsPending() { return g_savedRecordIds; }

TypedId NewTypedId() {
  ++g_idGenerator.id;
  return g_idGenerator;
}

void InitIdRegistries(const TypedId& lastId, uint32_t playerIndex) {
  if (lastId.IsNull()) {
    if (g_registriesExist) DestroyIdRegistries();
    g_idGenerator.id = 0;
    g_idGenerator.type = static_cast<uint16_t>(kFirstRuntimeIdType + playerIndex);
  }
  if (!g_registriesExist) {
    ReceiverRegistry = new IdRegistry<IdentifiedObject>();
    ObjectRegistry = new IdRegistry<RegisteredObject>();
    g_registriesExist = true;
  }
  if (g_idGenerator.type == lastId.type) g_idGenerator.id = lastId.id;
}

void DestroyIdRegistries() {
  delete ReceiverRegistry;
  delete ObjectRegistry;
  ReceiverRegistry = nullptr;
  ObjectRegistry = nullptr;
  g_registriesExist = false;
  g_idGenerator = kNullId;
}

// The null id names no object and is never entered (SetId keeps it out); empty slots of
// records ask for it all the time.
RegisteredObject* identity_detail::FindObjectInTable(const TypedId& id) { return ObjectRegistry->Find(id); }

uint64_t ObjectRegistryStamp() { return g_registriesExist ? ObjectRegistry->GetStamp() : 0; }

uint64_t ObjectRegistryTypeStamp(uint16_t type) {
  return g_registriesExist ? ObjectRegistry->GetTypeStamp(type) : 0;
}

IdentifiedObject* identity_detail::FindReceiverElsewhere(const TypedId& id) {
  if (IsCounted(id)) {
    if (!g_registriesExist) return nullptr;
    if (g_countedStamp != CountedTypeStamp()) RebuildCounted();
    return id.id < g_countedTable.size() ? g_countedTable[id.id] : nullptr;
  }
  if (IsRegistrableIdType(id.type)) return g_registriesExist ? ReceiverRegistry->Find(id) : nullptr;
  ReceiverResolver resolver = id.type < kResolverTypeCount ? g_receiverResolvers[id.type] : nullptr;
  return resolver ? resolver(id) : nullptr;
}

FixedIdObject* FindFixedObject(const TypedId& id) {
  FixedObjectResolver resolver = id.type < kResolverTypeCount ? g_fixedResolvers[id.type] : nullptr;
  return resolver ? resolver(id) : nullptr;
}

bool SetReceiverResolver(uint16_t type, ReceiverResolver resolver) {
  if (type >= kResolverTypeCount || IsRegistrableIdType(type)) return false;
  g_receiverResolvers[type] = resolver;
  return true;
}

bool SetFixedObjectResolver(uint16_t type, FixedObjectResolver resolver) {
  if (type >= kResolverTypeCount) return false;
  g_fixedResolvers[type] = resolver;
  return true;
}

// ---------------------------------------------------------------------------------------

IdentifiedObject::IdentifiedObject(const TypedId& id) { IdentifiedObject::SetId(id); }

IdentifiedObject::~IdentifiedObject() { UnregisterSelf(); }

bool IdentifiedObject::SetId(const TypedId& newId) {
  if (!IsRegistrableIdType(newId.type)) {
    // A registered object must not keep its entry under an id it no longer has: the entry
    // could never be found again and would outlive the object.
    if (g_registriesExist && IsRegistrableIdType(typedId.type) && !typedId.IsNull() &&
        typedId.type != kRemovedIdType)
      LeaveReceivers(this);
    typedId = newId;
    return true;
  }
  if (g_registriesExist && ReceiverRegistry->Find(newId)) ReportDuplicate(newId);
  if (!typedId.IsNull() && typedId.type != kRemovedIdType) Unregister();
  typedId = newId;
  // Objects made before a game's registries exist keep their id unregistered. Nor is an
  // id of the removed type registered: Unregister never takes such an entry out again.
  if (g_registriesExist && !IsNeverRegistered(newId)) EnterReceiver(this);
  return true;
}

bool IdentifiedObject::SetIdParts(uint16_t type, uint32_t id) { return SetId(TypedId(type, id)); }

bool IdentifiedObject::AssignNewId() { return SetId(NewTypedId()); }

bool IdentifiedObject::Unregister() { return UnregisterSelf(); }

bool IdentifiedObject::UnregisterSelf() {
  if (!IsRegistrableIdType(typedId.type)) {
    typedId.type = kRemovedIdType;
    return true;
  }
  if (!g_registriesExist || typedId.IsNull() || typedId.type == kRemovedIdType) return false;
  LeaveReceivers(this);
  typedId.type = kRemovedIdType;
  return true;
}

int IdentifiedObject::HandleEvent(CKQEvent* /*event*/) { return 0; }

// ---------------------------------------------------------------------------------------

RegisteredObject::RegisteredObject(const TypedId& id) { RegisteredObject::SetId(id); }

RegisteredObject::~RegisteredObject() { UnregisterSelf(); }

bool RegisteredObject::SetId(const TypedId& newId) {
  if (g_registriesExist && ObjectRegistry->Find(newId)) ReportDuplicate(newId);
  if (!typedId.IsNull() && typedId.type != kRemovedIdType) Unregister();
  typedId = newId;
  // The null id (no object) and the removed type stay out: Unregister and the destructor
  // never remove them, so their entries would outlive the object.
  if (g_registriesExist && !IsNeverRegistered(newId)) ObjectRegistry->Insert(this);
  return true;
}

bool RegisteredObject::AssignNewId() { return SetId(NewTypedId()); }

bool RegisteredObject::Unregister() { return UnregisterSelf(); }

bool RegisteredObject::UnregisterSelf() {
  if (!g_registriesExist || typedId.IsNull() || typedId.type == kRemovedIdType) return false;
  ObjectRegistry->RemoveObject(this);
  typedId = kNullId;
  return true;
}

int RegisteredObject::HandleEvent(CKQEvent* /*event*/) { return 0; }

// ---------------------------------------------------------------------------------------

FixedIdObject::~FixedIdObject() { typedId = kNullId; }

bool FixedIdObject::SetId(const TypedId& newId) {
  typedId = newId;
  return true;
}

bool FixedIdObject::ClearId() {
  typedId = kNullId;
  return true;
}

int FixedIdObject::HandleEvent(CKQEvent* /*event*/) { return 0; }
