// A province's map colour and its markers over the coloured map.
#include <string>
#include <vector>

#include "country/Country.h"
#include "engine/Palette.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"

namespace {

// Keeps a province's colour index and level, and draws its marker sprites at the province's fixed
// map points. GetMarkers builds the sprite set on first use. OweProvinceMarkers builds province
// 1's set at once and only advances the cosmetic generator for the others, so a set built later
// must leave that generator as it found it. DrawMarkers starts the drawn bits afresh, while Draw
// replaces just the weather bits among them. ReleaseMarkerPlaceholder ends the owing and forgets
// the marks still left.
constexpr uint32_t kFogged = 32;
constexpr int32_t kWeatherFrames = 19;
constexpr int32_t kWeatherTicks = 5;

// Draw flags of the map tested here.
constexpr uint32_t kShowBuildings = 0x1;
constexpr uint32_t kShowBeaches = 0x2;
constexpr uint32_t kShowSupply = 0x200;
constexpr uint32_t kShowResources = 0x800;
constexpr uint32_t kShowCircle = 0x1000;
constexpr uint32_t kShowWeather = 0x80000;

// Levels stay within 0..31: 40 becomes 31 and -3 becomes 0.
int32_t ClampLevel(int32_t v) { return v < 0 ? 0 : (v > 31 ? 31 : v); }

void Setup(Sprite& sprite, const char* bitmap, const char* palette, int32_t frames) {
  sprite.SetImage(bitmap);
  sprite.SetFrameCount(frames);
  sprite.SetFrame(0);
  if (palette) sprite.SetImagePalette(GetPalette(palette));
}

void SetupWeather(Sprite& sprite, const char* bitmap) {
  Setup(sprite, bitmap, nullptr, kWeatherFrames);
  sprite.ticksPerFrame = kWeatherTicks;
}

// Held while markers are owed: every sprite starts on the placeholder picture before it takes
// its own, so the picture is read once rather than once per set.
Drawable* g_markerPlaceholder = nullptr;
// The sets the map's load owes, by province id, and the array they belong to.
std::vector<uint8_t> g_owedMarkers;
// Compared with the current array before a mark is used, so marks made for an earlier array are
// not applied to a new one.
const Province* g_owedArray = nullptr;

// Takes the owed mark off a province; false when it had none.
bool TakeOwedMark(const Province* p) {
  if (!ProvinceArray || g_owedArray != ProvinceArray) return false;
  // The subtraction below gives an id only for a pointer inside the array; a province object held
  // elsewhere has no mark.
  if (p < ProvinceArray || p >= ProvinceArray + ProvinceArraySize) return false;
  const auto id = static_cast<size_t>(p - ProvinceArray);
  if (id >= g_owedMarkers.size() || !g_owedMarkers[id]) return false;
  // Cleared on taking, so the owed path runs once for each province.
  g_owedMarkers[id] = 0;
  return true;
}

// A slot can be null, hold the shared empty improvement or hold one of kind 0; none of these
// counts as a building.
bool OwnBuilding(const ProvinceImprovement* slot) { return slot && slot != ProvinceImprovement::GetEmpty() && slot->GetKind() != 0; }

}  // namespace

