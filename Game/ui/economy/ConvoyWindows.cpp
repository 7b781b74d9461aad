#include "ui/economy/ConvoyWindows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "rules/Convoy.h"
#include "rules/ConvoyRequest.h"
#include "rules/Development.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ConvoyRoutes.h"
#include "ui/economy/WarningColour.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";

constexpr char kNoHotkey = static_cast<char>(-1);
// The columns: oil, rare materials, energy, metal, supplies.
constexpr uint16_t kToggleRequests[5] = {CKQEVT_CONVOY_TOGGLE_OIL, CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS,
                                         CKQEVT_CONVOY_TOGGLE_ENERGY, CKQEVT_CONVOY_TOGGLE_METAL,
                                         CKQEVT_CONVOY_TOGGLE_SUPPLIES};
// These keys, the toggle requests, the cargo boxes and both halves of CargoFigures share one
// column order; a change to one has to be made in all.
constexpr const char* kColumnKeys[5] = {"RESOURCE_OIL", "RESOURCE_RARE_MATERIALS", "RESOURCE_ENERGY",
                                        "RESOURCE_METAL", "RESOURCE_SUPPLY"};

// Null when no object is found and also when the object is not a convoy, so callers need a single
// test.
Convoy* ConvoyOf(const TypedId& id) { return dynamic_cast<Convoy*>(FindObject(id)); }

std::unique_ptr<Button> Small(const char* name, bool repeat) {
  auto b = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, kNoHotkey);
  b->momentary = true;
  if (!repeat) b->repeatInterval = 0;
  b->solid = true;
  return b;
}

std::unique_ptr<Button> Box() {
  auto b = Small("btn_kryssruta_small.bmp", false);
  // Undoes the momentary setting made by Small, so the box stays down and its state can be read
  // with IsDown.
  b->momentary = false;
  return b;
}

void Text(const char* font, const std::string& s, int32_t x, int32_t y, uint16_t colour, bool centred) {
  Font* f = GetFont(font);
  if (!f || !Display::backBuffer) return;
  if (centred)
    f->DrawTextCenteredShadowed(s.c_str(), x, y, Display::backBuffer, colour);
  else
    f->DrawTextShadowed(s.c_str(), x, y, Display::backBuffer, colour);
}

bool IsRelease(const CKQEvent* event) { return event && event->GetType() == CKQEVT_MOUSELBUP; }

// The four +/- buttons of a convoy, enabled by the convoy's and the pools' counts.
void EnableShipButtons(const Convoy& c, Button& addEscort, Button& removeEscort, Button& addTransport,
                       Button& removeTransport) {
  for (Button* b : {&addEscort, &removeEscort, &addTransport, &removeTransport}) b->Enable();
  const Country* owner = LocalPlayerCountry();
  if (c.escorts < 1) removeEscort.Disable();
  if (c.transports < 1) removeTransport.Disable();
  if (!owner || static_cast<int32_t>(owner->transports) < 1) addTransport.Disable();
  if (!owner || static_cast<int32_t>(owner->escorts) < 1) addEscort.Disable();
}

// Offers the event to the four buttons in turn and posts one request of amount 1 for each
// that fired; the first non-zero result.
int OfferShipButtons(CKQEvent* event, const Convoy& c, Button& addEscort, Button& removeEscort, Button& addTransport,
                     Button& removeTransport) {
  const std::pair<Button*, uint16_t> buttons[] = {{&addEscort, CKQEVT_ADD_ESCORTS},
                                                  {&removeEscort, CKQEVT_REM_ESCORTS},
                                                  {&addTransport, CKQEVT_ADD_TRANSPORTS},
                                                  {&removeTransport, CKQEVT_REM_TRANSPORTS}};
  int r = 0;
  for (const auto& [b, request] : buttons) {
    // Cleared even for buttons that are not offered the event, because the flag is read below
    // either way; one left from an earlier event would post a second request.
    b->firing = false;
    if (r == 0) r = b->HandleEvent(event);
    if (b->firing && !b->disabled) PostConvoyRequest(request, *c.GetTypedId(), 1);
  }
  return r;
}

