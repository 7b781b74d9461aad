/*
 * Keeps a hash table of animated figure pictures read from sprite files and lets each figure take
 * the one matching its key of type, country, action, direction and level. File names are parsed
 * into keys, and a changed key makes a figure refresh itself. Reading can be put off:
 * OweUnitSpriteSets notes the debt and the first FindFrameSet pays it, leaving the cosmetic random
 * sequence as if the files had been read at once. Markers build on the figures, and a death marker
 * fades with the animation ticks until it asks to be closed.
 */
#include "world/UnitSprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ChangeCount.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/CountryTag.h"
#include "engine/PriorityList.h"
#include "engine/SharedImage.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "platform/FileSystem.h"
#include "platform/GameRandom.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

// The table owns both the node and its set; FreeUnitSpriteSets deletes them together.
struct FrameSetNode {
  UnitSprite* set;
  FrameSetNode* next;
};

struct FrameSetTable {
  uint32_t entryCount = 0;
  uint32_t bucketCount = kFrameSetBuckets;
  FrameSetNode* buckets[kFrameSetBuckets] = {};
};

// Null means not loaded; a table without entries counts as loaded.
FrameSetTable* g_table = nullptr;
int32_t g_liveSprites = 0;
// The sets owed since the database's load, and the cosmetic generator as it stood then.
bool g_setsOwed = false;
uint32_t g_owedCosmeticState = 0;

// Runs parallel to kTypeCodes, because a name's position is not its code: "fighter" is at position
// 9 but has code 12. Add to both at the same place.
constexpr const char* kTypeNames[] = {
    "infantry", "cavalry", "motorized", "mechanized", "l_panzer", "panzer", "paratrooper", "marine",
    "bergsjaeger", "fighter", "escort", "interceptor", "bomber", "tactical", "cas", "naval",
    "transportplane", "battleship", "battlecruiser", "heavy_cruiser", "light_cruiser", "destroyer", "carrier",
    "submarine", "transport", "militia", "garrison", "hq", "rocket", "nuclear_submarine", "escort_carrier"};
constexpr int32_t kTypeCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18,
                                  19, 20, 22, 21, 23, 24, 25, 26, 27, 9, 10, 11, 28, 29, 30};
