// The map tooltips of the local player on the sample world, their compact numbers and bounded
// texts, and the tooltip box the interface draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MapPickingFixture.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/Globals.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "ui/ContextMenu.h"
#include "rules/Construction.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedIdRegistries.h"
#include "ui/TooltipText.h"
#include "world/Province.h"

namespace {

using playertest::MapPicking;

// Fixture that adds the loaded text database to the map picking world. Tests put the pointer
// somewhere and call the player's tooltip methods directly, without a running game, so the texts
// and the box can be read straight after the call.
class Tooltips : public MapPicking {
 protected:
  void SetUp() override {
    MapPicking::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test compares against
    // missing texts.
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the texts go first, then the world beneath them.
    TheTextDatabase.ClearAll();
    MapPicking::TearDown();
  }
  // The pointer on the province's army point, then the tooltip for it.
  void PointAt(uint32_t province) {
    const MapPoint s = At(province);
    SetPointer(s.x, s.y);
    player->UpdateTooltip();
  }
};

TEST(FormatThousands, SmallValuesInFullLargeInThousandsRoundedHalfUp) {
  char* sign = new char[2]{'k', '\0'};  // the database owns it
  TheTextDatabase.Insert("CHAR_THOUSAND", sign);
  struct Case {
    int32_t value;
    const char* text;
  };
  // 99999 is the last value written in full. Above it half a thousand rounds up: 100499 gives
  // 100k, 100500 gives 101k. The largest int32_t has no room for adding 500 in 32 bits, yet must
  // give 2147484k; a negative value stays in full whatever its size.
  for (const Case& c : {Case{0, "0"}, Case{99999, "99999"}, Case{100000, "100k"}, Case{100499, "100k"},
                        Case{100500, "101k"}, Case{2147483647, "2147484k"}, Case{-150000, "-150000"}})
    EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
  // Two in one line: each result is its own.
  EXPECT_EQ(FormatThousands(100500) + "/" + FormatThousands(99999), "101k/99999");
  // The database is shared by the whole process, so the inserted text must not remain for later
  // tests.
  TheTextDatabase.ClearAll();
}

TEST(StoreTooltipText, ALongTextIsCutAtItsLastWholeLine) {
  char buffer[64];
  // Filled with x so that a missing terminator would show up in the comparison.
  std::memset(buffer, 'x', sizeof buffer);
  StoreTooltipText(buffer, sizeof buffer, "short\ntext");
  EXPECT_STREQ(buffer, "short\ntext");
  // Three lines of 30 make 92 characters. Two of them with the break between take 61, which fits
  // the 63 left beside the terminator; the third would not, so it is dropped whole.
  const std::string lines = std::string(30, 'a') + "\n" + std::string(30, 'b') + "\n" + std::string(30, 'c');
  StoreTooltipText(buffer, sizeof buffer, lines);
  EXPECT_EQ(std::string(buffer), std::string(30, 'a') + "\n" + std::string(30, 'b'));
  // One line longer than the buffer: as much as fits.
  StoreTooltipText(buffer, sizeof buffer, std::string(200, 'z'));
  EXPECT_EQ(std::string(buffer), std::string(63, 'z'));
}

TEST_F(Tooltips, MapModesGiveTheirProvinceTextsModeFiveNone) {
  struct Case {
    int32_t mode;
    bool text;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{5, false}, Case{11, true}, Case{12, true}}) {
    // The mode is set before the pointer is placed, because PointAt builds the tooltip at once.
    map.ApplyMapMode(c.mode, static_cast<int32_t>(kPlayer));
    PointAt(own);
    EXPECT_EQ(player->tooltipText[0] != '\0', c.text) << "mode " << c.mode << ": " << player->tooltipText;
    if (!c.text) {
      // A mode without a text must leave the delayed one empty too, or a box would still appear
      // after a rest.
      EXPECT_STREQ(player->delayedTooltipText, "") << c.mode;
    }
  }
  map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  PointAt(beside);
  const std::string text = player->tooltipText;
  EXPECT_NE(text.find(GetProvince(beside)->GetName()), std::string::npos) << text;
  EXPECT_NE(text.find(countries[kEnemy]->GetName()), std::string::npos) << "the controller is named: " << text;
  map.ApplyMapMode(11, static_cast<int32_t>(kPlayer));
  // Written straight into the province so that the text of mode 11 has a known number to show.
  GetProvince(own)->effective_revolt_risk = 37;
  PointAt(own);
  EXPECT_NE(std::string(player->tooltipText).find("37"), std::string::npos) << player->tooltipText;
}

