// The one table of who may send what: its rows fit the events the network builds, and a
// received event is judged by its row (default: the host alone).
#include "rules/RequestSenders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(0, 1, 0, 1936);

size_t WidthOf(RecordField f) { return f.kind == RecordField::CountryIndex ? 4 : f.kind == RecordField::Id ? 6 : 0; }

TEST(RequestSenders, EveryRowFitsTheEventTheNetworkBuilds) {
  std::set<std::pair<uint16_t, RequestReceiver>> seen;
  std::vector<uint16_t> builtShort;
  for (const RequestRow& row : RequestRows()) {
    SCOPED_TRACE(std::to_string(row.type));
    EXPECT_TRUE(seen.insert({row.type, row.receiver}).second) << "one row per type and receiver";
    const EventTypeInfo* info = GetEventTypeInfo(row.type);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->create, nullptr);
    EXPECT_TRUE(info->network) << "a row for what the network never carries";
    // A received event of the type holds the whole record: only its sender decides.
    if (row.recordSize > info->sizeBase) builtShort.push_back(row.type);
    EXPECT_GE(row.recordSize, sizeof(EventPayload));
    for (RecordField f : {row.speaksFor, row.orFor, row.owned})
      EXPECT_LE(f.offset + WidthOf(f), row.recordSize) << "a field outside the record";
    // A request a player may send for a country says which: by a field, or by whom it is for.
    if (row.senders == RequestSenders::HostOrLeader && row.receiver != RequestReceiver::Country &&
        row.receiver != RequestReceiver::Object) {
      EXPECT_TRUE(row.speaksFor.kind != RecordField::None || row.partyOf) << "names no party";
    }
  }
  // The unit server reads a unit from 56, which the network builds without one: a received 56
  // names nobody and is refused, whoever sent it.
  EXPECT_TRUE(builtShort.empty() || builtShort == std::vector<uint16_t>{CKQEVT_GOTO_FRIENDLY_PROVINCE});
  // The requests that had no row: the team a player activates for its own country and the
  // doctrine it gives up, and the scripted effects that only the host sends.
  for (uint16_t type : {CKQEVT_ACTIVATE_TEAM, CKQEVT_REMOVE_TECH})
    EXPECT_EQ(FindRequestRow(type, RequestReceiver::Country)->senders, RequestSenders::HostOrLeader) << type;
  // A replaced minister and its dissent run on the player's machine and are sent on.
  for (uint16_t type : {CKQEVT_CHANGE_MINISTER, CKQEVT_DISSENT})
    EXPECT_EQ(FindRequestRow(type, RequestReceiver::Country)->senders, RequestSenders::HostOrLeader) << type;
  for (uint16_t type : {CKQEVT_EXEC_INSULT,
                        CKQEVT_EXEC_CLAIM_THRONE, CKQEVT_EXEC_WARNING, CKQEVT_GET_TECH})
    EXPECT_EQ(FindRequestRow(type, RequestReceiver::Country)->senders, RequestSenders::HostOnly) << type;
}

