#pragma once
// The marker sprites of one province: the weather, the buildings, the stars, the beach,
// the national circle and the supply marker. Their pictures are shared by name.
#include <cstdint>
#include <string>
#include <vector>

#include "world/Sprite.h"

// Bits of ProvinceMarkers::drawn: the markers the last drawing showed.
enum MarkerBit : uint32_t {
  kMarkBeach = 1u << 0,
  kMarkCircle = 1u << 1,
  kMarkCity = 1u << 2,
  kMarkVictoryPoint = 1u << 3,
  kMarkHarbour = 1u << 4,
  kMarkCoastalFort = 1u << 5,
  kMarkFort = 1u << 6,
  kMarkSupply = 1u << 7,
  kMarkResources = 1u << 8,
  kMarkAirfield = 1u << 9,
  kMarkRocket = 1u << 10,
  kMarkReactor = 1u << 11,
  kMarkAntiAir = 1u << 12,
  kMarkRadar = 1u << 13,
  kMarkRain = 1u << 14,
  kMarkSnow = 1u << 15,
  kMarkStorm = 1u << 16,
  kMarkBlizzard = 1u << 17,
};

struct ProvinceMarkers {
  ProvinceMarkers();

  Sprite storm, blizzard, rain, snow;
  Sprite city, harbour, airfield, coastalFort, fort, victoryPoint, antiAir, industry, reactor, radar, rocket;
  Sprite circle, beach, supply;
  uint32_t drawn = 0;
};

// The map's load owes every map province its marker set, made when the province is first drawn
// or hit; a set made then looks and draws as one made at the load (province 1's is made at once).
void OweProvinceMarkers();
// Lets go of the placeholder picture held while sets are owed (with the province array).
void ReleaseMarkerPlaceholder();
// The pictures the map's load reads for the owed sets: the placeholder, then province 1's set,
// in the order they are loaded.
std::vector<std::string> MarkerPictures();

// The shared resource icon of the local player: frames 0 oil, 1 metal, 2 rare materials,
// 5 energy, 6 industry.
inline constexpr const char* kResourceIconBitmap = "gfx\\map\\resources.bmp";
inline constexpr int32_t kResourceIconFrames = 7;
