#include "ui/diplomacy/MinisterReplacementDialog.h"

#include <string>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/SidebarPanel.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
// A replacement costs the country this much dissent.
constexpr float kAppointmentDissent = 1.0f;

// Shared by the rows and the dialog, so a returned tooltip lasts only until the next one is
// written.
std::string TooltipText;

std::unique_ptr<WidgetList> EffectsList(int32_t width, const Minister* minister) {
  auto list = std::make_unique<WidgetList>(width, 42, 0, 0);
  list->textColour = RgbTo16(255, 255, 255);
  // Without a minister the list is still made, only empty, so callers can draw it and pass it
  // events unchecked.
  if (minister) list->AddWrappedTextDefault(minister->DescribePersonalityEffects().c_str());
  return list;
}

}  // namespace

// The cast also gives none when the id belongs to an object that is not a minister.
Minister* FindMinisterById(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Minister*>(FindObject(id)); }

// Walks the country's pool in order and keeps the ministers recorded for this position who still
// exist, do not hold it already and may be appointed. Ids are returned, not pointers, so callers
// must look each one up and be ready for none.
std::vector<TypedId> CollectMinisterCandidates(const Country& country, int32_t position) {
  std::vector<TypedId> found;
  const Minister* holder = country.GetMinister(position);
  for (const ListNode<MinisterRecord*>* n = country.minister_pool.GetHead(); n; n = n->next) {
    const MinisterRecord* r = n->deleted ? nullptr : n->value;
    if (!r || r->position != static_cast<uint32_t>(position)) continue;
    const Minister* m = FindMinisterById(r->minister);
    if (!m || m == holder || !country.CanAppointMinister(m, position)) continue;
    found.push_back(r->minister);
  }
  return found;
}

void MakeMinisterPicture(std::unique_ptr<Button>& slot, const Minister* minister) {
  // The name comes from the data; the path resolver keeps it inside the data folder.
  const std::string name = minister && minister->picture[0] ? minister->picture : "";
  // The joined path is a temporary that lives only until this call ends. The next line uses the
  // slot unchecked, so MakePicture has to leave a button there even for an empty path.
  MakePicture(slot, name.empty() ? "" : ("gfx\\interface\\pics\\" + name + ".bmp").c_str());
  slot->SetImagePalette(GetPalette("ministers_palette.bmp"));
}

// ---- A candidate

MinisterListItem::MinisterListItem(const Minister& m, int32_t cabinetPosition)
    : minister(*m.GetTypedId()), position(cabinetPosition) {
  MakeMinisterPicture(picture, &m);
  // Parked off the screen until SetPosition or Draw puts it in its row, so an early click does not
  // land on it.
  picture->SetPosition(-1000, -1000);
  effects = EffectsList(208, &m);
}

MinisterListItem::~MinisterListItem() = default;

void MinisterListItem::SetPosition(int32_t newX, int32_t newY) {
  Widget::SetPosition(newX, newY);
  // Draw repeats these offsets; change both together, or the parts will jump between a move and
  // the next draw.
  picture->SetPosition(x, y);
  effects->SetPosition(x + 44, y + 15);
}

int MinisterListItem::HandleEvent(CKQEvent* event) {
  const int answer = picture->HandleEvent(event);
  if (picture->clicked && GetMinister() && TheLocalPlayer) {
    Country& self = *LocalPlayerCountry();
    auto* dissent = new DissentEvent(CKQEVT_DISSENT, *self.GetTypedId());
    dissent->Record().change = PayloadBits(kAppointmentDissent);
    PostEventNetLocal(dissent);
    self.PostChangeMinister(static_cast<uint32_t>(position), minister, 1);
    return kCloseMe;
  }
  if (answer == kNotHandled) return effects->HandleEvent(event);
  return answer;
}

int MinisterListItem::Draw(uint32_t arg) {
  const Minister* m = GetMinister();
  if (!m) return 0;
  picture->SetPosition(x, y);
  picture->Draw(arg);
  if (Font* bold = GetFont(kBoldFont); bold && Display::backBuffer)
    bold->DrawText(m->GetName(), x + 44, y, Display::backBuffer, RgbTo16(255, 189, 0));
  effects->SetPosition(x + 44, y + 15);
  effects->Draw(arg);
  return 0;
}

