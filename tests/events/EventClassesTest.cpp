// The named constructors build the exact byte images of their records; counted arrays and
// fixed-width names stay inside their blocks whatever the input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RawTestEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"

namespace {

// An expected payload image, little-endian, zero where nothing is written.
class Image {
 public:
  // The vector is value-initialised, so each byte starts at zero. Only the type at 0 and the
  // receiver at 8 to 13 are filled in here, which makes every other header byte an expected zero,
  // and event fields start at offset 14.
  Image(size_t size, uint16_t type, const TypedId& receiver) : bytes(size) {
    U16(0, type);
    Id(8, receiver);
  }
  Image& U8(size_t o, uint8_t v) { return Put(o, &v, 1); }
  Image& U16(size_t o, uint16_t v) { return Put(o, &v, 2); }
  Image& U32(size_t o, uint32_t v) { return Put(o, &v, 4); }
  // An id takes six packed bytes, a 16-bit type and then a 32-bit number. {4712, 9} at offset 18
  // covers 18 to 23, so the next field can start at 24 with no alignment gap.
  Image& Id(size_t o, const TypedId& v) { return U16(o, v.type).U32(o + 2, v.id); }
  // The year sits at o + 4, not o + 3. The skipped byte stays zero in the image and is therefore
  // checked as padding.
  Image& Date(size_t o, const GameDate& d) {
    return U8(o, d.hour).U8(o + 1, d.day).U8(o + 2, d.month).U16(o + 4, d.year);
  }
  // No terminator is written. The zeros already in the image stand for it and for the rest of the
  // field, so a record with stray bytes behind its text fails the comparison.
  Image& Text(size_t o, const std::string& s) { return Put(o, s.data(), s.size()); }

  std::vector<uint8_t> bytes;

 private:
  // The copy takes the host's byte order, so the image is little-endian on a little-endian host,
  // and memcpy allows unaligned offsets such as 18 or 26. Callers must keep o + n within the size
  // given to the constructor. Returning *this lets the setters chain on a temporary, which lives
  // until the ExpectImage call ends.
  Image& Put(size_t o, const void* p, size_t n) {
    std::memcpy(bytes.data() + o, p, n);
    return *this;
  }
};

// Compares every byte, so a field the image does not mention must be zero in the event. The two
// ASSERT checks come first because the loop relies on them: equal sizes keep the index inside the
// image, and the capacity check keeps it inside the payload. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectImage(const CKQEvent& e, const Image& x) {
  ASSERT_EQ(e.GetSize(), x.bytes.size());
  ASSERT_LE(e.GetSize(), e.GetPayloadCapacity());
  const uint8_t* p = reinterpret_cast<const uint8_t*>(e.GetPayload());
  for (size_t i = 0; i < x.bytes.size(); ++i) EXPECT_EQ(p[i], x.bytes[i]) << "offset " << i;
}

const TypedId kCountry7{3, 7};
const TypedId kDiplomacy{2, 9};
const TypedId kEconomy{2, 6};
const GameDate kDate{5, 10, 4, 1937};

