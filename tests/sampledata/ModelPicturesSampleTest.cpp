// The sample's model pictures as the editor's model viewer finds them: a picture of every
// division model, an illustration of every class, and two countries' own variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Units.h"
#include "vcl/Bitmap.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

const std::filesystem::path kData = QOR_TEST_DATA_DIR;

// The size of the bitmap the editor finds under that name; 0 x 0 when there is none.
std::pair<int, int> Size(const std::string& name) {
  const std::string path = vcl::TFileSystem::HostPath((kData / "gfx/interface/models").string() + "/" + name);
  vcl::TBitmapInfo info;
  if (!std::filesystem::exists(path) || !vcl::ReadBitmapInfo(vcl::FileSystem().ReadFile(path), info)) return {0, 0};
  return {info.Width, info.Height};
}

TEST(ModelPicturesSample, EveryModelAndClassHasItsPicture) {
  TUnits units(nullptr);
  units.Load(kData.string());
  const std::pair<int, int> icon{44, 44}, division{192, 104}, brigade{96, 56};
  int models = 0;
  for (int c = 0; c < kModelClassCount; ++c) {
    ASSERT_GT(units.GetUnitCount(c), 0) << c;
    for (int m = 0; m < units.GetUnitCount(c); ++m, ++models)
      EXPECT_EQ(Size(vcl::Format("model_%d_%d.bmp", c, m)), icon) << c << " " << m;
    EXPECT_EQ(Size(vcl::Format("ill_div_%d_0.bmp", c)), division) << c;
  }
  EXPECT_GT(models, kModelClassCount);
  for (int b = 0; b < kBrigadeClassCount; ++b)
    EXPECT_EQ(Size(vcl::Format("ill_bri_%d_0.bmp", b + 1)), brigade) << b;
  // Germany's armour has a gap in its own pictures, Britain its own first infantry.
  EXPECT_EQ(Size("GER_model_5_2.bmp"), icon);
  EXPECT_EQ(Size("GER_model_5_1.bmp"), std::make_pair(0, 0));
  EXPECT_EQ(Size("ill_div_GER_5_0.bmp"), division);
  EXPECT_EQ(Size("ill_div_GER_5_1.bmp"), std::make_pair(0, 0));
  EXPECT_EQ(Size("ill_div_GER_5_2.bmp"), division);
  EXPECT_EQ(Size("ENG_model_0_0.bmp"), icon);
  EXPECT_EQ(Size("ill_div_ENG_0_0.bmp"), division);
}

}  // namespace
