#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataDirFixture.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "rules/Construction.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/MapView.h"
#include "world/Province.h"

namespace {

void SetBox(Province* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  p->bounding_box[0] = x1;
  p->bounding_box[1] = y1;
  p->bounding_box[2] = x2;
  p->bounding_box[3] = y2;
}

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class FakePlayer : public MapPlayer {
 public:
  bool IsMapPanelActive() const override { return mapPanel; }
  bool CanCommandUnit(const Unit*) const override { return false; }
  bool mapPanel = true;
};

FakePlayer* g_player = nullptr;
GameFacts g_game;

// A 1024 x 768 screen with the view right of the sidebar: 800 x 768 at zoom 0.
class MapTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
    CreateProvinceArray(2612);
    side.emplace();
    side->player = [] { return static_cast<MapPlayer*>(g_player); };
    map.CreateViewBuffer();
  }
  void TearDown() override {
    side.reset();
    DestroyProvinceArray();
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }

  // Centres the view so that its origin lands on the given map x (a whole tile).
  void LookAt(int32_t originX, int32_t originY = 0) { map.ScrollTo(originX + 400, originY + 384); }

  int32_t Load(const std::string& body) {
    Put("map.txt", body);
    file_ = std::make_unique<ScriptFile>("map.txt", "r");
    ScriptReader reader(file_.get());
    return map.LoadDefinition(reader);
  }

  static std::vector<uint32_t> Visible() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < kMapProvinceCount; ++id)
      if (!GetProvince(id)->hidden) ids.push_back(id);
    return ids;
  }

  // The block's entries as "key=value" texts.
  static std::vector<std::string> Entries(ScriptBlockNode* block) {
    std::vector<std::string> out;
    for (auto* node = block->children.GetHead(); node; node = node->next) {
      ScriptNode* child = node->value;
      ScriptNode* value = child->GetValue();
      std::string text = TokenText(child->GetKeyword());
      if (value->kind == SNK_INT) text += "=" + std::to_string(value->GetInt());
      else if (value->kind == SNK_KEYWORD) text += std::string("=") + TokenText(value->GetKeyword());
      else text += "={}";
      out.push_back(text);
    }
    return out;
  }

  void Tick() {
    SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
    EXPECT_EQ(map.HandleEvent(&tick), 0);
  }

  CImage back{1024, 768, 16, 1};
  ScopedService<CImage> screen{Display::backBuffer, &back};
  Map map;
  ScopedService<Map> theMap{TheMap, &map};
  std::unique_ptr<ScriptFile> file_;
  std::optional<qortest::ScopedLocalPlayerSide> side;
};

TEST_F(MapTest, TheViewFillsTheScreenRightOfTheSidebar) {
  EXPECT_EQ(map.GetViewRect().left, 224);
  EXPECT_EQ(map.GetViewRect().right, 1024);
  EXPECT_EQ(map.GetViewRect().bottom, 768);
  EXPECT_EQ(map.GetViewTileColumns(), 25);
  EXPECT_EQ(map.GetViewTileRows(), 24);
  map.SetViewRect(231, 17, 1000, 760);
  EXPECT_EQ(map.GetViewRect().left, 224);
  EXPECT_EQ(map.GetViewRect().top, 16);
  EXPECT_EQ(map.GetDirtyRect().right, 992);
}

TEST_F(MapTest, ScreenToMapWrapsRoundAndNeverGoesNegative) {
  struct Case {
    int32_t originX, sx, sy;
    MapPoint expected;
  } cases[] = {
      {29920, 224, 384, {29920, 384}},
      {29920, 224 + 31, 384, {29951, 384}},
      {29920, 224 + 32, 384, {0, 384}},
      {29920, 214, 384, {29910, 384}},  // left of the view
      {0, 214, 384, {29942, 384}},      // left of the view across the seam
      {0, 300, -20, {76, 0}},           // above the map
  };
  for (const Case& c : cases) {
    LookAt(c.originX, 0);
    ASSERT_EQ(map.GetOrigin().x, c.originX);
    EXPECT_EQ(map.ScreenToMap(c.sx, c.sy), c.expected) << c.originX << " " << c.sx;
  }
  // Below the map: 11520, which callers take as outside.
  map.ScrollTo(0, 11519);
  EXPECT_EQ(map.ScreenToMap(300, 767).y, 11520);
}

