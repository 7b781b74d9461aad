#pragma once
// A control area: a connected piece of land held by one country, of one sea region or of
// the lakes. Built when a game starts and kept up to date by every change of controller;
// distinct from the named geographic areas.
#include <cstdint>

#include "core/GameDate.h"
#include "core/List.h"

class Area;
class AreaGroup;
class Convoy;
class Country;
class CountryArea;
class LakeArea;
class Province;
class SeaArea;

// One neighbouring area and the number of (province, usable neighbour) pairs towards it.
struct AreaLink {
  Area* area = nullptr;
  int32_t count = 0;
};

// Aligned so that the province list's head and version share the first line with the vptr
// and the kept controller.
class alignas(64) Area {
 public:
  static constexpr uint32_t kCountryKind = 0;
  static constexpr uint32_t kLakeKind = 1;
  static constexpr uint32_t kSeaKind = 2;

  Area() : Area(kCountryKind) {}
  explicit Area(uint32_t areaKind);
  virtual ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  virtual CountryArea* AsCountryArea() { return nullptr; }
  virtual SeaArea* AsSeaArea() { return nullptr; }
  virtual LakeArea* AsLakeArea() { return nullptr; }
  // Appends unless listed already.
  virtual void AddProvince(Province* province);
  // Removes it and recomputes the hub; false when it was not listed.
  virtual bool RemoveProvince(Province* province);

  // The controller of the first province; none for an empty area.
  Country* GetController() const;
  // Adds delta to the link towards the other area; a link lives while its count is above 0.
  void AdjustLink(Area* other, int32_t delta);
  AreaLink* FindLink(const Area* other) const;
  // 0 without a link.
  int32_t GetLinkCount(const Area* other) const;
  // Empties the links, then counts them again from the provinces' usable neighbours.
  void BuildLinks();
  void FreeLinks();
  // The best port, else the first province.
  void UpdateHub();
  bool BordersAreaControlledBy(const Country* country) const;
  bool BordersWarEnemy() const;
  bool IsCapitalArea() const;
  bool IsLandlocked() const;
  // Every ocean province next to a coastal province of the area, once each.
  void CollectSeaNeighbours(List<Province*>& out) const;
  int32_t FindNearestProvinceWithPort(const Country* country, uint32_t provinceId) const;
  Province* GetFirstProvince() const;

  List<Province*> provinces;       // in the order they joined

 private:
  // GetController's last answer, on the line of the list it reads: good while the list (its
  // changes, counted in the low half of its version) and the border epoch (which every change
  // of a land province's controller moves) are as they were. Kept for country areas only
  // (epoch 0: none).
  mutable Country* controllerKept = nullptr;
  mutable uint32_t controllerEpoch = 0;
  mutable uint32_t controllerVersion = 0;

 public:
  List<AreaLink*> links;           // owned
  uint32_t kind = kCountryKind;
  uint8_t mark = 0;  // scratch flag of the searches
  int32_t hub = 0;
  // The area's place among the living areas (from 0), taken again by a later area once it is
  // gone, and its number in the order the areas were made (never 0), which a later area in the
  // same place does not share: what is kept beside the areas by place knows a new one by it.
  uint32_t GetId() const { return id; }
  uint32_t GetSerial() const { return serial; }

 private:
  // IsLandlocked's last answer and the province list and map it was found for.
  mutable uint64_t landlockedVersion = 0;
  mutable uint32_t landlockedEpoch = 0;
  mutable bool landlocked = false;
  // BordersWarEnemy's last answer and what it was made of: the own controller, the links'
  // changes (the low half of their version), the border epoch, the areas' own count of
  // finished changes and the war epoch (0: none kept).
  mutable const Country* warOwner = nullptr;
  mutable uint32_t warLinksVersion = 0;
  mutable uint32_t warBorderEpoch = 0;
  mutable uint32_t warAreaChanges = 0;
  mutable uint32_t warEpoch = 0;
  mutable bool bordersWar = false;
  uint32_t id = 0;
  uint32_t serial = 0;
};

// The hub score of a province: ports outrank every province without one.
int32_t GetHubScore(const Province& province);

class CountryArea : public Area {
 public:
  CountryArea() : Area(kCountryKind) {}
  CountryArea* AsCountryArea() override { return this; }
  // Divisions of all units in the area's provinces, counted once per game hour.
  float GetDivisionCount();

  float division_count = 0.0f;
  GameDate division_count_date;
  bool division_count_valid = false;
  AreaGroup* group = nullptr;
};

class SeaArea : public Area {
 public:
  SeaArea() : Area(kSeaKind) {}
  SeaArea* AsSeaArea() override { return this; }
};

class LakeArea : public Area {
 public:
  LakeArea() : Area(kLakeKind) {}
  LakeArea* AsLakeArea() override { return this; }
};

// Every sea and lake area of the running game; owned.
extern List<SeaArea*> SeaAreaList;
extern List<LakeArea*> LakeAreaList;

// True from BuildControlAreas to DestroyControlAreas.
bool ControlAreasBuilt();
void BuildControlAreas();
void DestroyControlAreas();
// After a province's controller field changed.
void OnProvinceControllerChanged(Province* province, Country* newController, Country* oldController);

// A country's tracked objects are its country areas.
inline CountryArea* TrackedArea(const void* object) { return static_cast<CountryArea*>(const_cast<void*>(object)); }
