// The player countries of a host and a client: the monthly autosave (only the host's, kept
// as the old one before the next) and the end date's winner (announced once by the host,
// shown on every machine), on two machines of one game.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/UnitList.h"
#include "platform/PathResolver.h"
#include "rules/CountryGroup.h"
#include "shell/GameSession.h"
#include "support/DataFolder.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;

// Germany is played on the host and Britain on the client. Russia gives the Comintern a member
// that no machine plays, and the neutral country joins no alliance.
constexpr uint32_t kGermany = 20, kBritain = 30, kRussia = 40, kNeutral = 50;

// The saves the session asked for, each a file whose text counts them.
int g_saves = 0;
// A save counts only once its file is open; a failed open returns -1 and leaves g_saves alone. The
// number in the text tells later which save a file holds, after copies and overwrites.
int32_t CountingWriter(const char* path) {
  std::FILE* out = OpenDataFile(path, "wb");
  if (!out) return -1;
  const std::string text = "save " + std::to_string(++g_saves);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return 0;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The caller owns the event; Month wraps it in a unique_ptr, as HandleEvent does not take it over.
SimpleEvent* Broadcast(uint16_t type) { return new SimpleEvent(type, kBroadcastId); }

class PlayerTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    root = qortest::FreshDir();
    qortest::MakeDataFolder(root);
    platform::SetDataRoot(root.string());
    platform::ClearPathCache();
    SetPendingSaveWriter(CountingWriter);
    g_saves = 0;
    settingsService.emplace(TheUserSettings, &settings);
    noScreen.emplace(TheGameScreen, nullptr);
    machines = std::make_unique<TwoMachines>(32);
    machines->SetLeader(1, kGermany);
    machines->SetLeader(2, kBritain);
    for (int i = 0; i < 2; ++i) {
      machines->Use(i);
      const uint32_t mine = i == TwoMachines::kHost ? kGermany : kBritain;
      for (uint32_t c : {kGermany, kBritain, kRussia, kNeutral}) {
        CountryControllerTable[c] = c == mine ? 1 : c == kRussia || c == kNeutral ? 0 : 2;
        CountryTable[c] = c == mine ? qortest::NewLocalPlayer(c)->GetCountry() : new Country(c);
      }
      players[i] = TheLocalPlayer;
      sessions[i].running = sessions[i].started = true;
      auto* axis = new AxisAlliance();
      auto* allies = new AlliesAlliance();
      auto* comintern = new CominternAlliance();
      axis->GetMembers().AddTail(kGermany);
      allies->GetMembers().AddTail(kBritain);
      comintern->GetMembers().AddTail(kRussia);
      TheGlobals->axis = axis;
      TheGlobals->allies = allies;
      TheGlobals->comintern = comintern;
      for (uint32_t c : {kGermany, kBritain, kRussia}) CountryTable[c]->alliance = c == kGermany ? axis : c == kBritain ? static_cast<CountryGroup*>(allies) : comintern;
      TheGlobals->endDate = GameDate(0, 0, 0, 1945);
      machines->AtEnd(i, [] {
        for (CountryGroup** g : {&TheGlobals->axis, &TheGlobals->allies, &TheGlobals->comintern}) {
          delete *g;
          *g = nullptr;
        }
      });
    }
    machines->SetDate(GameDate(0, 0, 0, 1944));
    Use(TwoMachines::kHost);
  }
  void TearDown() override {
    // Each machine's units go with it; the selections hold none of them by then.
    for (LocalPlayer* player : players) player->selectedUnits->RemoveAll();
    Use(TwoMachines::kHost);
    machines.reset();
    sessionService.reset();
    TheLocalPlayer = nullptr;
    noScreen.reset();
    settingsService.reset();
    SetPendingSaveWriter(nullptr);
  }
  // Machine i current, with its game session and its player's country.
  void Use(int i) {
    machines->Use(i);
    sessionService.reset();
    sessionService.emplace(TheGameSession, &sessions[static_cast<size_t>(i)]);
    TheLocalPlayer = players[static_cast<size_t>(i)];
  }
  // One month on both machines: a frame, the month's end, and the frame's saves.
  void Month() {
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      Use(i);
      std::unique_ptr<CKQEvent> frame(Broadcast(CKQEVT_TIMER_TICK_LOOP));
      TheLocalPlayer->GetCountry()->HandleEvent(frame.get());
      std::unique_ptr<CKQEvent> month(Broadcast(CKQEVT_TIMER_MONTH));
      TheLocalPlayer->GetCountry()->HandleEvent(month.get());
      TheGameSession->ProcessPending();
    }
    Use(TwoMachines::kHost);
  }
  // The months (counted from 1) at whose end a save was written.
  std::vector<int> SaveMonths(int months) {
    std::vector<int> at;
    for (int m = 1; m <= months; ++m) {
      const int before = g_saves;
      Month();
      if (g_saves != before) at.push_back(m);
    }
    return at;
  }
  fs::path SaveFile(const char* name) const { return root / "scenarios" / "save games" / name; }

  fs::path root;
  UserSettings settings;
  std::optional<ScopedService<UserSettings>> settingsService;
  std::optional<ScopedService<GameScreen>> noScreen;
  std::unique_ptr<TwoMachines> machines;
  std::array<LocalPlayer*, 2> players{};
  std::array<GameSession, 2> sessions;
  std::optional<ScopedService<GameSession>> sessionService;
};

