// The saved-game transfer between a host and its clients over the loopback, each machine
// with a data folder of its own: block counts, two clients at once, files the host could
// not pack, files that do not unpack, and forged or out-of-bounds messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "core/BzipLibrary.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "shell/FrontEndManager.h"
#include "shell/SavedGameTransfer.h"
#include "support/LoopbackSession.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using qortest::LoopbackSession;

constexpr const char* kBase = "scenarios\\save games\\duel";

std::string Pattern(size_t n, char first = 'a') {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + (i * 31 + i / 7) % 26);
  return s;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HaveBzip() {
  BzipLibrary probe;
  return probe.Load();
}

// A host and clients, each with its own folder and front end; the host makes a sender for
// every slot that asks (as its set-up screen does), each client has a receiver.
class SavedGameTransfer : public ::testing::Test {
 protected:
  void Start(int players, uint8_t compress) {
    session = std::make_unique<LoopbackSession>(players);
    for (int i = 0; i < players; ++i) {
      auto& m = (*session)[i];
      m.dataRoot = qortest::FreshDir(".machine" + std::to_string(i));
      fs::create_directories(m.dataRoot / "scenarios" / "save games");
      managers.push_back(std::make_unique<FrontEndManager>());
      receivers.push_back(std::make_unique<SavedGameReceiver>());
      const int index = i;
      m.handler = [this, index, compress](CKQEvent* event) {
        TheFrontEndManager = managers[static_cast<size_t>(index)].get();
        if (index != 0) return receivers[static_cast<size_t>(index)]->HandleEvent(event);
        if (event->GetType() == CKQEVT_I_WANT_SCENARIO) {
          const uint32_t slot = reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value;
          if (!senders[slot]) senders[slot] = std::make_unique<SavedGameSender>(kBase, slot, compress);
          return 3;
        }
        for (auto it = senders.begin(); it != senders.end(); ++it)
          if (it->second && it->second->HandleEvent(event) == 1) {
            ++completed[it->first];
            it->second.reset();
            return 3;
          }
        return 0;
      };
    }
  }
  void TearDown() override {
    senders.clear();
    receivers.clear();
    session.reset();
    TheFrontEndManager = previousManager;
  }

  void WriteHostFile(const std::string& bytes) {
    std::ofstream((*session)[0].dataRoot / "scenarios" / "save games" / "duel.kqg", std::ios::binary) << bytes;
  }
  fs::path ClientFile(int client, const char* extension) const {
    return (*session)[client].dataRoot / "scenarios" / "save games" / (std::string("duel") + extension);
  }
  // The client asks for the announced file, as its set-up screen does.
  bool Request(int client, const char* name = kBase) {
    session->Use(client);
    TheFrontEndManager = managers[static_cast<size_t>(client)].get();
    char field[128] = {};
    std::snprintf(field, sizeof field, "%s", name);
    return SavedGameReceiver::RequestFile(field, sizeof field);
  }

  FrontEndManager* previousManager = TheFrontEndManager;
  std::unique_ptr<LoopbackSession> session;
  std::vector<std::unique_ptr<FrontEndManager>> managers;
  std::vector<std::unique_ptr<SavedGameReceiver>> receivers;
  std::map<uint32_t, std::unique_ptr<SavedGameSender>> senders;
  std::map<uint32_t, int> completed;
};

TEST_F(SavedGameTransfer, BlockCountsFollowTheSize) {
  struct Case {
    size_t size;
    size_t blocks;
  };
  for (Case c : {Case{0, 0}, Case{100, 1}, Case{2048, 1}, Case{2049, 2}}) {
    SCOPED_TRACE(c.size);
    TearDown();
    managers.clear();
    completed.clear();
    Start(2, 0);
    const std::string bytes = Pattern(c.size);
    WriteHostFile(bytes);
    ASSERT_TRUE(Request(1));
    EXPECT_STREQ(managers[1]->chosenPath, "scenarios\\save games\\duel.kqg");
    session->Settle(12);
    EXPECT_EQ((*session)[1].Count(CKQEVT_PACKET), c.blocks);
    EXPECT_EQ((*session)[1].Count(CKQEVT_INIT_PACKET), 1u);
    EXPECT_EQ(completed[1], 1);
    EXPECT_EQ((*session)[0].Count(CKQEVT_UPDATE_PLAYERS), 1u) << "the host's list is told once";
    // Sent as it is: the plain file is kept, and the chosen path stays empty afterwards.
    EXPECT_EQ(receivers[1]->outcome, SavedGameReceiver::Outcome::KeptPlain);
    EXPECT_EQ(ReadAll(ClientFile(1, ".kqg")), bytes);
    EXPECT_FALSE(fs::exists(ClientFile(1, ".bz2")));
    EXPECT_STREQ(managers[1]->chosenPath, "");
    EXPECT_EQ(receivers[1]->file, nullptr);
  }
}

