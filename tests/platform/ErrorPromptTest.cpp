/*
 * Checks how an abort, retry or ignore prompt gets its answer without a user: from a configured
 * value when headless, or from an installed handler.
 */
#include "platform/ErrorPrompt.h"

#include <gtest/gtest.h>

TEST(ErrorPrompt, HeadlessUsesTheConfiguredAnswer) {
  ASSERT_TRUE(platform::IsHeadless());
  platform::SetConfiguredPromptAnswer(platform::PromptAnswer::Ignore);
  EXPECT_EQ(platform::ShowAbortRetryIgnore("Critical error!", "text"), platform::PromptAnswer::Ignore);
  platform::SetConfiguredPromptAnswer(platform::PromptAnswer::Retry);
  EXPECT_EQ(platform::ShowAbortRetryIgnore("Critical error!", "text"), platform::PromptAnswer::Retry);
}

TEST(ErrorPrompt, HandlerSeesCaptionAndText) {
  std::string seen;
  platform::SetPromptHandler([&](const std::string& caption, const std::string& text) {
    seen = caption + "|" + text;
    return platform::PromptAnswer::Abort;
  });
  EXPECT_EQ(platform::ShowAbortRetryIgnore("Critical error!", "bad file"), platform::PromptAnswer::Abort);
  EXPECT_EQ(seen, "Critical error!|bad file");
  // The handler captures seen by reference, so it is taken out before seen goes out of scope.
  platform::SetPromptHandler(nullptr);
}
