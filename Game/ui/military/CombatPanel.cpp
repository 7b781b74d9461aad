#include "ui/military/CombatPanel.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "military/BattleProgressBar.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/CombatUnitPlate.h"
#include "world/Map.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kCombatListPanel = 10;
constexpr int32_t kIconRowY = 280;

// Ties a flag index in the battle's modifierFlags to its tooltip text and its icon. The id is
// stored rather than taken from the position, because the two part after entry 39: entry 40 has id
// 49 and entry 44 has id 40. No entry has id 48, so that flag would show no icon.
struct ModifierEntry {
  uint32_t id;
  const char* textKey;
  const char* icon;
};
// The row's order: 49, then 45 to 47, come before 40 to 44.
constexpr ModifierEntry kModifiers[CombatPanel::kModifierIcons] = {
    {0, "CRB_AMPH", "gfx\\interface\\amph_penalty.bmp"},
    {1, "CRB_BASE", "gfx\\interface\\base_proximity.bmp"},
    {2, "CRB_BLI", "gfx\\interface\\Blizzard.bmp"},
    {3, "CRB_CARR", "gfx\\interface\\Carrier_doctrine.bmp"},
    {4, "CRB_DISSENT", "gfx\\interface\\dissent.bmp"},
    {5, "CRB_DIVPEN", "gfx\\interface\\division_penalty.bmp"},
    {6, "CRB_DUG", "gfx\\interface\\dugin_modifier.bmp"},
    {7, "CRB_ENCIRCLE", "gfx\\interface\\encirclement_penalty.bmp"},
    {8, "CRB_ENVELOP", "gfx\\interface\\envelopment_penalty.bmp"},
    {9, "CRB_FOREST", "gfx\\interface\\forest.bmp"},
    {10, "CRB_FORT", "gfx\\interface\\fort_modifier.bmp"},
    {11, "CRB_FROZEN", "gfx\\interface\\frozen.bmp"},
    {12, "CRB_HQ", "gfx\\interface\\HQ_nearby.bmp"},
    {13, "CRB_JUNGLE", "gfx\\interface\\jungle.bmp"},
    {14, "CRB_LEADER", "gfx\\interface\\Leader_bonus.bmp"},
    {15, "CRB_MARSH", "gfx\\interface\\marsh.bmp"},
    {16, "CRB_MOUNTAIN", "gfx\\interface\\mountain.bmp"},
    {17, "CRB_HILLS", "gfx\\interface\\hills_modifier.bmp"},
    {18, "CRB_MUDDY", "gfx\\interface\\muddy.bmp"},
    {19, "CRB_NIGHT", "gfx\\interface\\night_modifier.bmp"},
    {20, "CRB_PARATROOP", "gfx\\interface\\paratroop_penalty.bmp"},
    {21, "CRB_RAIN", "gfx\\interface\\rain.bmp"},
    {22, "CRB_RIVER", "gfx\\interface\\river_penalty.bmp"},
    {23, "CRB_SNOW", "gfx\\interface\\snow.bmp"},
    {24, "CRB_STORM", "gfx\\interface\\storm_modifier.bmp"},
    {25, "CRB_URBAN", "gfx\\interface\\urban.bmp"},
    {26, "CRB_SHORE", "gfx\\interface\\shore_bombard.bmp"},
    {27, "CRB_NIGHTF", "gfx\\interface\\night_flyer.bmp"},
    {28, "CRB_OFFDOC", "gfx\\interface\\offensive_doctrine.bmp"},
    {29, "CRB_DEFDOC", "gfx\\interface\\defensive_doctrine.bmp"},
    {30, "CRB_SUPTAC", "gfx\\interface\\superior_tactitian.bmp"},
    {31, "CRB_STAPEN", "gfx\\interface\\stacking_penalty.bmp"},
    {32, "CRB_DIFFIC", "gfx\\interface\\difficulty.bmp"},
    {33, "CRB_LACKOF", "gfx\\interface\\lack_of_supplies.bmp"},
    {34, "CRB_DESERT", "gfx\\interface\\desert.bmp"},
    {35, "CRB_WEATEQ", "gfx\\interface\\weather_eq.bmp"},
    {36, "CRB_MINMOD", "gfx\\interface\\cos_defence.bmp"},
    {37, "CRB_PNZLDR", "gfx\\interface\\panzer_leader.bmp"},
    {38, "CRB_COMAND", "gfx\\interface\\commando.bmp"},
    {39, "CRB_SEAWOL", "gfx\\interface\\seawolf.bmp"},
    {49, "CRB_AIRCOMBAT", "gfx\\interface\\aircombat.bmp"},
    {45, "CRB_EXPERI", "gfx\\interface\\experience.bmp"},
    {46, "CRB_INTERC", "gfx\\interface\\intercept.bmp"},
    {47, "CRB_MISEFF", "gfx\\interface\\mission_efficiency.bmp"},
    {40, "CRB_MULTIP", "gfx\\interface\\multiple.bmp"},
    {41, "CRB_SURPNL", "gfx\\interface\\surprise_penalty.bmp"},
    {42, "CRB_RDRSTN", "gfx\\interface\\radar_station.bmp"},
    {43, "CRB_COMARM", "gfx\\interface\\combined_arms.bmp"},
    {44, "CRB_BCOMAR", "gfx\\interface\\better_combined_arms.bmp"},
};

