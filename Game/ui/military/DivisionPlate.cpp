#include "ui/military/DivisionPlate.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "events/CKQEvent.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "world/Province.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
// A division of this type gets no model picture, and its brigade icons run from the left side
// instead of from the right.
constexpr int32_t kNoType = 31;
constexpr int32_t kShipsSunkPanel = 16;
constexpr int32_t kDeployPanel = 18;
constexpr int32_t kDivisionPanel = 20;

// One tooltip text for all plates, valid until the next formatted tooltip of any plate.
char TooltipBuffer[1024];

// The texts passed in are mostly temporaries, so callers get a pointer to the static copy. sizeof
// needs the array itself here; with a char pointer it would give the pointer's size.
const char* Keep(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}


int32_t CurrentPanel() { return TheLocalPlayer ? TheLocalPlayer->currentPanel : -1; }


// Moves a part without drawing it. Hit tests go by a part's last position, so a marker that no
// longer applies is put far outside the screen; left in place, it would still bring up its
// tooltip.
void Park(Drawable& d, int32_t px, int32_t py) { d.SetPosition(px, py); }

// The bands of a kind's value line: lower bound from the plate's x, with their text keys.
struct Band {
  int32_t from;
  const char* key;
};
// Each band ends where the next begins, and the entry with the null key only closes the last one.
// The bounds must enclose the columns of Draw: hard attack is centred at 104, between 92 and 116.
constexpr Band kLandBands[] = {{92, "UIW_HARDATTACK"}, {116, "UIW_SOFTATTACK"}, {140, "UIW_AIRATTACK"},
                               {164, "UIW_DEFENCE"},    {188, "UIW_AIRDEFENCE"}, {212, nullptr}};
constexpr Band kNavalBands[] = {{116, "UIW_SEAATTACK"}, {140, "UIW_AIRATTACK"}, {164, "UIW_SEADEFENCE"},
                                {188, "UIW_AIRDEFENCE"}, {212, nullptr}};
// Seven values have to fit here, so the bands are 20 wide instead of 24 and begin further left.
constexpr Band kAirBands[] = {{80, "UIW_AIRATTACK"},   {100, "UIW_NAVALATTACK"}, {120, "UIW_SOFTATTACK"},
                              {140, "UIW_HARDATTACK"}, {160, "UIW_STRATATTACK"}, {180, "UIW_AIRDEFENCE"},
                              {200, "UIW_SURFACEDEFENCE"}, {220, nullptr}};

// With the land bands, 120 lies between 116 and 140 and gives soft attack, 91 gives null with left
// set, and 212 gives null with left untouched. Only true is ever written to left, so the caller
// must start it at false.
template <size_t N>
const char* FindBand(const Band (&bands)[N], int32_t dx, bool& left) {
  if (dx < bands[0].from) {
    left = true;
    return nullptr;
  }
  for (size_t i = 0; i + 1 < N; ++i)
    if (dx >= bands[i].from && dx < bands[i + 1].from) return bands[i].key;
  return nullptr;
}

}  // namespace

std::unique_ptr<Drawable> InterfacePicture(const char* name, int32_t frames, const char* palette) {
  auto picture = std::make_unique<Drawable>((std::string("gfx\\interface\\") + name).c_str());
  if (frames > 1) picture->SetFrameCount(frames);
  if (palette) picture->SetImagePalette(GetPalette(palette));
  return picture;
}

// Both indexes are checked before the table is read; models run from 0 to 10. Callers must expect
// null for a missing country, a bad index or an empty slot.
const Drawable* ModelPictureOf(const Country* country, int32_t type, int32_t model) {
  if (!country || type < 0 || type >= kDivisionTypes || model < 0 || model >= 11) return nullptr;
  return country->model_pictures[type][model];
}

// The negated comparison sends zero, negative and NaN values to frame 0 before the integer cast,
// which is undefined for NaN. 100 gives just under 26 and so frame 25, the last of 26; larger
// values are held there.
int32_t MeterFrame(float value) {
  // The single-precision constant, multiplied without rounding the product to float: 50
  // gives 12.99999... and so frame 12.
  const double scaled = static_cast<double>(value) * static_cast<double>(0.26f);
  if (!(scaled > 0.0)) return 0;
  return scaled >= 25.0 ? 25 : static_cast<int32_t>(scaled);
}

// The two truncations make one star of each full 20 points: 39 gives 3 tens, then 1.5, so 1 star.
int32_t ExperienceStars(float experience) {
  const int32_t tens = static_cast<int32_t>(experience * 0.1f);
  return static_cast<int32_t>(static_cast<float>(tens) * 0.5f);
}

