#include "ui/economy/ProvincePanel.h"

#include <cstdio>
#include <string>

#include "core/File.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/ConsoleSwitches.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Development.h"
#include "rules/OrderTerms.h"
#include "rules/ProvinceImprovement.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/economy/AdjacencyListItem.h"
#include "ui/economy/ProductionOrders.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kSeaProvincePanel = 1;
constexpr int32_t kProvincePanel = 4;
constexpr int32_t kDiplomacyPanel = 21;
constexpr int32_t kShieldFrames = 4;
constexpr int32_t kNoHotkey = -1;
// Indexed like orderButtons, the position table in Draw and kOrderKinds. Reordering one without
// the others makes a key or a place on screen order the wrong building.
const char kOrderHotkeys[5] = {'i', 'c', 'l', 'a', 'n'};

std::unique_ptr<Drawable> Picture(const std::string& path, bool solid) {
  auto d = std::make_unique<Drawable>(path.c_str());
  d->solid = solid;
  return d;
}

// Moves a picture far outside the screen instead of flagging it hidden. The tooltip code hit-tests
// icons without asking whether they were drawn, so the position alone keeps a hidden one from
// answering; the next MoveToAndDraw brings it back.
void Hide(Drawable& d) { d.SetPosition(-1000, -1000); }

// These two values are the ones TerrainPicture has no picture for. ListedNeighbours uses the test
// to split neighbours between the land and the sea panel.
bool IsSeaTerrain(int32_t terrain) { return terrain == 8 || terrain == 9; }

std::unique_ptr<Button> Shield(uint32_t country) {
  auto b = std::make_unique<Button>(Country::GetShieldFile(country).c_str(), 0, static_cast<char>(kNoHotkey));
  b->SetImagePalette(GetPalette("shield palette.bmp"));
  b->SetFrameCount(kShieldFrames);
  b->zoomShift = 1;
  return b;
}

// The province's own picture when there is a file of that id; else the fallback.
std::string IllustrationFor(uint32_t id, const char* fallback) {
  // The fixed part of the path takes 27 characters and a 32-bit id at most 10 digits, so 38 bytes
  // with the terminator fit easily in 64.
  char own[64];
  std::snprintf(own, sizeof own, "gfx\\interface\\ill_prov_%u.bmp", id);
  if (FileExists(own)) return own;
  return std::string("gfx\\interface\\") + fallback;
}

// Returns a bare file name without its folder, or null for other terrain, in which case Update
// leaves the illustration as it was.
const char* TerrainPicture(int32_t terrain) {
  switch (terrain) {
    case 0: return "ill_prov_plains.bmp";
    case 1: return "ill_prov_forest.bmp";
    case 2: return "ill_prov_mountains.bmp";
    case 3: return "ill_prov_desert.bmp";
    case 4: return "ill_prov_swamp.bmp";
    case 5: return "ill_prov_hills.bmp";
    case 6: return "ill_prov_jungle.bmp";
    case 7: return "ill_prov_urban.bmp";
    default: return nullptr;
  }
}

enum Align { kLeft, kCentre, kRight };

// Draws nothing when the font or the back buffer is missing, so callers need no check of their
// own. Callers pass the alignment as a number: 1 centres on x, 2 ends at x, and other values start
// at x.
void DrawIn(const char* fontPath, const std::string& text, int32_t x, int32_t y, uint16_t colour, int align) {
  Font* font = GetFont(fontPath);
  CImage* target = Display::backBuffer;
  if (!font || !target) return;
  switch (align) {
    case kCentre: font->DrawTextCentered(text.c_str(), x, y, target, colour); return;
    case kRight: font->DrawTextRight(text.c_str(), x, y, target, colour); return;
    default: font->DrawText(text.c_str(), x, y, target, colour); return;
  }
}

// A unit row whose unit is gone: the panel's unit list is rebuilt before the event.
bool HoldsGoneUnit(WidgetList& list) {
  // The row's kind is tested before the static_cast, because the list stores plain Widget
  // pointers. One row without a unit is enough to call for a rebuild, so the search stops there.
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next) {
    auto* item = n->value && n->value->GetKind() == UnitListItem::kKind ? static_cast<UnitListItem*>(n->value) : nullptr;
    if (item && !item->GetUnit()) return true;
  }
  return false;
}

std::string Int(long v) { return FormatChecked("%d", v); }

// "key  current/maximum" for a resource or a building.
std::string LevelLine(const char* key, float now, float most) {
  return std::string(GetText(key)) +
         FormatCheckedArgs("  %.2f/%.2f", {static_cast<double>(now), static_cast<double>(most)});
}

// A fort that is missing or whose base level is below 1 gets a fixed zero line; from level 1 on
// the improvement describes itself.
std::string FortLine(const char* key, const ProvinceImprovement* improvement) {
  if (!improvement || improvement->baseLevel < 1.0f) return std::string(GetText(key)) + "  0.0/0.0";
  return improvement->Describe();
}

}  // namespace

// ---- Plain rules

