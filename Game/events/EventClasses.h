/*
 * Puts C++ types over the events' payload records, so that callers use named fields and entries
 * instead of byte offsets. PayloadEvent serves records of fixed size; CountedArrayEvent serves
 * those with a counted array, and its numbers give the place of the count, the start of the
 * entries, the size of an entry and the size without entries. The inherited constructors leave the
 * fields to the caller, the added ones fill them at once, and the getters read them back. Float
 * and signed arguments go into unsigned 32-bit fields, and text getters return views into the
 * event. Some classes share a record, so the record type alone does not identify an event.
 */
#pragma once
// The event classes: one or more per payload record, each fixing its record and adding the
// constructors that fill it. Builders that fill fields in line use Record().
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/FloatConversion.h"
#include "events/CountedArrayEvent.h"
#include "events/EventPayloads.h"
#include "events/PayloadEvent.h"
#include "events/PayloadText.h"

// An f32 field of a payload record, kept as its bits.
inline uint32_t PayloadBits(float value) { return std::bit_cast<uint32_t>(value); }

// Chat text to the session-wide receivers; the count includes the text's terminating zero.
class ChatStringEvent : public CountedArrayEvent<ChatStringPayload, 26, 28, 1, 32> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // Fixes the type to 0 and the receiver to kBroadcastId. recipientSlot is therefore only a
  // payload field and does not narrow who gets the event. A null text is sent as an empty one, and
  // a long text is cut so that its terminator still fits.
  ChatStringEvent(const char* text, uint32_t senderSlot, uint32_t recipientSlot, uint32_t scope);
  // Ends at the first zero or at the count, whichever comes first. The view points into the event,
  // so it must not be used after the event is gone.
  std::string_view GetText() const;
};

// Adds nothing but the inherited constructors, which have to be named in each class because C++
// does not pass them on by itself. In classes of this shape the builder fills the record through
// Record() after construction, and a field it skips keeps the zero of the fresh record.
class SimpleEvent : public PayloadEvent<SimplePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Its own constructor fixes the type to 2; the inherited ones leave type and receiver to the
// caller and the record unfilled.
class AppmsgScenarioEvent : public PayloadEvent<AppmsgScenarioPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // To the session-wide receivers; the file name is cut to fit its field with a terminator.
  AppmsgScenarioEvent(uint32_t seed, const char* fileName, uint32_t fileSize, uint32_t checksum);
  // A view into the record's fileName field. Copy the text if it is needed longer than the event.
  std::string_view GetFileName() const { return BoundedText(Record().fileName); }
};

class AppmsgCountryEvent : public PayloadEvent<AppmsgCountryPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Raw bytes with a count and no terminator. The data may contain zeros, so its length has to come
// from GetCount(), not from a search for the end.
class AppmsgNetspeechEvent : public CountedArrayEvent<AppmsgNetspeechPayload, 18, 20, 1, 24> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The receiver comes last and the type is fixed to 4. A null data pointer gives an event without
  // bytes, whatever length says.
  AppmsgNetspeechEvent(const uint8_t* data, size_t length, uint32_t value14, const TypedId& receiver);
  // Byte i of the data lies at 20 + i in the event. i runs from 0 to GetCount() - 1.
  uint8_t GetByte(size_t i) const { return ItemAt<uint8_t>(i); }
};

class AppsetVictoryEvent : public PayloadEvent<AppsetVictoryPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// A record of fixed size, unlike SetOptionsEvent, which carries a counted array of bytes. The two
// layouts cannot be read through each other's class.
class AppsetOptionsEvent : public PayloadEvent<AppsetOptionsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PlayerDataEvent : public PayloadEvent<PlayerDataPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // A view into the record, valid only as long as the event and its playerName field are left
  // alone.
  std::string_view GetPlayerName() const { return BoundedText(Record().playerName); }
};

class PlayerRemoveEvent : public PayloadEvent<PlayerRemovePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class BootupReadyEvent : public PayloadEvent<BootupReadyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// One of the two classes here that replace Process(), the other being TickAnimationsEvent. The
// remaining classes keep the inherited one.
class InputEvent : public PayloadEvent<InputPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Handed straight to its handler: no flags, no log, no network.
  int Process() override;
};

