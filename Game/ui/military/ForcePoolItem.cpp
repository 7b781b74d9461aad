#include "ui/military/ForcePoolItem.h"

#include <cstring>
#include <string>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "events/CKQEvent.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "ui/military/DivisionPlate.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
// An entry of this type is a brigade without a division: it shows a cancel button and its
// brigade's name, but no model picture or bars.
constexpr int32_t kLooseBrigade = 31;
constexpr int32_t kProvincePanel = 4;
constexpr int32_t kDeployPanel = 18;
constexpr int32_t kDivisionPanel = 20;
// The last of the bars' 26 frames, the same one MeterFrame gives for 100.
constexpr int32_t kFullBar = 25;

// One tooltip text for both rows, valid until the next formatted tooltip of either.
char TooltipBuffer[760];

// Callers pass temporaries, so the text has to be copied before its pointer is returned.
const char* Keep(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}


int32_t CurrentPanel() { return TheLocalPlayer ? TheLocalPlayer->currentPanel : -1; }

// The country's model picture file for the type and model; null when it has none.
const char* ModelPictureFile(const Country* country, int32_t type, int32_t model) {
  // Null can come from either step, an absent picture or a picture without a file name, so callers
  // test the result before replacing an image.
  const Drawable* picture = ModelPictureOf(country, type, model);
  return picture ? picture->GetImageFileName() : nullptr;
}

// The sign is tested before the cast, since a negative id would turn into a huge unsigned one. An
// unknown province gives an empty text and not null, so the result can go straight into a %s
// format.
const char* ProvinceName(int32_t id) {
  const Province* p = id > 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  return p && p->GetName() ? p->GetName() : "";
}

// The format rounds to a whole number, so 7.6 is shown as 8. Without a font or back buffer nothing
// is drawn.
void DrawValue(Font* font, float value, int32_t cx, int32_t y) {
  if (font && Display::backBuffer)
    font->DrawTextCentered(FormatChecked("%.f", static_cast<double>(value)).c_str(), cx, y, Display::backBuffer,
                           RgbTo16(0, 0, 0));
}

// The value row of a model record by its class: the columns of the division rows.
void DrawRecordValues(Font* font, const DivisionModel& r, int32_t x, int32_t y) {
  // The numbers are the fields of this one record; for a division order with a brigade attached,
  // the brigade's share is not added. A record of none of the three classes leaves the row blank.
  if (r.IsLand()) {
    const std::pair<int32_t, float> columns[] = {
        {104, r.hardattack}, {128, r.softattack}, {152, r.airattack}, {176, r.defensiveness}, {200, r.airdefence}};
    for (const auto& [dx, v] : columns) DrawValue(font, v, x + dx, y + 32);
  } else if (r.IsNaval()) {
    const std::pair<int32_t, float> columns[] = {
        {128, r.seaattack}, {152, r.airattack}, {176, r.seadefence}, {200, r.airdefence}};
    for (const auto& [dx, v] : columns) DrawValue(font, v, x + dx, y + 32);
  } else if (r.IsAir()) {
    const std::pair<int32_t, float> columns[] = {{92, r.airattack},   {112, r.navalattack},      {132, r.softattack},
                                                 {152, r.hardattack}, {172, r.strategicattack}, {192, r.airdefence},
                                                 {212, r.surfacedefence}};
    for (const auto& [dx, v] : columns) DrawValue(font, v, x + dx, y + 32);
  }
}

}  // namespace

// ---- DevelopmentListItem

DevelopmentListItem::DevelopmentListItem(Development* development, void* ownerValue) : owner(ownerValue) {
  if (development) object = *development->GetTypedId();
  const bool division = development && development->IsDivisionDevelopment();
  plate = std::make_unique<Button>(division ? "gfx\\interface\\plate_division.bmp" : "gfx\\interface\\plate_prov.bmp",
                                   0, static_cast<char>(-1));
  picture = std::make_unique<Drawable>();
  // A model without a picture keeps the default one.
  if (division)
    if (const char* file = ModelPictureFile(LocalPlayerCountry(), development->type, development->model))
      picture->ReplaceImage(file);
  brigadeIcon = InterfacePicture("auxiliary.bmp", 27, "auxiliary_palette.bmp");
  organisationBar = InterfacePicture("org_meter.bmp", 26);
  strengthBar = InterfacePicture("mor_meter.bmp", 26);
}

