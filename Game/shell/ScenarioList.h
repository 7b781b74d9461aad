#pragma once
// The scenario and saved-game lists of the set-up screens: one entry per file of a folder,
// shown as a plate with the scenario's panel picture, or as a waving flag (a saved game's
// country) with the name beside it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/List.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"

class Button;
class Drawable;
class Font;

// The flag of entries without a panel picture and without a country (or the minor one).
inline constexpr const char* kMultiplayerFlag = "gfx\\map\\flags\\mp.bmp";
inline constexpr const char* kScenarioPlate = "gfx\\interface\\frontend\\plate_scenario.bmp";

// Its List base holds nothing here; the rows of menus derive from it for its hit test.
class ScenarioEntry : public List<uint32_t>, public Widget {
 public:
  static constexpr int32_t kWidth = 174;

  ScenarioEntry(const char* name, const char* folder, const char* panelPath, uint32_t savedCountry);
  // A bare row: no plate, no picture.
  ScenarioEntry(Font* font, const char* name, const char* folder, int32_t value);
  ~ScenarioEntry() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override { return kWidth; }
  // From x to x + width + 20 and y to y + height, ends included.
  bool HitTest(int32_t px, int32_t py) override;

  void SetTitle(const char* text);
  // What is shown: the title when set, else the name.
  const char* ShownText() const { return title.empty() ? name.c_str() : title.c_str(); }

  Font* font = nullptr;
  uint8_t clicked = 0;
  // Marked as the file the screen has taken.
  uint8_t selected = 0;
  std::string name;
  std::string title;
  std::string folder;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> picture;
  uint8_t hasFlag = 0;
  uint8_t hasPlate = 0;
  int32_t value = 0;
};

// The list widget the entries are shown in.
class ScenarioList : public WidgetList {
 public:
  ScenarioList(int32_t width, int32_t height) : WidgetList(width, height, 0, 0) {}
  // The entries in list order.
  template <typename F>
  void ForEachEntry(F f) {
    for (Node* n = head; n; n = n->next)
      if (!n->deleted)
        if (auto* entry = dynamic_cast<ScenarioEntry*>(n->value)) f(*entry);
  }
};

// Appends an entry for every file "<folder>\*.<extension>" of the mod folder when one is set,
// else of the plain folder; useTitle shows the scenario's own name. False when none matches.
bool LoadFileList(ScenarioList& list, const char* folder, const char* extension, bool useTitle);