DivisionPlate::DivisionPlate(Division* shown, void* ownerValue) : owner(ownerValue) {
  modelPicture = std::make_unique<Drawable>();
  for (auto& icon : brigadeIcons) icon = InterfacePicture("auxiliary.bmp", 27, "auxiliary_palette.bmp");
  offensiveSymbol = InterfacePicture("offensive_symbol.bmp");
  const bool air = shown && shown->IsAirWing();
  plate = std::make_unique<Button>(air ? "gfx\\interface\\plate_division_air.bmp" : "gfx\\interface\\plate_division.bmp",
                                   0, static_cast<char>(-1));
  if (shown) division = *shown->GetTypedId();
  organisationMeter = InterfacePicture("org_meter.bmp", 26);
  unusedStrengthMeter = InterfacePicture("strength_meter.bmp", 26);
  strengthMeter = InterfacePicture("mor_meter.bmp", 26);
  meterCap = InterfacePicture("meter_cap.bmp", 26);
  lockedIcon = InterfacePicture("icon_locked.bmp");
  lockedIcon->solid = true;
  flag = std::make_unique<Drawable>();
  if (shown && shown->country != 0) {
    flag->ReplaceImage(Country::GetFlagFile(shown->country).c_str());
    flag->SetFrameCount(25);
    flag->ticksPerFrame = 10;
    flag->SetImagePalette(GetPalette("flag palette.bmp"));
  }
  fuelIcon = InterfacePicture("oil_no_oil.bmp", 2, "oil_no_oil_palette.bmp");
  nukeIcon = InterfacePicture("res_nuke.bmp");
  experienceStar = InterfacePicture("experience_star.bmp");
  if (!shown) return;
  if (shown->type != kNoType) {
    const Country* modelOwner = shown->owner ? shown->owner : LocalPlayerCountry();
    if (const Drawable* picture = ModelPictureOf(modelOwner, shown->type, shown->model))
      modelPicture->ReplaceImage(picture->GetImageFileName());
  }
  for (int32_t i = 0; i < kBrigadeIcons; ++i) {
    brigadeIcons[static_cast<size_t>(i)]->SetFrame(shown->GetBrigadeTypeAt(i));
    Park(*brigadeIcons[static_cast<size_t>(i)], -1000, -1000);
  }
}

// Defaulted here because the header only forward-declares the part classes, and unique_ptr needs
// the complete type to delete them.
DivisionPlate::~DivisionPlate() = default;

// Only the plate moves at once. The other parts follow at the next Draw, and until then their
// tooltips answer at the old place.
void DivisionPlate::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  plate->SetPosition(x, y);
}

Division* DivisionPlate::GetDivision() const { return dynamic_cast<Division*>(FindObject(division)); }

int DivisionPlate::HandleEvent(CKQEvent* event) {
  Division* d = GetDivision();
  if (!d) return 0;
  int r = 0;
  if (d->unit) {
    r = plate->HandleEvent(event);
    if (plate->clicked && TheLocalPlayer) {
      TheLocalPlayer->SetCurrentDivision(d);
      TheLocalPlayer->ShowPanel(kDivisionPanel);
    }
  }
  if (d->country != 0) flag->HandleEvent(event);
  return r != 0 ? r : 0;
}