TEST_F(Tooltips, PlacingABuildingShowsTheProvincesAntiAircraftOnly) {
  // Declared ahead of the two developments, so it is destroyed after them.
  qortest::ScopedIdRegistries registries;
  map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  Province& p = *GetProvince(own);
  ProvinceImprovement* aa = p.GetImprovement(kAntiAir);
  // The slot may be empty or hold an improvement of kind 0; in both cases a new one is put there
  // with its kind and province set.
  if (!aa || aa->GetKind() == 0) {
    aa = NewImprovement(kAntiAir);
    aa->SetKind(kAntiAir);
    p.SetImprovement(kAntiAir, aa);
    aa->province = own;
  }
  aa->currentLevel = 2.0f;
  aa->baseLevel = 3.0f;
  ProvinceDevelopment building;
  ASSERT_TRUE(building.SetId(TypedId(9997, 1)));
  DivisionDevelopment division;
  ASSERT_TRUE(division.SetId(TypedId(9997, 2)));
  const std::string line = std::string("\n") + GetText("HPROV_AA") + " - 2/3";
  // The first row meets both conditions, a province building in hand and panel 18; each of the
  // others breaks one of them.
  const struct {
    Development* item;
    int32_t panel;
    bool shown;
  } cases[] = {{&building, 18, true}, {&division, 18, false}, {&building, 0, false}};
  for (const auto& c : cases) {
    player->SetDeployItem(c.item);
    player->currentPanel = c.panel;
    PointAt(own);
    const std::string text = player->tooltipText;
    EXPECT_EQ(text.find(line) != std::string::npos, c.shown) << c.panel << ": " << text;
  }
  // The player must not keep a pointer to the developments, which end with this test.
  player->SetDeployItem(nullptr);
  player->currentPanel = 0;
}

// A building site on the map tells the months it still needs, whether it stands in the province
// under the pointer or, reaching over the border, in its neighbour's list.
TEST_F(Tooltips, ABuildingSiteTellsTheMonthsItStillNeeds) {
  qortest::ScopedIdRegistries registries;
  map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  ASSERT_NE(map.GetDrawFlags() & 0x10u, 0u) << "the mode shows the sites";
  const Province& here = *GetProvince(own);
  GameDate end = GetGameDate();
  end.AddHours(24 * 95);
  const std::string threeMonths = FormatChecked(GetText("CONSTRUCTIONREMAIN"), 3L);
  for (const uint32_t listedIn : {own, beside}) {
    Construction* site = GetProvince(listedIn)->constructions.Add(1, here.army_point.x, here.army_point.y, 0x10u, end,
                                                                  listedIn, kPlayer, 0, 0);
    const Point bar = site->Bar().GetScreenPoint();
    SetPointer(bar.x + 2, bar.y + 2);
    player->UpdateTooltip();
    EXPECT_EQ(player->tooltipText, threeMonths) << "the site listed in " << (listedIn == own ? "the province" : "its neighbour");
    GetProvince(listedIn)->constructions.DeleteAll();
  }
}

TEST_F(Tooltips, AnOwnUnitShowsItsOwnersShieldAForeignOneNone) {
  Unit* army = Placed(kPlayer, kArmy, own);
  Placed(kEnemy, kArmy, beside);
  PointAt(own);
  // Shows that the pointer met the army itself, so the shield below comes from the unit and not
  // from the bare province.
  ASSERT_EQ(player->hoverUnit, army);
  EXPECT_NE(std::string(player->tooltipText).find(GetProvince(own)->GetName()), std::string::npos);
  EXPECT_EQ(player->tooltipPictureCountry, static_cast<int32_t>(kPlayer));
  PointAt(beside);
  // A text is present, so the missing shield is not just the result of having no tooltip.
  EXPECT_NE(player->tooltipText[0], '\0');
  EXPECT_EQ(player->tooltipPictureCountry, 0) << "a foreign unit shows no shield";
}

TEST_F(Tooltips, ADisabledButtonOfAForbiddenRuleExplainsTheRule) {
  InterfaceButton* technology = player->buttons ? player->buttons->GetButton(2) : nullptr;
  ASSERT_NE(technology, nullptr);
  // The button joins the screen for the length of one UpdateTooltip call. It is taken off and the
  // rule restored before the expectations, so a failure leaves neither behind.
  screen->AddInterfaceButton(technology);
  technology->SetPosition(380, 24);
  technology->disabled = true;
  GameRules.technology = 0;
  SetPointer(technology->x + 2, technology->y + 2);
  player->UpdateTooltip();
  GameRules.technology = 1;
  screen->RemoveInterfaceButton(technology);
  EXPECT_STREQ(player->tooltipText, GetText("RULES_TEC_DISABLED_IRO"));
  EXPECT_STREQ(player->delayedTooltipText, GetText("RULES_TEC_DISABLED_DRO"));
}

TEST_F(Tooltips, ALongTextStaysWithinItsBoxOnScreen) {
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += "A rather long line of the tooltip that has to wrap somewhere\n";
  StoreTooltipText(player->tooltipText, sizeof player->tooltipText, longText);
  for (const auto& [x, y] : {std::pair{1000, 700}, std::pair{300, 100}, std::pair{1023, 767}}) {
    SetPointer(x, y);
    LocalPlayer::TooltipBox box;
    player->LayoutTooltipBox(box);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.width, 268);
    EXPECT_EQ(box.height, 590);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, 1024 - 8);
    EXPECT_LE(box.y + box.height, 768 - 8);
    EXPECT_EQ(box.x % 2, 0);
  }
}