TEST_F(MapTest, MapToScreenTakesTheShorterWayRound) {
  LookAt(29888);
  MapPoint view, screenPoint;
  // d = 88 - 29888 = -29800, taken the other way round: 152.
  EXPECT_TRUE(map.MapToView(88, 384, &view));
  EXPECT_EQ(view, (MapPoint{152, 384}));
  EXPECT_TRUE(map.MapToScreen(88, 384, &screenPoint));
  EXPECT_EQ(screenPoint, (MapPoint{376, 384}));
  EXPECT_TRUE(map.MapToScreen(88 - kMapWidth, 384, &screenPoint)) << "a negative x counts from the seam";
  EXPECT_EQ(screenPoint.x, 376);
  EXPECT_FALSE(map.MapToScreen(29000, 384, &screenPoint));
  EXPECT_EQ(map.MapToScreenClamped(29000, -5000), (MapPoint{0, 0}));
  ASSERT_TRUE(map.ZoomOut());
  EXPECT_TRUE(map.MapToView(88, 0, &view));
  EXPECT_EQ(map.GetOrigin().x & 63, 0) << "whole tiles of the new zoom";
}

TEST_F(MapTest, ScrollToCentresWithinTheLimits) {
  struct Case {
    MapRect definition;
    int32_t x, y;
    MapPoint centre, origin;
  } cases[] = {
      {{-1, -1, -1, -1}, 0, 0, {0, 0}, {29536, -384}},
      {{-1, -1, -1, -1}, -100, 20000, {29852, 11519}, {29440, 11104}},
      {{29000, 100, 1000, 900}, 15000, 0, {1000, 100}, {576, -288}},       // the band snaps to right
      {{29000, 100, 1000, 900}, 28500, 500, {29000, 500}, {28576, 96}},    // near left snaps to left
      {{29000, 100, 1000, 900}, -100, 500, {29852, 500}, {29440, 96}},     // inside, across the seam
      {{2000, 100, 3000, 900}, 500, 5000, {2000, 900}, {1600, 512}},       // plain rectangle clamps
  };
  for (const Case& c : cases) {
    map.SetDefinition(c.definition);
    EXPECT_TRUE(map.ScrollTo(c.x, c.y));
    EXPECT_EQ(map.GetCentre(), c.centre) << c.x << " " << c.y;
    EXPECT_EQ(map.GetOrigin(), c.origin) << c.x << " " << c.y;
  }
}

TEST_F(MapTest, ZoomStopsAtBothEnds) {
  EXPECT_FALSE(map.ZoomIn());
  const uint32_t before = map.GetChangeCounter();
  EXPECT_TRUE(map.ZoomOut());
  EXPECT_TRUE(map.ZoomOut());
  EXPECT_TRUE(map.ZoomOut()) << "29951 >> 3 = 3743 is wider than the view";
  EXPECT_EQ(map.GetZoom(), 3);
  EXPECT_FALSE(map.ZoomOut());
  EXPECT_EQ(map.GetChangeCounter(), before + 3);
  EXPECT_TRUE(map.NeedsRedraw());
  EXPECT_TRUE(map.ZoomIn());
  EXPECT_EQ(map.GetZoom(), 2);
}

TEST_F(MapTest, OnlyRealProvincesAreSelected) {
  GetProvince(7)->terrain = TERRAIN_NONE;
  ASSERT_TRUE(map.SelectProvince(5));
  const uint32_t counter = map.GetChangeCounter();
  for (int32_t id : {5, 0, -3, 7, 2608, 5000}) {
    EXPECT_FALSE(map.SelectProvince(id)) << id;
    EXPECT_EQ(map.GetSelectedProvince(), 5u) << id;
  }
  EXPECT_EQ(map.GetChangeCounter(), counter);
  map.ClearSelection();
  EXPECT_EQ(map.GetSelectedProvince(), 0u);
  // Invalidated, and once more by the mode applied again.
  EXPECT_EQ(map.GetChangeCounter(), counter + 2);
}

