/*
 * Turns the arguments of the longer event constructors into payload bytes, and reads back the
 * parts that need more than a field access. The base constructor receives the type, the receiver
 * and, for a counted array, the number of entries; the body then writes the fixed fields through
 * Record() and the entries through StoreItems(). The order matters for counted arrays, because
 * GetCount() afterwards tells how much to copy and where the data behind the entries begins. The
 * GetSender() overrides complete the picture by naming the unit server, or a country taken from
 * the record.
 */
#include "events/EventClasses.h"

#include <algorithm>
#include <cstring>

#include "events/EventTypes.h"

namespace {
// Countries are the fixed ids of type 3, the id being the country's index.
constexpr uint16_t kCountryIdType = 3;
// Type 2, id 3, in the same order of type and id as the country ids built below.
constexpr TypedId kUnitServer{2, 3};
}  // namespace

// The length is limited to kMaxItems - 1 before 1 is added, so the terminator always has a place.
// For "hello" strnlen gives 5, the count becomes 6 and five characters are copied; for a null text
// the count is 1 and nothing is copied.
ChatStringEvent::ChatStringEvent(const char* text, uint32_t senderSlot, uint32_t recipientSlot,
                                 uint32_t scope)
    : CountedArrayEvent(0, kBroadcastId, (text ? strnlen(text, kMaxItems - 1) : 0) + 1) {
  Record().senderSlot = senderSlot;
  Record().recipientSlot = recipientSlot;
  Record().scope = scope;
  // The count includes the terminator, which the zeroed block already holds.
  StoreItems(text ? text : "", GetCount() - 1u);
}

// The count includes the terminator, so the search for zero trims it: a count of 6 holding "hello"
// gives a view of 5 characters. GetCount() bounds the search when no zero is present.
std::string_view ChatStringEvent::GetText() const {
  const char* text = reinterpret_cast<const char*>(Bytes() + offsetof(ChatStringPayload, text));
  return std::string_view(text, strnlen(text, GetCount()));
}

// Copies GetCount() bytes and not text.size(), because the count may have been cut to the limit.
// No terminator is added or counted, and the text passed in needs none.
AIPrefsTextEvent::AIPrefsTextEvent(const TypedId& country, std::string_view text)
    : CountedArrayEvent(CKQEVT_AI_PREFS_TEXT, country, text.size()) {
  StoreItems(text.data(), GetCount());
}

// The length is the count itself, so zero bytes inside the text are kept and an empty text gives
// an empty view.
std::string_view AIPrefsTextEvent::GetText() const {
  const auto* text = reinterpret_cast<const char*>(Bytes() + offsetof(AIPrefsTextPayload, text));
  return std::string_view(text, GetCount());
}

AppmsgScenarioEvent::AppmsgScenarioEvent(uint32_t seed, const char* fileName, uint32_t fileSize,
                                         uint32_t checksum)
    : PayloadEvent(2, kBroadcastId) {
  Record().seed = seed;
  StoreTerminatedText(Record().fileName, fileName);
  Record().fileSize = fileSize;
  Record().checksum = checksum;
}

// The count is set to zero for a null pointer before anything is copied, so StoreItems() is then
// asked for no bytes.
AppmsgNetspeechEvent::AppmsgNetspeechEvent(const uint8_t* data, size_t length, uint32_t value14,
                                           const TypedId& receiver)
    : CountedArrayEvent(4, receiver, data ? length : 0) {
  Record().value14 = value14;
  StoreItems(data, GetCount());
}

// The entries are 16-bit ids in travelling order, copied as one block; an empty span leaves a path
// without steps.
UnitmovepathEvent::UnitmovepathEvent(const TypedId& receiver, uint8_t replace,
                                     std::span<const uint16_t> provinces)
    : CountedArrayEvent(51, receiver, provinces.size()) {
  Record().replace = replace;
  StoreItems(provinces.data(), provinces.size());
}

// Does not look at the record, so the answer is the same for a path built here and for one filled
// in another way.
TypedId UnitmovepathEvent::GetSender() const { return kUnitServer; }

ConvoyPathEvent::ConvoyPathEvent(const TypedId& receiver, uint8_t replace,
                                 std::span<const uint16_t> provinces)
    : CountedArrayEvent(242, receiver, provinces.size()) {
  Record().replace = replace;
  StoreItems(provinces.data(), provinces.size());
}

