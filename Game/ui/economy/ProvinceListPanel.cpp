#include "ui/economy/ProvinceListPanel.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipText.h"
#include "ui/economy/AdjacencyListItem.h"
#include "world/Map.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kCombatPanel = 3;
constexpr int32_t kProvincePanel = 4;
constexpr int32_t kProductionPanel = 14;

// Shared by the resource tooltips of every plate: the returned pointer stays valid, but its text
// lasts only until the next one is formatted.
char TooltipBuffer[256];

std::unique_ptr<Drawable> Picture(const char* name) {
  return std::make_unique<Drawable>((std::string("gfx\\interface\\") + name).c_str());
}

std::unique_ptr<Button> SortButton(const char* name) {
  auto button = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, static_cast<char>(-1));
  button->solid = true;
  return button;
}

int32_t ShownPanel() { return TheLocalPlayer ? TheLocalPlayer->currentPanel : -1; }

float ResourceOutput(const Province& p) {
  return p.GetMetalProduction() + p.GetEnergyProduction() + p.GetOilProduction() + p.GetRareMaterialsProduction();
}

// An icon that isn't drawn keeps its last position, so it is moved far off the screen to stop the
// tooltip hit tests from finding it there.
void Hide(Drawable& d) { d.SetPosition(-1000, -1000); }

}  // namespace

// Zero, negative ids and ids from kProvinceCount upward give null. The range is tested before the
// cast, so a negative id can't turn into a huge unsigned index.
Province* ValidProvince(int32_t id) {
  return id >= 1 && id < static_cast<int32_t>(kProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

int32_t CountLandDivisionsIn(const Province& province) {
  const UnitStack* units = const_cast<Province&>(province).GetUnits();
  if (!units) return 0;
  // As the unit lists count them: the transport weight of each land unit.
  float sum = 0.0f;
  // Nodes flagged as deleted can still be linked in the list, so they are skipped. Land units of
  // weight 3 and 2 give 5, not 2.
  for (const ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) sum += static_cast<float>(n->value->GetTransportWeight());
  return static_cast<int32_t>(sum);
}

// ---- ProvinceListItem

ProvinceListItem::ProvinceListItem(int32_t id, bool compactForm) : province(id), compact(compactForm ? 1 : 0) {
  plate = std::make_unique<Button>("gfx\\interface\\plate_prov.bmp", 0, static_cast<char>(-1));
  provinceIcon = Picture("icon_prov.bmp");
  // Frame 0 means the controller also owns the province, frame 1 that the owner is someone else.
  // Draw sets the frame and GetTooltip reads it back to choose its text.
  provinceIcon->SetFrameCount(2);
  battleIcon = Picture("icon_combat.bmp");
  metalIcon = Picture("icon_steel.bmp");
  oilIcon = Picture("icon_oil.bmp");
  rareMaterialsIcon = Picture("icon_rubber.bmp");
  energyIcon = Picture("icon_coal.bmp");
  constructionIcon = Picture("icon_upgrade.bmp");
  // The compact form returns from Draw before it places these icons, so this starting position is
  // what keeps them out of its tooltips.
  for (Drawable* d : {battleIcon.get(), metalIcon.get(), oilIcon.get(), rareMaterialsIcon.get(), energyIcon.get()})
    Hide(*d);
}

ProvinceListItem::~ProvinceListItem() = default;

void ProvinceListItem::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  plate->SetPosition(compact ? x + 6 : x, y);
}

Province* ProvinceListItem::GetProvinceRecord() const { return ValidProvince(province); }

int ProvinceListItem::Draw(uint32_t arg) {
  const Province* p = GetProvinceRecord();
  if (!p) return 0;
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0);
  provinceIcon->SetFrame(p->owner != p->controller ? 1 : 0);
  const char* name = p->GetName() ? p->GetName() : "";
  if (compact) {
    plate->SetPosition(x + 6, y);
    plate->Draw(arg);
    provinceIcon->MoveToAndDraw(x + 6, y);
    if (font && target) font->DrawTextCentered(name, x + kWidth / 2, y + 4, target, black);
    return 0;
  }
  plate->SetPosition(x, y);
  plate->Draw(arg);
  provinceIcon->MoveToAndDraw(x, y);
  // The clip ends the name at x + 100, just short of the battle icon at x + 102.
  const Rect nameClip{x + 16, y + 4, x + 100, y + 100};
  if (font && target) font->DrawText(name, x + 16, y + 4, target, black, &nameClip);
  if (p->HasCombat())
    battleIcon->MoveToAndDraw(x + 102, y);
  else
    Hide(*battleIcon);
  if (!p->developments.IsEmpty()) constructionIcon->MoveToAndDraw(x + 112, y);
  const std::string industry = FormatChecked("%d", static_cast<long>(static_cast<int32_t>(p->GetIndustry())));
  if (font && target) font->DrawText(industry.c_str(), x + 128, y + 4, target, black);
  // Resource icons follow the industry figure: if its text is 14 pixels wide, the first icon
  // stands at x + 146. Each icon drawn moves the next by its own width, and an absent resource
  // leaves no gap.
  int32_t c = x + 132 + (font ? font->GetTextWidth(industry.c_str()) : 0);
  const std::pair<float, Drawable*> resources[] = {
      {p->metal, metalIcon.get()}, {p->energy, energyIcon.get()}, {p->oil, oilIcon.get()},
      {p->rare_materials, rareMaterialsIcon.get()}};
  for (const auto& [amount, icon] : resources) {
    if (amount != 0.0f) {
      icon->MoveToAndDraw(c, y);
      c += icon->GetWidth();
    } else {
      Hide(*icon);
    }
  }
  const std::string divisions = FormatChecked("%d", static_cast<long>(CountLandDivisionsIn(*p)));
  if (font && target) font->DrawTextRight(divisions.c_str(), x + 200, y + 4, target, black);
  return 0;
}