// Defined here, where the part classes are complete, as their unique_ptr members need for
// deletion.
DevelopmentListItem::~DevelopmentListItem() = default;

// The cast gives null for an object of another class as well as for a null lookup, so one test in
// the callers covers both.
Development* DevelopmentListItem::GetDevelopment() const { return dynamic_cast<Development*>(FindObject(object)); }

// On panel 4 the row is as high as its plate picture plus a gap of 2, so the list's spacing
// depends on the image there.
int32_t DevelopmentListItem::GetHeight() {
  if (CurrentPanel() == kProvincePanel) return plate->GetHeight() + 2;
  return kHeight;
}

void DevelopmentListItem::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  plate->SetPosition(x, y);
}

int DevelopmentListItem::HandleEvent(CKQEvent* event) {
  Development* order = GetDevelopment();
  if (!order || CurrentPanel() == kProvincePanel) return 0;
  plate->Enable();
  const int r = plate->HandleEvent(event);
  if (plate->clicked && TheLocalPlayer) {
    TheLocalPlayer->SetDeployItem(order);
    TheLocalPlayer->SetCurrentDivision(nullptr);
    TheLocalPlayer->ShowPanel(kDeployPanel);
  }
  return r;
}

int DevelopmentListItem::Draw(uint32_t arg) {
  plate->SetPosition(x, y);
  plate->Draw(arg);
  Development* order = GetDevelopment();
  if (!order) return 0;
  Font* font = GetFont(kPlainFont);
  const uint16_t black = RgbTo16(0, 0, 0);
  auto text = [&](const char* s, int32_t tx, int32_t ty, const Rect* clip = nullptr) {
    if (font && Display::backBuffer) font->DrawText(s ? s : "", tx, ty, Display::backBuffer, black, clip);
  };
  const bool division = order->IsDivisionDevelopment(), brigade = order->IsBrigadeDevelopment();
  if (order->IsConvoyDevelopment() && !division && !brigade) {
    text(GetConvoyCargoText(order->type), x + 70, y + 3);
    return 0;
  }
  if (!division && !brigade) {
    const auto* building = dynamic_cast<const ProvinceDevelopment*>(order);
    text(GetImprovementName(building ? static_cast<int32_t>(building->kind) : order->type), x + 70, y + 3);
    if (order->size > 1) text(FormatCheckedArgs("%d/%d", {order->done, static_cast<int>(order->size)}).c_str(), x + 10, y + 3);
    return 0;
  }
  picture->MoveToAndDraw(x, y);
  const int32_t brigadeType = division ? order->extra : order->type;
  if (brigadeType != 0) {
    brigadeIcon->SetFrame(brigadeType);
    brigadeIcon->MoveToAndDraw(x + picture->GetWidth() - brigadeIcon->GetWidth(), y);
  }
  Country* player = LocalPlayerCountry();
  const DivisionModel* record = nullptr;
  std::string modelName;
  if (player) {
    record = division ? player->GetUnitModel(order->type, order->model)
                      : player->GetBrigadeModelRecord(order->type, order->model);
    modelName = division ? player->GetModelName(order->type, order->model)
                         : player->GetBrigadeModelName(order->type, order->model);
  }
  strengthBar->SetFrame(kFullBar);
  strengthBar->MoveToAndDraw(x + 56, y + 4);
  organisationBar->SetFrame(MeterFrame(record ? record->defaultorganisation : 0.0f));
  organisationBar->MoveToAndDraw(x + 64, y + 4);
  const Rect clip{x, y, x + kWidth, y + 40};
  if (order->size >= 2)
    text(FormatCheckedArgs("%d %s", {static_cast<int>(order->size), modelName.c_str()}).c_str(), x + 70, y + 16, &clip);
  else
    text(order->GetName(), x + 70, y + 16, &clip);
  if (record) DrawRecordValues(font, *record, x, y);
  return 0;
}

const char* DevelopmentListItem::GetTooltip(int32_t px, int32_t py) {
  Development* order = GetDevelopment();
  if (!order || !plate->HitTest(px, py)) return nullptr;
  if (order->IsDivisionDevelopment()) {
    const std::string model = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetModelName(order->type, order->model) : "";
    return Keep(FormatCheckedArgs("%s (%s)", {GetDivisionTypeName(order->type), model.c_str()}));
  }
  return Keep(order->GetStatusText());
}