TEST_F(SavedGameTransfer, TheChosenPathIsEmptyWhileTheTransferRuns) {
  Start(2, 0);
  WriteHostFile(Pattern(5000));
  ASSERT_TRUE(Request(1));
  // The host's 304 and the first block arrive; the transfer is then half done.
  session->Settle(2);
  ASSERT_NE(receivers[1]->file, nullptr);
  EXPECT_STREQ(managers[1]->chosenPath, "");
  EXPECT_LT(receivers[1]->received, receivers[1]->total);
  session->Settle(10);
  EXPECT_EQ(receivers[1]->received, 5000u);
}

TEST_F(SavedGameTransfer, TwoClientsAtOnceNeverAdvanceEachOther) {
  Start(3, 0);
  const std::string bytes = Pattern(5000);
  WriteHostFile(bytes);
  ASSERT_TRUE(Request(1));
  ASSERT_TRUE(Request(2));
  session->Settle(16);
  for (int c : {1, 2}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(completed[static_cast<uint32_t>(c)], 1);
    EXPECT_EQ(ReadAll(ClientFile(c, ".kqg")), bytes);
  }
  // Each client saw both announcements but only its own three blocks acted on.
  EXPECT_EQ((*session)[1].Count(CKQEVT_INIT_PACKET), 2u);
  EXPECT_EQ((*session)[1].Count(CKQEVT_PACKET), 3u);
  EXPECT_EQ((*session)[2].Count(CKQEVT_PACKET), 3u);

  // A sender moves only on its own client's answer.
  session->Use(0);
  TheFrontEndManager = managers[0].get();
  SavedGameSender sender(kBase, 1, 0);
  IntValueEvent other(CKQEVT_PACKET_RECIVED, kBroadcastId);
  other.Record().value = 2;
  EXPECT_EQ(sender.HandleEvent(&other), 0);
  EXPECT_EQ(sender.sent, 0u);
  IntValueEvent own(CKQEVT_PACKET_RECIVED, kBroadcastId);
  own.Record().value = 1;
  EXPECT_EQ(sender.HandleEvent(&own), 3);
  EXPECT_EQ(sender.sent, 2048u);
  EXPECT_NE(sender.file, nullptr);
  EXPECT_EQ(sender.HandleEvent(&own), 3);
  EXPECT_EQ(sender.HandleEvent(&own), 3);
  EXPECT_EQ(sender.sent, 5000u);
  EXPECT_EQ(sender.file, nullptr) << "closed after the last block";
  EXPECT_EQ(sender.HandleEvent(&own), 1);
}

TEST_F(SavedGameTransfer, APackedFileIsUnpackedAndAFailedUnpackingIsStillAnswered) {
  if (!HaveBzip()) GTEST_SKIP() << "no compression library";
  Start(2, 1);
  const std::string bytes = Pattern(20000);
  WriteHostFile(bytes);
  ASSERT_TRUE(Request(1));
  session->Settle(12);
  EXPECT_EQ(completed[1], 1);
  EXPECT_EQ(receivers[1]->outcome, SavedGameReceiver::Outcome::Unpacked);
  EXPECT_EQ(ReadAll(ClientFile(1, ".kqg")), bytes);
  EXPECT_TRUE(fs::exists((*session)[0].dataRoot / "scenarios" / "save games" / "duel.bz2")) << "the host keeps it";

  // A file that unpacks past the client's limit: dropped, but the block is answered.
  fs::remove(ClientFile(1, ".kqg"));
  receivers[1]->maxFileSize = 1000;
  ASSERT_TRUE(Request(1));
  session->Settle(12);
  EXPECT_EQ(completed[1], 2);
  EXPECT_EQ(receivers[1]->outcome, SavedGameReceiver::Outcome::Failed);
  EXPECT_FALSE(fs::exists(ClientFile(1, ".kqg")));
}

