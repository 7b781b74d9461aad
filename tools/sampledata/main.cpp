// Writes the sample data folder: sampledata <data folder>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "AIFiles.h"
#include "LeaderFiles.h"
#include "DiplomacyPanelData.h"
#include "IntelligencePanelData.h"
#include "LeaderPanelData.h"
#include "ReleasablePeople.h"
#include "LoadPictures.h"
#include "Countries.h"
#include "DataFolder.h"
#include "CombatTexts.h"
#include "HistoryTexts.h"
#include "DiplomacyTexts.h"
#include "DiploPopupData.h"
#include "LobbyTexts.h"
#include "MessageTexts.h"
#include "InterfaceTexts.h"
#include "MissionWindowData.h"
#include "MoveOrderData.h"
#include "TutorialData.h"
#include "CombatPanelData.h"
#include "DivisionPanelData.h"
#include "UnitPanelData.h"
#include "MultiUnitData.h"
#include "ForcePoolData.h"
#include "LedgerData.h"
#include "ProductionScreenData.h"
#include "ProvincePanelData.h"
#include "OptionsData.h"
#include "OrderTexts.h"
#include "FilmModule.h"
#include "FormationNames.h"
#include "InterfaceButtons.h"
#include "UnitSymbols.h"
#include "MapFiles.h"
#include "CounterPictures.h"
#include "MapMarkers.h"
#include "NukeBlast.h"
#include "Fonts.h"
#include "Palettes.h"
#include "Pictures.h"
#include "Settings.h"
#include "SetupPictures.h"
#include "Sounds.h"
#include "Sprites.h"
#include "SetupScreens.h"
#include "TechPictures.h"
#include "TechScreenData.h"
#include "Texts.h"
#include "EventTexts.h"
#include "NationTexts.h"
#include "PlatePictures.h"
#include "TriggerTexts.h"
#include "ChatTexts.h"
#include "UpkeepTexts.h"
#include "ClockTexts.h"
#include "GameFlow.h"
#include "PlayerEventTexts.h"
#include "MenuTexts.h"
#include "ConsoleData.h"
#include "FrameSkins.h"
#include "TuningTables.h"
#include "PeopleTables.h"
#include "PolicyTables.h"
#include "StaffTables.h"
#include "UnitModels.h"
#include "EditorTables.h"
#if QOR_SAMPLE_WORLD
#include "NavalTable.h"
#include "MinimapPictures.h"
#include "world/World.h"
#include "Scenario1936.h"
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  try {
    sample::DataFolder out(argv[1]);
    std::vector<std::pair<std::string, std::string>> worldTexts;
#if QOR_SAMPLE_WORLD
    worldTexts = WriteWorld(out.Root());
#endif
    // Province names stand where the editor looks for them; the geography keys join the rest.
    std::vector<std::pair<std::string, std::string>> geographyTexts;
    sample::LanguageTable provinceNames;
    for (const auto& [key, text] : worldTexts) {
      if (key.rfind("PROV", 0) == 0)
        provinceNames.Add(key, text);
      else
        geographyTexts.emplace_back(key, text);
    }
    for (auto& text : sample::TerrainTexts()) geographyTexts.push_back(std::move(text));
    out.WriteText("config\\province_names.csv", provinceNames.Text());
    sample::WriteSettings(out);
    for (auto& text : sample::PolicyTexts(geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FormationTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::SetupScreenTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::MultiplayerSetupTexts()) geographyTexts.push_back(std::move(text));
#if QOR_SAMPLE_WORLD
    for (auto& text : sample::Scenario1936Texts()) geographyTexts.push_back(std::move(text));
#endif
    for (auto& text : sample::SetupTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::InterfaceButtonTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::DiplomacyTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::OrderTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::MoveOrderTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::TutorialTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::CombatTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FrameTexts()) geographyTexts.push_back(std::move(text));
    sample::WriteTechTreeBackgrounds(out);
    sample::WriteProjectBackgrounds(out);
    sample::WriteTechScreenPictures(out);
    for (auto& text : sample::FreshTexts(sample::TechScreenTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::MessageTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::CounterTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::EventTexts(geographyTexts)) geographyTexts.push_back(std::move(text));
    // The online lobby screen.
    for (auto& text : sample::LobbyTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::HistoryTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::ClockTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::ChatTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::PlayerEventTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::GameFlowTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::MenuTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::NationTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::VictoryPointTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::UpkeepTexts()) geographyTexts.push_back(std::move(text));
    // The map tooltips and the status bar; only keys no one else writes.
    for (auto& text : sample::InterfaceTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::ConsoleTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::PlateTexts()) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::CombatPanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::MissionWindowTexts(geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::UnitPanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::MultiUnitTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::ForcePoolTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::ProductionScreenTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::ProvincePanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::LedgerTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::LeaderPanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::DiplomacyPanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    // The intelligence panel's texts.
    for (auto& text : sample::FreshTexts(sample::IntelligencePanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::FreshTexts(sample::DivisionPanelTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    // The diplomatic pop-ups.
    for (auto& text : sample::FreshTexts(sample::DiploPopupTexts(), geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::OptionsTexts(geographyTexts)) geographyTexts.push_back(std::move(text));
    for (auto& text : sample::TriggerTexts(geographyTexts)) geographyTexts.push_back(std::move(text));
    sample::WriteLanguageFiles(out, geographyTexts);
    sample::WritePalettes(out);
    sample::WriteSprites(out);
    sample::WriteMapMarkers(out);
    sample::WritePositionsEditorPictures(out);
    sample::WriteNukeBlast(out);
    sample::WriteCounterPictures(out);
    sample::WriteMapFiles(out);
    sample::WriteFonts(out);
    sample::WriteInterfacePictures(out);
    sample::WriteMoveOrderPictures(out);
    sample::WriteTutorialPictures(out);
    sample::WritePlatePictures(out);
    sample::WriteCombatPanelPictures(out);
    sample::WriteMissionWindowPictures(out);
    sample::WriteUnitPanelPictures(out);
    sample::WriteMultiUnitPictures(out);
    sample::WriteForcePoolPictures(out);
    sample::WriteProductionScreenPictures(out);
    sample::WriteProvincePanelPictures(out);
    sample::WriteLedgerPictures(out);
    sample::WriteLeaderPanelPictures(out);
    sample::WriteDiplomacyPanelPictures(out);
    sample::WriteDiploPopupPictures(out);
    sample::WriteIntelligencePanelPictures(out);
    sample::WriteDivisionPanelPictures(out);
    sample::WriteOptionsPictures(out);
    sample::WriteEventPictures(out);
    sample::WriteInterfaceButtons(out);
    sample::WriteMessagePictures(out);
    sample::WriteFrameSkins(out);
    sample::WriteFrontEnd(out);
    sample::WriteSetupScreens(out);
    sample::WriteSetupPictures(out);
    sample::WriteLoadPictures(out);
    sample::WriteGameFlowPictures(out);
    sample::WriteSounds(out);
    sample::WritePlaylists(out);
    sample::WriteFilms(out);
    sample::WriteCountryTables(out);
    sample::WriteUnitModels(out);
    sample::WriteBuildingCosts(out);
    sample::WriteUnitNames(out);
    sample::WriteModelPictures(out);
    sample::WriteUnitSymbols(out);
    sample::WriteFormationNames(out);
    sample::WritePeopleTables(out);
    sample::WriteGermanFieldLeaders(out);
    sample::WriteLeaderFiles(out);
    sample::WriteAIFiles(out);
    sample::WriteTuningTables(out);
    sample::WritePolicyTables(out);
#if QOR_SAMPLE_WORLD
    sample::WriteNavalDistanceTable(out);
    sample::WriteMinimapPictures(out);
    // The scenario's writer reads its events back: the console's file must be there.
    sample::WriteConsoleEvents(out);
    sample::WriteScenario1936(out);
    sample::WriteReleasablePeople(out);
#endif
    // Leaders and research teams for every country with a cabinet.
    sample::WriteStaffTables(out);
    sample::WriteEditorTables(out);
#if QOR_SAMPLE_WORLD
    sample::LayOutScenario1936(out);
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sampledata: %s\n", e.what());
    return 1;
  }
  return 0;
}