// The daily shipping of a convoy with its transports, or what it lacks.
std::string ShippingText(const Convoy& c, bool listRow) {
  if (c.HasEnoughTransports()) {
    std::string text = GetText("CONVOY_DAILYSHIPPING");
    // energy, rare materials, oil, metal, supplies; lastCargo is oil, rare, metal, supplies, energy
    const std::pair<const char*, float> cargo[] = {{"CONVOY_ENERGY", c.lastCargo[4]},
                                                   {"CONVOY_RARE_MATERIALS", c.lastCargo[1]},
                                                   {"CONVOY_OIL", c.lastCargo[0]},
                                                   {"CONVOY_METAL", c.lastCargo[2]},
                                                   {"CONVOY_SUPPLIES", c.lastCargo[3]}};
    bool any = false;
    // Amounts above zero are listed in the order of this table, and CONVOY_NADA is appended if
    // there are none.
    for (const auto& [key, amount] : cargo)
      if (amount > 0.0f) {
        text += FormatChecked(GetText(key), static_cast<double>(amount));
        any = true;
      }
    if (!any) text += GetText("CONVOY_NADA");
    return text;
  }
  // The order decides which reason wins: a stocked destination hides a missing route, and either
  // hides the shortage of transports. The convoy's own window passes false and goes straight to
  // the number of transports needed.
  if (listRow && c.IsDestinationStocked()) return GetText("CONVOY_NOTNEEDED");
  if (listRow && c.HasNoRoute()) return GetText("CONVOY_NOPATH");
  return FormatChecked(GetText("CONVOY_TRANSPORTSNEEDED"), static_cast<long>(c.GetTransportsNeeded()));
}

bool StartHeldByPlayer(const Convoy& c) {
  const Province* start = GetProvince(c.GetStartProvince());
  const Country* holder = start ? start->controller : nullptr;
  const Country* player = LocalPlayerCountry();
  return holder && player && (holder == player || holder->GetMasterIndex() == player->GetIndex());
}

}  // namespace

// ---- Figures

CargoFigures ComputeCargoFigures(const Convoy& c) {
  CargoFigures f;
  // Moves energy from last place in lastCargo to the third column: stored amounts {1, 2, 3, 4, 5}
  // come out as {1, 2, 5, 3, 4}.
  f.shipped = {c.lastCargo[0], c.lastCargo[1], c.lastCargo[4], c.lastCargo[2], c.lastCargo[3]};
  const Province* start = GetProvince(c.GetStartProvince());
  if (const Area* area = start ? start->area_object : nullptr)
    for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : n->value;
      if (!p) continue;
      // The available figures add up the whole area around the start and not the start province
      // alone: energy of 3 and 4 in two provinces shows as 7.
      f.available[0] += p->GetOilProduction();
      f.available[1] += p->GetRareMaterialsProduction();
      f.available[2] += p->GetEnergyProduction();
      f.available[3] += p->GetMetalProduction();
    }
  const Province* end = GetProvince(c.GetEndProvince());
  // Supplies are measured at the other end, by what reached the end province today.
  f.available[4] = end ? end->supply_delivered_today : 0.0f;
  // Has to follow the loop, since it replaces the oil sum. For a convoy from the home area the
  // first column shows the fuel delivered at the end province, or 0 without such a province.
  if (c.IsFromHomeArea()) f.available[0] = end ? end->fuel_delivered_today : 0.0f;
  return f;
}

// ---- The convoy's window

ConvoyWindow::ConvoyWindow() : Drawable("gfx\\interface\\bg_convoysedit.bmp") {
  if (TheLocalPlayer) convoy = TheLocalPlayer->currentConvoy;
  for (auto& box : cargoBox) box = Box();
  const Convoy* c = GetConvoy();
  startItem = std::make_unique<ProvinceListItem>(c ? static_cast<int32_t>(c->GetStartProvince()) : 0, false);
  endItem = std::make_unique<ProvinceListItem>(c ? static_cast<int32_t>(c->GetEndProvince()) : 0, false);
  addEscortButton = Small("button area\\btn_plus_small.bmp", true);
  removeEscortButton = Small("button area\\btn_minus_small.bmp", true);
  addTransportButton = Small("button area\\btn_plus_small.bmp", true);
  removeTransportButton = Small("button area\\btn_minus_Small.bmp", true);
  deleteButton = std::make_unique<GenericButton>(GetText("CONVOY_DELETE"), GetFont(kBoldFont), 0);
  closeButton = std::make_unique<GenericButton>(GetText("CLOSE"), GetFont(kBoldFont), 120);
  if (c) {
    const bool flags[5] = {c->oil != 0, c->rare_materials != 0, c->energy != 0, c->metal != 0, c->supplies != 0};
    for (size_t i = 0; i < cargoBox.size(); ++i)
      if (flags[i]) cargoBox[i]->Press();
  }
}