int32_t VictoryPointFrame(uint32_t playerCountry) {
  // Picks a frame of points.bmp by the player's own country, not by the province's owner. The
  // constructor sets ten frames, so the default 9 is the last valid one; a new case has to stay
  // within 0 to 9.
  switch (playerCountry) {
    case 1: return 1;   // ENG
    case 2: return 4;   // FRA
    case 3: return 3;   // GER
    case 6: return 2;   // ITA
    case 7: return 7;   // SOV
    case 11: return 5;  // JAP
    case 49: return 0;  // USA
    default: return 9;
  }
}

// Returns ids only, in the province's own neighbour order, so callers look up the kind of link
// again. The limit of nine counts accepted entries: invalid, hidden or wrong-terrain neighbours
// are skipped without using up a place.
std::vector<int32_t> ListedNeighbours(const Province& province, bool sea) {
  std::vector<int32_t> out;
  if (!province.neighbours) return out;
  for (int32_t i = 0; i < province.neighbour_count && out.size() < 9; ++i) {
    const Province* n = ValidProvince(province.neighbours[i].id);
    if (!n || n->hidden || IsSeaTerrain(n->terrain) != sea) continue;
    out.push_back(province.neighbours[i].id);
  }
  return out;
}

// Places icons from right to left, and x moves only when one is accepted, so absent kinds leave no
// gap. With kinds 6 and 8 built and the province visible, 6 gets x 240 and 8 gets 216. Kinds 8 to
// 10 are left out when the province is not visible, while 6 and 7 are listed either way.
std::vector<InstallationIcon> LayOutInstallationIcons(const Province& province, bool visible) {
  std::vector<InstallationIcon> out;
  int32_t x = 240;
  for (int32_t kind = 6; kind <= 10; ++kind) {
    const ProvinceImprovement* improvement = province.GetImprovement(kind);
    if (!improvement || improvement->GetKind() == 0) continue;
    if (kind >= 8 && !visible) continue;
    out.push_back({kind, x});
    x -= 24;
  }
  return out;
}

uint32_t StepControlledProvince(const List<uint32_t>& provinces, uint32_t current, bool forward) {
  // Deleted nodes are dropped first, so the wrap-around arithmetic works on live entries alone.
  std::vector<uint32_t> ids;
  for (const ListNode<uint32_t>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  // Wraps at both ends. With ids 5, 9, 12, stepping forward from 12 gives index 3 % 3 = 0, so 5;
  // stepping back from 5 gives (0 + 3 - 1) % 3 = 2, so 12. Adding the size before subtracting
  // keeps the unsigned index from going below zero. A lone province yields itself, and a current
  // id not in the list yields 0, which StepProvince takes as nowhere to go.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != current) continue;
    if (forward) return ids[(i + 1) % ids.size()];
    return ids[(i + ids.size() - 1) % ids.size()];
  }
  return 0;
}

// ---- The panel

ProvincePanel::ProvincePanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  unitList = std::make_unique<WidgetList>(230, 268, 0, 0);
  victoryPointIcon = Picture("gfx\\interface\\points.bmp", false);
  victoryPointIcon->SetFrameCount(10);
  victoryPointIcon->SetImagePalette(GetPalette("points.bmp"));
  overlay = Picture("gfx\\interface\\ill_prov_overlay.bmp", false);
  illustration = std::make_unique<Drawable>();
  antiAirIcon = Picture("gfx\\interface\\icon_w_aa.bmp", true);
  landFortIcon = Picture("gfx\\interface\\icon_w_lf.bmp", true);
  coastalFortIcon = Picture("gfx\\interface\\icon_w_cf.bmp", true);
  industryIcon = Picture("gfx\\interface\\icon_w_ic.bmp", true);
  metalIcon = Picture("gfx\\interface\\icon_steel.bmp", true);
  oilIcon = Picture("gfx\\interface\\icon_oil.bmp", true);
  rareMaterialsIcon = Picture("gfx\\interface\\icon_rubber.bmp", true);
  energyIcon = Picture("gfx\\interface\\icon_coal.bmp", true);
  manpowerIcon = Picture("gfx\\interface\\res_4.bmp", true);
  developmentList = std::make_unique<WidgetList>(230, 80, 0, 0);
  adjacencyList = std::make_unique<WidgetList>(224, 504, 0, 0);
  for (int32_t kind = 0; kind < 11; ++kind) {
    const char* path = kind == 6   ? "gfx\\map\\airfield.bmp"
                       : kind == 7 ? "gfx\\map\\harbour.bmp"
                       : kind == 8 ? "gfx\\map\\radar.bmp"
                       : kind == 9 ? "gfx\\map\\nuke.bmp"
                       : kind == 10 ? "gfx\\map\\rocket.bmp"
                                    : nullptr;
    auto& icon = improvementIcons[static_cast<size_t>(kind)];
    icon = path ? Picture(path, true) : std::make_unique<Drawable>();
    icon->solid = true;
    if (kind == 6) icon->SetFrameCount(2);
    if (kind == 7) {
      icon->SetFrameCount(4);
      icon->SetFrame(2);
    }
    icon->SetPosition(-100, -100);
  }
  partisansIcon = Picture("gfx\\interface\\icon_w_partisans.bmp", true);
  infrastructureIcon = Picture("gfx\\interface\\icon_w_infrastructure.bmp", true);
  for (size_t i = 0; i < orderButtons.size(); ++i) {
    const char* path = i == 4 ? "gfx\\interface\\button_prov_upgrade_large.bmp"
                              : "gfx\\interface\\button_prov_upgrade_small.bmp";
    orderButtons[i] = std::make_unique<Button>(path, 0, static_cast<char>(kNoHotkey));
    orderButtons[i]->hotkey = kOrderHotkeys[i];
    orderButtons[i]->solid = true;
  }
  stockpileIcon = Picture("gfx\\interface\\icon_resource_depot.bmp", false);
  beachIcon = Picture("gfx\\interface\\icon_beach.bmp", false);
  Hide(*victoryPointIcon);
  Hide(*stockpileIcon);
  Hide(*beachIcon);
}

