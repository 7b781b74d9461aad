#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "EventWorld.h"
#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "support/ScopedService.h"

namespace {

using qortest::EventWorld;
using qortest::Heard;
using qortest::Simple;

class SchedulerTest : public EventWorld {};

// Marks an event by its receiver id so the order can be read back.
SimpleEvent* Tagged(uint32_t tag, const GameDate& stamp) { return qortest::Dated(1, stamp, TypedId(3, tag)); }

uint32_t TagOf(CKQEvent* e) { return e->GetReceiver().id; }

TEST_F(SchedulerTest, ImmediateEventsComeBeforeDueDatedOnesAndHourOnlyStampsAreImmediate) {
  scheduler.Post(Tagged(1, GameDate(0, 0, 0, 1935)), false);  // overdue
  scheduler.Post(Tagged(2, GameDate(12, 0, 0, 0)), false);    // an hour alone: immediate
  scheduler.Post(Tagged(3, GameDate()), true);
  EXPECT_EQ(scheduler.GetCount(), 1u);
  EXPECT_EQ(scheduler.GetTotalCount(), 3u);

  std::vector<uint32_t> order;
  while (CKQEvent* e = scheduler.GetNextDue()) {
    order.push_back(TagOf(e));
    delete e;
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_TRUE(scheduler.IsIdle());
  EXPECT_FALSE(scheduler.RunOne());
}

// Another machine's events keep their order among themselves but wait behind this machine's
// immediate events and its dated events already due: the sender ran its hour's dated events
// before it made them.
TEST_F(SchedulerTest, EventsFromAnotherMachineWaitBehindDueDatedAndImmediateOnes) {
  timer.date = GameDate(0, 3, 2, 1936);
  const auto received = [](uint32_t tag) {
    SimpleEvent* e = Tagged(tag, GameDate());
    e->fromPlayer = 1;
    return e;
  };
  scheduler.Post(received(1), true);
  scheduler.Post(Tagged(2, GameDate(0, 3, 2, 1936)), false);  // due now
  scheduler.Post(Tagged(3, GameDate(1, 3, 2, 1936)), false);  // an hour on
  scheduler.Post(received(4), true);
  scheduler.Post(Tagged(5, GameDate()), true);
  EXPECT_EQ(scheduler.GetTotalCount(), 5u);
  EXPECT_FALSE(scheduler.IsImmediateEmpty());
  std::vector<uint32_t> order;
  while (CKQEvent* e = scheduler.GetNextDue()) {
    order.push_back(TagOf(e));
    delete e;
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{5, 2, 1, 4}));
  EXPECT_EQ(TagOf(scheduler.PeekNext()), 3u);
  scheduler.Post(received(6), true);
  scheduler.Clear();
  EXPECT_TRUE(scheduler.IsIdle());
}

// On the host of a session an event posted for every machine waits where its clients queue it:
// behind the immediate events and the due dated ones, in order with those received, so that the
// local events each brings run before the next, as on a client. Without a session it is immediate.
TEST_F(SchedulerTest, TheHostQueuesWhatItPostsForEveryMachineWhereItsClientsQueueIt) {
  timer.date = GameDate(0, 3, 2, 1936);
  const auto shared = [](uint32_t tag) {
    SimpleEvent* e = Tagged(tag, GameDate());
    e->sendFlag = e->localFlag = 1;
    return e;
  };
  const auto received = [](uint32_t tag) {
    SimpleEvent* e = Tagged(tag, GameDate());
    e->fromPlayer = 2;
    return e;
  };
  static NetworkFacts facts;
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &facts; });
  struct Case {
    const char* what;
    NetworkFacts net;
    std::vector<uint32_t> order;
  } cases[] = {
      {"the host of a session", NetworkFacts{true, true, 2, 1, {}}, {3, 5, 1, 2, 4}},
      {"no session", NetworkFacts{}, {1, 3, 4, 5, 2}},
  };
  for (const Case& c : cases) {
    facts = c.net;
    scheduler.Post(shared(1), true);
    scheduler.Post(received(2), true);
    scheduler.Post(Tagged(3, GameDate()), true);
    scheduler.Post(shared(4), true);
    scheduler.Post(Tagged(5, GameDate(0, 3, 2, 1936)), false);  // due now
    std::vector<uint32_t> order;
    while (CKQEvent* e = scheduler.GetNextDue()) {
      order.push_back(TagOf(e));
      delete e;
    }
    EXPECT_EQ(order, c.order) << c.what;
  }
}