ConvoyWindow::~ConvoyWindow() = default;

Convoy* ConvoyWindow::GetConvoy() const { return ConvoyOf(convoy); }

int ConvoyWindow::Draw(uint32_t arg) {
  const Convoy* c = GetConvoy();
  if (!c) return 0;
  Drawable::Draw(arg);
  const Point at = GetPosition();
  const int32_t x = at.x, y = at.y;
  const uint16_t white = RgbTo16(255, 255, 255);
  // Drawing also places the controls, so the hit tests of HandleEvent and GetTooltip work with the
  // positions of the last draw.
  removeTransportButton->MoveToAndDraw(x + 288, y + 40);
  addTransportButton->MoveToAndDraw(x + 302, y + 40);
  Text(kPlainFont, FormatCheckedArgs("%d/%d", {c->transports, c->GetTransportsNeeded()}), x + 268, y + 40, white, true);
  removeEscortButton->MoveToAndDraw(x + 288, y + 60);
  addEscortButton->MoveToAndDraw(x + 302, y + 60);
  Text(kPlainFont, FormatChecked("%d", static_cast<long>(c->escorts)), x + 268, y + 60, white, true);
  startItem->SetPosition(x + 24, y + 88);
  startItem->Draw(arg);
  endItem->SetPosition(x + 120, y + 128);
  endItem->Draw(arg);
  std::vector<int32_t> areas;
  for (const ListNode<uint32_t>* n = c->route.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    // Keeps the order of first entry and drops repeats: a route through areas 450, 450, 460, 450
    // gives 450 and 460.
    if (p && std::find(areas.begin(), areas.end(), p->area) == areas.end()) areas.push_back(p->area);
  }
  std::string through = GetText("CONVOY_THROUGH");
  bool first = true;
  for (int32_t area : areas) {
    // Areas below 442 are not named. The separator depends on names already written and not on the
    // position, so areas 100, 450 and 460 give two names and one comma.
    if (area < 442) continue;
    if (!first) through += ", ";
    through += GetAreaText(area) ? GetAreaText(area) : "";
    first = false;
  }
  WidgetList seas(300, 140, 0, 0);
  seas.textColour = RgbTo16(255, 189, 0);
  seas.SetPosition(x + 24, y + 176);
  seas.AddWrappedTextDefault(through.c_str());
  seas.Draw(arg);
  // The list is built anew on every draw, and its text rows are deleted by hand before the local
  // list goes out of scope.
  seas.DeleteItems();
  // Kept as a member so that the tooltip quotes the same numbers that were drawn.
  figures = ComputeCargoFigures(*c);
  for (int32_t i = 0; i < 5; ++i) {
    cargoBox[static_cast<size_t>(i)]->MoveToAndDraw(x + 24 + 32 * i, y + 56);
    Text(kPlainFont,
         FormatCheckedArgs("%.0f/%.0f", {static_cast<double>(figures.shipped[static_cast<size_t>(i)]),
                                         static_cast<double>(figures.available[static_cast<size_t>(i)])}),
         x + 32 + 32 * i, y + 41, white, true);
  }
  deleteButton->MoveToAndDraw(x + 120, y + 288);
  closeButton->MoveToAndDraw(x + 120, y + 320);
  return 0;
}