int DivisionPlate::Draw(uint32_t arg) {
  Division* d = GetDivision();
  if (!d) return 0;
  plate->SetPosition(x, y);
  plate->Draw(arg);
  if (d->type != kNoType) {
    // The image is replaced only when the file name differs, which spares a reload at each draw.
    // Without an owner the lookup gives null and the picture chosen in the constructor stays.
    if (const Drawable* picture = ModelPictureOf(d->owner, d->type, d->model)) {
      const char* file = picture->GetImageFileName();
      const char* shownFile = modelPicture->GetImageFileName();
      if (file && (!shownFile || std::strcmp(file, shownFile) != 0)) modelPicture->ReplaceImage(file);
    }
    modelPicture->MoveToAndDraw(x + 2, y + 2);
  }
  if (CurrentPanel() == kShipsSunkPanel) {
    if (d->country != 0) flag->MoveToAndDraw(x + 48, y + 4);
  } else {
    strengthMeter->SetFrame(MeterFrame(d->strength));
    strengthMeter->MoveToAndDraw(x + 56, y + 4);
    // One cap drawable serves both meters, so its frame must be set again before each use. It
    // marks the maximum: 80 gives 20.8 and so frame 20.
    meterCap->SetFrame(MeterFrame(d->max_strength));
    meterCap->MoveToAndDraw(x + 56, y + 4);
    organisationMeter->SetFrame(MeterFrame(d->organisation));
    organisationMeter->MoveToAndDraw(x + 64, y + 4);
    meterCap->SetFrame(MeterFrame(d->GetMaxOrganisation()));
    meterCap->MoveToAndDraw(x + 64, y + 4);
    if (d->GetFuelUse() > 0.0f) {
      fuelIcon->SetFrame(d->outOfFuel ? 1 : 0);
      fuelIcon->MoveToAndDraw(x + 56, y + 32);
    } else {
      Park(*fuelIcon, -100, -100);
    }
  }
  Font* bold = GetFont(kBoldFont);
  Font* plain = GetFont(kPlainFont);
  const uint16_t black = RgbTo16(0, 0, 0);
  const Rect nameClip{x, y, x + kWidth, y + 40};
  if (bold && Display::backBuffer) bold->DrawText(d->GetName(), x + 70, y + 16, Display::backBuffer, black, &nameClip);
  const int32_t brigades = d->GetBrigadeCount();
  // Normally the icons run leftwards from 204, the third standing at 172; for type 31 they run
  // rightwards from 16 on a lower line. The brigade type is itself the frame number.
  for (int32_t i = 0; i < brigades && i < kBrigadeIcons; ++i) {
    Drawable& icon = *brigadeIcons[static_cast<size_t>(i)];
    icon.SetFrame(d->GetBrigadeTypeAt(i));
    if (d->type != kNoType)
      icon.MoveToAndDraw(x + 204 - 16 * i, y + 4);
    else
      icon.MoveToAndDraw(x + 16 + 16 * i, y + 16);
  }
  if (d->IsOnOffensive())
    offensiveSymbol->MoveToAndDraw(x + 184, y + 4);
  else
    Park(*offensiveSymbol, -1000, -100);
  if (d->locked)
    lockedIcon->MoveToAndDraw(x + 172, y + 4);
  else
    Park(*lockedIcon, -1000, -100);
  auto value = [&](int32_t cx, float v) {
    if (plain && Display::backBuffer)
      plain->DrawTextCentered(FormatChecked("%.f", static_cast<double>(v)).c_str(), x + cx, y + 32,
                              Display::backBuffer, black);
  };
  // The cast picks the kind and gives access to the getters only that class has; air attack and
  // air defence come from Division itself. Columns moved here must move in the band tables too.
  if (const auto* army = dynamic_cast<const ArmyDivision*>(d)) {
    value(104, army->GetHardAttack());
    value(128, army->GetSoftAttack());
    value(152, d->GetAirAttack());
    value(176, army->GetDefensiveness());
    value(200, d->GetAirDefence());
  } else if (const auto* ship = dynamic_cast<const Ship*>(d)) {
    value(128, ship->GetSeaAttack());
    value(152, d->GetAirAttack());
    value(176, ship->GetSeaDefence());
    value(200, d->GetAirDefence());
  } else if (const auto* wing = dynamic_cast<const AirWing*>(d)) {
    value(92, d->GetAirAttack());
    value(112, wing->GetNavalAttack());
    value(132, wing->GetSoftAttack());
    value(152, wing->GetHardAttack());
    value(172, wing->GetStrategicAttack());
    value(192, d->GetAirDefence());
    value(212, wing->GetSurfaceDefence());
  }
  // Aligned to the right edge of the model picture and drawn after it, so that the marker lies on
  // top.
  if (d->CarriesNuke()) nukeIcon->MoveToAndDraw(x + modelPicture->GetWidth() - nukeIcon->GetWidth(), y + 28);
  const int32_t stars = ExperienceStars(d->experience);
  for (int32_t k = 0; k < stars; ++k) experienceStar->MoveToAndDraw(x + 82 + 10 * k, y + 2);
  return 0;
}

const char* DivisionPlate::ValueLineKey(const Division& d, int32_t dx, bool detail, bool& left) const {
  const char* key = nullptr;
  if (d.IsArmy())
    key = FindBand(kLandBands, dx, left);
  else if (d.IsShip())
    key = FindBand(kNavalBands, dx, left);
  else if (d.IsAirWing())
    key = FindBand(kAirBands, dx, left);
  if (!key) return nullptr;
  if (!detail) return GetText(key);
  return GetText((std::string(key) + "_DESC").c_str());
}

// A single drawable stands for all the stars, so it is moved to each position in turn before the
// test. The offsets must match those in Draw.
bool DivisionPlate::HitsStar(const Division& d, int32_t px, int32_t py) {
  for (int32_t k = ExperienceStars(d.experience) - 1; k >= 0; --k) {
    experienceStar->SetPosition(x + 82 + 10 * k, y + 2);
    if (experienceStar->HitTest(px, py)) return true;
  }
  return false;
}

