/*
 * Checks that a new TTxtComponent starts with a root named Root.
 */
#include <gtest/gtest.h>
#include "TxtComponent.h"
TEST(Smoke, Builds) { TTxtComponent doc(nullptr); EXPECT_EQ(doc.GetRoot()->Name, "Root"); }
