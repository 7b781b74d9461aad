#pragma once
// The leader server (2, 5): on the authority it replaces lost leaders, makes random ones and
// finds a unit, or orders one, for a leader who arrives.
#include <cstdint>

#include "core/Identity.h"
#include "events/EventTypes.h"

class CKQEvent;
class Leader;

inline constexpr uint32_t kLeaderServerId = 5;
// The computer opponent's notice that a leader took a unit.
inline constexpr uint32_t kLeaderArrivedNotice = 35;

class LeaderServer : public FixedIdObject {
 public:
  LeaderServer() { SetId(TypedId(2, kLeaderServerId)); }
  // Always 0; nothing happens off the authority or for a sender who may not ask.
  int HandleEvent(CKQEvent* event) override;
};

// A new leader of the country with a random surname and a new id; category -1 takes the
// unit's kind. None without such a country. The other players learn of him by an event.
Leader* CreateRandomLeader(uint32_t countryIndex, const TypedId& unit, int32_t category);
// The largest unit of the leader's kind in his country; without one a unit is ordered for
// him and its new id returned. The null id when nothing can be found or ordered.
TypedId ChooseUnitForLeader(Leader* leader);
// Where a leader at the province appears: it, an own neighbour, an own province of its
// area, the nearest own province (the map wraps east-west), else the supply capital.
uint32_t FindLeaderProvince(const Leader* leader, uint32_t province);