TEST_F(MapTest, PointsOutsideTheMapHaveNoProvince) {
  for (MapPoint p : {MapPoint{-1, 5}, MapPoint{5, 11520}, MapPoint{29952, 0}, MapPoint{5, -1}})
    EXPECT_EQ(map.GetProvinceAt(p.x, p.y), 0u) << p.x << " " << p.y;
}

TEST_F(MapTest, ProvinceCentreIsTheMiddleOfItsBox) {
  Province* one = GetProvince(1);
  SetBox(one, 10, 20, 15, 27);
  Province* seam = GetProvince(9);
  SetBox(seam, 29900, 0, 30100, 10);
  EXPECT_EQ(GetProvinceCenter(1), (MapPoint{12, 23}));
  EXPECT_EQ(GetProvinceCenter(-1), (MapPoint{12, 23})) << "-1 stands for province 1";
  EXPECT_EQ(GetProvinceCenter(9), (MapPoint{30000, 5})) << "may pass the seam";
  EXPECT_EQ(GetProvinceCenter(-2), (MapPoint{}));
  EXPECT_EQ(GetProvinceCenter(3000), (MapPoint{}));
}

TEST_F(MapTest, ProvinceOnScreenNeedsItsBoxRightOfTheSidebar) {
  LookAt(0, 0);
  Province* p = GetProvince(3);
  SetBox(p, 100, 100, 200, 200);  // screen x 324..424
  EXPECT_TRUE(map.IsProvinceOnScreen(3));
  p->bounding_box[2] = 20;  // its right edge lies under the sidebar
  EXPECT_FALSE(map.IsProvinceOnScreen(3));
  EXPECT_FALSE(map.IsProvinceOnScreen(-5));
}

TEST_F(MapTest, AllHiddenButOneIsReadAndWrittenBackAsTheSameEntries) {
  EXPECT_EQ(Load("no = all yes = 12 }"), 0);
  EXPECT_EQ(Visible(), (std::vector<uint32_t>{12}));
  ScriptBlockNode* block = map.SaveDefinition();
  block->AddRef();
  EXPECT_EQ(Entries(block), (std::vector<std::string>{"no=all", "yes=12"}));

  // Through a file and back: the same provinces, the same rectangle.
  map.SetDefinition({29000, 100, 1000, 900});
  block->Release();
  block = map.SaveDefinition();
  block->AddRef();
  EXPECT_EQ(Entries(block), (std::vector<std::string>{"no=all", "yes=12", "top={}", "bottom={}"}));
  ScriptFileRef out;
  out.Open("saved.txt", "w");
  ASSERT_EQ(block->Write(out, 0), 0);
  out.Close();
  block->Release();
  std::string text = Get("saved.txt");
  const size_t brace = text.find('{');
  ASSERT_NE(brace, std::string::npos);
  map.ResetDefinition();
  EXPECT_EQ(Load("yes = all " + text.substr(brace + 1)), 0);
  EXPECT_EQ(Visible(), (std::vector<uint32_t>{12}));
  EXPECT_EQ(map.GetDefinition().left, 29000);
  EXPECT_EQ(map.GetDefinition().bottom, 900);
}

// What is kept of the sea layout is taken again when the map leaves a province out or shows
// it again, and only then.
TEST_F(MapTest, HidingOrShowingAProvinceMovesTheSeaLayoutOn) {
  struct Case {
    const char* text;
    bool moves;
  } const cases[] = {
      {"no = 3 }", true},     {"no = 3 }", false},           {"yes = 3 }", true},
      {"yes = all }", false}, {"no = all yes = 12 }", true},
  };
  for (const Case& c : cases) {
    const uint32_t before = Province::GetSeaLayoutEpoch();
    EXPECT_EQ(Load(c.text), 0) << c.text;
    EXPECT_EQ(Province::GetSeaLayoutEpoch() != before, c.moves) << c.text;
  }
}

