// What the mouse points at, in two texts: the one shown at once and the one shown once the
// mouse rests. Both are built as strings and stored bounded, cut at a line end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/Globals.h"
#include "engine/Drawable.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/SidebarPanel.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitDescription.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "rules/Construction.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/ListItems.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/MapFiles.h"
#include "world/Minimap.h"
#include "world/PathSearch.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr const char* kResourceKeys[] = {"RESOURCE_OIL",    "RESOURCE_METAL",  "RESOURCE_RARE_MATERIALS",
                                         "RESOURCE_MONEY",  "RESOURCE_MANPOWER", "RESOURCE_ENERGY",
                                         "RESOURCE_IC",     "RESOURCE_SUPPLY",   "RESOURCE_DISSENT",
                                         "RESOURCE_TC"};
constexpr int32_t kPauseButton = 56;
constexpr int32_t kLastProvince = 2607;
constexpr int32_t kUnitPanel = 5, kDeploymentPanel = 18;
constexpr uint32_t kPortLayer = 128u;

struct DisabledRule {
  int32_t button;
  uint8_t GameRuleSwitches::*rule;
  const char* upper;
  const char* lower;
};
constexpr DisabledRule kDisabledRules[] = {
    {2, &GameRuleSwitches::technology, "RULES_TEC_DISABLED_IRO", "RULES_TEC_DISABLED_DRO"},
    {3, &GameRuleSwitches::production, "RULES_PRO_DISABLED_IRO", "RULES_PRO_DISABLED_DRO"},
    {4, &GameRuleSwitches::diplomacy, "RULES_DIP_DISABLED_IRO", "RULES_DIP_DISABLED_DRO"},
    {63, &GameRuleSwitches::intelligence, "RULES_INT_DISABLED_IRO", "RULES_INT_DISABLED_DRO"},
};

std::string Text(const char* key) { return GetText(key); }
std::string Format(const char* key, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(GetText(key), args);
}
std::string Plain(const char* format, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(format, args);
}

Province* RealProvince(int64_t id) {
  return id >= 1 && id < static_cast<int64_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

const char* NameOf(const Country* country) { return country ? country->GetName() : ""; }

// The first tooltip the building sites give at the point: the province's, then each
// neighbour's, those the pick looks at (the provinces shown).
std::string ConstructionTooltipAt(const Province* province, int32_t x, int32_t y) {
  if (!province) return {};
  auto fromSites = [&](const Province& where) {
    if (!where.visible) return std::string();
    for (const ListNode<Construction*>* n = where.constructions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value)
        if (std::string text = n->value->GetTooltip(x, y); !text.empty()) return text;
    return std::string();
  };
  std::string text = fromSites(*province);
  const int32_t count = province->neighbours ? province->neighbour_count : 0;
  for (int32_t i = 0; text.empty() && i < count; ++i)
    if (const Province* next = RealProvince(province->neighbours[i].id)) text = fromSites(*next);
  return text;
}

// The stack a unit stands in: its carrier's hold, its province's stack, or itself alone.
void StackOf(Unit* unit, List<Unit*>& out) {
  const List<Unit*>* stack = unit->aboard;
  Province* p = unit->GetProvince();
  if (!stack && p && p->GetUnits()) stack = p->GetUnits();
  if (stack)
    for (Unit* u : Items(*stack)) out.AddTail(u);
  if (!out.Contains(unit)) {
    out.RemoveAll();
    out.AddTail(unit);
  }
}

// The first selected unit when the unit panel shows it, and the point is off that panel.
Unit* RangeUnit(const LocalPlayer& player, bool naval) {
  if (player.currentPanel != kUnitPanel || !player.selectedUnits || player.selectedUnits->IsEmpty()) return nullptr;
  Unit* first = player.selectedUnits->GetHead()->value;
  return first && (naval ? first->IsNaval() : first->IsAir()) ? first : nullptr;
}

LocalPlayer::DateText g_dateText = nullptr;
LocalPlayer::DateText g_dateTimeText = nullptr;
LocalPlayer::DateText g_shortDateTimeText = nullptr;

std::string DateString(const GameDate& date) {
  char buffer[128] = {};
  if (g_dateText) g_dateText(buffer, sizeof buffer, date);
  return buffer;
}

// A fleet reaches as far as its shortest-ranged ship.
float FleetRange(const Unit& fleet) {
  float shortest = 0.0f;
  bool first = true;
  for (Division* d : Items(fleet.divisions))
    if (const auto* ship = dynamic_cast<const Ship*>(d)) {
      shortest = first ? ship->GetRange() : std::min(shortest, ship->GetRange());
      first = false;
    }
  return shortest;
}

}  // namespace