int ConvoyWindow::HandleEvent(CKQEvent* event) {
  const Convoy* c = GetConvoy();
  if (!c) return kCloseMe;
  int r = closeButton->HandleEvent(event);
  if (closeButton->clicked) return kCloseMe;
  if (r == 0) {
    r = deleteButton->HandleEvent(event);
    if (deleteButton->clicked) {
      // The window closes at once, without waiting for the request to take effect.
      PostConvoyRequest(CKQEVT_CONVOY_CANCEL, convoy, 0);
      return kCloseMe;
    }
  }
  if (r == 0 && IsRelease(event) && !HitTestBox(EventX(event), EventY(event))) return kCloseMe;
  const bool mayToggle = StartHeldByPlayer(*c);
  for (size_t i = 0; i < cargoBox.size(); ++i) {
    Button& box = *cargoBox[i];
    box.Enable();
    // For a convoy whose start the player does not hold, the boxes look enabled but are not
    // offered the event, so they show the cargo without changing it.
    if (r != 0 || !mayToggle) continue;
    const bool before = box.IsDown();
    r = box.HandleEvent(event);
    // The box has already flipped, so its new state is what is asked for: 1 to carry the cargo, 0
    // to stop.
    if (box.IsDown() != before) PostConvoyRequest(kToggleRequests[i], convoy, box.IsDown() ? 1 : 0);
  }
  EnableShipButtons(*c, *addEscortButton, *removeEscortButton, *addTransportButton, *removeTransportButton);
  if (r == 0)
    r = OfferShipButtons(event, *c, *addEscortButton, *removeEscortButton, *addTransportButton, *removeTransportButton);
  // A press or release on the bare window is claimed here; the dialog would otherwise go on to
  // offer it to the convoy list.
  if (r == 0 && event &&
      (event->GetType() == CKQEVT_MOUSELBUP || event->GetType() == CKQEVT_MOUSELBDOWN) &&
      HitTestBox(EventX(event), EventY(event)))
    r = kConsumed;
  return r;
}

const char* ConvoyWindow::GetTooltip(int32_t px, int32_t py) {
  const Convoy* c = GetConvoy();
  if (!c) return nullptr;
  // The rectangles lie where the window stands, not at a fixed place of the screen.
  const Point at = GetPosition();
  const int32_t dx = px - at.x, dy = py - at.y;
  // Both ends of a column count: the first answers for dx 25 to 38, with dy from 22 to 51. Between
  // two columns there is no cargo text.
  const int32_t columns[5][2] = {{25, 38}, {55, 73}, {87, 103}, {120, 136}, {151, 168}};
  if (dy > 21 && dy < 52)
    for (size_t i = 0; i < 5; ++i)
      if (dx > columns[i][0] - 1 && dx < columns[i][1] + 1) {
        tooltip = FormatCheckedArgs(GetText("COV_EDIT_RES"),
                                    {static_cast<double>(figures.shipped[i]), GetText(kColumnKeys[i]),
                                     static_cast<double>(figures.available[i]), GetText(kColumnKeys[i])});
        return tooltip.c_str();
      }
  if (dx > 219 && dx < 251 && dy > 35 && dy < 52) {
    tooltip = ShippingText(*c, false);
    return tooltip.c_str();
  }
  if (deleteButton->HitTest(px, py)) return GetText("CONVOY_DELETE_IRO");
  return nullptr;
}

// ---- A row of the convoy list

ConvoyListItem::ConvoyListItem(const Convoy& c, CreateConvoyDialog* dialog)
    : convoy(*c.GetTypedId()), ownerDialog(dialog) {
  addEscortButton = Small("button area\\btn_plus_small.bmp", true);
  removeEscortButton = Small("button area\\btn_minus_small.bmp", true);
  addTransportButton = Small("button area\\btn_plus_small.bmp", true);
  removeTransportButton = Small("button area\\btn_minus_Small.bmp", true);
  escortIcon = std::make_unique<Drawable>("gfx\\interface\\escort.bmp");
  transportIcon = std::make_unique<Drawable>("gfx\\interface\\transport.bmp");
}

ConvoyListItem::~ConvoyListItem() = default;

Convoy* ConvoyListItem::GetConvoy() const { return ConvoyOf(convoy); }