TEST_F(MapTest, FewHiddenProvincesAreListedOneByOne) {
  EXPECT_EQ(Load("no = 3 no = 2607 top = { x = 1 y = 2 } bottom = { x = 3 y = 4 } }"), 0);
  ScriptBlockNode* block = map.SaveDefinition();
  block->AddRef();
  EXPECT_EQ(Entries(block), (std::vector<std::string>{"no=3", "no=2607", "top={}", "bottom={}"}));
  block->Release();
  EXPECT_EQ(map.GetDefinition().left, 1);
  EXPECT_EQ(map.GetDefinition().top, 2);
  EXPECT_EQ(map.GetDefinition().right, 3);
  EXPECT_EQ(map.GetDefinition().bottom, 4);
}

TEST_F(MapTest, BadMapBlocksStop) {
  struct Case {
    const char* text;
    bool reported;
  } cases[] = {
      {"colour = 3 }", true},
      {"no = 2608 }", true},  // a boundary record, not a province of the map
      {"yes = -1 }", true},
      {"no = 99999999999 }", true},
      {"no = GER }", true},
      {"top = { x = 1", false},  // cut off
      {"no 5 }", false},  // no '='
      {"top = 5 }", false},
  };
  for (const Case& c : cases) {
    bool reported = false;
    try {
      EXPECT_EQ(Load(c.text), -2) << c.text;
    } catch (const std::runtime_error& e) {
      reported = true;
      EXPECT_NE(std::string(e.what()).find("unknown Map Definition"), std::string::npos) << c.text;
    }
    EXPECT_EQ(reported, c.reported) << c.text;
  }
  EXPECT_EQ(Visible().size(), kMapProvinceCount) << "nothing hidden on the way";
  EXPECT_FALSE(GetProvince(2608)->hidden);
}

