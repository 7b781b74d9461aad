#include "ui/diplomacy/LiberationPanel.h"

#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "country/RevoltDefinition.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

namespace {

constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// Guards the indexing of RevoltDefinitions; being unsigned, the index needs only the upper bound.
bool InTable(uint32_t country) { return country < static_cast<uint32_t>(kCountryCount); }

// Shared by all rows: the pointer GetTooltip returns is good only until the next tooltip is built.
std::string tooltip;

}  // namespace

LiberationItem::LiberationItem(uint32_t nation) : country(nation) {
  flag = std::make_unique<Drawable>(Country::GetFlagFile(nation).c_str());
  flag->SetFrameCount(25);
  flag->SetImagePalette(GetPalette("flag palette.bmp"));
  flag->SetFrame(0);
  flag->tickCounter = 0;
  flag->ticksPerFrame = 5;
  flag->finished = false;
}

LiberationItem::~LiberationItem() = default;

int LiberationItem::HandleEvent(CKQEvent* event) {
  flag->HandleEvent(event);
  return 0;
}

int LiberationItem::Draw(uint32_t /*arg*/) {
  flag->MoveToAndDraw(x + 4, y);
  CImage* backBuffer = Display::backBuffer;
  if (Font* font = GetFont(kBoldFont); font && backBuffer)
    font->DrawTextShadowed(GetCountryName(country), x + 32, y + 3, backBuffer, 0xFFFF);
  return 0;
}

const char* LiberationItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  std::vector<const char*> names;
  const Country* player = LocalPlayerCountry();
  if (player && InTable(country)) {
    const RevoltDefinition& nation = RevoltDefinitions[country];
    for (const List<int32_t>* list : {&nation.minimum, &nation.extra})
      for (const ListNode<int32_t>* n = list->GetHead(); n; n = n->next) {
        const Province* p = n->deleted || n->value <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(n->value));
        if (p && p->controller == player) names.push_back(p->GetName() ? p->GetName() : "");
      }
  }
  tooltip = FormatChecked(GetText("LIBVAS_TITLE"), GetCountryName(country));
  for (size_t i = 0; i < names.size(); ++i) {
    tooltip += names[i];
    const size_t left = names.size() - 1 - i;
    if (left == 1) tooltip += GetText("INVAND");
    if (left >= 2) tooltip += ", ";
  }
  return tooltip.c_str();
}

LiberationPanel::LiberationPanel(uint32_t panelAction, uint32_t /*panelTarget*/, const char* bitmap)
    : DiplomaticActionPanel(panelAction, 0, bitmap), nations(std::make_unique<WidgetList>(224, 170, 0, 0)) {
  if (TheLocalPlayer) {
    List<uint32_t> releasable;
    TheLocalPlayer->GetCountry()->GetLiberatableNations(releasable);
    for (const ListNode<uint32_t>* n = releasable.GetHead(); n; n = n->next)
      if (!n->deleted && InTable(n->value)) nations->AddTail(new LiberationItem(n->value));
  }
  target = 0;
}

LiberationPanel::~LiberationPanel() = default;

int LiberationPanel::HandleEvent(CKQEvent* event) {
  const int r = nations->HandleEvent(event);
  // Read after the list has handled the event, so a click that changes the row takes effect at
  // once. Without a current row the earlier target stays.
  if (const auto* item = dynamic_cast<const LiberationItem*>(nations->currentItem)) target = item->country;
  return r != kNotHandled ? r : Drawable::HandleEvent(event);
}

// The nation may have come into play since the list was built, so its absence is checked again
// here.
bool LiberationPanel::CanSend() { return target != 0 && InTable(target) && !GetCountryByIndex(static_cast<int32_t>(target)); }

const char* LiberationPanel::GetTooltip(int32_t px, int32_t py) {
  return nations->HitTest(px, py) ? nations->GetTooltip(px, py) : nullptr;
}

int LiberationPanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Point at = GetPosition();
  const int32_t cx = at.x + GetWidth() / 2;
  CImage* backBuffer = Display::backBuffer;
  if (Font* font = GetFont(kLargeFont); font && backBuffer)
    font->DrawTextCenteredShadowed(GetText("LIB_NATION_TITLE"), cx, at.y + 22, backBuffer, 0xFFFF);
  // The list is moved along with the panel at each draw, so the hit test in GetTooltip works on
  // the place last drawn.
  nations->SetPosition(at.x + 80, at.y + 54);
  nations->Draw(arg);
  if (Font* font = GetFont(kPlainFont); font && backBuffer && target != 0)
    font->DrawTextCenteredShadowed(FormatChecked(GetText("VASSAL_CURRENT"), GetCountryName(target)).c_str(), cx,
                                   at.y + 244, backBuffer, RgbTo16(255, 255, 255));
  return 0;
}
