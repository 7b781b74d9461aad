// The unit kinds' symbols in the sample data: small framed pictures with a transparent edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataChecks.h"

namespace {

namespace fs = std::filesystem;
using namespace sampletest;

TEST(UnitSymbolsSample, EachKindHasItsSymbol) {
  for (const char* name : {"army.bmp", "navy.bmp", "air.bmp"}) {
    const fs::path p = fs::path(QOR_TEST_DATA_DIR) / "gfx" / name;
    ASSERT_TRUE(fs::exists(p)) << name;
    std::string error;
    const auto bmp = ParseBmp(ReadAll(p), error);
    ASSERT_TRUE(bmp) << name << ": " << error;
    EXPECT_EQ(bmp->bits, 24) << name;
    EXPECT_EQ(bmp->width, 16) << name;
    EXPECT_EQ(bmp->height, 16) << name;
    EXPECT_EQ(bmp->At(0, 0), (Rgb{0, 255, 0})) << name << ": the corner shows through";
    EXPECT_NE(bmp->At(8, 8), (Rgb{0, 255, 0})) << name << ": the mark is drawn";
  }
}

}  // namespace