TEST_F(PlayerTwoMachines, TheAutosaveFollowsItsOptionAndOnlyTheHostSaves) {
  struct Case {
    int32_t option;
    std::vector<int> months;
  };
  const Case cases[] = {{0, {}}, {1, {1, 2, 3, 4, 5, 6}}, {2, {4}}};
  for (const Case& c : cases) {
    settings.autosave = c.option;
    // The option picks the starting count: 0 gives -1, 1 gives 1 and 2 gives 3. The client gets
    // the same count, so that a missing save there is not down to its count.
    players[0]->autosaveMonths = players[1]->autosaveMonths = std::vector<int32_t>{-1, 1, 3, 5, 10}[c.option];
    g_saves = 0;
    EXPECT_EQ(SaveMonths(6), c.months) << "option " << c.option;
  }
  // The count carries on from the loop, whose last save came in month 4 of 6. Three months apart,
  // the next are 7, 10 and 13, which are months 1, 4 and 7 of these nine.
  settings.autosave = 2;
  EXPECT_EQ(SaveMonths(9), (std::vector<int>{1, 4, 7})) << "every third month";
  // Only the host's session was ever asked.
  EXPECT_EQ(sessions[TwoMachines::kClient].Path[0], '\0');
  EXPECT_EQ(std::string(sessions[TwoMachines::kHost].Path), "scenarios\\save games\\autosave.kqg");
}

TEST_F(PlayerTwoMachines, SwitchedFromNeverToOneMonthTheNextMonthsEndSaves) {
  settings.autosave = 0;
  players[0]->autosaveMonths = -1;
  EXPECT_TRUE(SaveMonths(3).empty());
  // Only the option changes; the count stays as the three months under option 0 left it, and the
  // save must still come at once.
  settings.autosave = 1;
  EXPECT_EQ(SaveMonths(1), (std::vector<int>{1}));
}