TEST(NamedConstructors, FixedRecords) {
  ExpectImage(EventPolicyRequest(98, kCountry7, 2, 5, 7, 1),
              Image(28, 98, kCountry7).U32(14, 2).U32(18, 5).U32(22, 7).U8(26, 1));
  // The id ends at 23 and the flag takes byte 24, so byte 25 is padding that has to be zero.
  ExpectImage(EventMinister(291, kCountry7, 4, {4712, 9}, 1),
              Image(26, 291, kCountry7).U32(14, 4).Id(18, {4712, 9}).U8(24, 1));
  ExpectImage(DeployDevelopmentEvent(312, kEconomy, {3, 1}, {4712, 2}, {4712, 3}, {4713, 4}, 1234),
              Image(42, 312, kEconomy)
                  .Id(14, {3, 1})
                  .Id(20, {4712, 2})
                  .Id(26, {4712, 3})
                  .Id(32, {4713, 4})
                  .U32(38, 1234));
  ExpectImage(StartProjectEvent(384, kEconomy, {3, 1}, {17, 5005}, {4712, 6}, {4712, 7}),
              Image(38, 384, kEconomy).Id(14, {3, 1}).Id(20, {17, 5005}).Id(26, {4712, 6}).Id(32, {4712, 7}));
  // The first field lies at 18, not 14; bytes 14 to 17 are expected to stay zero.
  ExpectImage(OfferPeaceEvent(192, kDiplomacy, {4712, 5}, 12),
              Image(28, 192, kDiplomacy).Id(18, {4712, 5}).U32(24, 12));
  // The last value ends at byte 39 of a 226-byte record, so this also checks that the remaining
  // 186 bytes are zero.
  ExpectImage(EventDiplomatic(137, kDiplomacy, 19, 2, 5, 6, 100, {4712, 8}), Image(226, 137, kDiplomacy)
                                                                                 .U32(14, 19)
                                                                                 .U32(18, 2)
                                                                                 .U32(22, 5)
                                                                                 .U32(26, 6)
                                                                                 .U32(30, 100)
                                                                                 .Id(34, {4712, 8}));
  ExpectImage(CreateAllianceEvent(183, kDiplomacy, {4712, 3}, 4, kDate, 1, 77),
              Image(42, 183, kDiplomacy).Id(18, {4712, 3}).U32(24, 4).Date(30, kDate).U8(36, 1).U32(38, 77));
  // Only the middle id shows in the image. Bytes 14 to 19 and 26 to 31 around it must be zero, so
  // null ids may leave no trace there.
  ExpectImage(EventSetupWar(207, kDiplomacy, kNullId, {4712, 1}, kNullId, 5, 6, 1),
              Image(42, 207, kDiplomacy).Id(20, {4712, 1}).U32(32, 5).U32(36, 6).U8(40, 1));
  ExpectImage(EventSize24(139, kCountry7, {4712, 1}, 99),
              Image(24, 139, kCountry7).Id(14, {4712, 1}).U32(20, 99));
  ExpectImage(SetSendDateEvent(167, kCountry7, 4, kDate),
              Image(24, 167, kCountry7).U32(14, 4).Date(18, kDate));
  // This constructor takes neither type nor receiver; the image expects it to supply type 2 and
  // the broadcast id. The text field runs from 18 to 145, and the two numbers follow at 146 and
  // 150.
  ExpectImage(AppmsgScenarioEvent(7, "scenarios\\1936.eug", 8, 9),
              Image(154, 2, kBroadcastId).U32(14, 7).Text(18, "scenarios\\1936.eug").U32(146, 8).U32(150, 9));
}

TEST(NamedConstructors, HeaderOnlyBuilders) {
  ExpectImage(EventSize26(142, kCountry7), Image(26, 142, kCountry7));
  ExpectImage(EventSize22(53, kCountry7), Image(22, 53, kCountry7));
  ExpectImage(EventDiplomaticRequest(247, kDiplomacy), Image(26, 247, kDiplomacy));
  ExpectImage(SetUnitControlEvent(136, {2, 3}), Image(26, 136, {2, 3}));
  ExpectImage(SuppliesEvent(345, kCountry7), Image(22, 345, kCountry7));
  ExpectImage(TimerDayEvent(24, kBroadcastId), Image(20, 24, kBroadcastId));
  ExpectImage(TimerHourEvent(301, {8, 1}), Image(22, 301, {8, 1}));
  CreateDivisionEvent division(106, kCountry7);
  // heldId is read from the event object and not through Record(), so a payload comparison would
  // not cover it.
  EXPECT_EQ(division.heldId, kNullId);
}