static_assert(std::size(kTypeNames) == std::size(kTypeCodes));
// Here, and in the directions below, the position itself is the code. The first eight directions
// agree with GetDirectionBetween.
constexpr const char* kActionNames[] = {"stand", "walk", "fire", "die"};
constexpr const char* kDirectionNames[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw", "l", "r"};

// Lowers only a, so b must already be lower case; a needs no terminating zero.
bool EqualsNoCase(const char* a, size_t length, const char* b) {
  if (std::strlen(b) != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

template <size_t N>
int32_t FindName(const char* const (&names)[N], const char* name, size_t length, int32_t none) {
  for (size_t i = 0; i < N; ++i)
    if (EqualsNoCase(name, length, names[i])) return static_cast<int32_t>(i);
  return none;
}

FrameSetTable& Table() {
  if (!g_table) g_table = new FrameSetTable;
  return *g_table;
}

}  // namespace

// Mixes the fields with small factors: type 1, country 2, action 1, direction 3, level 0 give 1 +
// 8 * (2 + 4 * (1 + 4 * 3)) = 433 before the modulus. Different keys may share a bucket, so a
// lookup must compare the whole key. Negative fields wrap as unsigned values.
uint32_t HashSpriteKey(const SpriteKey& k) {
  const uint32_t h = static_cast<uint32_t>(k.type) +
                     (static_cast<uint32_t>(k.country) +
                      (static_cast<uint32_t>(k.action) +
                       (static_cast<uint32_t>(k.direction) + static_cast<uint32_t>(k.level) * 4u) * 4u) *
                          4u) *
                         8u;
  return h % kFrameSetBuckets;
}

int32_t FindSpriteType(const char* name, size_t length) {
  const int32_t i = FindName(kTypeNames, name, length, -1);
  return i < 0 ? kSpriteTypeNone : kTypeCodes[i];
}

int32_t FindSpriteAction(const char* name, size_t length) {
  return FindName(kActionNames, name, length, kSpriteActionNone);
}

int32_t FindSpriteDirection(const char* name, size_t length) {
  return FindName(kDirectionNames, name, length, kSpriteDirectionNone);
}

// For example "t-l_panzer a-walk d-ne l-1.spr" gives type 4, action 1, direction 1 and level 1.
// Parts may come in any order, and a missing one keeps the key's default. The letter is sought
// anywhere, so no earlier value may contain it right before a '-'.
SpriteKey ParseSpriteSetName(const char* fileName) {
  std::string name(fileName ? fileName : "");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SpriteKey key;
  // The value of the part whose letter comes first followed by '-': up to '.', a blank or
  // the end of the name.
  auto part = [&](char letter, std::string& out) {
    for (size_t i = 0; i + 1 < name.size(); ++i) {
      if (name[i] != letter || name[i + 1] != '-') continue;
      const size_t start = i + 2;
      size_t end = start;
      while (end < name.size() && name[end] != '.' && name[end] != ' ') ++end;
      out = name.substr(start, end - start);
      return true;
    }
    return false;
  };
  std::string value;
  if (part('c', value)) key.country = static_cast<int32_t>(FindCountryByTag(value.c_str()));
  if (part('t', value)) key.type = FindSpriteType(value.data(), value.size());
  if (part('a', value)) key.action = FindSpriteAction(value.data(), value.size());
  if (part('d', value)) key.direction = FindSpriteDirection(value.data(), value.size());
  if (part('l', value)) key.level = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
  return key;
}

// Takes ownership of the set. It goes to the front of its bucket, so of two sets with equal keys
// the later one is found. The key must not change afterwards, or lookups would search another
// bucket.
void AddFrameSet(const SpriteKey& setKey, UnitSprite* set) {
  if (!set) return;
  FrameSetTable& t = Table();
  set->key = setKey;
  FrameSetNode*& head = t.buckets[HashSpriteKey(setKey)];
  head = new FrameSetNode{set, head};
  ++t.entryCount;
}

bool AreUnitSpriteSetsLoaded() { return g_table != nullptr; }

void LoadUnitSpriteSets() {
  // Made before the search, so a folder without sprites still leaves the sets marked as loaded.
  Table();
  const std::vector<std::string> files = platform::FindMatchingFiles("gfx\\map\\units\\*.spr");
  if (files.empty()) {
    ReportCriticalError(" No sprites found! ");
    return;
  }
  // Each set's sprite starts on the placeholder picture before it takes its own; held here,
  // that picture is read once rather than once per set.
  const Drawable placeholder(kDummyImagePath);
  for (const std::string& found : files) {
    auto* set = new UnitSprite();
    std::string name = found;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const SpriteKey setKey = ParseSpriteSetName(name.c_str());
    const std::string path = "gfx\\map\\units\\" + name;
    ScriptFile file(path.c_str(), "r");
    ScriptReader reader(&file);
    set->sprite->Load(reader);
    AddFrameSet(setKey, set);
    // Loading must come first, since the frame time is taken from the speed just read.
    set->sprite->tickCounter = 0;
    set->sprite->ticksPerFrame = set->sprite->GetAnimationSpeed();
    set->sprite->finished = false;
  }
}

// Repeated calls keep the first noted state; once a table exists nothing is owed.
void OweUnitSpriteSets() {
  if (g_table || g_setsOwed) return;
  g_setsOwed = true;
  g_owedCosmeticState = platform::CosmeticRandom().State();
}

void EnsureUnitSpriteSets() {
  if (!g_setsOwed) return;
  // Cleared before the load, so a FindFrameSet call during it cannot start a second one.
  g_setsOwed = false;
  if (g_table) return;
  // The sets draw what they would have drawn when owed; the generator then stands as far on
  // as if they had been read then.
  platform::RandomGenerator& cosmetic = platform::CosmeticRandom();
  const uint32_t now = cosmetic.State();
  cosmetic.Seed(g_owedCosmeticState);
  LoadUnitSpriteSets();
  // A second generator starts from the owed state and steps until it reaches the state after the
  // load, which counts the draws. If the load drew three times, the restored generator below moves
  // on by three.
  platform::RandomGenerator count(g_owedCosmeticState);
  const uint32_t after = cosmetic.State();
  uint64_t draws = 0;
  // A 32-bit state has no more than 2^32 values, so a longer search could find nothing new.
  while (count.State() != after && draws < (uint64_t{1} << 32)) {
    count.Next();
    ++draws;
  }
  cosmetic.Seed(now);
  for (uint64_t i = 0; i < draws; ++i) cosmetic.Next();
}

bool AreUnitSpriteSetsOwed() { return g_setsOwed; }

void FreeUnitSpriteSets() {
  g_setsOwed = false;
  if (!g_table) return;
  // The reference is to the bucket itself, so walking the chain also leaves it null.
  for (FrameSetNode*& head : g_table->buckets) {
    while (head) {
      FrameSetNode* next = head->next;
      delete head->set;
      delete head;
      head = next;
    }
  }
  delete g_table;
  g_table = nullptr;
}

UnitSprite::UnitSprite() : sprite(new Sprite()) {
  SetName("d");
  ++g_liveSprites;
  Refresh();
}

UnitSprite::~UnitSprite() {
  delete sprite;
  --g_liveSprites;
}

int32_t UnitSprite::GetLiveCount() { return g_liveSprites; }

// The qualified call goes straight to Drawable's handler, passing over any override in Sprite.
int UnitSprite::HandleEvent(CKQEvent* event) { return sprite->Drawable::HandleEvent(event); }

int UnitSprite::Draw(uint32_t mode) { return sprite->Draw(mode); }

// May read all the sprite files when they are still owed. Only an exact key matches; otherwise the
// result is null.
UnitSprite* UnitSprite::FindFrameSet() const {
  EnsureUnitSpriteSets();
  if (!g_table) return nullptr;
  for (FrameSetNode* n = g_table->buckets[HashSpriteKey(key)]; n; n = n->next)
    if (n->set->key == key) return n->set;
  return nullptr;
}

// Copies the look and restarts the animation, but leaves map position, shade and translucency
// alone. With a null set the figure keeps its current picture.
void UnitSprite::ApplyFrameSet(const UnitSprite* set) {
  if (!set || set == this) return;
  const Sprite* from = set->sprite;
  sprite->SetImage(from->GetImageFileName());
  sprite->SetFrameCount(from->frameCount);
  sprite->SetImageOffset(from->imageOffsetX, from->imageOffsetY);
  sprite->SetAnimationSpeed(from->GetAnimationSpeed());
  sprite->tickCounter = 0;
  sprite->ticksPerFrame = from->GetAnimationSpeed();
  sprite->finished = false;
  sprite->SetImagePalette(from->GetImagePalette());
  if (from->onViewLayer)
    sprite->PutOnViewLayer();
  else
    sprite->PutOnScreen();
}

// Refreshes once for all five fields, where the single setters refresh at each call. The country
// comes first here, but the type comes first in the key.
void UnitSprite::SetKey(int32_t country, int32_t type, int32_t action, int32_t direction, int32_t level) {
  key = {type, country, action, direction, level};
  Refresh();
}

void UnitSprite::SetType(int32_t type) {
  key.type = type;
  Refresh();
}

void UnitSprite::SetCountry(int32_t country) {
  key.country = country;
  Refresh();
}

void UnitSprite::SetAction(int32_t action) {
  key.action = action;
  Refresh();
}

void UnitSprite::SetDirection(int32_t direction) {
  key.direction = direction;
  Refresh();
}

void UnitSprite::SetLevel(int32_t level) {
  key.level = level;
  Refresh();
}

namespace {

// The 50-pixel cell a wide figure counts as: {sx, sy, height}.
struct Cell {
  int64_t sx, sy;
  // Height before zooming, and the zoom as a right shift: at zoom 1 the cell is 25 pixels wide.
  int32_t n, z;
  bool Contains(int64_t x, int64_t y) const { return x >= sx && x < sx + (50 >> z) && y >= sy && y < sy + (n >> z); }
};

// A sprite file may give any origin: the arithmetic must not overflow, and a point that far
// off the map is only kept far off.
int32_t FarOff(int64_t v) {
  constexpr int64_t kFar = int64_t{1} << 30;
  return static_cast<int32_t>(std::clamp(v, -kFar, kFar));
}

// Scales the picture's origin down to the cell, keeping its relative place: with width 200 and
// offset 100, 100 * 5000 / 200 / 100 = 25, still the middle. Heights up to 50 stay as they are,
// and an empty picture gets offset 0 rather than a division by zero.
Cell WideCell(const Sprite& s) {
  const int32_t w = s.GetWidth();
  const int32_t h = s.GetHeight();
  const int32_t n = std::clamp(h, 1, 50);
  const int64_t ox = w > 0 ? (int64_t{s.imageOffsetX} * 5000 / w) / 100 : 0;
  const int64_t oy = h > 0 ? (int64_t{s.imageOffsetY} * n * 100 / h) / 100 : 0;
  const Point p = MapPointToScreen(FarOff(int64_t{s.mapX} - ox), FarOff(int64_t{s.mapY} - oy));
  return {p.x, p.y, n, GetSpriteMapZoom()};
}

}  // namespace

// A wide figure answers only within its cell, whatever its picture shows beyond it.
bool UnitSprite::HitTest(int32_t x, int32_t y) {
  if (sprite->GetWidth() <= 50) return sprite->HitTest(x, y);
  return WideCell(*sprite).Contains(x, y);
}

// Touching edges count as overlap. A wide figure must pass both the cell test and the sprite's
// own. Expects x1 <= x2 and y1 <= y2.
bool UnitSprite::HitTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (sprite->GetWidth() <= 50) return sprite->HitTestRect(x1, y1, x2, y2);
  const Cell c = WideCell(*sprite);
  if (x1 > c.sx + (50 >> c.z) || x2 < c.sx || c.sy + (c.n >> c.z) < y1 || y2 < c.sy) return false;
  return sprite->HitTestRect(x1, y1, x2, y2);
}

// Subtracting y2 from y1 makes up positive, and s counts eighths of pi from east, anticlockwise. A
// target 10 right and 10 up gives s = 2 and code 1, northeast. Equal points give 2. The x
// difference is not wrapped at the map's seam.
int32_t GetDirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double a = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x2 - x1));
  if (a < 0) a += 2 * M_PI;
  const double s = a * 8 / M_PI;
  if (s < 1 || s > 15) return 2;
  if (s <= 3) return 1;
  if (s <= 5) return 0;
  if (s <= 7) return 7;
  if (s <= 9) return 6;
  if (s <= 11) return 5;
  if (s <= 13) return 4;
  return 3;
}

