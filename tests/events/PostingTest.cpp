#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EventWorld.h"
#include "events/Posting.h"
#include "support/ScopedService.h"

namespace {

using qortest::EventWorld;
using qortest::Heard;
using qortest::Simple;

enum class Machine { Alone, Host, Client };
enum class Queue { Immediate, Dated, Ran };

struct PostingCase {
  const char* helper;
  Machine machine;
  bool creatorSetSend;  // the creator set the send flag before handing the event over
  uint8_t send;
  uint8_t local;
  Queue queue;
};

// Its date part is filled in, which is what sends an event to the dated queue; a stamp with only
// the hour set counts as immediate.
const GameDate kStamp(0, 3, 4, 1936);

// Hands the event to the named helper (the dated ones with the date); the run helpers return
// Process's result.
// clang-format off
int Hand(const std::string& helper, CKQEvent* e, const GameDate& date = kStamp) {
  if (helper == "PostEventLocal") PostEventLocal(e);
  else if (helper == "PostEventLocalAt") PostEventLocalAt(e, date);
  else if (helper == "PostLocalAt") TheScheduler->PostLocalAt(e, date);
  else if (helper == "PostEventNetLocalAt") PostEventNetLocalAt(e, date);
  else if (helper == "PostEventByAuthorityAt") PostEventByAuthorityAt(e, date);
  else if (helper == "PostEventNetLocal") PostEventNetLocal(e);
  else if (helper == "PostEventByAuthority") PostEventByAuthority(e);
  else if (helper == "PostEvent") PostEvent(e);
  else if (helper == "ExecEventNetLocal") return ExecEventNetLocal(e);
  else if (helper == "ExecEventByAuthority") return ExecEventByAuthority(e);
  else if (helper == "ExecEventNetOnly") return ExecEventNetOnly(e);
  else if (helper == "ExecEvent") return ExecEvent(e);
  else ADD_FAILURE() << helper;
  // Reached by the posting helpers, which give no result, and after ADD_FAILURE for an unknown
  // name. The value cannot be confused with the 0 or 3 that the run cases expect.
  return -1;
}
// clang-format on

class PostingTable : public EventWorld, public ::testing::WithParamInterface<PostingCase> {};

TEST_P(PostingTable, FlagsAndQueue) {
  const PostingCase& c = GetParam();
  NetSession session;
  session.active = c.machine != Machine::Alone;
  session.host = c.machine == Machine::Host;
  ScopedService sessionService(TheNetSession, &session);  // inactive: alone
  Country country(1);
  auto& heard = Heard(country);
  CountryTable[1] = &country;

  auto* e = Simple(50, TypedId(3, 1));
  if (c.creatorSetSend) e->sendFlag = 1;
  const int result = Hand(c.helper, e);

  if (c.queue == Queue::Ran) {
    EXPECT_TRUE(scheduler.IsIdle());
    EXPECT_EQ(heard.seen.size(), c.local ? 1u : 0u);
    EXPECT_EQ(result, c.local ? 3 : 0);
    EXPECT_EQ(scheduler.GetOutgoingCount(), c.send ? 1u : 0u);
  } else {
    CKQEvent* queued = scheduler.PeekNext();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->sendFlag, c.send);
    EXPECT_EQ(queued->localFlag, c.local);
    EXPECT_EQ(scheduler.IsImmediateEmpty(), c.queue == Queue::Dated);
    const GameDate stamp = queued->GetPayload()->stamp;
    EXPECT_EQ(stamp == kStamp, c.queue == Queue::Dated);
    EXPECT_TRUE(heard.seen.empty());
  }
  scheduler.SendOutgoing();
}

// The authority helpers differ on the host: with the creator's flag set, the immediate one expects
// send 0 and the dated one send 1.
const PostingCase kCases[] = {
    {"PostEventLocal", Machine::Client, true, 0, 1, Queue::Immediate},
    {"PostEventLocalAt", Machine::Client, true, 0, 1, Queue::Dated},
    {"PostLocalAt", Machine::Client, true, 0, 1, Queue::Dated},
    {"PostEventNetLocalAt", Machine::Client, false, 1, 1, Queue::Dated},
    {"PostEventNetLocal", Machine::Client, false, 1, 1, Queue::Immediate},
    {"PostEvent", Machine::Client, false, 0, 1, Queue::Immediate},
    {"PostEvent", Machine::Client, true, 1, 1, Queue::Immediate},
    {"PostEventByAuthority", Machine::Alone, true, 0, 1, Queue::Immediate},
    {"PostEventByAuthority", Machine::Host, true, 0, 1, Queue::Immediate},
    {"PostEventByAuthority", Machine::Client, false, 1, 0, Queue::Immediate},
    {"PostEventByAuthorityAt", Machine::Alone, false, 0, 1, Queue::Dated},
    {"PostEventByAuthorityAt", Machine::Host, true, 1, 1, Queue::Dated},
    {"PostEventByAuthorityAt", Machine::Client, false, 1, 0, Queue::Dated},
    {"ExecEventNetLocal", Machine::Host, false, 1, 1, Queue::Ran},
    {"ExecEventByAuthority", Machine::Alone, false, 0, 1, Queue::Ran},
    {"ExecEventByAuthority", Machine::Host, true, 1, 1, Queue::Ran},
    {"ExecEventByAuthority", Machine::Client, false, 1, 0, Queue::Ran},
    {"ExecEventNetOnly", Machine::Host, false, 1, 0, Queue::Ran},
    {"ExecEvent", Machine::Host, false, 0, 1, Queue::Ran},
    {"ExecEvent", Machine::Client, true, 1, 1, Queue::Ran},
};

