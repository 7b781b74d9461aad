/*
 * Reads 256-colour palettes and turns them into 16-bit pixel tables that are picked by shade.
 * GetPalette looks in a shared dictionary first and loads only on a miss. A second set holds each
 * living palette, so RebuildAllPalettes also reaches those the dictionary does not hold. Load
 * fills the entries first, because the colour tables and the named colour indices are computed
 * from them.
 */
#include "engine/Palette.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/Log.h"
#include "engine/Display.h"
#include "engine/ImageFileReader.h"

namespace {

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// The program-wide palette dictionary: find by name (any letter case), insert, walk,
// delete all. Every access goes through these few functions.
std::map<std::string, Palette*, NoCaseLess>& Dictionary() {
  // Built on first call, so a palette made during static initialisation already finds its
  // dictionary.
  static std::map<std::string, Palette*, NoCaseLess> palettes;
  return palettes;
}

Palette* FindPalette(const char* name) {
  auto it = Dictionary().find(name);
  return it == Dictionary().end() ? nullptr : it->second;
}

// Every palette that exists, entered or not, so that all get new colour tables.
std::set<Palette*>& AllPalettes() {
  static std::set<Palette*> palettes;
  return palettes;
}

// A name already taken keeps its palette: images may be drawing with it.
void EnterPalette(const char* name, Palette* palette) { Dictionary().emplace(name, palette); }

// Forgets a palette that is being deleted by its owner.
void ForgetPalette(const Palette* palette) {
  auto it = Dictionary().find(palette->name);
  // Two palettes can carry one name, so the pointer is compared too: deleting the one that was not
  // entered leaves the other in place.
  if (it != Dictionary().end() && it->second == palette) Dictionary().erase(it);
}

struct NamedColour {
  const char* name;
  int32_t red, green, blue;
};
constexpr NamedColour kNamedColours[] = {
    {"black", 0, 0, 0}, {"white", 255, 255, 255}, {"red", 255, 0, 0}, {"green", 0, 255, 0}, {"blue", 0, 0, 255}};

bool HasExtension(const char* name, const char* extension) {
  // Compares the last four characters, so the extension passed must be four long, dot included.
  const size_t n = std::strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, extension) == 0;
}

}  // namespace

Palette::Palette() { AllPalettes().insert(this); }

Palette::Palette(const char* paletteName) {
  AllPalettes().insert(this);
  Load(paletteName);
  EnterPalette(paletteName, this);
}

Palette::~Palette() {
  ForgetPalette(this);
  AllPalettes().erase(this);
  // Without this the display would keep a pointer to a deleted palette.
  if (Display::currentPalette == this) Display::currentPalette = nullptr;
}

bool Palette::Load(const char* paletteName) {
  std::snprintf(name, sizeof name, "%s", paletteName ? paletteName : "");
  char path[300];
  std::snprintf(path, sizeof path, "gfx\\palette\\%s", name);
  bool result = true;
  if (HasExtension(name, ".act")) {
    FileBytes bytes;
    if (!ReadDataFileBytes(path, bytes) || bytes.size() < 768) ReportCriticalError("Palette '%s' not found!", path);
    // Three bytes per colour make 768 for a full table. The second condition keeps a short file
    // from being read past its end.
    for (size_t i = 0; i < 256 && i * 3 + 2 < bytes.size(); ++i) {
      entries[i][0] = bytes[i * 3];
      entries[i][1] = bytes[i * 3 + 1];
      entries[i][2] = bytes[i * 3 + 2];
    }
  } else if (HasExtension(name, ".pal")) {
    // This format is not read: the entries stay as they were and the caller gets false, but the
    // tables below are still built.
    result = false;
  } else {
    if (!HasExtension(name, ".bmp")) std::snprintf(path, sizeof path, "gfx\\palette\\%s.bmp", name);
    uint8_t table[256][4];
    if (ImageFileReader::ReadColourTable(path, table) == 256) std::memcpy(entries, table, sizeof table);
    else ReportCriticalError("Palette '%s' not found!", path);
    // A BMP colour table stores blue first, while the entries are kept red first.
    SwapRedBlue();
  }
  BuildColourTables();
  namedColourIndices[0] = 0;
  for (int i = 0; i < 5; ++i)
    namedColourIndices[i + 1] = FindNearest(kNamedColours[i].red, kNamedColours[i].green, kNamedColours[i].blue);
  return result;
}

void Palette::BuildColourTables() {
  for (int i = 0; i < 256; ++i) {
    const int32_t r = entries[i][0], g = entries[i][1], b = entries[i][2];
    // The factor repeats the 16-bit pixel in both halves of the word: 0xF800 becomes 0xF800F800.
    plainColours[i] = RgbTo16(r, g, b) * 0x10001u;
    halfColours[i] = RgbTo16(r / 2, g / 2, b / 2) * 0x10001u;
    // Components above 170 leave the byte range here, as 200 gives 300, so RgbTo16 is handed
    // values up to 382.
    brightColours[i] = RgbTo16(static_cast<int32_t>(r * 1.5), static_cast<int32_t>(g * 1.5),
                               static_cast<int32_t>(b * 1.5)) *
                       0x10001u;
  }
}

// The search starts at 1, so entry 0 is not a candidate. Two byte colours are at most 195075 apart
// in squared distance, below the starting best, so a byte colour always finds an index from 1 to
// 255. On a tie the lowest index wins.
uint8_t Palette::FindNearest(int32_t red, int32_t green, int32_t blue) const {
  double best = 10000000.0;
  uint8_t bestIndex = 0;
  for (int i = 1; i < 256; ++i) {
    const double dr = red - entries[i][0], dg = green - entries[i][1], db = blue - entries[i][2];
    const double d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      bestIndex = static_cast<uint8_t>(i);
    }
  }
  return bestIndex;
}

void Palette::SwapRedBlue() {
  for (auto& e : entries) std::swap(e[0], e[2]);
}

const uint32_t* Palette::Table(int32_t shade) const {
  switch (shade) {
    case 1: return halfColours;
    case 2: return brightColours;
    default: return plainColours;
  }
}

Palette* FindLoadedPalette(const char* name) { return name ? FindPalette(name) : nullptr; }

// The palette is entered whatever Load returned, which is why a failure is not tried again. The
// key is the name as given: "sand" and "sand.bmp" read the same file but become two palettes.
Palette* GetPalette(const char* name) {
  if (!name) name = "";
  if (Palette* found = FindPalette(name)) return found;
  auto* palette = new Palette;
  palette->Load(name);
  EnterPalette(name, palette);
  return palette;
}

void RebuildAllPalettes() {
  for (Palette* palette : AllPalettes()) palette->BuildColourTables();
}

void DeleteAllPalettes() {
  // The dictionary is emptied before the deletes, because each destructor looks itself up there
  // and would otherwise erase the node this loop stands on.
  auto palettes = std::move(Dictionary());
  Dictionary().clear();
  for (auto& entry : palettes) delete entry.second;
}