// The count comes from the losers alone; the first winner is no entry of the array and is not
// included in it.
ProvbattlewonEvent::ProvbattlewonEvent(uint16_t type, const TypedId& receiver, uint32_t province,
                                       uint16_t airBattle, const TypedId& battle, uint8_t firstWinner,
                                       std::span<const uint32_t> losers)
    : CountedArrayEvent(type, receiver, losers.size()) {
  Record().province = province;
  Record().airBattle = airBattle;
  Record().battle = battle;
  StoreItems(losers.data(), losers.size());
  // The array starts at byte 30 with 4 bytes per loser, so this is the first byte after it: 34
  // with one loser, 38 with two, 30 with none. The stored count is used, as in GetFirstWinner(),
  // so that both find the same byte.
  Bytes()[30 + 4 * GetCount()] = firstWinner;
}

// Must keep the same formula as the constructor. It takes the full GetCount() and not the limited
// GetLoserCount(), since the byte's place depends on how many entries the payload holds.
uint8_t ProvbattlewonEvent::GetFirstWinner() const { return Bytes()[30 + 4 * GetCount()]; }

CreateCountryEvent::CreateCountryEvent(uint16_t type, const TypedId& receiver,
                                       std::span<const uint32_t> provinces)
    : CountedArrayEvent(type, receiver, provinces.size()) {
  StoreItems(provinces.data(), provinces.size());
}

EventPolicyRequest::EventPolicyRequest(uint16_t type, const TypedId& receiver, uint32_t slider,
                                       uint32_t newValue, uint32_t requester, uint8_t force)
    : PayloadEvent(type, receiver) {
  Record().slider = slider;
  Record().newValue = newValue;
  Record().requester = requester;
  Record().force = force;
}

EventDiplomatic::EventDiplomatic(uint16_t type, const TypedId& receiver, uint32_t action, uint32_t reply,
                                 uint32_t proposer, uint32_t addressed, uint32_t value, const TypedId& object)
    : PayloadEvent(type, receiver) {
  Record().action = action;
  Record().reply = reply;
  Record().proposer = proposer;
  Record().addressed = addressed;
  Record().value = value;
  Record().object = object;
}

EventSize24::EventSize24(uint16_t type, const TypedId& receiver, const TypedId& construction,
                         uint32_t value20)
    : PayloadEvent(type, receiver) {
  Record().construction = construction;
  Record().value20 = value20;
}

SetSendDateEvent::SetSendDateEvent(uint16_t type, const TypedId& receiver, uint32_t value,
                                   const GameDate& date)
    : PayloadEvent(type, receiver) {
  Record().value = value;
  Record().date = date;
}

CreateAllianceEvent::CreateAllianceEvent(uint16_t type, const TypedId& receiver, const TypedId& alliance,
                                         uint32_t founder, const GameDate& date, uint8_t defensive,
                                         uint32_t exception)
    : PayloadEvent(type, receiver) {
  Record().alliance = alliance;
  Record().founder = founder;
  Record().date = date;
  Record().defensive = defensive;
  Record().exception = exception;
}

// Makes the id anew from the record at each call, so a later change of requester also changes the
// sender.
TypedId AllianceMemberEvent::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

EventSetupWar::EventSetupWar(uint16_t type, const TypedId& receiver, const TypedId& war,
                             const TypedId& attackingSide, const TypedId& defendingSide, uint32_t requester,
                             uint32_t target, uint8_t forced)
    : PayloadEvent(type, receiver) {
  Record().war = war;
  Record().attackingSide = attackingSide;
  Record().defendingSide = defendingSide;
  Record().requester = requester;
  Record().target = target;
  Record().forced = forced;
}

// The requester, not the target or one of the two sides, is the sender; its index becomes an id of
// type 3.
TypedId EventSetupWar::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

OfferPeaceEvent::OfferPeaceEvent(uint16_t type, const TypedId& receiver, const TypedId& offer,
                                 uint32_t requester)
    : PayloadEvent(type, receiver) {
  Record().offer = offer;
  Record().requester = requester;
}

TypedId OfferPeaceEvent::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

// This record calls the acting country offerer, so that field takes the part requester has in the
// other overrides.
TypedId ReqOfferAnnexationEvent::GetSender() const { return TypedId(kCountryIdType, Record().offerer); }

