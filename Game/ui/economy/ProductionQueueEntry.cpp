#include "ui/economy/ProductionQueueEntry.h"

#include <cstring>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/DivisionPlate.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kBrigadeFrames = 27;
constexpr int32_t kBrigadeSlots = 5;

ProductionQueueEntry::DateText g_dateText = nullptr;

std::unique_ptr<Button> ControlButton(const char* name) {
  return std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, static_cast<char>(-1));
}

void Park(Drawable& d) { d.SetPosition(-1000, -1000); }

// The brigade type of a division order's slot 1..5; 0 for an empty slot.
int32_t SlotType(const Development& d, int32_t slot) { return slot == 1 ? d.extra : d.extras[slot - 2]; }
int32_t SlotModel(const Development& d, int32_t slot) {
  return slot == 1 ? d.brigadeModel : d.brigadeModels[slot - 2];
}

void AddValues(float (&sum)[7], const DivisionModel& m, bool land, bool naval) {
  if (land) {
    const float v[] = {m.hardattack, m.softattack, m.airattack, m.defensiveness, m.airdefence};
    for (int i = 0; i < 5; ++i) sum[i] += v[i];
  } else if (naval) {
    const float v[] = {m.seaattack, m.airattack, m.seadefence, m.airdefence};
    for (int i = 0; i < 4; ++i) sum[i] += v[i];
  } else {
    const float v[] = {m.airattack,       m.navalattack, m.softattack,    m.hardattack,
                       m.strategicattack, m.airdefence,  m.surfacedefence};
    for (int i = 0; i < 7; ++i) sum[i] += v[i];
  }
}

int32_t ImprovementKindOf(const Development& d) {
  return d.IsProvinceDevelopment() ? static_cast<int32_t>(static_cast<const ProvinceDevelopment&>(d).kind)
                                   : d.type;
}

}  // namespace

int32_t StatusLampOf(float speed) {
  if (speed >= 1.0f) return 0;
  return speed > 0.0f ? 1 : 2;
}

const char* SpeedTextKeyOf(float speed) {
  if (speed > 0.99f) return "DEV_FULL_SPEED";
  if (speed > 0.01f) return "DEV_SPEED";
  return "DEV_NO_SPEED";
}

void ProductionQueueEntry::InstallDateText(DateText text) { g_dateText = text; }

ProductionQueueEntry::ProductionQueueEntry(Development* order, void* ownerScreen) : owner(ownerScreen) {
  if (order) developmentId = *order->GetTypedId();
  priorityUp = ControlButton("btn_prio_up.bmp");
  priorityTop = ControlButton("btn_prio_top.bmp");
  priorityDown = ControlButton("btn_prio_down.bmp");
  priorityBottom = ControlButton("btn_prio_bottom.bmp");
  cancel = ControlButton("btn_prio_cancel.bmp");
  modelPicture = std::make_unique<Drawable>();
  if (order && order->IsDivisionDevelopment()) {
    if (const Drawable* picture = ModelPictureOf(order->owner, order->type, order->model))
      modelPicture->ReplaceImage(picture->GetImageFileName());
  } else if (order && order->IsBrigadeDevelopment()) {
    modelPicture = InterfacePicture("auxiliary.bmp", kBrigadeFrames, "auxiliary_palette.bmp");
    modelPicture->SetFrame(order->type);
  }
  lamps[0] = InterfacePicture("prodstatus_large_green.bmp");
  lamps[1] = InterfacePicture("prodstatus_large_yellow.bmp");
  lamps[2] = InterfacePicture("prodstatus_large_red.bmp");
  organisationMeter = InterfacePicture("org_meter.bmp", 26);
  strengthMeter = InterfacePicture("strength_meter.bmp", 26);
  moraleMeter = InterfacePicture("mor_meter.bmp", 26);
  const bool air = order && order->IsDivisionDevelopment() && IsAirDivisionType(order->type);
  unitPlate = ControlButton(air ? "plate_division_air.bmp" : "plate_division.bmp");
  provincePlate = ControlButton("plate_prov.bmp");
  brigadeIcons = InterfacePicture("auxiliary.bmp", kBrigadeFrames, "auxiliary_palette.bmp");
  HideControls();
  Park(*modelPicture);
}

ProductionQueueEntry::~ProductionQueueEntry() = default;

Development* ProductionQueueEntry::GetDevelopment() const {
  if (developmentId.IsNull()) return nullptr;
  return dynamic_cast<Development*>(FindObject(developmentId));
}

void ProductionQueueEntry::HideControls() {
  for (Button* b :
       {priorityBottom.get(), priorityDown.get(), priorityUp.get(), priorityTop.get(), cancel.get()})
    Park(*b);
}