// Has its own record, different from that of EventDiplomatic. The handler has to use the class
// that belongs to the type, since the fields of the two are not interchangeable.
class EventDiplomaticRequest : public PayloadEvent<DiplomaticRequestPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TimerHourEvent : public PayloadEvent<TimerHourPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TimerDayEvent : public PayloadEvent<TimerDayPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Leaves the usual processing as InputEvent does, so a step added to the inherited Process()
// should not be expected to run for it.
class TickAnimationsEvent : public PayloadEvent<TickAnimationsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Handed straight to its handler: no flags, no log, no network.
  int Process() override;
};

class CombatCreateEvent : public PayloadEvent<CombatCreatePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CombatUnitEvent : public PayloadEvent<CombatUnitPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CombatRetreatEvent : public PayloadEvent<CombatRetreatPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SiegeResultEvent : public PayloadEvent<SiegeResultPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateFortressUnitEvent : public PayloadEvent<CreateFortressUnitPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class FortressDamageEvent : public PayloadEvent<FortressDamagePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CityDamageEvent : public PayloadEvent<CityDamagePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class UnitAddDestinationEvent : public PayloadEvent<UnitAddDestinationPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class UnitPatrolEvent : public PayloadEvent<UnitPatrolPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class UnitmovedateEvent : public PayloadEvent<UnitmovedatePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventSize22 : public PayloadEvent<Size22Payload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// A unit's path, one province id per step; issued on behalf of the UnitServer.
// The unit server builds the path with six zeroed bytes after the ids.
class UnitmovepathEvent : public CountedArrayEvent<UnitmovepathPayload, 22, 24, 2, 30> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The type is fixed to 51. The ids start at 24 while the size without entries is 30, which gives
  // the six spare bytes: three provinces fill bytes 24 to 29, zeros follow up to 35, and the event
  // takes 30 + 2 * 3 = 36 bytes.
  UnitmovepathEvent(const TypedId& receiver, uint8_t replace, std::span<const uint16_t> provinces);
  // Depends on neither the record nor the receiver, so an event of this class names the unit
  // server even before its path is filled in.
  TypedId GetSender() const override;
  // Step i is read from byte 24 + 2 * i, so the fourth step (i = 3) comes from byte 30. i counts
  // steps and must stay below GetCount().
  uint16_t GetProvince(size_t i) const { return ItemAt<uint16_t>(i); }
};

class UnitOrderEvent : public PayloadEvent<UnitOrderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RedeployUnitEvent : public PayloadEvent<RedeployUnitPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetRetreatMoraleEvent : public PayloadEvent<SetRetreatMoralePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ProvinceEvent : public PayloadEvent<ProvincePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Carries the object's id and its new text. The inherited constructors remain beside the added
// one, for building an event whose record is filled later.
class RenameObjectEvent : public PayloadEvent<RenameObjectPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The text is cut to fit its field with a terminator: the payload keeps its size.
  RenameObjectEvent(uint16_t type, const TypedId& receiver, const TypedId& object, const char* text)
      : PayloadEvent(type, receiver) {
    Record().object = object;
    StoreTerminatedText(Record().name, text);
  }
  // Reads the text as stored, so after a cut it is shorter than the one given to the constructor.
  // The view points into the record.
  std::string_view GetText() const { return BoundedText(Record().name); }
};

class UnitServerUpdateEvent : public PayloadEvent<UnitServerUpdatePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Final: the computer's agents tell its events by their exact type.
class IntValueEvent final : public PayloadEvent<IntValuePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Takes the value unsigned and stores it unchanged. A signed argument is converted on the way
  // in: -1 arrives as 0xFFFFFFFF, and the reader has to cast it back.
  IntValueEvent(uint16_t type, const TypedId& receiver, uint32_t value) : PayloadEvent(type, receiver) {
    Record().value = value;
  }
};

class UnitFinishEvent : public PayloadEvent<UnitFinishPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestMergeEvent : public PayloadEvent<RequestMergePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class GameWinnerEvent : public PayloadEvent<GameWinnerPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class GainmoneyEvent : public PayloadEvent<GainmoneyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TransferAllArmiesEvent : public PayloadEvent<TransferAllArmiesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TransferOneLeaderEvent : public PayloadEvent<TransferOneLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ReqBuildFacilityEvent : public PayloadEvent<ReqBuildFacilityPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ReqBoostInvestmentEvent : public PayloadEvent<ReqBoostInvestmentPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventPolicyRequest : public PayloadEvent<PolicyRequestPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // requester is a payload field only. The class does not override GetSender(), so setting it does
  // not make that country the sender, as it does in EventSetupWar.
  EventPolicyRequest(uint16_t type, const TypedId& receiver, uint32_t slider, uint32_t newValue,
                     uint32_t requester, uint8_t force);
};