// Rows are created with new and handed to the lists as plain pointers, so the lists are emptied
// here, while they still exist; the members themselves are destroyed after this body.
ProvincePanel::~ProvincePanel() {
  for (WidgetList* list : {unitList.get(), developmentList.get(), adjacencyList.get()}) list->DeleteItems();
}

// Looked up afresh on each call, since the selection can change between calls. Null means there is
// no map or the selected id is not a valid province.
Province* ProvincePanel::GetShownProvince() const {
  return TheMap ? ValidProvince(static_cast<int32_t>(TheMap->GetSelectedProvince())) : nullptr;
}

void ProvincePanel::Update() {
  if (!TheMap || !owner) return;
  owner->lastShownProvince = static_cast<int32_t>(TheMap->GetSelectedProvince());
  if (TheMap->GetSelectedProvince() == 0) TheMap->SelectProvince(static_cast<int32_t>(owner->GetCountry()->GetCapital()));
  Province* p = GetShownProvince();
  if (!p) return;
  if (!p->owner) {
    owner->ShowPanel(kSeaProvincePanel);
    return;
  }
  // An owned province without a controller shows no controller block: the owner stands in.
  const Country* controller = p->controller ? p->controller : p->owner;
  controllerFlag = std::make_unique<Button>(Country::GetShieldFile(controller->GetIndex()).c_str(), 0,
                                            static_cast<char>(kNoHotkey));
  controllerFlag->SetImagePalette(GetPalette("shield palette.bmp"));
  controllerFlag->SetFrameCount(kShieldFrames);
  ownerShield = Shield(p->owner->GetIndex());
  controllerShield = Shield(controller->GetIndex());
  const Province* capital = GetProvince(controller->GetSupplyCapital());
  capitalButton = std::make_unique<GenericButton>(capital && capital->GetName() ? capital->GetName() : "",
                                                  GetFont(kPlainFont), 0);
  if (const char* picture = TerrainPicture(p->terrain))
    illustration->SetImage(p->terrain == 7 ? IllustrationFor(p->GetId(), picture).c_str()
                                           : (std::string("gfx\\interface\\") + picture).c_str());
  MakeMinisterPicture(headOfStatePicture, controller->GetMinister(0));
  MakeMinisterPicture(headOfGovernmentPicture, controller->GetMinister(1));
  adjacencyList->DeleteItems();
  for (int32_t id : ListedNeighbours(*p, false)) {
    int32_t kind = 0;
    for (int32_t i = 0; i < p->neighbour_count; ++i)
      if (p->neighbours[i].id == id) kind = p->neighbours[i].kind;
    adjacencyList->AddTail(new AdjacencyListItem(id, kind));
  }
  adjacencyList->ScrollToTop();
  RebuildUnitList();
  RebuildDevelopmentList();
  rememberedController = p->controller ? p->controller->GetIndex() : 0xFFFFFFFFu;
  pressSeen = false;
}

void ProvincePanel::RebuildUnitList() {
  unitList->DeleteItems();
  Province* p = GetShownProvince();
  const Country* self = CountryOf(owner);
  auto add = [&](UnitStack* stack) {
    if (!stack) return;
    for (ListNode<Unit*>* n = stack->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->owner == self) unitList->AddTail(new UnitListItem(n->value, unitList.get()));
  };
  if (p) {
    add(p->GetUnits());
    if (PortMarker* port = p->GetPort()) add(&port->units);
  }
  unitList->ScrollToTop();
}

// Lists the developments under way in the province. Without a valid province the list is left
// empty, not filled with old rows.
void ProvincePanel::RebuildDevelopmentList() {
  developmentList->DeleteItems();
  if (Province* p = GetShownProvince())
    for (ListNode<Development*>* n = p->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) developmentList->AddTail(new DevelopmentListItem(n->value, nullptr));
  developmentList->ScrollToTop();
}

int ProvincePanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Province* p = GetShownProvince();
  // Nothing of a land province before Update has made its parts.
  if (!p || !p->owner || !owner || !ownerShield) return 0;
  const uint16_t black = RgbTo16(0, 0, 0), white = RgbTo16(255, 255, 255);
  illustration->MoveToAndDraw(0, 104);
  DrawIn(kBoldFont, p->GetName() ? p->GetName() : "", 8, 112, black, 0);
  if (p->points > 0) {
    victoryPointIcon->SetFrame(VictoryPointFrame(owner->GetCountry()->GetIndex()));
    victoryPointIcon->MoveToAndDraw(136, 112);
    DrawIn(kBoldFont, Int(p->points), 156, 126, black, 1);
  } else {
    Hide(*victoryPointIcon);
  }
  Hide(*stockpileIcon);
  const bool visible = p->visible != 0;
  if (visible && (p->supplypool > 0.0f || p->metalpool > 0.0f || p->energypool > 0.0f ||
                  p->rarematerialspool > 0.0f || p->oilpool > 0.0f))
    stockpileIcon->MoveToAndDraw(16, 168);
  overlay->MoveToAndDraw(0, 104);
  adjacencyList->SetPosition(196, 110);
  adjacencyList->Draw(arg);
  if (GameRules.production) {
    const int32_t at[5][2] = {{0, 200}, {144, 200}, {96, 200}, {48, 200}, {0, 248}};
    for (size_t i = 0; i < orderButtons.size(); ++i) orderButtons[i]->MoveToAndDraw(at[i][0], at[i][1]);
  } else {
    for (auto& b : orderButtons) Hide(*b);
  }
  manpowerIcon->MoveToAndDraw(168, 184);
  DrawIn(kPlainFont, Int(p->manpower), 162, 188, white, 2);
  const std::pair<Drawable*, float> levels[] = {{industryIcon.get(), p->GetIndustry()},
                                                {antiAirIcon.get(), p->GetAntiAirLevel()},
                                                {landFortIcon.get(), p->GetLandFortLevel()},
                                                {coastalFortIcon.get(), p->GetCoastalFortLevel()}};
  for (int32_t i = 0; i < 4; ++i) {
    levels[i].first->MoveToAndDraw(8 + 48 * i, 208);
    DrawIn(kPlainFont, Int(static_cast<long>(levels[i].second)), 36 + 48 * i, 212, white, 1);
  }
  if (p->beaches != 0)
    beachIcon->MoveToAndDraw(194, 228);
  else
    Hide(*beachIcon);
  const std::pair<Drawable*, float> outputs[] = {{metalIcon.get(), p->GetMetalProduction()},
                                                 {energyIcon.get(), p->GetEnergyProduction()},
                                                 {oilIcon.get(), p->GetOilProduction()},
                                                 {rareMaterialsIcon.get(), p->GetRareMaterialsProduction()}};
  for (int32_t i = 0; i < 4; ++i) {
    outputs[i].first->MoveToAndDraw(8 + 48 * i, 228);
    DrawIn(kPlainFont, Int(static_cast<long>(outputs[i].second)), 36 + 48 * i, 232, white, 1);
  }
  infrastructureIcon->MoveToAndDraw(0, 248);
  DrawIn(kBoldFont, FormatChecked("%.1f\\%%", static_cast<double>(p->GetInfrastructure() * 100.0f)), 24, 256, white, 0);
  partisansIcon->MoveToAndDraw(72, 248);
  const int32_t risk = p->UpdateRevoltRisk();
  DrawIn(kBoldFont, FormatChecked("%.1f\\%%", static_cast<double>(risk)), 96, 256, white, 0);
  for (auto& icon : improvementIcons) icon->SetPosition(-100, -100);
  Font* bold = GetFont(kBoldFont);
  for (const InstallationIcon& shown : LayOutInstallationIcons(*p, visible)) {
    const ProvinceImprovement* improvement = p->GetImprovement(shown.kind);
    improvementIcons[static_cast<size_t>(shown.kind)]->MoveToAndDraw(shown.x - 16, 244);
    const uint16_t colour = improvement->baseLevel > improvement->currentLevel ? RgbTo16(200, 0, 0) : white;
    if (bold && Display::backBuffer)
      bold->DrawTextCenteredShadowed(FormatChecked("%.f", static_cast<double>(improvement->baseLevel)).c_str(),
                                     shown.x, 262, Display::backBuffer, colour);
  }
  const Country* controller = p->controller;
  if (controller == CountryOf(owner)) {
    developmentList->SetPosition(8, 558);
    developmentList->Draw(arg);
    unitList->SetPosition(8, 278);
    unitList->Draw(arg);
  } else if (controller && Country::IsRegularCountryIndex(controller->GetIndex())) {
    DrawForeignController(*p, *controller);
  }
  ownerShield->MoveToAndDraw(8, 128);
  if (p->owner != p->controller && controller)
    controllerShield->MoveToAndDraw(16, 144);
  else
    Hide(*controllerShield);
  return 0;
}

