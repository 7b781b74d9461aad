#pragma once
// The animated figure of a unit, a port or a marker: a sprite chosen by a five-part key
// (type, country, action, direction, level) from the frame sets of the sprite set files
// gfx\map\units\*.spr, each file one definition block with its key in its name.
#include <cstdint>

#include "engine/UIElement.h"
#include "world/Sprite.h"

class CKQEvent;
class UnitSprite;
struct SpriteKey;
void AddFrameSet(const SpriteKey& key, UnitSprite* set);

// Parts of the key that name nothing.
inline constexpr int32_t kSpriteTypeNone = 31;
inline constexpr int32_t kSpriteActionNone = 4;
inline constexpr int32_t kSpriteDirectionNone = 10;
inline constexpr uint32_t kFrameSetBuckets = 1023;

enum SpriteAction : int32_t { kActionStand = 0, kActionWalk = 1, kActionFire = 2, kActionDie = 3 };

struct SpriteKey {
  int32_t type = kSpriteTypeNone;
  int32_t country = 0;
  int32_t action = kSpriteActionNone;
  int32_t direction = kSpriteDirectionNone;
  int32_t level = 1;
  bool operator==(const SpriteKey&) const = default;
};

class UnitSprite : public UIElement {
 public:
  UnitSprite();
  ~UnitSprite() override;
  UnitSprite(const UnitSprite&) = delete;
  UnitSprite& operator=(const UnitSprite&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t mode) override;
  virtual bool HitTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  bool HitTest(int32_t sx, int32_t sy);

  void SetKey(int32_t country, int32_t type, int32_t action, int32_t direction, int32_t level);
  void SetType(int32_t type);
  void SetCountry(int32_t country);
  void SetAction(int32_t action);
  void SetDirection(int32_t direction);
  void SetLevel(int32_t level);
  const SpriteKey& GetKey() const { return key; }
  // The frame set of the current key, or none.
  UnitSprite* FindFrameSet() const;

  void SetPosition(int32_t x, int32_t y) { sprite->SetPosition(x, y); }
  Point GetPosition() const { return sprite->GetPosition(); }
  Sprite* GetSprite() const { return sprite; }

  static int32_t GetLiveCount();

 protected:
  // Copies the frame set's picture, frames, hot spot, speed, palette and layer; none: nothing.
  void ApplyFrameSet(const UnitSprite* set);
  void Refresh() { ApplyFrameSet(FindFrameSet()); }

  Sprite* sprite;  // owned
  SpriteKey key;

  friend void LoadUnitSpriteSets();
  friend void AddFrameSet(const SpriteKey& key, UnitSprite* set);
};

// A figure tied to a province: drawn only while the province is on the map and the map
// shows units; deleted while the front end is shown.
class ProvinceUnitMarker : public UnitSprite {
 public:
  ProvinceUnitMarker(uint32_t provinceId, int32_t lifetime);
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t mode) override;
  virtual bool IsActive() const { return false; }

  uint32_t province;
  int32_t lifetime;
  int32_t ticksCounted = 0;
};

// The figure a deleted unit leaves behind for a while, fading out.
class UnitDeathMarker : public ProvinceUnitMarker {
 public:
  using ProvinceUnitMarker::ProvinceUnitMarker;
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t mode) override;
};

inline constexpr int32_t kDeathMarkerLifetime = 180;
inline constexpr int32_t kDeathMarkerPriority = 401;

// Makes the death marker of a figure and puts it into the animation list; none when no frame
// set shows that key (or there is no list).
void LeaveDeathMarker(const UnitSprite& figure, uint32_t provinceId);

// Key parts by name, compared without regard to case; the "none" code when not found.
int32_t FindSpriteType(const char* name, size_t length);
int32_t FindSpriteAction(const char* name, size_t length);
int32_t FindSpriteDirection(const char* name, size_t length);
// The key written in a set file's name ("c-", "t-", "a-", "d-", "l-" parts in any order).
SpriteKey ParseSpriteSetName(const char* fileName);
uint32_t HashSpriteKey(const SpriteKey& key);

// Reads every sprite set file into the table, files in name order so that of two with the
// same key the later name wins. No file: the critical-error prompt, and an empty table.
void LoadUnitSpriteSets();
void FreeUnitSpriteSets();
bool AreUnitSpriteSetsLoaded();
// Start-up owes the sets instead of reading them: they are read when a game starts, or at the
// first figure looking for one, with the cosmetic draws they would have taken when owed.
void OweUnitSpriteSets();
void EnsureUnitSpriteSets();
bool AreUnitSpriteSetsOwed();
// Adds a frame set under a key (the loader's step; tests build tables with it). Owned.
void AddFrameSet(const SpriteKey& key, UnitSprite* set);

// Compass code 0..7 of a figure moving from the first map point to the second.
int32_t GetDirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