class CreateArmyEvent : public PayloadEvent<CreateArmyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // A view into this record's name field. CreateAirEvent and CreateFleetEvent have the same getter
  // over records of their own; the three share no base that declares it, so code for all of them
  // has to name the class.
  std::string_view GetUnitName() const { return BoundedText(Record().name); }
};

class CreateAirEvent : public PayloadEvent<CreateAirPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  std::string_view GetUnitName() const { return BoundedText(Record().name); }
};

// Has no getter for a name, unlike the other events here that create armies, air units and fleets.
class CreateArmyOnFleetEvent : public PayloadEvent<CreateArmyOnFleetPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateFleetEvent : public PayloadEvent<CreateFleetPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  std::string_view GetUnitName() const { return BoundedText(Record().name); }
};

// Besides the payload it keeps one id of its own, which is never sent.
class CreateDivisionEvent : public PayloadEvent<CreateDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  std::string_view GetDivisionName() const { return BoundedText(Record().name); }

  // Lies outside the record, so setting it changes neither the payload bytes nor their size. Code
  // that passes on only the record does not carry it and has to hand it over separately.
  TypedId heldId;
};

class AddDivisionEvent : public PayloadEvent<AddDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class KillDivisionEvent : public PayloadEvent<KillDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The division comes before its killer. Both are TypedId, so the compiler does not notice when
  // they are swapped.
  KillDivisionEvent(uint16_t type, const TypedId& receiver, const TypedId& division, const TypedId& killer,
                    uint8_t flag)
      : PayloadEvent(type, receiver) {
    Record().division = division;
    Record().killer = killer;
    Record().flag = flag;
  }
};

class UpgradeDivisionEvent : public PayloadEvent<UpgradeDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ReinforceDivisionEvent : public PayloadEvent<ReinforceDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CounterattackChanceEvent : public PayloadEvent<CounterattackChancePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The value is stored as the bits of the float, and the reader must turn them back into one.
  CounterattackChanceEvent(uint16_t type, const TypedId& receiver, float value) : PayloadEvent(type, receiver) {
    // For 0.5f this stores 0x3F000000. Assigning the float directly to the integer field would
    // convert the number instead and leave 0.
    Record().value = PayloadBits(value);
  }
};

class StartProvinceProjectEvent : public PayloadEvent<StartProvinceProjectPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// The first-winner byte at 34 lies inside the array: it is written first, so a second value overwrites it.
class ProvbattlewonEvent : public CountedArrayEvent<ProvbattlewonPayload, 28, 30, 4, 38> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The losers may be an empty list. The count is taken from them, while the first winner is
  // passed separately and stored behind them.
  ProvbattlewonEvent(uint16_t type, const TypedId& receiver, uint32_t province, uint16_t airBattle,
                     const TypedId& battle, uint8_t firstWinner, std::span<const uint32_t> losers);
  // Loser i is read from byte 30 + 4 * i, so the second one (i = 1) comes from byte 34. Loops
  // should end at GetLoserCount(), which reports 284 when the stored count is, for example, 300.
  uint32_t GetLoser(size_t i) const { return ItemAt<uint32_t>(i); }
  // The losers the event really carries, never more than there are countries.
  uint16_t GetLoserCount() const { return std::min<uint16_t>(GetCount(), 284); }
  // The first-winner byte follows the losers, so a second loser no longer overwrites it.
  uint8_t GetFirstWinner() const;
};

class ProvinceResultEvent : public PayloadEvent<ProvinceResultPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetEventselectionEvent : public PayloadEvent<SetEventselectionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetTaskEvent : public PayloadEvent<SetTaskPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetMissionEvent : public PayloadEvent<SetMissionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateConvoyEvent : public PayloadEvent<CreateConvoyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetUnitControlEvent : public PayloadEvent<SetUnitControlPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventDiplomatic : public PayloadEvent<DiplomaticPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The five numbers from action to value have the same type and stand next to each other, so a
  // wrong order compiles without complaint. proposer is stored as data; the class has no
  // GetSender() override that would use it.
  EventDiplomatic(uint16_t type, const TypedId& receiver, uint32_t action, uint32_t reply, uint32_t proposer,
                  uint32_t addressed, uint32_t value, const TypedId& object);
};