// Test names must be unique, and PostEvent on a client appears twice, so the creator's flag
// becomes a suffix. kMachines is indexed by the enum value and must keep the order of Machine.
std::string CaseName(const ::testing::TestParamInfo<PostingCase>& info) {
  static const char* const kMachines[] = {"Alone", "Host", "Client"};
  return std::string(info.param.helper) + "_" + kMachines[static_cast<int>(info.param.machine)] +
         (info.param.creatorSetSend ? "_CreatorSent" : "");
}

INSTANTIATE_TEST_SUITE_P(Helpers, PostingTable, ::testing::ValuesIn(kCases), CaseName);

class PostingTest : public EventWorld {};

TEST_F(PostingTest, AnHourOnlyStampIsQueuedAsImmediate) {
  for (const char* helper : {"PostEventLocalAt", "PostLocalAt"}) {
    SCOPED_TRACE(helper);
    Hand(helper, Simple(50, TypedId(3, 1)), GameDate(5, 0, 0, 0));
    EXPECT_FALSE(scheduler.IsImmediateEmpty());
    // GetCount stays 0 while an event is waiting, so it does not include the immediate queue.
    EXPECT_EQ(scheduler.GetCount(), 0u);
    scheduler.Clear();
  }
}

TEST_F(PostingTest, ProcessAtCurrentDateStampsAndKeepsTheEvent) {
  Country country(1);
  auto& heard = Heard(country);
  CountryTable[1] = &country;
  timer.date = GameDate(7, 9, 4, 1936);
  SimpleEvent e(50, TypedId(3, 1));
  EXPECT_EQ(CKQEvent::ProcessAtCurrentDate(&e), 3);
  EXPECT_TRUE(e.GetPayload()->stamp == GameDate(7, 9, 4, 1936));
  EXPECT_EQ(heard.seen.size(), 1u);
}

}  // namespace

namespace {

// A country's controller that, as the country takes the first event every machine runs, makes
// a request of its rules and posts a local event, as the day's production on the host places a
// finished part.
class Requesting : public qortest::EventRecorder {
 public:
  explicit Requesting(Country& country) : EventRecorder(country, 3) {}
  int Receive(CKQEvent* event) override {
    EventRecorder::Receive(event);
    if (event->GetType() == 1 && !asked) {
      asked = true;
      ExecEventByAuthorityInTurn(qortest::Simple(3, TypedId(3, 1)));
      PostEventLocal(qortest::Simple(2, TypedId(3, 1)));
      seen.push_back(0);  // the outer event goes on
    }
    return 3;
  }
  bool asked = false;
};

class InTurnTest : public qortest::EventWorld {};

// On the host of a session the request waits behind the outer event and the local event it
// brought, where a client runs the host's answer; alone, or outside an event every machine
// runs, it runs at once.
TEST_F(InTurnTest, TheHostsRequestWithinASharedEventRunsWhereTheOthersRunItsAnswer) {
  struct Case {
    const char* what;
    bool session, shared;
    std::vector<uint16_t> seen;
  } cases[] = {
      {"the host, within an event every machine runs", true, true, {1, 0, 2, 3}},
      {"the host, within an event of its own", true, false, {1, 3, 0, 2}},
      {"alone", false, true, {1, 3, 0, 2}},
  };
  for (const Case& c : cases) {
    NetSession session;
    session.active = c.session;
    session.host = true;
    ScopedService sessionService(TheNetSession, &session);
    Country country(1);
    Requesting& heard = qortest::Lead<Requesting>(country);
    CountryTable[1] = &country;
    CKQEvent* outer = qortest::Simple(1, TypedId(3, 1));
    outer->sendFlag = c.shared ? 1 : 0;
    outer->localFlag = 1;
    TheScheduler->PostInTurn(outer);
    TheScheduler->RunAll();
    EXPECT_EQ(heard.seen, c.seen) << c.what;
    CountryTable[1] = nullptr;
  }
}

}  // namespace
