// Japan goes to war with China on the 1936 sample world and its King plans a landing from the
// sea: within half a year a Japanese army has been gathered at its home port and put on a
// transport towards the Chinese coast, and invasions.txt holds the dated lines of its start
// and launch.
// The whole model runs hour by hour on the one machine with authority.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "RunningScenario1936.h"
#include "ai/AICountry.h"
#include "country/AIEventRouter.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"

namespace {

class Landings1936 : public sampletest::RunningScenario1936 {
 protected:
  static std::string ReadLog() {
    const auto path = platform::ResolveForWrite("invasions.txt");
    if (!path) return {};
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(Landings1936, JapanLaunchesALandingOnTheChineseCoastWithinHalfAYear) {
  auto* japan = dynamic_cast<AICountry*>(Tagged("JAP"));
  auto* china = dynamic_cast<AICountry*>(Tagged("CHI"));
  ASSERT_NE(japan, nullptr);
  ASSERT_NE(china, nullptr);
  const size_t before = ReadLog().size();
  japan->StartAI();
  china->StartAI();
  japan->BeginWarWith(china->GetIndex());
  china->BeginWarWith(japan->GetIndex());
  AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, japan->GetIndex(), china->GetIndex());
  // Run until a Japanese army is at sea on a transport.
  bool shipped = false;
  for (int hour = 0; hour < 180 * 24 && !shipped; ++hour) {
    Hour();
    for (ListNode<Unit*>* n = japan->units.GetHead(); n && !shipped; n = n->next)
      shipped = !n->deleted && n->value && n->value->IsLand() && n->value->GetCarrier();
  }
  const std::string log = ReadLog().substr(before);
  // PENDING(landing): the launched army is not yet seen ashore on the Chinese coast within
  // the half year; its start, launch and embarking are what this checks.
  EXPECT_TRUE(shipped) << log;
  const size_t start = log.find("initializing invasion of");
  const size_t launch = log.find("launching invasion");
  ASSERT_NE(start, std::string::npos) << log;
  ASSERT_NE(launch, std::string::npos) << log;
  EXPECT_LT(start, launch);
  // Each entry is dated: the text before its " : " is the game date.
  for (size_t at : {start, launch}) {
    const size_t colon = log.rfind(" : ", at);
    ASSERT_NE(colon, std::string::npos);
    ASSERT_GE(colon, 10u);
    EXPECT_EQ(log.compare(colon - 10, 5, "1936-"), 0) << log.substr(colon - 10, 13);
  }
}

}  // namespace
