#pragma once
// The sample 1936 game as the game reads it, Germany the player's country (or none), with its map,
// fonts, frames and game screen: the setting of the benchmarks of the player's interface.
// The view is centred on Berlin and the mouse rests over it.
#include "BenchData.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "events/GameTimer.h"
#include "scenario/ScenarioReader.h"
#include "shell/Seams.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

struct SampleGame1936 {
  // The player leads the country of the tag; with none, the computer leads every country.
  explicit SampleGame1936(const char* playerTag = "GER") : back(1024, 768, 16, kMemorySystem) {
    UseBenchDataFolder();
    InstallSeams();
    timer.SetDate(GameDate(0, 0, 0, 1936));
    TheGameTimer = &timer;
    TheGlobals = &globals;
    InitIdRegistries(kNullId, 0);
    Display::backBuffer = &back;
    // The player's interface and its sidebar panels are made on the game screen.
    LoadStartupFonts();
    CreateDialogFrameSets();
    CreateGenericButtonPieces();
    CreateScreenSpans();
    TheGameScreen = &screen;
    TheMap = &map;
    map.CreateViewBuffer();
    map.Load();
    map.ReloadProvinces();
    LoadUnitSpriteSets();
    const uint32_t played = playerTag ? FindCountryByTag(playerTag) : static_cast<uint32_t>(kCountryCount);
    if (played < static_cast<uint32_t>(kCountryCount)) CountryControllerTable[played] = 1;
    ScriptFile file("scenarios\\1936.kqg", "r");
    if (file.IsOpen()) {
      ScenarioReader reader(&file);
      read = ReadWholeScenarioFile(reader) == 0;
    }
    player = TheLocalPlayer;
    map.ApplyMapMode(0, player ? static_cast<int32_t>(player->GetCountry()->GetIndex()) : 0);
    // The mouse rests over Berlin, the view centred on it.
    if (const Province* capital = player ? player->GetCountry()->GetCapitalProvince() : nullptr) {
      map.ScrollTo(capital->army_point.x, capital->army_point.y);
      MapPoint s{};
      if (map.MapToScreen(capital->army_point.x, capital->army_point.y, &s)) {
        TheInputState.pointerX = s.x;
        TheInputState.pointerY = s.y;
      }
    }
  }
  CImage back;
  GameScreen screen;
  GameTimer timer;
  Globals globals;
  Map map;
  LocalPlayer* player = nullptr;
  bool read = false;
};
