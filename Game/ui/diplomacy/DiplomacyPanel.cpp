#include "ui/diplomacy/DiplomacyPanel.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/TextRecord.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/Treaty.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/CountryChooser.h"
#include "ui/diplomacy/CountryListItem.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/diplomacy/RelationLines.h"
#include "world/Map.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr uint16_t kCountryIdType = 3;
constexpr int32_t kHighestSliderValue = 9;
// Positions 0 and 1, the head of state and the head of government, are never replaced here.
constexpr int32_t kFirstReplaceablePosition = 2;
constexpr int32_t kCabinetX[2] = {384, 544};
constexpr int32_t kTreatyNonAggression = 1, kTreatyPeace = 2;

// Row 0 lies at 440 and row 3 at 536; the captions, knob and buttons of a policy are all placed
// from this one value.
int32_t PolicyRowY(int32_t row) { return 440 + 32 * row; }

std::unique_ptr<Button> SmallButton(const char* name) {
  return std::make_unique<Button>((std::string("gfx\\interface\\button area\\") + name).c_str(), 0,
                                  static_cast<char>(-1));
}

// An empty string in place of null, so the text formatting gets a usable argument for an index
// with no country.
const char* NameOf(uint32_t index) {
  const Country* c = GetCountryByIndex(static_cast<int32_t>(index));
  return c ? c->GetName() : "";
}

// Once result is no longer kNotHandled, later parts do not see the event, so the order of the
// Offer calls is the order of precedence.
void Offer(int& result, UIElement& element, CKQEvent* event) {
  if (result == kNotHandled) result = element.HandleEvent(event);
}

}  // namespace

DiplomacyPanel::DiplomacyPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    policySliders[i] = std::make_unique<Slider>(0.0f, static_cast<float>(kHighestSliderValue), 5.0f, 1.0f,
                                                "gfx\\empty.bmp", "gfx\\empty.bmp",
                                                "gfx\\interface\\button area\\btn_slider.bmp",
                                                "gfx\\interface\\sprite_slider.bmp");
    minusButtons[i] = SmallButton("btn_minus_small.bmp");
    plusButtons[i] = SmallButton("btn_plus_small.bmp");
  }
  background = std::make_unique<Drawable>("gfx\\interface\\bg_diplomacy.bmp");
  background->SetImagePalette(GetPalette("bg_diplomacy.bmp"));
  countryList = std::make_unique<WidgetList>(CountryListItem::kWidth, 408, 0, 0);
  actionList = std::make_unique<WidgetList>(152, 264, 0, 0);
  MakeCountryFilterTabs(filterTabs);
  MakeSendButtons(sendButton, cancelButton);
  diplomacyFrame = std::make_unique<Drawable>("gfx\\interface\\frame_diplomacy.bmp");
  politicsFrame = std::make_unique<Drawable>("gfx\\interface\\frame_politics.bmp");
}

DiplomacyPanel::~DiplomacyPanel() = default;

// Looked up by index at every use, so the result is null once the country is gone; callers must
// test it.
Country* DiplomacyPanel::GetChosenCountry() const { return GetCountryByIndex(static_cast<int32_t>(chosenCountry)); }

bool DiplomacyPanel::IsPoliticsView() const { return owner && chosenCountry == owner->GetCountry()->GetIndex(); }

// ---- Showing

void DiplomacyPanel::Update() {
  Country* chosen = nullptr;
  // The intelligence panel has passed its country on already.
  if (owner && owner->previousPanel == kIntelligencePanelIndex)
    chosen = GetChosenCountry();
  else
    chosen = ChooseDiplomacySubject(TheMap ? static_cast<int32_t>(TheMap->GetSelectedProvince()) : 0);
  if (owner) ownShield = std::make_unique<CountryShieldButton>(owner->GetCountry()->GetIndex());
  SetSubjectCountry(chosen);
  FilterCountries(0);
  if (TheMap) TheMap->ClearSelection();
}

// A subject that is not a country id is passed on as null and so shows the player's own country.
void DiplomacyPanel::SetSubject(const TypedId& subject) {
  SetSubjectCountry(subject.type == kCountryIdType ? GetCountryByIndex(static_cast<int32_t>(subject.id)) : nullptr);
}

// The scale is reversed: a country value of 3 puts the knob at 9 - 3 = 6, and a value of 10 would
// give -1 and be clamped to the slider's minimum.
void DiplomacyPanel::LoadSliderValues(const Country& country) {
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    Slider& s = *policySliders[static_cast<size_t>(i)];
    s.knob->Enable();
    s.value = std::clamp(static_cast<float>(kHighestSliderValue - country.GetDomesticSlider(i)), s.minimum, s.maximum);
    s.SetPosition(s.x, s.y);
  }
}