TEST(RequestSenders, ReceiverKindsAndFieldsReadThroughTheRecord) {
  const std::pair<TypedId, RequestReceiver> kinds[] = {
      {kBroadcastId, RequestReceiver::Session},        {TypedId(8, 1), RequestReceiver::Session},
      {TypedId(1, 0xFFFFFFFF), RequestReceiver::Session}, {TypedId(2, 3), RequestReceiver::Servers},
      {TypedId(2, 7), RequestReceiver::Servers},       {TypedId(3, 12), RequestReceiver::Country},
      {TypedId(4, 12), RequestReceiver::Province},     {TypedId(7, 5), RequestReceiver::ScriptedEvent},
      {TypedId(4712, 31), RequestReceiver::Object},    {TypedId(6, 2), RequestReceiver::Object},
  };
  for (const auto& [id, kind] : kinds) EXPECT_EQ(ReceiverKindOf(id), kind) << id.type << "." << id.id;

  const TypedId unit(4712, 31);
  UnitPatrolEvent patrol(CKQEVT_UNIT_PATROL, TypedId(2, 3));
  patrol.Record().unit = Opaque6::From(unit);
  EXPECT_EQ(ReadRecordField(patrol, FindRequestRow(CKQEVT_UNIT_PATROL, RequestReceiver::Servers)->speaksFor), unit);
  EventDiplomaticRequest insult(CKQEVT_REQ_INSULT, TypedId(2, 9));
  insult.Record().requester = 77;
  EXPECT_EQ(ReadRecordField(insult, FindRequestRow(CKQEVT_REQ_INSULT, RequestReceiver::Servers)->speaksFor),
            TypedId(3, 77));
  // Too short a block names nothing.
  SimpleEvent cut(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  EXPECT_EQ(ReadRecordField(cut, FindRequestRow(CKQEVT_UNITMOVE_ADD_DEST, RequestReceiver::Servers)->speaksFor),
            kNullId);
}

class Senders : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 3, [](int) {});
    unitA = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry);
    unitB = world.AddUnit(kB, 3, TwoMachines::kArmy, 1, kInfantry);
    world.Use(TwoMachines::kHost);
  }
  // An event of the type as the network builds it, from the player.
  static std::unique_ptr<CKQEvent> Make(uint16_t type, const TypedId& receiver, uint32_t from) {
    std::unique_ptr<CKQEvent> e(GetEventTypeInfo(type)->create(type, receiver));
    e->fromPlayer = from;
    return e;
  }
  static void Put(CKQEvent& e, size_t offset, const TypedId& id) {
    std::memcpy(reinterpret_cast<uint8_t*>(e.GetPayload()) + offset, &id, sizeof id);
  }
  static void Put(CKQEvent& e, size_t offset, uint32_t index) {
    std::memcpy(reinterpret_cast<uint8_t*>(e.GetPayload()) + offset, &index, sizeof index);
  }

  TwoMachines world;
  TypedId unitA, unitB;
};

TEST_F(Senders, AReceivedEventIsJudgedByItsRow) {
  const TypedId countryA(3, kA), countryB(3, kB), missing(4712, 999);
  struct Case {
    const char* what;
    uint16_t type;
    TypedId receiver;
    size_t at;  // 0: nothing written
    TypedId named;
    uint32_t from;
    bool allowed;
  };
  const Case cases[] = {
      {"the machine's own", CKQEVT_CHANGE_MODIFIER, countryB, 0, {}, 0, true},
      {"the host's answer", CKQEVT_EXEC_INSULT, countryB, 0, {}, 1, true},
      {"an answer from a client", CKQEVT_EXEC_INSULT, countryB, 0, {}, 2, false},
      {"the daily modifier for its own country", CKQEVT_CHANGE_MODIFIER, countryB, 0, {}, 2, false},
      {"an extra day for its own country", CKQEVT_TIMER_DAY, countryB, 0, {}, 2, false},
      {"an extra day for everyone", CKQEVT_TIMER_DAY, kBroadcastId, 0, {}, 2, false},
      {"the set-last-target answer", CKQEVT_SET_LAST_TARGET, unitB, 0, {}, 2, false},
      {"a task for its own unit", CKQEVT_SET_TASK, unitB, 0, {}, 2, true},
      {"a task for the host's unit", CKQEVT_SET_TASK, unitA, 0, {}, 2, false},
      {"a task from a player leading nobody", CKQEVT_SET_TASK, unitB, 0, {}, 3, false},
      {"the host's task for any unit", CKQEVT_SET_TASK, unitB, 0, {}, 1, true},
      {"the server's path", CKQEVT_UNITMOVEPATH, unitB, 0, {}, 2, false},
      {"an order for its own unit", CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3), 14, unitB, 2, true},
      {"an order for the host's unit", CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3), 14, unitA, 2, false},
      {"an order for no unit", CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3), 14, missing, 2, false},
      {"its own unit's priority", CKQEVT_PRIO_UNIT, countryB, 14, unitB, 2, true},
      {"the host's unit's priority, to its own country", CKQEVT_PRIO_UNIT, countryB, 14, unitA, 2, false},
      {"a priority to the host's country", CKQEVT_PRIO_UNIT, countryA, 14, unitA, 2, false},
      {"a rename of a province it does not own", CKQEVT_RENAME_OBJECT, countryB, 14, TypedId(4, 1), 2, false},
      {"a pause (the session checks its slot)", CKQEVT_PAUSE, kBroadcastId, 0, {}, 2, true},
      {"the game's hours", CKQEVT_TIMER_DATE, TypedId(8, 1), 0, {}, 2, false},
      {"a scripted event fired", CKQEVT_EXECUTE_EVENT, TypedId(2, 7), 0, {}, 2, false},
      {"a choice for its own country", CKQEVT_SET_EVENTSELECTION, TypedId(7, 5), 20, countryB, 2, true},
      {"a choice for the host's country", CKQEVT_SET_EVENTSELECTION, TypedId(7, 5), 20, countryA, 2, false},
      {"anything to a province", CKQEVT_CHANGE_PROVINCE_RRISK, TypedId(4, 3), 0, {}, 2, false},
      {"a team for its own country", CKQEVT_ACTIVATE_TEAM, countryB, 0, {}, 2, true},
      {"a team for the host's country", CKQEVT_ACTIVATE_TEAM, countryA, 0, {}, 2, false},
      {"a doctrine given up by its own country", CKQEVT_REMOVE_TECH, countryB, 0, {}, 2, true},
      {"a doctrine taken from the host's country", CKQEVT_REMOVE_TECH, countryA, 0, {}, 2, false},
      {"a doctrine given up by a player leading nobody", CKQEVT_REMOVE_TECH, countryB, 0, {}, 3, false},
      {"a minister of its own country", CKQEVT_CHANGE_MINISTER, countryB, 0, {}, 2, true},
      {"a minister of the host's country", CKQEVT_CHANGE_MINISTER, countryA, 0, {}, 2, false},
      {"a minister from a player leading nobody", CKQEVT_CHANGE_MINISTER, countryB, 0, {}, 3, false},
      {"dissent in its own country", CKQEVT_DISSENT, countryB, 0, {}, 2, true},
      {"dissent in the host's country", CKQEVT_DISSENT, countryA, 0, {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = Make(c.type, c.receiver, c.from);
    if (c.at) Put(*e, c.at, c.named);
    EXPECT_EQ(IsSenderAllowed(*e), c.allowed);
  }
}