void LocalPlayer::InstallDateTexts(DateText date, DateText dateTime, DateText shortDateTime) {
  g_dateText = date;
  g_dateTimeText = dateTime;
  g_shortDateTimeText = shortDateTime;
}

std::string LocalPlayer::FormatDate(const GameDate& date) { return DateString(date); }

std::string LocalPlayer::FormatDateTime(const GameDate& date) {
  char buffer[128] = {};
  if (g_dateTimeText) g_dateTimeText(buffer, sizeof buffer, date);
  return buffer;
}

std::string LocalPlayer::FormatDateTimeShort(const GameDate& date) {
  if (!g_shortDateTimeText) return FormatDateTime(date);
  char buffer[128] = {};
  g_shortDateTimeText(buffer, sizeof buffer, date);
  return buffer;
}

std::string FormatThousands(int32_t value) {
  const int32_t k = value / 1000;
  if (k <= 99) return std::to_string(value);
  const int32_t rounded = value - 1000 * k >= 500 ? k + 1 : k;
  return std::to_string(rounded) + GetText("CHAR_THOUSAND");
}

void StoreTooltipText(char* buffer, size_t size, const std::string& text) {
  if (!buffer || size == 0) return;
  size_t length = text.size();
  if (length >= size) {
    // Too long: the last whole line that fits ends the text.
    length = size - 1;
    const size_t lineEnd = text.rfind('\n', length);
    if (lineEnd != std::string::npos) length = lineEnd;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::string LocalPlayer::FormatResourceTooltip(int32_t index) const {
  // The icons in their order, by resource kind (0 oil, 1 energy, 2 metal, 3 rare, 4 money, 5 supplies).
  switch (index) {
    case 0: return GetCountry()->GetResourceBreakdownText(0);
    case 1: return GetCountry()->GetResourceBreakdownText(2);
    case 2: return GetCountry()->GetResourceBreakdownText(3);
    case 3: return GetCountry()->GetResourceBreakdownText(4);
    case 5: return GetCountry()->GetResourceBreakdownText(1);
    case 7: return GetCountry()->GetResourceBreakdownText(5);
    case 6: return GetCountry()->GetICBreakdownText();
    case 8: return GetCountry()->GetDissentText();
    case 9: return GetCountry()->GetTCBreakdownText();
    case 4: {
      const Country* local = TheLocalPlayer ? TheLocalPlayer->GetCountry() : GetCountry();
      std::string out = Format("MANPOWER_DRO", {static_cast<double>(local->GetFreeIC())});
      out += "\n";
      out += Format("MANPOWER_DC", {static_cast<double>(GetCountry()->manpower), static_cast<double>(GetCountry()->GetDailyManpowerGain())});
      if (!GameRules.production) {
        out += "\n";
        out += Format("MANPOWER_IC_USE", {static_cast<double>(GetCountry()->reinforcement_manpower_used)});
        return out;
      }
      if (GetCountry()->free.GetAmount(6) != 0.0f) {
        out += "\n";
        out += Format("RES_OFFMAP", {static_cast<double>(GetCountry()->free.GetAmount(6))});
      }
      return out;
    }
    default: return {};
  }
}

void LocalPlayer::BuildUnitListTooltip(const List<Unit*>& units, std::string& out) {
  bool first = true;
  for (Unit* unit : Items(units)) {
    if (!unit || !TheLocalPlayer || unit->owner != LocalPlayerCountry()) continue;
    if (!first) out += "\n";
    first = false;
    out += Plain("%s        (%.f/%.f)", {unit->GetName(), static_cast<double>(unit->GetTotalStrength()),
                                           static_cast<double>(unit->GetAverageOrganisation())});
    if (const auto* army = dynamic_cast<const LandUnit*>(unit); army && army->digIn > 0.0f)
      out += Format("DIGIN_MSG", {static_cast<int>(std::lround(army->digIn))});
    for (Division* d : Items(unit->divisions)) {
      out += Plain("\n- %s (%.f/%.f)  %s", {d->GetName(), static_cast<double>(d->strength),
                                             static_cast<double>(d->GetOrganisation()),
                                             GetDivisionTypeShortName(d->type)});
      if (d->brigadeType > 0) {
        out += "-";
        out += GetBrigadeTypeShortName(d->brigadeType);
      }
    }
  }
}

void LocalPlayer::SetTooltipShield(int32_t country) {
  tooltipPictureCountry = country;
  if (country == 0 || !tooltipPicture) return;
  tooltipPicture->ReplaceImage(GetCountry()->GetShieldFile(static_cast<uint32_t>(country)).c_str());
  tooltipPicture->SetFrameCount(4);
  tooltipPicture->SetImagePalette(GetPalette("shield palette.bmp"));
}

void LocalPlayer::UpdateTooltip() {
  const Point mouse = GetMousePosition();
  const int32_t x = mouse.x, y = mouse.y;
  const int32_t pick = PickUnderPointer(x, y);
  std::string upper, lower;
  tooltipPictureCountry = 0;
  const auto store = [&] {
    StoreTooltipText(tooltipText, sizeof tooltipText, upper);
    StoreTooltipText(delayedTooltipText, sizeof delayedTooltipText, lower);
  };
  const auto fromButton = [&](const InterfaceButton& b) {
    upper = b.GetTooltip();
    lower = b.GetDelayedTooltip();
  };
  if (InterfaceButton* pause = buttons ? buttons->GetButton(kPauseButton) : nullptr; pause && pause->HitTest(x, y)) {
    fromButton(*pause);
    return store();
  }
  for (size_t i = 0; i < resourceIcons.size(); ++i)
    if (resourceIcons[i] && resourceIcons[i]->HitTest(x, y)) {
      upper = Text(kResourceKeys[i]);
      lower = FormatResourceTooltip(static_cast<int32_t>(i));
      return store();
    }
  if (nukeIcon && nukeIcon->HitTest(x, y)) {
    upper = Text("NUKES");
    if (!GetCountry()->abomb_production) {
      lower = Text("NUKES_UNKNOWN");
    } else if (GetCountry()->GetNuclearReactorLevel() <= 5) {
      lower = Text("NUKES_LOW_CAP");
    } else {
      GameDate next;
      GetCountry()->GetNextNukeDate(next);
      lower = Format("NUKE_NEXT", {DateString(next).c_str()});
    }
    return store();
  }
  // The game screen's frame names no tooltip areas of its own: nothing to look up there.
  if (TheInGameMenu) return store();
  if (TheGameScreen && buttons) {
    const int32_t id = TheGameScreen->FindInterfaceButtonAt(x, y);
    if (InterfaceButton* b = id >= 0 ? buttons->GetButton(id) : nullptr) {
      fromButton(*b);
      if (b->disabled)
        for (const DisabledRule& r : kDisabledRules)
          if (r.button == id && !(GameRules.*r.rule)) {
            upper = Text(r.upper);
            lower = Text(r.lower);
          }
      return store();
    }
  }
  if (IsMapPanelActive() && TheMap && TheMap->GetMinimap() && TheMap->GetMinimap()->IsInside(x, y)) {
    lower = Text("MINIMAP_DRO");
    return store();
  }
  if (IsOverInterface(x, y)) {
    if (SidebarPanel* panel = panels[static_cast<size_t>(currentPanel)].get()) {
      if (const char* t = panel->GetTooltip(x, y)) upper = t;
      if (const char* t = panel->GetTooltipDetail(x, y)) lower = t;
    }
    return store();
  }
  // The waiting pop-ups' icons over the map, the first hit.
  if (const char* rollOver = GetPopupIconTooltip(x, y)) {
    upper = rollOver;
    return store();
  }
  Province* province = RealProvince(hoverProvince);
  switch (pick) {
    case kPickUnit:
    case kPickCargo:
    case kPickBattleFlag:
    case kPickForeignUnit:
    case kPickForeignBattleFlag: {
      if (!hoverUnit) break;
      Province* at = hoverUnit->GetProvince();
      upper = Plain("(%s)\n", {at ? at->GetName() : ""});
      List<Unit*> stack;
      StackOf(hoverUnit, stack);
      upper += DescribeUnits(stack, GetCountry());
      if ((pick == kPickUnit || pick == kPickCargo || pick == kPickBattleFlag) && hoverUnit->owner)
        SetTooltipShield(static_cast<int32_t>(hoverUnit->owner->GetIndex()));
      break;
    }
    case kPickConstruction:
      upper = ConstructionTooltipAt(province, x, y);
      break;
    case kPickAirBase:
      if (province) {
        const ProvinceImprovement* base = province->GetAirBase();
        upper = Format("AIRBASE_IRO", {static_cast<double>(base ? base->currentLevel : 0.0f),
                                        static_cast<double>(base ? base->baseLevel : 0.0f)});
        for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
          Country* owner = CountryTable[c];
          if (!owner) continue;
          for (Unit* u : Items(owner->units))
            if (u && u->IsAir() && u->base == province->GetId())
              upper += Plain("%s %s (%s)\n", {u->location == u->base ? "*" : "-", u->GetName(), NameOf(owner)});
        }
        if (currentPanel == kDeploymentPanel)
          upper += Plain("\n%s - %.0f", {GetText("HPROV_AA"), static_cast<double>(province->GetAntiAirLevel())});
      }
      break;
    case kPickPort:
      if (province && TheMap && (TheMap->GetDrawFlags() & kPortLayer)) {
        if (Unit* fleet = RangeUnit(*this, true)) {
          if (Province* b = RealProvince(fleet->base); b && province->naval_index >= 0)
            upper = Format("RANGE_INFO", {province->GetName(), static_cast<double>(b->GetNavalDistance(province->GetId())) * 100.0,
                                          static_cast<double>(FleetRange(*fleet)) * 100.0});
        } else if (province->owner == GetCountry()) {
          upper = Plain("%s %s", {GetText("RPPORT"), province->GetName()});
        }
      }
      break;
    case kPickOwnProvince:
    case kPickFreeProvince:
    case kPickOtherProvince:
    case kPickSeaZone:
      if (province) BuildProvinceTooltip(*province, pick == kPickSeaZone, upper, lower);
      break;
    case kPickNothing:
      if (hoverProvince > kLastProvince) upper = Text("BORDER");
      tooltipOverride1.reset();
      tooltipOverride2.reset();
      break;
    default:
      break;
  }
  store();
}

void LocalPlayer::BuildProvinceTooltip(Province& p, bool sea, std::string& upper, std::string& lower) {
  const char* name = p.GetName();
  const char* terrain = GetTerrainName(p.terrain);
  const char* weather = GetWeatherName(p.weather);
  const char* hemisphere = p.IsNorthernHemisphere() ? GetText("NHEMIS") : p.IsSouthernHemisphere() ? GetText("SHEMIS") : "";
  if (Unit* air = RangeUnit(*this, false)) {
    upper = Format("RANGE_INFO", {name, static_cast<double>(GetProvinceDistance(air->base, p.GetId())) * 100.0,
                                  static_cast<double>(static_cast<AirUnit*>(air)->GetRange()) * 100.0});
    if (!sea) upper += Plain("\n%s - %s", {GetAreaText(p.area), GetRegionText(p.region)});
    return;
  }
  if (Unit* fleet = RangeUnit(*this, true)) {
    Province* b = RealProvince(fleet->base);
    if (b && p.naval_index >= 0)
      upper = Format("RANGE_INFO", {name, static_cast<double>(b->GetNavalDistance(p.GetId())) * 100.0,
                                    static_cast<double>(FleetRange(*fleet)) * 100.0});
    if (!upper.empty() && !sea) upper += Plain("\n%s - %s", {GetAreaText(p.area), GetRegionText(p.region)});
    return;
  }
  const int32_t mode = TheMap ? TheMap->GetMapMode() : 0;
  const Country* owner = p.owner;
  const Country* controller = p.controller;
  if (sea) {
    switch (mode) {
      case 0:
      case 1: upper = Plain("%s\n%s\n%s", {name, terrain, weather}); break;
      case 2:
        upper = Plain("%s\n%s\n%s: %s\n%s", {name, weather, GetText("CLIMATE"), GetClimateText(p.climate), hemisphere});
        break;
      case 12:
      case 14: upper = Plain("%s\n%s\n%s\n", {name, GetAreaText(p.area), GetRegionText(p.region)}); break;
      default: break;
    }
    return;
  }
  switch (mode) {
    case 0:
    case 3:
    case 4:
      if (!owner || !controller) {
        upper = name;
        break;
      }
      upper = Format("PROV_CONTROLLED_BY", {name, NameOf(controller)});
      if (p.IsNationalOf(controller)) upper += "\n" + Format("NATIONAL_PROV_OF", {NameOf(controller)});
      if (owner != controller) upper += "\n" + Format("PROV_ORIGOWNED_BY", {NameOf(controller), name, NameOf(owner)});
      if (const int32_t viewer = TheMap ? TheMap->GetMapModeCountry() : -1; viewer >= 0 && viewer < kCountryCount)
        lower = FormatWarNotice(CountryTable[viewer], controller);
      break;
    case 1:
      if (owner) {
        lower = "\n";
        lower += owner == controller || !controller ? Format("ROWN", {NameOf(owner)})
                                                    : Format("ROWNCON", {NameOf(controller), NameOf(owner)});
      }
      upper = Plain("%s\n%s\n%s", {name, terrain, weather});
      break;
    case 2:
      upper = Plain("%s\n%s\n%s\n%s: %s\n%s",
                    {name, terrain, weather, GetText("CLIMATE"), GetClimateText(p.climate), hemisphere});
      break;
    case 11: upper = Format("RR_IN_PROV", {name, static_cast<int>(p.effective_revolt_risk)}); break;
    case 12:
    case 13:
    case 14:
    case 15: upper = Plain("%s\n%s\n%s\n", {name, GetAreaText(p.area), GetRegionText(p.region)}); break;
    default: break;
  }
  // Placing a building: what anti-aircraft the province has already.
  if (const Development* item = currentPanel == kDeploymentPanel ? GetDeployItem() : nullptr;
      item && item->IsProvinceDevelopment()) {
    const ProvinceImprovement* aa = p.GetImprovement(kAntiAir);
    upper += Plain("\n%s - %.0f/%.0f", {GetText("HPROV_AA"), static_cast<double>(p.GetAntiAirLevel()),
                                        static_cast<double>(aa ? aa->baseLevel : 0.0f)});
  }
}
