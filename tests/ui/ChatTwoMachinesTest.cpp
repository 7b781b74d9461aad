// The chat between the machines of one session: three players joined by the loopback, each
// with its own player country, message log and chat log; the lines cross the real network
// session, which checks who sent them.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "shell/ChatSeams.h"
#include "support/LedCountry.h"
#include "support/LoopbackSession.h"
#include "ui/ChatLog.h"
#include "ui/ChatWindow.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "PlayerFixture.h"

using namespace dialogtest;

namespace {

constexpr uint32_t kGermany = 10;
constexpr uint32_t kItaly = 11;
// Slot 0 (the host) and slot 2 play Germany, slot 1 Italy.
constexpr std::array<uint32_t, 3> kCountries = {kGermany, kItaly, kGermany};

// The chat events each machine's countries were given.
std::array<int, 3> g_chatSeen{};
// The machine that Use selected last; the broadcast handler counts its chat events under this
// index.
int g_current = 0;

class ChatTwoMachines : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    session = std::make_unique<qortest::LoopbackSession>(3);
    InstallChatSeams();
    for (uint32_t c : {kGermany, kItaly}) CountryTable[c] = new Country(c);
    g_chatSeen = {};
    SetBroadcastHandler(BroadcastSlot::Countries, [](CKQEvent* event) {
      if (event->GetType() == APPMSG_CHATSTRING) ++g_chatSeen[static_cast<size_t>(g_current)];
      return TheLocalPlayer ? TheLocalPlayer->GetCountry()->HandleEvent(event) : 0;
    });
    for (int i = 0; i < 3; ++i) {
      auto& m = (*session)[i];
      m.frontEnd.active = 0;
      m.game.running = m.game.started = true;
      for (int k = 0; k < 3; ++k) {
        m.session.slots[k].country = static_cast<int32_t>(kCountries[k]);
        m.session.slots[k].chatRecipient = 1;
      }
    }
    for (int i = 0; i < 3; ++i) {
      session->Use(i);
      ScopedService<GameScreen> noInterface(TheGameScreen, nullptr);
      players[i] = qortest::LedCountry<>(kCountries[i]);
      logs[i] = std::make_unique<MessageLogWindow>();
    }
    Use(0);
  }
  void TearDown() override {
    TheLocalPlayer = nullptr;
    TheMessageLogWindow = nullptr;
    for (auto& p : players) p.reset();
    for (auto& l : logs) l.reset();
    SetBroadcastHandler(BroadcastSlot::Countries, nullptr);
    for (uint32_t c : {kGermany, kItaly}) {
      delete CountryTable[c];
      CountryTable[c] = nullptr;
    }
    RemoveChatSeams();
    session.reset();
    ChatScope = kChatAll;
    PlayerFixture::TearDown();
  }

  void Use(int i) {
    session->Use(i);
    g_current = i;
    TheLocalPlayer = players[i].get();
    TheMessageLogWindow = logs[i].get();
  }
  // Every machine takes and runs what the others sent, each with its own player and log.
  void Settle() {
    for (int round = 0; round < 4; ++round)
      for (int i = 0; i < 3; ++i) {
        Use(i);
        (*session)[i].session.ReceiveAll();
        (*session)[i].scheduler.RunAll();
        (*session)[i].scheduler.SendOutgoing();
      }
  }
  std::vector<std::string> Lines(int i) const {
    std::vector<std::string> out;
    for (const auto& entry : logs[i]->entries) out.push_back(entry->text);
    return out;
  }
  ChatWindow& Open(int i) {
    Use(i);
    EXPECT_EQ(players[i]->OpenChatInput(), 3);
    return *players[i]->chatWindow;
  }
  void Input(CKQEvent* event) { TheGameScreen->HandleInput(event); }
  void Click(Button& button) {
    const int32_t cx = button.x + button.GetWidth() / 2, cy = button.y + button.GetHeight() / 2;
    Input(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    Input(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Input(Key(static_cast<unsigned char>(*p)).get());
  }
  // Typed and sent from machine i with the window as it stands.
  void Send(const char* text) {
    Type(text);
    Input(Key(13).get());
  }
  std::vector<bool> Recipients(int i) {
    std::vector<bool> out;
    for (int k = 0; k < 3; ++k) out.push_back((*session)[i].session.slots[k].chatRecipient != 0);
    return out;
  }
  std::string Shown(int sender, uint32_t scope, const char* text) {
    return "player" + std::to_string(sender) + " (" + ChatScopeText(scope) + "):" + text;
  }

  std::unique_ptr<qortest::LoopbackSession> session;
  std::array<qortest::LedCountry<>, 3> players;
  std::array<std::unique_ptr<MessageLogWindow>, 3> logs;
};

TEST_F(ChatTwoMachines, ALineToEveryoneShowsOnceOnEachMachineAndTheOwnLineOnlyAtHome) {
  ASSERT_TRUE(players[0]->chatLog) << "a network game's player country keeps a chat log";
  Open(0);
  Send("hello");
  EXPECT_FALSE(players[0]->chatWindow) << "a sent line closes the window";
  Settle();
  EXPECT_EQ(Lines(0), std::vector<std::string>{Shown(0, kChatAll, "hello")}) << "the sender's own line";
  EXPECT_EQ(Lines(1), std::vector<std::string>{Shown(0, kChatAll, "hello")});
  EXPECT_EQ(Lines(2), std::vector<std::string>{Shown(0, kChatAll, "hello")});
  // Machines 1 and 2 are each given two chat events but keep one line, since a chat log drops a
  // line meant for another slot.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(players[i]->chatLog->lines.size(), 1u);
  // The sender ran only its own line; each other machine got one line per chosen slot.
  EXPECT_EQ(g_chatSeen, (std::array<int, 3>{1, 2, 2}));
}

TEST_F(ChatTwoMachines, AHandPickGoesToThatSlotOnlyAndShowsTheCustomScope) {
  ChatWindow& window = Open(1);
  ASSERT_TRUE(window.groupButtons[ChatWindow::kNone] && window.playerButtons[2]);
  EXPECT_TRUE(window.playerButtons[1]->disabled) << "the local player's own button";
  Click(*window.groupButtons[ChatWindow::kNone]);
  // Slot 1 is the sender itself, so clearing everybody leaves its flag set; picking slot 2 next
  // adds that one alone.
  EXPECT_EQ(Recipients(1), (std::vector<bool>{false, true, false})) << "the own flag is never touched";
  Click(*window.playerButtons[2]);
  EXPECT_EQ(ChatScope, kChatCustom);
  EXPECT_TRUE(window.playerButtons[2]->IsDown());
  Send("psst");
  Settle();
  EXPECT_EQ(Lines(2), std::vector<std::string>{Shown(1, kChatCustom, "psst")});
  EXPECT_TRUE(Lines(0).empty()) << "a line shows only on its recipient's machine";
  EXPECT_EQ(Lines(1), std::vector<std::string>{Shown(1, kChatCustom, "psst")});
  // The choice outlives the window.
  ChatWindow& again = Open(1);
  // The new window takes its button states from the choice made before, so slot 0 is still up.
  EXPECT_FALSE(again.playerButtons[0]->IsDown());
  EXPECT_TRUE(again.playerButtons[2]->IsDown());
}

TEST_F(ChatTwoMachines, WithNobodyChosenNothingLeavesButTheOwnLineIsLogged) {
  ChatWindow& window = Open(0);
  Click(*window.groupButtons[ChatWindow::kNone]);
  Send("alone");
  Settle();
  EXPECT_EQ(Lines(0).size(), 1u);
  EXPECT_TRUE(Lines(1).empty());
  EXPECT_TRUE(Lines(2).empty());
  // The sender's line runs at home even without a recipient, hence the single event of machine 0.
  EXPECT_EQ(g_chatSeen, (std::array<int, 3>{1, 0, 0})) << "no chat event reached another machine";
}

TEST_F(ChatTwoMachines, TheGroupButtonsChooseByAllianceWarAndCountry) {
  struct Case {
    ChatWindow::Group group;
    std::vector<bool> chosen;  // slots 0..2 as machine 0 sees them
    int32_t scope;
  } cases[] = {
      {ChatWindow::kAllies, {true, false, false}, kChatAllies},  // no alliance: nobody
      {ChatWindow::kNeighbor, {true, false, true}, kChatCoop},   // the other player of Germany
      {ChatWindow::kEnemy, {true, true, false}, kChatEnemy},     // at war with Italy only
      {ChatWindow::kAll, {true, true, true}, kChatAll},
  };
  players[0]->GetCountry()->relations.Get(kItaly).war = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    ChatWindow& window = Open(0);
    Click(*window.groupButtons[c.group]);
    EXPECT_EQ(Recipients(0), c.chosen);
    EXPECT_EQ(ChatScope, c.scope);
    for (int k = 1; k < 3; ++k) EXPECT_EQ(window.playerButtons[k]->IsDown(), c.chosen[k]);
    Input(Key(kKeyEscape).get());
  }
}