TEST(NamedConstructors, StartDevelopmentForms) {
  // The name field covers bytes 34 to 73. Of these 45 characters 39 are kept, and byte 73 remains
  // zero as the terminator.
  const std::string name45(45, 'n');
  StartDevelopmentEvent shortForm(311, kEconomy, {3, 1}, {4712, 2}, 1, 2, 0x0304, name45.c_str(), 5, 6, 7, 8,
                                  9, 10, 3);
  // The short form sets only some bytes of each group: 28 to 31, 76 to 79 and 81 must remain zero.
  // The value 0x0304 is stored low byte first, as 04 at 32 and 03 at 33.
  ExpectImage(shortForm, Image(98, 311, kEconomy)
                             .Id(14, {3, 1})
                             .Id(20, {4712, 2})
                             .U8(26, 1)
                             .U8(27, 2)
                             .U16(32, 0x0304)
                             .Text(34, std::string(39, 'n'))
                             .U8(74, 5)
                             .U8(75, 6)
                             .U8(80, 7)
                             .U32(82, 8)
                             .U32(86, 9)
                             .U32(90, 10)
                             .U32(94, 3));
  EXPECT_EQ(shortForm.GetOrderName(), std::string(39, 'n'));

  // The long form takes the two byte groups whole, six values for 26 to 31 and seven for 74 to 80,
  // where the short form sets single members.
  StartDevelopmentEvent longForm(311, kEconomy, {3, 1}, kNullId, {1, 2, 3, 4, 5, 6}, 0, "Panzer",
                                 {7, 8, 9, 10, 11, 12, 13}, 0, 0, 0, 1);
  Image x(98, 311, kEconomy);
  x.Id(14, {3, 1}).Text(34, "Panzer").U32(94, 1);
  for (int i = 0; i < 6; ++i) x.U8(26 + i, static_cast<uint8_t>(1 + i));
  // The last step, i = 6, puts 13 at byte 80, the same byte that receives the 7 in the short form.
  for (int i = 0; i < 7; ++i) x.U8(74 + i, static_cast<uint8_t>(7 + i));
  ExpectImage(longForm, x);
}

TEST(NamedConstructors, CountedRecords) {
  // The count includes the terminator, so "abc" is stored as 4, and the size is 32 plus the count,
  // here 36.
  ChatStringEvent chat("abc", 1, 2, 3);
  ExpectImage(chat, Image(36, 0, kBroadcastId).U32(14, 1).U32(18, 2).U32(22, 3).U16(26, 4).Text(28, "abc"));
  EXPECT_EQ(chat.GetText(), "abc");
  EXPECT_EQ(chat.rawPayload, 1);

  const uint8_t voice[] = {1, 2, 3};
  ExpectImage(AppmsgNetspeechEvent(voice, 3, 5, {1, 4}),
              Image(27, 4, {1, 4}).U32(14, 5).U16(18, 3).U8(20, 1).U8(21, 2).U8(22, 3));

  // The count is at 22 and the provinces start at 24, two bytes each. Three of them end at 29,
  // while the size is 30 + 2 * 3 = 36, so six zero bytes trail the array.
  const uint16_t steps[] = {100, 200, 300};
  UnitmovepathEvent path({4712, 12}, 1, steps);
  ExpectImage(path, Image(36, 51, {4712, 12}).U8(20, 1).U16(22, 3).U16(24, 100).U16(26, 200).U16(28, 300));
  EXPECT_EQ(path.GetProvince(2), 300);
  EXPECT_EQ(path.GetSender(), TypedId(2, 3));
  // An empty list is valid: the count is zero and only the fixed 28 bytes are left.
  ExpectImage(ConvoyPathEvent({4712, 13}, 0, {}), Image(28, 242, {4712, 13}));

  // Provinces and owners are stored as pairs of eight bytes from offset 68. With three provinces
  // and two owners the count is 2, so province 30, which has no owner, is dropped.
  const uint32_t provinces[] = {10, 20, 30};
  const uint32_t owners[] = {3, 4};
  ReqCreatePeaceOfferEvent peace(206, kDiplomacy, {4712, 1}, {4712, 2}, 1, 2, provinces, owners);
  ExpectImage(peace, Image(94, 206, kDiplomacy)
                         .Id(18, {4712, 1})
                         .Id(24, {4712, 2})
                         .U32(30, 1)
                         .U32(34, 2)
                         .U16(66, 2)
                         .U32(68, 10)
                         .U32(72, 3)
                         .U32(76, 20)
                         .U32(80, 4));
  EXPECT_EQ(peace.GetOwner(1), 4u);

  const uint8_t options[] = {9, 8, 7, 6, 5};
  // Five option bytes fill 16 to 20, and the size of 25 leaves four zero bytes behind them.
  ExpectImage(SetOptionsEvent(kBroadcastId, options, sizeof options),
              Image(25, 309, kBroadcastId).U16(14, 5).U8(16, 9).U8(17, 8).U8(18, 7).U8(19, 6).U8(20, 5));

  // The first-winner byte follows the array, so a second loser no longer covers it.
  const uint32_t values[] = {0x11111111, 0x22222222};
  // The byte's offset is 30 + 4 * count: 38 for two losers and 34 for one. The size moves with it
  // as 38 + 4 * count, giving 46 and 42, so code that reads the byte must work from the count and
  // not from a fixed offset.
  ProvbattlewonEvent won(127, {4, 55}, 1, 2, {4712, 3}, 0xAB, values);
  ExpectImage(won, Image(46, 127, {4, 55})
                       .U32(14, 1)
                       .U16(20, 2)
                       .Id(22, {4712, 3})
                       .U16(28, 2)
                       .U32(30, 0x11111111)
                       .U32(34, 0x22222222)
                       .U8(38, 0xAB));
  EXPECT_EQ(won.GetFirstWinner(), 0xAB);
  EXPECT_EQ(won.GetLoserCount(), 2u);
  const uint32_t one[] = {0x11111111};
  ExpectImage(ProvbattlewonEvent(130, {4, 55}, 0, 0, kNullId, 0xAB, one),
              Image(42, 130, {4, 55}).U16(28, 1).U32(30, 0x11111111).U8(34, 0xAB));

  const uint32_t members[] = {5, 6};
  ExpectImage(CreateCountryEvent(161, {3, 9}, members),
              Image(42, 161, {3, 9}).U16(26, 2).U32(28, 5).U32(32, 6));
}