TEST_F(Tooltips, TheFrameIsMadeForEightKPlusOneAndKeptWhileTheSizeStays) {
  // Sizes are rounded down to 8k + 1: 100 becomes 97 (k = 12) and 50 becomes 49 (k = 6).
  player->PrepareTooltipFrame(100, 50);
  ASSERT_NE(player->tooltipBackground, nullptr);
  EXPECT_EQ(player->tooltipFrameWidth, 97);
  EXPECT_EQ(player->tooltipFrameHeight, 49);
  const Dialog* first = player->tooltipBackground;
  // The next steps up would be 105 and 57, so 103 by 55 still gives 97 by 49 and the same dialog
  // must be kept.
  player->PrepareTooltipFrame(103, 55);
  EXPECT_EQ(player->tooltipBackground, first) << "the same 97 x 49";
  player->PrepareTooltipFrame(105, 50);
  EXPECT_EQ(player->tooltipFrameWidth, 105);
}

// The box is the tooltip frame's picture blitted at the layout's place with the texts in black
// over it; around it the screen stays as it was.
TEST_F(Tooltips, TheBoxIsTheTooltipFrameWithItsTextsInBlackOverIt) {
  const uint16_t ground = RgbTo16(0, 0, 255), black = RgbTo16(0, 0, 0), paper = RgbTo16(255, 250, 205);
  StoreTooltipText(player->tooltipText, sizeof player->tooltipText, "Berlin\nGermany");
  StoreTooltipText(player->delayedTooltipText, sizeof player->delayedTooltipText, "the capital");
  SetPointer(300, 200);
  TheInputState.lastMoveTick = 1000;
  for (const auto& [ticks, lines] : {std::pair{1000u, 2}, std::pair{1100u, 3}}) {
    SCOPED_TRACE(ticks);
    SetTicks(ticks);
    Display::backBuffer->Fill(ground);
    player->DrawTooltipBox();
    LocalPlayer::TooltipBox box;
    player->LayoutTooltipBox(box);
    ASSERT_TRUE(box.shown);
    ASSERT_NE(player->tooltipBackground, nullptr);
    const int32_t w = player->tooltipBackground->width, h = player->tooltipBackground->height;
    EXPECT_LE(w, box.width);
    EXPECT_LE(h, box.height);
    EXPECT_EQ(ScreenPixel(box.x, box.y), black) << "the frame's line";
    EXPECT_EQ(ScreenPixel(box.x + w - 1, box.y + h - 1), black);
    EXPECT_EQ(ScreenPixel(box.x + 3, box.y + 3), paper);
    EXPECT_EQ(ScreenPixel(box.x - 1, box.y), ground);
    EXPECT_EQ(ScreenPixel(box.x + w, box.y + h), ground);
    // Rows of ink inside the margins: one band per line of text.
    int32_t bands = 0;
    bool inked = false;
    for (int32_t y = box.y + 1; y < box.y + h - 1; ++y) {
      bool row = false;
      for (int32_t x = box.x + 1; x < box.x + w - 1; ++x) row = row || ScreenPixel(x, y) == black;
      if (row && !inked) ++bands;
      inked = row;
      if (row) {
        EXPECT_GE(y, box.y + 5) << "below the top margin";
      }
    }
    EXPECT_EQ(bands, lines);
  }
}

TEST_F(Tooltips, NoTooltipIsDrawnOverAnOpenMenu) {
  const uint16_t ground = RgbTo16(0, 0, 255);
  StoreTooltipText(player->tooltipText, sizeof player->tooltipText, "Berlin\nGermany");
  SetPointer(300, 200);
  auto* menu = new ContextMenu();
  menu->AddItem(9, "Enter", true);
  player->OpenContextMenu(menu, static_cast<int32_t>(own), kNullId);
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    if (!open) player->CloseContextMenu();
    Display::backBuffer->Fill(ground);
    player->DrawTooltipBox();
    LocalPlayer::TooltipBox box;
    player->LayoutTooltipBox(box);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(ScreenPixel(box.x + 3, box.y + 3) == ground, open) << "the box is drawn only without a menu";
  }
}

TEST_F(Tooltips, ADelayedTextWaitsFiftyTicksOfRest) {
  player->tooltipText[0] = '\0';
  StoreTooltipText(player->delayedTooltipText, sizeof player->delayedTooltipText, "later");
  SetPointer(500, 300);
  TheInputState.lastMoveTick = 1000;
  LocalPlayer::TooltipBox box;
  for (const auto& [ticks, shown] : {std::pair{1000u, false}, std::pair{1050u, false}, std::pair{1051u, true}}) {
    SetTicks(ticks);
    player->LayoutTooltipBox(box);
    EXPECT_EQ(box.shown, shown) << ticks;
  }
}

}  // namespace