const char* DivisionPlate::GetTooltip(int32_t px, int32_t py) {
  Division* d = GetDivision();
  if (!d) return nullptr;
  if (fuelIcon->HitTest(px, py)) {
    if (d->outOfFuel) return GetText("OIL_OUT");
    return Keep(FormatCheckedArgs(GetText("OIL_USAGE"), {static_cast<double>(d->GetDailyFuelConsumption()),
                                                         static_cast<double>(d->GetFuelUse())}));
  }
  if (d->locked && lockedIcon->HitTest(px, py)) return GetText("UNITISLOCKED");
  for (int32_t i = 0; i < d->GetBrigadeCount() && i < kBrigadeIcons; ++i)
    if (brigadeIcons[static_cast<size_t>(i)]->HitTest(px, py)) return GetBrigadeTypeShortDesc(d->GetBrigadeTypeAt(i));
  if (offensiveSymbol->HitTest(px, py)) {
    // All days left: the months of the difference count 30 days each.
    const GameDate left = d->offensiveDate.Minus(GetGameDate());
    const int days = left.GetDay() + 30 * (left.GetMonth() + 12 * left.year);
    return Keep(FormatCheckedArgs(GetText("DIW_OFFENSIVE"), {days}));
  }
  if (modelPicture->HitTest(px, py)) {
    const std::string model = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetModelName(d->type, d->model) : std::string();
    return Keep(FormatCheckedArgs("%s (%s)", {GetDivisionTypeName(d->type), model.c_str()}));
  }
  if (strengthMeter->HitTest(px, py)) {
    const std::string suffix =
        d->max_strength == 100.0f ? std::string() : FormatChecked("/%.0f", static_cast<double>(d->max_strength));
    return Keep(FormatCheckedArgs("%s : %.0f%s", {GetText("UIW_STRENGTH"), static_cast<double>(d->strength),
                                                  suffix.c_str()}));
  }
  if (organisationMeter->HitTest(px, py)) {
    const float maximum = d->GetMaxOrganisation();
    double regain = 0.0;
    if (d->organisation < maximum) {
      // The regain is asked without spending; the fuel test must not change the shown state.
      const uint8_t fuel = d->outOfFuel;
      regain = static_cast<double>(d->GetHourlyOrganisationChange(false)) * 24.0;
      d->outOfFuel = fuel;
    }
    return Keep(FormatCheckedArgs("%s : %.0f/%.0f\n%s: %+.2f",
                                  {GetText("UIW_ORG"), static_cast<double>(d->organisation),
                                   static_cast<double>(maximum), GetText("ORG_REGAIN_IRO"), regain}));
  }
  if (InValueLine(py)) {
    bool left = false;
    if (const char* text = ValueLineKey(*d, px - x, false, left)) return text;
    if (left) return nullptr;
  }
  if (HitsStar(*d, px, py))
    return Keep(FormatCheckedArgs("%s %d", {GetText("UIW_EXPERIENCE_VALUE"), static_cast<int>(d->experience)}));
  if (CurrentPanel() == kDeployPanel && d->unit) {
    const Province* where = d->unit->GetProvince();
    return Keep(FormatCheckedArgs(GetText("LOCATED_IN"),
                                  {d->GetName(), d->unit->GetName(), where ? where->GetName() : ""}));
  }
  return nullptr;
}

// Tests in the same order as GetTooltip, but the locked and offensive markers, stars and location
// have no detail. Nothing here goes through Keep, so the short tooltip's text in the buffer is not
// overwritten by this method.
const char* DivisionPlate::GetTooltipDetail(int32_t px, int32_t py) {
  Division* d = GetDivision();
  if (!d) return nullptr;
  if (fuelIcon->HitTest(px, py)) return GetText("OIL_USE_EXPLAIN");
  for (int32_t i = 0; i < d->GetBrigadeCount() && i < kBrigadeIcons; ++i)
    if (brigadeIcons[static_cast<size_t>(i)]->HitTest(px, py)) return d->GetBrigadeLongDesc(i);
  if (modelPicture->HitTest(px, py)) return GetDivisionTypeLongDesc(d->type);
  if (strengthMeter->HitTest(px, py)) return GetText("UIW_STRENGTH_DESC");
  if (organisationMeter->HitTest(px, py)) return GetText("UIW_ORG_DESC");
  if (InValueLine(py)) {
    bool left = false;
    return ValueLineKey(*d, px - x, true, left);
  }
  return nullptr;
}