TEST_F(SchedulerTest, ADatedEventIsDueAtItsHourAndNotBefore) {
  timer.date = GameDate(5, 3, 2, 1936);
  scheduler.Post(Tagged(1, GameDate(6, 3, 2, 1936)), false);
  EXPECT_EQ(scheduler.GetNextDue(), nullptr);
  EXPECT_EQ(TagOf(scheduler.PeekNext()), 1u);
  EXPECT_EQ(TagOf(scheduler.PeekDated()), 1u);
  timer.date = GameDate(6, 3, 2, 1936);
  CKQEvent* e = scheduler.GetNextDue();
  ASSERT_NE(e, nullptr);
  delete e;
}

TEST_F(SchedulerTest, EqualStampsComeOutAsTheHeapRulesOrderThem) {
  const GameDate same(0, 1, 0, 1936);
  timer.date = same;
  scheduler.Post(Tagged(1, same), false);  // A
  scheduler.Post(Tagged(2, same), false);  // B
  scheduler.Post(Tagged(3, same), false);  // C
  std::vector<uint32_t> order;
  while (CKQEvent* e = scheduler.GetNextDue()) {
    order.push_back(TagOf(e));
    delete e;
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 2}));
}

// The heap's rules written out over an array of positions 1..n, for comparison.
class ReferenceHeap {
 public:
  void Insert(int key, uint32_t tag) {
    a.push_back({key, tag});
    for (size_t i = a.size() - 1; i > 1 && a[i].key < a[i / 2].key; i /= 2) std::swap(a[i], a[i / 2]);
  }
  uint32_t Pop() {
    const uint32_t top = a[1].tag;
    Item sinking = a.back();
    a.pop_back();
    const size_t n = a.size() - 1;
    if (n == 0) return top;
    size_t i = 1;
    for (;;) {
      size_t l = 2 * i, r = 2 * i + 1;
      if (l > n) break;
      size_t c;
      if (r > n) {
        if (!(a[l].key < sinking.key)) break;
        c = l;
      } else if (!(a[r].key < a[l].key) && a[l].key < sinking.key) {
        c = l;
      } else if (a[r].key < sinking.key) {
        c = r;
      } else {
        break;
      }
      a[i] = a[c];
      i = c;
    }
    a[i] = sinking;
    return top;
  }
  bool Empty() const { return a.size() == 1; }

 private:
  struct Item {
    int key;
    uint32_t tag;
  };
  std::vector<Item> a{Item{0, 0}};
};

TEST_F(SchedulerTest, InterleavedPostsAndPopsWithManyEqualStampsFollowTheHeapRules) {
  timer.date = GameDate(0, 0, 0, 1990);  // everything due
  std::mt19937 random(7);
  ReferenceHeap reference;
  uint32_t tag = 0;
  std::vector<uint32_t> got, want;
  for (int step = 0; step < 5000; ++step) {
    if (random() % 3 != 0 || reference.Empty()) {
      const int day = static_cast<int>(random() % 6);  // few distinct stamps: many ties
      ++tag;
      scheduler.Post(Tagged(tag, GameDate(0, day, 0, 1936)), false);
      reference.Insert(day, tag);
    } else {
      CKQEvent* e = scheduler.GetNextDue();
      ASSERT_NE(e, nullptr);
      got.push_back(TagOf(e));
      delete e;
      want.push_back(reference.Pop());
    }
  }
  while (CKQEvent* e = scheduler.GetNextDue()) {
    got.push_back(TagOf(e));
    delete e;
    want.push_back(reference.Pop());
  }
  EXPECT_TRUE(reference.Empty());
  EXPECT_EQ(got, want);
}