class DetoriateWarScoreEvent : public PayloadEvent<DetoriateWarScorePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventSize24 : public PayloadEvent<Size24Payload> {
 public:
  using PayloadEvent::PayloadEvent;
  EventSize24(uint16_t type, const TypedId& receiver, const TypedId& construction, uint32_t value20);
};

class ChangeModifierEvent : public PayloadEvent<ChangeModifierPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateLeaderEvent : public PayloadEvent<CreateLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventSize26 : public PayloadEvent<Size26Payload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestReplacementLeaderEvent : public PayloadEvent<RequestReplacementLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestNewLeaderEvent : public PayloadEvent<RequestNewLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class KillLeaderEvent : public PayloadEvent<KillLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateMonarchEvent : public PayloadEvent<CreateMonarchPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestReplacementMonarchEvent : public PayloadEvent<RequestReplacementMonarchPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestInvestmentChangeEvent : public PayloadEvent<RequestInvestmentChangePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// The fixed fields are filled by the caller through Record().
class CreateCountryEvent : public CountedArrayEvent<CreateCountryPayload, 26, 28, 4, 34> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // Copies only the province list and sets the count. The other fields keep their zeros until the
  // caller sets them, which has to happen before the event is handed on.
  CreateCountryEvent(uint16_t type, const TypedId& receiver, std::span<const uint32_t> provinces);
  // Province i is read from byte 28 + 4 * i, so i = 2 gives byte 36. The ids are 32 bits wide
  // here, while the path events store them in 16 bits.
  uint32_t GetProvince(size_t i) const { return ItemAt<uint32_t>(i); }
};

class InflationEvent : public PayloadEvent<InflationPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetSendDateEvent : public PayloadEvent<SetSendDatePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The number and the date are both copied into the record, so the caller's date is not needed
  // after the call.
  SetSendDateEvent(uint16_t type, const TypedId& receiver, uint32_t value, const GameDate& date);
};

// OrderIdPayload also serves RevealLeaderLoyaltyEvent and RevealMinisterLoyaltyEvent. A change to
// that record changes the layout of all three.
class OrderIdEvent : public PayloadEvent<OrderIdPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PauseEvent : public PayloadEvent<PausePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EcotypegoodsEvent : public PayloadEvent<EcotypegoodsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetToCityEvent : public PayloadEvent<SetToCityPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetMonarchNameEvent : public PayloadEvent<SetMonarchNamePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TickResourceEvent : public PayloadEvent<TickResourcePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RequestSetMaintenanceEvent : public PayloadEvent<RequestSetMaintenancePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateAllianceEvent : public PayloadEvent<CreateAlliancePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // founder is written to the record only and does not become the sender, because this class keeps
  // the inherited GetSender().
  CreateAllianceEvent(uint16_t type, const TypedId& receiver, const TypedId& alliance, uint32_t founder,
                      const GameDate& date, uint8_t defensive, uint32_t exception);
};

// Issued on behalf of the requesting country.
class AllianceMemberEvent : public PayloadEvent<AllianceMemberPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Needs the record's requester. No constructor here sets it, so the builder must do so through
  // Record() before the sender is asked for; a record left zeroed names the country with index 0.
  TypedId GetSender() const override;
};

class RequestSplitWarEvent : public PayloadEvent<RequestSplitWarPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SplitWarEvent : public PayloadEvent<SplitWarPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class LeaveWarEvent : public PayloadEvent<LeaveWarPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Issued on behalf of the requesting country.
class EventSetupWar : public PayloadEvent<SetupWarPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The three ids run war, attacking side, defending side, and the two countries run requester,
  // target. Within each group the types are equal, so only the order tells them apart. The
  // requester also decides the sender.
  EventSetupWar(uint16_t type, const TypedId& receiver, const TypedId& war, const TypedId& attackingSide,
                const TypedId& defendingSide, uint32_t requester, uint32_t target, uint8_t forced);
  // Follows the record's requester, which the filling constructor sets; after an inherited
  // constructor it has to be set by hand first.
  TypedId GetSender() const override;
};

// Issued on behalf of the requesting country.
class OfferPeaceEvent : public PayloadEvent<OfferPeacePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Carries the offer's id but not its terms; those travel in ReqCreatePeaceOfferEvent.
  OfferPeaceEvent(uint16_t type, const TypedId& receiver, const TypedId& offer, uint32_t requester);
  // Reads requester from the record, so that field decides both what the payload says and who
  // appears to send it.
  TypedId GetSender() const override;
};

