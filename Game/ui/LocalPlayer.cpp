#include "ui/LocalPlayer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "engine/Drawable.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/SidebarPanel.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "ui/ChatLog.h"
#include "ui/ChatWindow.h"
#include "ui/DeclareWarConfirm.h"
#include "ui/DotLayer.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"
#include "ui/PauseWindow.h"
#include "ui/PlayerPanel.h"
#include "ui/SelectionPanel.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/economy/ProvincePanel.h"
#include "ui/economy/TechnologyScreen.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/ledger/StatisticsPanel.h"
#include "ui/military/CombatListPanel.h"
#include "ui/military/CombatPanel.h"
#include "ui/military/DeployPanel.h"
#include "ui/military/DivisionPanel.h"
#include "ui/military/ForcePoolPanel.h"
#include "ui/military/LeaderPanel.h"
#include "ui/military/MultiUnitPanel.h"
#include "ui/military/ReorganisePanel.h"
#include "ui/military/ShipsSunkPanel.h"
#include "ui/military/UnitListPanels.h"
#include "ui/military/UnitInfoPanel.h"
#include "ui/TutorialPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

LocalPlayer* TheLocalPlayer = nullptr;

namespace {

constexpr const char* kButtonsFile = "config\\buttons.txt";
constexpr const char* kInterface = "gfx\\interface\\";
// The panels that show a unit or a battle keep the selection.
constexpr int32_t kSelectionPanels[] = {2, 3, 5, 6, 7, 8};
// Production, technology and statistics cover the map.
constexpr int32_t kFullScreenPanels[] = {14, 15, 19};
constexpr size_t kStatisticsPanel = 19;
constexpr int32_t kRiverTerrain = 9;
// The map-mode buttons along the bottom, left to right, and the panel buttons under the top bar.
constexpr int32_t kMapModeButtons[] = {34, 33, 32, 35, 36, 37, 38, 39, 40, 41};
constexpr int32_t kPanelButtons[] = {26, 27, 29, 28, 30, 31};
// The top-bar buttons spring back up: they switch screens, they hold no state.
struct Place {
  int32_t id, x, y;
};
constexpr Place kTopBar[] = {{44, 16, 24}, {2, 380, 24}, {3, 540, 24}, {4, 700, 24}, {25, 860, 24}, {63, 220, 24}};
constexpr int32_t kOffMapScreen = -100;
// Months between autosaves by the option 0..4; -1 never.
constexpr int32_t kAutosaveMonths[] = {-1, 1, 3, 5, 10};

template <size_t N>
bool IsIn(const int32_t (&table)[N], int32_t value) {
  return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

std::unique_ptr<Drawable> Picture(const char* name, int32_t frames = 1, const char* palette = nullptr) {
  auto picture = std::make_unique<Drawable>((std::string(kInterface) + name).c_str());
  if (frames > 1) picture->SetFrameCount(frames);
  if (palette) picture->SetImagePalette(GetPalette(palette));
  return picture;
}

// The country's screen-event listener on the game screen's list.
class ScreenListener : public UIElement {
 public:
  explicit ScreenListener(LocalPlayer* player) : owner(player) {}
  int HandleEvent(CKQEvent* event) override { return owner->OnScreenEvent(event); }
  LocalPlayer* owner;
};

}  // namespace

LocalPlayer::LocalPlayer(Country& country) : CountryController(country) {
  const uint32_t index = country.GetIndex();
  relationsCountry = &country;
  selectedUnits = std::make_unique<UnitList>();
  menuUnitList = std::make_unique<UnitList>();
  if (TheUserSettings)
    autosaveMonths = kAutosaveMonths[std::clamp(TheUserSettings->autosave, 0, 4)];
  TheLocalPlayer = this;
  // The chat of a network game: its lines reach the local player's handler.
  if (IsNetworkActive()) chatLog = std::make_unique<ChatLog>();
  // The pause is the machine's, with or without an interface.
  pauseWindow = std::make_unique<PauseWindow>(this);
  // A country of the model alone (no game screen) has no interface to build.
  if (!TheGameScreen) return;
  statusBar = Picture("statusbar.bmp");
  buttons = new InterfaceButtonSet(kButtonsFile);
  auto* layer = new DotLayer(GetCountry());
  TheGameScreen->SetDotLayer(layer);
  if (AnimationList) AnimationList->Insert(layer, DotLayer::kDrawPriority, 0);
  CreateInterfaceLayers();
  LoadPictures();
  screenListener = std::make_unique<ScreenListener>(this);
  TheGameScreen->AddInputListener(screenListener.get());
  if (TheMap) TheMap->ApplyMapMode(1, static_cast<int32_t>(index));
  currentPanel = 0;
  CreatePanels();
  WireButtons();
  buttons->DisableButton(44);
}

LocalPlayer::~LocalPlayer() {
  CloseContextMenu();
  DeleteOrderMarkers();
  DestroyInterfaceLayers();
  if (TheGameScreen) {
    if (screenListener) TheGameScreen->RemoveInputListener(screenListener.get());
    // The layer of an ended game goes with its owner: the slot never keeps a dead owner.
    if (DotLayer* layer = TheGameScreen->dotLayer; layer && layer->owner == GetCountry()) {
      if (AnimationList) AnimationList->RemoveValue(layer);
      TheGameScreen->FreeDotLayer(layer);
    }
  }
  chatWindow.reset();
  chatLog.reset();
  // Each pop-up leaves the list as it goes.
  while (ListNode<UIElement*>* n = popupWindows.GetHead()) popupWindows.RemoveAndDelete(n->value);
  confirmDialog.reset();
  pauseWindow.reset();
  delete buttons;
  buttons = nullptr;
  if (TheLocalPlayer == this) TheLocalPlayer = nullptr;
  for (auto& panel : panels) panel.reset();
  if (selectedUnits) selectedUnits->DeselectAll();
}

void LocalPlayer::LoadPictures() {
  statusBarSelect = Picture("statusbarselect.bmp", 9);
  statusBarSelect->ticksPerFrame = 15;
  for (auto& marker : selectMarkers) marker = Picture("select_new.bmp", 11, "select_new.bmp");
  selectCounter = Picture("select_counter.bmp", 14);
  selectCounter->ticksPerFrame = 6;
  selectCounter->hidden = true;
  tooltipPicture = std::make_unique<Drawable>(1, 1, kMemoryInterface);
  hoverPicture = std::make_unique<Drawable>(1, 1, kMemoryInterface);
  loadedInfIcon = Picture("loaded_inf.bmp");
  loadedInfIcon->hidden = true;
  loadedAirIcon = Picture("loaded_air.bmp");
  loadedAirIcon->hidden = true;
  blackStripe = Picture("Blackstripe.bmp");
  minimapOverlay = Picture("minimap_overlay.bmp");
  flagPicture = std::make_unique<Drawable>(1, 1, kMemoryInterface);
  icIcon = Picture("ic.bmp");
  oilIcon = Picture("oil.bmp");
  suppliesIcon = Picture("supplies.bmp");
  materialsIcon = Picture("materials.bmp");
  nukeIcon = Picture("res_nuke.bmp");
  for (size_t i = 0; i < resourceIcons.size(); ++i)
    resourceIcons[i] = Picture(("res_" + std::to_string(i) + ".bmp").c_str(), 1, "resources_small_pallete.bmp");
  resourceBar = Picture("resource.bmp", 8, "resource_palette.bmp");
  resourceBarSprite = Picture("resource.bmp", 8, "resource_palette.bmp");
  spyLevelsOn = Picture("button area\\spy_levels_on.bmp", 11, "spy_levels_palette.bmp");
  spyLevelsOff = Picture("button area\\spy_levels_off.bmp", 11, "spy_levels_palette.bmp");
  targetMarker = Picture("target.bmp");
  // The icons count as a whole, not only their opaque pixels.
  for (Drawable* icon : {icIcon.get(), oilIcon.get(), suppliesIcon.get(), materialsIcon.get(), nukeIcon.get()})
    icon->solid = true;
  for (auto& icon : resourceIcons) icon->solid = true;
}

void LocalPlayer::CreatePanels() {
  panels[0] = std::make_unique<SidebarPanel>();
  for (size_t i = 1; i < panels.size(); ++i) panels[i] = std::make_unique<PlayerPanel>(this);
  // The selection's panels take the map's right-click orders first.
  for (int32_t i : kSelectionPanels) panels[static_cast<size_t>(i)] = std::make_unique<SelectionPanel>(this);
  // The built panels replace their plain stand-ins.
  panels[9] = std::make_unique<ProvinceListPanel>(this);
  panels[1] = std::make_unique<SeaProvincePanel>(this);
  panels[4] = std::make_unique<ProvincePanel>(this);
  panels[2] = std::make_unique<LandCombatPanel>(this);
  panels[3] = std::make_unique<CombatPanel>(this);
  panels[10] = std::make_unique<CombatListPanel>(this);
  panels[11] = std::make_unique<ArmyListPanel>(this);
  panels[12] = std::make_unique<NavyListPanel>(this);
  panels[13] = std::make_unique<AirListPanel>(this);
  panels[5] = std::make_unique<UnitInfoPanel>(this);
  panels[6] = std::make_unique<MultiUnitPanel>(this);
  panels[7] = std::make_unique<ReorganisePanel>(this);
  panels[17] = std::make_unique<ForcePoolPanel>(this);
  panels[18] = std::make_unique<DeployPanel>(this);
  panels[8] = std::make_unique<LeaderPanel>(this);
  panels[16] = std::make_unique<ShipsSunkPanel>(this);
  panels[20] = std::make_unique<DivisionPanel>(this);
  panels[14] = std::make_unique<ProductionScreen>(this);
  panels[15] = std::make_unique<TechnologyScreen>(this);
  panels[21] = std::make_unique<DiplomacyPanel>(this);
  panels[22] = std::make_unique<IntelligencePanel>(this);
  panels[kStatisticsPanel] = std::make_unique<StatisticsPanel>(this);
}

LedgerWindow* LocalPlayer::GetLedgerWindow() const {
  const auto* statistics = dynamic_cast<const StatisticsPanel*>(panels[kStatisticsPanel].get());
  return statistics ? statistics->ledger.get() : nullptr;
}

void LocalPlayer::WireButtons() {
  for (int32_t id = 0; id < kInterfaceButtonCount; ++id) {
    InterfaceButton* button = buttons->GetButton(id);
    if (!button) continue;
    const bool told = id <= 6 || id == 23 || (id >= 25 && id <= 56) || id >= 63;
    if (told) button->listener = this;
    if (id >= 26 && id <= 31) button->momentary = true;
  }
  if (InterfaceButton* pause = buttons->GetButton(56)) {
    pause->hotkey = kKeyPause;
    pause->solid = true;
  }
}

// The panels beside the map; the full-screen ones and the diplomacy and intelligence panels
// (21, 22) are not.
bool LocalPlayer::IsMapPanelActive() const {
  return currentPanel >= 0 && currentPanel <= 20 && !IsIn(kFullScreenPanels, currentPanel);
}

void LocalPlayer::ShowPanel(int32_t index) {
  if (index < 0 || index >= kPanelCount) {
    SaveDebugLog("ShowPanel: no panel %d\n", static_cast<int>(index));
    return;
  }
  if (SidebarPanel* leaving = panels[static_cast<size_t>(currentPanel)].get()) leaving->Rebuild();
  previousPanel = currentPanel;
  if (index == 0) {
    const Province* selected = TheMap ? GetProvince(TheMap->GetSelectedProvince()) : nullptr;
    if (!selected || selected->terrain != kRiverTerrain) {
      CopyString(" ", panelHeader1);
      CopyString(" ", panelHeader2);
    }
  }
  // The map's colours stay those of its map-mode country: a panel opened over the diplomatic
  // map keeps showing the relations of the country clicked.
  if (hoverPicture) hoverPicture->SetPosition(-10 - hoverPicture->GetWidth(), -10 - hoverPicture->GetHeight());
  if (DotLayer* layer = GetDotLayer()) layer->Show(DotLayer::kFighting);
  currentPanel = index;
  HideAllButtons();
  LayoutButtons();
  if (!IsIn(kSelectionPanels, index) && selectedUnits && !selectedUnits->IsEmpty()) selectedUnits->DeselectAll();
  if (SidebarPanel* shown = panels[static_cast<size_t>(index)].get()) {
    // Below the top bar at the interface's left edge; the panels draw at fixed screen places.
    shown->SetPosition(TheGameScreen ? TheGameScreen->GetLeftEdge() : 0, TheGameScreen ? TheGameScreen->GetTopBarBottom() : 0);
    shown->Update();
  }
}

void LocalPlayer::RefreshFlag() {
  if (!flagPicture) return;
  flagPicture->ReplaceImage(GetCountry()->GetFlagFile(GetCountry()->GetIndex()).c_str());
  flagPicture->SetFrameCount(25);
  flagPicture->SetFrame(0);
  flagPicture->ticksPerFrame = 10;
  flagPicture->hidden = false;
  flagPicture->SetImagePalette(GetPalette("flag palette.bmp"));
}

void LocalPlayer::SetPanelHeader(const char* first, const char* second) {
  CopyString(first ? first : "", panelHeader1);
  CopyString(second ? second : "", panelHeader2);
}

void LocalPlayer::HideAllButtons() {
  if (buttons) buttons->HideAll();
}

void LocalPlayer::LayoutButtons() {
  if (!buttons) return;
  auto place = [&](int32_t id, int32_t px, int32_t py) {
    if (InterfaceButton* b = buttons->GetButton(id)) b->SetHomePosition(px, py);
  };
  const bool onMap = IsMapPanelActive();
  auto mapPlace = [&](int32_t id, int32_t px, int32_t py) {
    place(id, onMap ? px : kOffMapScreen, onMap ? py : kOffMapScreen);
  };
  for (size_t i = 0; i < std::size(kMapModeButtons); ++i)
    mapPlace(kMapModeButtons[i], 8 + 24 * static_cast<int32_t>(i), 744);
  mapPlace(64, 185, 24);
  mapPlace(5, 230, 672);
  mapPlace(6, 230, 720);
  for (size_t i = 0; i < std::size(kPanelButtons); ++i) mapPlace(kPanelButtons[i], 8 + 40 * static_cast<int32_t>(i), 62);
  place(23, 952, 48);
  for (const Place& p : kTopBar) {
    place(p.id, p.x, p.y);
    if (InterfaceButton* b = buttons->GetButton(p.id)) b->momentary = true;
  }
  place(46, 10000, 10000);
  place(47, 10000, 10000);
  if (const TutorialPlayer* tutorial = AsTutorial(); tutorial && IsTutorialGame())
    for (int32_t id : tutorial->disabledButtons) buttons->DisableButton(id);
}

void LocalPlayer::UpdateInterface() {
  if (TheMessageLogWindow && TheMessageLogWindow->GetCount() > static_cast<size_t>(MessageLogWindow::kMaxEntries))
    TheMessageLogWindow->RemoveOldest();
}

const char* FormatWarNotice(const Country* country, const Country* other) {
  static char notice[256];
  notice[0] = '\0';
  if (!country) country = LocalPlayerCountry();
  if (!country || !other || country == other) return notice;
  if (other->GetIndex() >= static_cast<uint32_t>(kCountryCount) || !country->relations.Get(other->GetIndex()).war)
    return notice;
  CopyString(FormatCheckedArgs(GetText("ALR_WAR"), {country->GetName(), other->GetName()}).c_str(), notice);
  return notice;
}

const char* EmptyText() {
  static char text[256];
  text[0] = '\0';
  return text;
}
