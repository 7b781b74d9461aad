#pragma once
// The lobby's two-word object ids and the process-wide registry through which a remote call
// finds the object it names. The null id {0, 0} is never registered.
#include <cstdint>

struct LobbyId {
  uint32_t owner = 0;
  uint32_t serial = 0;
  bool IsNull() const { return owner == 0 && serial == 0; }
  bool operator==(const LobbyId&) const = default;
};

class CGLIdentity {
 public:
  static constexpr uint32_t kBuckets = 8191;

  CGLIdentity() = default;
  // Leaves the registry, so that no lookup finds a destroyed object.
  virtual ~CGLIdentity();
  CGLIdentity(const CGLIdentity&) = delete;
  CGLIdentity& operator=(const CGLIdentity&) = delete;

  // Registers under the id, after leaving an earlier one.
  virtual bool SetId(uint32_t owner, uint32_t serial);
  virtual bool SetId(const LobbyId& id);
  // The next id of the id source.
  virtual bool NewId();
  // False when this object was not registered; the id is the null id afterwards.
  virtual bool Unregister();

  const LobbyId& GetId() const { return id; }

  static uint32_t Bucket(const LobbyId& id) { return ((id.owner << 16) + id.serial) % kBuckets; }

 private:
  LobbyId id;
};

// Sets the id source and starts an empty registry; earlier registrations are no longer found.
void InitIdentityRegistry(uint32_t owner, uint32_t serial);
// The object registered last under the id, or null.
CGLIdentity* LookupIdentity(const LobbyId& id);
// The id source as it stands.
LobbyId GetIdentitySource();