int ConvoyListItem::Draw(uint32_t arg) {
  (void)arg;
  const Convoy* c = GetConvoy();
  if (!c) return 0;
  const bool lit = IsHighlighted();
  const uint16_t sailing = lit ? RgbTo16(255, 255, 255) : RgbTo16(208, 232, 248);
  const uint16_t idle = lit ? RgbTo16(0, 255, 0) : RgbTo16(0, 200, 0);
  const uint16_t shortOf = WarningRed(lit);
  const bool stocked = c->IsDestinationStocked();
  const Province* from = GetProvince(c->GetStartProvince());
  const Province* to = GetProvince(c->GetEndProvince());
  const std::string route = FormatCheckedArgs(
      "%s --> %s", {from && from->GetName() ? from->GetName() : "", to && to->GetName() ? to->GetName() : ""});
  Text(kPlainFont, route, x, y, c->HasEnoughTransports() ? sailing : stocked ? idle : shortOf, false);
  const uint16_t count = stocked                                    ? idle
                         : c->GetTransportsNeeded() > c->transports ? shortOf
                                                                    : RgbTo16(255, 255, 255);
  transportIcon->MoveToAndDraw(x + 182, y + 4);
  Text(kPlainFont, FormatChecked("%d", static_cast<long>(c->transports)), x + 236, y + 4, count, false);
  removeTransportButton->MoveToAndDraw(x + 256, y + 4);
  addTransportButton->MoveToAndDraw(x + 270, y + 4);
  escortIcon->MoveToAndDraw(x + 182, y + 24);
  Text(kPlainFont, FormatChecked("%d", static_cast<long>(c->escorts)), x + 236, y + 24, count, false);
  removeEscortButton->MoveToAndDraw(x + 256, y + 24);
  addEscortButton->MoveToAndDraw(x + 270, y + 24);
  const std::pair<bool, int32_t> cargo[] = {
      {c->oil != 0, 0}, {c->rare_materials != 0, 2}, {c->energy != 0, 5}, {c->metal != 0, 1}, {c->supplies != 0, 7}};
  int32_t cx = x;
  for (const auto& [carried, icon] : cargo) {
    if (!carried || !TheLocalPlayer) continue;
    if (Drawable* picture = TheLocalPlayer->resourceIcons[static_cast<size_t>(icon)].get())
      picture->MoveToAndDraw(cx, y + 16);
    cx += 18;
  }
  return 0;
}

int ConvoyListItem::HandleEvent(CKQEvent* event) {
  const Convoy* c = GetConvoy();
  if (!c) return 0;
  EnableShipButtons(*c, *addEscortButton, *removeEscortButton, *addTransportButton, *removeTransportButton);
  const int r =
      OfferShipButtons(event, *c, *addEscortButton, *removeEscortButton, *addTransportButton, *removeTransportButton);
  if (r == 0 && IsRelease(event) && HitTest(EventX(event), EventY(event)) && ownerDialog && TheLocalPlayer) {
    TheLocalPlayer->currentConvoy = convoy;
    ownerDialog->OpenCurrentConvoy();
  }
  return r;
}

const char* ConvoyListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  // One string for all rows; the returned pointer is good until the next row builds its text.
  static std::string text;
  const Convoy* c = GetConvoy();
  if (!c) return nullptr;
  text = ShippingText(*c, true);
  return text.c_str();
}

// ---- The port selection

PortListItem::PortListItem(int32_t provinceId) : ProvinceListItem(provinceId, false) { flag = true; }

int PortListItem::HandleEvent(CKQEvent* event) {
  ProvinceListItem::HandleEvent(event);
  // The selector reads the pick from the list's currentItem, so the base's answer is dropped and
  // the row reports the event as not taken.
  return 0;
}

const char* PortListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  static std::string text;
  const Province* p = GetProvinceRecord();
  const Country* player = LocalPlayerCountry();
  const Area* area = p ? p->area_object : nullptr;
  if (!area || !player || area == player->GetCapitalArea()) return nullptr;
  text = GetText("CON_PORT_LIST");
  const bool lines = area->provinces.GetCount() <= 25;
  bool first = true;
  for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next) {
    const Province* q = n->deleted ? nullptr : n->value;
    if (!q) continue;
    const char* name = q->GetName() ? q->GetName() : "";
    if (lines) {
      text += "\n";
    } else if (!first) {
      text += ", ";
    }
    text += name;
    first = false;
    if (!lines && text.size() > 10000) {
      text += " & ............";
      break;
    }
  }
  return text.c_str();
}

ConvoyRouteSelector::ConvoyRouteSelector(int32_t convoyKind)
    : Drawable("gfx\\interface\\bg_provselect.bmp"), kind(convoyKind), portList(212, 248, 0, 0) {
  FillPortList();
}

ConvoyRouteSelector::~ConvoyRouteSelector() { portList.DeleteItems(); }

