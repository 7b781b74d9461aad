/*
 * Checks that a NamedObject keeps its own copy of its name, never null, and that the base Load
 * leaves both object and reader as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataDirFixture.h"
#include "core/NamedObject.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"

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
  // Equal text at different addresses: each object holds a separate copy, so changing or
  // destroying one cannot affect the other.
  EXPECT_NE(a.GetName(), b.GetName());

  b.SetName(b.GetName());  // its own name: kept, no use of freed text
  EXPECT_STREQ(b.GetName(), "1st Panzer");
  b.SetName(nullptr);
  EXPECT_STREQ(b.GetName(), "");
  EXPECT_EQ(b.HandleEvent(nullptr), 0);
}

class NamedObjectLoad : public qortest::DataDirTest {};

TEST_F(NamedObjectLoad, TheBaseReaderTakesNothing) {
  Put("object.txt", "name = first\n");
  ScriptFile file("object.txt", "r");
  ScriptReader reader(&file);
  NamedObject object("kept");
  // The result is -2 and no token is consumed, so the caller can still read the assignment itself,
  // as the lines below do.
  EXPECT_EQ(object.Load(reader), -2);
  EXPECT_STREQ(object.GetName(), "kept");
  // The file is still at its first assignment.
  ASSERT_EQ(reader.ReadAssignment(), 1);
  EXPECT_STREQ(reader.key.text, "name");
  EXPECT_STREQ(reader.value.text, "first");
}

}  // namespace