TEST(FixedWidthNames, ReadAndWrittenWithinTheirFields) {
  // A 64-character name fills its field without a terminator; byte 87 stays unused.
  CreateDivisionEvent division(106, kCountry7);
  const std::string name70(70, 'd');
  StoreBoundedText(division.Record().name, name70.c_str());
  const uint8_t* p = reinterpret_cast<const uint8_t*>(division.GetPayload());
  for (int i = 23; i <= 86; ++i) EXPECT_EQ(p[i], 'd') << i;
  EXPECT_EQ(p[87], 0);
  // With no terminator in the field, the getter has to stop at the width of 64 by itself.
  EXPECT_EQ(division.GetDivisionName(), std::string(64, 'd'));

  CreateArmyEvent army(102, kCountry7);
  StoreBoundedText(army.Record().name, "1st Army");
  army.Record().provinceId = 0xFFFFFFFF;  // a neighbour's bytes right before the name must not leak in
  EXPECT_EQ(army.GetUnitName(), "1st Army");

  // A received record whose name fills the field is read up to its width, not beyond.
  RawTestEvent message(102);
  message.PutU16(0, 8);
  // The name occupies bytes 26 to 89 in full, and the next line puts four non-zero letters
  // directly behind it. A read that looked for a terminator would return those as well.
  std::memset(message.Data() + 26, 'p', 64);
  message.PutU32(90, 0x41414141);
  PlayerDataEvent player(message);
  EXPECT_EQ(player.GetPlayerName(), std::string(64, 'p'));

  // Unlike the division name, this field keeps its terminator: 127 of the 200 characters are
  // stored, byte 145 is zero, and the file size from 146 on is not overwritten.
  AppmsgScenarioEvent scenario(1, std::string(200, 's').c_str(), 2, 3);
  EXPECT_EQ(scenario.GetFileName(), std::string(127, 's'));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(scenario.GetPayload())[145], 0);
  // The unary plus makes a temporary of the field's value. EXPECT_EQ takes its arguments by
  // reference, and a reference cannot bind to a packed field.
  EXPECT_EQ(+scenario.Record().fileSize, 2u);
}