// A handler may take the event it is run for and post it again: the scheduler then leaves it
// to its new owner, and it runs again at its new date. A handler that runs the queue itself
// runs further events (taken or not) and leaves the outer one running.
std::vector<std::pair<uint32_t, CKQEvent*>> g_runs;
int g_takesLeft = 0;
void TakeAndPostAgain(const CKQEvent* event) {
  g_runs.push_back({TagOf(const_cast<CKQEvent*>(event)), const_cast<CKQEvent*>(event)});
  Scheduler& s = *TheScheduler;
  ASSERT_EQ(s.GetRunning(), event);
  if (TagOf(const_cast<CKQEvent*>(event)) == 2) {
    s.Post(Tagged(4, GameDate()), true);
    EXPECT_TRUE(s.RunOne());  // 4, inside
    EXPECT_EQ(s.GetRunning(), event);
  }
  if (TagOf(const_cast<CKQEvent*>(event)) == 1 && g_takesLeft-- > 0) {
    CKQEvent* again = s.TakeRunning();
    EXPECT_EQ(again, event);
    EXPECT_EQ(s.GetRunning(), nullptr);
    GameDate later = GetGameDate();
    later.AddHours(1);
    PostEventLocalAt(again, later);
  }
}

TEST_F(SchedulerTest, AnEventTakenWhileItRunsIsLeftToItsTaker) {
  g_runs.clear();
  g_takesLeft = 2;
  SetProcessObserver(&TakeAndPostAgain);
  const GameDate start(0, 3, 2, 1936);
  timer.date = start;
  scheduler.Post(Tagged(1, start), false);
  scheduler.Post(Tagged(2, start), false);
  // 1, taken and posted for the next hour, then 2, which runs 4 inside.
  scheduler.RunAll();
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
  EXPECT_EQ(scheduler.GetRunning(), nullptr);
  CKQEvent* const first = g_runs.empty() ? nullptr : g_runs[0].second;
  for (int hour = 1; hour <= 3; ++hour) {
    timer.date.AddHours(1);
    scheduler.RunAll();
  }
  SetProcessObserver(nullptr);
  std::vector<uint32_t> tags;
  for (const auto& run : g_runs) tags.push_back(run.first);
  // Taken twice, then deleted when it ran for the third time.
  EXPECT_EQ(tags, (std::vector<uint32_t>{1, 2, 4, 1, 1}));
  // The same event each time it came back.
  ASSERT_EQ(g_runs.size(), 5u);
  EXPECT_EQ(g_runs[3].second, first);
  EXPECT_EQ(g_runs[4].second, first);
  EXPECT_TRUE(scheduler.IsIdle());
}

TEST_F(SchedulerTest, ForEachVisitsImmediateHeadToTailThenTheHeapInPreOrder) {
  const GameDate d1(0, 1, 0, 1936), d2(0, 2, 0, 1936), d3(0, 3, 0, 1936);
  scheduler.Post(Tagged(10, d2), false);  // root after the others sift
  scheduler.Post(Tagged(11, d1), false);
  scheduler.Post(Tagged(12, d3), false);
  scheduler.Post(Tagged(1, GameDate()), true);
  scheduler.Post(Tagged(2, GameDate()), true);
  std::vector<uint32_t> seen;
  scheduler.ForEach([&](CKQEvent* e) { seen.push_back(TagOf(e)); });
  // Heap: 11 at the root, 10 to its left, 12 to its right.
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 11, 10, 12}));
}

TEST_F(SchedulerTest, RemoveMatchingNeutralisesWithoutRemoving) {
  Country country(1);
  auto& heard = Heard(country);
  CountryTable[1] = &country;
  const TypedId target(2, 7);
  auto make = [&](uint32_t value, bool dated) {
    auto* e = new SetEventselectionEvent(160, target);
    std::memcpy(reinterpret_cast<uint8_t*>(e->GetPayload()) + 14, &value, 4);
    if (dated) e->GetPayload()->stamp = GameDate(0, 2, 0, 1936);
    return e;
  };
  scheduler.Post(make(5, false), true);
  scheduler.Post(make(6, true), false);
  scheduler.Post(make(5, true), false);
  scheduler.Post(Simple(160, TypedId(3, 1)), true);  // same type, other receiver

  const uint32_t removed = scheduler.RemoveMatching(160, target, [](CKQEvent* e) {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<uint8_t*>(e->GetPayload()) + 14, 4);
    return v == 5;
  });
  EXPECT_EQ(removed, 2u);
  EXPECT_EQ(scheduler.GetTotalCount(), 4u);
  int nulls = 0;
  scheduler.ForEach([&](CKQEvent* e) { nulls += e->GetReceiver().IsNull(); });
  EXPECT_EQ(nulls, 2);
  EXPECT_EQ(scheduler.RemoveMatching(160, target, nullptr), 1u);  // no predicate: all that match

  timer.date = GameDate(0, 2, 0, 1936);
  scheduler.RunAll();
  EXPECT_TRUE(scheduler.IsIdle());
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{160}));  // only the other receiver's event
}