void ConvoyRouteSelector::FillPortList() {
  portList.DeleteItems();
  if (TheLocalPlayer)
    for (uint32_t id : ListConvoyPorts(*LocalPlayerCountry(), kind, step))
      portList.AddTail(new PortListItem(static_cast<int32_t>(id)));
  portList.ScrollToTop();
  portList.ClearCurrentItem();
}

int ConvoyRouteSelector::HandleEvent(CKQEvent* event) {
  if (IsRelease(event) && !HitTestBox(EventX(event), EventY(event))) return kCloseMe;
  int r = 0;
  if (step != 2) {
    portList.clearCurrentOnRelease = false;
    r = portList.HandleEvent(event);
    if (auto* row = dynamic_cast<PortListItem*>(portList.currentItem)) {
      if (step == 0) {
        startProvinceId = static_cast<uint32_t>(row->province);
        step = 1;
        FillPortList();
      } else {
        endProvinceId = static_cast<uint32_t>(row->province);
        step = 2;
      }
    }
  }
  if (step == 2) {
    if (!TheLocalPlayer) return kCloseMe;
    const TypedId id = NewTypedId();
    TheLocalPlayer->GetCountry()->PostCreateConvoy(id, startProvinceId, endProvinceId, 0, 0, kind == 0 ? 1 : 0);
    TheLocalPlayer->convoyToOpen = id;
    return kOrdered;
  }
  if (r == 0 && event && (event->GetType() == CKQEVT_MOUSELBUP || event->GetType() == CKQEVT_MOUSELBDOWN) &&
      HitTestBox(EventX(event), EventY(event)))
    return kConsumed;
  return r;
}

int ConvoyRouteSelector::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Point at = GetPosition();
  if (Font* f = GetFont(kBoldFont); f && Display::backBuffer)
    f->DrawTextCentered(GetText(step == 0 ? "SEL_CONVOY_FR" : "SEL_CONVOY_TO"), at.x + GetWidth() / 2, at.y + 16,
                        Display::backBuffer, 0xFFFF);
  portList.SetPosition(at.x + 64, at.y + 56);
  portList.Draw(arg);
  return 0;
}

const char* ConvoyRouteSelector::GetTooltip(int32_t px, int32_t py) {
  return portList.HitTest(px, py) ? portList.GetTooltip(px, py) : nullptr;
}

// ---- The convoy centre

CreateConvoyDialog::CreateConvoyDialog() : Drawable("gfx\\interface\\bg_convoys.bmp") {
  // The list width never falls below 1: a dialog 300 wide gives 242, one 50 wide gives 1 and not
  // -8.
  convoyList = std::make_unique<WidgetList>(std::max(GetWidth() - 58, 1), 300, 0, 0);
  createResourceButton = std::make_unique<GenericButton>(GetText("CONVOY_CREATE_RES"), GetFont(kBoldFont), 0);
  createSupplyButton = std::make_unique<GenericButton>(GetText("CONVOY_CREATE_SUP"), GetFont(kBoldFont), 0);
  closeButton = std::make_unique<GenericButton>(GetText("CLOSE"), GetFont(kBoldFont), 156);
  autoResourceBox = Box();
  autoSupplyBox = Box();
  autoMaintainBox = Box();
  RebuildList();
  if (TheUserSettings) {
    if (TheUserSettings->autoResourceConvoys) autoResourceBox->Press();
    if (TheUserSettings->autoSupplyConvoys) autoSupplyBox->Press();
    if (TheUserSettings->autoConvoyUpkeep) autoMaintainBox->Press();
  }
}

CreateConvoyDialog::~CreateConvoyDialog() { convoyList->DeleteItems(); }

void CreateConvoyDialog::RebuildList() {
  TypedId first;
  if (convoyList->firstVisible)
    if (auto* row = dynamic_cast<ConvoyListItem*>(convoyList->firstVisible->value)) first = row->convoy;
  convoyList->ClearCurrentItem();
  convoyList->DeleteItems();
  if (const Country* player = LocalPlayerCountry())
    for (const ListNode<RegisteredObject*>* n = player->convoys.GetHead(); n; n = n->next)
      if (const auto* c = dynamic_cast<const Convoy*>(n->deleted ? nullptr : n->value))
        convoyList->AddTail(new ConvoyListItem(*c, this));
  convoyList->ScrollToTop();
  if (first.IsNull()) return;
  for (ListNode<Widget*>* n = convoyList->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<ConvoyListItem*>(n->value); row && row->convoy == first) convoyList->SetFirstVisible(n);
}

