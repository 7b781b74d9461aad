#include <gtest/gtest.h>

#include <string>

#include "core/NamedObject.h"

namespace {

TEST(NamedObject, NamesAreOwnedCopies) {
  NamedObject unnamed;
  ASSERT_NE(unnamed.GetName(), nullptr);
  EXPECT_STREQ(unnamed.GetName(), "");

  std::string source = "1st Panzer";
  NamedObject a(source.c_str());
  source = "changed";
  EXPECT_STREQ(a.GetName(), "1st Panzer");

  NamedObject b("old");
  b.SetName(a.GetName());
  EXPECT_STREQ(a.GetName(), "1st Panzer");
  EXPECT_STREQ(b.GetName(), "1st Panzer");
  EXPECT_NE(a.GetName(), b.GetName());

  b.SetName(b.GetName());  // its own name: kept, no use of freed text
  EXPECT_STREQ(b.GetName(), "1st Panzer");
  b.SetName(nullptr);
  EXPECT_STREQ(b.GetName(), "");
  EXPECT_EQ(b.HandleEvent(nullptr), 0);
}

}  // namespace
