#include "rules/EspionageServer.h"

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/Relation.h"
#include "rules/SpyMissions.h"

namespace {

constexpr uint16_t kFirstMission = 443;
constexpr uint16_t kLastMission = 456;
constexpr uint16_t kSpyNotice = 453;
// The one mission the target is never told of.
constexpr uint16_t kUnnoticedMission = 456;
// Its third byte 0 makes the notice name the target itself.
constexpr uint16_t kCounterEspionage = 448;
constexpr uint16_t kIntelligenceFunding = 443;
constexpr uint32_t kCounterEspionageAction = 14;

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

// The host's own roll of a mission another machine sent, as the sending panel rolls it. Funding
// at home always succeeds unseen; a hunt at home that caught nobody stays a failure, and one
// that names a country whose spies it caught is the hunt's own draw.
SpyRoll RollAgain(const DiplomaticRequestPayload& request, const Country& actor, const Country& target) {
  const uint16_t type = request.header.type;
  const bool home = &actor == &target;
  // The authority's generator: a draw of the game's sequence here alone would part the host's
  // game from its clients', and the roll goes on where a saved game left it.
  platform::RandomGenerator& random = platform::AuthorityRandom();
  if (type == kIntelligenceFunding && home) return {1, 1};
  if (type == kCounterEspionage && home) return {0, 0};
  if (type == kCounterEspionage && request.thirdFlag == 0) return DrawHuntRoll(actor, random);
  return DrawSpyRoll(SpyActionOfMission(type), actor, target.GetIndex(), random);
}

}  // namespace

uint32_t SpyActionOfMission(uint16_t type) {
  switch (type) {
    case 444: return 3;
    case 445: return 5;
    case 446: return 7;
    case 447: return 11;
    case 448: return kCounterEspionageAction;
    case 449: return 0;
    case 450: return 12;
    case 451: return 6;
    case 452: return 13;
    case 454: return 4;
    case 455: return 1;
    case 456: return kCounterEspionageAction;
    default: return 2;
  }
}

bool IsSpyAcceptAll() { return IsAcceptAll() && !IsMultiplayerGame(); }

SpyRoll DrawSpyRoll(uint32_t action, const Country& actor, uint32_t target, platform::RandomGenerator& random) {
  int r = random.Next();
  if (r == 0) r = 1;
  const auto roll = static_cast<float>(r % 100);
  SpyRoll out;
  out.success = SpyMissionTotal(action, actor, target) > roll || IsSpyAcceptAll() ? 1 : 0;
  out.secondRoll = random.Next() % 10 > 5 ? 1 : 0;
  return out;
}

bool HuntSucceeds(const Country& actor, int r) {
  return GetSpyActionChance(kCounterEspionageAction, &actor) > static_cast<float>(r % 100);
}

SpyRoll DrawHuntRoll(const Country& actor, platform::RandomGenerator& random) {
  int r = random.Next();
  if (r == 0) r = 1;
  SpyRoll out;
  out.success = HuntSucceeds(actor, r) ? 1 : 0;
  out.secondRoll = random.Next() % 10 > 5 ? 1 : 0;
  return out;
}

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
    NetworkRefusals().RefuseFrom(
        event->fromPlayer, "Spy mission %u of %u against %u refused: no such country\n", type, actor, target);
    return 0;
  }
  CKQEvent* mission = MissionFor(*event, actor);
  // A changed client could claim any outcome: the host rolls a received mission itself.
  if (mission && event->fromPlayer != 0 && CountryIn(target)) {
    const SpyRoll roll = RollAgain(*request, *CountryIn(actor), *CountryIn(target));
    auto* bytes = reinterpret_cast<uint8_t*>(mission->GetPayload());
    bytes[offsetof(DiplomaticRequestPayload, firstFlag)] = roll.success;
    bytes[offsetof(DiplomaticRequestPayload, secondFlag)] = roll.secondRoll;
  }
  ExecEventNetLocal(mission);
  if (type == kUnnoticedMission || !CountryIn(target)) return 0;
  const uint32_t named = type == kCounterEspionage && request->thirdFlag == 0 ? target : actor;
  PostEventNetLocal(new SetSendDateEvent(kSpyNotice, TypedId(3, target), named, noticeDate));
  return 0;
}