ProvinceUnitMarker::ProvinceUnitMarker(uint32_t provinceId, int32_t markerLifetime)
    : province(provinceId), lifetime(markerLifetime) {}

int ProvinceUnitMarker::HandleEvent(CKQEvent* event) {
  if (IsFrontEndActive()) return kCloseMe;
  return UnitSprite::HandleEvent(event);
}

int ProvinceUnitMarker::Draw(uint32_t mode) {
  const Province* p = GetProvince(province);
  // Shaded while the province exists but is not visible.
  sprite->shade = p && !p->visible ? 1 : 0;
  if (!TheMap || !TheMap->IsProvinceOnScreen(static_cast<int32_t>(province))) return 0;
  if ((TheMap->GetDrawFlags() & 0x1) != 0 || IsActive()) UnitSprite::Draw(mode);
  return 0;
}

int UnitDeathMarker::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_TICK_ANIMATIONS) {
    ticksCounted += EventField32(event, kTickCountOffset);
    // With a lifetime of 100, 25 ticks give 25 * 32 / 100 = 8, so the value falls from 32 to 24.
    // The product is 64-bit so that large tick counts do not overflow; a lifetime of zero or less
    // counts as fully faded.
    const int32_t faded = lifetime > 0 ? static_cast<int32_t>(static_cast<int64_t>(ticksCounted) * 32 / lifetime) : 32;
    const int32_t translucency = std::clamp(32 - faded, 0, 32);
    if (translucency != sprite->translucency) MarkChanged();
    sprite->translucency = translucency;
    if (ticksCounted >= lifetime) return kCloseMe;
  }
  return ProvinceUnitMarker::HandleEvent(event);
}

