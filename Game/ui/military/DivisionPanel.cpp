#include "ui/military/DivisionPanel.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/TextInput.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/BrigadePopup.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kEmptyPanel = 0;
constexpr int32_t kShipsSunkPanel = 16;
constexpr int32_t kDivisionPanel = 20;
constexpr int32_t kOffScreen = -100;
constexpr int32_t kLooseBrigade = 31;
constexpr int32_t kBestModel = 65535;
constexpr int32_t kFirstNavalBrigade = 16;
constexpr int32_t kTitleWidth = 224;
constexpr char kNoHotkey = static_cast<char>(-1);

// One text for all division panels: valid until the next tooltip of this class.
std::string g_tooltipText;

// The returned pointer refers to the shared string, so a second call makes the first result
// invalid. Callers hand it straight on and do not keep it.
const char* Store(std::string text) {
  g_tooltipText = std::move(text);
  return g_tooltipText.c_str();
}

std::unique_ptr<Button> PanelButton(const char* name) {
  auto b = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, kNoHotkey);
  b->solid = true;
  return b;
}

// A button that does not apply is moved off the screen instead of being hidden, so the cursor
// cannot reach it until DrawButtons puts it back.
void Park(Drawable& d) { d.SetPosition(kOffScreen, kOffScreen); }

bool Hits(Drawable* d, int32_t px, int32_t py) { return d && !d->hidden && d->HitTest(px, py); }

void EnableIf(Button& b, bool enabled) {
  // Enabled first and then disabled if needed, so the result depends on the condition alone and
  // not on the state left by the last event.
  b.Enable();
  if (!enabled) b.Disable();
}

// The unit fights: a battle under way or a bombardment.
bool InCombat(const Unit& u) { return u.IsInCombat() || !u.currentCombat.IsNull(); }

// Replaces the picture only when the file differs, so a drawn frame keeps its image.
void ShowFile(Drawable& d, const std::string& file) {
  // An empty file name leaves the picture as it is; a drawable that has no file yet always counts
  // as different.
  const char* shown = d.GetImageFileName();
  if (!file.empty() && (!shown || file != shown)) d.ReplaceImage(file.c_str());
}

std::string Format(const char* format, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(format, args);
}

std::string Percent(float value) { return Format("%.f\\%%", {static_cast<double>(value)}); }
std::string Whole(float value) { return Format("%.f", {static_cast<double>(value)}); }
std::string Tenths(float value) { return Format("%.1f", {static_cast<double>(value)}); }

}  // namespace

DivisionPanel::DivisionPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  disbandButton = PanelButton("button_disband.bmp");
  detachButton = PanelButton("button_detach.bmp");
  attachButton = PanelButton("button_attach.bmp");
  killsButton = PanelButton("button_kills.bmp");
  loadNukeButton = PanelButton("button_loadnuke.bmp");
  unloadNukeButton = PanelButton("button_unloadnuke.bmp");
  nukeIcon = std::make_unique<Drawable>("gfx\\interface\\res_nuke.bmp");
  nameField = std::make_unique<TextInput>(0, 0, 192, kNameLength, GetFont(kTitleFont), Display::backBuffer, "");
  nameField->SetColorCode("%000");
  nameField->colour = RgbTo16(0, 0, 0);
  nameField->focused = false;
  nameField->caretShown = false;
  illustration = std::make_unique<Drawable>("gfx\\interface\\ill_div_noimage.bmp");
  for (auto& picture : brigadePictures) picture = std::make_unique<Drawable>();
  background = std::make_unique<Drawable>("gfx\\interface\\bg_division.bmp");
  for (Button* b : {disbandButton.get(), detachButton.get(), attachButton.get(), killsButton.get(),
                    loadNukeButton.get(), unloadNukeButton.get()})
    Park(*b);
}

DivisionPanel::~DivisionPanel() = default;