// Assigning replaces a window that is already open, so there is one at most.
void CreateConvoyDialog::OpenCurrentConvoy() { convoyWindow = std::make_unique<ConvoyWindow>(); }

void CreateConvoyDialog::SetConvoy(const Convoy& c) {
  if (TheLocalPlayer) TheLocalPlayer->currentConvoy = *c.GetTypedId();
  OpenCurrentConvoy();
}

int CreateConvoyDialog::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Point at = GetPosition();
  const int32_t x = at.x, y = at.y, w = GetWidth();
  const uint16_t white = RgbTo16(255, 255, 255);
  const Country* player = LocalPlayerCountry();
  long sailing = 0, all = 0;
  if (player)
    for (const ListNode<RegisteredObject*>* n = player->convoys.GetHead(); n; n = n->next)
      if (const auto* c = dynamic_cast<const Convoy*>(n->deleted ? nullptr : n->value)) {
        ++all;
        sailing += c->HasEnoughTransports() ? 1 : 0;
      }
  Text("gfx\\fonts\\eurostilecond20bold.bmp", FormatCheckedArgs(GetText("CONVOYINFO1"), {sailing, all}), x + w / 2,
       y + 24, white, true);
  if (player)
    Text(kPlainFont,
         FormatCheckedArgs(GetText("CONVOYINFO2"),
                           {static_cast<long>(player->transports), static_cast<long>(player->escorts)}),
         x + w / 2, y + 40, white, true);
  convoyList->SetPosition(x + 32, y + 64);
  convoyList->Draw(arg);
  createResourceButton->MoveToAndDraw(x + 96, y + 504);
  createSupplyButton->MoveToAndDraw(x + 96, y + 528);
  const std::pair<Button*, const char*> boxes[] = {
      {autoResourceBox.get(), "AUTORESCO"}, {autoMaintainBox.get(), "AUTOMAICO"}, {autoSupplyBox.get(), "AUTOSUPCO"}};
  for (int32_t i = 0; i < 3; ++i) {
    boxes[i].first->MoveToAndDraw(x + 48, y + 416 + 24 * i);
    if (Font* f = GetFont(kPlainFont); f && Display::backBuffer)
      f->DrawText(GetText(boxes[i].second), x + 80, y + 416 + 24 * i, Display::backBuffer, 0xFFFF);
  }
  if (convoyWindow) {
    convoyWindow->SetPosition(x, y + 40);
    convoyWindow->Draw(arg);
  }
  if (routeSelector) {
    routeSelector->SetPosition(x + 16, y + 16);
    routeSelector->Draw(arg);
  }
  closeButton->MoveToAndDraw(x + 96, y + 570);
  return 0;
}

