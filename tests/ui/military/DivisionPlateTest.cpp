// The division plate drawn into the back buffer on the sample world: meters, stars, brigade
// icons and the tooltips of its parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "military/Division.h"
#include "ui/military/DivisionPlate.h"

namespace {

using playertest::PlayerWorldFixture;

// Parts of the plate are addressed as offsets from this corner. As neither value is zero, a part
// drawn without regard to the plate's position would be missed by the pixel checks.
constexpr int32_t kX = 100, kY = 200;

// Tests build a plate for a division on the sample world, draw it and then read single pixels of
// the back buffer or ask for the tooltip at a point. The plate reads its values from the division,
// so a test changes the division and draws again.
class DivisionPlateTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    land = Find([](const Province& p) { return p.IsLand(); });
    sea = Find([](const Province& p) { return IsOcean(p); });
    ASSERT_GT(land, 0u);
    ASSERT_GT(sea, 0u);
    timer->date = GameDate(0, 0, 0, 1936);
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  Division* First(Unit* unit) { return unit->divisions.GetHead()->value; }
  // The plate drawn at (kX, kY) on a cleared screen.
  void DrawPlate(DivisionPlate& plate) {
    // Pixels of the previous picture must go: a meter that falls from 25 rows to 1 would otherwise
    // still look full.
    Display::backBuffer->Fill(0);
    plate.SetPosition(kX, kY);
    plate.Draw(0);
  }
  // Both sides are 16-bit colours, so the match is exact after the reduction; shades that differ
  // only in the bits lost there count as equal.
  static bool Is(int32_t x, int32_t y, int r, int g, int b) { return ScreenPixel(x, y) == RgbTo16(r, g, b); }
  static std::string Text(const char* text) { return text ? text : "(none)"; }

  uint32_t land = 0, sea = 0;
};

TEST(DivisionPlateValues, MeterFramesAndStars) {
  // Values outside 0 to 100 are held at the first and last frame. A frame spans a little less than
  // 4 points: 3.9 is already in frame 1, and frame 25 begins between 96.1 and 96.2, before the
  // value is full.
  const std::pair<float, int32_t> frames[] = {{50.0f, 12}, {120.0f, 25}, {-5.0f, 0}, {100.0f, 25}, {0.0f, 0}, {3.9f, 1}, {96.2f, 25}, {96.1f, 24}};
  for (const auto& [value, frame] : frames) EXPECT_EQ(MeterFrame(value), frame) << value;
  // One star for each full 20 points, rounded down: 39.9 still gives 1 and 40 gives 2.
  const std::pair<float, int32_t> stars[] = {{100.0f, 5}, {19.0f, 0}, {20.0f, 1}, {39.9f, 1}, {40.0f, 2}, {0.0f, 0}};
  for (const auto& [experience, count] : stars) EXPECT_EQ(ExperienceStars(experience), count) << experience;
}

TEST_F(DivisionPlateTest, TheStrengthMeterLightsTheFrameOfTheValue) {
  Division* d = First(Add(kPlayer, kArmy, land, kInfantry));
  DivisionPlate plate(d, nullptr);
  // Frame k lights k + 1 rows from the bottom of the 26-row meter; the cap covers row 0.
  for (const auto& [value, rows] : std::vector<std::pair<float, int32_t>>{{50.0f, 13}, {120.0f, 25}, {-5.0f, 1}}) {
    SCOPED_TRACE(value);
    d->strength = value;
    d->max_strength = 130.0f;  // its cap stands on the top row
    DrawPlate(plate);
    // A strength of 50 gives frame 12 and so 13 lit rows. 120 gives frame 25 with 26 rows, of
    // which row 0 is not counted, leaving 25. -5 is held at frame 0, which still lights the bottom
    // row.
    int lit = 0;
    for (int32_t row = 1; row < 26; ++row) lit += Is(kX + 58, kY + 4 + row, 200, 40, 40);
    EXPECT_EQ(lit, rows) << "rows 1..25 lit";
    EXPECT_TRUE(Is(kX + 58, kY + 4 + 25, 200, 40, 40));
  }
}

TEST_F(DivisionPlateTest, ExperienceStarsStandTenPixelsApart) {
  Division* d = First(Add(kPlayer, kArmy, land, kInfantry));
  DivisionPlate plate(d, nullptr);
  for (const auto& [experience, count] : std::vector<std::pair<float, int>>{{100.0f, 5}, {19.0f, 0}, {45.0f, 2}}) {
    SCOPED_TRACE(experience);
    d->experience = experience;
    DrawPlate(plate);
    int stars = 0;
    // Looks at one pixel inside each star, at x 186, 196, 206 and so on. The sixth place lies
    // beyond the most stars there can be, so one star too many would be counted as well.
    for (int k = 0; k < 6; ++k) stars += Is(kX + 82 + 10 * k + 4, kY + 5, 255, 230, 0);
    EXPECT_EQ(stars, count);
  }
}

