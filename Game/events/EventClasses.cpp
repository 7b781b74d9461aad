#include "events/EventClasses.h"

#include <algorithm>
#include <cstring>

namespace {
// Countries are the fixed ids of type 3, the id being the country's index.
constexpr uint16_t kCountryIdType = 3;
constexpr TypedId kUnitServer{2, 3};
}  // namespace

ChatStringEvent::ChatStringEvent(const char* text, uint32_t value14, uint32_t value18, uint32_t value22)
    : CountedArrayEvent(0, kBroadcastId, (text ? strnlen(text, kMaxItems - 1) : 0) + 1) {
  Record().value14 = value14;
  Record().value18 = value18;
  Record().value22 = value22;
  // The count includes the terminator, which the zeroed block already holds.
  StoreItems(text ? text : "", GetCount() - 1u);
}

std::string_view ChatStringEvent::GetText() const {
  const char* text = reinterpret_cast<const char*>(Bytes() + offsetof(ChatStringPayload, text));
  return std::string_view(text, strnlen(text, GetCount()));
}

AppmsgScenarioEvent::AppmsgScenarioEvent(uint32_t value14, const char* fileName, uint32_t value146,
                                         uint32_t value150)
    : PayloadEvent(2, kBroadcastId) {
  Record().value14 = value14;
  StoreTerminatedText(Record().fileName, fileName);
  Record().value146 = value146;
  Record().value150 = value150;
}

AppmsgNetspeechEvent::AppmsgNetspeechEvent(const uint8_t* data, size_t length, uint32_t value14,
                                           const TypedId& receiver)
    : CountedArrayEvent(4, receiver, data ? length : 0) {
  Record().value14 = value14;
  StoreItems(data, GetCount());
}

UnitmovepathEvent::UnitmovepathEvent(const TypedId& receiver, uint8_t byte20,
                                     std::span<const uint16_t> provinces)
    : CountedArrayEvent(51, receiver, provinces.size()) {
  Record().byte20 = byte20;
  StoreItems(provinces.data(), provinces.size());
}

TypedId UnitmovepathEvent::GetSender() const { return kUnitServer; }

ConvoyPathEvent::ConvoyPathEvent(const TypedId& receiver, uint8_t byte20, std::span<const uint16_t> provinces)
    : CountedArrayEvent(242, receiver, provinces.size()) {
  Record().byte20 = byte20;
  StoreItems(provinces.data(), provinces.size());
}

ProvbattlewonEvent::ProvbattlewonEvent(uint16_t type, const TypedId& receiver, uint32_t value14,
                                       uint16_t word20, const TypedId& id22, uint8_t byte34,
                                       std::span<const uint32_t> values)
    : CountedArrayEvent(type, receiver, values.size()) {
  Record().value14 = value14;
  Record().word20 = word20;
  Record().id22 = id22;
  Record().byte34 = byte34;
  StoreItems(values.data(), values.size());
}

CreateCountryEvent::CreateCountryEvent(uint16_t type, const TypedId& receiver,
                                       std::span<const uint32_t> values)
    : CountedArrayEvent(type, receiver, values.size()) {
  StoreItems(values.data(), values.size());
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

EventSize24::EventSize24(uint16_t type, const TypedId& receiver, const TypedId& id14, uint32_t value20)
    : PayloadEvent(type, receiver) {
  Record().id14 = id14;
  Record().value20 = value20;
}

SetSendDateEvent::SetSendDateEvent(uint16_t type, const TypedId& receiver, uint32_t value,
                                   const GameDate& date)
    : PayloadEvent(type, receiver) {
  Record().value = value;
  Record().date = date;
}

CreateAllianceEvent::CreateAllianceEvent(uint16_t type, const TypedId& receiver, const TypedId& alliance,
                                         uint32_t founder, const GameDate& date, uint8_t byte36,
                                         uint32_t value38)
    : PayloadEvent(type, receiver) {
  Record().alliance = alliance;
  Record().founder = founder;
  Record().date = date;
  Record().byte36 = byte36;
  Record().value38 = value38;
}

TypedId AllianceMemberEvent::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

EventSetupWar::EventSetupWar(uint16_t type, const TypedId& receiver, const TypedId& id14, const TypedId& id20,
                             const TypedId& id26, uint32_t requester, uint32_t target, uint8_t byte40)
    : PayloadEvent(type, receiver) {
  Record().id14 = id14;
  Record().id20 = id20;
  Record().id26 = id26;
  Record().requester = requester;
  Record().target = target;
  Record().byte40 = byte40;
}

TypedId EventSetupWar::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

OfferPeaceEvent::OfferPeaceEvent(uint16_t type, const TypedId& receiver, const TypedId& offer,
                                 uint32_t requester)
    : PayloadEvent(type, receiver) {
  Record().offer = offer;
  Record().requester = requester;
}

TypedId OfferPeaceEvent::GetSender() const { return TypedId(kCountryIdType, Record().requester); }

TypedId ReqOfferAnnexationEvent::GetSender() const { return TypedId(kCountryIdType, Record().offerer); }

ReqCreatePeaceOfferEvent::ReqCreatePeaceOfferEvent(uint16_t type, const TypedId& receiver,
                                                   const TypedId& id18, const TypedId& id24, uint32_t value30,
                                                   uint32_t value34, std::span<const uint32_t> provinces,
                                                   std::span<const uint32_t> owners)
    : CountedArrayEvent(type, receiver, std::min(provinces.size(), owners.size())) {
  Record().id18 = id18;
  Record().id24 = id24;
  Record().value30 = value30;
  Record().value34 = value34;
  uint8_t* pairs = Bytes() + offsetof(ReqCreatePeaceOfferPayload, pairs);
  for (size_t i = 0; i < GetCount(); ++i) {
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

StartDevelopmentEvent::StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                             const TypedId& id20, uint8_t byte26, uint8_t byte27,
                                             uint16_t word32, const char* name, uint8_t byte74,
                                             uint8_t byte75, uint8_t byte80, uint32_t value82,
                                             uint32_t value86, uint32_t value90, uint32_t orderKind)
    : StartDevelopmentEvent(type, receiver, country, id20, {byte26, byte27, 0, 0, 0, 0}, word32, name,
                            {byte74, byte75, 0, 0, 0, 0, byte80}, value82, value86, value90, orderKind) {}

StartDevelopmentEvent::StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country,
                                             const TypedId& id20, const std::array<uint8_t, 6>& bytes26,
                                             uint16_t word32, const char* name,
                                             const std::array<uint8_t, 7>& bytes74, uint32_t value82,
                                             uint32_t value86, uint32_t value90, uint32_t orderKind)
    : PayloadEvent(type, receiver) {
  Record().country = country;
  Record().id20 = id20;
  std::memcpy(Record().bytes26, bytes26.data(), bytes26.size());
  Record().word32 = word32;
  StoreTerminatedText(Record().name, name);
  std::memcpy(Record().bytes74, bytes74.data(), bytes74.size());
  Record().value82 = value82;
  Record().value86 = value86;
  Record().value90 = value90;
  Record().orderKind = orderKind;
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
