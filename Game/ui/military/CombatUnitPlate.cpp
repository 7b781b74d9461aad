/*
 * Draws the small plate of one division in a battle and builds the tooltip that explains its
 * fighting values. The plate keeps ids instead of pointers and looks both objects up on each draw
 * and tooltip, so it can outlast them and then simply shows nothing. Draw also decides whether the
 * fire status or the brigade picture takes the lower right spot, and GetTooltip relies on the
 * position it leaves behind.
 */
#include "ui/military/CombatUnitPlate.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "ui/TooltipText.h"
#include "ui/military/DivisionPlate.h"
#include "world/Province.h"

namespace {

// One tooltip text for all plates, valid until the next call of any plate.
char TooltipBuffer[2048];


void Park(Drawable& d) { d.SetPosition(-100, -100); }

// The cast gives null both for a ship without a target and for a target that is not a division.
const Division* TargetShip(const Division& ship) { return dynamic_cast<const Division*>(ship.GetTarget()); }

}  // namespace

// Null arguments are accepted: the id stays unset and the plate has no picture. Pictures for model
// and brigade are chosen once here, so a later change of either needs a new plate.
CombatUnitPlate::CombatUnitPlate(const Division* shown, const Combat* battle) {
  if (shown) division = *shown->GetTypedId();
  if (battle) combat = *battle->GetTypedId();
  // Stays blank unless the division has an owner, its type and its model (0 to 10) lie within the
  // picture table, and the table has an entry.
  modelPicture = std::make_unique<Drawable>();
  if (shown && shown->owner && shown->type >= 0 && shown->type < kDivisionTypes && shown->model >= 0 &&
      shown->model < 11)
    if (const Drawable* picture = shown->owner->model_pictures[shown->type][shown->model])
      modelPicture->ReplaceImage(picture->GetImageFileName());
  brigadePicture = InterfacePicture("auxiliary.bmp", 27, "auxiliary_palette.bmp");
  if (shown) brigadePicture->SetFrame(shown->GetBrigadeType());
  Park(*brigadePicture);
  // The four frames are the values 0 to 3 returned by FireStatus.
  fireStatus = InterfacePicture("icon_naval_firestatus.bmp", 4);
  fireStatus->solid = true;
  Park(*fireStatus);
  plate = std::make_unique<Button>("gfx\\interface\\plate_division_small.bmp", 0, static_cast<char>(-1));
  organisationMeter = InterfacePicture("org_meter.bmp", 26);
  unusedStrengthMeter = InterfacePicture("strength_meter.bmp", 26);
  // This is the meter Draw sets from the division's strength, although its image is mor_meter.bmp.
  strengthMeter = InterfacePicture("mor_meter.bmp", 26);
}

CombatUnitPlate::~CombatUnitPlate() = default;

// The cast also gives null if the id belongs to an object that is not a division.
Division* CombatUnitPlate::GetDivision() const { return dynamic_cast<Division*>(FindObject(division)); }

Combat* CombatUnitPlate::GetCombat() const { return FindCombat(combat); }

// Range is tested first, so a ship that is out of range and has no target gets 0, not 3. A battle
// that is not naval or a division that is not a ship also gives 0. If either owner is unknown the
// war test is skipped and the result is 1.
int32_t CombatUnitPlate::FireStatus(const Division& ship, const Combat& battle) {
  const auto* naval = dynamic_cast<const Navalcombat*>(&battle);
  const auto* s = dynamic_cast<const Ship*>(&ship);
  if (!naval || !s || !s->IsWithinDistance(naval->distance)) return 0;
  const Division* target = TargetShip(ship);
  if (!target || !ship.CanFight()) return 3;
  if (ship.owner && target->owner && !ship.owner->IsAtWarWith(target->owner->GetIndex())) return 2;
  return 1;
}

// A value of 0.125 gives +12.50 and -0.2 gives -20.00, where the minus comes from the number
// format itself. A null text leaves the part before the colon empty.
std::string CombatUnitPlate::ModifierLine(const char* text, float value) {
  // A zero that came out negative still shows no sign.
  const double percent = value == 0.0f ? 0.0 : static_cast<double>(value) * 100.0;
  return FormatCheckedArgs("%s: %s%.2f\n", {text ? text : "", value > 0.0f ? "+" : "", percent});
}

