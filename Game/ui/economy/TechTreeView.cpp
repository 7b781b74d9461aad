#include "ui/economy/TechTreeView.h"

#include <string>

#include "core/Identity.h"
#include "core/Log.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "scripting/GameEvent.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";

// Indexed by tree number, in the same order as GetTechnologyArea. The bound is fixed, so a name
// left out would leave a null pointer instead of failing to compile.
const char* const kBackgrounds[TechTreeView::kTreeCount] = {
    "gfx\\interface\\techtree_infantry.bmp",        "gfx\\interface\\techtree_armor.bmp",
    "gfx\\interface\\techtree_naval.bmp",           "gfx\\interface\\techtree_aircraft.bmp",
    "gfx\\interface\\techtree_industry.bmp",        "gfx\\interface\\techtree_land_doctrine.bmp",
    "gfx\\interface\\techtree_secret_weapons.bmp",  "gfx\\interface\\techtree_naval_doctrines.bmp",
    "gfx\\interface\\techtree_air_doctrines.bmp",
};

// Backs the pointer that GetTooltip returns, so that text lasts only until the next tooltip is
// written.
std::string TooltipText;

Country* Player() { return LocalPlayerCountry(); }

}  // namespace

const char* TechButtonImage(uint32_t state) {
  switch (state) {
    case kTechKnown: return "gfx\\interface\\button_tech_done.bmp";
    case kTechDeactivated: return "gfx\\interface\\button_tech_disabled.bmp";
    case kTechRequirementsMissing: return "gfx\\interface\\button_tech_bad.bmp";
    case kTechBeingResearched: return "gfx\\interface\\button_tech_active.bmp";
    default: return "gfx\\interface\\button_tech_normal.bmp";
  }
}

// ---- TechButton

TechButton::TechButton(const TechApplication& application, TechTreeView* owner)
    : Button(TechButtonImage(Player() ? application.CheckResearchable(Player()) : kResearchable), 0,
             static_cast<char>(-1)),
      technology(*application.GetTypedId()),
      view(owner) {
  // A click leaves it pressed: that is the selection.
  momentary = false;
  outline = std::make_unique<Drawable>("gfx\\interface\\techoutline.bmp");
  blueprintIcon = std::make_unique<Drawable>("gfx\\interface\\icon_blueprints.bmp");
}

TechButton::~TechButton() = default;

TechApplication* TechButton::GetTechnology() const { return FindTechApplication(technology); }

// Releases the pressed buttons first, this one included, and presses itself last, so a click on
// the selected button keeps it selected and a single button stays down.
void TechButton::OnClickedDown() {
  if (!view) return;
  for (auto& button : view->techButtons)
    if (button->IsDown()) button->Release();
  Press();
}

int TechButton::Draw(uint32_t arg) {
  const Point at = GetPosition();
  // Outlines this button when the selected technology names it in either of its requirement lists.
  // The outline is drawn first, so the button lies over it.
  if (const TechButton* selected = view ? view->GetSelectedButton() : nullptr) {
    const TechApplication* chosen = selected->GetTechnology();
    if (chosen && (chosen->required.Contains(technology) || chosen->orRequired.Contains(technology)))
      outline->MoveToAndDraw(at.x - 2, at.y - 2);
  }
  Button::Draw(arg);
  const TechApplication* application = GetTechnology();
  Font* font = GetFont(kPlainFont);
  if (application && font && Display::backBuffer) {
    // The name starts 8 pixels in and is cut 8 before the right edge: on a button 100 wide at x 50
    // it runs from 58 to 142.
    const Rect clip{at.x, at.y, at.x + GetWidth() - 8, at.y + 64};
    font->DrawText(application->GetName(), at.x + 8, at.y + 2, Display::backBuffer, 0, &clip);
  }
  if (Country* player = Player(); player && player->GetBlueprints()->Contains(technology))
    blueprintIcon->MoveToAndDraw(at.x + 88, at.y);
  return 0;
}

// ---- SecretWeaponButton

SecretWeaponButton::SecretWeaponButton(int32_t x, int32_t y, int32_t event, int32_t tech)
    : Button("gfx\\interface\\button_tech_secret.bmp", 0, 0), placeX(x), placeY(y), eventId(event),
      technologyId(tech) {}

// ---- TechTreeView