TEST_F(SavedGameTransfer, DamagedPackedDataFailsButTheTransferEnds) {
  if (!HaveBzip()) GTEST_SKIP() << "no compression library";
  Start(2, 0);
  WriteHostFile("BZh9" + Pattern(3000));
  ASSERT_TRUE(Request(1));
  session->Settle(12);
  EXPECT_EQ(completed[1], 1) << "the last block was acknowledged";
  EXPECT_EQ(receivers[1]->outcome, SavedGameReceiver::Outcome::Failed);
}

TEST_F(SavedGameTransfer, ForgedAndOversizedMessagesChangeNothing) {
  Start(3, 0);
  // Client 2 pretends to be the host towards client 1.
  session->Use(2);
  InitPacketEvent init(CKQEVT_INIT_PACKET, kBroadcastId);
  init.Record().player = 1;
  init.Record().fileSize = 10;
  NetworkEvent initWire(init);
  (*session)[2].session.SendEvent(&initWire);
  PacketEvent block(CKQEVT_PACKET, kBroadcastId);
  block.Record().player = 1;
  block.Record().dataLength = 10;
  NetworkEvent blockWire(block);
  (*session)[2].session.SendEvent(&blockWire);
  std::snprintf(managers[1]->chosenPath, sizeof managers[1]->chosenPath, "%s", "scenarios\\save games\\duel.kqg");
  session->Settle();
  EXPECT_EQ((*session)[1].Count(CKQEVT_INIT_PACKET), 0u);
  EXPECT_EQ(receivers[1]->file, nullptr);
  EXPECT_STREQ(managers[1]->chosenPath, "scenarios\\save games\\duel.kqg");
  EXPECT_FALSE(fs::exists(ClientFile(1, ".bz2")));

  // From the host: a block with no transfer running, and one that would pass the total.
  SavedGameReceiver& receiver = *receivers[1];
  session->Use(1);
  TheFrontEndManager = managers[1].get();
  EXPECT_EQ(receiver.HandleEvent(&block), 3);
  EXPECT_EQ(receiver.received, 0u);
  init.Record().fileSize = 5;
  EXPECT_EQ(receiver.HandleEvent(&init), 3);
  ASSERT_NE(receiver.file, nullptr);
  EXPECT_EQ(receiver.HandleEvent(&block), 3);
  EXPECT_EQ(receiver.received, 0u) << "received never passes total";
  // Announced larger than any file taken: refused.
  receiver.Close();
  std::snprintf(managers[1]->chosenPath, sizeof managers[1]->chosenPath, "%s", "scenarios\\save games\\duel.kqg");
  receiver.maxFileSize = 4;
  EXPECT_EQ(receiver.HandleEvent(&init), 3);
  EXPECT_EQ(receiver.file, nullptr);
}

TEST_F(SavedGameTransfer, OnlyNamesUnderScenariosAreAskedFor) {
  Start(2, 0);
  struct Case {
    const char* name;
    bool asked;
  };
  for (Case c : {Case{"scenarios\\save games\\duel", true}, Case{"Scenarios/1936", true},
                 Case{"scenarios\\..\\config", false}, Case{"..\\scenarios\\x", false}, Case{"maps\\x", false},
                 Case{"c:\\scenarios\\x", false}, Case{"scenarios\\", false}, Case{"scenarios\\a\\\\b", false}}) {
    SCOPED_TRACE(c.name);
    managers[1]->chosenPath[0] = '\0';
    EXPECT_EQ(Request(1, c.name), c.asked);
    EXPECT_EQ(managers[1]->chosenPath[0] != '\0', c.asked);
  }
  // A name not ended inside its field.
  char field[128];
  std::memset(field, 's', sizeof field);
  EXPECT_FALSE(SavedGameReceiver::RequestFile(field, sizeof field));
  session->Settle();
  EXPECT_EQ((*session)[0].Count(CKQEVT_I_WANT_SCENARIO), 2u);
}

}  // namespace
