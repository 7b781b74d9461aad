#include "engine/Drawable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/DrawableList.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"

namespace {

using namespace enginetest;

class DrawableTest : public WidgetFixture {};

TEST_F(DrawableTest, SameFileSharesOneImageUntilTheLastUserGoes) {
  ImageCache& cache = GetImageCache();
  const uint32_t before = cache.entryCount;
  auto* a = new Drawable("gfx\\btn.bmp");
  auto* b = new Drawable("gfx\\btn.bmp");
  EXPECT_EQ(a->image, b->image);
  EXPECT_EQ(a->image->referenceCount, 2);
  EXPECT_EQ(cache.entryCount, before + 1);
  // Another spelling normally lands in another bucket and loads again.
  Drawable other("GFX\\BTN.bmp");
  EXPECT_NE(other.image, a->image);
  delete a;
  EXPECT_EQ(b->image->referenceCount, 1);
  EXPECT_EQ(cache.Find("gfx\\btn.bmp"), b->image);
  delete b;
  EXPECT_EQ(cache.Find("gfx\\btn.bmp"), nullptr);
  // A private copy is never cached and a blank image has no file to reload.
  Drawable shared("gfx\\btn.bmp");
  ASSERT_TRUE(shared.ReloadImage());
  EXPECT_EQ(cache.Find("gfx\\btn.bmp"), nullptr);
  Drawable blank(16, 8, kMemorySystem);
  EXPECT_FALSE(blank.ReloadImage());
  EXPECT_EQ(ImageCache::BucketOf("ab"), uint32_t('a' + 'b'));
  EXPECT_LT(ImageCache::BucketOf("\xff\xff\xff"), ImageCache::kBucketCount);
}

// Names that differ in a few digits share a chain; each is still found, by any letter case of
// the same bucket, the newest of equal names first, and a removed one no longer.
TEST_F(DrawableTest, CacheFindsEachOfManyNamesOfOneChain) {
  ImageCache cache;
  std::vector<std::unique_ptr<SharedImage>> images;
  const auto add = [&](const char* name) {
    images.push_back(std::make_unique<SharedImage>(1, 1, kMemorySystem));
    std::snprintf(images.back()->name, sizeof images.back()->name, "%s", name);
    cache.Add(images.back().get());
    return images.back().get();
  };
  // "model_1_9" and "model_2_8" have the same sum of bytes: one chain.
  SharedImage* a = add("gfx\\Model_1_9.bmp");
  SharedImage* b = add("gfx\\Model_2_8.bmp");
  SharedImage* c = add("gfx\\Model_3_7.bmp");
  ASSERT_EQ(ImageCache::BucketOf(a->name), ImageCache::BucketOf(c->name));
  SharedImage* newer = add("gfx\\Model_2_8.bmp");
  const struct {
    const char* name;
    SharedImage* found;
  } kCases[] = {
      {"gfx\\Model_1_9.bmp", a},  {"gfx\\Model_3_7.bmp", c},  {"Gfx\\model_1_9.bmp", a},
      {"gfx\\Model_2_8.bmp", newer}, {"gfx\\Model_9_1.bmp", nullptr}, {"gfx\\Model_1_9.bmpx", nullptr},
  };
  for (const auto& t : kCases) EXPECT_EQ(cache.Find(t.name), t.found) << t.name;
  EXPECT_EQ(cache.entryCount, 4u);
  EXPECT_TRUE(cache.Remove(newer));
  EXPECT_FALSE(cache.Remove(newer));
  EXPECT_EQ(cache.Find("gfx\\Model_2_8.bmp"), b);
  EXPECT_TRUE(cache.Remove(a));
  EXPECT_EQ(cache.Find("gfx\\Model_1_9.bmp"), nullptr);
  EXPECT_EQ(cache.Find("gfx\\Model_3_7.bmp"), c);
  cache.Clear();
  EXPECT_EQ(cache.Find("gfx\\Model_3_7.bmp"), nullptr);
  EXPECT_EQ(cache.entryCount, 0u);
}

TEST_F(DrawableTest, AdvanceTicksWrapsOrStopsAtTheEnd) {
  for (bool stop : {false, true}) {
    Drawable d("gfx\\btn.bmp");
    d.SetFrameCount(4);
    d.ticksPerFrame = 3;
    d.stopAtEnd = stop;
    d.AdvanceTicks(7);
    EXPECT_EQ(d.currentFrame, 2);
    EXPECT_EQ(d.tickCounter, 1);
    EXPECT_FALSE(d.finished);
    EXPECT_EQ(d.sourceRect.left, 40);
    d.AdvanceTicks(6);
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.currentFrame, 0);
    EXPECT_EQ(d.IsAnimated(), !stop);
  }
}

TEST_F(DrawableTest, AnimatesFrameByFrameOnScreen) {
  CImage screen(64, 32, 16, kMemorySystem);
  Drawable d("gfx\\btn.bmp");
  d.SetFrameCount(4);
  d.SetTarget(&screen);
  d.SetClipRect(0, 0, 64, 32);
  d.SetPosition(10, 4);
  d.ticksPerFrame = 1;
  for (int frame = 0; frame < 6; ++frame) {
    screen.Fill(0);
    d.Draw(0);
    const int shown = frame % 4;
    EXPECT_EQ(Pixel16(screen, 12, 5), RgbTo16(40 + shown * 40, 0, 0)) << frame;
    EXPECT_EQ(Pixel16(screen, 10, 5), 0) << "transparent column";
    EXPECT_EQ(Pixel16(screen, 30, 5), 0) << "one frame wide";
    d.AnimationTick();
  }
  EXPECT_TRUE(d.finished);
  // Hidden draws nothing; zoom shifts past 4 draw as 4.
  screen.Fill(0);
  d.hidden = true;
  d.Draw(0);
  EXPECT_EQ(Pixel16(screen, 12, 5), 0);
  d.hidden = false;
  d.zoomShift = 6;
  d.Draw(0);
  EXPECT_EQ(d.image->zoomShift, 4);
  EXPECT_EQ(d.GetWidth(), 0);  // measured at its own shift
}

