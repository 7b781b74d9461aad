// Japan goes to war with China on the 1936 sample world and its King plans a landing from the
// sea: within half a year a Japanese army has been gathered at its home port, shipped across
// and put ashore on the Chinese coast, and invasions.txt holds the dated lines of its start and
// launch, naming the provinces by their names.
// The whole model runs hour by hour on the one machine with authority, in a data folder of the
// case's own: the log it reads is the one its computer writes, whatever another test writes or
// empties in its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "core/TextDatabase.h"
#include "country/AIEventRouter.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "support/SampleDataRoot.h"
#include "support/TestDir.h"
#include "world/Province.h"

namespace {

class Landings1936 : public sampletest::RunningScenario1936 {
 protected:
  // The language texts first: the province table and the scenario take their names from them.
  void SetUp() override {
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    EXPECT_TRUE(TheTextDatabase.LoadAll(0));
    RunningScenario1936::SetUp();
    const std::filesystem::path own = qortest::FreshDir();
    qortest::LinkSampleFolder(own);
    platform::SetDataRoot((own / "").string());
    platform::ClearPathCache();
  }
  void TearDown() override {
    RunningScenario1936::TearDown();
    TheTextDatabase.ClearAll();
  }
  static std::string ReadLog() {
    const auto path = platform::ResolveForWrite("invasions.txt");
    if (!path) return {};
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A Japanese army standing (not aboard) on a coast China owns.
  static const Unit* ArmyAshore(const Country* japan, const Country* china) {
    for (const ListNode<Unit*>* n = japan->units.GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      const Province* p = u && u->IsLand() && u->location != 0 ? u->GetProvince() : nullptr;
      if (p && p->owner == china && p->coastal) return u;
    }
    return nullptr;
  }
};

TEST_F(Landings1936, JapanLandsOnTheChineseCoastWithinHalfAYear) {
  Country* japan = Tagged("JAP");
  Country* china = Tagged("CHI");
  ASSERT_NE(ComputerLeader::Of(japan), nullptr);
  ASSERT_NE(ComputerLeader::Of(china), nullptr);
  ASSERT_EQ(ReadLog(), "") << "the case's log begins empty";
  japan->StartAI();
  china->StartAI();
  japan->BeginWarWith(china->GetIndex());
  china->BeginWarWith(japan->GetIndex());
  AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, japan->GetIndex(), china->GetIndex());
  // Run until a Japanese army stands ashore in China after a launch.
  const Unit* ashore = nullptr;
  for (int hour = 0; hour < 180 * 24 && !ashore; ++hour) {
    Hour();
    if (ReadLog().find("launching invasion") != std::string::npos) ashore = ArmyAshore(japan, china);
  }
  const std::string log = ReadLog();
  const size_t start = log.find(std::string(japan->GetName()) + " initializing invasion of ");
  const size_t launch = log.find(std::string(japan->GetName()) + " launching invasion");
  ASSERT_NE(start, std::string::npos) << log;
  ASSERT_NE(launch, std::string::npos) << log;
  EXPECT_LT(start, launch);
  ASSERT_NE(ashore, nullptr) << log;
  EXPECT_NE(ashore->GetProvince()->controller, china) << "the landing holds its beach";
  // Names, not missing texts.
  EXPECT_EQ(log.find("UNKNOWN STRING WANTED"), std::string::npos) << log;
  // Each entry is dated by the calendar: "1936-mm-dd : " with month 1..12 and day 1..30.
  for (size_t at : {start, launch}) {
    const size_t colon = log.rfind(" : ", at);
    ASSERT_NE(colon, std::string::npos);
    ASSERT_GE(colon, 10u);
    const std::string date = log.substr(colon - 10, 10);
    EXPECT_EQ(date.compare(0, 5, "1936-"), 0) << date;
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 30) << date;
  }
}

}  // namespace
