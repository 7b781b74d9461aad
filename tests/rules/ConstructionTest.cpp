// Building sites: their progress bar, their tooltip, their block in saved games and their
// expiry.
#include "rules/Construction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "country/CountryTag.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/ProgressBarSprite.h"
#include "military/ScriptTestSupport.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// The day and the month are counted from zero: 10 is the 11th and 2 is March.
const GameDate kToday(0, 10, 2, 1937);  // 11 March 1937

// Sites live in the lists of a small province array, and the fixture's own timer and scheduler
// stand behind the global services. A test moves time on by writing timer.date, and nothing
// expires until it runs the scheduler itself.
class ConstructionTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    CreateProvinceArray(40);
    // Set before a test makes a site, since Add takes the timer's date as the site's start.
    timer.date = kToday;
  }
  void TearDown() override {
    // Sites go while their provinces, the timer and the scheduler still exist. The scheduler is
    // cleared next, for a test may leave an expiry that never ran.
    for (uint32_t id = 1; id < 40; ++id) GetProvince(id)->constructions.DeleteAll();
    scheduler.Clear();
    DestroyProvinceArray();
    ScriptTest::TearDown();
  }
  // Works on a copy, so kToday stays as it is. A negative count goes back: -3 gives 8 March.
  static GameDate InDays(int days) {
    GameDate d = kToday;
    d.AddHours(24 * days);
    return d;
  }
  // A site read from the text of its block's inside.
  Construction* Read(const std::string& inside) {
    // The site joins the list of province 12 before it is loaded, whatever province its block
    // names. The list thus holds it even if the load throws, and TearDown deletes it. The text
    // begins after the block's opening brace and ends with its closing one.
    auto* site = new Construction();
    GetProvince(12)->constructions.AddTail(site);
    EXPECT_EQ(site->Load(Reader(inside)), 0);
    return site;
  }

  // Declared first and so destroyed last, after the timer, the scheduler and their service
  // holders.
  qortest::ScopedIdRegistries ids;
  GameTimer timer;
  // Each holder is declared after the object it points to, so it is destroyed before that object.
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
};

TEST_F(ConstructionTest, TheTooltipCountsWholeMonthsAndUnderAMonthHasItsOwnText) {
  struct Case {
    int days;
    std::string text;
  } cases[] = {{95, "CONSTRUCTIONREMAIN"}, {29, "CONSTRUCTIONREMAIN2"}, {1, "CONSTRUCTIONREMAIN2"}, {0, ""},
               {-3, ""}};
  for (const Case& c : cases) {
    // The arguments are action, x, y, flags, end date, province and country. Sites of earlier
    // cases stay in the list, so each case asks the site it has just made.
    Construction& site = *GetProvince(12)->constructions.Add(1, 300, 200, 1, InDays(c.days), 12, 0, 0, 0);
    // One pixel in from the bar's corner is a hit; 500 pixels up and left of it is a miss, which
    // has no text whatever the date.
    const Point at = site.Bar().GetScreenPoint();
    EXPECT_EQ(site.GetTooltip(at.x + 1, at.y + 1), c.text) << c.days;
    EXPECT_EQ(site.GetTooltip(at.x - 500, at.y - 500), "") << c.days;
  }
}

TEST_F(ConstructionTest, TheBarFollowsTheDaysGoneInTheBuildersColour) {
  // With 100 days to build, each day gone is one percent.
  Construction& site = *GetProvince(12)->constructions.Add(1, 300, 200, 1, InDays(100), 12, 7, 0, 0);
  // -1 lies outside 0 to 100 and stands until a tick has worked out a percentage.
  EXPECT_EQ(site.lastPercent, -1);
  EXPECT_EQ(site.startdate.ToHours(), kToday.ToHours());
  // The tick is handed straight to the site, so no delivery by receiver takes part.
  SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, TypedId(4, 12));
  timer.date = InDays(25);
  site.HandleEvent(&tick);
  EXPECT_EQ(site.lastPercent, 25);
  const SharedImage& bar = *site.Bar().image;
  // Row 3, column 2 of the surface: rows are pitch bytes apart. At 25 percent this pixel lies in
  // the filled part, which has the colour of country 7.
  EXPECT_EQ(bar.surface[3 * bar.pitch + 2], ProgressBarSprite::GetCountryColourIndex(7));
  // 400 days gone of 100 would be 400 percent; the value stops at 100.
  timer.date = InDays(400);
  site.HandleEvent(&tick);
  EXPECT_EQ(site.lastPercent, 100);
  // A site that ends when it starts is complete.
  Construction& instant = *GetProvince(12)->constructions.Add(1, 0, 0, 1, kToday, 12, 7, 0, 0);
  EXPECT_EQ(instant.GetProgress(kToday), 100);
}