// Issued on behalf of the offering country.
class ReqOfferAnnexationEvent : public PayloadEvent<ReqOfferAnnexationPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Reads the offerer field, which the builder has to fill through Record() because this class
  // adds no constructor for it.
  TypedId GetSender() const override;
};

// Peace terms: one {province id, new owner} pair per entry.
class ReqCreatePeaceOfferEvent : public CountedArrayEvent<ReqCreatePeaceOfferPayload, 66, 68, 8, 78> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The two lists run in parallel; entries past the shorter one are left out.
  ReqCreatePeaceOfferEvent(uint16_t type, const TypedId& receiver, const TypedId& offer, const TypedId& war,
                           uint32_t from, uint32_t to, std::span<const uint32_t> provinces,
                           std::span<const uint32_t> owners);
  // The second argument picks the 32-bit half of the pair, 0 for the province. Pair i starts at
  // byte 68 + 8 * i, so the province of pair 1 is read from byte 76.
  uint32_t GetProvince(size_t i) const { return ItemAt<uint32_t>(i, 0); }
  // Half 1 of the pair lies 4 bytes after the province: for pair 1 that is 68 + 8 + 4 = byte 80.
  // Use the same i as for GetProvince() to get the matching owner.
  uint32_t GetOwner(size_t i) const { return ItemAt<uint32_t>(i, 1); }
};

class BreakGuaranteeEvent : public PayloadEvent<BreakGuaranteePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SendgiftEvent : public PayloadEvent<SendgiftPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SendToConvoysEvent : public PayloadEvent<SendToConvoysPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class LoadOnShipEvent : public PayloadEvent<LoadOnShipPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ConvoyEvent : public PayloadEvent<ConvoyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Laid out like UnitmovepathEvent up to the ids, but its size without entries is 28 and not 30, so
// four bytes instead of six are left over. It also keeps the inherited GetSender() and does not
// name the unit server.
class ConvoyPathEvent : public CountedArrayEvent<ConvoyPathPayload, 22, 24, 2, 28> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The type is fixed to 242, so only the receiver, the replace value and the steps are given.
  ConvoyPathEvent(const TypedId& receiver, uint8_t replace, std::span<const uint16_t> provinces);
  // Step i is read from byte 24 + 2 * i, as in UnitmovepathEvent; i must be below GetCount().
  uint16_t GetProvince(size_t i) const { return ItemAt<uint16_t>(i); }
};

class ConvoyLossesEvent : public PayloadEvent<ConvoyLossesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class BombardDamageEvent : public PayloadEvent<BombardDamagePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ChangeIncomeProvinceEvent : public PayloadEvent<ChangeIncomeProvincePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateProductionFacilityEvent : public PayloadEvent<CreateProductionFacilityPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ChangeOffmapProductionEvent : public PayloadEvent<ChangeOffmapProductionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // resource and province are signed here but stored unsigned. A -1 becomes 0xFFFFFFFF and turns
  // back into -1 when the reader casts it to int32_t.
  ChangeOffmapProductionEvent(uint16_t type, const TypedId& receiver, int32_t resource, int32_t province,
                              float amount)
      : PayloadEvent(type, receiver) {
    Record().resource = static_cast<uint32_t>(resource);
    Record().province = static_cast<uint32_t>(province);
    // Kept as bits, unlike the two integers above, so that fractions and the sign survive.
    Record().amount = PayloadBits(amount);
  }
};

class ChangeTeEvent : public PayloadEvent<ChangeTePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CreateCotEvent : public PayloadEvent<CreateCotPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ReqRelationEvent : public PayloadEvent<ReqRelationPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // country and other are neighbours of the same type, so their order has to be watched. change
  // comes first and may be negative.
  ReqRelationEvent(uint16_t type, const TypedId& receiver, float change, uint32_t value18, uint32_t country,
                   uint32_t other)
      : PayloadEvent(type, receiver) {
    // The sign is part of the bits: -25.0f is stored as 0xC1C80000, which read as a plain integer
    // would be a huge positive number.
    Record().change = PayloadBits(change);
    Record().value18 = value18;
    Record().country = country;
    Record().other = other;
  }
};

class ShadowMinisterEvent : public PayloadEvent<ShadowMinisterPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class EventMinister : public PayloadEvent<MinisterPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  EventMinister(uint16_t type, const TypedId& receiver, uint32_t position, const TypedId& minister,
                uint8_t flag);
};

