// The positions editor: the table it writes for the sample map, and what it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "MapPickingFixture.h"
#include "support/TestDir.h"

namespace {

using dialogtest::Key;
using dialogtest::Mouse;
using playertest::MapPicking;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using PositionsEditor = MapPicking;

TEST_F(PositionsEditor, TheTableOfTheSampleMapEqualsTheExpectedFile) {
  const auto written = qortest::FreshDir() / "positions.csv";
  ASSERT_TRUE(LocalPlayer::WritePositionsFile(written.string().c_str()));
  const std::string text = Slurp(written);
  const auto expectedPath = std::filesystem::path(QOR_TEST_SOURCE_DIR) / "expected" / "positions.csv";
  EXPECT_TRUE(text == Slurp(expectedPath)) << "differs from " << expectedPath;
  // The first row after the header is record 0; each line ends with CR LF.
  const std::string header =
      "id;City XPos;City YPos;Army XPos;ArmyYPos;PortXPos;Port YPos;Beach XPos; Beach YPos; Beach Icon;Fort x;Fort "
      "Y;AA X;AA Y\r\n";
  ASSERT_EQ(text.compare(0, header.size(), header), 0);
  EXPECT_EQ(text.compare(header.size(), 2, "0;"), 0);
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 1u + kMapProvinceCount);
  // A province's row holds its own points.
  const Province& p = *GetProvince(own);
  const std::string row = std::to_string(own) + ";" + std::to_string(p.city_point.x) + ";" +
                          std::to_string(p.city_point.y) + ";" + std::to_string(p.army_point.x) + ";";
  EXPECT_NE(text.find("\r\n" + row), std::string::npos) << row;
  EXPECT_FALSE(LocalPlayer::WritePositionsFile((qortest::FreshDir("missing") / "no" / "such" / "x.csv").string().c_str()));
}

TEST_F(PositionsEditor, AClickWithTheCityButtonDownMovesTheCityAndRewritesTheTable) {
  const int32_t icon = GetProvince(own)->beach_icon;
  const auto dir = qortest::FreshDir();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  player->positionsEditorOn = 1;
  // As the start leaves them: the editor buttons stay down once pressed, the city one is.
  for (int32_t id = 57; id <= 62; ++id) player->buttons->GetButton(id)->momentary = false;
  InterfaceButton* city = player->buttons->GetButton(57);
  ASSERT_NE(city, nullptr);
  city->Press();
  const MapPoint s = At(own);
  const MapPoint mapPoint = map.ScreenToMap(s.x + 3, s.y + 2);
  EXPECT_EQ(player->HandleMapInput(Mouse(CKQEVT_MOUSELBUP, s.x + 3, s.y + 2).get()), 3);
  const Province& p = *GetProvince(own);
  EXPECT_EQ(city->x, 100) << "every event lays the editor buttons out";
  EXPECT_EQ(player->buttons->GetButton(62)->y, 68 + 310);
  EXPECT_EQ(p.city_point.x, mapPoint.x);
  EXPECT_EQ(p.city_point.y, mapPoint.y);
  EXPECT_TRUE(std::filesystem::exists(dir / "positions.csv"));
  // A digit picks the beach icon kind only while the manufactory button is down.
  SetPointer(s.x, s.y);
  player->HandlePositionsEditorEvent(Key('3').get());
  EXPECT_EQ(player->editorMode, 2);
  EXPECT_EQ(GetProvince(own)->beach_icon, icon) << "the manufactory button is up";
  player->buttons->GetButton(60)->Press();
  player->HandlePositionsEditorEvent(Key('w').get());
  EXPECT_EQ(GetProvince(own)->beach_icon, 9);
  std::filesystem::current_path(previous);
  player->positionsEditorOn = 0;
}

// With the port button down, a click on a land province marks it as waiting for its port (the
// next click, on a sea zone, places the port), lit at colour level 15 meanwhile.
TEST_F(PositionsEditor, AProvinceWaitingForItsPortIsLit) {
  const auto dir = qortest::FreshDir();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  player->positionsEditorOn = 1;
  for (int32_t id = 57; id <= 62; ++id) player->buttons->GetButton(id)->momentary = false;
  InterfaceButton* port = player->buttons->GetButton(58);
  ASSERT_NE(port, nullptr);
  port->Press();
  Province& land = *GetProvince(own);
  land.colour_level = 3;
  const MapPoint s = At(own);
  EXPECT_EQ(player->HandleMapInput(Mouse(CKQEVT_MOUSELBUP, s.x, s.y).get()), 3);
  EXPECT_EQ(player->pendingPortProvince, static_cast<int32_t>(own));
  EXPECT_EQ(land.colour_level, 15) << "the province waiting for its port is lit";
  std::filesystem::current_path(previous);
  player->positionsEditorOn = 0;
}

}  // namespace