// ---- ForcePoolItem

ForcePoolItem::ForcePoolItem(Division* entry, void* ownerValue) : owner(ownerValue) {
  if (entry) object = *entry->GetTypedId();
  const bool air = entry && entry->IsAirWing();
  plate = std::make_unique<Button>(air ? "gfx\\interface\\plate_division_air.bmp" : "gfx\\interface\\plate_division.bmp",
                                   0, static_cast<char>(-1));
  picture = std::make_unique<Drawable>();
  if (entry && entry->type != kLooseBrigade) {
    const Country* pictures = entry->owner ? entry->owner : LocalPlayerCountry();
    if (const char* file = ModelPictureFile(pictures, entry->type, entry->model)) picture->ReplaceImage(file);
  }
  brigadeIcon = InterfacePicture("auxiliary.bmp", 27, "auxiliary_palette.bmp");
  cancelButton = std::make_unique<Button>("gfx\\interface\\btn_prio_cancel.bmp", 0, static_cast<char>(-1));
  organisationBar = InterfacePicture("org_meter.bmp", 26);
  strengthBar = InterfacePicture("mor_meter.bmp", 26);
  if (entry) PlaceParts(*entry);
}

ForcePoolItem::~ForcePoolItem() = default;

Division* ForcePoolItem::GetEntry() const { return dynamic_cast<Division*>(FindObject(object)); }

// The one layout for drawing, events and tooltips, run again in each because the entry can change
// between calls. Parts that do not apply go to -100, where neither a click nor a hit test on the
// row finds them. A division's brigade icon stands at 204, where DivisionPlate puts its first; a
// loose brigade's stands at 16.
void ForcePoolItem::PlaceParts(const Division& entry) {
  plate->SetPosition(x, y);
  const bool loose = entry.type == kLooseBrigade;
  if (loose)
    cancelButton->SetPosition(x + 200, y + 2);
  else
    cancelButton->SetPosition(-100, -100);
  if (entry.GetBrigadeType() != 0)
    brigadeIcon->SetPosition(loose ? x + 16 : x + 204, loose ? y + 16 : y + 4);
  else
    brigadeIcon->SetPosition(-100, -100);
  if (loose)
    picture->SetPosition(-100, -100);
  else
    picture->SetPosition(x + 2, y + 2);
}

void ForcePoolItem::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  if (const Division* entry = GetEntry()) PlaceParts(*entry);
}

int ForcePoolItem::HandleEvent(CKQEvent* event) {
  Division* entry = GetEntry();
  if (!entry || entry->unit) return 1;
  PlaceParts(*entry);
  plate->Enable();
  if (entry->date.IsAfter(GetGameDate()) || entry->redeployTarget != 0) plate->Disable();
  LocalPlayer* player = TheLocalPlayer;
  int r = 0;
  if (entry->type == kLooseBrigade) {
    r = cancelButton->HandleEvent(event);
    if (cancelButton->clicked) {
      if (player) {
        player->SetCurrentDivision(entry);
        player->OpenConfirmation(0);
      }
      return 3;
    }
  }
  if (r == 0) r = plate->HandleEvent(event);
  if (plate->clicked && player) {
    if (player->currentPanel == kDivisionPanel) {
      // Only the player's own brigade goes to his own division.
      Division* division = player->GetCurrentDivision();
      if (division && entry->owner == CountryOf(player) && division->owner == CountryOf(player))
        PostAddBrigade(*player->GetCountry()->GetTypedId(), *division->GetTypedId(), entry);
      return 1;
    }
    player->SetDeployItem(nullptr);
    player->SetCurrentDivision(entry);
    player->ShowPanel(kDeployPanel);
  }
  return r;
}