class WeHaveAWinnerEvent : public PayloadEvent<WeHaveAWinnerPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class WhitePeaceEvent : public PayloadEvent<WhitePeacePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class QuestionboxOkEvent : public PayloadEvent<QuestionboxOkPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class InitPacketEvent : public PayloadEvent<InitPacketPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PacketEvent : public PayloadEvent<PacketPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class AddVpEvent : public PayloadEvent<AddVpPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Its bytes are copied without being interpreted, so the sender and the reader have to agree on
// what each position means.
class SetOptionsEvent : public CountedArrayEvent<SetOptionsPayload, 14, 16, 1, 20> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // The type is fixed to 309 and size counts bytes. Null options give an empty event, whatever
  // size says.
  SetOptionsEvent(const TypedId& receiver, const void* options, size_t size);
  // Option i is the single byte at 16 + i. Check i against GetCount() first, since the number of
  // options depends on the sender.
  uint8_t GetOption(size_t i) const { return ItemAt<uint8_t>(i); }
};

class UnitsizelossesEvent : public PayloadEvent<UnitsizelossesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// A production order. The name keeps at most 39 characters and always its terminator.
class StartDevelopmentEvent : public PayloadEvent<StartDevelopmentPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The shorter form: the brigade extras (28..31) and brigade models (76..79) stay zero.
  StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country, const TypedId& order,
                        uint8_t unitType, uint8_t extra, uint16_t province, const char* name, uint8_t model,
                        uint8_t brigadeModel, uint8_t size, uint32_t days, uint32_t cost, uint32_t manpower,
                        uint32_t orderKind);
  // types: the type, the extra and the four extras; models: the model, the brigade model, the four brigade
  // models and the size.
  StartDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country, const TypedId& order,
                        const std::array<uint8_t, 6>& types, uint16_t province, const char* name,
                        const std::array<uint8_t, 7>& models, uint32_t days, uint32_t cost, uint32_t manpower,
                        uint32_t orderKind);
  // A view into the record's name field, so it must not outlive the event.
  std::string_view GetOrderName() const { return BoundedText(Record().name); }
};

class DeployDevelopmentEvent : public PayloadEvent<DeployDevelopmentPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Five TypedId arguments follow each other: receiver, country, order, division and unit. The
  // compiler accepts them in a different order, so check calls against this list.
  DeployDevelopmentEvent(uint16_t type, const TypedId& receiver, const TypedId& country, const TypedId& order,
                         const TypedId& division, const TypedId& unit, uint32_t provinceId);
};

class DivisionLossesEvent : public PayloadEvent<DivisionLossesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PromoteLeaderEvent : public PayloadEvent<PromoteLeaderPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class GetTechEvent : public PayloadEvent<GetTechPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PurgeEvent : public PayloadEvent<PurgePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class DissentEvent : public PayloadEvent<DissentPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RegimeFallsEvent : public PayloadEvent<RegimeFallsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Shares SetLeaderSkillPayload with SetLeaderLoyaltyEvent. The value has a different meaning in
// each, so the class or the event type has to tell them apart, not the record.
class SetLeaderSkillEvent : public PayloadEvent<SetLeaderSkillPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Shares SetMinisterSkillPayload with SetMinisterLoyaltyEvent, in the same way as the two leader
// events share theirs.
class SetMinisterSkillEvent : public PayloadEvent<SetMinisterSkillPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// A class of its own over the skill event's record: a change to that record reaches both, while a
// check of the exact class still separates them.
class SetLeaderLoyaltyEvent : public PayloadEvent<SetLeaderSkillPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Reads and writes its loyalty data through the skill record, so the field names are those of
// SetMinisterSkillPayload.
class SetMinisterLoyaltyEvent : public PayloadEvent<SetMinisterSkillPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CivilWarEvent : public PayloadEvent<CivilWarPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class CivilWarSplitEvent : public PayloadEvent<CivilWarSplitPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TransferDivisionEvent : public PayloadEvent<TransferDivisionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class HoldElectionEvent : public PayloadEvent<HoldElectionPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class ResearchSabotagedEvent : public PayloadEvent<ResearchSabotagedPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class DetectUnitsEvent : public PayloadEvent<DetectUnitsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Uses the record of OrderIdEvent, and so has the same layout as RevealMinisterLoyaltyEvent; only
// the class and the event type differ.
class RevealLeaderLoyaltyEvent : public PayloadEvent<OrderIdPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class RevealMinisterLoyaltyEvent : public PayloadEvent<OrderIdPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class AddBuildingEvent : public PayloadEvent<AddBuildingPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SuppliesEvent : public PayloadEvent<SuppliesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The amount comes before the province. An int and a float convert into each other silently, so
  // swapped arguments would still compile.
  SuppliesEvent(uint16_t type, const TypedId& receiver, float amount, int32_t province)
      : PayloadEvent(type, receiver) {
    // 100.0f is stored as 0x42C80000; a reader that takes the field for a whole number gets a
    // wrong amount.
    Record().amount = PayloadBits(amount);
    Record().province = static_cast<uint32_t>(province);
  }
};