const char* MinisterListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  const Minister* m = GetMinister();
  if (!m) return nullptr;
  TooltipText = m->GetPersonalityDescription();
  return TooltipText.c_str();
}

// ---- The dialog

MinisterReplacementDialog::MinisterReplacementDialog(const Minister* holder, int32_t cabinetPosition)
    : Drawable("gfx\\interface\\bg_leader.bmp"), position(cabinetPosition) {
  if (holder) current = *holder->GetTypedId();
  MakeMinisterPicture(picture, holder);
  cancelButton = std::make_unique<GenericButton>(GetText("CANCEL"), GetFont(kBoldFont), 64);
  cancelButton->hotkey = kKeyEscape;
  candidates = std::make_unique<WidgetList>(292, 160, 0, 0);
  if (const Country* self = LocalPlayerCountry())
    for (const TypedId& id : CollectMinisterCandidates(*self, position))
      if (const Minister* m = FindMinisterById(id)) candidates->AddTail(new MinisterListItem(*m, position));
  effects = EffectsList(180, holder);
}

MinisterReplacementDialog::~MinisterReplacementDialog() = default;

int MinisterReplacementDialog::HandleEvent(CKQEvent* event) {
  // The candidates come first, so a row's kCloseMe gets out before the tests below can answer.
  if (const int answer = candidates->HandleEvent(event); answer != kNotHandled) return answer;
  const uint16_t type = event ? event->GetType() : 0;
  // Letting the button go outside the dialog closes it; pressing it there does not.
  if (type == CKQEVT_MOUSELBUP && !HitTest(EventX(event), EventY(event))) return kCloseMe;
  const int answer = cancelButton->HandleEvent(event);
  if (cancelButton->clicked) return kCloseMe;
  if (answer != kNotHandled) return answer;
  effects->HandleEvent(event);
  const Point mouse = GetMousePosition();
  // Presses and releases over the dialog that nothing else took are consumed, so they do not pass
  // to what lies behind it.
  if ((type == CKQEVT_MOUSELBUP || type == CKQEVT_MOUSELBDOWN) && HitTest(mouse.x, mouse.y)) return kConsumed;
  return kNotHandled;
}

int MinisterReplacementDialog::Draw(uint32_t arg) {
  const Point at = GetPosition();
  Drawable::Draw(arg);
  CImage* target = Display::backBuffer;
  // The parts are placed at every draw, so they follow the dialog and hit tests use the places
  // last drawn.
  candidates->SetPosition(at.x + 8, at.y + 88);
  candidates->Draw(arg);
  if (candidates->GetCount() == 0)
    if (Font* large = GetFont(kLargeFont); large && target)
      large->DrawTextCentered(GetText("NO_REPLACEMENTS"), at.x + GetWidth() / 2, at.y + 110, target,
                              RgbTo16(255, 255, 255));
  if (Font* font = GetFont(kPlainFont); font && target)
    font->DrawText(GetText("AVAIL_REPL"), at.x + 8, at.y + 64, target, RgbTo16(208, 232, 248));
  cancelButton->SetPosition(at.x + 248, at.y + 56);
  cancelButton->Draw(arg);
  picture->SetPosition(at.x + 8, at.y + 8);
  picture->Draw(arg);
  // If the holder has left the game the name is omitted, while the picture and effects made at
  // construction are still drawn.
  if (const Minister* holder = FindMinisterById(current))
    if (Font* bold = GetFont(kBoldFont); bold && target)
      bold->DrawText(holder->GetName(), at.x + 52, at.y + 8, target, RgbTo16(255, 189, 0));
  effects->SetPosition(at.x + 52, at.y + 23);
  effects->Draw(arg);
  return 0;
}

const char* MinisterReplacementDialog::GetTooltip(int32_t px, int32_t py) {
  // The holder's picture is tested first; elsewhere the candidate list answers, and outside both
  // there is no tooltip.
  if (const Minister* holder = FindMinisterById(current); holder && picture->HitTest(px, py)) {
    TooltipText = holder->GetPersonalityDescription();
    return TooltipText.c_str();
  }
  if (candidates->HitTest(px, py)) return candidates->GetTooltip(px, py);
  return nullptr;
}

const char* MinisterReplacementDialog::GetTooltipDetail(int32_t px, int32_t py) {
  return candidates->HitTest(px, py) ? candidates->GetTooltipDetail(px, py) : nullptr;
}
