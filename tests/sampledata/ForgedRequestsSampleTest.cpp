// The 1936 sample game hosted here, with Britain led by a client's player who sends every
// request in Germany's name and every answer the host alone gives: each is refused and
// counted, as is every such message cut short or lengthened on the wire; nothing ends the host,
// and the game saves to the same bytes as before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "events/EventCatalogue.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/RequestSenders.h"
#include "rules/RuleServers.h"
#include "rules/RulesSeams.h"
#include "scenario/SaveGameWriter.h"
#include "scripting/EventDatabase.h"
#include "support/SavedGameDiff.h"

namespace fs = std::filesystem;

namespace {

using sampletest::Scenario1936;

constexpr uint32_t kHostPlayer = 1, kClientPlayer = 2;
constexpr const char* kSave = "scenarios\\save games\\1936 sample.kqg";

NetworkFacts g_hosting;

class ForgedRequests1936 : public Scenario1936 {
 protected:
  // The event of the type as the network builds it, from the client's player.
  static std::unique_ptr<CKQEvent> Received(uint16_t type, const TypedId& receiver) {
    std::unique_ptr<CKQEvent> e(GetEventTypeInfo(type)->create(type, receiver));
    e->fromPlayer = kClientPlayer;
    return e;
  }
  // Writes the field to name what stands for the country: its index, or an object it owns.
  static void Name(CKQEvent& e, RecordField field, uint32_t country, const TypedId& owned) {
    // An event the network builds shorter than its record (56) names nobody: left so.
    if (e.GetPayloadCapacity() < field.offset + sizeof owned) return;
    auto* at = reinterpret_cast<uint8_t*>(e.GetPayload()) + field.offset;
    if (field.kind == RecordField::CountryIndex) std::memcpy(at, &country, sizeof country);
    if (field.kind == RecordField::Id) std::memcpy(at, &owned, sizeof owned);
  }
  // Runs the event on the host; true when it was refused and counted once.
  static bool Refused(std::unique_ptr<CKQEvent> e) {
    const uint64_t before = NetworkRefusals().Count();
    e->Process();
    return NetworkRefusals().Count() == before + 1;
  }
  std::string Saved(const fs::path& root) {
    EXPECT_EQ(SaveGameFile(kSave), 0);
    const sampletest::Bytes b = sampletest::ReadAll(root / "scenarios" / "save games" / "1936 sample.kqg");
    return std::string(b.begin(), b.end());
  }
};

TEST_F(ForgedRequests1936, EveryRequestInAnotherCountrysNameEveryForgedAnswerAndEveryMisSizedMessageIsRefused) {
  const fs::path root = sampletest::PrivateScenariosRoot("forged-requests");
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  InitIdRegistries(kNullId, 0);
  Read(kSave);
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  ScopedSeams rules{InstallRulesSeams, RemoveRulesSeams};
  CreateRuleServers();
  Country* germany = Tagged("GER");
  Country* britain = Tagged("ENG");
  ASSERT_TRUE(germany && britain);
  ASSERT_FALSE(germany->units.IsEmpty());
  const uint32_t ger = germany->GetIndex(), eng = britain->GetIndex();
  const TypedId germanUnit = *germany->units.GetHead()->value->GetTypedId();
  uint32_t germanProvince = 0;
  for (uint32_t id = 1; id < kProvinceCount && !germanProvince; ++id)
    if (GetProvince(id)->owner == germany) germanProvince = id;
  // Hosted here: the host's player leads Germany, the client's Britain.
  g_hosting = {true, true, 2, kHostPlayer, {{kHostPlayer, static_cast<int32_t>(ger)}, {kClientPlayer, static_cast<int32_t>(eng)}}};
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_hosting; });
  const std::string before = Saved(root);

  // Every row, its party and what it names Germany's.
  size_t rows = 0;
  for (const RequestRow& row : RequestRows()) {
    if (row.senders == RequestSenders::Player) continue;  // a player's own: the session checks its claim
    SCOPED_TRACE(std::to_string(row.type));
    ++rows;
    const TypedId receiver = row.receiver == RequestReceiver::Country   ? *germany->GetTypedId()
                             : row.receiver == RequestReceiver::Object  ? germanUnit
                             : row.receiver == RequestReceiver::Servers ? TypedId(2, 0xFFFFFFFF)
                             : row.receiver == RequestReceiver::ScriptedEvent ? TypedId(7, 1)
                                                                               : kBroadcastId;
    auto e = Received(row.type, receiver);
    for (RecordField f : {row.speaksFor, row.orFor, row.owned}) Name(*e, f, ger, germanUnit);
    if (row.type == CKQEVT_DIPLOMATIC_EVENT) {
      auto* d = reinterpret_cast<DiplomaticPayload*>(e->GetPayload());
      d->proposer = d->addressed = ger;
    }
    EXPECT_TRUE(Refused(std::move(e)));
    // Sent to the client's own country, a unit it names must be the country's too.
    if (row.receiver == RequestReceiver::Country && row.owned.kind != RecordField::None) {
      auto own = Received(row.type, *britain->GetTypedId());
      Name(*own, row.owned, ger, germanUnit);
      EXPECT_TRUE(Refused(std::move(own)));
    }
  }
  EXPECT_GT(rows, 100u);

  // Every type the network carries, to Germany, to every server, to everyone, to a German
  // province and to a German unit: only the host may send them in Germany's name.
  size_t types = 0;
  const TypedId receivers[] = {*germany->GetTypedId(), TypedId(2, 0xFFFFFFFF), kBroadcastId,
                               TypedId(4, germanProvince), germanUnit};
  for (uint16_t type = 0; type < kEventTypeCount; ++type) {
    const EventTypeInfo* info = GetEventTypeInfo(type);
    if (!info->create || !info->network) continue;
    for (const TypedId& receiver : receivers) {
      const RequestRow* row = FindRequestRow(type, ReceiverKindOf(receiver));
      if (row && row->senders == RequestSenders::Player) continue;
      ++types;
      EXPECT_TRUE(Refused(Received(type, receiver))) << type << " to " << receiver.type << "." << receiver.id;
    }
  }
  EXPECT_GT(types, 2000u);

  // The same messages in Germany's name as they come off the wire, a byte short and four bytes
  // long: the decoder drops them, or what it rebuilds is refused like the whole message.
  size_t misSized = 0;
  for (uint16_t type = 0; type < kEventTypeCount; ++type) {
    const EventTypeInfo* info = GetEventTypeInfo(type);
    if (!info->create || !info->network) continue;
    const RequestRow* row = FindRequestRow(type, RequestReceiver::Country);
    if (row && row->senders == RequestSenders::Player) continue;
    auto e = Received(type, *germany->GetTypedId());
    if (row)
      for (RecordField f : {row->speaksFor, row->orFor, row->owned}) Name(*e, f, ger, germanUnit);
    const NetworkEvent whole(*e);
    const uint16_t length = whole.GetLength();
    for (int change : {-1, 4}) {
      const int changed = length + change;
      if (changed < static_cast<int>(kMinNetworkMessage)) continue;
      SCOPED_TRACE(std::to_string(type) + (change < 0 ? " cut short" : " lengthened"));
      std::vector<uint8_t> bytes(NetworkEvent::RoundUp4(static_cast<uint32_t>(changed)), 0);
      std::memcpy(bytes.data(), whole.GetBuffer(), std::min<size_t>(bytes.size(), NetworkEvent::RoundUp4(length)));
      const uint16_t prefix = static_cast<uint16_t>(changed);
      std::memcpy(bytes.data(), &prefix, sizeof prefix);
      ++misSized;
      const uint64_t before = NetworkRefusals().Count();
      if (CheckNetworkMessage(bytes.data(), bytes.size())) {
        const NetworkEvent received(bytes.data(), bytes.size());
        if (std::unique_ptr<CKQEvent> decoded{DecodeNetworkEvent(received)}) {
          decoded->fromPlayer = kClientPlayer;
          decoded->Process();
        }
      }
      EXPECT_GT(NetworkRefusals().Count(), before);
    }
  }
  EXPECT_GT(misSized, 500u);
  scheduler.RunAll();
  EXPECT_EQ(qortest::FirstDifference(Saved(root), before), "");
  DeleteRuleServers();
  fs::remove_all(root);
}

}  // namespace