TEST(ReceivedCopies, CountsThatOverstateTheMessageAreCut) {
  // A chat message that claims 1000 characters but carries 40 bytes.
  RawTestEvent chat(40);
  chat.PutU16(0, 0);
  // The text starts at 28, so a 40-byte message has room for 40 - 28 = 12 characters, and the
  // count is lowered to that. The usual 32 + count would give 44, more than was received, so the
  // size is held to the message length too.
  chat.PutU16(26, 1000);
  std::memset(chat.Data() + 28, 'x', 12);
  ChatStringEvent received(chat);
  EXPECT_EQ(received.rawPayload, 1);
  EXPECT_EQ(received.GetCount(), 12);
  EXPECT_LE(received.GetSize(), 40);
  EXPECT_EQ(received.GetText(), std::string(12, 'x'));
  // Copying an event that was already cut must not change it again. The catalogue's copy function
  // hands over a new object, which the unique_ptr owns.
  std::unique_ptr<CKQEvent> again(GetEventTypeInfo(0)->copy(received));
  EXPECT_EQ(again->GetSize(), received.GetSize());

  RawTestEvent path(30);
  path.PutU16(0, 51);
  // The largest 16-bit count is cut to (30 - 24) / 2 = 3 provinces. An index past the count, such
  // as 5 below, yields 0.
  path.PutU16(22, 0xFFFF);
  path.PutU16(24, 7);
  UnitmovepathEvent steps(path);
  EXPECT_EQ(steps.GetCount(), 3);
  EXPECT_EQ(steps.GetProvince(0), 7);
  EXPECT_EQ(steps.GetProvince(5), 0);
  EXPECT_LE(steps.GetSize(), 30);
  // The size rule: 30 bytes and two per province, the same as the catalogue's.
  for (const uint16_t n : {0, 1, 5}) {
    // The parentheses matter: they make n elements of value 9, while braces would make a list of
    // the two values n and 9.
    const std::vector<uint16_t> ids(n, 9);
    UnitmovepathEvent built({4712, 12}, 0, ids);
    EXPECT_EQ(built.GetSize(), 30 + 2 * n);
    // The class and the catalogue each hold this formula, so changing the size in one place
    // requires the same change in the other.
    EXPECT_EQ(built.GetSize(), GetEventTypeInfo(51)->sizeBase + GetEventTypeInfo(51)->sizePerItem * n);
  }

  RawTestEvent peace(80);
  peace.PutU16(0, 222);
  // Pairs start at 68, so 80 bytes hold one whole pair and half of a second. The half pair is not
  // counted, and its owner reads as 0.
  peace.PutU16(66, 500);
  ReqCreatePeaceOfferEvent terms(peace);
  EXPECT_EQ(terms.GetCount(), 1);
  EXPECT_EQ(terms.GetOwner(1), 0u);
}

TEST(ReceivedCopies, ShortAndLongMessagesAreCopiedWhole) {
  // Type 175 travels both header-only and with its value.
  RawTestEvent headerOnly(14);
  headerOnly.PutU16(0, 175);
  // The 14-byte message is shorter than the 18-byte record. The event still gets a full record,
  // with the absent value read as 0 and the size reported as 18.
  PauseEvent shortPause(headerOnly);
  EXPECT_EQ(shortPause.GetType(), 175);
  EXPECT_EQ(+shortPause.Record().playerSlot, 0u);
  EXPECT_EQ(shortPause.GetSize(), 18);

  RawTestEvent withValue(18);
  withValue.PutU16(0, 175);
  withValue.PutU32(14, 3);
  PauseEvent fullPause(withValue);
  EXPECT_EQ(+fullPause.Record().playerSlot, 3u);

  // Longer than the record: every byte is kept.
  RawTestEvent longer(40);
  longer.PutU16(0, 174);
  // Marks the last byte, so a copy cut to the 18-byte record or to anything below 40 would be
  // noticed.
  longer.Data()[39] = 0x5A;
  PauseEvent longPause(longer);
  EXPECT_EQ(longPause.GetPayloadCapacity(), 40u);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(longPause.GetPayload())[39], 0x5A);
}