TEST_F(PlayerTwoMachines, TheLastAutosaveIsKeptAsTheOldOneWholeOrNotAtAll) {
  settings.autosave = 1;
  players[0]->autosaveMonths = 1;
  SaveMonths(2);
  EXPECT_EQ(Read(SaveFile("autosave.kqg")), "save 2");
  EXPECT_EQ(Read(SaveFile("oldautosave.kqg")), "save 1");
  EXPECT_FALSE(fs::exists(SaveFile("oldautosave.kqg.tmp")));
  // The copy cannot be written: the old one stays as it was and the save still goes ahead.
  fs::create_directory(SaveFile("oldautosave.kqg.tmp"));
  // The directory was made without the path resolver, so cached lookups are dropped. A directory
  // under that name keeps a file from being opened there, which makes the copy fail.
  platform::ClearPathCache();
  SaveMonths(1);
  EXPECT_EQ(Read(SaveFile("autosave.kqg")), "save 3");
  // Save 2 is now in neither file: save 3 replaced it without its having been copied.
  EXPECT_EQ(Read(SaveFile("oldautosave.kqg")), "save 1");
}

// Each side's points: the provinces its members control, then each member's own points.
struct Points {
  int32_t axisProvince, alliesProvince, cominternProvince;
  float axis, allies, comintern;
  uint32_t kind;
};

TEST_F(PlayerTwoMachines, TheEndDateNamesTheWinnerOnceOnTheHostAndEveryMachineShowsIt) {
  const Points cases[] = {
      {10, 10, 0, 0.0f, 0.0f, 0.0f, 3},   // the Axis wins a tie with the Allies
      {0, 0, 0, 5.0f, 0.0f, 5.0f, 3},     // and with the Comintern
      {0, 4, 6, 0.0f, 0.0f, 0.9f, 7},     // the Comintern only above the Axis: 6 > 0, 6 >= 4
      {0, 7, 6, 0.0f, 0.0f, 0.0f, 5},     // else the Allies
      {5, 0, 5, 0.4f, 0.0f, 0.9f, 3},     // the fraction of the running total is dropped
  };
  for (const Points& c : cases) {
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      Use(i);
      const int32_t province[] = {c.axisProvince, c.alliesProvince, c.cominternProvince};
      const uint32_t holder[] = {kGermany, kBritain, kRussia};
      for (uint32_t s = 0; s < 3; ++s) {
        Province* p = GetProvince(s + 1);
        p->points = province[s];
        p->controller = CountryTable[holder[s]];
      }
      CountryTable[kGermany]->victory_points = c.axis;
      CountryTable[kBritain]->victory_points = c.allies;
      CountryTable[kRussia]->victory_points = c.comintern;
      players[static_cast<size_t>(i)]->endPosted = 0;
    }
    machines->SetDate(GameDate(0, 0, 0, 1944));
    RecordingSink sink;
    Use(TwoMachines::kHost);
    players[0]->CheckEndDate();
    EXPECT_TRUE(sink.events.empty()) << "the end date has not come";
    machines->SetDate(GameDate(0, 0, 0, 1945));
    Use(TwoMachines::kClient);
    players[1]->CheckEndDate();
    EXPECT_TRUE(sink.events.empty()) << "a client never decides";
    Use(TwoMachines::kHost);
    for (int twice = 0; twice < 2; ++twice) players[0]->CheckEndDate();
    ASSERT_EQ(sink.events.size(), 1u) << "announced once";
    EXPECT_EQ(sink.events[0].type, CKQEVT_WE_HAVE_A_WINNER);
    EXPECT_EQ(sink.events[0].U32(18), c.kind);
    machines->Settle();
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      Use(i);
      ASSERT_NE(TheSessionReceiver, nullptr);
      EXPECT_EQ(TheSessionReceiver->endCode, c.kind) << "machine " << i;
      // The host leads the Axis, the client the Allies.
      const bool won = (c.kind == 3 && i == TwoMachines::kHost) || (c.kind == 5 && i == TwoMachines::kClient);
      EXPECT_EQ(TheLocalPlayer->ChooseGameEnd(c.kind).screen, won ? 8 : 9) << "machine " << i;
    }
  }
}