void ProvincePanel::DrawForeignController(const Province& p, const Country& controller) {
  (void)p;
  const uint16_t white = 0xFFFF, orange = RgbTo16(255, 189, 0);
  headOfStatePicture->MoveToAndDraw(24, 304);
  headOfGovernmentPicture->MoveToAndDraw(184, 304);
  controllerFlag->MoveToAndDraw(96, 288);
  DrawIn(kBoldFont, controller.GetName() ? controller.GetName() : "", 120, 402, white, 1);
  const int32_t ideology = controller.policy ? controller.policy->GetIdeology() : 0;
  const char* ideologyName = GetIdeologyName(ideology);
  DrawIn(kPlainFont, ideologyName ? ideologyName : "", 120, 420, orange, 1);
  const uint32_t self = owner->GetCountry()->GetIndex(), other = controller.GetIndex();
  DrawIn(kPlainFont, FormatChecked(GetText("OURLEATION"), static_cast<double>(owner->GetCountry()->relations.Get(other).GetValue())),
         120, 432, orange, 1);
  DrawIn(kPlainFont, FormatChecked(GetText("BELILIGINFO"), static_cast<double>(controller.belligerence)), 120, 444,
         orange, 1);
  const uint32_t alliance = controller.GetAllianceIdValue();
  if (controller.relations.Get(self).war)
    DrawIn(kPlainFont, GetText("HP_ATWARWITHUS"), 120, 456, orange, 1);
  else if (alliance != 0 && alliance == owner->GetCountry()->GetAllianceIdValue())
    DrawIn(kPlainFont, GetText("HP_ALLYTWITHUS"), 120, 456, orange, 1);
  const uint32_t master = controller.GetMasterIndex();
  if (master != 0)
    if (const Country* m = GetCountryByIndex(static_cast<int32_t>(master)))
      DrawIn(kPlainFont, FormatChecked(GetText("DIP_PUPPET_SHORT"), m->GetName() ? m->GetName() : ""), 120, 468, orange,
             1);
  Font* plain = GetFont(kPlainFont);
  const int32_t w = plain ? plain->GetTextWidth(GetText("CAPITAL")) : 0;
  const int32_t h = (w + capitalButton->GetWidth()) / 2;
  DrawIn(kPlainFont, GetText("CAPITAL"), 120 - h, 503, white, 0);
  capitalButton->MoveToAndDraw(120 - h + w, 500);
  DrawIn(kPlainFont,
         FormatCheckedArgs("%s: %d/%d", {GetText("EYR_T_IC"), static_cast<long>(controller.GetIC()),
                                         static_cast<long>(controller.gross_ic)}),
         120, 524, white, 1);
  if (!controller.IsAlliedWith(self) && master != self && !ConsoleSwitches.viewTech) return;
  // The lines end at the panel's foot: a line below it is left out whole.
  int32_t y = 560;
  const Rect clip{0, 0, 200, 700};
  for (const ListNode<RegisteredObject*>* n = controller.research_projects.GetHead(); n && y + 14 <= 700; n = n->next) {
    const auto* project = dynamic_cast<const ResearchProject*>(n->deleted ? nullptr : n->value);
    if (!project || !project->GetTeam()) continue;
    const TechApplication* tech = project->GetApplication();
    const char* name = tech && tech->GetName() ? tech->GetName() : "";
    if (plain && Display::backBuffer) plain->DrawText(name, 16, y, Display::backBuffer, orange, &clip);
    DrawIn(kPlainFont, FormatChecked("%.2f\\%%", static_cast<double>(TechAverageProgress(project) * 100.0f)), 240, y,
           white, 2);
    y += 16;
  }
}

