#include "rules/EspionageServer.h"

#include "core/Log.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"

namespace {

constexpr uint16_t kFirstMission = 443;
constexpr uint16_t kLastMission = 456;
constexpr uint16_t kSpyNotice = 453;
// The one mission the target is never told of.
constexpr uint16_t kUnnoticedMission = 456;
// Its third byte 0 makes the notice name the target itself.
constexpr uint16_t kCounterEspionage = 448;

Country* CountryIn(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

// A new event of the request's class and type for the acting country, carrying every field of
// the request.
template <class E, class P>
CKQEvent* Mission(const CKQEvent& request, uint32_t actor) {
  const P* in = RecordOf<P>(&request);
  if (!in) return nullptr;
  auto* out = new E(request.GetType(), TypedId(3, actor));
  P body = *in;
  body.header = out->Record().header;
  out->Record() = body;
  return out;
}

CKQEvent* MissionFor(const CKQEvent& request, uint32_t actor) {
  switch (request.GetType()) {
    case 446: return Mission<Type446Event, Type446Payload>(request, actor);
    case 455: return Mission<Type455Event, Type455Payload>(request, actor);
    default: return Mission<EventDiplomaticRequest, DiplomaticRequestPayload>(request, actor);
  }
}

}  // namespace

int EspionageServer::HandleEvent(CKQEvent* event) {
  if (!event || !IsAuthority()) return 0;
  GameDate noticeDate = GetGameDate();
  noticeDate.AddDays(7);
  noticeDate.AddDays(1);
  const uint16_t type = event->GetType();
  if (type < kFirstMission || type > kLastMission || type == kSpyNotice) return 0;
  // The three record classes share the target and the actor at the same places.
  const auto* request = RecordOf<DiplomaticRequestPayload>(event);
  if (!request) return 0;
  const uint32_t actor = request->requester;
  const uint32_t target = request->target;
  if (!CountryIn(actor) || target >= static_cast<uint32_t>(kCountryCount)) {
    SaveDebugLog("Spy mission %u of %u against %u dropped: no such country\n", type, actor, target);
    return 0;
  }
  ExecEventNetLocal(MissionFor(*event, actor));
  if (type == kUnnoticedMission || !CountryIn(target)) return 0;
  const uint32_t named = type == kCounterEspionage && request->thirdFlag == 0 ? target : actor;
  PostEventNetLocal(new SetSendDateEvent(kSpyNotice, TypedId(3, target), named, noticeDate));
  return 0;
}