TEST_F(SchedulerTest, ClearDeletesQueuedEventsButLeavesInputAndOutgoing) {
  scheduler.Post(Tagged(1, GameDate()), true);
  scheduler.Post(Tagged(2, GameDate(0, 4, 0, 1937)), false);
  scheduler.QueueInput(new InputEvent(13, kBroadcastId));
  SimpleEvent source(1, kBroadcastId);
  scheduler.QueueOutgoing(new NetworkEvent(source));
  scheduler.Clear();
  EXPECT_TRUE(scheduler.IsIdle());
  EXPECT_EQ(scheduler.GetInputCount(), 1u);
  EXPECT_EQ(scheduler.GetOutgoingCount(), 1u);
}

TEST_F(SchedulerTest, SendOutgoingWithoutAnActiveSessionDeletesTheCopiesUnsent) {
  SimpleEvent source(1, kBroadcastId);
  scheduler.QueueOutgoing(new NetworkEvent(source));
  scheduler.QueueOutgoing(new NetworkEvent(source));
  NetSession inactive;
  ScopedService inactiveSession(TheNetSession, &inactive);
  scheduler.SendOutgoing();
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);
}

TEST_F(SchedulerTest, RunInputRunsQueuedInputInOrderAndEmptiesTheList) {
  Country country(2);
  auto& heard = Heard(country);
  CountryTable[2] = &country;
  // Input classes hand themselves to the game screen; plain events stand in for them here.
  scheduler.QueueInput(Simple(40, TypedId(3, 2)));
  scheduler.QueueInput(Simple(41, TypedId(3, 2)));
  scheduler.RunInput();
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{40, 41}));
  EXPECT_EQ(scheduler.GetInputCount(), 0u);
}

}  // namespace

namespace {

// The packed key the heap sifts by orders every pair of stamps as the calendar does,
// negative fields and the extremes of each field included; the reserved byte plays no part.
TEST(EventStampLessTest, PackedKeyOrdersAsTheCalendar) {
  std::vector<GameDate> dates = {
      GameDate(0, 0, 0, 0),     GameDate(23, 29, 11, 1936),     GameDate(0, 0, 0, 1937),
      GameDate(-1, 0, 0, 1936), GameDate(0, -3, 0, 1936),       GameDate(0, 0, -1, 1936),
      GameDate(0, 0, 0, -1),    GameDate(127, 127, 127, 32767), GameDate(-128, -128, -128, -32768),
      GameDate(5, 10, 3, 1936), GameDate(6, 10, 3, 1936),       GameDate(5, 11, 3, 1936)};
  for (size_t i = 0, n = dates.size(); i < n; ++i) {
    GameDate withReserved = dates[i];
    withReserved.reserved = static_cast<uint8_t>(0x80 + 0x13 * i);
    dates.push_back(withReserved);
  }
  for (const GameDate& a : dates)
    for (const GameDate& b : dates) {
      SimpleEvent* ea = qortest::Dated(1, a, kNullId);
      SimpleEvent* eb = qortest::Dated(1, b, kNullId);
      EXPECT_EQ(EventStampLess::KeyOfDate(a) == EventStampLess::KeyOfDate(b),
                a.IsNotBefore(b) && b.IsNotBefore(a));
      EXPECT_EQ(EventStampLess()(ea, eb), !a.IsNotBefore(b))
          << a.year << "-" << int(a.month) << "-" << int(a.day) << " " << int(a.hour) << " vs " << b.year << "-"
          << int(b.month) << "-" << int(b.day) << " " << int(b.hour);
      delete ea;
      delete eb;
    }
}

}  // namespace