// Indexed by the combat event's kind, the same number that GetCombatEventName and
// GetCombatEventDescription are given. A picture moved in this table would no longer match its
// name.
constexpr const char* kEventPictures[CombatPanel::kCombatEvents] = {
    "gfx\\interface\\ill_battle_event_counterattack.bmp", "gfx\\interface\\ill_battle_event_assault.bmp",
    "gfx\\interface\\ill_battle_event_encirclement.bmp",  "gfx\\interface\\ill_battle_event_ambush.bmp",
    "gfx\\interface\\ill_battle_event_delay.bmp",         "gfx\\interface\\ill_battle_event_withdrawal.bmp",
    "gfx\\interface\\ill_battle_event_breakthrough.bmp"};

// One tooltip text for the panel, valid until its next tooltip.
char TooltipBuffer[512];

// Copies the text into the panel's static buffer, so that the returned pointer outlives the
// temporary string it was built from. A caller that needs the text longer must copy it.
const char* Keep(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}

// Moves the drawable off the panel, so that mouse positions on the panel no longer hit it.
// GetTooltip relies on this for the event background.
void Park(Drawable& d) { d.SetPosition(-100, -100); }

// Port, airbase and strategic strikes share the bombing picture through the default case, as would
// any further kind.
const char* KindPicture(uint32_t kind) {
  switch (kind) {
    case kLandCombat: return "gfx\\interface\\ill_battle_land.bmp";
    case kNavalCombat: return "gfx\\interface\\ill_battle_naval.bmp";
    case kAirCombat: return "gfx\\interface\\ill_battle_air.bmp";
    default: return "gfx\\interface\\ill_battle_bombing.bmp";
  }
}

// The combat event in force as an index of the pictures and names; -1 for none or one
// outside them.
int32_t ShownEvent(const Combat& battle) {
  // Kinds 0 to 6 have a picture. A kind of 7 gives -1, and Draw then falls back to the picture of
  // the battle's kind instead of reading past the array.
  if (!battle.combatEvent) return -1;
  const uint32_t kind = battle.combatEvent->kind;
  return kind < static_cast<uint32_t>(CombatPanel::kCombatEvents) ? static_cast<int32_t>(kind) : -1;
}

// Checks the number before the lookup. A null result leads to an empty defender shield and no
// country name in the tooltip.
Province* BattleProvince(const Combat& battle) {
  return battle.province < kProvinceCount ? GetProvince(battle.province) : nullptr;
}