void DiplomacyPanel::SetSubjectCountry(Country* country) {
  if (!country) country = CountryOf(owner);
  if (!country) return;
  chosenCountry = country->GetIndex();
  ministerPopup.reset();
  chosenShield = std::make_unique<CountryShieldButton>(chosenCountry);
  LoadSliderValues(*country);
  for (int32_t i = 0; i < kCabinetPositions; ++i)
    MakeMinisterPicture(cabinetPictures[static_cast<size_t>(i)], country->GetMinister(i));
  if (owner && owner->currentPanel == kDiplomacyPanelIndex)
    if (SidebarPanel* intelligence = owner->panels[kIntelligencePanelIndex].get())
      intelligence->SetSubject(*country->GetTypedId());
  BuildRelationList();
  BuildActionList();
}

void DiplomacyPanel::FilterCountries(int32_t tab) {
  filterTab = FillCountryList(*countryList, filterTabs, tab, chosenCountry);
}

void DiplomacyPanel::BuildRelationList() {
  relationList = std::make_unique<RelationListBox>(344, 166);
  if (const Country* chosen = GetChosenCountry()) FillCountryRelationLines(*relationList, *chosen);
}

void FillCountryRelationLines(RelationListBox& list, const Country& chosen) {
  Font* font = GetRelationFont();
  const uint32_t self = chosen.GetIndex();
  if (const uint32_t master = chosen.GetMasterIndex(); master != 0)
    RelationLineItem::Add(list, font, FormatCheckedArgs(GetText("DIP_PUPPET"), {chosen.GetName(), NameOf(master)}),
                          kRelationPuppet);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (const Country* c = GetCountryByIndex(static_cast<int32_t>(i)); c && c->GetMasterIndex() == self)
      RelationLineItem::Add(list, font, FormatCheckedArgs(GetText("DIP_PURPUPPET"), {chosen.GetName(), c->GetName()}),
                            kRelationPuppet);
  if (const List<Treaty*>* treaties = GetTreatyList())
    for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next) {
      const Treaty* t = n->deleted ? nullptr : n->value;
      if (!t || (t->first != self && t->second != self)) continue;
      if (t->type == kTreatyPeace) {
        const uint32_t other = t->first == self ? t->second : t->first;
        RelationLineItem::Add(list, font,
                              FormatCheckedArgs(GetText("DIPEACETREATY"),
                                                {NameOf(other), LocalPlayer::FormatDate(t->expiryDate).c_str()}),
                              kRelationWar);
      } else if (t->type == kTreatyNonAggression) {
        RelationLineItem::Add(list, font,
                              FormatCheckedArgs(GetText("DIP_NON_AGGRESSION"), {NameOf(t->first), NameOf(t->second)}),
                              kRelationAlliance);
      }
    }
  list.textColour = RgbTo16(255, 255, 255);
  RelationIconList(list, chosen);
  RelationGuaranteeList(list, chosen);
}

void DiplomacyPanel::BuildActionList() {
  actionList->DeleteItems();
  const Country* chosen = GetChosenCountry();
  if (owner && chosen)
    for (uint32_t action : ListDiplomaticActions(*owner->GetCountry(), *chosen))
      actionList->AddTail(new DiplomaticActionItem(action, GetDiplomaticActionText(action), chosenCountry,
                                                   owner->GetCountry()->CanPerformDiplomaticAction(action, 0, chosenCountry)));
  actionList->ScrollToTop();
  actionList->ClearCurrentItem();
  CloseActionPanel();
}

void DiplomacyPanel::CloseActionPanel() { actionPanel.reset(); }

void DiplomacyPanel::SendAction(uint32_t action) {
  if (!owner) return;
  SendDiplomaticAction(*owner->GetCountry(), action, chosenCountry, actionPanel.get());
  if (action == DIP_ANNEX_NATION) {
    // Whatever the answer, the player looks at his own country again.
    if (TheMap) TheMap->SelectProvince(static_cast<int32_t>(owner->GetCountry()->GetCapital()));
    SetSubjectCountry(CountryOf(owner));
  }
  if (!GetChosenCountry()) Update();
}

// ---- Input