Division* DivisionPanel::GetDivision() const {
  // The lookup gives null once the division no longer exists, so callers test the result every
  // time, even after a successful call just before.
  return division.IsNull() ? nullptr : dynamic_cast<Division*>(FindObject(division));
}

void DivisionPanel::Update() {
  Division* d = owner ? owner->GetCurrentDivision() : nullptr;
  popup.reset();
  // Shown from a unit's plates only: without a division in a unit there is nothing to show.
  if (!d || !d->GetUnit()) {
    division = kNullId;
    if (owner) owner->ShowPanel(kEmptyPanel);
    return;
  }
  division = *d->GetTypedId();
  if (TheMap && (TheMap->GetDrawFlags() & 1u) == 0) {
    TheMap->ApplyMapMode(1, static_cast<int32_t>(owner->GetCountry()->GetIndex()));
    TheMap->Invalidate();
  }
  nameField->focused = false;
  nameField->Clear();
  nameField->SetText(d->GetName() ? d->GetName() : "");
  nameField->caretShown = false;
  Unit* unit = d->GetUnit();
  provincePlate = std::make_unique<ProvinceListItem>(static_cast<int32_t>(unit->location), false);
  unitItem = std::make_unique<UnitListItem>(unit, nullptr);
  ShowFile(*illustration, owner->GetCountry()->GetIllustrationFile("div", d->type, d->model));
  ShowFile(*brigadePictures[0], owner->GetCountry()->GetIllustrationFile("bri", d->GetBrigadeType(), d->GetBrigadeModel()));
}

void DivisionPanel::Rebuild() {
  Division* d = GetDivision();
  if (!d) return;
  const char* text = nameField->text ? nameField->text.get() : "";
  const char* name = d->GetName() ? d->GetName() : "";
  if (std::strcmp(text, name) == 0) return;
  // Only the local player's own divisions are renamed from here.
  if (!owner || d->owner != CountryOf(owner)) return;
  PostEventNetLocal(new RenameObjectEvent(CKQEVT_RENAME_OBJECT, *d->GetTypedId(), *d->GetTypedId(), text));
}

bool DivisionPanel::IsNavigationBlocked() { return nameField->focused; }

void DivisionPanel::ShowNeighbour(bool next) {
  Division* d = GetDivision();
  Unit* unit = d ? d->GetUnit() : nullptr;
  if (!owner || !unit) return;
  // Walks to the neighbour in the unit's own division list, skipping deleted nodes and empty
  // values. Past the end it goes on from the other end: with A, B, C the next after C is A and the
  // one before A is C. A unit with a single division comes back to that same division.
  List<Division*>& list = unit->divisions;
  for (ListNode<Division*>* n = list.GetHead(); n; n = n->next) {
    if (n->deleted || n->value != d) continue;
    auto step = [&](ListNode<Division*>* m) { return next ? m->next : m->prev; };
    ListNode<Division*>* other = step(n);
    while (other && (other->deleted || !other->value)) other = step(other);
    // The wrapped node can itself be deleted, so the skipping loop runs again, still in the
    // direction of travel.
    if (!other) other = next ? list.GetHead() : list.GetTail();
    while (other && (other->deleted || !other->value)) other = step(other);
    if (!other) return;
    // The current division is set before the panel is shown, because Update reads it from the
    // owner.
    owner->SetCurrentDivision(other->value);
    owner->ShowPanel(kDivisionPanel);
    return;
  }
}

void DivisionPanel::ShowNext() { ShowNeighbour(true); }
void DivisionPanel::ShowPrevious() { ShowNeighbour(false); }

float DivisionPanel::GetDisbandManpower(const Division& d) const {
  const DivisionModel* model = owner ? owner->GetCountry()->GetUnitModel(d.type, d.model) : nullptr;
  if (!model) return 0.0f;
  float manpower = model->manpower * d.strength * 0.01f;
  if (const DivisionModel* brigade = owner->GetCountry()->GetBrigadeModelRecord(d.GetBrigadeType(), kBestModel))
    manpower += brigade->manpower * d.strength * 0.01f;
  return manpower;
}