int CombatUnitPlate::Draw(uint32_t arg) {
  Division* d = GetDivision();
  Combat* battle = GetCombat();
  if (!d || !battle) return 0;
  plate->SetPosition(x, y);
  plate->Draw(arg);
  modelPicture->MoveToAndDraw(x + 2, y + 2);
  strengthMeter->SetFrame(MeterFrame(d->strength));
  strengthMeter->MoveToAndDraw(x + 56, y + 4);
  organisationMeter->SetFrame(MeterFrame(d->organisation));
  organisationMeter->MoveToAndDraw(x + 64, y + 4);
  // The two pictures overlap in the same corner, so one is shown and the other parked. A ship's
  // brigade is therefore hidden in naval battles, and elsewhere the parked fire status cannot
  // catch the mouse.
  if (d->IsShip() && battle->kind == kNavalCombat) {
    fireStatus->SetFrame(FireStatus(*d, *battle));
    fireStatus->MoveToAndDraw(x + 60, y + 32);
    Park(*brigadePicture);
  } else {
    Park(*fireStatus);
    if (d->GetBrigadeType() != 0)
      brigadePicture->MoveToAndDraw(x + 56, y + 32);
    else
      Park(*brigadePicture);
  }
  return 0;
}

const char* CombatUnitPlate::GetTooltip(int32_t px, int32_t py) {
  Division* d = GetDivision();
  Combat* battle = GetCombat();
  if (!d || !d->unit || !battle) return nullptr;
  // Called before the multipliers and the modifier list are read, so that the text follows the
  // battle's latest state.
  battle->UpdateModifiers();
  std::string text = d->GetName() ? d->GetName() : "";
  const std::string model = d->owner ? d->owner->GetModelName(d->type, d->model) : std::string();
  text += FormatCheckedArgs("\n(%s)\n", {model.c_str()});
  // The origin is named for army divisions whose unit stands outside the battle's province.
  if (d->IsArmy() && d->unit->location != battle->province) {
    const Province* from = GetProvince(d->unit->location);
    text += FormatCheckedArgs(GetText("BATTLE_ORIGIN"), {from && from->GetName() ? from->GetName() : ""});
  }
  // The text ends here for a division that cannot fight, with a reason of its own for transports.
  // The fire status part below can therefore leave this case out.
  if (!d->CanFight()) {
    text += GetText(d->type == kTransportType ? "TRANSPORT_MAY_NOTFIRE" : "ZEROORG_MAY_NOTFIRE");
    StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
    return TooltipBuffer;
  }
  // Multipliers are shown as percentages of normal: 1.25 reads as 125.
  text += FormatCheckedArgs(GetText("BATTLE_ATTACKMOD"), {static_cast<double>(d->attackMultiplier) * 100.0});
  text += FormatCheckedArgs(GetText("BATTLE_DEFENDMOD"), {static_cast<double>(d->defenceMultiplier) * 100.0});
  text += "--------------------------\n";
  for (const ListNode<BattleModifierEntry>* n = d->battleModifiers.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    const char* key = GetBattleModifierName(n->value.id);
    text += ModifierLine(key ? GetText(key) : "", n->value.value);
  }
  // The hit test uses the place the last Draw gave the icon. Its text is added below the modifiers
  // rather than replacing them.
  if (battle->kind == kNavalCombat && fireStatus->HitTest(px, py)) {
    if (const auto* ship = dynamic_cast<const Ship*>(d)) {
      const auto& naval = static_cast<const Navalcombat&>(*battle);
      const double reach = static_cast<double>(ship->GetDistance()) * 100.0;
      // The same range test as in FireStatus, so that text and icon agree. The ship's reach is
      // scaled by 100, like the distance on the panel.
      if (!ship->IsWithinDistance(naval.distance)) {
        text += FormatCheckedArgs(GetText("OUTOFDISTANCE"), {reach});
      } else {
        text += FormatCheckedArgs(GetText("INDISTANCE"), {reach});
        if (const Division* target = TargetShip(*d))
          text += FormatCheckedArgs(GetText("FIRESAT"), {target->GetName() ? target->GetName() : ""});
        else
          text += GetText("NOTARGET");
      }
    }
  }
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}
