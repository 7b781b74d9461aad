// The map modes: each sets colour and colour level of every province from the game state;
// and the colour ramp palette every map pixel takes its colour from.
#include <cstring>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "rules/Convoy.h"
#include "world/Geography.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/Province.h"

namespace {

// Without a local player's side nothing counts as marked, so modes 13 and 15 then show colour 0
// throughout.
bool IsGeographyMarked(bool region, int32_t index) {
  LocalPlayerSide* side = GetLocalPlayerSide();
  return side && side->IsGeographyMarked(region, index);
}

// Checks the upper bound alone: ColourProvince turns an index of 0 or less into colour 0 before it
// gets here.
uint32_t GetGeographyColour(bool region, int32_t index) {
  if (region) return index < kRegionCount ? static_cast<uint32_t>(RegionColours[index]) : 0;
  return index < kAreaCount ? static_cast<uint32_t>(AreaColours[index]) : 0;
}

constexpr uint32_t kSea = 23;
constexpr int32_t kDefaultLevel = 15;

// Draw flags each mode stores; 0 keeps the previous mode's.
constexpr uint32_t kModeFlags[18] = {0x441FD, 0x241FF, 0xA41FF, 0x5001, 0x5001, 0x241FF, 0x4801, 0x800, 0,
                                     0x243F5, 0x241FF, 0,       0x441FD, 0x441FD, 0x441FD, 0x441FD, 0, 0};

// The unsigned index lets one comparison reject both ends: a country of -1 arrives as 0xFFFFFFFF
// and yields null.
Country* CountryAt(uint32_t index) { return index < kCountryCount ? CountryTable[index] : nullptr; }

// A missing country gives 0, an index CountryAt would accept as well, so callers test the country
// itself before they rely on a match.
uint32_t IndexOf(const Country* c) { return c ? c->GetIndex() : 0; }

// Sea 8, 9; land 0..7; none 10. False (and traced) for anything else.
bool CheckTerrain(const Province& p) {
  if (p.terrain >= 0 && p.terrain <= TERRAIN_NONE) return true;
  DebugTrace("Invalid terrain type!\n");
  return false;
}

bool IsLandTerrain(const Province& p) { return p.terrain >= 0 && p.terrain < kTerrainOcean; }

// Looks up without a bounds check: the terrain must be 0..10, which ColourProvince makes sure of
// through CheckTerrain before its switch.
uint32_t TerrainColour(int32_t terrain) {
  static constexpr uint32_t kColours[11] = {2, 1, 10, 7, 17, 22, 11, 8, 23, 23, 0};
  return kColours[terrain];
}

struct ModeContext {
  Country* c = nullptr;       // the map-mode country, may be missing
  Country* local = nullptr;   // the local player's country, may be missing
  MapPlayer* player = nullptr;
  const Map* map = nullptr;
};

// Colours one province for the mode; the mode is legal.
void ColourProvince(Province& p, uint32_t id, int32_t mode, const ModeContext& m) {
  // A province with an invalid terrain keeps the colour it had, while its level has already been
  // reset by ApplyMapMode.
  if (!CheckTerrain(p)) return;
  const bool sea = p.IsSea();
  const bool land = IsLandTerrain(p);
  const Country* k = p.controller;
  switch (mode) {
    case 0:
      // The owner decides whether the province is claimed at all, but the controller supplies the
      // colour. An owned province without a controller falls back to 2.
      if (sea) p.SetColour(kSea);
      else if (p.owner) p.SetColour(k ? GetCountryTagRecord(k->GetIndex()).colour : 2);
      else p.SetColour(2);
      break;
    case 1:
      p.SetColour(TerrainColour(p.terrain));
      break;
    case 2:
      if (sea) {
        p.SetColour(kSea);
        break;
      }
      switch (p.weather) {
        case 0: p.SetColour(2); break;
        case 1: case 3: case 5: p.SetColour(14); break;
        // Weather 2 and 4 depend on the climate as well: climate 4 turns them into the colour of
        // weather 6, any other climate into that of weather 0.
        case 2: case 4: p.SetColour(p.climate == 4 ? 19 : 2); break;
        case 6: p.SetColour(19); break;
        default: DebugTrace("Invalid weather type!\n"); break;
      }
      break;
    case 3:
      if (sea) {
        p.SetColour(kSea);
        break;
      }
      p.SetColour(2);
      p.SetColourLevel(0);
      if (k) {
        p.SetColour(1);
        const uint32_t ki = k->GetIndex(), ci = IndexOf(m.c);
        // The first match wins: war outranks the friendly ties, and an ally that also has the
        // map-mode country as master shows level 18, not 24. A controller without any tie keeps
        // level 0, and the colour then tells whether the province is national.
        if (k == m.c) {
          p.SetColourLevel(0);
        } else if (m.c && m.c->IsAtWarWith(ki)) {
          p.SetColourLevel(0);
          p.SetColour(16);
        } else if (m.c && k->relations.Get(ci).coBelligerent) {
          p.SetColourLevel(6);
        } else if (m.c && k->relations.Get(ci).allied) {
          p.SetColourLevel(18);
        } else if (m.c && k->relations.master == ci) {
          p.SetColourLevel(24);
        } else {
          p.SetColour(m.c && p.IsNationalOf(m.c) ? 11 : 2);
        }
      }
      break;
    case 4:
      // Ownership is tested before sea, so an owned sea province gets 2 rather than the sea
      // colour.
      p.SetColour(p.owner ? 2 : (sea ? kSea : 0));
      break;
    case 5: {
      bool may = false;
      if (m.local && m.player) {
        // Either choice is enough. The division is asked about when no item is chosen or the item
        // cannot be built here.
        may = (m.player->GetDeployItem() && m.local->CanBuildInProvince(m.player->GetDeployItem(), id, nullptr)) ||
              (m.player->GetCurrentDivision() &&
               m.local->CanDeployInProvince(m.player->GetCurrentDivision(), id, nullptr));
      }
      p.SetColour(may ? 1 : (sea ? kSea : 8));
      break;
    }
    case 6:
      if (land && m.local && k == m.local) p.SetColour(p.GetBaseIndustry() > 0 ? 1 : 11);
      else if (land) p.SetColour(2);
      else p.SetColour(sea ? kSea : 0);
      break;
    case 7:
    case 9:
      if (land) {
        if (mode == 7) {
          p.SetColour(p.coastal && m.local && k == m.local ? 1 : 2);
        } else {
          // Truncated to a whole level: infrastructure 0.5 gives 15 and 1.0 gives 31.
          p.SetColourLevel(static_cast<int32_t>(p.GetInfrastructure() * 31.0f));
          p.SetColour(m.local && m.local->IsProvinceSupplied(id) ? 11 : 16);
        }
      } else if (p.terrain == kTerrainOcean) {
        p.SetColour(m.map->GetConvoyCount(id) > 0 ? 12 : kSea);
      } else {
        p.SetColour(sea ? kSea : 0);
      }
      break;
    case 10:
      if (land) {
        // From 11 points on, a province takes the other colour of its pair: 11 instead of 1 for
        // own and allied, 21 instead of 16 for enemies, 6 instead of 7 for the rest.
        const bool many = p.points >= 11;
        if (!k || p.points == 0) p.SetColour(2);
        else if (m.local && (k == m.local || m.local->IsAlliedWith(k->GetIndex()))) p.SetColour(many ? 11 : 1);
        else if (m.local && k->IsAtWarWith(m.local->GetIndex())) p.SetColour(many ? 21 : 16);
        else p.SetColour(many ? 6 : 7);
      } else {
        p.SetColour(sea ? kSea : 0);
      }
      break;
    case 11:
      if (sea) p.SetColour(kSea);
      else if (k && k == m.c && p.effective_revolt_risk > 0) {
        // The level drops by three per point of risk: a risk of 4 gives 30 - 12 = 18. The cap at
        // 30 stops it at 0 from a risk of 10 on.
        const int32_t risk = 3 * p.effective_revolt_risk;
        p.SetColourLevel(30 - (risk < 30 ? risk : 30));
        p.SetColour(16);
      } else {
        p.SetColour(k && k == m.c ? 1 : 2);
      }
      break;
    case 12:
    case 13:
    case 14:
    case 15: {
      const bool byRegion = mode >= 14;
      const int32_t index = byRegion ? p.region : p.area;
      uint32_t colour = index > 0 ? GetGeographyColour(byRegion, index) : 0;
      // Modes 13 and 15 are modes 12 and 14 with the unmarked areas or regions blanked to 0.
      if ((mode == 13 || mode == 15) && !IsGeographyMarked(byRegion, index)) colour = 0;
      p.SetColour(colour);
      break;
    }
    case 16:
      if (sea) p.SetColour(kSea);
      else if (!k) p.SetColour(2);
      else if (k == m.c) p.SetColour(11);
      else if (m.c && p.IsNationalOf(m.c)) p.SetColour(1);
      else p.SetColour(10);
      break;
    case 17:
      if (sea) p.SetColour(kSea);
      else p.SetColour(m.c && p.IsNationalOf(m.c) ? 1 : 2);
      break;
    default:
      break;
  }
}

}  // namespace