bool DivisionPanel::HasAttachableBrigade(const Division& d) const {
  if (!owner) return false;
  for (const ListNode<Division*>* n = owner->GetCountry()->division_pool.GetHead(); n; n = n->next) {
    const Division* entry = n->deleted ? nullptr : n->value;
    if (entry && !entry->dormant && entry->type == kLooseBrigade && owner->GetCountry()->CanAttachBrigade(&d, entry)) return true;
  }
  return false;
}

// ---- Drawing

int DivisionPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Division* d = GetDivision();
  if (!d || !owner) return 0;
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0);
  background->MoveToAndDraw(16, 112);
  nameField->destination = target;
  nameField->SetPosition(32, 120);
  nameField->Draw(arg);
  illustration->MoveToAndDraw(32, 144);

  for (int32_t i = 0; i < d->GetBrigadeCount() && i < kBrigadePictures; ++i) {
    const int32_t t = d->GetBrigadeTypeAt(i);
    Drawable& picture = *brigadePictures[static_cast<size_t>(i)];
    if (t == 0) continue;
    if (t >= kFirstNavalBrigade) {
      ShowFile(picture, "gfx\\interface\\auxiliarybig.bmp");
      picture.SetFrameCount(27);
      picture.SetFrame(t);
      picture.MoveToAndDraw(198 - 28 * i, 222);
    } else {
      ShowFile(picture, owner->GetCountry()->GetIllustrationFile("bri", d->GetBrigadeType(), d->GetBrigadeModel()));
      picture.MoveToAndDraw(128 - 32 * i, 192);
    }
  }

  Font* font = GetFont(kPlainFont);
  if (font && target) {
    std::string title = Format("%s (%s)", {GetDivisionTypeName(d->type), owner->GetCountry()->GetModelName(d->type, d->model).c_str()});
    while (title.size() > 1 && font->GetTextWidth(title.c_str()) > kTitleWidth) title.pop_back();
    const Rect clip{16, 0, 240, 768};
    font->DrawTextCentered(title.c_str(), 128, 248, target, black, &clip);
    if (d->GetBrigadeType() != 0)
      font->DrawTextCentered(owner->GetCountry()->GetBrigadeModelName(d->GetBrigadeType(), d->GetBrigadeModel()).c_str(), 128, 262,
                             target, black);
  }
  if (provincePlate) {
    provincePlate->SetPosition(24, 320);
    provincePlate->Draw(arg);
  }
  DrawValueTable(*d);
  if (d->CarriesNuke()) nukeIcon->MoveToAndDraw(20, 354);
  DrawButtons(*d);
  if (unitItem) {
    unitItem->SetPosition(16, 280);
    unitItem->Draw(arg);
  }
  if (popup) {
    popup->SetPosition(16, 112);
    popup->Draw(arg);
  }
  return 0;
}