int UnitDeathMarker::Draw(uint32_t mode) {
  const Province* p = GetProvince(province);
  // Unlike the base marker, which is drawn shaded there, this one is not drawn at all in an unseen
  // province.
  if (!p || !p->visible) return 0;
  sprite->shade = 0;
  if (!TheMap || !TheMap->IsProvinceOnScreen(static_cast<int32_t>(province))) return 0;
  if ((TheMap->GetDrawFlags() & 0x1) != 0 || IsActive()) UnitSprite::Draw(mode);
  return 0;
}

void LeaveDeathMarker(const UnitSprite& figure, uint32_t provinceId) {
  auto* marker = new UnitDeathMarker(provinceId, kDeathMarkerLifetime);
  const SpriteKey& k = figure.GetKey();
  marker->SetKey(k.country, k.type, k.action, k.direction, k.level);
  const Point at = figure.GetPosition();
  marker->SetPosition(at.x, at.y);
  Sprite* s = marker->GetSprite();
  // Must follow SetKey, because ApplyFrameSet sets ticksPerFrame to the set's own speed.
  s->tickCounter = 0;
  s->ticksPerFrame = 0;
  s->finished = false;
  // Once inserted, the marker lives on until its lifetime runs out or the front end opens; without
  // a matching set or a list it is deleted here.
  if (marker->FindFrameSet() && AnimationList) {
    AnimationList->Insert(marker, kDeathMarkerPriority, 0);
    return;
  }
  delete marker;
}
