#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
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

// Another id, of the given type, that starts its lookup at the same slot of the registry.
template <class Reg>
TypedId SameSlotAs(const Reg& reg, const TypedId& id, uint16_t type) {
  for (uint32_t n = 0;; ++n)
    if (TypedId other{type, n}; other != id && reg.HomeSlot(other) == reg.HomeSlot(id)) return other;
}

TEST_F(Identity, KeysThatHashAlikeAreEachFoundAsThemselves) {
  InitIdRegistries(kNullId, 0);
  const TypedId first{1, 0}, second = SameSlotAs(*ObjectRegistry, first, 0);
  RegisteredObject a(first);
  RegisteredObject b(second);
  EXPECT_EQ(FindObject(first), &a);
  EXPECT_EQ(FindObject(second), &b);

  // The same for receivers, with registrable types.
  const TypedId third{7, 0}, fourth = SameSlotAs(*ReceiverRegistry, third, 6);
  IdentifiedObject c(third);
  IdentifiedObject d(fourth);
  EXPECT_EQ(FindReceiver(third), &c);
  EXPECT_EQ(FindReceiver(fourth), &d);
  EXPECT_TRUE(d.Unregister());
  EXPECT_EQ(FindReceiver(third), &c);
  EXPECT_EQ(FindReceiver(fourth), nullptr);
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
  // Nor does anything stand at the slots where their lookups start.
  EXPECT_EQ(FindObject(SameSlotAs(*ObjectRegistry, kNullId, 0)), nullptr);
  EXPECT_EQ(FindObject(SameSlotAs(*ObjectRegistry, {kRemovedIdType, 3}, kRemovedIdType)), nullptr);
  EXPECT_EQ(FindReceiver(SameSlotAs(*ReceiverRegistry, {kRemovedIdType, 4}, kRemovedIdType)), nullptr);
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
  const TypedId alikeId = SameSlotAs(*reg, {9, 80004}, 0);  // another type, the same run
  RegisteredObject fleet(TypedId(4712, 7)), alike(alikeId);
  const TypedId probes[] = {{9, 80004}, {9, 80005}, {4712, 7}, alikeId};
  struct Step {
    const char* what;
    std::function<void(Reg&)> act;
    bool ministersStand;  // nothing of type 9 came or went
  };
  const Step steps[] = {
      {"a minister enters", [&](Reg& r) { r.Insert(&minister); }, false},
      {"a fleet enters", [&](Reg& r) { r.Insert(&fleet); }, true},
      {"an entry of another type in the same run", [&](Reg& r) { r.Insert(&alike); }, true},
      {"a duplicate hides the minister", [&](Reg& r) { r.Insert(&duplicate); }, false},
      {"the fleet leaves", [&](Reg& r) { r.RemoveObject(&fleet); }, true},
      {"the duplicate leaves", [&](Reg& r) { r.RemoveObject(&duplicate); }, false},
      {"another minister enters", [&](Reg& r) { r.Insert(&other); }, false},
      {"the other type's entry leaves by id", [&](Reg& r) { r.Remove(alikeId); }, true},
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

// The registry against a plain list of its entries, newest first, through many entries, ids
// of several types that start at one slot, duplicates, removals by id and by object, the
// growth of the table and a clear: every lookup gives what the list gives.
TEST_F(Identity, TheRegistryFindsWhatAPlainListOfItsEntriesFinds) {
  using Reg = IdRegistry<RegisteredObject>;
  Reg reg;
  std::mt19937 random(11);
  // Ids crowd together: a few types, small numbers, and ids that start at one slot.
  std::vector<TypedId> ids;
  for (uint16_t type : {uint16_t{9}, uint16_t{4712}, uint16_t{4713}, uint16_t{0xFF00}})
    for (uint32_t n = 1; n <= 3000; ++n) ids.push_back({type, n});
  for (int i = 0; i < 40; ++i) ids.push_back(SameSlotAs(reg, ids[static_cast<size_t>(i)], 0xFF00));
  std::vector<std::unique_ptr<RegisteredObject>> objects;   // no registries: none enters by itself
  std::map<uint64_t, std::vector<RegisteredObject*>> byId;  // each id's entries, newest first
  std::vector<RegisteredObject*> live;                      // every entry, in no order
  auto plainFind = [&](const TypedId& id) -> RegisteredObject* {
    auto it = byId.find(Reg::Key(id));
    return it == byId.end() || it->second.empty() ? nullptr : it->second.front();
  };
  auto forget = [&](RegisteredObject* leaving) {
    auto& same = byId[Reg::Key(*leaving->GetTypedId())];
    same.erase(std::find(same.begin(), same.end(), leaving));
    live.erase(std::find(live.begin(), live.end(), leaving));
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(reg.GetCount(), live.size());
    for (const TypedId& id : ids) ASSERT_EQ(reg.Find(id), plainFind(id)) << id.type << "." << id.id;
    std::vector<uint64_t> seen, want;
    reg.ForEachId([&](const TypedId& id) { seen.push_back(Reg::Key(id)); });
    for (RegisteredObject* e : live) want.push_back(Reg::Key(*e->GetTypedId()));
    std::sort(seen.begin(), seen.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(seen, want);
  };
  for (int round = 0; round < 2; ++round) {
    for (int step = 0; step < 30000; ++step) {
      const uint32_t what = random() % 10;
      if (what < 6 || live.empty()) {
        // Late in a round the same few ids are taken again and again: duplicates.
        const TypedId& id = ids[random() % (step < 15000 ? ids.size() : 200)];
        objects.push_back(std::make_unique<RegisteredObject>(id));
        reg.Insert(objects.back().get());
        auto& same = byId[Reg::Key(id)];
        same.insert(same.begin(), objects.back().get());
        live.push_back(objects.back().get());
      } else if (what < 9) {
        RegisteredObject* leaving = live[random() % live.size()];
        ASSERT_TRUE(reg.RemoveObject(leaving));
        forget(leaving);
      } else {
        const TypedId& id = ids[random() % ids.size()];
        RegisteredObject* newest = plainFind(id);
        ASSERT_EQ(reg.Remove(id), newest != nullptr);
        if (newest) forget(newest);
      }
      if (step % 1000 == 999) check("on the way");
    }
    check("at the end of a round");
    EXPECT_GT(reg.GetSlotCount(), Reg::kInitialSlots);
    reg.Clear();
    byId.clear();
    live.clear();
    check("cleared");
  }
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

// The agents' ids are found by number: whatever happens to the receiver registry (objects
// taking, changing and giving up ids, duplicates, entries made or taken out past the
// objects, a clear, another game's registries swapped in), FindReceiver gives for every id
// what the registry's own search gives.
TEST_F(Identity, AgentIdsAreFoundAsTheRegistryFindsThem) {
  constexpr uint16_t kAgent = 0xFF00;
  InitIdRegistries(kNullId, 0);
  std::mt19937 random(5);
  std::vector<TypedId> ids;
  for (uint32_t n = 0; n < 40; ++n) ids.push_back({kAgent, n});
  // Past the numbered range, and ids of other types, some sharing the type's stamp. The two
  // high numbers grow the table past the range, whose next number must still be searched.
  for (TypedId id : {TypedId{kAgent, 1u << 19}, TypedId{kAgent, (1u << 19) + 1}, TypedId{kAgent, 1u << 20},
                     TypedId{kAgent, 0xFFFFFFFF}, TypedId{7, 3}, TypedId{4736, 2}})
    ids.push_back(id);
  std::vector<std::unique_ptr<IdentifiedObject>> objects;
  std::vector<std::unique_ptr<IdentifiedObject>> entered;  // put into the registry past SetId
  IdRegistryState other;
  auto check = [&](int step) {
    for (const TypedId& id : ids)
      ASSERT_EQ(FindReceiver(id), ReceiverRegistry->Find(id))
          << "step " << step << " id " << id.type << "." << id.id;
  };
  for (int step = 0; step < 4000; ++step) {
    const TypedId& id = ids[random() % ids.size()];
    const uint32_t what = random() % 12;
    if (what < 4) {
      objects.push_back(std::make_unique<IdentifiedObject>(id));  // duplicates prompt and are entered
    } else if (what < 6) {
      if (!objects.empty()) objects.erase(objects.begin() + random() % objects.size());
    } else if (what == 6) {
      if (!objects.empty()) objects[random() % objects.size()]->SetId(id);
    } else if (what == 7) {
      if (!objects.empty()) objects[random() % objects.size()]->Unregister();
    } else if (what == 8) {
      objects.push_back(std::make_unique<IdentifiedObject>());
      objects.back()->SetIdParts(id.type, id.id);
    } else if (what == 9) {
      // Entered and taken out past SetId. The object's id goes back to null before it ends,
      // so its end leaves the registry alone.
      if (entered.size() < 4) {
        entered.push_back(std::make_unique<IdentifiedObject>());
        *entered.back()->GetTypedId() = id;
        ReceiverRegistry->Insert(entered.back().get());
      } else {
        ReceiverRegistry->RemoveObject(entered.front().get());
        *entered.front()->GetTypedId() = kNullId;
        entered.erase(entered.begin());
      }
    } else if (what == 10 && random() % 8 == 0) {
      // All entries gone; the objects keep their ids (and give them up to an empty registry).
      ReceiverRegistry->Clear();
    } else if (what == 11 && random() % 8 == 0) {
      // Another machine's registries for a while, then back.
      ExchangeIdRegistries(other);
      if (!IdRegistriesExist()) InitIdRegistries(kNullId, 1);
      check(step);
      IdentifiedObject visitor({kAgent, 7});
      check(step);
      visitor.Unregister();
      ExchangeIdRegistries(other);
    }
    check(step);
  }
  objects.clear();
  check(-1);
  for (auto& o : entered) *o->GetTypedId() = kNullId;
  if (other.exist) {
    ExchangeIdRegistries(other);
    DestroyIdRegistries();
    ExchangeIdRegistries(other);
  }
}

}  // namespace
