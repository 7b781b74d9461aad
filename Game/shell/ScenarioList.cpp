/*
 * Turns the files of a folder into list rows and draws them. LoadFileList finds the files, runs
 * each through a ScenarioReader, copies the panel picture, saved country and name out of
 * TheGlobals and hands them to a ScenarioEntry. The entry's constructor settles once whether the
 * row is a plate or a flag, and height, text position and colour follow from that choice. A
 * mouse-up inside a row sets its clicked mark, and nothing here clears it again.
 */
#include "shell/ScenarioList.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/ScriptFile.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "scenario/ScenarioReader.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "events/EventTypes.h"
#include "platform/FileSystem.h"

namespace {

constexpr const char* kEntryFont = "gfx\\fonts\\eurostilecond14.bmp";
// The minor countries' tag: their saved games show the multiplayer flag.
constexpr uint32_t kMinorCountry = 164;
constexpr int32_t kFlagFrames = 25;
constexpr int32_t kFlagTicksPerFrame = 5;

}  // namespace

// A panel picture wins over any country. Without one, country 0, 164 or a number from
// kCountryCount up gets the multiplayer flag, so Country::GetFlagFile is asked only for numbers
// inside the country range.
ScenarioEntry::ScenarioEntry(const char* entryName, const char* entryFolder, const char* panelPath,
                             uint32_t savedCountry)
    : font(GetFont(kEntryFont)), name(entryName ? entryName : ""), folder(entryFolder ? entryFolder : "") {
  // A panel path from the file that leaves the data folder is taken as none.
  if (panelPath && panelPath[0] && !DataPathCandidates(panelPath).empty()) {
    plate = std::make_unique<Button>(kScenarioPlate, 0, static_cast<char>(-1));
    picture = std::make_unique<Drawable>(panelPath);
    hasPlate = 1;
  } else if (savedCountry == 0 || savedCountry == kMinorCountry ||
             savedCountry >= static_cast<uint32_t>(kCountryCount)) {
    picture = std::make_unique<Drawable>(kMultiplayerFlag);
    hasFlag = 1;
  } else {
    picture = std::make_unique<Drawable>(Country::GetFlagFile(savedCountry).c_str());
    picture->SetFrameCount(kFlagFrames);
    picture->ticksPerFrame = kFlagTicksPerFrame;
    picture->SetImagePalette(GetPalette("flag palette.bmp"));
    hasFlag = 1;
  }
}

ScenarioEntry::ScenarioEntry(Font* entryFont, const char* entryName, const char* entryFolder, int32_t entryValue)
    : font(entryFont), name(entryName ? entryName : ""), folder(entryFolder ? entryFolder : ""), value(entryValue) {}

ScenarioEntry::~ScenarioEntry() = default;

void ScenarioEntry::SetTitle(const char* text) { title = text ? text : ""; }

int32_t ScenarioEntry::GetHeight() {
  // The plate is tested first because a plate row has a picture as well, and the plate sets its
  // height. A bare row is one text line high, or 0 without a font.
  if (plate) return plate->GetHeight() + 4;
  if (picture) return picture->GetHeight() + 2;
  return font ? font->cellHeight : 0;
}

bool ScenarioEntry::HitTest(int32_t px, int32_t py) {
  // With the width of 174, a row at x 10 takes px from 10 to 204.
  return px >= x && px <= x + GetWidth() + 20 && py >= y && py <= y + GetHeight();
}

int ScenarioEntry::HandleEvent(CKQEvent* event) {
  // The result is 0 for a hit too, so a click shows only in the clicked mark.
  if (event && event->GetType() == CKQEVT_MOUSELBUP && HitTest(EventX(event), EventY(event))) clicked = 1;
  if (plate) plate->HandleEvent(event);
  if (picture) picture->HandleEvent(event);
  return 0;
}

int ScenarioEntry::Draw(uint32_t /*arg*/) {
  if (plate) {
    // Plate and picture keep positions of their own, so each draw moves them to the row's present
    // place; otherwise they would stay behind when the row moves.
    plate->SetPosition(x, y);
    plate->Draw(0);
    if (picture) {
      picture->SetPosition(x, y + 16);
      picture->Draw(0);
    }
  } else if (picture) {
    picture->SetPosition(x, y);
    picture->Draw(0);
  }
  CImage* screen = backBuffer;
  if (!font || !screen) return 0;
  const char* text = ShownText();
  // A plate row returns here, so clicked, selected and highlighted do not change its caption.
  if (hasPlate) {
    font->DrawTextCentered(text, x + 100, y + 2, screen, 0);
    return 0;
  }
  uint16_t textColour = RgbTo16(208, 232, 248);
  if (clicked || selected) textColour = RgbTo16(255, 255, 255);
  else if (highlighted) textColour = RgbTo16(255, 255, 0);
  // A flag 30 wide puts the name at x + 34; a bare row starts its text at x.
  const int32_t offset = hasFlag && picture ? picture->GetWidth() + 4 : 0;
  const Rect clip = hasFlag ? Rect{0, 0, 240, 768} : Rect{0, 0, 1024, 768};
  font->DrawTextShadowed(text, x + offset, y + 2, screen, textColour, &clip);
  return 0;
}

bool LoadFileList(ScenarioList& list, const char* folder, const char* extension, bool useTitle) {
  const std::string ext = extension ? extension : "";
  const std::string base = folder && folder[0] ? ModDataPath(folder) : std::string();
  const std::string pattern = (base.empty() ? std::string() : base + "\\") + "*." + ext;
  const std::vector<platform::FoundFile> found = platform::FindFiles(pattern);
  if (found.empty()) return false;
  for (const platform::FoundFile& file : found) {
    if (file.attributes == platform::kFileAttributeDirectory) continue;
    // At least one character must stand before the dot: with "sav", ".sav" (4 characters) is
    // skipped and "a.sav" gives "a". This also keeps the length in the substr below from wrapping
    // round.
    if (file.name.size() <= ext.size() + 1) continue;
    // Names come from the folder itself; a separator in one would lead out of it.
    if (file.name.find_first_of("\\/") != std::string::npos) continue;
    const std::string name = file.name.substr(0, file.name.size() - ext.size() - 1);
    const std::string path = std::string(folder ? folder : "") + "\\" + file.name;
    std::string panel;
    uint32_t saved = 0;
    std::string title;
    {
      ScriptFile script(path.c_str(), "r");
      ScenarioReader reader(&script);
      ReadScenarioPreview(reader);
      if (TheGlobals) {
        panel = TheGlobals->panelPicture;
        saved = TheGlobals->savedCountry;
        title = TheGlobals->scenarioName;
      } else {
        title = reader.name;
      }
    }
    auto* entry = new ScenarioEntry(name.c_str(), folder ? folder : "", panel.c_str(), saved);
    // An empty title changes nothing on screen, since ShownText then falls back to the file name.
    if (useTitle) entry->SetTitle(title.c_str());
    list.AddTail(entry);
  }
  // Also true when every match was skipped above and the list gained no entry.
  return true;
}
