// The end screens: the picture chosen by the end code or the deciding scripted event, the
// alliances' bars, and OK (or Enter) back to the main menu.
#include "shell/EndGameScreens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrontEndFixture.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "rules/CountryGroup.h"
#include "rules/SessionReceiver.h"
#include "scripting/GameEvent.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class EndGameScreensTest : public frontendtest::FrontEndFixture {};

TEST_F(EndGameScreensTest, TheEndCodeChoosesThePictureAndTwoAndNineFallBack) {
  // Codes 2 and 9 have no path, yet the loop still builds a picture for them, so construction must
  // cope with an empty one.
  const std::pair<uint32_t, std::string> cases[] = {
      {0, "gfx/interface/frontend/endgame_quit.bmp"},     {1, "gfx/interface/frontend/endgame_quit.bmp"},
      {3, "gfx/interface/frontend/endgame_axis.bmp"},     {4, "gfx/interface/frontend/endgame_axis.bmp"},
      {6, "gfx/interface/frontend/endgame_allies.bmp"},   {7, "gfx/interface/frontend/endgame_comintern.bmp"},
      {2, ""},                                            {9, ""},
  };
  // With a null winner no scripted event can take over, which is why eventMode stays 0 for every
  // code.
  ScopedValue<TypedId> noWinner(WinnerId, kNullId);
  for (const auto& [code, path] : cases) {
    EXPECT_EQ(EndGamePicture::PicturePath(code), path) << code;
    EndGamePicture picture(code);
    EXPECT_EQ(picture.eventMode, 0);
  }
}

TEST_F(EndGameScreensTest, TheBarsShareTheTotalAndANoughtTotalShowsNothing) {
  struct Case {
    int32_t points, total, percent;
  };
  // Results are cut to whole numbers and kept within 0 to 100: -2 of 3 gives 0 and 7 of 3 gives
  // 100. In the last case 2000000000 * 100 would not fit in 32 bits; the true share is 95.2.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{1, 3, 33}, Case{3, 3, 100}, Case{-2, 3, 0}, Case{7, 3, 100},
                        Case{2000000000, 2100000000, 95}})
    EXPECT_EQ(EndGamePicture::Percentage(c.points, c.total), c.percent) << c.points << "/" << c.total;
}

TEST_F(EndGameScreensTest, TheTallyCountsControlledProvincesAndTheMembersOwnPoints) {
  Globals globals;
  ScopedService<Globals> globalsService(TheGlobals, &globals);
  AxisAlliance axis;
  AlliesAlliance allies;
  CominternAlliance comintern;
  globals.axis = &axis;
  globals.allies = &allies;
  globals.comintern = &comintern;
  Country germany(3), britain(4), neutral(5);
  // The tally needs both directions set up: members are listed by id and looked up in
  // CountryTable, while a province's controller leads to its alliance.
  ScopedService<Country> slots[] = {{CountryTable[3], &germany}, {CountryTable[4], &britain}, {CountryTable[5], &neutral}};
  germany.alliance = &axis;
  britain.alliance = &allies;
  axis.GetMembers().AddTail(3);
  allies.GetMembers().AddTail(4);
  germany.victory_points = 2.5f;
  CreateProvinceArray(8);
  struct Held {
    uint32_t id;
    int32_t points;
    Country* controller;
  };
  // The held provinces give 10 + 4 + 7 = 21, and the 2.5 points of a member add 2 after
  // truncation, making 23. The 9 points of the province without a controller count nowhere.
  for (const Held& h : {Held{1, 10, &germany}, Held{2, 4, &britain}, Held{3, 7, &neutral}, Held{4, 9, nullptr},
                        Held{5, 0, &germany}})
    if (Province* p = GetProvince(h.id)) {
      p->points = h.points;
      p->controller = h.controller;
    }
  {
    // The tally is ready once the picture is built. The inner scope ends the picture before the
    // provinces and alliances are taken down.
    EndGamePicture picture(3);
    EXPECT_EQ(picture.axisPoints, 12) << "10 held, 2.5 of its own, truncated";
    EXPECT_EQ(picture.alliesPoints, 4);
    EXPECT_EQ(picture.cominternPoints, 0);
    EXPECT_EQ(picture.totalPoints, 23) << "a neutral's province counts in the total only";
    picture.Draw(0);
  }
  DestroyProvinceArray();
  axis.GetMembers().RemoveAll();
  allies.GetMembers().RemoveAll();
  // The globals object was declared before the alliances and so outlives them; clearing the
  // pointers keeps it from holding addresses of destroyed objects.
  globals.axis = globals.allies = globals.comintern = nullptr;
}

TEST_F(EndGameScreensTest, AScriptedEventThatDecidedTheGameIsShownInPlaceOfTheResult) {
  // The registries must be in place before the event is created, since its id is what marks it as
  // the winner.
  qortest::ScopedIdRegistries ids;
  GameEvent event(4242);
  std::snprintf(event.name, sizeof event.name, "%s", "Peace in the West");
  std::snprintf(event.desc, sizeof event.desc, "%s", "The war ends.");
  event.country = 3;
  ASSERT_FALSE(event.GetId().IsNull()) << "a registered event";
  ScopedValue<TypedId> winner(WinnerId, event.GetId());
  // Code 4 alone would give the Axis picture; the event's id in WinnerId overrides it and supplies
  // name and text.
  EndGamePicture picture(4);
  EXPECT_EQ(picture.eventMode, 1);
  EXPECT_EQ(picture.eventName, "Peace in the West");
  EXPECT_EQ(picture.eventDescription, "The war ends.");
  picture.Draw(0);
}

TEST_F(EndGameScreensTest, EnterOrOkLeavesForTheMainMenu) {
  ScopedValue<TypedId> noWinner(WinnerId, kNullId);
  EndOfGameScreen screen("GFX\\interface\\frontend\\bg_start.bmp");
  EXPECT_EQ(screen.GetScreenId(), 9);
  EXPECT_EQ(screen.GetNextScreen(), 0);
  screen.SetText("The game has ended.");
  screen.SetCountry(3);
  ASSERT_NE(screen.picture, nullptr);
  screen.Draw(0);
  // The button is centred on the 1024 pixel wide display, so its middle is at 512.
  EXPECT_EQ(screen.okButton->x, 512 - screen.okButton->GetWidth() / 2);
  EXPECT_EQ(screen.okButton->y, 700);
  int result = 0;
  // The screen may let some early events pass, so Enter is sent up to ten times until Update
  // returns 1.
  for (int i = 0; i < 10 && result != 1; ++i) result = screen.Update(Key(13).get());
  EXPECT_EQ(result, 1);
  EndOfGameSummaryScreen summary("GFX\\interface\\frontend\\bg_start.bmp");
  EXPECT_EQ(summary.GetScreenId(), 8);
}

}  // namespace