int CreateConvoyDialog::HandleEvent(CKQEvent* event) {
  const Country* player = LocalPlayerCountry();
  if (!player) return kCloseMe;
  // The list follows the country's convoys, in their order.
  ListNode<Widget*>* row = convoyList->GetHead();
  bool stale = convoyList->GetCount() != player->convoys.GetCount();
  for (const ListNode<RegisteredObject*>* n = player->convoys.GetHead(); n && !stale; n = n->next, row = row->next) {
    const auto* item = row ? dynamic_cast<ConvoyListItem*>(row->value) : nullptr;
    stale = !item || !n->value || item->convoy != *n->value->GetTypedId();
  }
  if (stale) RebuildList();
  int r = 0;
  bool skipSelector = false;
  if (convoyWindow) {
    r = convoyWindow->HandleEvent(event);
    if (r == kCloseMe) {
      convoyWindow.reset();
      r = kConsumed;
    } else if (r != 0) {
      skipSelector = true;
    }
  }
  if (routeSelector && !skipSelector) {
    const int s = routeSelector->HandleEvent(event);
    if (s == kCloseMe || s == ConvoyRouteSelector::kOrdered) {
      routeSelector.reset();
      r = kConsumed;
    } else if (s != 0) {
      r = s;
    }
  }
  // A convoy just ordered opens once it exists.
  if (!convoyWindow && !routeSelector && !TheLocalPlayer->convoyToOpen.IsNull() &&
      ConvoyOf(TheLocalPlayer->convoyToOpen)) {
    TheLocalPlayer->currentConvoy = TheLocalPlayer->convoyToOpen;
    OpenCurrentConvoy();
    TheLocalPlayer->convoyToOpen = TypedId();
  }
  if (r == 0) r = convoyList->HandleEvent(event);
  createSupplyButton->Enable();
  createResourceButton->Enable();
  const ConvoyCreation can = GetConvoyCreation(*player);
  if (!can.supply) createSupplyButton->Disable();
  if (!can.resource) createResourceButton->Disable();
  if (r == 0) {
    r = createSupplyButton->HandleEvent(event);
    if (createSupplyButton->clicked && !createSupplyButton->disabled) routeSelector = std::make_unique<ConvoyRouteSelector>(0);
  }
  if (r == 0) {
    r = createResourceButton->HandleEvent(event);
    if (createResourceButton->clicked && !createResourceButton->disabled)
      routeSelector = std::make_unique<ConvoyRouteSelector>(1);
  }
  if (r == 0) {
    if (IsRelease(event) && !HitTestBox(EventX(event), EventY(event))) return kCloseMe;
    r = closeButton->HandleEvent(event);
    if (closeButton->clicked) return kCloseMe;
  }
  const bool inControl = player->IsLocalPlayerInControl();
  const std::pair<Button*, int32_t UserSettings::*> boxes[] = {{autoResourceBox.get(), &UserSettings::autoResourceConvoys},
                                                               {autoSupplyBox.get(), &UserSettings::autoSupplyConvoys},
                                                               {autoMaintainBox.get(), &UserSettings::autoConvoyUpkeep}};
  for (const auto& [box, setting] : boxes) {
    if (!inControl) box->Disable();
    if (r == 0) r = box->HandleEvent(event);
    if (TheUserSettings) TheUserSettings->*setting = box->IsDown() ? 1 : 0;
  }
  if (r == 0 && IsRelease(event) && HitTestBox(EventX(event), EventY(event))) r = kConsumed;
  return r;
}

const char* CreateConvoyDialog::GetTooltip(int32_t px, int32_t py) {
  if (convoyWindow && convoyWindow->HitTestBox(px, py)) return convoyWindow->GetTooltip(px, py);
  if (routeSelector && routeSelector->HitTestBox(px, py)) return routeSelector->GetTooltip(px, py);
  if (convoyList->HitTest(px, py)) return convoyList->GetTooltip(px, py);
  if (createResourceButton->disabled && createResourceButton->HitTest(px, py)) return GetText("C_CR_DIS_IRO");
  if (createSupplyButton->disabled && createSupplyButton->HitTest(px, py)) return GetText("C_CS_DIS_IRO");
  // The pools' line under the title: transports on its left half, escorts on its right.
  const Point at = GetPosition();
  const int32_t dx = px - at.x, dy = py - at.y;
  const Country* player = LocalPlayerCountry();
  if (!player || dy <= 40 || dy >= 50) return nullptr;
  const bool transports = dx > 99 && dx < 179;
  if (!transports && !(dx > 186 && dx < 251)) return nullptr;
  long afloat = 0, building = 0;
  for (ListNode<Widget*>* n = convoyList->GetHead(); n; n = n->next)
    if (const auto* row = dynamic_cast<ConvoyListItem*>(n->value))
      if (const Convoy* c = row->GetConvoy()) afloat += transports ? c->transports : c->escorts;
  for (const ListNode<Development*>* n = player->developments.GetHead(); n; n = n->next) {
    const auto* order = n->deleted ? nullptr : dynamic_cast<const ConvoyDevelopment*>(n->value);
    if (order && order->kind == (transports ? 0u : 1u)) building += order->size;
  }
  const long pool = static_cast<long>(static_cast<int32_t>(transports ? player->transports : player->escorts));
  shipsTooltip = FormatCheckedArgs(GetText("NUM_CONV"), {pool + afloat, afloat, building});
  return shipsTooltip.c_str();
}

const char* CreateConvoyDialog::GetTooltipDetail(int32_t px, int32_t py) {
  if (convoyList->HitTest(px, py)) return convoyList->GetTooltipDetail(px, py);
  return nullptr;
}
