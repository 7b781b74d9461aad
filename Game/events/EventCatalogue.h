#pragma once
// Every event type with its name, its event class, its payload size and whether it may be
// received from the network.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "core/TypedId.h"
#include "events/EventPayload.h"

class CKQEvent;

struct EventTypeInfo {
  const char* name;  // null for the types without a name
  // The payload size: sizeBase + sizePerItem * n for records with a counted array.
  uint16_t sizeBase;
  uint8_t sizePerItem;
  bool network;  // false: never accepted from another machine
  // Builders of the type's event class; null for the types no code builds.
  CKQEvent* (*create)(uint16_t type, const TypedId& receiver);  // a fresh, zeroed event
  CKQEvent* (*copy)(const CKQEvent& source);                    // a byte copy of another event
  const std::type_info* eventClass;
  const std::type_info* payloadRecord;
};

// The entry of a type; null above the last type.
const EventTypeInfo* GetEventTypeInfo(uint32_t type);

// The name of a type. A type without a name gets "Uknown event %d" in one static buffer,
// which the next such call overwrites.
const char* GetEventName(uint32_t type);

// A shorter form the type is also sent in (the rest of its record reads as zero).
bool IsShortForm(uint32_t type, uint32_t size);
// Whether a payload of that many bytes is what the type carries: its record, the fixed part
// with whole entries of its counted array, or one of its shorter forms.
bool IsCatalogueSize(uint32_t type, uint32_t size);