// The defenders' country for shield and name: their own, or for a strategic strike or a side
// without one the province's controller (owner for the name).
const Country* DefendingCountry(const Combat& battle, bool owner) {
  // A strategic strike skips the side's own country even if it has one, so the province decides.
  // In the other kinds the province is a fallback for a side without a country.
  const Country* own = battle.kind == kStrategicStrike ? nullptr : battle.defender->GetCountry();
  if (own) return own;
  const Province* p = BattleProvince(battle);
  if (!p) return nullptr;
  return owner ? p->owner : p->controller;
}

// Takes the owning pointer by reference because the drawable itself may be replaced. A new
// drawable has no useful position until the next Draw moves it into place.
void ShowShield(std::unique_ptr<Drawable>& shield, const Country* country) {
  if (!country) {
    // No country to show: an empty shield, never the last battle's.
    shield = std::make_unique<Drawable>();
    return;
  }
  shield->ReplaceImage(Country::GetShieldFile(country->GetIndex()).c_str());
  shield->SetFrameCount(4);
  shield->SetFrame(0);
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
}

// Deletes the plates the list holds and then the nodes. The current item and the first visible one
// are reset as well, since they could otherwise still refer to deleted plates.
void ClearList(WidgetList& list) {
  list.ClearCurrentItem();
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next) delete n->value;
  list.RemoveAll();
  list.firstVisible = nullptr;
  list.ScrollToTop();
}

// Used both for the number under the shields outside land battles and for the plate check in
// HandleEvent. For that check it has to agree with the number of plates FillUnitList makes, or the
// lists would be refilled on every event.
uint32_t DivisionCount(const UnitList& units) { return units.GetTotalTransportWeight(); }

// Counts by the same tests FillUnitList applies in a carrier strike: deleted nodes and null values
// are skipped and the division must be a carrier. Change both together.
uint32_t CarrierCount(const UnitList& units) {
  uint32_t count = 0;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (const ListNode<Division*>* d = n->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && d->value->IsCarrier()) ++count;
  }
  return count;
}

// The kinds in which the attackers' list is cut down to carriers. FillUnitList and ExpectedPlates
// both ask here, which keeps the plates and their expected number under one rule.
bool IsCarrierStrike(uint32_t kind) { return kind == kPortStrike || kind == kAirbaseStrike; }

}  // namespace

// Returns 0 for an index outside the table, which is also the id of entry 0. To tell a bad index
// apart, use ModifierTextAt, which returns null for it.
uint32_t CombatPanel::ModifierIdAt(int32_t entry) {
  return entry >= 0 && entry < kModifierIcons ? kModifiers[entry].id : 0;
}

const char* CombatPanel::ModifierTextAt(int32_t entry) {
  return entry >= 0 && entry < kModifierIcons ? kModifiers[entry].textKey : nullptr;
}

// Even places go right and odd ones left in steps of 24: 0 to 4 give 128, 104, 152, 80, 176. With
// ten icons shown the row ends at 8 on the left (place 9) and 224 on the right (place 8).
int32_t CombatPanel::ModifierIconX(int32_t i) { return i % 2 == 0 ? 128 + 24 * (i / 2) : 128 - 24 * ((i + 1) / 2); }