class ProvinceKeypointsEvent : public PayloadEvent<ProvinceKeypointsPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// AccessEvent is built on the same PeacePayload, so a change made to the record for one of them
// affects the other.
class PeaceEvent : public PayloadEvent<PeacePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// Separate from PeaceEvent although the bytes are laid out alike; the handler must not infer the
// kind of event from its record.
class AccessEvent : public PayloadEvent<PeacePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class KillMinisterEvent : public PayloadEvent<KillMinisterPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class UpdateDivisionValueEvent : public PayloadEvent<UpdateDivisionValuePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class NewUnitModelEvent : public PayloadEvent<NewUnitModelPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The model comes before the unit type, and both are int32_t. Both are cast to unsigned with
  // their bits unchanged, so a negative number survives the trip.
  NewUnitModelEvent(uint16_t type, const TypedId& receiver, int32_t model, int32_t unitType, uint8_t brigade)
      : PayloadEvent(type, receiver) {
    Record().model = static_cast<uint32_t>(model);
    Record().unitType = static_cast<uint32_t>(unitType);
    Record().brigade = brigade;
  }
};

class ActivateUnitTypeEvent : public PayloadEvent<ActivateUnitTypePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // active and brigade are both single bytes and easy to swap: the first is the new state, the
  // second goes to the brigade field.
  ActivateUnitTypeEvent(uint16_t type, const TypedId& receiver, int32_t unitType, uint8_t active, uint8_t brigade)
      : PayloadEvent(type, receiver) {
    Record().unitType = static_cast<uint32_t>(unitType);
    Record().active = active;
    Record().brigade = brigade;
  }
};

class NuclearCarrierEvent : public PayloadEvent<NuclearCarrierPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The signed division type is stored with its bits unchanged, so a reader that expects negative
  // values has to cast it back to int32_t.
  NuclearCarrierEvent(uint16_t type, const TypedId& receiver, int32_t divisionType) : PayloadEvent(type, receiver) {
    Record().divisionType = static_cast<uint32_t>(divisionType);
  }
};

class MinisubBonusEvent : public PayloadEvent<MinisubBonusPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Stores the float's bits, so 1.0f is kept as 0x3F800000.
  MinisubBonusEvent(uint16_t type, const TypedId& receiver, float value) : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
  }
};

class SurpriseEvent : public PayloadEvent<SurprisePayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The value comes first and the kind second, as in IndustrialMultiplierEvent and
  // EfficiencyModifierEvent; TaskEfficiencyEvent has them the other way round.
  SurpriseEvent(uint16_t type, const TypedId& receiver, float value, int32_t kind) : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
    Record().kind = static_cast<uint32_t>(kind);
  }
};

class AaBatteriesEvent : public PayloadEvent<AaBatteriesPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // A single float kept as its bits, so the reader has to convert them back before calculating
  // with it.
  AaBatteriesEvent(uint16_t type, const TypedId& receiver, float value) : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
  }
};

class ResearchCostEvent : public PayloadEvent<ResearchCostPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class IndustrialMultiplierEvent : public PayloadEvent<IndustrialMultiplierPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Two encodings meet in this record: value holds the bits of a float, kind holds a plain
  // integer. A reader must not treat both alike.
  IndustrialMultiplierEvent(uint16_t type, const TypedId& receiver, float value, int32_t kind) : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
    Record().kind = static_cast<uint32_t>(kind);
  }
};

class CarrierLevelEvent : public PayloadEvent<CarrierLevelPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The level is stored truncated toward zero.
  CarrierLevelEvent(uint16_t type, const TypedId& receiver, float level) : PayloadEvent(type, receiver) {
    // Stored as a whole number and not as float bits like the other float arguments here. 2.9
    // becomes 2, and -1.5 becomes -1, which the unsigned field holds as 0xFFFFFFFF.
    Record().level = static_cast<uint32_t>(TruncateToInt32(level));
  }
};