// An arrow key sets the velocity; the next tick loop scrolls one tile, as the pointer at the
// screen edge does.
TEST_F(MapTest, ArrowKeysAndTheScreenEdgeScrollByOneTile) {
  FakePlayer player;
  ScopedService playerScope(g_player, &player);
  ScopedValue pointer(TheInputState);
  TheInputState.pointerX = 500;
  TheInputState.pointerY = 300;
  ScopedValue gameLookup(TheSessionState.game, +[]() -> GameFacts* { return &g_game; });
  ScopedValue tutorial(g_game.tutorial, true);
  MapView view;
  EXPECT_EQ(view.GetName(), std::string("d"));

  struct Case {
    int32_t key;
    int32_t pointerX;
    uint8_t lock;
    int32_t blocking;
    bool mapPanel;
    MapPoint move;
    int32_t counted;
  } cases[] = {
      {kKeyLeft, 500, 0, 0, true, {-32, 0}, 2},
      {kKeyDown, 500, 0, 0, true, {0, 32}, 2},
      {kKeyRight, 500, 0, 0, true, {32, 0}, 2},
      {kKeyUp, 500, 0, 0, true, {0, -32}, 2},
      {0, 0, 0, 0, true, {-32, 0}, 1},       // pointer at the left edge
      {0, 1023, 0, 0, true, {32, 0}, 1},     // and at the right edge
      {0, 500, 0, 0, true, {0, 0}, 1},       // nothing to do, still counted
      {kKeyLeft, 500, 1, 0, true, {0, 0}, 0},
      {kKeyLeft, 500, 0, 1, true, {0, 0}, 1},  // the key is counted, the scroll blocked
      {kKeyLeft, 500, 0, 0, false, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    map.ScrollTo(5000, 5000);
    player.tutorialScrollLock = c.lock;
    player.scrollBlocking = c.blocking;
    player.mapPanel = c.mapPanel;
    player.tutorialCounter = 0;
    TheInputState.pointerX = c.pointerX;
    if (c.key) {
      std::unique_ptr<CKQEvent> key(MakeInputEvent(CKQEVT_KEYUP, c.key, 0, 0, 0));
      EXPECT_EQ(view.HandleEvent(key.get()), 0) << "never consumed";
    }
    Tick();
    EXPECT_EQ(map.GetCentre(), (MapPoint{5000 + c.move.x, 5000 + c.move.y})) << c.key << " " << c.pointerX;
    EXPECT_EQ(player.tutorialCounter, c.counted) << c.key << " " << c.pointerX;
    // The velocity is used up: the next tick does not scroll again.
    player.tutorialScrollLock = 0;
    player.scrollBlocking = 0;
    player.mapPanel = true;
    TheInputState.pointerX = 500;
    const MapPoint before = map.GetCentre();
    Tick();
    EXPECT_EQ(map.GetCentre(), before) << c.key;
  }
}

// The provinces' frame tick pulls a control date after today back to today. It walks the
// provinces again only when an event was handled or the hour changed since its last walk.
TEST_F(MapTest, TheFrameTickWalksTheProvincesAgainAfterAnEventOrANewHour) {
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  timer.date = GameDate(0, 1, 0, 1936);
  Province& p = *GetProvince(12);
  struct Case {
    const char* between;
    bool pulledBack;
  };
  const Case cases[] = {{"an event", true}, {"nothing", false}, {"a new hour", true}, {"an event", true}};
  Tick();
  for (const Case& c : cases) {
    const std::string between = c.between;
    if (between == "an event") ExecEvent(new SimpleEvent(CKQEVT_REFRESHMAP, TypedId(4, 12)));
    if (between == "a new hour") timer.date.AddHours(1);
    GameDate later = timer.date;
    later.AddHours(48);
    p.SetControlDate(later);
    Tick();
    EXPECT_EQ(p.GetControlDate().ToHours(), (c.pulledBack ? timer.date : later).ToHours()) << c.between;
  }
}

// The frame tick passes the provinces by while no control date lies after today and no site
// exists; whichever way a later control date comes (set, read from a saved province, or left
// by a game at a later date), the next tick still pulls it back, and the bound stays at or
// after every province's date.
TEST_F(MapTest, EveryWayToALaterControlDateIsPulledBackByTheFrameTick) {
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  const GameDate start(0, 1, 0, 1936);
  const auto boundHolds = [] {
    for (uint32_t id = 0; id < kMapProvinceCount; ++id)
      if (GetProvince(id)->GetControlDate().ToHours() > Province::GetControlDateBound()) return false;
    return true;
  };
  const char* ways[] = {"set", "read", "an earlier game", "nothing"};
  for (const char* way : ways) {
    const std::string how = way;
    timer.date = start;
    timer.date.AddHours(24 * 40);
    Tick();
    ASSERT_EQ(Construction::GetLiveCount(), 0u);
    GameDate later = timer.date;
    later.AddHours(48);
    Province& p = *GetProvince(700);
    if (how == "set") p.SetControlDate(later);
    if (how == "read") {
      Put("province.txt", "control = { year = 1936 month = february day = 13 hour = 5 } }");
      file_ = std::make_unique<ScriptFile>("province.txt", "r");
      ScriptReader reader(file_.get());
      ASSERT_EQ(p.Load(reader), 0);
      ASSERT_GT(p.GetControlDate().ToHours(), timer.date.ToHours());
    }
    if (how == "an earlier game") {
      p.SetControlDate(timer.date);
      timer.date = start;
    }
    EXPECT_TRUE(boundHolds()) << how;
    ExecEvent(new SimpleEvent(CKQEVT_REFRESHMAP, TypedId(4, 12)));
    Tick();
    EXPECT_LE(p.GetControlDate().ToHours(), timer.date.ToHours()) << how;
    if (how != "nothing") {
      EXPECT_EQ(p.GetControlDate().ToHours(), timer.date.ToHours()) << how;
    }
    EXPECT_TRUE(boundHolds()) << how;
  }
}

// A building site anywhere keeps the tick walking: every site's bar is stepped even when no
// control date needs pulling back, whichever way it came (added, read from a saved province)
// and in whichever order; a site that expires or a game cleared leaves the others stepped.
TEST_F(MapTest, TheFrameTickStepsEverySiteWhileNoControlDateIsLater) {
  qortest::ScopedIdRegistries registries;  // an expiry finds its site by id
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  timer.date = GameDate(0, 1, 0, 1936);
  Tick();
  GameDate end = timer.date;
  end.AddHours(24 * 100);
  const uint32_t before = Construction::GetLiveCount();
  Construction* late = GetProvince(900)->constructions.Add(1, 300, 200, 1, end, 900, 0, 0, 0);
  Construction* early = GetProvince(12)->constructions.Add(1, 300, 200, 1, end, 12, 0, 0, 0);
  Put("province.txt",
      "construction = { action = 1 province = 40 flags = 1 startdate = { year = 1936 month = january day = 1 "
      "hour = 0 } enddate = { year = 1936 month = april day = 11 hour = 0 } x = 100 y = 200 } }");
  file_ = std::make_unique<ScriptFile>("province.txt", "r");
  ScriptReader reader(file_.get());
  ASSERT_EQ(GetProvince(40)->Load(reader), 0);
  ASSERT_EQ(Construction::GetLiveCount(), before + 3);
  Construction* read = GetProvince(40)->constructions.GetHead()->value;
  // Every province with a site is listed, in id order.
  const std::vector<uint32_t>& listed = Province::GetSiteRecords();
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  for (uint32_t id : {12u, 40u, 900u})
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), id)) << id;

  const auto stepped = [&](std::initializer_list<Construction*> sites, int32_t days) {
    for (Construction* site : sites) site->lastPercent = -1;
    timer.date = GameDate(0, 1, 0, 1936);
    timer.date.AddHours(24 * days);
    Tick();
    for (Construction* site : sites) EXPECT_EQ(site->lastPercent, days) << site->province;
  };
  stepped({late, early, read}, 50);
  // The site of province 12 expires; the ones before and after it in id order still step.
  auto* expiry = new EventSize24(CKQEVT_EXPIRE_CONSTRUCTION, TypedId(4, 12), *early->GetTypedId(), 0);
  EXPECT_EQ(GetProvince(12)->HandleEvent(expiry), 3);
  delete expiry;
  EXPECT_FALSE(std::binary_search(listed.begin(), listed.end(), 12u));
  stepped({late, read}, 60);
  GetProvince(40)->ClearForNewGame();
  EXPECT_FALSE(std::binary_search(listed.begin(), listed.end(), 40u));
  stepped({late}, 70);
  GetProvince(900)->ClearForNewGame();
  EXPECT_EQ(Construction::GetLiveCount(), before);
}

TEST_F(MapTest, ClockEventsRecolourAndInvalidate) {
  const uint32_t counter = map.GetChangeCounter();
  SimpleEvent hour(CKQEVT_TIMER_HOUR, kBroadcastId);
  SimpleEvent month(CKQEVT_TIMER_MONTH, kBroadcastId);
  EXPECT_EQ(map.HandleEvent(&hour), 0);
  EXPECT_EQ(map.GetChangeCounter(), counter) << "only the live map mode redraws hourly";
  map.ApplyMapMode(9, 0);
  const uint32_t live = map.GetChangeCounter();
  EXPECT_EQ(live, counter + 1) << "applying a mode invalidates";
  // Each event applies the mode (one invalidation) and invalidates again.
  EXPECT_EQ(map.HandleEvent(&hour), 0);
  EXPECT_EQ(map.HandleEvent(&month), 0);
  EXPECT_EQ(map.GetChangeCounter(), live + 4);
}

}  // namespace
