#include "ui/military/MissionWindow.h"

#include <algorithm>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "ui/GameScreen.h"
#include "ui/MissionMarks.h"
#include "ui/LocalPlayer.h"
#include "ui/military/MissionKindItem.h"
#include "ui/military/MissionTargetItem.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

class Country;

namespace {

constexpr int32_t kListWidth = 174;
constexpr int32_t kListHeight = 500;
constexpr int32_t kLowestBottom = 660;
constexpr int32_t kHighestTop = 132;
constexpr int32_t kNoTargetsDelay = 666;
constexpr int32_t kAreaMapMode = 13;
constexpr int32_t kRegionMapMode = 15;

Province* ProvinceOf(int32_t id) {
  return id >= 1 && static_cast<uint32_t>(id) < kProvinceCount ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

const char* NameOf(int32_t id) {
  const Province* p = ProvinceOf(id);
  return p && p->GetName() ? p->GetName() : "";
}

bool IsMouseEvent(uint16_t type) {
  return type == CKQEVT_MOUSEWHEEL || type == CKQEVT_MOUSEMOVE || type == CKQEVT_MOUSELBUP ||
         type == CKQEVT_MOUSELBDOWN || type == CKQEVT_MOUSELBDOUBLECLICK;
}

// Rivers count as sea here, so land and airborne targets leave them out too.
bool IsSeaTerrain(const Province& p) { return p.terrain == kTerrainOcean || p.terrain == kTerrainRiver; }

}  // namespace

// A preset target other than 0 lets the window skip the target step. The marks are global and
// AddGeography only sets them, so those of an earlier window have to be wiped here. Nothing is
// filled yet, because a base constructor can't reach the steps of the derived classes.
MissionWindow::MissionWindow(const Unit* u, uint32_t firstStep, int32_t preset)
    : unit(u ? *u->GetTypedId() : kNullId), step(firstStep), target(preset) {
  topPiece = std::make_unique<Drawable>("gfx\\interface\\bg_mission_top.bmp");
  middlePiece = std::make_unique<Drawable>("gfx\\interface\\bg_mission_middle.bmp");
  bottomPiece = std::make_unique<Drawable>("gfx\\interface\\bg_mission_bottom.bmp");
  list = std::make_unique<WidgetList>(kListWidth, kListHeight, 0, 0);
  std::fill(std::begin(AreaMarks), std::end(AreaMarks), uint8_t{0});
  std::fill(std::begin(RegionMarks), std::end(RegionMarks), uint8_t{0});
}

MissionWindow::~MissionWindow() = default;

Unit* MissionWindow::GetUnit() const { return dynamic_cast<Unit*>(FindObject(unit)); }

Country* MissionWindow::GetJudge() const {
  if (TheLocalPlayer) return LocalPlayerCountry();
  const Unit* u = GetUnit();
  return u ? u->owner : nullptr;
}

// The flag is set before the step runs, so the automatic filling happens once even if the unit is
// gone and nothing gets listed.
int MissionWindow::Fill() {
  filled = 1;
  switch (step) {
    case 1: return FillMissionKinds();
    case 2: return FillTargets();
    case 3: return ShowDetails();
    default: return 0;
  }
}

// The widgets are deleted first and the nodes after them. The list's remaining pointers would then
// refer to deleted widgets, and HandleEvent would read a left-over current item as a choice, so
// they are cleared too.
void MissionWindow::ClearList() {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  list->currentItem = nullptr;
  list->firstVisible = nullptr;
  list->tooltipOwner = nullptr;
}

// Clearing the current item matters: HandleEvent takes any current item of the right type as the
// player's choice for the step.
int MissionWindow::ShowList(uint32_t newStep) {
  list->ScrollToTop();
  list->ClearCurrent();
  step = newStep;
  return 3;
}

// Each kind is offered only if the unit can carry it out at the target; with no preset target, the
// question is asked for province 0.
int MissionWindow::FillMissionKinds() {
  Unit* u = GetUnit();
  if (!u) return 0;
  ClearList();
  for (uint32_t kind = 0; kind < kMissionKindCount; ++kind)
    if (u->IsMissionPossible(kind, static_cast<uint32_t>(std::max(target, 0))))
      list->AddTail(new MissionKindItem(kind, u->IsNaval()));
  ShowList(1);
  return 0;
}

// The base offers no targets; it only empties the list and enters the step. The derived classes
// fill it themselves.
int MissionWindow::FillTargets() {
  if (!GetUnit()) return 3;
  ClearList();
  return ShowList(2);
}

int MissionWindow::ShowDetails() { return 1; }

// Skips the details: full frequency, by day and by night, with default dates at both ends. It
// answers 1 even when the unit is gone, so the window closes in either case.
int MissionWindow::OrderAtOnce(int32_t orderTarget) {
  Unit* u = GetUnit();
  if (!u) return 1;
  const GameDate none;
  u->mission.IssueOrder(u, chosenKind, static_cast<uint32_t>(std::max(orderTarget, 0)), 1.0f, 1, 1, none, none, 1);
  return 1;
}

// Walks to the first line whose name sorts after the new one and inserts before it, ignoring case;
// equal names keep the order in which they were added. With Bern and Rome listed, Paris goes
// before Rome. The cast requires that the list holds target lines only, so mission kinds must have
// been cleared out first.
void MissionWindow::InsertTargetSorted(MissionTargetItem* item) {
  const char* name = NameOf(item->GetProvinceId());
  ListNode<Widget*>* before = list->GetHead();
  for (; before; before = before->next) {
    const auto* other = static_cast<MissionTargetItem*>(before->value);
    if (CompareNoCase(NameOf(other->GetProvinceId()), name) > 0) break;
  }
  if (before) list->InsertBefore(item, before);
  else list->AddTail(item);
}

template <typename Test>
void MissionWindow::AddProvinces(Test&& test) {
  // Ids start at 1, as 0 stands for no province. The list keeps the new lines until ClearList
  // deletes them.
  for (int32_t id = 1; id < static_cast<int32_t>(kProvinceCount); ++id) {
    Province* p = ProvinceOf(id);
    if (p && test(*p)) InsertTargetSorted(new MissionTargetItem(id));
  }
}

bool MissionWindow::IsOnMap(int32_t province) const {
  const Province* p = ProvinceOf(province);
  return p && !p->hidden && IsInRange(province);
}

// Offers the areas or regions from first to last, both included and held within the table. One is
// listed as soon as a single province of it is visible and in range; one without such a province
// is left out. A skipped index of -1 skips none. The lines follow the index, not the name.
void MissionWindow::AddGeography(bool region, int32_t first, int32_t last, int32_t skipped) {
  const int32_t count = region ? kRegionCount : kAreaCount;
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  for (int32_t index = first; index <= last; ++index) {
    if (index == skipped) continue;
    const List<Province*>& provinces = region ? RegionProvinces[index] : AreaProvinces[index];
    bool qualifies = false;
    for (const ListNode<Province*>* n = provinces.GetHead(); n && !qualifies; n = n->next)
      qualifies = !n->deleted && n->value && IsOnMap(static_cast<int32_t>(n->value->GetId()));
    if (!qualifies) continue;
    (region ? RegionMarks : AreaMarks)[index] = 1;
    list->AddTail(new MissionTargetItem(region, static_cast<uint32_t>(index)));
  }
  // The map mode is applied after the loop, when all marks of this pass are set, and the map is
  // then redrawn.
  if (TheMap) {
    const Country* judge = GetJudge();
    TheMap->ApplyMapMode(region ? kRegionMapMode : kAreaMapMode, judge ? static_cast<int32_t>(judge->GetIndex()) : 0);
    TheMap->Invalidate();
  }
}

// A province without a controller, or a missing judge, counts as not at war.
bool MissionWindow::IsAtWarWithController(int32_t province) const {
  const Province* p = ProvinceOf(province);
  const Country* judge = GetJudge();
  return p && p->controller && judge && p->controller->IsAtWarWith(judge->GetIndex());
}

// The base counts only if it still has the facility asked for, a naval base or an air base;
// otherwise the unit's present province is used.
int32_t MissionWindow::GetBaseOrLocation(bool naval) const {
  const Unit* u = GetUnit();
  if (!u) return 0;
  const Province* base = ProvinceOf(static_cast<int32_t>(u->base));
  if (base && (naval ? base->GetNavalBase() : base->GetAirBase())) return static_cast<int32_t>(u->base);
  return static_cast<int32_t>(u->location);
}

// Stacks the background to fit the visible lines: the top piece, as many middle pieces as needed,
// then the bottom piece. With 50 pixels of lines and a middle piece of 20, middles go at 0, 20 and
// 40 and the bottom at 60. The outer box is kept for the hit tests in HandleEvent.
void MissionWindow::LayoutBackground(int32_t lx, int32_t ly) {
  const int32_t px = lx - 16;
  topPiece->MoveToAndDraw(px, ly - 16);
  const int32_t y0 = ly - 16 + topPiece->GetHeight();
  // The lines the list shows from its first visible one.
  int32_t shown = 0;
  for (ListNode<Widget*>* n = list->firstVisible ? list->firstVisible : list->GetHead(); n && shown < list->height;
       n = n->next)
    shown += n->value->GetHeight();
  // The last line counted may reach beyond the list, so the height is capped at the list's own.
  const int32_t limit = std::min(y0 + list->height, y0 + shown);
  int32_t at = y0;
  // A middle piece of height 0 would keep the loop below from ending.
  const int32_t step = std::max(middlePiece->GetHeight(), 1);
  for (; at < limit; at += step) middlePiece->MoveToAndDraw(px, at);
  bottomPiece->MoveToAndDraw(px, at);
  left = px;
  top = ly - 16;
  right = px + topPiece->GetWidth();
  bottom = at + bottomPiece->GetHeight();
}

int MissionWindow::Draw(uint32_t arg) {
  if (!filled) Fill();
  const int32_t screenWidth = GetScreenWidth();
  if (step == 1 || step == 2) {
    const int32_t h = list->GetTotalHeight();
    // Centres the list near y, then keeps its bottom above the lower limit and finally its top
    // below the upper one, so the upper limit wins for long lists. With y 600 and height 200, 514
    // is cut to 460; with height 600, 60 is raised to 132.
    const int32_t ly = std::max(std::min(y - h / 2 + 14, kLowestBottom - h), kHighestTop);
    int32_t lx = x + 64;
    // The background starts 16 pixels left of the list, so the 16 is added back to bring the right
    // edge exactly to the screen's edge.
    if (lx - 16 + topPiece->GetWidth() > screenWidth) lx = screenWidth - topPiece->GetWidth() + 16;
    list->SetPosition(lx, ly);
    LayoutBackground(lx, ly);
    list->Draw(arg);
  } else if (step == 3) {
    const int32_t h = details.GetHeight();
    const int32_t dy = std::max(std::min(y - h / 2, kLowestBottom - h), kHighestTop);
    int32_t dx = x + 64;
    if (dx + details.GetWidth() > screenWidth) dx = screenWidth - details.GetWidth();
    details.SetPosition(dx, dy);
    details.Draw(arg);
  }
  return 0;
}

int MissionWindow::TakeMapTarget(int32_t px, int32_t py) {
  if (!TheMap || (TheLocalPlayer && TheLocalPlayer->IsOverInterface(px, py))) return 0;
  const MapPoint at = TheMap->ScreenToMap(px, py);
  const auto clicked = static_cast<int32_t>(TheMap->GetProvinceAt(at.x, at.y));
  if (!ProvinceOf(clicked)) return 0;
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (static_cast<MissionTargetItem*>(n->value)->Matches(clicked)) {
      target = clicked;
      return ShowDetails();
    }
  return 0;
}

int MissionWindow::HandleEvent(CKQEvent* event) {
  if (!filled) Fill();
  if (!event) return 0;
  int r = 0;
  if (GetUnit()) {
    if (step == 1) {
      r = list->HandleEvent(event);
      if (auto* chosen = dynamic_cast<MissionKindItem*>(list->currentItem)) {
        chosenKind = chosen->GetMissionKind();
        // With a target preset, the window goes straight to the details or the immediate order.
        return target == 0 ? FillTargets() : ShowDetails();
      }
    } else if (step == 2) {
      r = list->HandleEvent(event);
      if (auto* chosen = dynamic_cast<MissionTargetItem*>(list->currentItem)) {
        target = chosen->GetProvinceId();
        return ShowDetails();
      }
      // FillTargets may enter this step with nothing to offer. The next event then ends up here,
      // shows the message near the mouse and closes the window.
      if (list->IsEmpty()) {
        // The message belongs to the game screen's windows, which delete it.
        if (TheGameScreen) {
          auto* message = new MessageDialog(GetText("NOTARGETSRANGE"), kNoTargetsDelay);
          const Point mouse = GetMousePosition();
          message->x = mouse.x - 128;
          message->y = mouse.y - 32;
          message->ClampToScreen();
        }
        return 1;
      }
    } else if (step == 3) {
      r = details.HandleEvent(event);
    }
    if (r != 0) return r;
  }
  const uint16_t type = event->GetType();
  const int32_t px = EventX(event), py = EventY(event);
  // The box comes from the last drawing of the list; its right and bottom edges lie outside.
  const bool inside = px >= left && px < right && py >= top && py < bottom;
  // Mouse events on the list's background are consumed. In the details step it is the other way
  // round: those outside the dialog are swallowed, so the player can't act on what lies behind it.
  if (IsMouseEvent(type)) {
    if ((step == 1 || step == 2) && inside) return 3;
    if (step == 3 && !details.HitTestBox(px, py)) return 3;
  }
  // A release outside the list is first tried as a choice on the map in the target step. If it
  // hits no listed target, or the window is still at the mission kinds, it closes the window.
  if (type == CKQEVT_MOUSELBUP) {
    if (step == 2 && GetUnit())
      if (const int taken = TakeMapTarget(px, py)) return taken;
    if (step == 1 || step == 2) return 1;
  }
  return r;
}

bool MissionWindow::HitTest(int32_t px, int32_t py) {
  if (step == 1 || step == 2) return list->HitTest(px, py);
  if (step == 3) return details.HitTestBox(px, py);
  return false;
}

// Null says that the point is not on the window's list or dialog; an empty string says that it is,
// but there is no text.
const char* MissionWindow::GetTooltip(int32_t px, int32_t py) {
  if ((step == 1 || step == 2) && list->HitTest(px, py)) {
    const char* text = list->GetTooltip(px, py);
    return text ? text : "";
  }
  if (step == 3 && details.HitTestBox(px, py)) return details.GetTooltip(px, py);
  return nullptr;
}

const char* MissionWindow::GetTooltipDetail(int32_t px, int32_t py) {
  if ((step == 1 || step == 2) && list->HitTest(px, py)) return list->GetTooltipDetail(px, py);
  if (step == 3 && details.HitTestBox(px, py)) return details.GetTooltipDetail(px, py);
  return nullptr;
}

// ---- Land units

int LandMissionWindow::FillMissionKinds() {
  const int r = MissionWindow::FillMissionKinds();
  // Strategic redeployment is ordered from the map, not here.
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (static_cast<MissionKindItem*>(n->value)->GetMissionKind() == MISSION_STRAT_REDEPLOY) {
      // The loop must stop here, as its node has just been removed; each kind is listed once, so
      // there is nothing further to find.
      list->RemoveAndDelete(n->value);
      break;
    }
  // The line removed may have been the first visible one, so the list is rewound once more.
  list->ScrollToTop();
  return r;
}

int LandMissionWindow::FillTargets() {
  Unit* u = GetUnit();
  if (!u) return 3;
  // These kinds need no choice of target and are ordered for the province where the unit stands.
  if (chosenKind == MISSION_NONE || chosenKind == MISSION_RESERVES || chosenKind == MISSION_ANTI_PARTISAN)
    return OrderAtOnce(static_cast<int32_t>(u->location));
  ClearList();
  const auto here = static_cast<int32_t>(u->location);
  if (const Province* p = ProvinceOf(here)) {
    // The unit's own province is offered without the tests for sea and hidden provinces that its
    // neighbours have to pass.
    InsertTargetSorted(new MissionTargetItem(here));
    const int32_t count = p->neighbours ? p->neighbour_count : 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t id = p->neighbours[i].id;
      const Province* n = ProvinceOf(id);
      if (!n || id == here || IsSeaTerrain(*n) || n->hidden) continue;
      // A neighbour may be named more than once, so the lines already listed are searched before
      // another is added.
      bool listed = false;
      for (ListNode<Widget*>* w = list->GetHead(); w && !listed; w = w->next)
        listed = static_cast<MissionTargetItem*>(w->value)->province == id;
      if (!listed) InsertTargetSorted(new MissionTargetItem(id));
    }
  }
  return ShowList(2);
}