bool DiplomacyPanel::HandleActions(CKQEvent* event, int& result) {
  // The list's current row decides what is open: an enabled row has its panel, a disabled one
  // closes it, and no row leaves the space to the relation list. The result is true only after a
  // sending.
  const auto* row = dynamic_cast<const DiplomaticActionItem*>(actionList->currentItem);
  if (row && row->enabled) {
    // The panel is kept from event to event while the same row stays current, so what the player
    // has entered is not lost; another row replaces it.
    if (!actionPanel || actionPanel->action != row->key) actionPanel = CreateDiplomaticActionPanel(row->key, chosenCountry);
    if (actionPanel) {
      sendButton->Enable();
      if (!actionPanel->CanSend()) {
        sendButton->Release();
        sendButton->Disable();
      }
      Offer(result, *actionPanel, event);
      if (result == kCloseMe) {
        // The panel asks to be sent at once.
        const uint32_t action = actionPanel->action;
        actionList->ClearCurrentItem();
        SendAction(action);
        CloseActionPanel();
        sendButton->Release();
        cancelButton->Release();
        return true;
      }
      const bool buttons = actionPanel->UsesSendButtons();
      // Cleared first, so that a click left over from an earlier event cannot send or cancel
      // again.
      sendButton->clicked = cancelButton->clicked = false;
      Offer(result, *sendButton, event);
      Offer(result, *cancelButton, event);
      if (buttons && sendButton->clicked) {
        const uint32_t action = actionPanel->action;
        actionList->ClearCurrentItem();
        SendAction(action);
        CloseActionPanel();
        sendButton->Release();
        return true;
      }
      if (buttons && cancelButton->clicked) {
        actionList->ClearCurrentItem();
        CloseActionPanel();
        cancelButton->Release();
      }
      // A press inside the panel stays there: the list beneath never sees it.
      if (result == kNotHandled && actionPanel && event &&
          (event->GetType() == CKQEVT_MOUSELBDOWN || event->GetType() == CKQEVT_MOUSELBUP)) {
        const Point mouse = GetMousePosition();
        if (actionPanel->HitTest(mouse.x, mouse.y)) result = kConsumed;
      }
    }
  } else if (row) {
    CloseActionPanel();
  } else {
    CloseActionPanel();
    if (relationList) Offer(result, *relationList, event);
  }
  // The trade panel lies over the list.
  if (!(actionPanel && actionPanel->action == DIP_TRADE)) Offer(result, *actionList, event);
  return false;
}

bool DiplomacyPanel::HasReplacementCandidate(int32_t position) const {
  return owner && !CollectMinisterCandidates(*owner->GetCountry(), position).empty();
}

void DiplomacyPanel::HandleCabinet(CKQEvent* event, int& result) {
  for (int32_t p = kFirstReplaceablePosition; p < kCabinetPositions; ++p) {
    if (result != kNotHandled) return;
    if (!HasReplacementCandidate(p)) continue;
    Button& picture = *cabinetPictures[static_cast<size_t>(p)];
    picture.clicked = false;
    result = picture.HandleEvent(event);
    if (!picture.clicked) continue;
    ministerPopup = std::make_unique<MinisterReplacementDialog>(owner->GetCountry()->GetMinister(p), p);
    ministerPopup->SetPosition(376, 408);
  }
}

void DiplomacyPanel::HandlePolicies(CKQEvent* event, int& result) {
  Country* self = CountryOf(owner);
  if (!self) return;
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    const int32_t v = self->GetDomesticSlider(i);
    Button& minus = *minusButtons[static_cast<size_t>(i)];
    Button& plus = *plusButtons[static_cast<size_t>(i)];
    minus.Enable();
    if (!self->IsDomesticSliderValueAllowed(i, v + 1)) minus.Disable();
    plus.Enable();
    if (!self->IsDomesticSliderValueAllowed(i, v - 1)) plus.Disable();
    // The knob only follows the country: it is never dragged.
    if (event && event->GetType() == CKQEVT_TIMER_TICK_LOOP) policySliders[static_cast<size_t>(i)]->HandleEvent(event);
    minus.clicked = false;
    Offer(result, minus, event);
    if (minus.clicked) {
      self->PostChangePolicyRequest(static_cast<uint32_t>(i), static_cast<uint32_t>(v + 1));
      Update();
    }
    plus.clicked = false;
    Offer(result, plus, event);
    if (plus.clicked) {
      self->PostChangePolicyRequest(static_cast<uint32_t>(i), static_cast<uint32_t>(v - 1));
      Update();
    }
  }
}

int DiplomacyPanel::HandleEvent(CKQEvent* event) {
  int result = kNotHandled;
  if (!GetChosenCountry()) SetSubjectCountry(nullptr);
  if (ministerPopup) {
    result = ministerPopup->HandleEvent(event);
    if (result == kCloseMe) {
      ministerPopup.reset();
      // A replaced minister shows at once.
      SetSubjectCountry(GetChosenCountry());
      result = kConsumed;
    }
  }
  Offer(result, *countryList, event);
  // The row stays current after the click, so the comparison with chosenCountry keeps the panel
  // from being rebuilt on every event.
  if (auto* row = dynamic_cast<CountryListItem*>(countryList->currentItem); row && row->country != chosenCountry)
    if (Country* picked = GetCountryByIndex(static_cast<int32_t>(row->country))) SetSubjectCountry(picked);
  if (const int32_t tab = OfferFilterTabs(filterTabs, event, result); tab >= 0) FilterCountries(tab);
  if (ownShield) {
    ownShield->clicked = false;
    Offer(result, *ownShield, event);
    if (ownShield->clicked) {
      // Without this the row would still be current, and the next event would pick its country
      // again.
      countryList->ClearCurrentItem();
      SetSubjectCountry(nullptr);
    }
  }
  // A sending may change the chosen country: nothing below acts on this event.
  if (HandleActions(event, result)) return kNotHandled;
  if (IsPoliticsView()) {
    HandleCabinet(event, result);
    HandlePolicies(event, result);
  }
  // A click a part took never reaches the map.
  if (result != kNotHandled) return result == kCloseMe ? kConsumed : result;
  return PlayerPanel::HandleEvent(event);
}

