// Research in the running program, through input only: in the 1936 game as Germany, the
// project Germany has under way from the first day ends on the day the daily rule gives, and
// the pop-up and the dated log line name the technology and the team.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

constexpr int32_t kTechFinished = 8;
constexpr uint32_t kRifle1940 = 1020;
constexpr char kGermany[] = "scenarios/1936/GER.inc";

// Germany's project on the rifle of 1940 by its first design bureau, as the sample writes it,
// and the same with its parts all but done, so that the last days run in a short test.
constexpr char kProjectAsWritten[] = "    tech_team = { type = 10 id = 1 }\r\n    status    = ongoing";
constexpr char kProjectNearlyDone[] =
    "    tech_team = { type = 10 id = 1 }\r\n"
    "    progress = 100 progress = 100 progress = 100 progress = 98 progress = 97\r\n"
    "    status    = ongoing";

// The message pop-up on top: the one the player reads and the key reaches, the newest of those
// still open when several arrive in one day; null when none is.
MessageBoxPopup* OpenMessagePopup() {
  if (!TheGameScreen) return nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetTail(); n; n = n->prev)
    if (auto* popup = dynamic_cast<MessageBoxPopup*>(n->deleted ? nullptr : n->value)) return popup;
  return nullptr;
}

// A row's lines joined again where the pop-up wrapped them, one space between words.
std::string RowText(const WidgetList* row) {
  std::string text;
  for (const ListNode<Widget*>* n = row ? row->GetHead() : nullptr; n; n = n->next) {
    const auto* label = dynamic_cast<const TextLabel*>(n->deleted ? nullptr : n->value);
    if (!label) continue;
    if (!text.empty() && text.back() != ' ') text += ' ';
    for (const char* c = label->fullText; *c; ++c)
      if (*c != ' ' || (!text.empty() && text.back() != ' ')) text += *c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Country* Germany() { return CountryTable[FindCountryByTag("GER")]; }

const ResearchProject* GermanProject() {
  const Country* ger = Germany();
  for (const ListNode<RegisteredObject*>* n = ger ? ger->research_projects.GetHead() : nullptr; n; n = n->next)
    if (const auto* p = dynamic_cast<const ResearchProject*>(n->deleted ? nullptr : n->value)) return p;
  return nullptr;
}

TEST(ResearchProgram, GermanysResearchFromTheFirstDayEndsOnItsComputedDayAndNamesTechnologyAndTeam) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  {
    std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / kGermany, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const size_t at = text.find(kProjectAsWritten);
    ASSERT_NE(at, std::string::npos) << "Germany's project is not the sample's";
    text.replace(at, std::size(kProjectAsWritten) - 1, kProjectNearlyDone);
    std::ofstream(qortest::PrivateDataFile(game.root(), kGermany), std::ios::binary) << text;
  }
  // The computer's spies weigh no disruption of a research team: a spy that set Germany's
  // project back would move the day this test computes, which is about research, not spies.
  for (const auto& entry : fs::directory_iterator(fs::path(QOR_TEST_DATA_DIR) / "ai")) {
    if (entry.path().extension() != ".ai") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string calm =
        std::regex_replace(text, std::regex(R"(disrupt_techteam\s*=\s*[0-9.]+)"), "disrupt_techteam = 0");
    if (calm == text) continue;
    std::ofstream(qortest::PrivateDataFile(game.root(), fs::path("ai") / entry.path().filename()), std::ios::binary)
        << calm;
  }
  game.manualClock = true;
  // The seed from the clock would let a spy of any run set the project back.
  qortest::StartAsGermany start(true);
  enum class Step { Starting, Running, Done } step = Step::Starting;
  // What the end day is computed from, as the game holds it when it starts.
  std::string team, technology;
  float skill = 0.0f, categoryModifier = 0.0f, researchFactor = 0.0f, difficulty = -1.0f;
  uint32_t year = 0;
  GameDate finished;
  std::string header, row, logLine;
  bool known = false, teamFree = false;
  int popupSeen = 0, eventSeen = 0;
  game.everyPass = [&] {
    switch (step) {
      case Step::Starting: {
        game.ticks.Tick(2);
        if (!start.Step()) return;
        if (const ResearchProject* project = GermanProject(); project && project->GetTeam() && project->GetApplication()) {
          team = project->GetTeam()->GetName();
          skill = project->GetTeam()->skill;
          technology = project->GetApplication()->GetName();
          year = project->GetApplication()->year;
          categoryModifier = Germany()->GetResearchCategoryModifier(project->GetApplication()->category);
          researchFactor = Germany()->research_mod;
          difficulty = GetDifficultyModifier(Germany(), 3);
        }
        step = Step::Running;
        return;
      }
      case Step::Running: {
        // A scripted event's sheet is answered with its first option, a message with Enter.
        if (qortest::AnswerOpenEventPopup(eventSeen)) return;
        if (MessageBoxPopup* popup = OpenMessagePopup()) {
          if (++popupSeen < 4) return;
          popupSeen = 0;
          if (popup->type() == kTechFinished && header.empty()) {
            finished = GetGameDate();
            header = RowText(popup->rows[0].get());
            row = RowText(popup->rows[1].get());
            // The day's log line of the research; other messages of the day may follow it.
            if (TheMessageLogWindow)
              for (auto it = TheMessageLogWindow->entries.rbegin(); it != TheMessageLogWindow->entries.rend(); ++it)
                if ((*it)->text.find("Self-loader 1940") != std::string::npos) {
                  logLine = (*it)->text;
                  break;
                }
            known = Germany()->known_techs.Contains(TypedId(kTechIdType, kRifle1940));
            if (const auto* bureau = dynamic_cast<const TechTeam*>(FindObject(Germany()->GetResearchTeam(0))))
              teamFree = bureau->project == nullptr;
            step = Step::Done;
          }
          GameHarness::PressKey(SDLK_RETURN);
          return;
        }
        popupSeen = 0;
        game.ticks.Tick(400);
        // Well past the day: the research never ended.
        if (GetGameDate().month >= 2) step = Step::Done;
        return;
      }
      case Step::Done:
        // Messages still open are read and closed before the program is left.
        if (OpenMessagePopup())
          GameHarness::PressKey(SDLK_RETURN);
        else
          GameHarness::PushQuit();
        return;
    }
  };
  EXPECT_EQ(game.Run("", 8000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  // The inputs of the computation below.
  EXPECT_EQ(team, "GER Design Bureau 1");
  EXPECT_EQ(technology, "Self-loader 1940");
  EXPECT_EQ(skill, 5.0f);
  EXPECT_EQ(year, 1940u);
  EXPECT_FLOAT_EQ(categoryModifier, 0.95f) << "Germany's cabinet";
  EXPECT_EQ(researchFactor, 1.0f);
  EXPECT_EQ(difficulty, 0.0f);
  // The fourth part (mechanics, difficulty 5) lacks 2 points, the fifth (general equipment,
  // difficulty 6) 3; the bureau knows neither field. Four years ahead of the rifle's year the
  // rate is 1 - 0.0005 x 1439 = 0.28 of the normal one (a little more each day), so a step
  // brings 3 x (1.1 + seed mod 5 x 0.01) / (0.95 x (difficulty x 0.2 + 0.4)) x 0.28: about
  // 0.71 points to the fourth part (3 steps), 0.63 to the fifth (5 steps). The eighth step is
  // taken at the midnight that begins 9 January 1936.
  EXPECT_EQ(finished.day, 8) << "day " << finished.day + 1 << " of month " << finished.month + 1;
  EXPECT_EQ(finished.month, 0);
  EXPECT_EQ(finished.year, 1936);
  EXPECT_TRUE(known) << "Germany knows the rifle";
  EXPECT_TRUE(teamFree) << "the bureau is free for another project";
  // The whole message: the header, then the row and the log line with both names.
  EXPECT_EQ(header, "Research complete");
  EXPECT_NE(row.find(", the research of Self-loader 1940 is complete. Our thanks go to GER Design Bureau 1."),
            std::string::npos)
      << row;
  EXPECT_NE(logLine.find("Research of Self-loader 1940 completed by GER Design Bureau 1"), std::string::npos)
      << logLine;
  EXPECT_NE(game.ReadDataFile("history.txt").find(logLine), std::string::npos);
}

}  // namespace