void DivisionPanel::DrawValueTable(Division& d) {
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (!font || !target) return;
  const uint16_t black = RgbTo16(0, 0, 0);
  struct Row {
    const char* key;
    std::string value;
  };
  const std::string strength = d.max_strength == 100.0f
                                   ? Percent(d.strength)
                                   : Format("%.f/%.f\\%%", {static_cast<double>(d.strength), static_cast<double>(d.max_strength)});
  const std::string organisation =
      Format("%.f/%.f\\%%", {static_cast<double>(d.organisation), static_cast<double>(d.GetMaxOrganisation())});
  const std::string supply = Percent(d.GetSupplyEfficiency(d.GetUnit() != nullptr) * 100.0f);
  int32_t top = 0, step = 0;
  std::vector<Row> table;
  if (const auto* army = dynamic_cast<const ArmyDivision*>(&d)) {
    top = 360;
    step = 13;
    table = {{"BINFO_STRENGTH", strength},
             {"BINFO_ORG", organisation},
             {"BINFO_MOR", Percent(d.morale)},
             {"BINFO_SO", Percent(army->GetSoftness())},
             {"BINFO_HA", Whole(army->GetHardAttack())},
             {"BINFO_SA", Whole(army->GetSoftAttack())},
             {"BINFO_AA", Whole(d.GetAirAttack())},
             {"BINFO_DD", Whole(army->GetDefensiveness())},
             {"BINFO_TD", Whole(army->GetToughness())},
             {"BINFO_AD", Whole(d.GetAirDefence())},
             {"BINFO_SP", Whole(army->GetSuppression())},
             {"BINFO_MS", Whole(d.GetMaxSpeed())},
             {"BINFO_SU", Tenths(d.GetSupplyUse())},
             {"BINFO_FU", Tenths(d.GetFuelUse())},
             {"BINFO_EXP", Whole(d.experience)},
             {"ESE_NAME", supply}};
  } else if (const auto* ship = dynamic_cast<const Ship*>(&d)) {
    top = 353;
    step = 11;
    table = {{"BINFO_STRENGTH", strength},
             {"BINFO_ORG", organisation},
             {"BINFO_MOR", Percent(d.morale)},
             {"BINFO_SEA", Whole(ship->GetSeaAttack())},
             {"BINFO_SHOR", Whole(ship->GetShoreBombardment())},
             {"BINFO_AA", Whole(d.GetAirAttack())},
             {"BINFO_SD", Whole(ship->GetSeaDefence())},
             {"BINFO_AD", Whole(d.GetAirDefence())},
             {"BINFO_MS", Whole(d.GetMaxSpeed())},
             {"BINFO_SU", Tenths(d.GetSupplyUse())},
             {"BINFO_FU", Tenths(d.GetFuelUse())},
             {"BINFO_RANGE", Whole(ship->GetRange())},
             {"BINFO_SDC", Whole(ship->GetSurfaceDetection())},
             {"BINFO_ADC", Whole(ship->GetAirDetection())},
             {"BINFO_SUC", Whole(ship->GetSubDetection())},
             {"BINFO_SUA", Whole(ship->GetSubAttack())},
             {"BINFO_SCA", Whole(ship->GetConvoyAttack())},
             {"BINFO_VIS", Whole(ship->GetVisibility())},
             {"BINFO_EXP", Whole(d.experience)},
             {"BINFO_FD", Whole(ship->GetDistance() * 100.0f)},
             {"ESE_NAME", supply}};
  } else if (const auto* wing = dynamic_cast<const AirWing*>(&d)) {
    top = 357;
    step = 12;
    table = {{"BINFO_STRENGTH", strength},
             {"BINFO_ORG", organisation},
             {"BINFO_MOR", Percent(d.morale)},
             {"BINFO_STR", Whole(wing->GetStrategicAttack())},
             {"BINFO_SA", Whole(wing->GetSoftAttack())},
             {"BINFO_HA", Whole(wing->GetHardAttack())},
             {"BINFO_NAV", Whole(wing->GetNavalAttack())},
             {"BINFO_AA", Whole(d.GetAirAttack())},
             {"BINFO_SUD", Whole(wing->GetSurfaceDefence())},
             {"BINFO_AD", Whole(d.GetAirDefence())},
             {"BINFO_MS", Whole(d.GetMaxSpeed())},
             {"BINFO_SU", Tenths(d.GetSupplyUse())},
             {"BINFO_FU", Tenths(d.GetFuelUse())},
             {"BINFO_RANGE", Whole(wing->GetEffectiveRange())},
             {"BINFO_SDC", Whole(wing->GetSurfaceDetection())},
             {"BINFO_ADC", Whole(wing->GetAirDetection())},
             {"BINFO_EXP", Whole(d.experience)},
             {"ESE_NAME", supply}};
  }
  int32_t y = top;
  for (const Row& row : table) {
    font->DrawTextRight(GetText(row.key), 168, y, target, black);
    font->DrawText(row.value.c_str(), 192, y, target, black);
    y += step;
  }
}

