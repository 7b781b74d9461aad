// The one table of unit events received from other machines: who may send each, and what the
// game receiver reads the named unit from.
#include "military/UnitRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "support/ScopedService.h"

namespace {

constexpr uint16_t kRowTypes[] = {CKQEVT_COMBAT_REMOVE_UNIT, CKQEVT_COMBAT_ENDED,  CKQEVT_UNIT_PATROL,
                                  CKQEVT_UNIT_RETREAT_NOW,   CKQEVT_UNITMOVE,      CKQEVT_UNITMOVEDATE,
                                  CKQEVT_UNITMOVECANCEL,     CKQEVT_UNITMOVEPATH,  CKQEVT_UNITMOVE_ADD_DEST,
                                  CKQEVT_GOTO_FRIENDLY_PROVINCE, CKQEVT_SET_RETREAT_MORALE, CKQEVT_SET_IN_PROVINCE,
                                  CKQEVT_UNIT_FINISH,        CKQEVT_SET_TASK,      CKQEVT_SET_MISSION,
                                  CKQEVT_SET_UNIT_CONTROL,   CKQEVT_SET_ORIGINAL_OWNER, CKQEVT_LOAD_ON_SHIP,
                                  CKQEVT_LOAD_PARATROOPER,   CKQEVT_UNLOAD_PARATROOPER, CKQEVT_GAIN_UNIT_EXP};

TEST(UnitRequests, EveryUnitRowFitsTheEventTheNetworkBuilds) {
  size_t unitRows = 0;
  for (uint16_t type : kRowTypes) {
    const EventTypeInfo* info = GetEventTypeInfo(type);
    ASSERT_NE(info, nullptr);
    if (const UnitRequestRow* row = FindUnitRequest(type, UnitRequestReceiver::Unit)) {
      ++unitRows;
      EXPECT_EQ(row->type, type);
      EXPECT_EQ(row->named, nullptr) << type;
      EXPECT_NE(row->senders, UnitRequestSenders::OwnerLeader) << type;
      // A received event of the type always holds the record: only its sender decides.
      EXPECT_LE(row->recordSize, info->sizeBase) << type;
    }
    if (const UnitRequestRow* row = FindUnitRequest(type, UnitRequestReceiver::Servers)) {
      EXPECT_EQ(row->senders, UnitRequestSenders::OwnerLeader) << type;
      EXPECT_NE(row->named, nullptr) << type;
    }
  }
  EXPECT_EQ(unitRows, 17u);
  EXPECT_EQ(FindUnitRequest(CKQEVT_RENAME_OBJECT, UnitRequestReceiver::Unit), nullptr);
}

TEST(UnitRequests, ServerRowsReadTheNamedUnitThroughTheRecord) {
  const TypedId unit(4712, 31);
  UnitOrderEvent order(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  order.Record().unit = unit;
  EXPECT_EQ(FindUnitRequest(CKQEVT_UNITMOVE_ADD_DEST, UnitRequestReceiver::Servers)->named(order), unit);
  UnitPatrolEvent patrol(CKQEVT_UNIT_PATROL, TypedId(2, 3));
  patrol.Record().unit = Opaque6::From(unit);
  EXPECT_EQ(FindUnitRequest(CKQEVT_UNIT_PATROL, UnitRequestReceiver::Servers)->named(patrol), unit);
  CombatUnitEvent removal(CKQEVT_COMBAT_REMOVE_UNIT, TypedId(2, 2));
  removal.Record().battle = TypedId(4712, 7);
  removal.Record().unit = unit;
  EXPECT_EQ(FindUnitRequest(CKQEVT_COMBAT_REMOVE_UNIT, UnitRequestReceiver::Servers)->named(removal), unit);
  const UnitRequestRow* ended = FindUnitRequest(CKQEVT_COMBAT_ENDED, UnitRequestReceiver::Servers);
  CombatCreateEvent end(CKQEVT_COMBAT_ENDED, TypedId(2, 2));
  end.Record().battle = TypedId(4712, 7);
  EXPECT_TRUE(ended->namesBattle);
  EXPECT_EQ(ended->named(end), TypedId(4712, 7));
  // Too short a block names nothing.
  SimpleEvent cut(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  EXPECT_EQ(FindUnitRequest(CKQEVT_UNITMOVE_ADD_DEST, UnitRequestReceiver::Servers)->named(cut), kNullId);
}

NetworkFacts g_facts;

TEST(UnitRequests, SendersOfUnitEvents) {
  // A client here; the host is player 1, player 2 leads country 7, player 3 country 8.
  g_facts = {true, false, 3, 1, {{1, 6}, {2, 7}, {3, 8}}};
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_facts; });
  constexpr uint32_t kOwner = 7;
  const struct {
    uint16_t type;
    uint32_t from;
    bool allowed;
  } cases[] = {
      {CKQEVT_SET_TASK, 0, true},       {CKQEVT_SET_TASK, 1, true},       {CKQEVT_SET_TASK, 2, true},
      {CKQEVT_SET_TASK, 3, false},      {CKQEVT_UNITMOVEDATE, 1, true},
      // A synchronised arrival comes from the host or from the player leading the owner.
      {CKQEVT_UNITMOVEDATE, 2, true},   {CKQEVT_UNITMOVEDATE, 3, false},
      {CKQEVT_UNITMOVEPATH, 2, false},  {CKQEVT_SET_UNIT_CONTROL, 2, false}, {CKQEVT_GAIN_UNIT_EXP, 1, true},
      // The unit panel's stop of an unloading fleet: the host's or the owner's leader's.
      {CKQEVT_SET_IN_PROVINCE, 1, true}, {CKQEVT_SET_IN_PROVINCE, 2, true}, {CKQEVT_SET_IN_PROVINCE, 3, false},
      {CKQEVT_RENAME_OBJECT, 1, false},  // no row: no sender at all
      {CKQEVT_RENAME_OBJECT, 0, true},   // this machine's own events are its own
  };
  for (const auto& c : cases) {
    std::unique_ptr<CKQEvent> event(GetEventTypeInfo(c.type)->create(c.type, TypedId(4712, 31)));
    event->fromPlayer = c.from;
    EXPECT_EQ(IsUnitEventSenderAllowed(*event, kOwner), c.allowed) << c.type << " from " << c.from;
  }
  // A received event shorter than its record is refused, whoever sent it.
  SimpleEvent cut(CKQEVT_SET_TASK, TypedId(4712, 31));
  cut.fromPlayer = 1;
  EXPECT_FALSE(IsUnitEventSenderAllowed(cut, kOwner));
}

}  // namespace