TEST_F(DivisionPlateTest, AShipsBrigadesStandFromTheRightAtSixteenPixelSteps) {
  auto* ship = dynamic_cast<Ship*>(First(Add(kPlayer, kFleet, sea, kBattleship)));
  ASSERT_NE(ship, nullptr);
  // Count and types are set directly, without the checks for what this ship may carry.
  ship->brigadeCount = 3;
  ship->brigadeTypes[0] = 1;
  ship->brigadeTypes[1] = 2;
  ship->brigadeTypes[2] = 3;
  DivisionPlate plate(ship, nullptr);
  DrawPlate(plate);
  // Brigade 0 is looked for at x 100 + 204 + 8 = 312, the next ones at 296 and 280. The red part
  // of the colour follows the brigade type, 67, 74 and 81, so icons in the wrong order fail too.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Is(kX + 204 - 16 * i + 8, kY + 12, 60 + 7 * (i + 1), 90, 150)) << "brigade " << i;
  EXPECT_FALSE(Is(kX + 156 + 8, kY + 12, 60 + 7 * 4, 90, 150)) << "no fourth icon";
  // Offset 188 is 204 - 16, the second icon from the right, which holds brigade type 2.
  EXPECT_STREQ(plate.GetTooltip(kX + 188 + 8, kY + 12), GetBrigadeTypeShortDesc(2));
}

TEST_F(DivisionPlateTest, TheStrengthTooltipNamesTheMaximumOnlyWhenItIsNot100) {
  Division* d = First(Add(kPlayer, kArmy, land, kInfantry));
  DivisionPlate plate(d, nullptr);
  const std::string name = GetText("UIW_STRENGTH");
  for (const auto& [maximum, expected] :
       std::vector<std::pair<float, std::string>>{{100.0f, name + " : 80"}, {120.0f, name + " : 80/120"}}) {
    d->max_strength = maximum;
    d->strength = 80.0f;
    DrawPlate(plate);
    // The point is the bottom row of the strength meter. With the maximum at 100 the text ends
    // after the value.
    EXPECT_EQ(Text(plate.GetTooltip(kX + 58, kY + 4 + 25)), expected);
  }
}

TEST_F(DivisionPlateTest, LeftOfTheFirstValueBandNothingRightOfTheLastTheLaterTests) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry);
  Division* d = First(army);
  d->SetName("1st Infantry");
  army->SetName("1st Army");
  // Only the number is set and the panel is not opened; the plate needs no more than that to name
  // the location.
  player->currentPanel = 18;  // the deploy panel names where a division stands
  DivisionPlate plate(d, nullptr);
  DrawPlate(plate);
  // Four points on one line of the plate: 85 lies before the value bands, 100 in the hard attack
  // band and 190 in the air defence band. 215 lies past the last band, so the search goes on to
  // the location text with the division, its unit and the province.
  const int32_t line = kY + 36;
  EXPECT_EQ(plate.GetTooltip(kX + 85, line), nullptr) << "left of the first band";
  EXPECT_EQ(Text(plate.GetTooltip(kX + 100, line)), GetText("UIW_HARDATTACK"));
  EXPECT_EQ(Text(plate.GetTooltipDetail(kX + 190, line)), GetText("UIW_AIRDEFENCE_DESC"));
  const std::string located = Text(plate.GetTooltip(kX + 215, line));
  EXPECT_NE(located.find("1st Infantry"), std::string::npos) << located;
  EXPECT_NE(located.find("1st Army"), std::string::npos) << located;
  EXPECT_NE(located.find(GetProvince(land)->GetName()), std::string::npos) << located;
}

TEST_F(DivisionPlateTest, TheOffensiveCountsEveryDayLeft) {
  Division* d = First(Add(kPlayer, kArmy, land, kInfantry));
  d->offensiveDate = GameDate(0, 5, 2, 1936);  // two months and five days ahead
  DivisionPlate plate(d, nullptr);
  DrawPlate(plate);
  // The two months count in full, 60 days plus 5. A text made from the day alone would show 5.
  const std::string text = Text(plate.GetTooltip(kX + 184 + 5, kY + 4 + 5));
  EXPECT_NE(text.find("65"), std::string::npos) << text;
}

TEST_F(DivisionPlateTest, AGoneDivisionDrawsAndAnswersNothing) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry);
  Division* d = First(army);
  DivisionPlate plate(d, nullptr);
  // The unit's list is emptied before the deletion so that it does not keep a pointer to the freed
  // division. The plate was given the same pointer and has to find out by itself that the division
  // is gone.
  army->divisions.RemoveAll();
  delete d;
  EXPECT_EQ(plate.GetDivision(), nullptr);
  Display::backBuffer->Fill(0);
  plate.SetPosition(kX, kY);
  // Drawn here without the helper because the answer of Draw() is part of the check.
  EXPECT_EQ(plate.Draw(0), 0);
  EXPECT_TRUE(Is(kX + 110, kY + 46, 0, 0, 0)) << "no plate drawn";
  EXPECT_EQ(plate.GetTooltip(kX + 58, kY + 29), nullptr);
  EXPECT_EQ(plate.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, kX + 110, kY + 24).get()), 0);
}

}  // namespace