int LandMissionWindow::ShowDetails() {
  Unit* u = GetUnit();
  if (!u) return 1;
  // Rebasing takes no dates, so it is ordered straight away.
  if (chosenKind == MISSION_REBASE) return OrderAtOnce(target);
  details.Setup(u, chosenKind, target);
  step = 3;
  return 3;
}

// ---- Air units

AirMissionWindow::AirMissionWindow(const Unit* u, uint32_t firstStep, int32_t preset)
    : MissionWindow(u, firstStep, preset) {
  if (TheLocalPlayer) TheLocalPlayer->PushMapMode();
}

AirMissionWindow::~AirMissionWindow() {
  if (TheLocalPlayer) TheLocalPlayer->PopMapMode();
}

// A unit that is gone or is not an air unit has nothing in range, so IsOnMap refuses every
// province for it.
bool AirMissionWindow::IsInRange(int32_t province) const {
  Unit* u = GetUnit();
  AirUnit* air = u ? u->AsAirUnit() : nullptr;
  return air && air->IsProvinceInRange(static_cast<uint32_t>(province));
}

int AirMissionWindow::FillTargets() {
  Unit* u = GetUnit();
  if (!u) return 3;
  if (chosenKind == MISSION_NONE) return OrderAtOnce(GetBaseOrLocation(false));
  ClearList();
  Country* judge = GetJudge();
  auto onMapAtWar = [&](const Province& p) {
    const auto id = static_cast<int32_t>(p.GetId());
    return IsOnMap(id) && IsAtWarWithController(id);
  };
  switch (chosenKind) {
    case MISSION_REBASE:
      // Rebasing asks for an air base the judge may enter and doesn't go through IsOnMap, so range
      // plays no part in this list.
      AddProvinces([&](const Province& p) {
        return judge && judge->CanEnterProvince(&p, 0) && p.GetAirBase() && !p.hidden;
      });
      break;
    // Covers what the ranges 1 to 440 and 442 to 592 of the cases below offer together; 441 is
    // left out of both.
    case MISSION_AIR_SUPERIORITY: AddGeography(false, 1, 592, 441); break;
    case MISSION_GROUND_ATTACK:
    case MISSION_INTERDICTION:
    case MISSION_STRATEGIC_BOMBARDMENT:
    case 12:  // logistical strike
    case MISSION_INSTALLATION_STRIKE:
    case MISSION_AIR_SUPPLY: AddGeography(false, 1, 440, -1); break;
    case MISSION_NAVAL_STRIKE:
    case MISSION_CONVOY_AIR_RAIDING: AddGeography(false, 442, 592, -1); break;
    case 13:  // runway cratering
      AddProvinces([&](const Province& p) { return p.GetAirBase() && onMapAtWar(p); });
      break;
    case MISSION_PORT_STRIKE:
      AddProvinces([&](const Province& p) { return p.GetPort() && onMapAtWar(p); });
      break;
    case MISSION_AIRBORNE_ASSAULT:
      AddProvinces([&](const Province& p) { return !IsSeaTerrain(p) && onMapAtWar(p); });
      break;
    case MISSION_NUKE:
      AddProvinces([&](const Province& p) { return onMapAtWar(p); });
      break;
    // Any other kind leaves the list empty, so the next event shows the message about missing
    // targets and closes the window.
    default: break;
  }
  return ShowList(2);
}