TEST_F(ChatTwoMachines, EscSendsNothingAndLeavesTheBandCollapsedWhileSendingRestoresIt) {
  logs[0]->expanded = 1;
  Open(0);
  EXPECT_EQ(logs[0]->expanded, 0) << "opening collapses the band";
  Type("never");
  Input(Key(kKeyEscape).get());
  EXPECT_FALSE(players[0]->chatWindow);
  EXPECT_EQ(logs[0]->expanded, 0);
  Settle();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Lines(i).empty());
  // A second chat key gives the field its focus back and opens nothing new.
  ChatWindow* first = &Open(0);
  first->focused = false;
  EXPECT_EQ(players[0]->OpenChatInput(), 3);
  EXPECT_EQ(players[0]->chatWindow.get(), first);
  EXPECT_TRUE(first->focused);
  // The band has been collapsed since the first opening, so a value differing from the present 0
  // is set for the send to restore.
  logs[0]->savedExpanded = 1;
  Send("now");
  EXPECT_EQ(logs[0]->expanded, 1) << "sending restores the band";
}

TEST_F(ChatTwoMachines, ForgedOrBrokenLinesChangeNothing) {
  // Slot 2 claims to be slot 1; then a line whose length runs past its message.
  Use(2);
  // Sends straight through machine 2's session, past the chat window, so the record can hold what
  // the window would not write. The event's arguments begin with the text, the sending slot and
  // the recipient slot.
  auto send = [&](ChatStringEvent&& chat) {
    NetworkEvent message(chat);
    (*session)[2].session.SendEvent(&message);
  };
  send(ChatStringEvent("forged", 1, 0, 0));
  ChatStringEvent longer("abc", 2, 0, 0);
  longer.Record().textLength = 200;
  send(std::move(longer));
  ChatStringEvent unended("abc", 2, 0, 0);
  // Index 3 is the byte that ends "abc"; overwriting it leaves a text without an end inside its
  // message.
  reinterpret_cast<uint8_t*>(&unended.Record())[offsetof(ChatStringPayload, text) + 3] = 'x';
  send(std::move(unended));
  Settle();
  EXPECT_TRUE(Lines(0).empty());
  EXPECT_TRUE(players[0]->chatLog->lines.empty());
  // The same sender speaking for itself gets through.
  Use(2);
  // This shows that the route from slot 2 to slot 0 works, so the empty logs above come from
  // refused lines.
  send(ChatStringEvent("fine", 2, 0, 0));
  Settle();
  EXPECT_EQ(Lines(0), std::vector<std::string>{Shown(2, kChatAll, "fine")});
}