TechTreeView::TechTreeView(int32_t treeIndex) : tree(treeIndex) {
  // An index outside 0 to 8 gives a view without buttons, and neither the areas nor the
  // backgrounds are read with it.
  const bool valid = tree >= 0 && tree < kTreeCount;
  if (const Technology* area = valid ? GetTechnologyArea(tree) : nullptr) {
    for (auto* n = area->events.GetHead(); n; n = n->next)
      if (n->value)
        secretWeaponButtons.push_back(
            std::make_unique<SecretWeaponButton>(n->value->x, n->value->y, n->value->id, n->value->technology));
    for (auto* n = area->applications.GetHead(); n; n = n->next) {
      const TechApplication* application = n->value;
      if (!application) continue;
      if (application->positions.IsEmpty()) {
        DebugTrace("%s (%d) lacks a graphical position", application->GetName(),
                   static_cast<int>(application->GetTypedId()->id));
        continue;
      }
      // One button for each place, so a technology placed twice has two buttons with the same id,
      // and a click presses just one of them.
      for (auto* p = application->positions.GetHead(); p; p = p->next) {
        auto button = std::make_unique<TechButton>(*application, this);
        button->place = {p->value.x, p->value.y};
        button->SetPosition(p->value.x, p->value.y);
        techButtons.push_back(std::move(button));
      }
    }
  }
  background = std::make_unique<Drawable>(valid ? kBackgrounds[tree] : "gfx\\interface\\.bmp");
}

TechTreeView::~TechTreeView() = default;

// The button belongs to the view, so the pointer dies with it when the screen rebuilds the tree.
TechButton* TechTreeView::GetSelectedButton() const {
  for (const auto& button : techButtons)
    if (button->IsDown()) return button.get();
  return nullptr;
}

TechApplication* TechTreeView::GetSelectedTech() const {
  const TechButton* button = GetSelectedButton();
  return button ? button->GetTechnology() : nullptr;
}

void TechTreeView::ClearSelection() {
  for (auto& button : techButtons)
    if (button->IsDown()) button->Release();
}

int TechTreeView::Draw(uint32_t /*arg*/) {
  const Point at = GetPosition();
  background->MoveToAndDraw(at.x, at.y);
  if (const Technology* area = tree >= 0 && tree < kTreeCount ? GetTechnologyArea(tree) : nullptr) {
    Font* font = GetFont(kPlainFont);
    for (auto* n = area->labels.GetHead(); n && font && Display::backBuffer; n = n->next)
      if (n->value) font->DrawText(n->value->text.c_str(), at.x + n->value->x, at.y + n->value->y, Display::backBuffer, 0xFFFF);
  }
  Country* player = Player();
  for (auto& button : secretWeaponButtons) {
    const TypedId id(kTechIdType, static_cast<uint32_t>(button->technologyId));
    // Checked at each draw, so these buttons follow the country's deactivated technologies without
    // a new view. With no local player they are enabled.
    if (player && player->GetDeactivatedTechs()->Contains(id)) {
      button->Release();
      button->ShowDisabled();
      button->disabled = true;
    } else {
      button->Enable();
    }
    button->MoveToAndDraw(at.x + button->placeX, at.y + button->placeY);
  }
  for (auto& button : techButtons) {
    // With the tree at 368, 176 a button placed at 40, 10 is drawn at 408, 186 and then gets 40,
    // 10 back.
    button->SetPosition(at.x + button->place.x, at.y + button->place.y);
    button->Draw(0);
    button->SetPosition(button->place.x, button->place.y);
  }
  return 0;
}

int TechTreeView::HandleEvent(CKQEvent* event) {
  const Point at = GetPosition();
  int result = 0;
  for (auto& button : techButtons) {
    button->SetPosition(at.x + button->place.x, at.y + button->place.y);
    // After one button answers, the rest no longer get the event.
    if (!result) result = button->HandleEvent(event);
    button->SetPosition(button->place.x, button->place.y);
  }
  return result;
}

bool TechTreeView::HitTest(int32_t px, int32_t py) {
  const Point at = GetPosition();
  // Placed first, so the test does not depend on an earlier Draw.
  background->SetPosition(at.x, at.y);
  return background->HitTest(px, py);
}

const char* TechTreeView::GetTooltip(int32_t px, int32_t py) {
  for (auto& button : secretWeaponButtons) {
    // These buttons are not placed here; they are tested where they were last put.
    if (!button->HitTest(px, py)) continue;
    auto* identity = dynamic_cast<GameEventIdentity*>(
        FindReceiver(TypedId(kGameEventIdType, static_cast<uint32_t>(button->eventId))));
    GameEvent* event = identity ? identity->GetOwner() : nullptr;
    if (!event) return nullptr;
    TooltipText.clear();
    event->trigger.Describe(Player(), TooltipText, false, 0);
    return TooltipText.c_str();
  }
  return nullptr;
}