TEST_F(Senders, ACountryIndexOrEitherPartyOfAPair) {
  const struct {
    uint16_t type;
    size_t at;
    uint32_t country;
    size_t otherAt;
    uint32_t other;
    bool allowed;
  } cases[] = {
      {CKQEVT_REQ_INSULT, 18, kB, 0, 0, true},
      {CKQEVT_REQ_INSULT, 18, kA, 0, 0, false},
      {449, 18, kA, 14, kB, false},  // a spy mission for the host's country against its own
      {CKQEVT_REQUEST_SPLIT_WAR, 20, kA, 24, kB, true},
      {CKQEVT_REQUEST_SPLIT_WAR, 20, kB, 24, kA, true},
      {CKQEVT_REQUEST_SPLIT_WAR, 20, kA, 24, kA, false},
  };
  for (const auto& c : cases) {
    auto e = Make(c.type, TypedId(2, 9), 2);
    Put(*e, c.at, c.country);
    if (c.otherAt) Put(*e, c.otherAt, c.other);
    EXPECT_EQ(IsSenderAllowed(*e), c.allowed) << c.type << " naming " << c.country;
  }
}

TEST_F(Senders, WhatIsNotMadeYetWaitsForItsTurnAndAShortBlockNeverPasses) {
  const TypedId later(4712, 500);
  auto order = Make(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3), 2);
  Put(*order, 14, later);
  // Taken from the network before the message that makes the unit has run: left to its turn.
  EXPECT_TRUE(IsSenderAllowed(*order, false));
  EXPECT_FALSE(IsSenderAllowed(*order, true));
  // A short block is refused whoever it names, and the refusal is counted.
  SimpleEvent cut(CKQEVT_SET_TASK, unitB);
  cut.fromPlayer = 2;
  EXPECT_FALSE(IsSenderAllowed(cut, false));
  const uint64_t before = NetworkRefusals().Count();
  EXPECT_FALSE(AcceptReceivedEvent(cut));
  EXPECT_EQ(NetworkRefusals().Count(), before + 1);
}

}  // namespace