int ProvinceListItem::HandleEvent(CKQEvent* event) {
  const int r = plate->HandleEvent(event);
  if (!plate->clicked || ShownPanel() == kProductionPanel || !GetProvinceRecord()) return r;
  if (TheMap) TheMap->SelectProvince(province);
  CentreMapOn(province);
  if (ShownPanel() != kCombatPanel && TheLocalPlayer) TheLocalPlayer->ShowPanel(kProvincePanel);
  return r;
}

const char* ProvinceListItem::GetTooltip(int32_t px, int32_t py) {
  const Province* p = GetProvinceRecord();
  if (!p || !plate->HitTest(px, py)) return nullptr;
  if (provinceIcon->HitTest(px, py)) return GetText(provinceIcon->currentFrame == 0 ? "PSL_OWNED" : "PSL_CONTROLLED");
  if (battleIcon->HitTest(px, py)) return GetText("PSL_COMBAT");
  auto resource = [&](float amount, const char* key) {
    StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer,
                     FormatCheckedArgs("%.2f %s", {static_cast<double>(amount), GetText(key)}));
    return TooltipBuffer;
  };
  if (oilIcon->HitTest(px, py)) return resource(p->GetOilProduction(), "RESOURCE_OIL");
  if (metalIcon->HitTest(px, py)) return resource(p->GetMetalProduction(), "RESOURCE_METAL");
  if (rareMaterialsIcon->HitTest(px, py)) return resource(p->GetRareMaterialsProduction(), "RESOURCE_RARE_MATERIALS");
  if (energyIcon->HitTest(px, py)) return resource(p->GetEnergyProduction(), "RESOURCE_ENERGY");
  // The two figures are plain text without a widget, so fixed spans stand in for them. They come
  // after the icons, because a resource icon can reach into the industry span and should win
  // there.
  if (px > x + 180 && px < x + 200) return GetText("PSL_NODIVS");
  if (px > x + 128 && px < x + 148) return GetText("PSL_IC");
  return nullptr;
}

// ---- ProvinceListPanel

ProvinceListPanel::ProvinceListPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  list = std::make_unique<WidgetList>(224, 504, 0, 0);
  sortManpower = SortButton("button_sort_manpower.bmp");
  sortCombat = SortButton("button_sort_combat.bmp");
  sortResources = SortButton("button_sort_resources.bmp");
  sortAlphabetic = SortButton("button_sort_alphabetic.bmp");
  sortIndustry = SortButton("button_sort_industry.bmp");
}

ProvinceListPanel::~ProvinceListPanel() = default;

