#pragma once
// What the computer opponent keeps of each province and each control area, beside the records:
// by province id and by area place, so that a walk reads it as cheaply as a field of the record.
// What one country's agents write there another's read, so one table serves them all: a front
// takes a province over from another country's front, a nuclear strike plan leaves a province
// alone while any country's plan has claimed it, a King takes over provinces whose agent in
// charge is another country's, the garrison and the lenders count divisions into an ally's area
// and the invasion weighs the lack of the area its armies stand in, an ally's too. Only the
// garrison's weighing of provinces is its own country's (KingMapMemory).
#include <cstdint>
#include <deque>
#include <vector>

#include "world/Area.h"
#include "world/Province.h"

class AIObject;

struct AIProvinceMemory {
  AIObject* front = nullptr;             // the land front holding it; not owned
  AIObject* responsibleAgent = nullptr;  // the agent in charge; not owned
  // The one nuclear strike plan that claimed the province as its target; not owned.
  AIObject* nukeReservation = nullptr;
};

struct AIAreaMemory {
  // The garrison planner's last survey: divisions missing (negative: surplus), wanted, held.
  int32_t garrisonLack = 0;
  int32_t garrisonNeed = 0;
  int32_t garrisonDivisions = 0;
  uint32_t serial = 0;  // the area it was kept for (Area::GetSerial)
};

class AIMapMemory {
 public:
  // Emptied with the array of province records, as the records are; a province outside it
  // (none in a game) shares one slot.
  static AIProvinceMemory& Of(const Province* province) {
    if (provinceEpoch != Province::GetArrayEpoch()) Renew();
    const uint32_t id = province->GetId();
    return id < provinces.size() ? provinces[id] : outside;
  }
  static AIProvinceMemory& Of(const Province& province) { return Of(&province); }
  // Empty for an area new in its place, as a new area is.
  static AIAreaMemory& Of(const Area* area) {
    const uint32_t id = area->GetId();
    if (id >= areas.size()) areas.resize(id + 1);  // a deque: the slots given out stay where they are
    AIAreaMemory& m = areas[id];
    if (m.serial != area->GetSerial()) m = AIAreaMemory{0, 0, 0, area->GetSerial()};
    return m;
  }
  static AIAreaMemory& Of(const Area& area) { return Of(&area); }

 private:
  static void Renew();

  static inline std::vector<AIProvinceMemory> provinces;
  static inline uint32_t provinceEpoch = 0;
  static inline AIProvinceMemory outside;
  static inline std::deque<AIAreaMemory> areas;
};

// The garrison's last word on a province of its country: its need, why it matters in bits of
// the planner's flags, the divisions of its own idle armies there. A pass reads only what it
// wrote itself.
struct AIGarrisonMemory {
  float garrisonNeed = 0.0f;
  uint32_t garrisonFlags = 0;
  int32_t garrisonDivisions = 0;
};

// What one King's agents alone keep of each province, by province id; emptied with the array
// of records as the shared table is.
class KingMapMemory {
 public:
  AIGarrisonMemory& Of(const Province* province) {
    if (epoch != Province::GetArrayEpoch()) Renew();
    const uint32_t id = province->GetId();
    return id < garrison.size() ? garrison[id] : outside;
  }
  AIGarrisonMemory& Of(const Province& province) { return Of(&province); }

 private:
  void Renew();

  std::vector<AIGarrisonMemory> garrison;
  uint32_t epoch = 0;
  AIGarrisonMemory outside;
};