// Type378Event uses the same DeactivateTechPayload, so the record's layout has to suit both.
class DeactivateTechEvent : public PayloadEvent<DeactivateTechPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  DeactivateTechEvent(uint16_t type, const TypedId& receiver, uint32_t technology) : PayloadEvent(type, receiver) {
    Record().technology = technology;
  }
};

// Differs from DeactivateTechEvent only in its class; the record and the way its constructor fills
// it are the same.
class Type378Event : public PayloadEvent<DeactivateTechPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  Type378Event(uint16_t type, const TypedId& receiver, uint32_t technology) : PayloadEvent(type, receiver) {
    Record().technology = technology;
  }
};

class EfficiencyModifierEvent : public PayloadEvent<EfficiencyModifierPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The multiplier-like pair of value and kind is laid down as in SurpriseEvent, but in a record
  // of its own, so a change there does not reach this one.
  EfficiencyModifierEvent(uint16_t type, const TypedId& receiver, float value, int32_t kind) : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
    Record().kind = static_cast<uint32_t>(kind);
  }
};

class PrioDevelopmentEvent : public PayloadEvent<PrioDevelopmentPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PrioProjectEvent : public PayloadEvent<PrioProjectPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class StartProjectEvent : public PayloadEvent<StartProjectPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Receiver, country, technology, project and team are all TypedId, so the compiler cannot catch
  // two of them in the wrong places.
  StartProjectEvent(uint16_t type, const TypedId& receiver, const TypedId& country, const TypedId& technology,
                    const TypedId& project, const TypedId& team);
};

class UnitModifierEvent : public PayloadEvent<UnitModifierPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The division type comes before the index, both as int32_t. The index ends up in the field
  // modifierIndex.
  UnitModifierEvent(uint16_t type, const TypedId& receiver, float value, int32_t divisionType, int32_t index)
      : PayloadEvent(type, receiver) {
    Record().value = PayloadBits(value);
    Record().divisionType = static_cast<uint32_t>(divisionType);
    Record().modifierIndex = static_cast<uint32_t>(index);
  }
};

class DoubleNukeProdEvent : public PayloadEvent<DoubleNukeProdPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class PortTakeoverEvent : public PayloadEvent<PortTakeoverPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class SetFlagEvent : public PayloadEvent<SetFlagPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class TaskEfficiencyEvent : public PayloadEvent<TaskEfficiencyPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // Here the kind comes first and the value second, the reverse of SurpriseEvent. Since int and
  // float convert silently, a call copied from there would compile and store the wrong numbers.
  TaskEfficiencyEvent(uint16_t type, const TypedId& receiver, int32_t kind, float value)
      : PayloadEvent(type, receiver) {
    Record().kind = static_cast<uint32_t>(kind);
    Record().value = PayloadBits(value);
  }
};

class CanUpgradeUnitTypeEvent : public PayloadEvent<CanUpgradeUnitTypePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class StartPatternEvent : public PayloadEvent<StartPatternPayload> {
 public:
  using PayloadEvent::PayloadEvent;
  // The pattern is an id, while province and weather are signed numbers stored as unsigned with
  // their bits kept.
  StartPatternEvent(uint16_t type, const TypedId& receiver, const TypedId& pattern, int32_t province,
                    int32_t weather)
      : PayloadEvent(type, receiver) {
    Record().pattern = pattern;
    Record().province = static_cast<uint32_t>(province);
    Record().weather = static_cast<uint32_t>(weather);
  }
};

class NavalCombatStatEvent : public PayloadEvent<NavalCombatStatPayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class Type446Event : public PayloadEvent<Type446Payload> {
 public:
  using PayloadEvent::PayloadEvent;
};

class Type455Event : public PayloadEvent<Type455Payload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// A part of a country's preferences as text: the machine with authority sends them so that
// every machine holds the same.
class AIPrefsTextEvent : public CountedArrayEvent<AIPrefsTextPayload, 24, 26, 1, 28> {
 public:
  using CountedArrayEvent::CountedArrayEvent;
  // Lets the sender split a long text before building events. A text of kMaxText + 10 bytes needs
  // two: one full event and one with the last 10 bytes.
  static constexpr size_t kMaxText = kMaxItems;
  // To the country; the text is cut to kMaxText bytes.
  AIPrefsTextEvent(const TypedId& country, std::string_view text);
  // Returns exactly the counted bytes, without looking for a terminator as
  // ChatStringEvent::GetText() does. The view points into the event, so copy the text to keep it
  // or to join it with other parts.
  std::string_view GetText() const;
};