// Events are made and dropped by the thousand: one made where dropped ones lay (their records
// and longer copies written all over) still starts from a zeroed record, so no stale byte
// reaches a receiver or the network.
TEST(ReceivedCopies, AnEventMadeWhereOthersLayStartsFromAZeroedRecord) {
  RawTestEvent longer(40);
  longer.PutU16(0, 174);
  // Repeated so that later rounds can also get memory which earlier rounds have used and freed.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<CKQEvent>> dropped;
    for (int i = 0; i < 64; ++i) {
      // Alternates plain 18-byte events with 40-byte copies, so that both the ordinary record and
      // the longer payload are dirtied before release.
      if (i % 2)
        dropped.push_back(std::make_unique<IntValueEvent>(CKQEVT_AI_TICK, TypedId(0xFF00, 5), 77u));
      else
        dropped.push_back(std::make_unique<PauseEvent>(longer));
      std::memset(static_cast<void*>(dropped.back()->GetPayload()), 0xEE,
                  dropped.back()->GetPayloadCapacity());
    }
    // The dirtied events must be destroyed before the next ones are built; otherwise their memory
    // could not be handed out again.
    dropped.clear();
    const std::vector<uint8_t> want = Image(18, CKQEVT_AI_TICK, {0xFF00, 9}).U32(14, 3).bytes;
    std::vector<std::unique_ptr<IntValueEvent>> made;
    for (int i = 0; i < 64; ++i) {
      // Each new event stays alive in the vector, so the 64 of them lie in different places and
      // cover more of the released memory than one spot reused over and over.
      made.push_back(std::make_unique<IntValueEvent>(CKQEVT_AI_TICK, TypedId(0xFF00, 9), 3u));
      // The capacity must equal the 18 expected bytes before the next lines read that many from
      // the payload.
      ASSERT_EQ(made.back()->GetPayloadCapacity(), want.size());
      const auto* bytes = reinterpret_cast<const uint8_t*>(made.back()->GetPayload());
      ASSERT_EQ(std::vector<uint8_t>(bytes, bytes + want.size()), want) << i;
    }
    // A copy shorter than the record: the rest of it zero.
    RawTestEvent headerOnly(14);
    headerOnly.PutU16(0, CKQEVT_AI_TICK);
    IntValueEvent copy(headerOnly);
    const uint32_t value = copy.Record().value;  // the packed field, read once
    EXPECT_EQ(value, 0u);
  }
}

TEST(Builders, CountsAreCutToWhatAPayloadCanHold) {
  // 70000 does not fit the 16-bit count field; plain narrowing would leave 70000 - 65536 = 4464.
  // The builder has to limit the count first and derive the size from the limited value.
  std::vector<uint8_t> voice(70000, 0x77);
  AppmsgNetspeechEvent speech(voice.data(), voice.size(), 0, kBroadcastId);
  EXPECT_EQ(speech.GetCount(), AppmsgNetspeechEvent::kMaxItems);
  EXPECT_LE(speech.GetSize(), kMaxPayloadSize);
  EXPECT_EQ(speech.GetSize(), 24 + speech.GetCount());
  EXPECT_EQ(speech.GetByte(speech.GetCount() - 1u), 0x77);

  const std::string longText(70000, 'c');
  ChatStringEvent chat(longText.c_str(), 0, 0, 0);
  EXPECT_LE(chat.GetSize(), kMaxPayloadSize);
  // The terminator is part of the count even when the text is cut, so the readable text is one
  // character shorter.
  EXPECT_EQ(chat.GetText().size(), chat.GetCount() - 1u);  // still terminated

  // A null text is treated as an empty one: the count is 1 for the terminator, and the size is 32
  // + 1 = 33.
  ChatStringEvent empty(nullptr, 0, 0, 0);
  EXPECT_EQ(empty.GetSize(), 33);
  EXPECT_EQ(empty.GetText(), "");
}

TEST(CKQEventBase, HeaderOnlyEventAndCopyFrom) {
  // The trailing parentheses zero the block. Its 14 bytes are exactly one header, which makes it
  // the smallest payload used here.
  auto* block = new uint8_t[14]();
  {
    // The event works directly on the caller's block. The inner scope ends its life before the
    // block is deleted.
    CKQEvent base(reinterpret_cast<EventPayload*>(block));
    EXPECT_EQ(base.GetSize(), 14);
    EXPECT_EQ(base.GetSender(), kNullId);
    EXPECT_EQ(base.sendFlag, 0);
    EXPECT_EQ(base.localFlag, 1);
    EXPECT_EQ(base.Process(), 0);

    // CopyFrom refuses what does not fit the block and copies what does.
    TimerHourEvent hour(23, {8, 1});
    // The timer event has 22 bytes and the block only 14, so the copy is refused. The 14-byte
    // SimpleEvent below fits and brings its type and receiver along.
    EXPECT_FALSE(base.CopyFrom(hour));
    SimpleEvent simple(156, {3, 2});
    EXPECT_TRUE(base.CopyFrom(simple));
    EXPECT_EQ(base.GetType(), 156);
    EXPECT_EQ(base.GetReceiver(), TypedId(3, 2));
  }
  delete[] block;  // the base never frees its payload
}

}  // namespace