namespace {

struct MarkerPicture {
  // A pointer to member lets one loop fill the sprites of whichever set is being built.
  Sprite ProvinceMarkers::*sprite;
  const char* bitmap;
  const char* palette;  // null: the picture's own colours
  int32_t frames;
  bool weather;
};

constexpr const char* kBuildings = "buildings_palette.bmp";
// In the order a set loads them.
const MarkerPicture kMarkerPictures[] = {
    {&ProvinceMarkers::storm, "gfx\\map\\storm.bmp", nullptr, kWeatherFrames, true},
    {&ProvinceMarkers::blizzard, "gfx\\map\\blizzard.bmp", nullptr, kWeatherFrames, true},
    {&ProvinceMarkers::rain, "gfx\\map\\rain.bmp", nullptr, kWeatherFrames, true},
    {&ProvinceMarkers::snow, "gfx\\map\\snow.bmp", nullptr, kWeatherFrames, true},
    {&ProvinceMarkers::city, "gfx\\map\\city.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::harbour, "gfx\\map\\harbour.bmp", kBuildings, 4, false},
    {&ProvinceMarkers::airfield, "gfx\\map\\airfield.bmp", kBuildings, 2, false},
    {&ProvinceMarkers::coastalFort, "gfx\\map\\coastal_fortification.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::fort, "gfx\\map\\fortification.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::victoryPoint, "gfx\\map\\victory_point.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::antiAir, "gfx\\map\\antiair.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::industry, "gfx\\map\\industry.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::reactor, "gfx\\map\\nuke.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::radar, "gfx\\map\\radar.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::rocket, "gfx\\map\\rocket.bmp", kBuildings, 1, false},
    {&ProvinceMarkers::circle, "gfx\\interface\\map_circle.bmp", "map_circle_palette.bmp", 1, false},
    {&ProvinceMarkers::beach, "gfx\\map\\beach.bmp", "beach_palette.bmp", 48, false},
    {&ProvinceMarkers::supply, "gfx\\interface\\map_supply.bmp", "production_palette.bmp", 1, false},
};

}  // namespace

// Building a set can draw from the cosmetic generator, which is why GetMarkers and
// OweProvinceMarkers save or compare its state around this constructor.
ProvinceMarkers::ProvinceMarkers() {
  for (const MarkerPicture& picture : kMarkerPictures) {
    if (picture.weather)
      SetupWeather(this->*picture.sprite, picture.bitmap);
    else
      Setup(this->*picture.sprite, picture.bitmap, picture.palette, picture.frames);
  }
}

// Built from the same table the constructor uses, with the placeholder picture first, so a picture
// added to the table appears here as well.
std::vector<std::string> MarkerPictures() {
  std::vector<std::string> names{kDummyImagePath};
  for (const MarkerPicture& picture : kMarkerPictures) names.emplace_back(picture.bitmap);
  return names;
}

void Province::SetColour(uint32_t index) {
  // Index 5 is stored as 5 when visible. When not visible, the low byte becomes 5 | 32 = 37 and
  // the higher bits of the old colour stay.
  colour = visible ? (index & 31) : ((colour & ~0xFFu) | ((index | kFogged) & 0xFF));
}

void Province::SetColourLevel(int32_t level) { colour_level = ClampLevel(level); }

void Province::AddColourLevel(int32_t delta) { colour_level = ClampLevel(colour_level + delta); }

void Province::SetVisible(uint8_t flag) {
  visible = flag;
  // Hiding adds the fog bit and showing keeps only the low five bits, so 5 becomes 37 and then 5
  // again.
  colour = flag ? (colour & 31) : (colour | kFogged);
}

ProvinceMarkers* Province::GetMarkers() {
  if (markers) return markers;
  // With no mark owed, the set is built in the plain way and its draws count as new ones.
  if (!TakeOwedMark(this)) {
    markers = new ProvinceMarkers;
    return markers;
  }
  // The set the map's load owed: its cosmetic draws were taken then, and its weather runs
  // in step with the set of province 1, made at the load.
  platform::RandomGenerator& cosmetic = platform::CosmeticRandom();
  // The load already advanced the generator for this set. Putting the state back after the build
  // keeps those draws from being taken twice, so the time of a province's first drawing does not
  // shift later cosmetic draws.
  const uint32_t state = cosmetic.State();
  markers = new ProvinceMarkers;
  cosmetic.Seed(state);
  const Province* first = GetProvince(1);
  // If province 1 has no set, the new sprites keep the phase they were built with.
  if (const ProvinceMarkers* phase = first ? first->markers : nullptr) {
    Sprite* own[4] = {&markers->storm, &markers->blizzard, &markers->rain, &markers->snow};
    const Sprite* from[4] = {&phase->storm, &phase->blizzard, &phase->rain, &phase->snow};
    for (int i = 0; i < 4; ++i) {
      // Frame, tick counter and finished flag are copied together, since a frame without its
      // counter would change at a different tick from province 1's.
      own[i]->SetFrame(from[i]->currentFrame);
      own[i]->tickCounter = from[i]->tickCounter;
      own[i]->finished = from[i]->finished;
    }
  }
  return markers;
}

void OweProvinceMarkers() {
  // The size test makes every id below kMapProvinceCount a valid index, and province 1 must exist
  // to be measured.
  if (!ProvinceArray || ProvinceArraySize < kMapProvinceCount || kMapProvinceCount < 2) return;
  if (!g_markerPlaceholder) g_markerPlaceholder = new Drawable(kDummyImagePath);
  // Province 1's set is made now: it counts the draws a set takes and keeps the weather's phase.
  platform::RandomGenerator& cosmetic = platform::CosmeticRandom();
  const uint32_t before = cosmetic.State();
  ProvinceArray[1].GetMarkers();
  const uint32_t after = cosmetic.State();
  // A second generator starts from the state before the build and steps until it reaches the state
  // after it; the steps are the draws one set takes. The limit of 4096 ends the loop if that state
  // is not met.
  platform::RandomGenerator count(before);
  uint32_t draws = 0;
  while (count.State() != after && draws < 4096) {
    count.Next();
    ++draws;
  }
  // Right after the array is made no other province has its set yet.
  g_owedArray = ProvinceArray;
  g_owedMarkers.assign(ProvinceArraySize, 0);
  for (uint32_t id = 2; id < kMapProvinceCount; ++id) {
    g_owedMarkers[id] = 1;
    // Takes the draws this province's set would have taken. If province 1 took 8, each owed id
    // moves the generator on by 8.
    for (uint32_t i = 0; i < draws; ++i) cosmetic.Next();
  }
}

// Once the array pointer is null, TakeOwedMark answers false, and sets not yet made are built in
// the plain way with fresh draws.
void ReleaseMarkerPlaceholder() {
  delete g_markerPlaceholder;
  g_markerPlaceholder = nullptr;
  g_owedMarkers.clear();
  g_owedArray = nullptr;
}

void Province::DrawMarkers(CImage* /*target*/, const MapRect* /*dirty*/) {
  if (hidden || on_map != 1 || !TheMap) return;
  ProvinceMarkers& m = *GetMarkers();
  // Cleared before the tests below, so the bits describe this drawing and not the one before.
  m.drawn = 0;
  const uint32_t flags = TheMap->GetDrawFlags();
  const int32_t mode = TheMap->GetMapMode();
  const bool seen = visible != 0;
  // An unseen province still has its sprites placed, but hidden, and their bits stay clear.
  auto show = [&](Sprite& sprite, const GamePoint& at, uint32_t bit, int32_t dx = 0, int32_t dy = 0) {
    sprite.hidden = !seen;
    sprite.SetPosition(at.x + dx, at.y + dy);
    sprite.Draw(0);
    if (seen) m.drawn |= bit;
  };
  if ((flags & kShowBeaches) && beaches != 0) {
    // The beach picture holds 48 frames in groups of 16 chosen by terrain: icon 3 on terrain 2
    // gives frame 35.
    const int32_t shift = (terrain == 1 || terrain == 4 || terrain == 6) ? 16 : (terrain == 2 ? 32 : 0);
    m.beach.SetFrame(beach_icon + shift);
    show(m.beach, beach_point, kMarkBeach);
  }
  if (flags & kShowCircle) {
    const int32_t index = TheMap->GetMapModeCountry();
    const Country* country = index >= 0 && index < static_cast<int32_t>(kCountryCount) ? CountryTable[index] : nullptr;
    if (country && IsNationalOf(country)) show(m.circle, aa_point, kMarkCircle);
  }
  // The city and the victory point share one map point, so a supply capital shows the city alone.
  if (controller && controller->GetSupplyCapital() == GetId()) show(m.city, fort_point, kMarkCity);
  else if (points >= 3 && mode == 10) show(m.victoryPoint, fort_point, kMarkVictoryPoint);
  if (port_marker) {
    // The base frame is 0 without a naval base and 2 with one, and units in port add 1. A base
    // with ships shows frame 3, but an unseen province stays at 2 and does not give its ships
    // away.
    int32_t frame = OwnBuilding(GetNavalBase()) ? 2 : 0;
    if (!port_marker->units.IsEmpty() && seen) ++frame;
    m.harbour.SetFrame(frame);
    show(m.harbour, port_point, kMarkHarbour);
  }
  if (GetCoastalFortLevel() > 0) show(m.coastalFort, fort_point, kMarkCoastalFort);
  else if (GetLandFortLevel() > 0) show(m.fort, fort_point, kMarkFort);
  MapPlayer* player = GetMapPlayer();
  Country* local = player ? player->GetCountry() : nullptr;
  // The controller is tested for null first; otherwise a province without one would match a
  // missing local country.
  if ((flags & kShowSupply) && supplypool > 0 && controller && controller == local) show(m.supply, city_point, kMarkSupply);
  if ((flags & kShowResources) && player) {
    if (Sprite* icon = player->GetResourceIcon()) {
      icon->hidden = !seen;
      // One icon sprite belongs to the player and serves every resource, so it must be set, moved
      // and drawn for one amount before the next.
      auto put = [&](float amount, int32_t frame, const GamePoint& at, int32_t dy) {
        if (amount <= 0) return;
        icon->SetFrame(frame);
        icon->SetPosition(at.x, at.y + dy);
        icon->Draw(0);
        if (seen) m.drawn |= kMarkResources;
      };
      put(oil, 0, fort_point, 0);
      put(metal, 1, army_point, 0);
      // Energy and rare materials share a point, so energy is drawn 16 lower.
      put(energy, 5, aa_point, 16);
      put(rare_materials, 2, aa_point, 0);
      put(GetIndustry(), 6, city_point, 0);
    }
  }
  if (flags & kShowBuildings) {
    if (OwnBuilding(GetAirBase())) {
      bool based = false;
      // The search stops at the first air unit standing here without a path. For an unseen
      // province it does not run, and the airfield shows its empty frame.
      for (auto* n = units->GetHead(); seen && n && !based; n = n->next) {
        const Unit* unit = n->value;
        based = !n->deleted && unit && unit->IsAir() && unit->location == GetId() && unit->movePath.IsEmpty();
      }
      m.airfield.SetFrame(based ? 1 : 0);
      show(m.airfield, city_point, kMarkAirfield);
    }
    if (OwnBuilding(Slot(kRocketTest)) && seen) show(m.rocket, city_point, kMarkRocket, 16);
    if (OwnBuilding(Slot(kNuclearReactor)) && seen) show(m.reactor, city_point, kMarkReactor);
    if (OwnBuilding(Slot(kAntiAir))) show(m.antiAir, aa_point, kMarkAntiAir);
    if (OwnBuilding(Slot(kRadarStation)) && seen) show(m.radar, aa_point, kMarkRadar);
  }
  // Building sites show on the map modes, each only on its own layers.
  if (mode != 0 && seen) constructions.DrawAll();
}

int Province::Draw(uint32_t /*arg*/) {
  if (hidden || on_map != 1) return 0;
  // Without a map only the buildings flag is assumed, so units may be drawn but weather is not.
  const uint32_t flags = TheMap ? TheMap->GetDrawFlags() : kShowBuildings;
  if ((flags & kShowBuildings) && visible) {
    if (port_marker) port_marker->units.DrawAll(false);
    units->DrawAll(false);
  }
  if (!(flags & kShowWeather)) return 0;
  ProvinceMarkers& m = *GetMarkers();
  m.drawn &= ~(kMarkRain | kMarkSnow | kMarkStorm | kMarkBlizzard);
  Sprite* sprites[4] = {&m.rain, &m.snow, &m.storm, &m.blizzard};
  for (Sprite* s : sprites) {
    s->hidden = !visible;
    s->SetPosition(city_point.x, city_point.y);
  }
  // 2 raining, 3 snowing, 4 storm, 5 blizzard; clear, frozen and muddy show nothing.
  if (weather >= 2 && weather <= 5) {
    // Weather 4 picks sprites[2], the storm, and shifts the rain bit by two. The array order and
    // the order of the mark bits must therefore both follow the weather numbers.
    sprites[weather - 2]->Draw(0);
    if (visible) m.drawn |= kMarkRain << (weather - 2);
  }
  return 0;
}
