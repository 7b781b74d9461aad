// The force pool and deploy panels in a running game, through input only: the 1936 scenario
// as Germany, the force-pool button, the ready infantry division of the pool and a click on
// German soil near Berlin. Screenshots under the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "country/CountryTag.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/GameHarness.h"
#include "support/GermanMapPoints.h"
#include "support/RecordingSink.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/ForcePoolPanel.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

// Two tests play the running game through pointer input alone. Each queues its actions as small
// steps in a vector, and RunGameSteps runs them in order while the menus lead into the game as
// Germany. A step mostly ends with a click or a pointer move, and the step after it checks what
// that click did, so the order of the steps matters. The steps share the test's local variables,
// such as the entry and the target province. The helpers find pool entries, panel rows and armies
// by walking the live lists of the game, never a copy.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The sample's flat colours: the land unit plates, the generic button face and its disabled face.
const Rgb kUnitPlates[] = {{190, 170, 130}, {206, 190, 140}, {196, 206, 150}};
const Rgb kButtonFace{214, 204, 172}, kButtonDisabled{172, 172, 166};
constexpr int32_t kForcePoolButton = 31;
constexpr const char* kReady = "Pool Infantry Division";

// Both tests ask this first and skip themselves when the scenario file is absent from the test
// data, so a checkout without it reports a skip and not a failure.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// The country is looked up by its tag at each call and no pointer is kept. PoolEntry and the first
// steps allow for a null result, while the army helpers use it directly, so those may run only
// once the game has its countries.
Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