TEST_F(ChatTwoMachines, LinesArrivingTogetherLeaveTogetherAfterEighteenUnits) {
  Use(1);
  SetTicks(1000);
  // Both lines are handed directly to the chat log at tick 1000, so they share one start time.
  ChatStringEvent one("one", 0, 1, 0), two("two", 0, 1, 0);
  players[1]->chatLog->HandleEvent(&one);
  players[1]->chatLog->HandleEvent(&two);
  ASSERT_EQ(players[1]->chatLog->lines.size(), 2u);
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  // With the eighteen units of the test's name a line lives 18 * 70 = 1260 ticks: both are there
  // at 2259 and gone at 2260.
  SetTicks(1000 + ChatLine::kLifeUnits * 70 - 1);
  players[1]->chatLog->HandleEvent(&tick);
  EXPECT_EQ(players[1]->chatLog->lines.size(), 2u);
  SetTicks(1000 + ChatLine::kLifeUnits * 70);
  players[1]->chatLog->HandleEvent(&tick);
  EXPECT_TRUE(players[1]->chatLog->lines.empty());
  EXPECT_EQ(Lines(1).size(), 2u) << "the message log keeps them as ordinary entries";
  // A line to another slot is neither kept nor logged; a notice without sender is.
  ChatStringEvent other("x", 0, 2, 0), notice("left", static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), 0);
  players[1]->chatLog->HandleEvent(&other);
  players[1]->chatLog->HandleEvent(&notice);
  EXPECT_EQ(Lines(1).back(), "left");
  // Only the notice is counted: the line to slot 2 was dropped and the first two have expired.
  EXPECT_EQ(players[1]->chatLog->lines.size(), 1u);
}

TEST_F(ChatTwoMachines, TheDrawListHandsTheChatLogItsAnimationTick) {
  PriorityList list;
  // The list has to be in place before the log is made, since nothing here adds the log to it by
  // hand. Being declared later, the log is also destroyed before the list.
  ScopedService<PriorityList> drawList(AnimationList, &list);
  Use(1);
  SetTicks(0);
  ChatLog log;
  ChatStringEvent line("x", 0, 1, 0);
  log.HandleEvent(&line);
  ASSERT_EQ(log.lines.size(), 1u);
  SetTicks(ChatLine::kLifeUnits * 70);
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  list.HandleEvent(&tick);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ChatTwoMachines, ANewcomerStartsChosenAndARecordSentAgainKeepsTheChoice) {
  NetSession& s = (*session)[1].session;
  s.slots[2].chatRecipient = 0;
  PlayerDataPayload record{};
  // Number 2 with id 3 is the player already in that slot, so the cleared choice must survive;
  // number 3 with id 9 fills a new slot, which starts chosen.
  record.playerNumber = 2;
  record.playerId = 3;
  record.playerCount = 3;
  s.SetPlayerData(record);
  EXPECT_EQ(s.slots[2].chatRecipient, 0) << "the same player again";
  record.playerNumber = 3;
  record.playerId = 9;
  record.playerCount = 4;
  s.SetPlayerData(record);
  EXPECT_EQ(s.slots[3].chatRecipient, 1) << "a newcomer";
}

}  // namespace