// The count is the length of the shorter list: three provinces with two owners give two pairs, and
// the third province is dropped.
ReqCreatePeaceOfferEvent::ReqCreatePeaceOfferEvent(uint16_t type, const TypedId& receiver,
                                                   const TypedId& offer, const TypedId& war, uint32_t from,
                                                   uint32_t to, std::span<const uint32_t> provinces,
                                                   std::span<const uint32_t> owners)
    : CountedArrayEvent(type, receiver, std::min(provinces.size(), owners.size())) {
  Record().offer = offer;
  Record().war = war;
  Record().from = from;
  Record().to = to;
  uint8_t* pairs = Bytes() + offsetof(ReqCreatePeaceOfferPayload, pairs);
  // Runs to the stored count, which is no larger than either list, so both indexes stay in range.
  for (size_t i = 0; i < GetCount(); ++i) {
    // A pair takes 8 bytes, the province in the first four and the owner in the last four. Pair 2
    // therefore has its province at pairs + 16 and its owner at pairs + 20. Copying bytes makes no
    // demand on the alignment of the block.
    std::memcpy(pairs + 8 * i, &provinces[i], 4);
    std::memcpy(pairs + 8 * i + 4, &owners[i], 4);
  }
}

EventMinister::EventMinister(uint16_t type, const TypedId& receiver, uint32_t position,
                             const TypedId& minister, uint8_t flag)
    : PayloadEvent(type, receiver) {
  Record().position = position;
  Record().minister = minister;
  Record().flag = flag;
}

SetOptionsEvent::SetOptionsEvent(const TypedId& receiver, const void* options, size_t size)
    : CountedArrayEvent(309, receiver, options ? size : 0) {
  StoreItems(options, GetCount());
}

// Fills nothing itself but calls the constructor below. The four zeros in each list hold the
// places of the brigade values, so that size arrives at index 6, where the other constructor
// expects it.
StartDevelopmentEvent::StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                             const TypedId& order, uint8_t unitType, uint8_t extra,
                                             uint16_t province, const char* name, uint8_t model,
                                             uint8_t brigadeModel, uint8_t size, uint32_t days, uint32_t cost,
                                             uint32_t manpower, uint32_t orderKind)
    : StartDevelopmentEvent(type, receiver, country, order, {unitType, extra, 0, 0, 0, 0}, province, name,
                            {model, brigadeModel, 0, 0, 0, 0, size}, days, cost, manpower, orderKind) {}

StartDevelopmentEvent::StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                             const TypedId& order, const std::array<uint8_t, 6>& types,
                                             uint16_t province, const char* name,
                                             const std::array<uint8_t, 7>& models, uint32_t days,
                                             uint32_t cost, uint32_t manpower, uint32_t orderKind)
    : PayloadEvent(type, receiver) {
  StartDevelopmentPayload& p = Record();
  p.country = country;
  p.order = order;
  p.type = types[0];
  p.extra = types[1];
  // Entries 2 to 5 become extras[0] to extras[3]; entries 0 and 1 already went to fields of their
  // own.
  std::copy(types.begin() + 2, types.end(), p.extras);
  p.province = province;
  StoreTerminatedText(p.name, name);
  p.model = models[0];
  p.brigadeModel = models[1];
  // Stops before entry 6, which is the size and not a brigade model. Entries 2 to 5 fill
  // brigadeModels[0] to brigadeModels[3].
  std::copy(models.begin() + 2, models.begin() + 6, p.brigadeModels);
  p.size = models[6];
  p.days = days;
  p.cost = cost;
  p.manpower = manpower;
  p.orderKind = orderKind;
}

DeployDevelopmentEvent::DeployDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                               const TypedId& order, const TypedId& division,
                                               const TypedId& unit, uint32_t provinceId)
    : PayloadEvent(type, receiver) {
  Record().country = country;
  Record().order = order;
  Record().division = division;
  Record().unit = unit;
  Record().provinceId = provinceId;
}

StartProjectEvent::StartProjectEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                     const TypedId& technology, const TypedId& project, const TypedId& team)
    : PayloadEvent(type, receiver) {
  Record().country = country;
  Record().technology = technology;
  Record().project = project;
  Record().team = team;
}
