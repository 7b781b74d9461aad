#include "net/CGLIdentity.h"

#include <forward_list>
#include <mutex>
#include <vector>

#include "net/LobbyThreads.h"

namespace {

struct Registry {
  Mutex lock{"CGLIdentity Mutex"};
  LobbyId source;
  // Each bucket's chain, the last registration first.
  std::vector<std::forward_list<CGLIdentity*>> buckets = std::vector<std::forward_list<CGLIdentity*>>(CGLIdentity::kBuckets);
  uint32_t count = 0;
};

// Made on first use and kept to the end, so that objects destroyed late still find it.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

void InitIdentityRegistry(uint32_t owner, uint32_t serial) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
  registry.source = {owner, serial};
  for (auto& chain : registry.buckets) chain.clear();
  registry.count = 0;
}

CGLIdentity* LookupIdentity(const LobbyId& id) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
  for (CGLIdentity* object : registry.buckets[CGLIdentity::Bucket(id)])
    if (object->GetId() == id) return object;
  return nullptr;
}

LobbyId GetIdentitySource() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
  return registry.source;
}

CGLIdentity::~CGLIdentity() {
  // Not through the virtual slot: the derived part is already gone.
  if (!id.IsNull()) CGLIdentity::Unregister();
}

bool CGLIdentity::SetId(uint32_t owner, uint32_t serial) {
  if (!id.IsNull()) Unregister();
  Registry& registry = TheRegistry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
  id = {owner, serial};
  if (id.IsNull()) return true;
  registry.buckets[Bucket(id)].push_front(this);
  ++registry.count;
  // Later new ids never repeat one that was set by hand.
  if (owner == registry.source.owner && serial > registry.source.serial) registry.source.serial = serial;
  return true;
}

bool CGLIdentity::SetId(const LobbyId& newId) { return SetId(newId.owner, newId.serial); }

bool CGLIdentity::NewId() {
  LobbyId next;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
    ++registry.source.serial;
    next = registry.source;
  }
  return SetId(next);
}

bool CGLIdentity::Unregister() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock.Native());
  bool removed = false;
  if (!id.IsNull()) {
    // This object's own entry: another object registered under the same id keeps its own.
    auto& chain = registry.buckets[Bucket(id)];
    for (auto before = chain.before_begin(), it = chain.begin(); it != chain.end(); before = it++) {
      if (*it == this) {
        chain.erase_after(before);
        --registry.count;
        removed = true;
        break;
      }
    }
  }
  id = {};
  return removed;
}