// Each comparison is strict, so equal provinces and an unknown mode give false. RebuildList relies
// on this to keep ties in the country's own order.
bool ProvinceListPanel::Precedes(int32_t mode, const Province& p, const Province& q) {
  switch (mode) {
    case kByName: return CompareNoCase(p.GetName() ? p.GetName() : "", q.GetName() ? q.GetName() : "") < 0;
    case kByDivisions: return CountLandDivisionsIn(p) > CountLandDivisionsIn(q);
    case kByIndustry: return p.GetIndustry() > q.GetIndustry();
    case kByResources: return ResourceOutput(p) > ResourceOutput(q);
    case kBattlesFirst: return p.HasCombat() && !q.HasCombat();
    default: return false;
  }
}

void ProvinceListPanel::RebuildList() {
  const double fraction = list->GetScrollFraction();
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  list->currentItem = nullptr;
  list->firstVisible = nullptr;
  const Country* country = CountryOf(owner);
  if (country) {
    for (const ListNode<uint32_t>* n = country->controlled_provinces.GetHead(); n; n = n->next) {
      if (n->deleted) continue;
      const Province* p = ValidProvince(static_cast<int32_t>(n->value));
      if (!p) continue;
      auto* item = new ProvinceListItem(static_cast<int32_t>(n->value), false);
      ListNode<Widget*>* before = list->GetHead();
      for (; before; before = before->next) {
        const auto* other = static_cast<ProvinceListItem*>(before->value);
        if (const Province* q = other->GetProvinceRecord(); q && Precedes(sortMode, *p, *q)) break;
      }
      if (before)
        list->InsertBefore(item, before);
      else
        list->AddTail(item);
    }
  }
  list->ScrollToTop();
  list->ScrollToFraction(fraction);
}

void ProvinceListPanel::Update() {
  if (TheMap) TheMap->ApplyMapMode(TheMap->GetMapMode(), TheMap->GetMapModeCountry());
  RebuildList();
}

int ProvinceListPanel::HandleEvent(CKQEvent* event) {
  // The list sees the event first, then the sort buttons, then the base panel; a nonzero result
  // ends the chain. A rebuild deletes the items, and here it runs only after the list has finished
  // with the event.
  int r = list->HandleEvent(event);
  const std::pair<Button*, int32_t> buttons[] = {
      {sortAlphabetic.get(), kByName}, {sortCombat.get(), kBattlesFirst}, {sortIndustry.get(), kByIndustry},
      {sortManpower.get(), kByDivisions}, {sortResources.get(), kByResources}};
  for (const auto& [button, mode] : buttons) {
    if (r != 0) break;
    r = button->HandleEvent(event);
    if (button->clicked) {
      sortMode = mode;
      RebuildList();
    }
  }
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

int ProvinceListPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (listHeader) listHeader->MoveToAndDraw(0, 96);
  const std::pair<Button*, int32_t> placed[] = {{sortAlphabetic.get(), 128},
                                                {sortIndustry.get(), 152},
                                                {sortCombat.get(), 176},
                                                {sortResources.get(), 200},
                                                {sortManpower.get(), 224}};
  for (const auto& [button, bx] : placed) {
    // Positions are set at every drawing, and the hit tests in GetTooltip use them.
    button->SetPosition(bx, 96);
    button->Draw(arg);
  }
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetText("PROVLIST"), 16, 104, Display::backBuffer, RgbTo16(255, 255, 255));
  list->SetPosition(16, 128);
  list->Draw(arg);
  return 0;
}

const char* ProvinceListPanel::GetTooltip(int32_t px, int32_t py) {
  if (sortAlphabetic->HitTest(px, py)) return GetText("PRLI_NAME_IRO");
  if (sortManpower->HitTest(px, py)) return GetText("PRLI_UNIT_IRO");
  if (sortIndustry->HitTest(px, py)) return GetText("PRLI_FACT_IRO");
  if (sortCombat->HitTest(px, py)) return GetText("PRLI_COMB_IRO");
  if (sortResources->HitTest(px, py)) return GetText("PRLI_RESO_IRO");
  // The first item under the pointer decides, even if its answer is null.
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  return nullptr;
}

const char* ProvinceListPanel::GetTooltipDetail(int32_t px, int32_t py) {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltipDetail(px, py);
  return nullptr;
}