TEST_F(ConstructionTest, ABlockRoundTripsByteForByteAndAnUnknownTagBuildsForNoCountry) {
  const std::string inside =
      "id = { type = 40 id = 77 } action = 2 province = 12 flags = 5 "
      "startdate = { year = 1937 month = january day = 1 hour = 0 } "
      "enddate = { year = 1938 month = june day = 3 hour = 4 } x = 310 y = 220 tag = \"ZZZ\" }";
  Construction* site = Read(inside);
  EXPECT_EQ(site->country, 0u);
  EXPECT_EQ(site->province, 12u);
  EXPECT_EQ(site->flags, 5u);
  EXPECT_EQ(static_cast<uint32_t>(site->GetTypedId()->id), 77u);
  EXPECT_EQ(site->Figure().GetPosition().x, 310);
  const std::string first = WrittenAndReleased(site->Save());
  // From here `site` dangles; only the text in `first` is used further.
  GetProvince(12)->constructions.DeleteAll();
  Construction* again = Read(Inside(first));
  // The two saves are compared with each other, not with the text above, since the unknown tag is
  // not kept by the country number 0.
  EXPECT_EQ(WrittenAndReleased(again->Save()), first);
  EXPECT_EQ(first.find("success"), std::string::npos);
}

// A site read from a saved game makes its figure and bar only when they are first needed; it
// saves the same before, and then stands where a site made at once would.
TEST_F(ConstructionTest, ASiteReadMakesItsFigureWhenFirstNeededAndStandsAsIfMadeAtOnce) {
  const std::string inside =
      "id = { type = 40 id = 78 } action = 2 province = 12 flags = 5 "
      "startdate = { year = 1937 month = january day = 1 hour = 0 } "
      "enddate = { year = 1938 month = june day = 3 hour = 4 } x = 310 y = 220 tag = \"ZZZ\" }";
  // The count covers all sprites alive, so the checks compare with its value at the start.
  const int32_t live = UnitSprite::GetLiveCount();
  Construction* site = Read(inside);
  EXPECT_EQ(UnitSprite::GetLiveCount(), live);
  const std::string unmade = WrittenAndReleased(site->Save());
  for (const char* part : {"action = 2", "x = 310", "y = 220"}) EXPECT_NE(unmade.find(part), std::string::npos) << part;

  Construction& atOnce = *GetProvince(12)->constructions.Add(2, 310, 220, 5, InDays(10), 12, 0, 0, 0);
  // Just one more, the figure of `atOnce`: saving `site` above has made none for it.
  EXPECT_EQ(UnitSprite::GetLiveCount(), live + 1);
  // Each way in makes the parts: drawing, a hit test, an event.
  struct Use {
    const char* name;
    void (*use)(Construction&);
  } uses[] = {{"draw", [](Construction& c) { c.Draw(); }},
              {"hit test", [](Construction& c) { c.HitTest(0, 0); }},
              {"tooltip", [](Construction& c) { c.GetTooltip(0, 0); }},
              {"tick", [](Construction& c) {
                 SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, TypedId(4, 12));
                 c.HandleEvent(&tick);
               }}};
  for (const Use& u : uses) {
    // Each use gets a fresh site, since parts once made would hide whether this use makes them.
    // The count is taken after the read.
    Construction* read = Read(inside);
    const int32_t before = UnitSprite::GetLiveCount();
    u.use(*read);
    // Checked before the calls of Figure() below, which can make the figure themselves.
    EXPECT_EQ(UnitSprite::GetLiveCount(), before + 1) << u.name;
    EXPECT_EQ(read->Figure().GetKey(), atOnce.Figure().GetKey()) << u.name;
    EXPECT_EQ(read->Figure().GetPosition().x, atOnce.Figure().GetPosition().x) << u.name;
    EXPECT_EQ(read->Figure().GetPosition().y, atOnce.Figure().GetPosition().y) << u.name;
    EXPECT_EQ(read->Bar().GetPosition().y, atOnce.Bar().GetPosition().y) << u.name;
    EXPECT_EQ(WrittenAndReleased(read->Save()), unmade) << u.name;
  }
  // A level and a second action reach the figure in the order read.
  Construction* relevelled = Read("action = 1 level = 3 action = 2 x = 5 y = 6 }");
  EXPECT_EQ(relevelled->Figure().GetKey().action, 2);
  EXPECT_EQ(relevelled->Figure().GetKey().level, 3);
  EXPECT_EQ(relevelled->Figure().GetPosition().x, 5);
}

TEST_F(ConstructionTest, AnUnknownKeyOrAProvinceOffTheMapEndsTheRead) {
  for (const char* inside : {"action = 1 size = 3 }", "province = 0 }", "province = 2608 }", "province = -4 }"}) {
    auto* site = new Construction();
    // In the list before the load, so that the site still has an owner when Load throws.
    GetProvince(12)->constructions.AddTail(site);
    EXPECT_THROW(site->Load(Reader(inside)), std::runtime_error) << inside;
  }
}

TEST_F(ConstructionTest, ASiteLoadedPastItsEndExpiresWhenTheSchedulerRuns) {
  Read("province = 12 startdate = { year = 1936 month = january day = 1 hour = 0 } "
       "enddate = { year = 1936 month = june day = 1 hour = 0 } }");
  Read("province = 12 startdate = { year = 1936 month = january day = 1 hour = 0 } "
       "enddate = { year = 1939 month = june day = 1 hour = 0 } }");
  // Both are still there: loading does not remove a site, though the first ended in June 1936 and
  // today is in March 1937.
  ASSERT_EQ(GetProvince(12)->constructions.GetCount(), 2u);
  scheduler.RunAll();
  ASSERT_EQ(GetProvince(12)->constructions.GetCount(), 1u);
  EXPECT_EQ(GetProvince(12)->constructions.GetHead()->value->enddate.year, 1939);
}

}  // namespace
