#pragma once
// A building site on the map: an animated figure with a bar below it that fills from the
// day the site was made to the day it expires, and a tooltip with the months still to go.
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CKQEvent;
class ProgressBarSprite;
class ScriptBlockNode;
class ScriptReader;
class UnitSprite;

class Construction : public NamedObject, public RegisteredObject {
 public:
  // A new site of the country, started today, with a new id.
  Construction(int32_t action, uint32_t flags, const GameDate& end, uint32_t province, uint32_t country,
               int32_t level, uint8_t success);
  // An empty site for Load. Its figure and bar are made when first needed: a saved game's
  // sites are read long before any is drawn, and a game read only to be checked never draws.
  Construction();
  ~Construction() override;
  Construction(const Construction&) = delete;
  Construction& operator=(const Construction&) = delete;

  // The loop tick refreshes the bar's progress; every event then animates the figure.
  int HandleEvent(CKQEvent* event) override;
  // The block after its opening brace through the closing one. An unknown key, or a province
  // outside the map, is the reader's fatal error. Posts the site's expiry. 0; -1 when the
  // input ends inside the block.
  int Load(ScriptReader& reader) override;
  // id, action, province, flags, startdate, enddate, x, y, tag; the caller holds it.
  ScriptBlockNode* Save() const;
  // The months still to go while the bar or the figure is hit before the end; else empty.
  std::string GetTooltip(int32_t x, int32_t y) const;

  // Figure at the point, bar half the figure's height below it.
  void SetPosition(int32_t x, int32_t y);
  bool HitTest(int32_t x, int32_t y) const;
  // Figure, then bar, while the map's layers include the site's.
  void Draw();
  // The share of the time gone, 0..100 (100 for a site that ends when it starts).
  int32_t GetProgress(const GameDate& now) const;
  // Posts _CKQEVT_EXPIRE_CONSTRUCTION_ to the province, dated at the end, on this machine.
  void PostExpiry();

  // The figure and the bar, made on first use.
  UnitSprite& Figure() const;
  ProgressBarSprite& Bar() const;

  // The sites in existence. While there are none, no province has a site to step, and the
  // map's frame tick need not look at the provinces' lists at all.
  static uint32_t GetLiveCount() { return liveCount; }

  uint8_t success = 0;       // read from a saved block only
  uint32_t flags = 0;        // map layer bits
  int32_t lastPercent = -1;  // the progress shown last
  GameDate startdate;
  GameDate enddate;
  uint32_t country = 0;
  uint32_t province = 0;

 private:
  void MakeParts() const;

  mutable UnitSprite* figure_ = nullptr;      // owned
  mutable ProgressBarSprite* bar_ = nullptr;  // owned; 44 x 7, border 2
  // Until the figure is made: the action read for it and the map point.
  bool actionPending_ = false;
  int32_t pendingAction_ = 0;
  int32_t x_ = 0, y_ = 0;
  static inline uint32_t liveCount = 0;
};

// A province's building sites (owned by the province).
class ConstructionList : public List<Construction*> {
 public:
  // A new site at the map point, appended, its expiry posted; province is the one whose list
  // this is.
  Construction* Add(int32_t action, int32_t x, int32_t y, uint32_t flags, const GameDate& end, uint32_t province,
                    uint32_t country, int32_t level, uint8_t success);
  void DrawAll();
  void ForwardEvent(CKQEvent* event);
  // The first site hit; none.
  Construction* HitTest(int32_t x, int32_t y) const;
  // Takes the site out and deletes it; false when it is not in the list.
  bool RemoveAndDelete(const Construction* site);
  void DeleteAll();
};