// Works in a fixed order: reset the levels, count convoys, colour by mode, then shade the selected
// province and blank the hidden ones. The last two steps adjust what the mode has set, so they
// must come after it.
void Map::ApplyMapMode(int32_t mode, int32_t country) {
  MapPlayer* player = GetMapPlayer();
  Country* local = player ? player->GetCountry() : nullptr;
  // An index that names no country is replaced by the local player's, and the replacement is what
  // mapModeCountry keeps.
  if (!CountryAt(static_cast<uint32_t>(country)) && local) country = static_cast<int32_t>(local->GetIndex());
  ModeContext m;
  m.c = CountryAt(static_cast<uint32_t>(country));
  m.local = local;
  m.player = player;
  m.map = this;
  mapMode = mode;
  mapModeCountry = country;
  Invalidate();
  std::memset(convoyCounts, 0, sizeof convoyCounts);
  // Many cases set a colour and no level, so without this reset the shading of a mode such as 9
  // would carry over into the next one.
  for (uint32_t id = 0; id < kMapProvinceCount; ++id)
    if (Province* p = GetProvince(id)) p->colour_level = kDefaultLevel;
  if (local) {
    for (auto* n = local->convoys.GetHead(); n; n = n->next) {
      const auto* convoy = static_cast<const Convoy*>(n->value);
      if (n->deleted || !convoy) continue;
      // Adds one per route entry, so a province on three routes counts 3. The bound keeps a bad
      // route value from writing past the table.
      for (auto* r = convoy->route.GetHead(); r; r = r->next)
        if (!r->deleted && r->value < kMapProvinceCount) ++convoyCounts[r->value];
    }
  }
  // An illegal mode leaves the colours alone, though the levels are already reset and the steps
  // after this block still run.
  if (mode < 0 || mode > 17 || mode == 8) {
    DebugTrace("Illegal color code!\n");
  } else {
    if (kModeFlags[mode]) drawFlags = kModeFlags[mode];
    // Modes 1, 2, 4..10 colour record 0 too.
    const bool fromZero = mode == 1 || mode == 2 || (mode >= 4 && mode <= 10);
    for (uint32_t id = fromZero ? 0 : 1; id < kMapProvinceCount; ++id)
      if (Province* p = GetProvince(id)) ColourProvince(*p, id, mode, m);
  }
  // Province 0 stands for no selection. The shift is relative to the level the mode chose, hence
  // its place after the colouring loop.
  if (Province* selected = selectedProvince ? GetProvince(selectedProvince) : nullptr) selected->AddColourLevel(-16);
  if (player) player->UpdateVisibility();
  // Runs after UpdateVisibility so that a hidden province ends up invisible whatever the
  // visibility pass or the mode gave it.
  for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (!p || !p->hidden) continue;
    p->SetColourLevel(0);
    p->SetVisible(0);
    p->colour = 25 | 32;
  }
}

