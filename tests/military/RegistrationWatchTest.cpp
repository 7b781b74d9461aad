#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/Identity.h"
#include "military/RegistrationWatch.h"
#include "platform/ErrorPrompt.h"

namespace {

class RegistrationWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyIdRegistries();
    InitIdRegistries(kNullId, 0);
    // A second object under one id registers too, once its prompt is answered.
    platform::SetPromptHandler([](const std::string&, const std::string&) { return platform::PromptAnswer::Ignore; });
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    DestroyIdRegistries();
  }
};

// The watch answers whether the object is still the one its id names; an answer is reused only
// while no entry of the id's type came or went, whichever way it was first known.
TEST_F(RegistrationWatchTest, AnswersAsTheTableDoesAfterEachChangeOfTheIdsType) {
  const TypedId id(4712, 30);
  struct Case {
    const char* what;
    bool seeded;  // known registered at the stamp of the moment, as the caller found it
  } cases[] = {{"asked at the first question", false}, {"found by the caller", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto unit = std::make_unique<RegisteredObject>(id);
    std::optional<RegistrationWatch> watch;
    if (c.seeded)
      watch.emplace(id, unit.get(), ObjectRegistryTypeStamp(id.type));
    else
      watch.emplace(id, unit.get());
    EXPECT_TRUE((*watch)());
    RegisteredObject other(TypedId(4712, 31));
    EXPECT_TRUE((*watch)()) << "another id of the type came";
    // A second object under the same id is found first: the watched one is no longer it.
    auto duplicate = std::make_unique<RegisteredObject>(id);
    EXPECT_FALSE((*watch)());
    duplicate.reset();
    EXPECT_TRUE((*watch)()) << "the duplicate left";
    unit->Unregister();
    EXPECT_FALSE((*watch)()) << "the watched object left";
    EXPECT_FALSE((*watch)());
  }
}

TEST_F(RegistrationWatchTest, AStaleOrUnknownStampAsksTheTable) {
  const TypedId id(4712, 40);
  RegisteredObject unit(id);
  const uint64_t before = ObjectRegistryTypeStamp(id.type);
  unit.Unregister();
  RegistrationWatch stale(id, &unit, before);
  EXPECT_FALSE(stale()) << "found before it left";
  RegistrationWatch unknown(id, &unit, 0);
  EXPECT_FALSE(unknown());
  RegistrationWatch none(id, nullptr, ObjectRegistryTypeStamp(id.type));
  EXPECT_FALSE(none());

  RegisteredObject kept(TypedId(4712, 41));
  RegistrationWatch watch(*kept.GetTypedId(), &kept);
  EXPECT_TRUE(watch());
  DestroyIdRegistries();
  EXPECT_FALSE(watch()) << "without registries nothing is registered";
}

}  // namespace