void DivisionPanel::DrawButtons(Division& d) {
  disbandButton->MoveToAndDraw(192, kButtonRowY);
  if (d.CanTakeBrigade()) {
    attachButton->MoveToAndDraw(152, kButtonRowY);
    Park(*detachButton);
  } else {
    detachButton->MoveToAndDraw(152, kButtonRowY);
    Park(*attachButton);
  }
  if (d.IsShip())
    killsButton->MoveToAndDraw(112, kButtonRowY);
  else
    Park(*killsButton);
  Park(*loadNukeButton);
  Park(*unloadNukeButton);
  if (d.IsAirWing()) {
    if (d.CarriesNuke())
      unloadNukeButton->MoveToAndDraw(112, kButtonRowY);
    else if (owner->GetCountry()->MayUseUnitKind(&d))
      loadNukeButton->MoveToAndDraw(112, kButtonRowY);
  }
}

// ---- Events

void DivisionPanel::EnableButtons(Division& d) {
  Unit* unit = d.GetUnit();
  const Country* local = CountryOf(owner);
  const bool mine = unit && unit->GetController() == local;
  const bool fighting = unit && InCombat(*unit);
  bool disband = unit && !fighting && mine;
  if (AirUnit* group = unit ? unit->AsAirUnit() : nullptr; group && !group->carried.IsEmpty()) disband = false;
  EnableIf(*disbandButton, disband);
  if (d.IsAirWing()) {
    const bool canLoad = owner->GetCountry()->CanLoadNuke(&d);
    EnableIf(*unloadNukeButton, canLoad && mine);
    EnableIf(*loadNukeButton, canLoad && mine && owner->GetCountry()->nuclearWeapons > 0);
  }
  const Province* where = unit ? unit->GetProvince() : nullptr;
  const bool placed = unit && unit->location != 0 && where && !where->IsSea();
  const bool brigadeMove = unit && !fighting && unit->GetController() == unit->owner && placed &&
                           unit->IsInSupply() && mine && d.locked == 0;
  EnableIf(*detachButton, brigadeMove && !d.IsShip());
  EnableIf(*attachButton, brigadeMove && (!d.CanTakeBrigade() || HasAttachableBrigade(d)));
  if (d.IsShip()) EnableIf(*killsButton, d.GetSunkCount() != 0);
}

int DivisionPanel::HandleEvent(CKQEvent* event) {
  Division* d = GetDivision();
  if (!d || !owner || !d->GetUnit()) {
    const int r = SidebarPanel::HandleEvent(event);
    if (owner && owner->currentPanel == kDivisionPanel) owner->ShowPanel(kEmptyPanel);
    return r;
  }
  int r = 0;
  if (popup) {
    r = popup->HandleEvent(event);
    if (r == 1) {
      popup.reset();
      r = 3;
    }
  }
  if (r == 0 && unitItem) r = unitItem->HandleEvent(event);
  // The unit row may have opened another panel.
  if (owner->currentPanel != kDivisionPanel) return r;
  d = GetDivision();
  if (!d || !d->GetUnit()) return r;
  EnableButtons(*d);
  if (d->IsAirWing()) {
    Button& nuke = d->CarriesNuke() ? *unloadNukeButton : *loadNukeButton;
    if (r == 0) r = nuke.HandleEvent(event);
    if (nuke.clicked) {
      if (d->CarriesNuke())
        PostUnloadNuke(d);
      else
        PostLoadNuke(d);
      return r;
    }
  }
  if (r == 0) {
    r = disbandButton->HandleEvent(event);
    if (disbandButton->clicked) {
      owner->SetCurrentDivision(d);
      owner->OpenConfirmation(0);
      return r;
    }
  }
  if (r == 0 && provincePlate) r = provincePlate->HandleEvent(event);
  bool skipName = false;
  if (!d->CanTakeBrigade()) {
    if (r == 0) {
      r = detachButton->HandleEvent(event);
      if (detachButton->clicked) PostRemoveBrigade(*owner->GetCountry()->GetTypedId(), d);
    }
  } else {
    if (r == 0) {
      r = attachButton->HandleEvent(event);
      if (attachButton->clicked) {
        owner->SetCurrentDivision(d);
        popup.reset();
        popup = std::make_unique<BrigadePopup>();
        popup->SetPosition(16, 112);
      }
      if (r != 0) skipName = true;
    }
    if (r == 0) r = detachButton->HandleEvent(event);
  }
  if (!skipName && r == 0 && !TheInputState.ctrlDown) r = nameField->HandleEvent(event);
  if (d->IsShip() && r == 0) {
    r = killsButton->HandleEvent(event);
    if (killsButton->clicked) {
      owner->SetCurrentDivision(d);
      owner->ShowPanel(kShipsSunkPanel);
      return r;
    }
  }
  if (r == 0) r = SidebarPanel::HandleEvent(event);
  if (!GetDivision() && owner->currentPanel == kDivisionPanel) owner->ShowPanel(kEmptyPanel);
  return r;
}