int ForcePoolItem::Draw(uint32_t arg) {
  plate->SetPosition(x, y);
  plate->Draw(arg);
  Division* entry = GetEntry();
  if (!entry) return 0;
  PlaceParts(*entry);
  const bool loose = entry->type == kLooseBrigade;
  if (!loose) {
    picture->Draw(arg);
    strengthBar->SetFrame(MeterFrame(entry->strength));
    strengthBar->MoveToAndDraw(x + 56, y + 4);
    organisationBar->SetFrame(MeterFrame(entry->organisation));
    organisationBar->MoveToAndDraw(x + 64, y + 4);
  }
  Font* font = GetFont(kPlainFont);
  const uint16_t black = RgbTo16(0, 0, 0);
  const Rect clip{x, y, x + kWidth, y + 40};
  if (font && Display::backBuffer)
    font->DrawText(loose ? GetBrigadeTypeName(entry->GetBrigadeType()) : entry->GetName(), x + 70, y + 16,
                   Display::backBuffer, black, &clip);
  if (entry->GetBrigadeType() != 0) {
    brigadeIcon->SetFrame(entry->GetBrigadeType());
    brigadeIcon->Draw(arg);
  }
  if (const auto* army = dynamic_cast<const ArmyDivision*>(entry)) {
    DrawValue(font, army->GetHardAttack(), x + 104, y + 32);
    DrawValue(font, army->GetSoftAttack(), x + 128, y + 32);
    DrawValue(font, entry->GetAirAttack(), x + 152, y + 32);
    DrawValue(font, army->GetDefensiveness(), x + 176, y + 32);
    DrawValue(font, entry->GetAirDefence(), x + 200, y + 32);
  } else if (const auto* ship = dynamic_cast<const Ship*>(entry)) {
    DrawValue(font, ship->GetSeaAttack(), x + 128, y + 32);
    DrawValue(font, entry->GetAirAttack(), x + 152, y + 32);
    DrawValue(font, ship->GetSeaDefence(), x + 176, y + 32);
    DrawValue(font, entry->GetAirDefence(), x + 200, y + 32);
  } else if (const auto* wing = dynamic_cast<const AirWing*>(entry)) {
    DrawValue(font, entry->GetAirAttack(), x + 92, y + 32);
    DrawValue(font, wing->GetNavalAttack(), x + 112, y + 32);
    DrawValue(font, wing->GetSoftAttack(), x + 132, y + 32);
    DrawValue(font, wing->GetHardAttack(), x + 152, y + 32);
    DrawValue(font, wing->GetStrategicAttack(), x + 172, y + 32);
    DrawValue(font, entry->GetAirDefence(), x + 192, y + 32);
    DrawValue(font, wing->GetSurfaceDefence(), x + 212, y + 32);
  }
  std::string where;
  if (entry->redeployTarget != 0) {
    where = FormatCheckedArgs(GetText("DIV_REDEP"), {ProvinceName(entry->redeployTarget)});
  } else {
    const Province* capital = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetCapitalProvince() : nullptr;
    const char* name = entry->location != 0 ? ProvinceName(entry->location)
                                            : (capital && capital->GetName() ? capital->GetName() : "");
    where = FormatCheckedArgs("(%s)", {name});
  }
  if (font && Display::backBuffer) font->DrawText(where.c_str(), x + 70, y + 2, Display::backBuffer, black);
  if (loose) cancelButton->Draw(arg);
  return 0;
}

const char* ForcePoolItem::GetTooltip(int32_t px, int32_t py) {
  Division* entry = GetEntry();
  if (!entry) return nullptr;
  PlaceParts(*entry);
  const bool loose = entry->type == kLooseBrigade;
  if (loose && cancelButton->HitTest(px, py)) return GetText("DISBAND_BRIGADE");
  if (loose && entry->GetBrigadeType() != 0 && brigadeIcon->HitTest(px, py))
    return Keep(FormatCheckedArgs("%s (%d)", {GetBrigadeTypeName(entry->GetBrigadeType()), entry->GetBrigadeModel()}));
  if (!loose && picture->HitTest(px, py)) {
    const Country* models = entry->owner ? entry->owner : LocalPlayerCountry();
    const std::string model = models ? models->GetModelName(entry->type, entry->model) : "";
    return Keep(FormatCheckedArgs("%s (%s)", {GetDivisionTypeName(entry->type), model.c_str()}));
  }
  if (plate->HitTest(px, py)) {
    if (entry->date.IsAfter(GetGameDate()))
      return Keep(FormatCheckedArgs(GetText("DEV_READY"), {LocalPlayer::FormatDateTime(entry->date).c_str()}));
    return GetText(entry->redeployTarget != 0 ? "DEV_REDEPLOY_T_IRO" : "DEV_DEPLOY_IRO");
  }
  return nullptr;
}