Division* PoolEntry(const char* name) {
  // The walk passes over nodes marked deleted, which can still hang in the list, and returns the
  // first entry with exactly this name. The tests later read a null result as proof that the
  // division left the pool, so the sample pool must hold one entry of that name and no second.
  Country* germany = Germany();
  if (!germany) return nullptr;
  for (auto* n = germany->division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// The row of the pool panel that shows the entry, where the player sees it; null when none.
ForcePoolItem* RowOf(const Division* entry) {
  auto* panel = TheLocalPlayer ? dynamic_cast<ForcePoolPanel*>(TheLocalPlayer->panels[17].get()) : nullptr;
  if (!panel || !entry) return nullptr;
  for (auto* n = panel->list->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<ForcePoolItem*>(n->value); row && row->GetEntry() == entry) return row;
  return nullptr;
}

// Germany holds no land unit there: a new army made there stands alone.
bool WithoutGermanArmy(const Province& p) {
  // Only Germany's own land units are looked at: a foreign army, or a German unit that is not a
  // land unit, does not rule the province out. An army on the move counts at the province it is
  // still in.
  for (auto* n = Germany()->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand() && n->value->location == p.GetId()) return false;
  return true;
}

// A German army stands there, neither moving nor fighting; null when none.
Unit* IdleGermanArmy(const Province& p) {
  // An army without divisions, or one already asked to be deleted, is passed over too. The second
  // test expects the army it picks to be there hours later with the same number of divisions.
  for (auto* n = Germany()->units.GetHead(); n; n = n->next)
    if (Unit* u = n->deleted ? nullptr : n->value; u && u->IsLand() && u->location == p.GetId() && !u->IsMoving() &&
                                                    !u->IsInCombat() && !u->deleteRequested && !u->divisions.IsEmpty())
      return u;
  return nullptr;
}

using qortest::DeployPointFor;

// Germany's land units that stand on the map.
size_t GermanArmies() {
  size_t n = 0;
  // Each comparison adds 1 or 0. A land unit whose location is 0 stands in no province and is left
  // out of the count.
  for (auto* u = Germany()->units.GetHead(); u; u = u->next)
    n += !u->deleted && u->value && u->value->IsLand() && u->value->location != 0;
  return n;
}

// The width goes back to the caller because PixelAt needs it to find a pixel in the flat row of
// 16-bit values. A picture that cannot be written is recorded as a failure, but the test goes on
// with the pixels.
std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

TEST(ForcePoolProgram, TheReadyDivisionIsDeployedByAClickOnGermanSoil) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("forcepool"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  RecordingSink sink;
  Division* entry = nullptr;
  int32_t modeBefore = -1;
  uint32_t target = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    modeBefore = TheMap->GetMapMode();
    InterfaceButton* button = TheLocalPlayer->buttons->GetButton(kForcePoolButton);
    ASSERT_NE(button, nullptr);
    const Point at = button->GetPosition();
    ClickAt(at.x + button->GetWidth() / 2, at.y + button->GetHeight() / 2);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 17) << "the force-pool button shows the force pool";
    GameHarness::MovePointer(600, 700);
  });
  steps.push_back([&] {
    int w = 0;
    Shot("force_pool_panel.png", &w);
    entry = PoolEntry(kReady);
    ASSERT_NE(entry, nullptr) << "the sample pool holds the ready division";
    EXPECT_EQ(RowOf(PoolEntry("Dormant Guard Division")), nullptr) << "a dormant entry is never listed";
    ForcePoolItem* row = RowOf(entry);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->y >= 128 && row->y + 48 <= 128 + 480) << "the row is in view";
    ClickAt(row->x + 150, row->y + 40);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 18) << "the ready division opens the deploy panel";
    EXPECT_EQ(TheMap->GetMapMode(), 5);
    GameHarness::MovePointer(600, 700);
  });
  steps.push_back([&] {
    int w = 0;
    const auto shot = Shot("deploy_panel.png", &w);
    const Rgb list = qortest::PixelAt(shot, w, 8 + 2, 216 + 2);
    bool plate = false;
    for (const Rgb& c : kUnitPlates) plate = plate || qortest::Near(list, c);
    EXPECT_TRUE(plate) << "a unit row heads the target list: " << list.r << "," << list.g << "," << list.b;
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 56 + 3, 624 + 12), kButtonFace)) << "CANCEL";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 136 + 3, 624 + 12), kButtonDisabled))
        << "OK, disabled without a target";
    int x = 0, y = 0;
    target = DeployPointFor(*entry, x, y, WithoutGermanArmy);
    ASSERT_NE(target, 0u) << "no German province near Berlin in view";
    sink.Clear();
    ClickAt(x, y);
  });
  steps.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 17) << "the force pool returns";
    EXPECT_EQ(TheMap->GetMapMode(), modeBefore) << "with the map mode of before";
    Division* placed = PoolEntry(kReady);
    EXPECT_EQ(placed, nullptr) << "the division left the pool";
    Unit* unit = entry ? entry->GetUnit() : nullptr;
    ASSERT_NE(unit, nullptr) << "the division stands in a unit";
    EXPECT_EQ(unit->location, target);
    EXPECT_EQ(unit->owner, Germany());
    EXPECT_EQ(unit->divisions.GetCount(), 1u) << "a new unit, made for it";
    // The computer's countries deploy their own pools meanwhile: only Germany's armies and the
    // entry's adds count.
    int creates = 0, adds = 0;
    for (const RecordedEvent& e : sink.events) {
      creates += e.type == CKQEVT_CREATE_ARMY && e.receiver == *Germany()->GetTypedId();
      adds += e.type == CKQEVT_ADD_DIVISION &&
              entry && e.At<TypedId>(offsetof(AddDivisionPayload, division)) == *entry->GetTypedId();
    }
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(adds, 1);
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// The same deployment by a click on a German province where an idle German army stands: the
// division gets a new army of its own there, which stays as the game runs on; the idle army
// keeps what it had.
TEST(ForcePoolProgram, ADivisionDeployedBesideAnIdleArmyKeepsItsNewArmy) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("forcepool-beside"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  RecordingSink sink;
  TypedId entryId, idleId, madeId;
  size_t idleDivisions = 0, armiesBefore = 0;
  uint32_t target = 0;
  GameDate deployed;
  // The entry in its unit at the target, apart from the idle army; the unit made for it.
  auto standsApart = [&]() -> Unit* {
    Division* entry = FindDivision(entryId);
    EXPECT_NE(entry, nullptr) << "the division still exists";
    Unit* unit = entry ? entry->GetUnit() : nullptr;
    EXPECT_NE(unit, nullptr) << "the division stands in a unit";
    if (!unit) return nullptr;
    EXPECT_EQ(unit->location, target);
    EXPECT_EQ(unit->owner, Germany());
    EXPECT_NE(*unit->GetTypedId(), idleId) << "a new unit, not the idle army";
    EXPECT_EQ(unit->divisions.GetCount(), 1u);
    EXPECT_FALSE(unit->deleteRequested) << "the new army is not disbanded";
    EXPECT_EQ(PoolEntry(kReady), nullptr) << "the division left the pool";
    auto* idle = dynamic_cast<Unit*>(FindObject(idleId));
    EXPECT_NE(idle, nullptr) << "the idle army stays";
    if (idle) {
      EXPECT_EQ(idle->divisions.GetCount(), idleDivisions);
      EXPECT_EQ(idle->location, target);
    }
    return unit;
  };
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    InterfaceButton* button = TheLocalPlayer->buttons->GetButton(kForcePoolButton);
    ASSERT_NE(button, nullptr);
    const Point at = button->GetPosition();
    ClickAt(at.x + button->GetWidth() / 2, at.y + button->GetHeight() / 2);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 17);
    Division* entry = PoolEntry(kReady);
    ASSERT_NE(entry, nullptr);
    entryId = *entry->GetTypedId();
    ForcePoolItem* row = RowOf(entry);
    ASSERT_NE(row, nullptr);
    ClickAt(row->x + 150, row->y + 40);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 18);
    Division* entry = FindDivision(entryId);
    ASSERT_NE(entry, nullptr);
    int x = 0, y = 0;
    target = DeployPointFor(*entry, x, y, [](const Province& p) { return IdleGermanArmy(p) != nullptr; });
    ASSERT_NE(target, 0u) << "no German province with an idle German army in view";
    Unit* idle = IdleGermanArmy(*GetProvince(target));
    idleId = *idle->GetTypedId();
    idleDivisions = idle->divisions.GetCount();
    armiesBefore = GermanArmies();
    sink.Clear();
    ClickAt(x, y);
  });
  steps.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 17) << "the force pool returns";
    // The computer's countries deploy their own pools meanwhile: only Germany's armies and the
    // entry's adds count.
    int creates = 0, adds = 0;
    for (const RecordedEvent& e : sink.events) {
      creates += e.type == CKQEVT_CREATE_ARMY && e.receiver == *Germany()->GetTypedId();
      adds += e.type == CKQEVT_ADD_DIVISION &&
              e.At<TypedId>(offsetof(AddDivisionPayload, division)) == entryId;
    }
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(adds, 1);
    Unit* made = standsApart();
    ASSERT_NE(made, nullptr);
    madeId = *made->GetTypedId();
    EXPECT_EQ(GermanArmies(), armiesBefore + 1) << "one army more";
    deployed = GetGameDate();
  });
  // The game runs on: the upkeep of the coming hours leaves both armies be.
  for (int wait = 0; wait < 6; ++wait) steps.push_back([&] { game.ticks.Tick(20); });
  steps.push_back([&] {
    EXPECT_GE(GetGameDate().ToHours() - deployed.ToHours(), 2) << "the game ran on for hours";
    Unit* unit = standsApart();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(*unit->GetTypedId(), madeId) << "the same army";
    EXPECT_EQ(GermanArmies(), armiesBefore + 1);
    int w = 0;
    Shot("deploy_beside_idle_army.png", &w);
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
