#pragma once
// A province record of the map. Its identity part is (4, province id); event delivery finds
// it through the province array, not through a registry.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"

class Country;
class Unit;

// Terrain code of a record that is no real province: it cannot be selected.
inline constexpr int32_t TERRAIN_NONE = 10;

// What holds a list of units: a province's land area or its port.
struct UnitHolder {
  List<Unit*> units;
};

class Province : public IdentifiedObject {
 public:
  ~Province() override;

  uint32_t GetId() const { return typedId.id; }

  // Makes the country the controller: the province moves between the two controllers'
  // lists of controlled provinces and the change is dated today. The flag tells a
  // conquest from a handing back.
  void SetController(Country* country, uint8_t flag);
  // Makes the country the owner; an old owner that held the province hands control over.
  void ChangeOwner(Country* country, uint8_t flag);

  // The port, created on first use; none until then.
  UnitHolder* GetPort() const { return port; }
  UnitHolder* CreatePort();
  UnitHolder* GetUnitHolder() { return &units; }

  bool IsAdjacent(uint32_t other) const { return adjacent.Contains(other); }
  // 1 when the country draws supplies here (it or an ally controls the province), else 0.
  int FindSupplySource(const Country* country) const;

  Country* owner = nullptr;
  Country* controller = nullptr;
  GameDate controlDate;  // the last change of control
  List<uint32_t> adjacent;
  uint8_t hidden = 0;   // not part of the playable map: not drawn, not picked
  int32_t terrain = 0;  // 8 ocean and 9 river or lake are sea
  // The bounding box in map pixels; x2 may pass 29951 for a box across the seam.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

 private:
  UnitHolder units;
  UnitHolder* port = nullptr;
};

// Province lists (paths, province sets) compare the provinces' ids, not their addresses;
// the type of the identity is not compared. Neither operand may be null. A list of provinces
// is declared where this header is seen.
template <>
struct ListEqual<Province*> {
  static bool IsEqual(const Province* a, const Province* b);
};

// The records of all provinces, indexed by province id; none before the map exists.
extern Province* ProvinceArray;
extern uint32_t ProvinceArraySize;

// Makes the array with records for ids 0 .. size - 1, each carrying its (4, id) identity.
void CreateProvinceArray(uint32_t size);
void DestroyProvinceArray();

// The record of a province id; none when there is no array or the id lies outside it.
Province* GetProvince(uint32_t id);