TEST_F(PlayerTwoMachines, EachEndKindHasItsTextAndANonMemberSeesTheDefeatScreen) {
  struct Case {
    uint32_t kind;
    const char* text;
    int32_t germanScreen;
  };
  const Case cases[] = {{0, "GAME_END_QUIT", 9},           {1, "GAME_END_ELIMINATED", 9},
                        {2, "GAME_END_QUIT", 9},           {3, "GAME_END_AXIS_VICTORY", 8},
                        {4, "GAME_END_AXIS_TOTAL", 8},     {5, "GAME_END_ALLIES_VICTORY", 9},
                        {6, "GAME_END_ALLIES_TOTAL", 9},   {7, "GAME_END_COMMIES_VICTORY", 9},
                        {8, "GAME_END_COMMIES_TOTAL", 9},  {9, "GAME_END_QUIT", 9},
                        {0xFFFFFFFFu, "GAME_END_QUIT", 9}};
  // A faction of one member is still a side.
  qortest::LedCountry<> outsiderCountry(kNeutral);
  LocalPlayer& outsider = *outsiderCountry;
  TheLocalPlayer = players[0];
  for (const Case& c : cases) {
    const LocalPlayer::GameEndChoice german = players[0]->ChooseGameEnd(c.kind);
    EXPECT_STREQ(german.textKey, c.text) << c.kind;
    EXPECT_EQ(german.screen, c.germanScreen) << c.kind;
    EXPECT_EQ(outsider.ChooseGameEnd(c.kind).screen, 9) << "belongs to no side; kind " << c.kind;
  }
}

TEST_F(PlayerTwoMachines, ATutorialNeverEndsByTheDate) {
  // Five years past the end date, so the tutorial flag is the one thing that holds the event back.
  machines->SetDate(GameDate(0, 0, 0, 1950));
  sessions[0].tutorial = true;
  Use(TwoMachines::kHost);
  RecordingSink sink;
  players[0]->CheckEndDate();
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(PlayerTwoMachines, TheWinnerEventEndsTheGameWithThePlayersCountry) {
  std::unique_ptr<CKQEvent> winner(new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId));
  EXPECT_EQ(players[0]->GetCountry()->HandleEvent(winner.get()), 3);
  EXPECT_EQ(sessions[0].ReturnToFrontEnd, kGermany);
}

TEST_F(PlayerTwoMachines, ADisbandReachesTheHostOnlyFromThePlayerLeadingTheOwner) {
  const TypedId british = machines->AddUnit(kBritain, 2, TwoMachines::kArmy, 2, 0);
  const TypedId german = machines->AddUnit(kGermany, 3, TwoMachines::kArmy, 2, 0);
  // Looks the unit up on the machine that is current, so Use must come first. The ids work on both
  // machines, a division pointer only on the one it came from.
  auto firstDivision = [](const TypedId& unit) { return TwoMachines::UnitOf(unit)->divisions.GetHead()->value; };
  // Leaves the machine it was asked about current, so the test calls Use again before the client's
  // next act.
  auto count = [&](int machine, const TypedId& unit) {
    Use(machine);
    return TwoMachines::UnitOf(unit)->divisions.GetCount();
  };
  // The client's player disbands one of his own divisions: gone on both machines.
  Use(TwoMachines::kClient);
  players[1]->SetCurrentDivision(firstDivision(british));
  players[1]->ExecuteConfirmation(0);
  machines->Settle();
  EXPECT_EQ(count(TwoMachines::kClient, british), 1u);
  EXPECT_EQ(count(TwoMachines::kHost, british), 1u);
  // A kill of a German division sent by the client is dropped where it arrives.
  Use(TwoMachines::kClient);
  const TypedId target = *firstDivision(german)->GetTypedId();
  // The event is built by hand instead of through ExecuteConfirmation, so the refusal has to come
  // from the host and not from the client's own player code.
  ExecEventNetLocal(new KillDivisionEvent(CKQEVT_KILL_DIVISION, *CountryTable[kGermany]->GetTypedId(), target,
                                          kNullId, 1));
  machines->Settle();
  EXPECT_EQ(count(TwoMachines::kHost, german), 2u) << "the client's player does not lead Germany";
}

}  // namespace
