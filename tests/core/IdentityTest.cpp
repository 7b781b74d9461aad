#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "platform/ErrorPrompt.h"
#include "support/ScopedService.h"

namespace {

class Identity : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyIdRegistries();
    platform::SetPromptHandler([this](const std::string& caption, const std::string& text) {
      prompts.push_back(caption + "|" + text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    DestroyIdRegistries();
  }
  std::vector<std::string> prompts;
};

TEST_F(Identity, IdsAreMadePerPlayerAndContinueAfterALoadedHeader) {
  struct Case {
    uint32_t player;
    TypedId header;  // the last id of a loaded game; null for a new game
    std::vector<TypedId> expected;
  };
  const Case cases[] = {
      {2, kNullId, {{4714, 1}, {4714, 2}, {4714, 3}}},
      {0, kNullId, {{4712, 1}}},
      {2, {4714, 57}, {{4714, 58}, {4714, 59}}},
      // Another machine's ids leave this machine's counter alone.
      {1, {4712, 90}, {{4713, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    InitIdRegistries(kNullId, c.player);
    if (!c.header.IsNull()) InitIdRegistries(c.header, c.player);
    for (const TypedId& want : c.expected) EXPECT_EQ(NewTypedId(), want);
    DestroyIdRegistries();
  }
}

TEST_F(Identity, ANewGameStartsAfreshAndDestroyResetsTheGenerator) {
  InitIdRegistries(kNullId, 0);
  RegisteredObject unit;
  unit.AssignNewId();
  NewTypedId();
  InitIdRegistries(kNullId, 3);  // clears the old game's registries
  EXPECT_EQ(FindObject({4712, 1}), nullptr);
  EXPECT_EQ(NewTypedId(), TypedId(4715, 1));
  DestroyIdRegistries();
  EXPECT_FALSE(IdRegistriesExist());
  EXPECT_EQ(FindObject({4715, 1}), nullptr);
  EXPECT_EQ(NewTypedId(), TypedId(0, 1));
}

TEST_F(Identity, KeysThatHashAlikeAreEachFoundAsThemselves) {
  InitIdRegistries(kNullId, 0);
  using Reg = IdRegistry<RegisteredObject>;
  ASSERT_EQ(Reg::Key({1, 0}), Reg::Key({0, 65536}));
  RegisteredObject a(TypedId(1, 0));
  RegisteredObject b(TypedId(0, 65536));
  EXPECT_EQ(FindObject({1, 0}), &a);
  EXPECT_EQ(FindObject({0, 65536}), &b);

  // The same for receivers, with registrable types.
  ASSERT_EQ(Reg::Key({7, 0}), Reg::Key({6, 65536}));
  IdentifiedObject c(TypedId(7, 0));
  IdentifiedObject d(TypedId(6, 65536));
  EXPECT_EQ(FindReceiver({7, 0}), &c);
  EXPECT_EQ(FindReceiver({6, 65536}), &d);
  EXPECT_TRUE(d.Unregister());
  EXPECT_EQ(FindReceiver({7, 0}), &c);
  EXPECT_EQ(FindReceiver({6, 65536}), nullptr);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(Identity, ADuplicateIdPromptsAndIgnoreRegistersBoth) {
  for (bool newerLeavesFirst : {true, false}) {
    SCOPED_TRACE(newerLeavesFirst);
    prompts.clear();
    InitIdRegistries(kNullId, 0);
    auto older = std::make_unique<RegisteredObject>(TypedId(4712, 5));
    auto newer = std::make_unique<RegisteredObject>(TypedId(4712, 5));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0],
              "Critical error!|\n---  Database Mismatch (type = 4712 / id 5 ) already used!  ---\n"
              "Do you still want to continue?");
    EXPECT_EQ(FindObject({4712, 5}), newer.get());
    EXPECT_EQ(ObjectRegistry->GetCount(), 2u);
    if (newerLeavesFirst) {
      newer.reset();
      EXPECT_EQ(FindObject({4712, 5}), older.get());
    } else {
      // The older object must take out its own entry, not the newer one's.
      older.reset();
      EXPECT_EQ(FindObject({4712, 5}), newer.get());
    }
    EXPECT_EQ(ObjectRegistry->GetCount(), 1u);
    older.reset();
    newer.reset();
    EXPECT_EQ(FindObject({4712, 5}), nullptr);
    DestroyIdRegistries();
  }

  InitIdRegistries(kNullId, 0);
  prompts.clear();
  IdentifiedObject event1(TypedId(7, 12));
  IdentifiedObject event2(TypedId(7, 12));
  EXPECT_EQ(prompts.size(), 1u);
  EXPECT_EQ(FindReceiver({7, 12}), &event2);
}

TEST_F(Identity, UnregisterAndChangingIds) {
  InitIdRegistries(kNullId, 0);
  IdentifiedObject agent;
  EXPECT_TRUE(agent.AssignNewId());
  EXPECT_EQ(FindReceiver({4712, 1}), &agent);
  EXPECT_TRUE(agent.SetIdParts(4712, 40));
  EXPECT_EQ(FindReceiver({4712, 1}), nullptr);
  EXPECT_EQ(FindReceiver({4712, 40}), &agent);
  EXPECT_EQ(ReceiverRegistry->GetCount(), 1u);

  EXPECT_TRUE(agent.Unregister());
  EXPECT_FALSE(agent.Unregister());
  EXPECT_EQ(*agent.GetTypedId(), TypedId(kRemovedIdType, 40));  // the id stays
  EXPECT_EQ(FindReceiver({4712, 40}), nullptr);

  // Types outside the registry are stored, never registered.
  IdentifiedObject record(TypedId(5, 3));
  EXPECT_EQ(FindReceiver({5, 3}), nullptr);
  EXPECT_TRUE(record.Unregister());
  EXPECT_EQ(*record.GetTypedId(), TypedId(kRemovedIdType, 3));

  // A registered receiver given an unregistered kind of id leaves the registry.
  auto moved = std::make_unique<IdentifiedObject>(TypedId(4712, 50));
  moved->SetId({5, 50});
  EXPECT_EQ(FindReceiver({4712, 50}), nullptr);
  moved.reset();
  EXPECT_EQ(ReceiverRegistry->GetCount(), 0u);

  RegisteredObject unit(TypedId(4712, 9));
  EXPECT_TRUE(unit.Unregister());
  EXPECT_FALSE(unit.Unregister());
  EXPECT_EQ(*unit.GetTypedId(), kNullId);
  EXPECT_EQ(ObjectRegistry->GetCount(), 0u);

  FixedIdObject server;
  EXPECT_TRUE(server.SetId({2, 3}));
  EXPECT_EQ(FindFixedObject({2, 3}), nullptr);  // fixed objects are found by their kind only
  EXPECT_TRUE(server.ClearId());
  EXPECT_EQ(*server.GetTypedId(), kNullId);
}

TEST_F(Identity, NullAndRemovedIdsStayOutOfTheRegistries) {
  // Unregister and the destructors never take such ids out, so an entry for one would
  // outlive its object and every later lookup in its bucket would read freed memory.
  InitIdRegistries(kNullId, 0);
  {
    RegisteredObject cleared(TypedId(4712, 1));
    cleared.SetId(kNullId);
    RegisteredObject removed(TypedId(kRemovedIdType, 3));
    IdentifiedObject agent(TypedId(kRemovedIdType, 4));
    EXPECT_EQ(FindObject(kNullId), nullptr);
    EXPECT_EQ(FindObject({kRemovedIdType, 3}), nullptr);
    EXPECT_EQ(FindReceiver({kRemovedIdType, 4}), nullptr);
    EXPECT_EQ(ObjectRegistry->GetCount(), 0u);
    EXPECT_EQ(ReceiverRegistry->GetCount(), 0u);
  }
  using Reg = IdRegistry<RegisteredObject>;
  EXPECT_EQ(FindObject({0, Reg::kBucketCount}), nullptr);  // the null id's bucket
  EXPECT_EQ(FindObject({kRemovedIdType, 3 + Reg::kBucketCount}), nullptr);
  EXPECT_EQ(FindReceiver({kRemovedIdType, 4 + Reg::kBucketCount}), nullptr);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(Identity, ObjectsOutliveTheirGamesRegistries) {
  auto early = std::make_unique<RegisteredObject>(TypedId(4712, 1));  // before any game
  auto agent = std::make_unique<IdentifiedObject>(TypedId(4712, 2));
  EXPECT_EQ(FindObject({4712, 1}), nullptr);
  InitIdRegistries(kNullId, 0);
  auto unit = std::make_unique<RegisteredObject>(TypedId(4712, 3));
  DestroyIdRegistries();
  InitIdRegistries(kNullId, 0);
  EXPECT_EQ(FindObject({4712, 3}), nullptr);
  unit.reset();
  early.reset();
  agent.reset();
  EXPECT_EQ(ObjectRegistry->GetCount(), 0u);
}

// A cache of lookups is checked against the stamp of the id's type: whatever an operation does
// to what Find gives for an id must move that type's stamp (and the registry's). Fleets and
// plans come and go all day; the ministers' stamp must stand through that.
TEST_F(Identity, ATypesStampMovesWhenALookupOfItCouldChange) {
  using Reg = IdRegistry<RegisteredObject>;
  auto reg = std::make_unique<Reg>();
  RegisteredObject minister(TypedId(9, 80004)), duplicate(TypedId(9, 80004)), other(TypedId(9, 80005));
  RegisteredObject fleet(TypedId(4712, 7)), alike(TypedId(0, (9u << 16) + 80004u));  // same key, type 0
  const TypedId probes[] = {{9, 80004}, {9, 80005}, {4712, 7}, {0, (9u << 16) + 80004u}};
  struct Step {
    const char* what;
    std::function<void(Reg&)> act;
    bool ministersStand;  // nothing of type 9 came or went
  };
  const Step steps[] = {
      {"a minister enters", [&](Reg& r) { r.Insert(&minister); }, false},
      {"a fleet enters", [&](Reg& r) { r.Insert(&fleet); }, true},
      {"an entry of the same key and another type", [&](Reg& r) { r.Insert(&alike); }, true},
      {"a duplicate hides the minister", [&](Reg& r) { r.Insert(&duplicate); }, false},
      {"the fleet leaves", [&](Reg& r) { r.RemoveObject(&fleet); }, true},
      {"the duplicate leaves", [&](Reg& r) { r.RemoveObject(&duplicate); }, false},
      {"another minister enters", [&](Reg& r) { r.Insert(&other); }, false},
      {"the other type's entry leaves by id",
       [&](Reg& r) {
         r.Remove({0, (9u << 16) + 80004u});
       },
       true},
      {"a minister leaves by id",
       [&](Reg& r) {
         r.Remove({9, 80004});
       },
       false},
      {"nothing matches a removal",
       [&](Reg& r) {
         r.Remove({9, 1});
       },
       true},
      {"all go", [&](Reg& r) { r.Clear(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    RegisteredObject* before[std::size(probes)];
    uint64_t stamps[std::size(probes)];
    for (size_t i = 0; i < std::size(probes); ++i) {
      before[i] = reg->Find(probes[i]);
      stamps[i] = reg->GetTypeStamp(probes[i].type);
    }
    const uint64_t whole = reg->GetStamp();
    const uint32_t count = reg->GetCount();
    step.act(*reg);
    bool changed = reg->GetCount() != count;
    for (size_t i = 0; i < std::size(probes); ++i) {
      if (reg->Find(probes[i]) == before[i]) continue;
      changed = true;
      EXPECT_NE(reg->GetTypeStamp(probes[i].type), stamps[i]) << probes[i].type << "." << probes[i].id;
    }
    if (changed) {
      EXPECT_NE(reg->GetStamp(), whole);
    }
    if (step.ministersStand) {
      EXPECT_EQ(reg->GetTypeStamp(9), stamps[0]);
    }
  }
  // A registry made later gives none of the stamps an earlier one gave.
  const uint64_t old = reg->GetTypeStamp(9);
  reg = std::make_unique<Reg>();
  EXPECT_NE(reg->GetTypeStamp(9), old);
  EXPECT_NE(reg->GetTypeStamp(9), 0u);
}

// Stand-ins for what the game model's folders resolve: provinces (4), the game receiver
// (2) and countries (3).
IdentifiedObject* g_province = nullptr;
FixedIdObject* g_receiver = nullptr;
FixedIdObject* g_country = nullptr;

TEST_F(Identity, LookupsByKindOfId) {
  EXPECT_EQ(FindObject({4712, 1}), nullptr);
  EXPECT_EQ(FindReceiver({7, 1}), nullptr);
  EXPECT_EQ(FindReceiver({4, 5}), nullptr);  // no resolver yet
  EXPECT_EQ(FindFixedObject({2, 1}), nullptr);
  EXPECT_EQ(FindFixedObject({3, 10}), nullptr);

  IdentifiedObject province(TypedId(4, 2607));
  FixedIdObject receiver, country;
  ScopedValue p(g_province, &province);
  ScopedValue r(g_receiver, &receiver);
  ScopedValue c(g_country, &country);
  ASSERT_TRUE(SetReceiverResolver(4, [](const TypedId& id) { return id.id == 2607 ? g_province : nullptr; }));
  ASSERT_TRUE(SetFixedObjectResolver(2, [](const TypedId&) { return g_receiver; }));
  ASSERT_TRUE(SetFixedObjectResolver(3, [](const TypedId& id) { return id.id == 10 ? g_country : nullptr; }));

  EXPECT_EQ(FindFixedObject({2, 7}), &receiver);
  EXPECT_EQ(FindFixedObject({2, 42}), &receiver);
  EXPECT_EQ(FindFixedObject({5, 1}), nullptr);
  EXPECT_EQ(FindFixedObject({3, 10}), &country);
  EXPECT_EQ(FindFixedObject({3, 11}), nullptr);
  EXPECT_EQ(FindFixedObject({0xFFFF, 1}), nullptr);  // beyond the resolver table

  EXPECT_EQ(FindReceiver({3, 10}), nullptr);
  EXPECT_EQ(FindReceiver({4, 2607}), &province);
  EXPECT_EQ(FindReceiver({4, 2608}), nullptr);
  EXPECT_EQ(FindReceiver({2, 1}), nullptr);
  EXPECT_EQ(FindReceiver({4000, 1}), nullptr);  // neither registrable nor resolvable

  // Registrable types are the registry's, and the table has a fixed size.
  EXPECT_FALSE(SetReceiverResolver(7, [](const TypedId&) { return g_province; }));
  EXPECT_FALSE(SetReceiverResolver(kResolverTypeCount, [](const TypedId&) { return g_province; }));
  EXPECT_FALSE(SetFixedObjectResolver(kResolverTypeCount, [](const TypedId&) { return g_receiver; }));

  SetReceiverResolver(4, nullptr);
  SetFixedObjectResolver(2, nullptr);
  SetFixedObjectResolver(3, nullptr);
  EXPECT_EQ(FindReceiver({4, 2607}), nullptr);
  EXPECT_EQ(FindFixedObject({2, 1}), nullptr);
}

}  // namespace