CombatPanel::CombatPanel(LocalPlayer* panelOwner) : SelectionPanel(panelOwner) {
  balanceBar = std::make_unique<BattleProgressBar>();
  kindPicture = std::make_unique<Drawable>(KindPicture(kLandCombat));
  unitBackground = std::make_unique<Drawable>("gfx\\interface\\bg_combat_unit.bmp");
  eventBackground = std::make_unique<Drawable>("gfx\\interface\\bg_combat_event.bmp");
  for (int32_t i = 0; i < kCombatEvents; ++i) eventPictures[static_cast<size_t>(i)] = std::make_unique<Drawable>(kEventPictures[i]);
  attackerShield = std::make_unique<Drawable>();
  defenderShield = std::make_unique<Drawable>();
  MakeLeaderPicture(attackerLeader, nullptr);
  MakeLeaderPicture(defenderLeader, nullptr);
  attackerList = std::make_unique<WidgetList>(96, 280, 0, 0);
  defenderList = std::make_unique<WidgetList>(96, 280, 0, 0);
  attackerList->SetPosition(16, 336);
  defenderList->SetPosition(160, 336);
  // The defenders' scroll bar stands between the lists.
  defenderList->ShiftScrollBar(136 - defenderList->upButton->x);
  for (int32_t i = 0; i < kModifierIcons; ++i) {
    modifierIcons[static_cast<size_t>(i)] = std::make_unique<Drawable>(kModifiers[i].icon);
    Park(*modifierIcons[static_cast<size_t>(i)]);
  }
  unusedBattleBar = std::make_unique<Drawable>("gfx\\interface\\battle_bar.bmp");
  Park(*eventBackground);
}

// The plates are made with plain new in FillUnitList, so the lists are emptied through ClearList,
// which deletes them, before the list objects themselves go.
CombatPanel::~CombatPanel() {
  for (WidgetList* list : {attackerList.get(), defenderList.get()})
    if (list) ClearList(*list);
}

// Resolves the stored id anew on each call. Callers must test for null, and must call again after
// anything that may have changed the panel or ended the battle.
Combat* CombatPanel::GetCombat() const { return shownCombat.IsNull() ? nullptr : FindCombat(shownCombat); }

// Once units are selected, the first one alone decides: its first listed battle, else its
// currentCombat. If it has neither the result is null, even when the owner has a currentCombat of
// his own; that one counts with no units selected.
Combat* CombatPanel::ChooseCombat() const {
  if (!owner) return nullptr;
  if (owner->selectedUnits && !owner->selectedUnits->IsEmpty()) {
    const Unit* first = nullptr;
    for (const ListNode<Unit*>* n = owner->selectedUnits->GetHead(); n && !first; n = n->next)
      if (!n->deleted) first = n->value;
    if (!first) return nullptr;
    for (const ListNode<TypedId>* n = first->battles.GetHead(); n; n = n->next)
      if (!n->deleted) return FindCombat(n->value);
    return first->currentCombat.IsNull() ? nullptr : FindCombat(first->currentCombat);
  }
  return owner->currentCombat.IsNull() ? nullptr : FindCombat(owner->currentCombat);
}

void CombatPanel::Update() {
  // Cleared first, so that a panel which finds no battle does not go on referring to the former
  // one.
  shownCombat = kNullId;
  Combat* battle = ChooseCombat();
  if (!battle) {
    // With nothing to show the player is sent to the battle list. shownCombat stays null, and
    // LandCombatPanel::Update uses that to see that it must stop.
    if (owner) owner->ShowPanel(kCombatListPanel);
    return;
  }
  // The attackers get no fallback to the province: without a country their shield is blank. The
  // defenders' shield may stand for the province's controller instead.
  ShowShield(attackerShield, battle->attacker->GetCountry());
  ShowShield(defenderShield, DefendingCountry(*battle, false));
  MakeLeaderPicture(attackerLeader, battle->attacker->leader);
  MakeLeaderPicture(defenderLeader, battle->defender->leader);
  battle->StartSound();
  // Must be set before the lists are filled, because FillUnitList finds the battle through
  // GetCombat. With the id still null both lists would stay empty.
  shownCombat = battle->GetId();
  kindPicture->ReplaceImage(KindPicture(battle->kind));
  FillUnitList(*attackerList, battle->attacker->GetUnits(), true);
  FillUnitList(*defenderList, battle->defender->GetUnits(), false);
  provinceItem = std::make_unique<ProvinceListItem>(static_cast<int32_t>(battle->province), false);
}

// Ends the sound that Update started. The battle is found through shownCombat, so this has to run
// while that id still names the battle whose sound is playing.
void CombatPanel::Rebuild() {
  if (Combat* battle = GetCombat()) battle->StopSound();
}