int ProvincePanel::HandleEvent(CKQEvent* event) {
  int r = 0;
  if (HoldsGoneUnit(*unitList)) RebuildUnitList();
  Province* p = GetShownProvince();
  if (!p || !p->owner || !owner || !TheMap || !ownerShield) return PlayerPanel::HandleEvent(event);
  if (event && event->GetType() == CKQEVT_MOUSELBDOWN) pressSeen = true;
  if (event && event->GetType() == CKQEVT_MOUSELBUP && !pressSeen) return PlayerPanel::HandleEvent(event);
  // The panel keeps the province's id only: a province captured while shown is rebuilt whole.
  const uint32_t controllerNow = p->controller ? p->controller->GetIndex() : 0xFFFFFFFFu;
  if (controllerNow != rememberedController) {
    owner->ShowPanel(kProvincePanel);
    return 0;
  }
  Country* controller = p->controller;
  const bool diplomacyOn = GameRules.diplomacy && !IsTutorialGame();
  if (controller && controller != CountryOf(owner) && Country::IsRegularCountryIndex(controller->GetIndex())) {
    if (diplomacyOn) {
      r = capitalButton->HandleEvent(event);
      if (capitalButton->clicked) {
        const int32_t capital = static_cast<int32_t>(controller->GetSupplyCapital());
        TheMap->SelectProvince(capital);
        CentreMapOn(capital);
        owner->ShowPanel(kProvincePanel);
        return r;
      }
      if (r == 0) {
        r = controllerFlag->HandleEvent(event);
        if (controllerFlag->clicked) {
          owner->ShowPanel(kDiplomacyPanel);
          return r;
        }
      }
    }
  } else {
    r = unitList->HandleEvent(event);
  }
  if (r == 0) r = adjacencyList->HandleEvent(event);
  if (diplomacyOn) {
    bool controllerClicked = false, ownerClicked = false;
    if (r == 0 && p->owner != p->controller && p->controller) {
      r = controllerShield->HandleEvent(event);
      controllerClicked = controllerShield->clicked;
    }
    if (r == 0) {
      r = ownerShield->HandleEvent(event);
      ownerClicked = ownerShield->clicked;
    }
    if (ownerClicked) {
      TheMap->SelectProvince(static_cast<int32_t>(p->owner->GetSupplyCapital()));
      owner->ShowPanel(kDiplomacyPanel);
      return r;
    }
    if (controllerClicked && controller && Country::IsRegularCountryIndex(controller->GetIndex())) {
      owner->ShowPanel(kDiplomacyPanel);
      return r;
    }
  }
  if (GameRules.production) {
    for (size_t i = 0; i < orderButtons.size(); ++i) {
      orderButtons[i]->Enable();
      if (controller != CountryOf(owner) || !MayOrderBuildingIn(*owner->GetCountry(), kOrderKinds[i], p->GetId()))
        orderButtons[i]->Disable();
    }
    for (auto& b : orderButtons) b->clicked = false;
    for (size_t i = 0; i < orderButtons.size() && r == 0; ++i) r = orderButtons[i]->HandleEvent(event);
    for (size_t i = 0; i < orderButtons.size(); ++i)
      if (orderButtons[i]->clicked && !orderButtons[i]->disabled) PostConstructionOrder(kOrderKinds[i], p->GetId());
  }
  if (r == 0) r = developmentList->HandleEvent(event);
  if (p->developments.GetCount() != developmentList->GetCount()) RebuildDevelopmentList();
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

void ProvincePanel::PostConstructionOrder(int32_t kind, uint32_t province) {
  const OrderTerms terms = BuildingOrderTerms(*owner->GetCountry(), kind, 1);
  OrderRequest order(NewTypedId());
  order.type = static_cast<int8_t>(kind);
  order.province = static_cast<uint16_t>(province);
  order.size = 1;
  order.days = terms.days;
  order.cost = terms.cost;
  order.manpower = terms.manpower;
  owner->GetCountry()->PostStartBuildingDevelopment(order);
}

bool ProvincePanel::HasNavigation() {
  const Province* p = GetShownProvince();
  return p && owner && p->controller == CountryOf(owner);
}

void ProvincePanel::StepProvince(bool forward) {
  const Province* p = GetShownProvince();
  if (!p || !owner || p->controller != CountryOf(owner) || owner->GetCountry()->controlled_provinces.IsEmpty() || !TheMap) return;
  const uint32_t next = StepControlledProvince(owner->GetCountry()->controlled_provinces, p->GetId(), forward);
  if (next == 0) return;
  TheMap->SelectProvince(static_cast<int32_t>(next));
  owner->ShowPanel(kProvincePanel);
  CentreMapOn(static_cast<int32_t>(next));
}

void ProvincePanel::ShowNext() { StepProvince(true); }
void ProvincePanel::ShowPrevious() { StepProvince(false); }

const char* ProvincePanel::GetTooltip(int32_t px, int32_t py) {
  Province* p = GetShownProvince();
  if (!p || !p->owner || !owner || !ownerShield) return nullptr;
  const Country* controller = p->controller;
  auto give = [&](std::string text) {
    tooltip = std::move(text);
    return tooltip.c_str();
  };
  if (controller != CountryOf(owner) && controller) {
    if (headOfGovernmentPicture && headOfGovernmentPicture->HitTest(px, py))
      if (const Minister* m = controller->GetMinister(1)) return give(m->GetName() ? m->GetName() : "");
    if (headOfStatePicture && headOfStatePicture->HitTest(px, py))
      if (const Minister* m = controller->GetMinister(0)) return give(m->GetName() ? m->GetName() : "");
  }
  if (controller == CountryOf(owner)) {
    if (const char* units = unitList->GetTooltip(px, py)) return units;
    if (!owner->GetCountry()->IsProvinceSupplied(p->GetId()))
      for (auto& b : orderButtons)
        if (b->HitTest(px, py)) return GetText("NOT_IN_SUPPLY_NO_BUILD");
  }
  if (victoryPointIcon->HitTest(px, py)) return GetText("KPVALUE");
  if (infrastructureIcon->HitTest(px, py)) {
    const double ratio = owner->GetCountry()->GetTransportRatio(0) + static_cast<double>(p->GetInfrastructure());
    return give(std::string(p->GetImprovement(5)->Describe()) + "\n" +
                FormatChecked(GetText("PROV_ESE"), ratio * 0.5 * 100.0));
  }
  if (beachIcon->HitTest(px, py)) return GetText("BEACH_IRO");
  if (stockpileIcon->HitTest(px, py)) {
    std::string text = GetText("PROV_DEPOT");
    const std::pair<const char*, float> stocks[] = {{"RESOURCE_SUPPLY", p->supplypool},
                                                    {"RESOURCE_METAL", p->metalpool},
                                                    {"RESOURCE_OIL", p->oilpool},
                                                    {"RESOURCE_RARE_MATERIALS", p->rarematerialspool},
                                                    {"RESOURCE_ENERGY", p->energypool}};
    for (const auto& [key, amount] : stocks)
      if (amount > 0.0f) text += FormatCheckedArgs("%s: %.2f\n", {GetText(key), static_cast<double>(amount)});
    return give(text);
  }
  if (partisansIcon->HitTest(px, py))
    return give(std::string(GetText("HPROV_IRO_PARTISAN")) + "\n" + p->GetPartisanText());
  if (antiAirIcon->HitTest(px, py)) return give(FortLine("HPROV_IRO_AAR", p->GetImprovement(4)));
  if (landFortIcon->HitTest(px, py)) return give(FortLine("HPROV_IRO_FORT", p->GetImprovement(3)));
  if (coastalFortIcon->HitTest(px, py)) return give(FortLine("HPROV_IRO_CFORT", p->GetImprovement(2)));
  if (industryIcon->HitTest(px, py))
    return give(LevelLine("HPROV_IRO_IC", p->GetIndustry(), p->GetBaseIndustry()));
  if (metalIcon->HitTest(px, py))
    return give(LevelLine("HPROV_IRO_METAL", p->GetMetalProduction(), p->GetMetalProduction(p->max_metal)));
  if (oilIcon->HitTest(px, py))
    return give(LevelLine("HPROV_IRO_OIL", p->GetOilProduction(), p->GetOilProduction(p->max_oil)));
  if (rareMaterialsIcon->HitTest(px, py))
    return give(LevelLine("HPROV_IRO_RARE_MATERIALS", p->GetRareMaterialsProduction(),
                          p->GetRareMaterialsProduction(p->max_rare_materials)));
  if (energyIcon->HitTest(px, py))
    return give(LevelLine("HPROV_IRO_ENERGY", p->GetEnergyProduction(), p->GetEnergyProduction(p->max_energy)));
  if (manpowerIcon->HitTest(px, py)) return GetText("HPROV_IRO_MANPOWER");
  for (ListNode<Widget*>* n = adjacencyList->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  if (developmentList->HitTest(px, py)) return developmentList->GetTooltip(px, py);
  if (controllerShield->HitTest(px, py) && p->owner != p->controller && controller)
    return give(FormatChecked(GetText("HRPOV_CONTROLLER_IRO"), controller->GetName() ? controller->GetName() : ""));
  if (ownerShield->HitTest(px, py))
    return give(FormatChecked(GetText("HRPOV_OWNER_IRO"), p->owner->GetName() ? p->owner->GetName() : ""));
  for (int32_t kind = 0; kind < 11; ++kind)
    if (improvementIcons[static_cast<size_t>(kind)]->HitTest(px, py)) return give(p->GetImprovement(kind)->Describe());
  return nullptr;
}

// Gives the longer explanation for the same spots. The icons tested here come from the constructor
// and the texts are fixed keys, so no province data or earlier Update is needed.
const char* ProvincePanel::GetTooltipDetail(int32_t px, int32_t py) {
  const std::pair<Drawable*, const char*> details[] = {
      {partisansIcon.get(), "HPROV_DRO_PARTISAN"},     {infrastructureIcon.get(), "HPROV_DRO_INFRA"},
      {antiAirIcon.get(), "HPROV_DRO_AAR"},            {landFortIcon.get(), "HPROV_DRO_FORT"},
      {industryIcon.get(), "HPROV_DRO_IC"},            {coastalFortIcon.get(), "HPROV_DRO_CFORT"},
      {metalIcon.get(), "HPROV_DRO_METAL"},            {oilIcon.get(), "HPROV_DRO_OIL"},
      {rareMaterialsIcon.get(), "HPROV_DRO_RARE_MATERIALS"}, {energyIcon.get(), "HPROV_DRO_ENERGY"},
      {manpowerIcon.get(), "HPROV_DRO_MANPOWER"}};
  for (const auto& [icon, key] : details)
    if (icon->HitTest(px, py)) return GetText(key);
  for (ListNode<Widget*>* n = adjacencyList->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltipDetail(px, py);
  if (unitList->HitTest(px, py)) return unitList->GetTooltipDetail(px, py);
  if (developmentList->HitTest(px, py)) return developmentList->GetTooltipDetail(px, py);
  return nullptr;
}

// ---- The sea province panel

int32_t StraitIndicatorFrame(const Province& province, const Country* player) {
  // -1 means no strait is guarded from anywhere, and Draw then shows no indicator. Otherwise the
  // value is directly the frame of the two-frame picture: 1 when closed to the player, 0 when
  // open.
  if (GetStraitGuardProvince(province.GetId()) == 0) return -1;
  return province.IsCanalClosedTo(player) ? 1 : 0;
}

SeaProvincePanel::SeaProvincePanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  unitList = std::make_unique<WidgetList>(230, 370, 0, 0);
  illustration = Picture("gfx\\interface\\ill_prov_sea.bmp", false);
  adjacencyList = std::make_unique<WidgetList>(224, 504, 0, 0);
  overlay = Picture("gfx\\interface\\ill_sea_overlay.bmp", false);
  straitIndicator = Picture("gfx\\interface\\straits_indicator.bmp", true);
  straitIndicator->SetFrameCount(2);
  Hide(*straitIndicator);
  guardShield = std::make_unique<Drawable>();
  Hide(*guardShield);
}

SeaProvincePanel::~SeaProvincePanel() {
  unitList->DeleteItems();
  adjacencyList->DeleteItems();
}

Province* SeaProvincePanel::GetShownProvince() const {
  return TheMap ? ValidProvince(static_cast<int32_t>(TheMap->GetSelectedProvince())) : nullptr;
}

void SeaProvincePanel::RebuildUnitList() {
  unitList->DeleteItems();
  const Country* self = CountryOf(owner);
  if (Province* p = GetShownProvince(); p && p->GetUnits())
    for (ListNode<Unit*>* n = p->GetUnits()->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->owner == self) unitList->AddTail(new UnitListItem(n->value, unitList.get()));
  unitList->ScrollToTop();
}

void SeaProvincePanel::Update() {
  if (!TheMap || !owner) return;
  owner->lastShownProvince = static_cast<int32_t>(TheMap->GetSelectedProvince());
  RebuildUnitList();
  // Both lists are emptied before the province is checked, so an invalid selection leaves them
  // blank and not filled with the previous province's rows.
  adjacencyList->DeleteItems();
  Province* p = GetShownProvince();
  if (!p) return;
  // Asks for sea neighbours only, where the land panel asks for the others. The inner loop fetches
  // the kind of link, which ListedNeighbours does not return.
  for (int32_t id : ListedNeighbours(*p, true)) {
    int32_t kind = 0;
    for (int32_t i = 0; i < p->neighbour_count; ++i)
      if (p->neighbours[i].id == id) kind = p->neighbours[i].kind;
    adjacencyList->AddTail(new AdjacencyListItem(id, kind));
  }
  adjacencyList->ScrollToTop();
  // Tries a picture named after the province id and falls back to the general sea picture. Unlike
  // the land panel, it does so for each province shown.
  illustration->SetImage(IllustrationFor(p->GetId(), "ill_prov_sea.bmp").c_str());
  const Province* guard = GetProvince(GetStraitGuardProvince(p->GetId()));
  // The shield shown is that of the country controlling the guarding province, not of its owner.
  if (guard && guard->controller) {
    guardShield->SetImage(Country::GetShieldFile(guard->controller->GetIndex()).c_str());
    guardShield->SetImagePalette(GetPalette("shield palette.bmp"));
    guardShield->SetFrameCount(kShieldFrames);
    guardShield->SetFrame(0);
  }
}

int SeaProvincePanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Province* p = GetShownProvince();
  if (!p) return 0;
  illustration->MoveToAndDraw(0, 104);
  overlay->MoveToAndDraw(0, 104);
  DrawIn(kBoldFont, p->GetName() ? p->GetName() : "", 8, 112, RgbTo16(0, 0, 0), 0);
  adjacencyList->SetPosition(76, 126);
  adjacencyList->Draw(arg);
  Hide(*straitIndicator);
  Hide(*guardShield);
  const int32_t frame = StraitIndicatorFrame(*p, CountryOf(owner));
  if (frame >= 0) {
    guardShield->MoveToAndDraw(160, 568);
    straitIndicator->SetFrame(frame);
    straitIndicator->MoveToAndDraw(56, 568);
  }
  unitList->SetPosition(8, 278);
  unitList->Draw(arg);
  return 0;
}

// Rows whose unit is gone are replaced before the event is passed on. Units come first, then
// neighbours, then the base panel, each only if the one before returned 0.
int SeaProvincePanel::HandleEvent(CKQEvent* event) {
  if (HoldsGoneUnit(*unitList)) RebuildUnitList();
  int r = unitList->HandleEvent(event);
  if (r == 0) r = adjacencyList->HandleEvent(event);
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

const char* SeaProvincePanel::GetTooltip(int32_t px, int32_t py) {
  if (const char* units = unitList->GetTooltip(px, py)) return units;
  for (ListNode<Widget*>* n = adjacencyList->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  const Province* p = GetShownProvince();
  // Everything below is about the strait, so it is reached only when the pointer is on the
  // indicator that Draw placed.
  if (!p || !straitIndicator->HitTest(px, py)) return nullptr;
  const Province* guard = GetProvince(GetStraitGuardProvince(p->GetId()));
  // A missing guard, controller or name becomes an empty string, so the format below never
  // receives a null.
  const char* holder = guard && guard->controller && guard->controller->GetName() ? guard->controller->GetName() : "";
  // The key follows the frame drawn: closed shows the "not blocked" text, as the texts are named.
  tooltip = FormatChecked(GetText(straitIndicator->currentFrame == 1 ? "STRAIT_NOT_BLOCKED" : "STRAIT_BLOCKED"), holder);
  tooltip += FormatChecked(GetText("STRAIT_CONTROLLER"), guard && guard->GetName() ? guard->GetName() : "");
  if (p->GetId() == 397) tooltip += GetText("STRAIT_BOS");
  return tooltip.c_str();
}

// Asks units before neighbours, as GetTooltip does; the strait indicator has no longer text.
const char* SeaProvincePanel::GetTooltipDetail(int32_t px, int32_t py) {
  if (unitList->HitTest(px, py)) return unitList->GetTooltipDetail(px, py);
  for (ListNode<Widget*>* n = adjacencyList->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltipDetail(px, py);
  return nullptr;
}
