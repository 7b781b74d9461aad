/*
 * Sends diplomatic events to countries of a small test world and checks what they leave behind:
 * access flags, guarantee dates, money, messages and the flags by which one country reports to
 * another. The fixture's helpers build an event and hand it to ExecEvent, after which a test reads
 * the countries directly. Relations are kept per direction, so A's entry about D and D's entry
 * about A are checked apart. Other tests skip the events and write dates or report flags straight
 * into a country.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "WarWorld.h"

namespace {

using wartest::WarWorld;

class CountryAccessTest : public WarWorld {
 protected:
  // An execution event as the diplomacy server sends it to R about O.
  void Exec(uint16_t type, uint32_t r, uint32_t o) {
    // The receiver is also written as the target, so R is the country that handles the event and O
    // appears in it only as the requester.
    auto* event = new EventDiplomaticRequest(type, TypedId(3, r));
    event->Record().target = r;
    event->Record().requester = o;
    event->Record().firstFlag = 1;
    ExecEvent(event);
  }
  // Serves the breaking of a guarantee and the ends of a mastery and of a puppet, whose events
  // each carry one country beside the receiver.
  void Country390(uint16_t type, uint32_t receiver, uint32_t country) {
    auto* event = new BreakGuaranteeEvent(type, TypedId(3, receiver));
    event->Record().country = country;
    ExecEvent(event);
  }
};

TEST_F(CountryAccessTest, AcceptedAccessOpensOneWay) {
  for (uint32_t c : {kA, kD}) {
    // Both provinces are set up alike, each on land and held by its own country, so the access
    // flag is what separates the two answers below.
    GetProvince(c)->controller = GetProvince(c)->owner = &C(c);
    GetProvince(c)->terrain = 1;  // land
  }
  Exec(CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, kA, kD);
  EXPECT_EQ(C(kA).relations.Get(kD).access, 1);
  EXPECT_EQ(C(kD).relations.Get(kA).access, 0);
  EXPECT_TRUE(C(kA).CanEnterProvince(GetProvince(kD)));
  EXPECT_FALSE(C(kD).CanEnterProvince(GetProvince(kA)));
}

TEST_F(CountryAccessTest, ADeclinedRequestCostsTheAskerAsMuchAsAnAcceptedOne) {
  const float cost = CostOf(kA, 8, kD);
  // With a cost of zero the money checks would pass even if nothing were charged.
  ASSERT_GT(cost, 0.0f);
  for (uint16_t type : {CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, CKQEVT_EXEC_DECLINE_MILITARY_ACCESS}) {
    // Both purses are refilled for each event, so the second charge is measured from 100 and not
    // from what the first left.
    C(kA).money = 100.0f;
    C(kD).money = 100.0f;
    Exec(type, kA, kD);
    EXPECT_FLOAT_EQ(C(kA).money, 100.0f - cost) << type;
    EXPECT_FLOAT_EQ(C(kD).money, 100.0f) << type;
  }
}

TEST_F(CountryAccessTest, CancelAndRevokeCloseTheirOwnDirectionAndChargeTheirActor) {
  // Both directions start open, so an event that closed the wrong one, or both, would show.
  C(kA).relations.Get(kD).access = 1;
  C(kD).relations.Get(kA).access = 1;
  C(kA).money = C(kD).money = 100.0f;
  const float cancel = CostOf(kD, 9, kA);
  Exec(CKQEVT_EXEC_CANCEL_MILITARY_ACCESS, kA, kD);  // D gives up its access to A
  EXPECT_EQ(C(kD).relations.Get(kA).access, 0);
  EXPECT_EQ(C(kA).relations.Get(kD).access, 1);
  EXPECT_FLOAT_EQ(C(kD).money, 100.0f - cancel);
  EXPECT_FLOAT_EQ(C(kA).money, 100.0f);

  // A still has its full 100, since the cancel charged D alone. The event names the same pair as
  // before, but now A's own entry is cleared and A pays.
  const float revoke = CostOf(kA, 10, kD);
  Exec(CKQEVT_EXEC_REVOKE_MILITARY_ACCESS, kA, kD);
  EXPECT_EQ(C(kA).relations.Get(kD).access, 0);
  EXPECT_FLOAT_EQ(C(kA).money, 100.0f - revoke);
}

TEST_F(CountryAccessTest, MessagesGoToThePlayerInTheFormThatFits) {
  // A country taking part is told in two texts, a bystander in three. An accepted request gives
  // message 97 when R is the player, 99 when neither is, and none (-1) when O is.
  const struct {
    uint16_t type;
    int local;  // 0 none, 1 R, 2 O
    int32_t message;
    size_t texts;
  } cases[] = {
      {CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, 1, 97, 2},  {CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, 0, 99, 3},
      {CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, 2, -1, 0},  {CKQEVT_EXEC_DECLINE_MILITARY_ACCESS, 1, 98, 2},
      {CKQEVT_EXEC_DECLINE_MILITARY_ACCESS, 0, -1, 0}, {CKQEVT_EXEC_CANCEL_MILITARY_ACCESS, 1, 100, 2},
      {CKQEVT_EXEC_CANCEL_MILITARY_ACCESS, 0, 101, 3}, {CKQEVT_EXEC_REVOKE_MILITARY_ACCESS, 1, 102, 2},
      {CKQEVT_EXEC_REVOKE_MILITARY_ACCESS, 0, 103, 3}, {CKQEVT_EXEC_GUARANTEE, 1, 95, 2},
      {CKQEVT_EXEC_GUARANTEE, 2, 96, 2},               {CKQEVT_EXEC_GUARANTEE, 0, -1, 0},
  };
  for (const auto& c : cases) {
    // Both entries are written every round, so a player set by an earlier case does not linger.
    CountryControllerTable[kA] = c.local == 1 ? 1 : 0;
    CountryControllerTable[kD] = c.local == 2 ? 1 : 0;
    messages.clear();
    Exec(c.type, kA, kD);
    if (c.message < 0) {
      EXPECT_TRUE(messages.empty()) << c.type << " local " << c.local;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << c.type << " local " << c.local;
    EXPECT_EQ(messages[0].type, c.message);
    EXPECT_EQ(messages[0].country, kD);
    EXPECT_EQ(messages[0].texts.size(), c.texts);
  }
}

TEST_F(CountryAccessTest, AGuaranteeRunsSixtyMonthsAndABrokenOneIsDatedTenYearsBack) {
  C(kD).money = 100.0f;
  const float cost = CostOf(kD, 14, kA);
  Exec(CKQEVT_EXEC_GUARANTEE, kA, kD);  // D guarantees A
  // The date is kept by the giver: D's entry about A holds it, and A guarantees nothing in return.
  EXPECT_EQ(C(kD).relations.Get(kA).date, timer.date);
  EXPECT_TRUE(C(kD).relations.IsGuaranteeing(kA));
  EXPECT_FALSE(C(kA).relations.IsGuaranteeing(kD));
  EXPECT_FLOAT_EQ(C(kD).money, 100.0f - cost);

  const GameDate given = timer.date;
  timer.date.AddMonths(59);
  EXPECT_TRUE(C(kD).relations.IsGuaranteeing(kA));
  // The clock goes back to the start first, or the 60 months would be added to the 59.
  timer.date = given;
  timer.date.AddMonths(60);
  EXPECT_FALSE(C(kD).relations.IsGuaranteeing(kA));

  timer.date = GameDate(0, 14, 8, 1938);
  Country390(CKQEVT_BREAK_GUARANTEE, kD, kA);
  // Ten years back is 120 months, past the limit of 60, so the new date is enough to end the
  // guarantee.
  EXPECT_EQ(C(kD).relations.Get(kA).date, GameDate(0, 14, 8, 1928));
  EXPECT_FALSE(C(kD).relations.IsGuaranteeing(kA));
}

// A guarantee holds while fewer than 60 whole months lie between its date and today, counted
// towards zero: a date ahead of today, and the calendar's first and last dates, included.
TEST_F(CountryAccessTest, AGuaranteeHoldsWhileFewerThanSixtyWholeMonthsPassed) {
  const GameDate today(5, 10, 6, 1940);
  timer.date = today;
  // A negative count gives a date after today.
  const auto before = [&](int hours) {
    GameDate d = today;
    d.AddHours(-hours);
    return d;
  };
  // One hour short of 60 months is 59 whole months and still holds; exactly 60 does not. A date 61
  // months ahead counts as -61, which is below 60, so it holds.
  const struct {
    GameDate given;
    bool holds;
  } cases[] = {
      {today, true},
      {before(60 * GameDate::kHoursPerMonth - 1), true},
      {before(60 * GameDate::kHoursPerMonth), false},
      {before(-61 * GameDate::kHoursPerMonth), true},
      {GameDate(0, 0, 0, INT16_MIN), false},
      {GameDate(23, 29, 11, INT16_MAX), true},
  };
  for (const auto& c : cases) {
    C(kD).relations.Get(kA).date = c.given;
    EXPECT_EQ(C(kD).relations.IsGuaranteeing(kA), c.holds) << c.given.ToHours();
    // A warning goes stale by the same rule, so each date must give the same answer for both.
    C(kD).relations.Get(kA).warned = c.given;
    EXPECT_EQ(C(kD).relations.Get(kA).IsWarnedRecently(), c.holds) << c.given.ToHours();
  }
}

TEST_F(CountryAccessTest, TheEndOfAPuppetAndOfAMastery) {
  C(kA).relations.master = kD;
  C(kA).military_control[kD] = 1;
  C(kA).military_control[kC] = 1;
  Country390(CKQEVT_END_MASTERY, kD, kA);
  EXPECT_EQ(C(kA).relations.master, 0u);
  EXPECT_EQ(C(kA).military_control[kD], 0);
  EXPECT_EQ(C(kA).military_control[kC], 1);  // still reports to the others
  Country390(CKQEVT_END_MASTERY, kD, 77);      // no such country: nothing

  C(kA).relations.master = kD;
  C(kA).military_control[kD] = 1;
  // A's report to C is still set from above, so the check below shows that this event, sent to the
  // puppet itself, clears every report and not just the one to the old master.
  Country390(CKQEVT_END_PUPPET, kA, 0);
  EXPECT_EQ(C(kA).relations.master, 0u);
  EXPECT_FALSE(C(kA).HasAnyReportingFlag());
}

// A report to any one country counts, the first, one between and the last of the table alike.
TEST_F(CountryAccessTest, ReportingToAnyCountryCounts) {
  Country& a = C(kA);
  EXPECT_FALSE(a.HasAnyReportingFlag());
  for (const uint32_t to : {0u, 1u, 141u, static_cast<uint32_t>(kCountryCount) - 1}) {
    a.military_control[to] = 1;
    EXPECT_TRUE(a.HasAnyReportingFlag()) << to;
    // Cleared again so that the next index is tested with no other flag set.
    a.military_control[to] = 0;
    EXPECT_FALSE(a.HasAnyReportingFlag()) << to;
  }
}

// Whether any report is set is counted as the flags are written: after each way they are, the
// handlers' included, the answers are those the bytes themselves give.
TEST_F(CountryAccessTest, TheCountOfReportsFollowsEveryWrite) {
  Country& a = C(kA);
  const Country& shown = a;
  // The writes build on each other, so their order matters. Setting a flag twice must count once:
  // a count of 2 for one flag would still be 1 after that flag was cleared.
  struct Case {
    const char* write;
    std::function<void()> apply;
  } cases[] = {
      {"set", [&] { a.military_control[kD] = 1; }},
      {"set again", [&] { a.military_control[kD] = 1; }},
      {"a second", [&] { a.military_control[kC] = 1; }},
      {"the end of a mastery", [&] { Country390(CKQEVT_END_MASTERY, kD, kA); }},
      {"copied from an empty entry", [&] { a.military_control[kC] = a.military_control[kE]; }},
      {"copied from a set entry",
       [&] {
         a.military_control[kE] = 1;
         a.military_control[kF] = a.military_control[kE];
       }},
      {"the first cleared", [&] { a.military_control[kE] = 0; }},
      {"the last cleared", [&] { a.military_control[kF] = 0; }},
      {"to the first country", [&] { a.military_control[0] = 1; }},
      {"the end of a puppet",
       [&] {
         a.military_control[kD] = 1;
         Country390(CKQEVT_END_PUPPET, kA, 0);
       }},
  };
  for (const Case& c : cases) {
    c.apply();
    int32_t first = -1;
    // Scanning downwards leaves the lowest set index in first, or -1 if none is set.
    for (int32_t i = kCountryCount - 1; i >= 0; --i)
      if (shown.military_control[static_cast<size_t>(i)]) first = i;
    EXPECT_EQ(a.HasAnyReportingFlag(), first >= 0) << c.write;
    // The lowest country reported to decides: index 0 counts by itself, a higher one only if a
    // player controls it.
    EXPECT_EQ(a.IsUnderPlayerMilitaryControl(),
              first == 0 || (first > 0 && CountryControllerTable[first] != 0))
        << c.write;
  }
  EXPECT_FALSE(a.HasAnyReportingFlag());
}

}  // namespace