int AirMissionWindow::ShowDetails() {
  Unit* u = GetUnit();
  if (!u) return 1;
  // Repeated from FillTargets because a preset target leads here directly, without passing the
  // target step.
  if (chosenKind == MISSION_NONE) return OrderAtOnce(GetBaseOrLocation(false));
  if (chosenKind == MISSION_REBASE || chosenKind == MISSION_STRAT_REDEPLOY) return OrderAtOnce(target);
  details.Setup(u, chosenKind, target);
  step = 3;
  return 3;
}

// ---- Fleets

NavalMissionWindow::NavalMissionWindow(const Unit* u, uint32_t firstStep, int32_t preset)
    : MissionWindow(u, firstStep, preset) {
  if (TheLocalPlayer) TheLocalPlayer->PushMapMode();
}

NavalMissionWindow::~NavalMissionWindow() {
  if (TheLocalPlayer) TheLocalPlayer->PopMapMode();
}

// The range depends on the chosen kind, so chosenKind must be set before targets are collected.
bool NavalMissionWindow::IsInRange(int32_t province) const {
  Unit* u = GetUnit();
  NavalUnit* fleet = u ? u->AsNavalUnit() : nullptr;
  return fleet && fleet->IsProvinceInRange(static_cast<uint32_t>(province), chosenKind);
}

