/*
 * Builds convoy change events addressed to one fixed receiver id and posts them by authority; the
 * signed value travels as its unsigned bit pattern, which the request handler casts back.
 */
#include "rules/ConvoyRequest.h"

#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/Posting.h"

namespace {

constexpr TypedId kGameServerId{2, 0xFFFFFFFF};

}  // namespace

ConvoyEvent* MakeConvoyRequest(uint16_t type, const TypedId& convoy, int32_t value) {
  auto* event = new ConvoyEvent(type, kGameServerId);
  event->Record().convoy = convoy;
  event->Record().value = static_cast<uint32_t>(value);
  return event;
}

void PostConvoyRequest(uint16_t type, const TypedId& convoy, int32_t value) {
  PostEventByAuthority(MakeConvoyRequest(type, convoy, value));
}
