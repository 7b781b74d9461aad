#pragma once
// What a country's border statistics were last counted from: the provinces' border changes
// (owners, control areas, ports, naval and air bases, the map's graph), the country's own and
// core province lists and the capital it supplies from. The hour counts them again only when
// one of these has moved on since, which leaves them as counting them every hour would.
#include <cstdint>

class Country;

class BorderStatisticsStamp {
 public:
  bool IsCurrent(const Country& country) const;
  void Take(const Country& country);

 private:
  struct Inputs {
    uint32_t borderEpoch = 0;
    uint64_t ownedVersion = 0;
    uint64_t nationalVersion = 0;
    uint32_t supplyCapital = 0;
    bool operator==(const Inputs&) const = default;
  };
  static Inputs Of(const Country& country);

  Inputs taken_;
  bool valid_ = false;
};
