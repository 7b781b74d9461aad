// The blocks of production orders and convoys in a country record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "rules/Convoy.h"
#include "rules/Development.h"

namespace {

// The reader's error exit must not return, so it throws; the exception unwinds out of the parse
// and Load below turns it into text.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class ProductionBlocksTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Set once the base fixture is up and taken back to null before it goes down, so that the
    // handler does not stay in force for another test.
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // Loads the block text (after its brace); the parse error's text, or "".
  template <typename Record>
  std::string Load(Record& record, const std::string& text, int32_t* result = nullptr) {
    Put("b.txt", text);
    ScriptFile file("b.txt", "r");
    ScriptReader reader(&file);
    // A parse error skips the assignment, so *result then keeps the caller's value. Only
    // std::runtime_error is turned into text; other exceptions go on to the test.
    try {
      const int32_t r = record.Load(reader);
      if (result) *result = r;
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ProductionBlocksTest, OrdersReadTheirKindsAndRefuseUnknownKeys) {
  struct Case {
    // A maker and not an object, so that each row starts from a fresh order of its own class.
    std::function<Development*()> make;
    const char* text;
    const char* error;  // the parse error's context; null for none
    int32_t kind;       // the kind or type read; -1 not checked
  } cases[] = {
      {[] { return new ProvinceDevelopment; }, "type = rocket_test }", nullptr, 10},
      {[] { return new ProvinceDevelopment; }, "type = foo }", nullptr, 0},
      {[] { return new ConvoyDevelopment; }, "type = escorts }", nullptr, 1},
      {[] { return new ConvoyDevelopment; }, "type = foo }", nullptr, 2},
      {[] { return new DivisionDevelopment; }, "colour = 1 }", "Unknown variable in Development ", -1},
      {[] { return new BrigadeDevelopment; }, "extra = 1 }", "Unknown variable in Development ", -1},
      {[] { return new ConvoyDevelopment; }, "model = 1 }", "Unknown variable in Convoy Development ", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<Development> order(c.make());
    const std::string error = Load(*order, c.text);
    if (c.error) {
      EXPECT_NE(error.find(std::string("(") + c.error + ")"), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
    // Rows with -1 stop here, so the casts below meet only province and convoy orders, and one of
    // p and v is set.
    if (c.kind < 0) continue;
    const auto* p = dynamic_cast<ProvinceDevelopment*>(order.get());
    const auto* v = dynamic_cast<ConvoyDevelopment*>(order.get());
    EXPECT_EQ(p ? p->kind : v->kind, static_cast<uint32_t>(c.kind));
  }
}

TEST_F(ProductionBlocksTest, AConvoyNeedsARouteOfTwoProvinces) {
  struct Case {
    const char* text;
    int32_t result;
    uint32_t start, end;
  } cases[] = {
      {"path = { 7 } }", -2, 0, 0},
      {"foo = 3 path = { 7 8 9 } }", 0, 7, 9},  // other keys are passed over
      {"path = { 4 5 ", 0, 4, 5},                // the input ends inside the block
  };
  InitIdRegistries(kNullId, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Convoy convoy(1);
    // No row expects 99, so a load that ended without giving a result would show.
    int32_t r = 99;
    EXPECT_EQ(Load(convoy, c.text, &r), "");
    EXPECT_EQ(r, c.result);
    // The ends are the first and last provinces of the path: 7 8 9 gives 7 and 9. A path of 7
    // alone gives -2 and leaves both at 0.
    EXPECT_EQ(convoy.GetStartProvince(), c.start);
    EXPECT_EQ(convoy.GetEndProvince(), c.end);
    EXPECT_EQ(convoy.GetTypedId()->type, kFirstRuntimeIdType) << "a block without an id takes a new one";
  }
}

}  // namespace
