#pragma once
// 256 colours by name from gfx\palette\, with ready 16-bit colour tables in three
// shades for the display's current pixel format. Palettes are shared by name.
#include <cstdint>

class Palette {
 public:
  Palette();
  // Loads the palette and enters it under its name (a palette owned by its maker).
  explicit Palette(const char* name);
  virtual ~Palette();
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;

  bool Load(const char* name);
  void BuildColourTables();
  uint8_t FindNearest(int32_t red, int32_t green, int32_t blue) const;
  void SwapRedBlue();

  // The colour table of a shade: 0 plain, 1 half, 2 bright.
  const uint32_t* Table(int32_t shade) const;

  char name[256] = {};
  uint8_t entries[256][4] = {};  // red, green, blue, reserved
  uint32_t plainColours[256] = {};
  uint32_t halfColours[256] = {};
  uint32_t brightColours[256] = {};
  uint8_t namedColourIndices[6] = {};
};

// The palette of that name, loaded on first request; a failed load is not retried.
Palette* GetPalette(const char* name);
// The palette of that name when it is already loaded; none otherwise (nothing is loaded).
Palette* FindLoadedPalette(const char* name);
// Rebuilds every palette's colour tables for the current pixel format.
void RebuildAllPalettes();
// Deletes every palette (at exit).
void DeleteAllPalettes();