// Fills 128 rows for each scale: column s in full colour and column 32 + s in a darker variant.
// Rows 32..95 hold the scale itself, rows 0..31 lead into its first entry and rows 96..127 fade
// out from its last.
void Map::BuildColorRamps() {
  auto put = [this](int32_t row, int32_t column, double r, double g, double b) {
    colorRamp[row * kRampColumns + column] =
        RgbTo16(static_cast<int32_t>(r), static_cast<int32_t>(g), static_cast<int32_t>(b));
  };
  for (int32_t s = 0; s < kColorScaleCount && s < 26; ++s) {
    const ColorScale& scale = colorScales[s];
    // The values below the first entry show its colour, those past the last one the last.
    for (int32_t v = 0; v < 64; ++v) {
      // Fills all 64 rows first; the gradients below then overwrite the stretch between the
      // entries. A pair of entries that is skipped there keeps this fill.
      const ColorScaleEntry& e = v < scale.entries[0].row ? scale.entries[0] : scale.entries[3];
      put(32 + v, s, e.red, e.green, e.blue);
      put(32 + v, 32 + s, e.red / 2, e.green / 2, e.blue / 2);
    }
    for (int32_t k = 0; k < 3; ++k) {
      const ColorScaleEntry& a = scale.entries[k];
      const ColorScaleEntry& b = scale.entries[k + 1];
      // Entries on the same row or in falling order span nothing, and skipping them also keeps n
      // from being zero.
      if (a.row >= b.row) continue;
      const double n = b.row - a.row;
      double r = a.red, g = a.green, bl = a.blue;
      for (int32_t v = a.row; v < b.row; ++v) {
        // The step comes before the write, so the row before b already shows b's colour: red 0 at
        // row 0 and 200 at row 4 give 50, 100, 150, 200 on rows 0..3.
        r += (b.red - a.red) / n, g += (b.green - a.green) / n, bl += (b.blue - a.blue) / n;
        if (v < 0 || v > 63) continue;
        put(32 + v, s, r, g, bl);
        put(32 + v, 32 + s, r / 2, g / 2, bl / 2);
      }
    }
    // Four steps of 7.25, 6.25 and 10 lead from here to exactly 255, 245, 220, the colour row 4
    // starts with.
    double r = 226, g = 220, b = 180;
    for (int32_t row = 0; row < 4; ++row) {
      put(row, s, r, g, b);
      put(row, 32 + s, r, g, b);
      r += 7.25, g += 6.25, b += 10.0;
    }
    const ColorScaleEntry& first = scale.entries[0];
    double fr = 255, fg = 245, fb = 220, dr = 255, dg = 245, db = 220;
    for (int32_t row = 4; row < 32; ++row) {
      // Twenty-eight steps reach the first entry's colour at row 32, where the scale begins. With
      // first.red 115 the step is -5, so row 4 has 255 and row 31 has 120. The dark column heads
      // for half that colour on its own steps.
      put(row, s, fr, fg, fb);
      put(row, 32 + s, dr, dg, db);
      fr += (first.red - 255) / 28, fg += (first.green - 245) / 28, fb += (first.blue - 220) / 28;
      dr += (first.red / 2 - 255) / 28, dg += (first.green / 2 - 245) / 28, db += (first.blue / 2 - 220) / 28;
    }
    const ColorScaleEntry& last = scale.entries[3];
    r = last.red, g = last.green, b = last.blue;
    for (int32_t row = 96; row < 128; ++row) {
      // Starts at the last entry's colour and moves towards grey 50, stopping one step short:
      // last.red 210 falls by 5 a row to 55 at row 127. The dark column halves the running value.
      put(row, s, r, g, b);
      put(row, 32 + s, r / 2, g / 2, b / 2);
      r += (50 - last.red) / 32, g += (50 - last.green) / 32, b += (50 - last.blue) / 32;
    }
  }
  Invalidate();
}

// The ramps are rebuilt even when the scales file was short, since the reader leaves the scales it
// could not fill black.
void Map::ReloadColours() {
  if (viewBuffer && viewBuffer->surface) viewBuffer->Fill(0);
  ReadColorScales("palette.act", colorScales);
  BuildColorRamps();
}