// Empties the list even if the battle is gone, so no old plates remain. The divisions are first
// gathered in sorted order and the plates made afterwards, as the list itself is only appended to.
void CombatPanel::FillUnitList(WidgetList& list, const UnitList& units, bool attacking) {
  ClearList(list);
  Combat* battle = GetCombat();
  if (!battle) return;
  const bool carriersOnly = attacking && IsCarrierStrike(battle->kind);
  std::vector<const Division*> chosen;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (const ListNode<Division*>* d = n->value->divisions.GetHead(); d; d = d->next) {
      const Division* division = d->deleted ? nullptr : d->value;
      if (!division || (carriersOnly && !division->IsCarrier())) continue;
      // Before the first of a lower class: equal classes keep their order.
      auto at = chosen.begin();
      while (at != chosen.end() && (*at)->GetShipClassIndex() >= division->GetShipClassIndex()) ++at;
      // Insertion keeps the vector sorted throughout. Divisions arriving with classes 2, 5, 2, 5
      // end as 5, 5, 2, 2, and within a class the earlier arrival stays ahead.
      chosen.insert(at, division);
    }
  }
  // The list holds the new plates until ClearList deletes them.
  for (const Division* division : chosen) list.AddTail(new CombatUnitPlate(division, battle));
  list.ScrollToTop();
}

// HandleEvent compares this with the length of the lists to notice divisions that joined or left.
// It must follow the same selection as FillUnitList.
uint32_t CombatPanel::ExpectedPlates(const Combat& battle, bool attacking) {
  const UnitList& units = battle.SideOf(attacking).GetUnits();
  if (attacking && IsCarrierStrike(battle.kind)) return CarrierCount(units);
  return DivisionCount(units);
}

void CombatPanel::BuildModifierIcons(const Combat& battle) {
  // The entries point to drawables owned by modifierIcons and hold no ownership, so clearing them
  // frees nothing.
  shownModifiers.clear();
  for (int32_t i = 0; i < kModifierIcons; ++i) {
    Drawable& icon = *modifierIcons[static_cast<size_t>(i)];
    Park(icon);
    // The id is checked against the flag count before it is used as an index. The loop runs in
    // table order, so the table decides which icons get the ten places nearest the middle.
    if (kModifiers[i].id < kBattleModifierCount && battle.modifierFlags[kModifiers[i].id])
      shownModifiers.push_back({&icon, kModifiers[i].textKey});
  }
  for (size_t i = 0; i < shownModifiers.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    if (index < kShownModifiers)
      shownModifiers[i].icon->SetPosition(ModifierIconX(index), kIconRowY);
    else
      Park(*shownModifiers[i].icon);
  }
}

// A move order comes before everything else, and if it takes the event the panel does not see it.
// Otherwise the province plate, the attackers' list and the defenders' list are asked in turn
// until one returns nonzero.
int CombatPanel::HandleEvent(CKQEvent* event) {
  if (owner)
    if (const int32_t taken = owner->HandleMoveOrder(event)) return taken;
  Combat* battle = GetCombat();
  // The battle is over or was never set. The player goes back to his selected units if he has
  // some, else to the battle list.
  if (!battle) {
    if (owner) {
      if (owner->selectedUnits && !owner->selectedUnits->IsEmpty())
        owner->ShowSelectionPanel();
      else
        owner->ShowPanel(kCombatListPanel);
    }
    return PlayerPanel::HandleEvent(event);
  }
  int r = provinceItem ? provinceItem->HandleEvent(event) : 0;
  if (r == 0) r = attackerList->HandleEvent(event);
  if (r == 0) r = defenderList->HandleEvent(event);
  // The panel may have moved on under the province plate's click.
  battle = GetCombat();
  // One division leaving a side of five makes five plates stand against four expected, and both
  // lists are refilled. This comes after the lists have handled the event, since refilling deletes
  // their plates. A swap that leaves the count equal is not noticed here.
  if (battle && (static_cast<uint32_t>(attackerList->GetCount()) != ExpectedPlates(*battle, true) ||
                 static_cast<uint32_t>(defenderList->GetCount()) != ExpectedPlates(*battle, false))) {
    FillUnitList(*attackerList, battle->attacker->GetUnits(), true);
    FillUnitList(*defenderList, battle->defender->GetUnits(), false);
  }
  // The base class gets the event even if a child took it, but its result counts only when the
  // children returned 0.
  const int base = PlayerPanel::HandleEvent(event);
  return r != 0 ? r : base;
}

int CombatPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Combat* battle = GetCombat();
  if (!battle) return 0;
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t white = RgbTo16(255, 255, 255);
  auto text = [&](const std::string& s, int32_t tx, int32_t ty, uint16_t colour, int align) {
    if (!font || !target) return;
    if (align == 0)
      font->DrawText(s.c_str(), tx, ty, target, colour);
    else if (align == 1)
      font->DrawTextCentered(s.c_str(), tx, ty, target, colour);
    else
      font->DrawTextRight(s.c_str(), tx, ty, target, colour);
  };
  unitBackground->MoveToAndDraw(8, 112);
  const int32_t shownEvent = ShownEvent(*battle);
  if (shownEvent >= 0)
    eventPictures[static_cast<size_t>(shownEvent)]->MoveToAndDraw(64, 136);
  else
    kindPicture->MoveToAndDraw(64, 136);
  BuildModifierIcons(*battle);
  for (size_t i = 0; i < shownModifiers.size() && i < static_cast<size_t>(kShownModifiers); ++i)
    shownModifiers[i].icon->Draw(arg);
  balanceBar->Draw(battle->GetAttackerShare());
  balanceBar->MoveToAndDraw(128 - balanceBar->GetWidth() / 2, 312);
  if (provinceItem) {
    provinceItem->SetPosition(16, 113);
    provinceItem->Draw(arg);
  }
  Park(*eventBackground);
  if (battle->kind == kNavalCombat) {
    const auto& naval = static_cast<const Navalcombat&>(*battle);
    text(FormatCheckedArgs("%.1fkm", {static_cast<double>(naval.distance) * 100.0}), 128, 192, RgbTo16(128, 128, 128), 1);
    const double attackerPos = static_cast<double>(naval.NavalSide(true).position) * 100.0;
    const double defenderPos = static_cast<double>(naval.NavalSide(false).position) * 100.0;
    text(FormatCheckedArgs("%.0f\\%%", {attackerPos}), 68, 192, white, 0);
    text(FormatCheckedArgs("%.0f\\%%", {defenderPos}), 190, 192, white, 2);
  } else if (battle->kind == kLandCombat && shownEvent >= 0) {
    eventBackground->MoveToAndDraw(64, 256);
    text(GetCombatEventName(shownEvent), 128, 260, white, 1);
  }
  auto count = [&](const CombatSide& side) {
    if (battle->kind == kLandCombat)
      return FormatCheckedArgs("%d/%d", {static_cast<long>(side.divisionCount), static_cast<long>(side.divisionLimit)});
    return FormatCheckedArgs("%d", {static_cast<long>(DivisionCount(side.GetUnits()))});
  };
  attackerShield->MoveToAndDraw(12, 136);
  attackerLeader->MoveToAndDraw(20, 216);
  text(count(*battle->attacker), 64, 240, white, 0);
  attackerList->Draw(arg);
  defenderShield->MoveToAndDraw(200, 136);
  defenderLeader->MoveToAndDraw(200, 216);
  text(count(*battle->defender), 192, 240, white, 2);
  defenderList->Draw(arg);
  return 0;
}

