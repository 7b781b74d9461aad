#pragma once
// An object's identity: a 16-bit type and a 32-bit id, 6 bytes packed, copied by value
// into events, saved games and network payloads.
#include <cstddef>
#include <cstdint>

class ScriptReader;
class ScriptIdNode;

#pragma pack(push, 1)
struct TypedId {
  uint16_t type = 0;
  uint32_t id = 0;

  constexpr TypedId() = default;
  constexpr TypedId(uint16_t t, uint32_t i) : type(t), id(i) {}

  constexpr bool operator==(const TypedId& o) const { return type == o.type && id == o.id; }
  constexpr bool operator!=(const TypedId& o) const { return !(*this == o); }
  constexpr bool IsNull() const { return type == 0 && id == 0; }

  // Body of an id block after its opening brace; 0 after the closing brace, -2 on a
  // field other than "type" and "id".
  int Read(ScriptReader& reader);
  ScriptIdNode* ToScriptNode() const;
};
#pragma pack(pop)
static_assert(sizeof(TypedId) == 6);
static_assert(offsetof(TypedId, id) == 2);

inline constexpr TypedId kNullId{0, 0};
inline constexpr TypedId kBroadcastId{0xFFFF, 0xFFFFFFFF};
inline constexpr uint16_t kRemovedIdType = 0xFFFE;
inline constexpr uint16_t kFirstRuntimeIdType = 4712;