// ---- Drawing

void DiplomacyPanel::DrawMinister(int32_t position, int32_t px, int32_t py) {
  Button* picture = cabinetPictures[static_cast<size_t>(position)].get();
  if (picture) {
    picture->SetPosition(px, py);
    picture->Draw(0);
  }
  const Country* chosen = GetChosenCountry();
  const Minister* m = chosen ? chosen->GetMinister(position) : nullptr;
  CImage* target = Display::backBuffer;
  Font* font = GetFont(kPlainFont);
  if (!m || !target || !font) return;
  if (const char* title = GetPositionName(position)) font->DrawText(title, px + 48, py, target, 0xFFFF);
  // A temporary list does the wrapping at a width of 100; its height of 5000 leaves far more lines
  // than a name needs.
  WidgetList name(100, 5000, 0, 0);
  name.textColour = RgbTo16(255, 189, 0);
  name.AddWrappedTextDefault(m->GetName());
  name.SetPosition(px + 48, py + 15);
  name.Draw(0);
}

int DiplomacyPanel::Draw(uint32_t arg) {
  if (!GetChosenCountry()) Update();
  const bool politics = IsPoliticsView();
  background->MoveToAndDraw(96, 96);
  if (politics)
    politicsFrame->MoveToAndDraw(368, 400);
  else
    diplomacyFrame->MoveToAndDraw(368, 96);
  if (ownShield) {
    ownShield->SetPosition(112, 112);
    ownShield->Draw(arg);
  }
  countryList->SetPosition(112, 248);
  countryList->Draw(arg);
  DrawFilterTabs(filterTabs, arg);
  for (int32_t p = 0; p < kCabinetPositions; ++p) DrawMinister(p, kCabinetX[p % 2], 416 + 48 * (p / 2));
  CImage* target = Display::backBuffer;
  Font* font = GetFont(kPlainFont);
  const Country* chosen = GetChosenCountry();
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    const int32_t y = PolicyRowY(i);
    if (font && target) {
      font->DrawText(GetPolicyLeftName(i), 736, y - 16, target, RgbTo16(255, 255, 255));
      font->DrawTextRight(GetPolicyRightName(i), 896, y - 16, target, RgbTo16(255, 255, 255));
    }
    Slider& s = *policySliders[static_cast<size_t>(i)];
    // The country's value now: an answered change shows without another showing.
    if (chosen)
      s.value = std::clamp(static_cast<float>(kHighestSliderValue - chosen->GetDomesticSlider(i)), s.minimum,
                           s.maximum);
    s.knob->Enable();
    s.SetPosition(746, y + 2);
    s.Draw(arg);
    Button& minus = *minusButtons[static_cast<size_t>(i)];
    Button& plus = *plusButtons[static_cast<size_t>(i)];
    if (politics) {
      minus.SetPosition(736, y);
      plus.SetPosition(880, y);
      minus.Draw(arg);
      plus.Draw(arg);
    } else {
      minus.SetPosition(-100, -100);
      plus.SetPosition(-100, -100);
    }
  }
  actionList->SetPosition(760, 112);
  actionList->Draw(arg);
  if (actionPanel) {
    // The open panel lies over the lists and the cabinet drawn before it.
    TextLayer over;
    actionPanel->MoveToAndDraw(376, 104);
    if (actionPanel->UsesSendButtons()) {
      const bool tall = actionPanel->GetHeight() > 350;
      const int32_t row = tall ? 612 : 354;
      sendButton->SetPosition(tall || actionPanel->UsesWideButtonRow() ? 844 : 660, row);
      cancelButton->SetPosition(400, row);
      sendButton->Draw(arg);
      cancelButton->Draw(arg);
    }
  } else {
    if (chosenShield) {
      chosenShield->SetPosition(384, 112);
      chosenShield->Draw(arg);
    }
    if (relationList) {
      relationList->SetPosition(384, 212);
      relationList->Draw(arg);
    }
  }
  if (ministerPopup) ministerPopup->Draw(arg);
  return 0;
}