// The first match wins, so the order of the tests matters where areas overlap. Texts built here go
// through Keep and share one buffer, while the others are returned as they come.
const char* CombatPanel::GetTooltip(int32_t px, int32_t py) {
  Combat* battle = GetCombat();
  if (!battle || !battle->IsActive()) return nullptr;
  const int32_t shownEvent = ShownEvent(*battle);
  if (shownEvent >= 0 && eventBackground->HitTest(px, py)) return GetCombatEventDescription(shownEvent);
  for (size_t i = 0; i < shownModifiers.size() && i < static_cast<size_t>(kShownModifiers); ++i)
    if (shownModifiers[i].icon->HitTest(px, py)) return GetText(shownModifiers[i].textKey);
  if (battle->attacker->leader && attackerLeader->HitTest(px, py))
    return Keep(battle->attacker->leader->GetDescription());
  if (battle->defender->leader && defenderLeader->HitTest(px, py))
    return Keep(battle->defender->leader->GetDescription());
  if (attackerShield->HitTest(px, py)) {
    const Country* c = battle->attacker->GetCountry();
    return c ? c->GetName() : nullptr;
  }
  if (defenderShield->HitTest(px, py)) {
    const Country* c = DefendingCountry(*battle, true);
    return c ? c->GetName() : nullptr;
  }
  if (balanceBar->HitTest(px, py)) {
    // The leading side's progress is given: a share of 0.3 reads as 70 for the defenders, 0.5 as
    // 50 for the attackers.
    const double share = static_cast<double>(battle->GetAttackerShare());
    if (share < 0.5) return Keep(FormatCheckedArgs(GetText("BATTLE_DPROGRESS"), {100.0 - share * 100.0}));
    return Keep(FormatCheckedArgs(GetText("BATTLE_APROGRESS"), {share * 100.0}));
  }
  // These areas lie over the distance and position texts that Draw writes at y 192 and must move
  // with them. Between them, at x 88 to 90 and 168 to 170, the later tests still apply.
  if (battle->kind == kNavalCombat && py > 191 && py < 204) {
    if (px >= 69 && px <= 87) return GetText("ATTACKERS_POS");
    if (px >= 171 && px <= 189) return GetText("DEFENDERS_POS");
    if (px >= 91 && px <= 167) {
      // Each side's range depends on the other's, so they are worked out in turn: attacker from a
      // start of 100, defender from that, attacker again from the defender's. The text gets the
      // second attacker value first, then the defender's.
      const float r1 = battle->attacker->GetNavalRange(100.0f);
      const float r2 = battle->defender->GetNavalRange(r1);
      const float r3 = battle->attacker->GetNavalRange(r2);
      return Keep(FormatCheckedArgs(GetText("BATTLE_RANGE"),
                                    {static_cast<double>(r3) * 100.0, static_cast<double>(r2) * 100.0}));
    }
  }
  // Testing 20 pixels higher moves the shields' areas down by 20, towards the division counts. The
  // shields proper were answered above, so what remains here is the strip below them.
  if (attackerShield->HitTest(px, py - 20) || defenderShield->HitTest(px, py - 20)) return GetText("BATTLE_DIVRATIO");
  if (attackerList->HitTest(px, py)) return attackerList->GetTooltip(px, py);
  if (defenderList->HitTest(px, py)) return defenderList->GetTooltip(px, py);
  return nullptr;
}

// The base may find no battle and switch to another panel, so the map and header are left alone
// unless one is shown.
void LandCombatPanel::Update() {
  CombatPanel::Update();
  if (!GetCombat()) return;
  if (TheMap) {
    TheMap->ClearSelection();
    TheMap->Invalidate();
  }
  if (!owner || !owner->selectedUnits) return;
  // Takes the first live unit and stops. A province that is missing or has no name gives an empty
  // name in the header.
  for (const ListNode<Unit*>* n = owner->selectedUnits->GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const Province* where = n->value->GetProvince();
    owner->SetPanelHeader(GetText("HEAD_LAN"), where && where->GetName() ? where->GetName() : "");
    break;
  }
}
