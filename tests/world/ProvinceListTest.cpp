#include <gtest/gtest.h>

#include "core/List.h"
#include "world/Province.h"

namespace {

// Two records of one province (the same id) are equal; the identity's type is not compared.
TEST(ProvinceList, ProvincesCompareByTheirIds) {
  Province p12, copy12, other12, p13;
  p12.SetIdParts(4, 12);
  copy12.SetIdParts(4, 12);
  other12.SetIdParts(5, 12);
  p13.SetIdParts(4, 13);
  List<Province*> path;
  path.AddTail(&p12);
  EXPECT_TRUE(path.Contains(&copy12));
  EXPECT_TRUE(path.Contains(&other12));
  EXPECT_FALSE(path.Contains(&p13));
  EXPECT_TRUE(path.Remove(&copy12));
  EXPECT_TRUE(path.IsEmpty());
}

}  // namespace