// ---- Tooltips

const char* DivisionPanel::GetTooltip(int32_t px, int32_t py) {
  Division* d = GetDivision();
  if (!d || !owner) return nullptr;
  if (popup) return popup->GetTooltip(px, py);
  if (unitItem)
    if (const char* text = unitItem->GetTooltip(px, py)) return text;
  if (d->IsAirWing()) {
    if (Hits(loadNukeButton.get(), px, py)) return GetText(owner->GetCountry()->nuclearWeapons <= 0 ? "NONUKES" : "LOADNUKE");
    if (Hits(unloadNukeButton.get(), px, py)) return GetText("UNLOADNUKE");
  }
  if (Hits(disbandButton.get(), px, py))
    return Store(FormatCheckedArgs(GetText("DISBAND_IRO"), {static_cast<double>(GetDisbandManpower(*d))}));
  if (d->IsShip() && Hits(killsButton.get(), px, py))
    return GetText(d->GetSunkCount() == 0 ? "NOSUNK_IRO" : "VIEWSUNK_IRO");
  if (Hits(detachButton.get(), px, py)) return GetText("DETACH_IRO");
  if (Hits(attachButton.get(), px, py)) return GetText("ATTACH_IRO");
  return nullptr;
}

const char* DivisionPanel::GetTooltipDetail(int32_t px, int32_t py) {
  Division* d = GetDivision();
  if (!d) return nullptr;
  if (popup) return popup->GetTooltipDetail(px, py);
  if (unitItem)
    if (const char* text = unitItem->GetTooltipDetail(px, py)) return text;
  if (d->IsShip() && Hits(killsButton.get(), px, py)) {
    // The whole list: the text grows with the victims rather than stopping at a buffer's end.
    std::string text;
    // Collects the ships whose sunkBy id is this division, one line each with name and type.
    // Deleted nodes and records without a ship are skipped, and with no match the result is an
    // empty text, not null.
    for (const ListNode<SunkShip*>* n = SunkShipList().GetHead(); n; n = n->next) {
      const Division* victim = n->deleted || !n->value ? nullptr : n->value->ship;
      if (!victim || victim->sunkBy != *d->GetTypedId()) continue;
      text += Format("%s (%s)\n", {victim->GetName() ? victim->GetName() : "", GetDivisionTypeName(victim->type)});
    }
    return Store(std::move(text));
  }
  // The list depends on the division's type alone, so it names what could be attached and not what
  // the pool holds now.
  if (Hits(attachButton.get(), px, py)) return Division::GetAttachableBrigadesText(d->type);
  return nullptr;
}