TEST_F(DrawableTest, HitTestsWithOffsetTransparencyAndSolid) {
  Drawable d("gfx\\arrow.bmp");
  d.SetFrameCount(4);  // frames 10 x 10, column 0 transparent
  d.SetImageOffset(5, 5);
  d.SetPosition(100, 50);
  d.parentOriginX = 10;
  EXPECT_EQ(d.GetPosition().x, 110);
  EXPECT_TRUE(d.HitTest(110, 50));  // the position hits the centre pixel
  EXPECT_TRUE(d.HitTestBox(105, 45));
  EXPECT_FALSE(d.HitTest(105, 45));  // transparent column
  EXPECT_FALSE(d.HitTestBox(115, 45));
  d.solid = true;
  EXPECT_TRUE(d.HitTest(105, 45));
}

// Records what happened to it; answers as told.
class Probe : public UIElement {
 public:
  Probe(std::vector<int>* log, int id, int answer) : log_(log), id_(id), answer_(answer) {}
  ~Probe() override { log_->push_back(-id_); }
  int HandleEvent(CKQEvent*) override {
    log_->push_back(id_);
    return answer_;
  }
  int Draw(uint32_t) override {
    log_->push_back(100 + id_);
    return 0;
  }
  std::vector<int>* log_;
  int id_, answer_;
};

TEST_F(DrawableTest, ListOffersTopFirstAndActsOnTheAnswer) {
  std::vector<int> log;
  DrawableList list;
  list.AddTail(new Probe(&log, 1, 0));
  list.AddTail(new Probe(&log, 2, 2));
  list.AddTail(new Probe(&log, 3, 0));
  SimpleEvent e(5, kBroadcastId);
  EXPECT_EQ(list.HandleEvent(&e), 3);
  EXPECT_EQ(log, (std::vector<int>{3, 2}));
  log.clear();
  list.Draw(0);
  EXPECT_EQ(log, (std::vector<int>{101, 103, 102}));  // brought to the top: drawn last
  log.clear();
  list.DrawAll(0);
  EXPECT_EQ(log, (std::vector<int>{102, 103, 101}));
  log.clear();
  auto* closer = new Probe(&log, 4, 1);
  list.AddTail(closer);
  EXPECT_EQ(list.HandleEvent(&e), 3);
  EXPECT_EQ(log, (std::vector<int>{4, -4}));
  EXPECT_EQ(list.GetCount(), 3u);
}

TEST_F(DrawableTest, OneShotAnimationClosesItselfInAList) {
  DrawableList list;
  auto* d = new Drawable("gfx\\btn.bmp");
  d->SetFrameCount(4);
  d->ticksPerFrame = 2;
  d->oneShot = true;
  list.AddTail(d);
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  tick.Record().ticks = 7;
  EXPECT_EQ(list.HandleEvent(&tick), 0);
  EXPECT_EQ(d->currentFrame, 3);
  tick.Record().ticks = 1;
  EXPECT_EQ(list.HandleEvent(&tick), 3);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

namespace {

using namespace enginetest;

class DrawableSpriteTest : public WidgetFixture {};

TEST_F(DrawableSpriteTest, RunLengthSpriteDrawsTranslucentOrPlainByItsLevel) {
  auto table = GreyTable();
  table[7] = {10, 20, 30, 0};  // blue, green, red in the file
  BmpLayout layout;
  layout.width = 4;
  layout.height = 2;
  layout.colours = table;
  layout.pixelData = Rows8({{255, 255, 255, 7}, {255, 255, 255, 255}});
  WriteFile(dir / "gfx" / "sprite.bmp", MakeBmp(layout));

  Drawable d("gfx\\sprite.bmp");
  d.LoadOwnPalette();
  ASSERT_NE(d.ownedPalette, nullptr);
  EXPECT_EQ(d.GetImagePalette(), d.ownedPalette);
  EXPECT_EQ(d.ownedPalette->entries[7][0], 30);
  EXPECT_EQ(d.ownedPalette->entries[7][2], 10);

  d.ToRleFrames();
  ASSERT_TRUE(d.image->rleFrames);
  CImage canvas(8, 4, 16, kMemorySystem);
  d.SetTarget(&canvas);

  // Below 32 the sprite is drawn translucent at that level: half way from black to white.
  canvas.Fill(0x0000);
  d.translucency = 16;
  d.Draw(0);
  EXPECT_EQ(d.image->memoryKind, kMemoryTranslucent);
  EXPECT_EQ(d.image->translucency, 16);
  EXPECT_EQ(Pixel16(canvas, 0, 0), 0x7BCF);

  // At 32 it is drawn with its palette colours again.
  canvas.Fill(0x0000);
  d.translucency = 32;
  d.Draw(0);
  EXPECT_EQ(d.image->memoryKind, kMemorySystem);
  EXPECT_EQ(d.image->translucency, 0);
  EXPECT_EQ(Pixel16(canvas, 0, 0), 0xFFFF);
  EXPECT_EQ(Pixel16(canvas, 3, 0), RgbTo16(30, 20, 10));

  // Brightening and darkening sprites keep their kind whatever the level.
  d.image->memoryKind = kMemoryDarken;
  d.translucency = 16;
  d.Draw(0);
  EXPECT_EQ(d.image->memoryKind, kMemoryDarken);
}

}  // namespace