int ProductionQueueEntry::Draw(uint32_t arg) {
  Development* d = GetDevelopment();
  if (!d) {
    HideControls();
    return 0;
  }
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0), white = RgbTo16(255, 255, 255);
  auto text = [&](const std::string& s, int32_t tx, int32_t ty, uint16_t colour, const Rect* clip = nullptr) {
    if (font && target) font->DrawText(s.c_str(), tx, ty, target, colour, clip);
  };
  auto centred = [&](const std::string& s, int32_t tx, int32_t ty) {
    if (font && target) font->DrawTextCentered(s.c_str(), tx, ty, target, black);
  };
  const float speed = d->lastRatio;
  lamps[StatusLampOf(speed)]->MoveToAndDraw(x, y);

  d->UpdateDueDate();
  char date[64] = {};
  if (g_dateText) g_dateText(date, sizeof date, d->date);
  // The order's own figures lie on the dark queue pane, white; the plate's texts are black.
  text(FormatChecked(GetText("DEV_READY"), static_cast<const char*>(date)), x + 8, y + 6, white);
  text(FormatChecked(GetText("DEV_PROD_PERC"), static_cast<double>(speed) * 100.0), x + 8, y + 20, white);
  if (d->size > 1)
    text(FormatCheckedArgs("%d/%d", {static_cast<int>(d->done), static_cast<int>(d->size)}), x + 132, y + 6,
         white);
  text(FormatChecked(GetText("DEV_COST"), static_cast<double>(d->cost)), x + 172, y + 6, white);

  const Country* country = d->owner;
  if ((d->IsDivisionDevelopment() || d->IsBrigadeDevelopment()) && country) {
    const bool division = d->IsDivisionDevelopment();
    const DivisionModel* model = division ? country->GetUnitModel(d->type, d->model)
                                          : country->GetBrigadeModelRecord(d->type, d->model);
    const std::string modelName =
        division ? country->GetModelName(d->type, d->model) : country->GetBrigadeModelName(d->type, d->model);
    std::string label = FormatCheckedArgs("%d %s", {static_cast<int>(d->size), modelName.c_str()});
    unitPlate->SetPosition(x + 232, y);
    unitPlate->Draw(arg);
    const int32_t px = x + 232, py = y;
    if (division) {
      const int32_t slotX[kBrigadeSlots] = {x + 432, x + 416, x + 400, x + 384, x + 368};
      for (int32_t slot = 1; slot <= kBrigadeSlots; ++slot)
        if (const int32_t type = SlotType(*d, slot); type > 0) {
          brigadeIcons->SetFrame(type);
          brigadeIcons->MoveToAndDraw(slotX[slot - 1], y);
        }
    }
    modelPicture->MoveToAndDraw(division ? px + 2 : px + 18, division ? py + 2 : py + 18);
    moraleMeter->SetFrame(25);
    moraleMeter->MoveToAndDraw(px + 56, py + 4);
    organisationMeter->SetFrame(MeterFrame(model ? model->defaultorganisation : 0.0f));
    organisationMeter->MoveToAndDraw(px + 64, py + 4);
    if (d->size < 2 && d->name[0] != '\0') label.assign(d->name, strnlen(d->name, sizeof d->name));
    // A long name stops at the row's end, short of the cancel button.
    const Rect labelClip{px + 70, py, x + kWidth - 24, py + kHeight};
    text(label, px + 70, py + 16, black, &labelClip);
    if (model) {
      const bool land = model->IsLand(), naval = model->IsNaval();
      float values[7] = {};
      AddValues(values, *model, land, naval);
      if (division && (land || naval))
        for (int32_t slot = 1; slot <= (land ? 1 : kBrigadeSlots); ++slot)
          if (const int32_t type = SlotType(*d, slot); type > 0)
            if (const DivisionModel* b = country->GetBrigadeModelRecord(type, SlotModel(*d, slot)))
              AddValues(values, *b, land, naval);
      static constexpr int32_t kLandX[] = {104, 128, 152, 176, 200};
      static constexpr int32_t kNavalX[] = {128, 152, 176, 200};
      static constexpr int32_t kAirX[] = {92, 112, 132, 152, 172, 192, 212};
      const int32_t* columns = land ? kLandX : naval ? kNavalX : kAirX;
      const int32_t count = land ? 5 : naval ? 4 : 7;
      for (int32_t i = 0; i < count; ++i)
        if (font && target)
          font->DrawTextCentered(FormatChecked("%.f", static_cast<double>(values[i])).c_str(),
                                 px + columns[i], py + 32, target, white);
    }
  } else if (d->IsConvoyDevelopment()) {
    provincePlate->SetPosition(x + 232, y + 12);
    provincePlate->Draw(arg);
    const auto* convoy = static_cast<const ConvoyDevelopment*>(d);
    centred(GetConvoyCargoText(static_cast<int32_t>(convoy->kind)), x + 344, y + 16);
  } else if (d->IsProvinceDevelopment()) {
    provincePlate->SetPosition(x + 232, y + 12);
    provincePlate->Draw(arg);
    const auto* building = static_cast<const ProvinceDevelopment*>(d);
    const char* improvement = GetImprovementName(static_cast<int32_t>(building->kind));
    const Province* p = ValidProvince(d->province);
    const char* provinceName = p && p->GetName() ? p->GetName() : nullptr;
    centred(provinceName ? FormatCheckedArgs("%s (%s)", {improvement, provinceName})
                         : std::string(improvement ? improvement : ""),
            x + 344, y + 16);
  }

  if (d->IsSeriesFinished()) {
    HideControls();
    return 0;
  }
  priorityBottom->SetPosition(x + 128, y + 20);
  priorityDown->SetPosition(x + 152, y + 20);
  priorityUp->SetPosition(x + 176, y + 20);
  priorityTop->SetPosition(x + 200, y + 20);
  cancel->SetPosition(x + 456, y + 12);
  for (Button* b :
       {priorityBottom.get(), priorityDown.get(), priorityUp.get(), priorityTop.get(), cancel.get()})
    b->Draw(arg);
  return 0;
}