int NavalMissionWindow::FillTargets() {
  Unit* u = GetUnit();
  if (!u) return 3;
  if (chosenKind == MISSION_NONE) return OrderAtOnce(GetBaseOrLocation(true));
  ClearList();
  Country* judge = GetJudge();
  const uint32_t judgeIndex = judge ? judge->GetIndex() : 0;
  auto onMap = [&](const Province& p) { return IsOnMap(static_cast<int32_t>(p.GetId())); };
  auto atWar = [&](const Province& p) { return IsAtWarWithController(static_cast<int32_t>(p.GetId())); };
  switch (chosenKind) {
    case MISSION_REBASE:
      // As with air units, rebasing looks at access and the naval base, not at range.
      AddProvinces([&](const Province& p) { return judge && judge->CanEnterProvince(&p, 0) && p.GetNavalBase() && !p.hidden; });
      break;
    case MISSION_CONVOY_RAIDING:
    case MISSION_ASW:
    case MISSION_NAVAL_INTERDICTION: AddGeography(false, 442, 592, -1); break;
    case MISSION_SHORE_BOMBARDMENT:
      AddProvinces([&](const Province& p) {
        // Shores held by allies of the judge qualify as well as those of enemies, provided they
        // have a beach and are in range.
        return p.controller && (atWar(p) || p.controller->IsAlliedWith(judgeIndex)) && p.beaches != 0 && onMap(p);
      });
      break;
    case MISSION_AMPHIBIOUS_ASSAULT: {
      const Province* base = ProvinceOf(static_cast<int32_t>(u->base));
      // If the fleet's base has a naval base, its controller must be at war with the target's
      // controller too; otherwise the judge stands in and the second test adds nothing.
      const Country* reference = base && base->GetNavalBase() ? base->controller : judge;
      AddProvinces([&](const Province& p) {
        return p.controller && atWar(p) && reference && reference->IsAtWarWith(p.controller->GetIndex()) &&
               p.beaches != 0 && onMap(p);
      });
      break;
    }
    case MISSION_SEA_TRANSPORT:
      AddProvinces([&](const Province& p) {
        return p.controller && p.controller->HasMilitaryAccessTo(judgeIndex) && p.GetPort() && onMap(p);
      });
      break;
    // The only kind that offers regions instead of areas, so it marks regions and uses the region
    // map mode.
    case MISSION_NAVAL_COMBAT_PATROL: AddGeography(true, 95, 147, -1); break;
    case MISSION_NAVAL_PORT_STRIKE:
      AddProvinces([&](const Province& p) { return p.GetPort() && onMap(p) && atWar(p); });
      break;
    case MISSION_NAVAL_AIRBASE_STRIKE:
      AddProvinces([&](const Province& p) { return p.GetAirBase() && onMap(p) && atWar(p) && p.coastal; });
      break;
    // Remaining kinds get the home province and the visible ocean provinces next to it. Rivers are
    // left out here, unlike in IsSeaTerrain, and without a valid base the list stays empty.
    default: {
      const auto home = static_cast<int32_t>(u->base);
      if (const Province* b = ProvinceOf(home)) {
        InsertTargetSorted(new MissionTargetItem(home));
        const int32_t count = b->neighbours ? b->neighbour_count : 0;
        for (int32_t i = 0; i < count; ++i) {
          const int32_t id = b->neighbours[i].id;
          const Province* n = ProvinceOf(id);
          if (n && id != home && n->terrain == kTerrainOcean && !n->hidden) InsertTargetSorted(new MissionTargetItem(id));
        }
      }
      break;
    }
  }
  return ShowList(2);
}

int NavalMissionWindow::ShowDetails() {
  Unit* u = GetUnit();
  if (!u) return 1;
  // A standing down with a preset target arrives here without FillTargets, and goes to the naval
  // base or the present location, not to the preset.
  if (chosenKind == MISSION_NONE) return OrderAtOnce(GetBaseOrLocation(true));
  if (chosenKind == MISSION_REBASE) return OrderAtOnce(target);
  details.Setup(u, chosenKind, target);
  step = 3;
  return 3;
}
