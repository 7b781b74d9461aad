// The sample 1936 game on two processes, from a copy of the data folder whose revolt record of
// Ukraine names no rival, with the rebels holding Ukraine's provinces at the start: within a
// month the nation rises there, takes the land and is at war with the Soviet Union, alike on
// both machines, day by day. Whether the Soviets end it within the month is the world's course;
// that it makes no peace and falls only to them is the rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "core/ScriptFile.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "country/RevoltDefinition.h"
#include "platform/PathResolver.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kUkraineLand[] = {424, 425, 426};

// The machine's view of Ukraine: whether it exists, who holds its land and whether it fights
// its former owner.
std::string UkraineLine(uint32_t ukraine, uint32_t soviets) {
  const Country* nation = CountryTable[ukraine];
  std::string line = nation ? "nation" : "none";
  for (uint32_t id : kUkraineLand) {
    const Province* p = GetProvince(id);
    line += ' ' + std::to_string(id) + ':' + std::to_string(p->owner ? p->owner->GetIndex() : 0) + '/' +
            std::to_string(p->controller ? p->controller->GetIndex() : 0);
  }
  line += nation && nation->IsAtWarWith(soviets) ? " war" : " peace";
  return line;
}

class RebelNationTwoProcesses : public SampleFolderTest {};

TEST_F(RebelNationTwoProcesses, UkraineRisesOnRebelLandWithinAMonthOnBothMachines) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  namespace fs = std::filesystem;
  const fs::path base = qortest::FreshDir();
  const fs::path root = base / "data";
  fs::create_directories(root);
  qortest::MakeDataFolder(root);
  // The copy's revolt table: Ukraine's record without its rival, so that the Soviet Union's
  // presence does not hold it back.
  std::string revolts;
  {
    std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / "db" / "revolt.txt", std::ios::binary);
    revolts.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t ukraineBlock = revolts.find("UKR = {");
  ASSERT_NE(ukraineBlock, std::string::npos);
  const size_t rival = revolts.find("  no = SOV\r\n", ukraineBlock);
  ASSERT_NE(rival, std::string::npos);
  ASSERT_LT(rival, revolts.find("\r\n}", ukraineBlock)) << "the rival line is Ukraine's";
  revolts.erase(rival, std::string("  no = SOV\r\n").size());
  std::ofstream(qortest::PrivateDataFile(root, fs::path("db") / "revolt.txt"), std::ios::binary) << revolts;
  platform::SetDataRoot((root / "").string());
  platform::ClearPathCache();

  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  const uint32_t ukraine = FindCountryByTag("UKR"), soviets = FindCountryByTag("SOV");
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, germany, france);
        // The revolt table and the claims it puts on the provinces, as the game's database
        // load reads them. The rebels hold all the land of Ukraine's record, its extra land too:
        // the Soviets' revolt pass comes a fortnight apart and rolls for each rebel-held
        // province the nation claims, and an empty province is soon walked back into.
        LoadRevoltDefinitions();
        const RevoltDefinition& record = RevoltDefinitions[ukraine];
        for (const List<int32_t>* land : {&record.minimum, &record.extra})
          for (const ListNode<int32_t>* n = land->GetHead(); n; n = n->next) {
            Province* p = n->deleted || n->value <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(n->value));
            if (!p || p->owner != CountryTable[soviets]) continue;
            if (!p->revoltCandidates.Contains(ukraine)) p->revoltCandidates.AddTail(ukraine);
            p->SetController(CountryTable[kRebelCountry], 0);
          }
        if (CountryTable[ukraine] || !CountryTable[soviets] || !CountryTable[kRebelCountry])
          TwoProcesses::Fail("not the 1936 game");
        machine.RunHours(30 * 24, [&](const GameDate& now) {
          if (now.hour == 23) machine.Report(UkraineLine(ukraine, soviets));
        });
      },
      std::chrono::seconds(1200));
  ExpectSameReports(outcome, 1, "day");
  const std::vector<std::string>& days = outcome.lines[TwoProcesses::kHost];
  ASSERT_EQ(days.size(), 30u);
  // The evening it has risen the nation owns and holds the land and is at war. Every evening
  // after, it is either still there and still at war with the Soviets (who may have taken some
  // land back), or it is gone and all its land is Soviet-owned and Soviet-held again: it never
  // makes peace and lives on, and it falls only to the war.
  const std::string u = std::to_string(ukraine), s = std::to_string(soviets);
  size_t risen = 0;
  while (risen < days.size() && days[risen].rfind("nation", 0) != 0) ++risen;
  std::string month;
  for (const std::string& day : days) month += day + "\n";
  ASSERT_LT(risen, days.size()) << "no nation within the month:\n" << month;
  EXPECT_EQ(days[risen], "nation 424:" + u + "/" + u + " 425:" + u + "/" + u + " 426:" + u + "/" + u + " war");
  const std::string soviet = "none 424:" + s + "/" + s + " 425:" + s + "/" + s + " 426:" + s + "/" + s + " peace";
  for (size_t day = risen + 1; day < days.size(); ++day) {
    const std::string& line = days[day];
    const bool fighting = line.rfind("nation", 0) == 0 && line.size() > 4 && line.substr(line.size() - 4) == " war";
    EXPECT_TRUE(fighting || line == soviet) << "evening " << day + 1 << ": " << line;
  }
  std::printf("risen on evening %zu; the last: %s\n", risen + 1, days.back().c_str());
}

}  // namespace