int ProductionQueueEntry::HandleEvent(CKQEvent* event) {
  Development* d = GetDevelopment();
  if (!d || d->IsSeriesFinished()) return kNotHandled;
  const TypedId id = developmentId;
  struct Control {
    Button* button;
    int32_t change;  // 0: cancel
  };
  const Control controls[] = {{priorityBottom.get(), -999},
                              {priorityDown.get(), -1},
                              {priorityTop.get(), 999},
                              {priorityUp.get(), 1},
                              {cancel.get(), 0}};
  int result = kNotHandled;
  for (const Control& c : controls) {
    result = c.button->HandleEvent(event);
    if (!c.button->clicked) continue;
    if (c.change == 0)
      PostCancelDevelopment(id);
    else
      PostPrioDevelopment(id, static_cast<uint32_t>(c.change));
    // One request per entry: the next rebuild brings a fresh one.
    developmentId = TypedId();
    break;
  }
  return result;
}

const char* ProductionQueueEntry::GetTooltip(int32_t px, int32_t py) {
  Development* d = GetDevelopment();
  if (!d) return nullptr;
  const std::pair<Button*, const char*> controls[] = {{priorityTop.get(), "DEV_PRIO1"},
                                                      {priorityUp.get(), "DEV_PRIO2"},
                                                      {priorityDown.get(), "DEV_PRIO3"},
                                                      {priorityBottom.get(), "DEV_PRIO4"},
                                                      {cancel.get(), "DEV_CANCEL"}};
  for (const auto& [button, key] : controls)
    if (button->HitTest(px, py)) return GetText(key);
  const Country* country = d->owner;
  if (modelPicture->HitTest(px, py)) {
    if (d->IsDivisionDevelopment() && country)
      tooltip = FormatCheckedArgs(
          "%s (%s)", {GetDivisionTypeName(d->type), country->GetModelName(d->type, d->model).c_str()});
    else if (d->IsBrigadeDevelopment() && country)
      tooltip = FormatCheckedArgs(
          "%s (%s)", {GetBrigadeTypeName(d->type), country->GetBrigadeModelName(d->type, d->model).c_str()});
    else
      tooltip = FormatCheckedArgs("%s (%d)",
                                  {GetImprovementText(ImprovementKindOf(*d)), static_cast<int>(d->size)});
    return tooltip.c_str();
  }
  tooltip.clear();
  if (d->halted) tooltip += GetText("DEV_MANPOWER_LACK");
  const float speed = d->lastRatio;
  const char* key = SpeedTextKeyOf(speed);
  tooltip += speed > 0.99f || speed <= 0.01f
                 ? std::string(GetText(key))
                 : FormatChecked(GetText(key), static_cast<double>(speed) * 100.0);
  tooltip += "\n";
  tooltip += d->GetStatusText();
  return tooltip.c_str();
}

const char* ProductionQueueEntry::GetTooltipDetail(int32_t px, int32_t py) {
  Development* d = GetDevelopment();
  if (!d || !modelPicture->HitTest(px, py)) return nullptr;
  if (d->IsDivisionDevelopment()) return GetDivisionTypeLongDesc(d->type);
  if (d->IsBrigadeDevelopment()) return GetBrigadeTypeLongDesc(d->type);
  return nullptr;
}