namespace {

// The unit event classes: fixed sizes, undated, executed locally only, zero after the header.
TEST(UnitEventClasses, SizesAndFreshState) {
  const TypedId receiver{4712, 3};
  struct Case {
    std::unique_ptr<CKQEvent> event;
    uint16_t size;
  };
  // The elements are built in place inside a plain array because Case holds a unique_ptr and
  // cannot be copied, which filling a vector from a braced list would require.
  Case cases[] = {{std::make_unique<UnitServerUpdateEvent>(60, receiver), 22},
                  {std::make_unique<RedeployUnitEvent>(54, receiver), 22},
                  {std::make_unique<KillDivisionEvent>(108, receiver), 28},
                  {std::make_unique<IntValueEvent>(395, receiver), 18},
                  {std::make_unique<ConvoyLossesEvent>(243, receiver), 38}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.event->GetSize(), c.size);
    EXPECT_EQ(c.event->sendFlag, 0);
    EXPECT_EQ(c.event->localFlag, 1);
    EXPECT_EQ(c.event->rawPayload, 0);
    ExpectImage(*c.event, Image(c.size, c.event->GetType(), receiver));
  }
}

}  // namespace

namespace {

// Returns the float's bit pattern, not its numeric value: 2.5f gives 0x40200000, where a
// conversion would give 2. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// The layouts of the events effect commands post: every type of each layout has its size,
// and a fresh event of it is the header alone, zero after it.
TEST(CommandEventLayouts, EveryTypeHasItsLayoutsSize) {
  // The letter only labels failure messages. Several rows share a size, as with the three at 20
  // bytes, so the size alone does not tell layouts apart.
  struct Layout {
    char name;
    uint16_t size;
    std::vector<uint16_t> types;
  } layouts[] = {
      {'A', 14, {340, 387, 362, 412, 420, 421, 428, 438}},
      {'B', 18, {114, 115, 116, 117, 118, 119, 120, 270, 271, 273, 326, 350, 356, 357, 365, 369, 397, 398, 399,
                 400, 401, 402, 403, 404, 405, 415, 434, 437, 69, 121, 328, 334, 339, 363, 364, 376, 377, 378, 396,
                 411, 413, 414, 419, 436}},
      {'C', 20, {124, 125, 225, 274, 281, 282, 353, 354, 390, 391}},
      {'D', 20, {361}},
      {'E', 20, {145, 355, 439, 440}},
      {'F', 22, {307, 314, 325, 341, 345, 346, 347, 348, 349, 351, 352, 366, 367, 368, 374, 375, 381, 406, 407, 408,
                 409, 410, 416, 417, 418, 433}},
      {'G', 22, {53}},
      {'H', 24, {329, 330, 331, 332, 342, 343}},
      {'I', 24, {360}},
      {'J', 24, {140}},
      {'K', 26, {276, 344, 386, 422}},
      {'L', 26, {224}},
      {'M', 28, {108}},
      {'N', 28, {430, 431, 432}},
      {'O', 30, {289}},
      {'P', 30, {132, 160}},
      {'Q', 32, {358, 359}},
      {'R', 84, {59}},
  };
  const TypedId receiver{3, 12};
  for (const Layout& l : layouts) {
    for (uint16_t type : l.types) {
      const EventTypeInfo* info = GetEventTypeInfo(type);
      // Stops the test for a type that has no entry or no create function, since the following
      // lines use both without a further check.
      ASSERT_TRUE(info && info->create) << l.name << " " << type;
      // sizeBase is compared with the whole event size, because a fresh event of these types
      // carries no counted items.
      EXPECT_EQ(info->sizeBase, l.size) << l.name << " " << type;
      std::unique_ptr<CKQEvent> event(info->create(type, receiver));
      EXPECT_EQ(event->sendFlag, 0) << type;
      EXPECT_EQ(event->localFlag, 1) << type;
      ExpectImage(*event, Image(l.size, type, receiver));
    }
  }
}

TEST(CommandEventLayouts, FullBuildersPlaceTheirFieldsAtTheLayoutsOffsets) {
  const TypedId c{3, 7};
  ExpectImage(IntValueEvent(436, c, 4), Image(18, 436, c).U32(14, 4));
  ExpectImage(CounterattackChanceEvent(115, c, 2.5f), Image(18, 115, c).U32(14, Bits(2.5f)));
  ExpectImage(SuppliesEvent(345, c, 1.5f, -1), Image(22, 345, c).U32(14, Bits(1.5f)).U32(18, 0xFFFFFFFFu));
  ExpectImage(SurpriseEvent(367, c, 3.0f, 4), Image(22, 367, c).U32(14, Bits(3.0f)).U32(18, 4));
  ExpectImage(TaskEfficiencyEvent(407, c, 21, 0.5f), Image(22, 407, c).U32(14, 21).U32(18, Bits(0.5f)));
  // Negative integers are expected in two's complement, so -3 appears as 0xFFFFFFFD and -1 as
  // 0xFFFFFFFF.
  ExpectImage(ChangeOffmapProductionEvent(276, c, -3, -1, 2.0f),
              Image(26, 276, c).U32(14, 0xFFFFFFFDu).U32(18, 0xFFFFFFFFu).U32(22, Bits(2.0f)));
  ExpectImage(UnitModifierEvent(386, c, 0.25f, 5, 44), Image(26, 386, c).U32(14, Bits(0.25f)).U32(18, 5).U32(22, 44));
  ExpectImage(NewUnitModelEvent(360, c, 3, 20, 1), Image(24, 360, c).U32(14, 3).U32(18, 20).U8(22, 1));
  ExpectImage(ActivateUnitTypeEvent(361, c, 9, 0, 1), Image(20, 361, c).U32(14, 9).U8(18, 0).U8(19, 1));
  ExpectImage(ReqRelationEvent(289, c, -30.0f, 0, 7, 12),
              Image(30, 289, c).U32(14, Bits(-30.0f)).U32(18, 0).U32(22, 7).U32(26, 12));
  // Only the first id leaves a mark. The null id and the zero must keep bytes 20 to 27 at zero.
  ExpectImage(KillDivisionEvent(108, c, {4712, 5}, kNullId, 0), Image(28, 108, c).Id(14, {4712, 5}));
  ExpectImage(StartPatternEvent(432, {4, 9}, {3, 2}, -1, 7),
              Image(28, 432, {4, 9}).Id(14, {3, 2}).U32(20, 0xFFFFFFFFu).U32(24, 7));
  ExpectImage(Type378Event(378, c, 5105), Image(18, 378, c).U32(14, 5105));
}

TEST(CommandEventLayouts, CarrierLevelIsTruncatedTowardZero) {
  // The negative case tells truncation from flooring: -2.9 becomes -2, where floor would give -3.
  // The 2.9 case rules out rounding, which would give 3.
  const struct {
    float value;
    int32_t level;
  } cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.99f, 0}, {3.0f, 3}};
  for (const auto& k : cases) {
    const CarrierLevelEvent e(376, {3, 1}, k.value);
    EXPECT_EQ(static_cast<int32_t>(e.Record().level), k.level) << k.value;
    EXPECT_EQ(e.GetSize(), 18);
  }
}

TEST(CommandEventLayouts, SongsEventIs84BytesWhateverItsText) {
  const std::string longText(300, 's');
  for (const std::string& text : {std::string(), std::string("war"), longText}) {
    const RenameObjectEvent e(59, {3, 1}, {3, 1}, text.c_str());
    EXPECT_EQ(e.GetSize(), 84);
    // substr leaves texts shorter than 63 characters as they are, so one expectation serves all
    // three inputs: empty, "war", and 300 characters cut to 63 with the last byte of the name kept
    // for the terminator.
    EXPECT_EQ(e.GetText(), text.substr(0, 63));
    EXPECT_EQ(e.Record().name[63], '\0');
  }
}

}  // namespace
