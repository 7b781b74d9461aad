#include "ui/diplomacy/IntelligencePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/Research.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/TextRecord.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Relation.h"
#include "rules/SpyMissions.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/CountryChooser.h"
#include "ui/diplomacy/CountryListItem.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/EspionageActionPanel.h"
#include "ui/diplomacy/IntelligenceTeamItem.h"
#include "ui/diplomacy/RelationLines.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr uint16_t kCountryIdType = 3;
constexpr uint32_t kFunding = 2, kCounterEspionage = 14, kSpyMode = 13, kAssassination = 1;
constexpr uint32_t kForeignActions[] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14};
constexpr const char* kRollKeys[static_cast<size_t>(kSpyActionCount)] = {
    "SPY_STEAL_TECH_ROLL",       "SPY_MINISTER_ASSASSINATION_ROLL", "SPY_INCREASE_INTELLIGENCE_FOUNDING_ROLL",
    "SPY_SMEAR_CAMPAIGN_ROLL",   "SPY_COUP_ROLL",                   "SPY_SABOTAGE_INDUSTRY_ROLL",
    "SPY_NUCLEAR_SABOTAGE_ROLL", "SPY_FOUND_PARTISANS_ROLL",        "SPY_DESTROY_AA_ROLL",
    "SPY_DESTROY_FLEET_BASE_ROLL", "SPY_DESTROY_AIR_BASE_ROLL",     "SPY_MASSMEDIA_ROLL",
    "SPY_DISRUPT_TECHTEAM_ROLL", "SPY_CHANGE_MODE_ROLL",            "SPY_COUNTER_ESPIONAGE_ROLL"};
constexpr int32_t kReportSpacer = 16;
// The report's band below the frame, and the open action panel's top.
constexpr int32_t kReportX = 379, kInfoTop = 409, kMessageTop = 412, kReportWidth = 304, kReportHeight = 312;
constexpr int32_t kReportGap = 4, kActionPanelY = 104;

// Passes the event on only while nobody has handled it, so the order of the Offer calls decides
// who wins where elements overlap.
void Offer(int& result, UIElement& element, CKQEvent* event) {
  if (result == kNotHandled) result = element.HandleEvent(event);
}

// Returns a reference into the player's dates, one entry per country index; target must be a valid
// index.
const GameDate& WaitDate(const Country& player, uint32_t target) { return player.spy_report_dates[target]; }

// The wait date lies before today.
bool WaitHasPassed(const Country& player, uint32_t target) { return !WaitDate(player, target).IsNotBefore(GetGameDate()); }

std::string Format(SpyText family, int32_t level, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(GetSpyLevelText(family, level), args);
}

}  // namespace

IntelligencePanel::IntelligencePanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  intelligenceFrame = std::make_unique<Drawable>("gfx\\interface\\frame_Intelligence.bmp");
  diplomacyFrame = std::make_unique<Drawable>("gfx\\interface\\frame_diplomacy.bmp");
  background = std::make_unique<Drawable>("gfx\\interface\\bg_intelligence.bmp");
  background->SetImagePalette(GetPalette("bg_diplomacy.bmp"));
  countryList = std::make_unique<WidgetList>(CountryListItem::kWidth, 408, 0, 0);
  MakeCountryFilterTabs(tabs);
  actionList = std::make_unique<WidgetList>(152, 264, 0, 0);
  MakeSendButtons(sendButton, cancelButton);
  Font* bold = GetFont(kBoldFont);
  infoList = std::make_unique<WidgetList>(kReportWidth, kReportHeight, 0, 0);
  infoList->SetPosition(kReportX, kInfoTop);
  messageList = std::make_unique<WidgetList>(kReportWidth, kReportHeight, 0, 0);
  messageList->SetPosition(kReportX, kMessageTop);
  if (bold) messageList->font = bold;
}

IntelligencePanel::~IntelligencePanel() = default;

Country* IntelligencePanel::GetSubjectCountry() const { return GetCountryByIndex(static_cast<int32_t>(subject)); }

// ---- Showing

void IntelligencePanel::Update() {
  teamList = std::make_unique<WidgetList>(232, 535, 0, 0);
  Country* chosen = nullptr;
  // The diplomacy panel has passed its country on already.
  if (owner && owner->previousPanel == kDiplomacyPanelIndex)
    chosen = GetSubjectCountry();
  else
    chosen = ChooseDiplomacySubject(TheMap ? static_cast<int32_t>(TheMap->GetSelectedProvince()) : 0);
  if (owner) ownRow = std::make_unique<CountryShieldButton>(owner->GetCountry()->GetIndex());
  SetSubjectCountry(chosen);
  FilterCountries(0);
  if (TheMap) TheMap->ClearSelection();
}

void IntelligencePanel::SetSubject(const TypedId& id) {
  SetSubjectCountry(id.type == kCountryIdType ? GetCountryByIndex(static_cast<int32_t>(id.id)) : nullptr);
}

void IntelligencePanel::SetSubjectCountry(Country* country) {
  if (!country) country = CountryOf(owner);
  if (!country) return;
  subject = country->GetIndex();
  BuildTeamsAndEstimates();
  subjectRow = std::make_unique<CountryShieldButton>(subject);
  if (owner && owner->currentPanel == kIntelligencePanelIndex)
    if (SidebarPanel* diplomacy = owner->panels[kDiplomacyPanelIndex].get()) diplomacy->SetSubject(*country->GetTypedId());
  BuildRelationsList();
  SpyInfoList();
}

void IntelligencePanel::FilterCountries(int32_t tab) { FillCountryList(*countryList, tabs, tab, subject); }

void IntelligencePanel::BuildRelationsList() {
  // A new box each time, so lines of the former subject cannot remain; it stays empty if the
  // country is gone.
  relationsList = std::make_unique<RelationListBox>(344, 166);
  if (const Country* shown = GetSubjectCountry()) FillCountryRelationLines(*relationsList, *shown);
}

// ---- What the spies know

void IntelligencePanel::BuildTeamsAndEstimates() {
  estimates.counts.fill(0);
  const Country* shown = GetSubjectCountry();
  if (!shown || !teamList || !owner) return;
  teamList->ClearCurrentItem();
  teamList->DeleteItems();
  int32_t k = 5;
  for (const ListNode<RegisteredObject*>* n = shown->research_projects.GetHead(); n; n = n->next, ++k) {
    const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value);
    if (!project || !project->GetTeam()) continue;
    teamList->AddTail(new IntelligenceTeamItem(project, TeamInformationLevel(*owner->GetCountry(), *shown, k)));
    teamList->ScrollToTop();
  }
  estimates = EstimateDivisions(*owner->GetCountry(), *shown);
}

void IntelligencePanel::SpyInfoList() {
  actionList->DeleteItems();
  const Country* shown = GetSubjectCountry();
  if (!shown || !owner) return;
  const Country& player = *owner->GetCountry();
  const uint32_t self = player.GetIndex();
  if (subject == self) {
    for (uint32_t action : {kFunding, kCounterEspionage})
      actionList->AddTail(new EspionageActionItem(action, GetSpyActionText(action, 0), subject,
                                                  player.CanDoEspionageAction(action, 0, subject)));
  } else {
    const bool asleep = SpiesAsleep(player, subject);
    for (uint32_t action : kForeignActions) {
      bool enabled = player.CanDoEspionageAction(action, 0, subject);
      if (action == kFunding)
        enabled = WaitHasPassed(player, subject) && !asleep &&
                  player.relations.GetSpyActionCost(kFunding, 0, shown) < player.money && SpiesIn(player, subject) < 10;
      actionList->AddTail(
          new EspionageActionItem(action, GetSpyActionText(action, asleep ? 1 : 0), subject, enabled));
    }
  }
  actionList->ScrollToTop();
  actionList->ClearCurrentItem();
  actionPanel.reset();
  WriteReport();
}

void IntelligencePanel::WriteReport() {
  const Country* shown = GetSubjectCountry();
  if (!shown || !owner) return;
  const Country& player = *owner->GetCountry();
  const uint32_t self = player.GetIndex();
  infoList->DeleteItems();
  infoList->ScrollToTop();
  messageList->DeleteItems();
  messageList->ScrollToTop();
  const uint16_t white = RgbTo16(255, 255, 255);
  messageList->centred = true;
  if (subject == self) {
    messageList->AddWrappedText(FormatCheckedArgs(GetText("SPY_OWNCOUNTRY"),
                                                  {static_cast<int>(SpiesIn(player, self)),
                                                   static_cast<int>(CountActiveForeignSpies(player))})
                                    .c_str(),
                                white);
    return;
  }
  if (SpiesIn(player, subject) == 0 && !IsSpyAlly(player, *shown)) {
    messageList->AddWrappedText(GetText("SPY_NOSPIES"), white);
    return;
  }
  AddReport(player, *shown);
  infoList->ScrollDown();
  infoList->ScrollToTop();
  infoList->ClearCurrentItem();
}

// Adds the paragraphs in a fixed order, each followed by a spacer: spies on both sides, production
// focus, best commander if one is found, then the estimates by kind of force. Reads the subject
// and the estimates from the panel, so both must belong to the country passed in.
void IntelligencePanel::AddReport(const Country& player, const Country& shown) {
  const uint16_t white = RgbTo16(255, 255, 255);
  const auto spacer = [&] { infoList->AddTail(new ListSpacer(kReportSpacer)); };
  const std::string spies =
      Format(SpyText::TheirSpy, 10, {static_cast<int>(SpiesIn(player, subject))}) +
      Format(SpyText::OwerSpy, 10, {static_cast<int>(SpiesIn(shown, player.GetIndex()))});
  infoList->AddWrappedText(spies.c_str(), white);
  spacer();
  const std::string focus = GetProductionFocusText(GetProductionFocus(shown));
  infoList->AddWrappedTextDefault(Format(SpyText::Ind, 0, {focus.c_str()}).c_str());
  spacer();
  if (const Leader* best = FindBestCommander(shown)) {
    // A commander need not have a unit, nor the unit a province; the place is then left empty in
    // the text.
    const Province* where = best->unit ? best->unit->GetProvince() : nullptr;
    const char* place = where && where->GetName() ? where->GetName() : "";
    infoList->AddWrappedTextDefault(
        FormatCheckedArgs(GetText("BESTLEADER_SPY_INFO"), {best->GetRankName(), best->GetName(), place}).c_str());
    spacer();
  }
  // Each group carries a number and a level; the level chooses the wording and the number fills
  // it. All ships share one level.
  const SpyGroups g = GroupEstimates(estimates);
  infoList->AddWrappedTextDefault((Format(SpyText::Inf, g.infantryLevel, {g.infantry}) +
                                   Format(SpyText::Arm, g.armourLevel, {g.armour}))
                                      .c_str());
  spacer();
  infoList->AddWrappedTextDefault((Format(SpyText::Fighter, g.fighterLevel, {g.fighters}) +
                                   Format(SpyText::Bomber, g.bomberLevel, {g.bombers}))
                                      .c_str());
  spacer();
  infoList->AddWrappedTextDefault(
      (Format(SpyText::Ship, g.shipLevel, {g.battleships, g.carriers, g.battlecruisers}) +
       Format(SpyText::SmallShip, g.shipLevel, {g.smallShips}))
          .c_str());
  spacer();
}

// ---- Missions

void IntelligencePanel::SendSpyMission(int32_t action, int32_t area, int32_t minister) {
  if (!owner) return;
  // This machine's own generator: the game's sequence must stay the same on every machine.
  for (auto& event : ComposeSpyMission(action, *owner->GetCountry(), subject, static_cast<uint32_t>(area),
                                       static_cast<uint32_t>(minister), platform::CosmeticRandom()))
    ExecEventByAuthority(event.release());
  if (!GetSubjectCountry()) Update();
}

const char* IntelligencePanel::GetSpyActionTooltip(int32_t action) {
  if (action < 0 || action >= kSpyActionCount || !owner) return nullptr;
  const Country& player = *owner->GetCountry();
  const auto a = static_cast<uint32_t>(action);
  const double cost = player.relations.GetSpyActionCost(a, 0, GetSubjectCountry());
  if (SpiesIn(player, subject) == 0 && a != kFunding)
    tooltipText = FormatCheckedArgs(GetText("DIPROL_NO_SPY"), {cost});
  else if (player.money < cost && cost > 0.0)
    tooltipText = FormatCheckedArgs(GetText("DIPROL_COST"), {cost});
  else
    tooltipText = FormatCheckedArgs("%s\n \n%s: %.f", {GetText(kRollKeys[a]), GetText("RESOURCE_MONEY"), cost});
  return tooltipText.c_str();
}

void IntelligencePanel::Send() {
  // Everything is copied from the panel first, because the reset below destroys it. Needs an open
  // panel: there is no null check.
  const uint32_t action = actionPanel->action;
  const auto area = static_cast<int32_t>(actionPanel->GetSelectedArea());
  const auto minister = static_cast<int32_t>(actionPanel->GetSelectedMinister());
  // Without this the row would stay current and the next event would open the panel again.
  actionList->ClearCurrentItem();
  actionPanel.reset();
  SendSpyMission(static_cast<int32_t>(action), area, minister);
}

// ---- Input

bool IntelligencePanel::HandleActions(CKQEvent* event, int& result) {
  const auto* row = dynamic_cast<const EspionageActionItem*>(actionList->currentItem);
  if (row && row->enabled) {
    if (actionPanel && actionPanel->action != row->key) actionPanel.reset();
    if (!actionPanel && owner)
      actionPanel = CreateEspionageActionPanel(row->key, subject, SpiesAsleep(*owner->GetCountry(), subject));
    if (actionPanel) {
      sendButton->Enable();
      if (!actionPanel->CanSend() ||
          (actionPanel->action == kAssassination &&
           actionPanel->GetSelectedMinister() == MinisterAssassinationPanel::kNoMinister)) {
        sendButton->Release();
        sendButton->Disable();
      }
      int panelAnswer = actionPanel->HandleEvent(event);
      if (panelAnswer == kCloseMe) {
        Send();
        sendButton->Release();
        cancelButton->Release();
        return true;
      }
      sendButton->clicked = cancelButton->clicked = false;
      if (actionPanel->UsesSendButtons()) {
        Offer(panelAnswer, *sendButton, event);
        Offer(panelAnswer, *cancelButton, event);
        if (sendButton->clicked && !sendButton->disabled) {
          Send();
          sendButton->Release();
          return true;
        }
        if (cancelButton->clicked) {
          actionList->ClearCurrentItem();
          actionPanel.reset();
          cancelButton->Release();
        }
      } else {
        sendButton->HandleEvent(event);
        cancelButton->HandleEvent(event);
      }
      if (panelAnswer != kNotHandled) {
        result = panelAnswer;
        return false;
      }
      // A press inside the panel stays there: the list beneath never sees it.
      if (actionPanel && event &&
          (event->GetType() == CKQEVT_MOUSELBDOWN || event->GetType() == CKQEVT_MOUSELBUP)) {
        const Point mouse = GetMousePosition();
        if (actionPanel->HitTest(mouse.x, mouse.y)) {
          result = kConsumed;
          return false;
        }
      }
    }
  } else if (row) {
    actionPanel.reset();
  } else {
    actionPanel.reset();
    if (relationsList) Offer(result, *relationsList, event);
  }
  if (result == kNotHandled) actionList->HandleEvent(event);
  return false;
}

int IntelligencePanel::HandleEvent(CKQEvent* event) {
  int result = kNotHandled;
  if (!GetSubjectCountry()) SetSubjectCountry(nullptr);
  Offer(result, *countryList, event);
  if (auto* row = dynamic_cast<CountryListItem*>(countryList->currentItem); row && row->country != subject)
    if (Country* picked = GetCountryByIndex(static_cast<int32_t>(row->country))) SetSubjectCountry(picked);
  if (const int32_t tab = OfferFilterTabs(tabs, event, result); tab >= 0) FilterCountries(tab);
  // The report is written again once, when the wait for the shown country ends.
  if (owner) {
    const bool passed = WaitHasPassed(*owner->GetCountry(), subject);
    if (!waitPassed && passed) SpyInfoList();
    waitPassed = passed;
  }
  if (ownRow) {
    ownRow->clicked = false;
    Offer(result, *ownRow, event);
    if (ownRow->clicked) {
      countryList->ClearCurrentItem();
      SetSubjectCountry(nullptr);
    }
  }
  // A sending may change the shown country: nothing below acts on this event.
  if (HandleActions(event, result)) return kNotHandled;
  if (result != kNotHandled) return result == kCloseMe ? kConsumed : result;
  return PlayerPanel::HandleEvent(event);
}

// ---- Drawing

Point IntelligencePanel::SendButtonPlace(int32_t height, bool wideRow) {
  // The row of buttons follows the picture's height: 320 gives y 409, 400 gives y 523 and 250
  // gives y 354. The wide row matters only for the low pictures, where send moves from x 660 to
  // 844.
  if (height > 300 && height < 350) return {660, 409};
  if (height > 350) return {660, 523};
  return {wideRow ? 844 : 660, 354};
}

Point IntelligencePanel::CancelButtonPlace(int32_t height) {
  // Must use the same height steps as SendButtonPlace, or the two buttons would stand on different
  // rows.
  if (height > 300 && height < 350) return {400, 409};
  if (height > 350) return {400, 523};
  return {400, 354};
}

void IntelligencePanel::PlaceReport(int32_t panelBottom) {
  const int32_t bottom = kInfoTop + kReportHeight;
  // The partisans panel ends a few rows into the report: the report starts under it. A panel
  // that reaches the report's foot hides it on purpose, and the report keeps its band.
  const int32_t shift = panelBottom > kInfoTop && panelBottom < bottom - kReportHeight / 2
                            ? panelBottom + kReportGap - kInfoTop
                            : 0;
  for (auto [list, top] : {std::pair{infoList.get(), kInfoTop}, std::pair{messageList.get(), kMessageTop}}) {
    if (list->y == top + shift && list->height == kReportHeight - shift) continue;
    list->height = kReportHeight - shift;
    list->SetPosition(kReportX, top + shift);
  }
}

int IntelligencePanel::Draw(uint32_t arg) {
  if (!GetSubjectCountry()) Update();
  background->MoveToAndDraw(96, 96);
  if (owner && subject == owner->GetCountry()->GetIndex())
    intelligenceFrame->MoveToAndDraw(368, 400);
  else
    diplomacyFrame->MoveToAndDraw(368, 96);
  if (ownRow) {
    ownRow->SetPosition(112, 112);
    ownRow->Draw(arg);
  }
  countryList->SetPosition(112, 248);
  countryList->Draw(kSpyNetworkRows);
  DrawFilterTabs(tabs, arg);
  if (teamList && teamList->GetCount() > 0) {
    teamList->SetPosition(713, 409);
    teamList->Draw(0);
  }
  PlaceReport(actionPanel ? kActionPanelY + actionPanel->GetHeight() : 0);
  infoList->Draw(0);
  messageList->Draw(0);
  actionList->SetPosition(760, 112);
  actionList->Draw(0);
  if (actionPanel) {
    // The open panel lies over the lists and the cabinet drawn before it.
    TextLayer over;
    actionPanel->MoveToAndDraw(376, kActionPanelY);
    if (actionPanel->UsesSendButtons()) {
      const int32_t h = actionPanel->GetHeight();
      const Point send = SendButtonPlace(h, actionPanel->UsesWideButtonRow());
      const Point cancel = CancelButtonPlace(h);
      sendButton->SetPosition(send.x, send.y);
      cancelButton->SetPosition(cancel.x, cancel.y);
      sendButton->Draw(arg);
      cancelButton->Draw(arg);
    }
  } else {
    if (subjectRow) {
      subjectRow->SetPosition(384, 112);
      subjectRow->Draw(arg);
    }
    if (relationsList) {
      relationsList->SetPosition(384, 212);
      relationsList->Draw(arg);
    }
  }
  return 0;
}

// ---- Tooltips

const char* IntelligencePanel::GetTooltip(int32_t px, int32_t py) {
  if (!GetSubjectCountry() || !owner) return nullptr;
  if (actionPanel && actionPanel->HitTest(px, py)) return actionPanel->GetTooltip(px, py);
  if (actionList->HitTest(px, py)) {
    const GameDate& wait = WaitDate(*owner->GetCountry(), subject);
    if (wait.IsAfter(GetGameDate())) {
      tooltipText = std::string(GetText("SPY_NO_INSTANT")) + "\n" + LocalPlayer::FormatDateTime(wait);
      return tooltipText.c_str();
    }
    for (ListNode<Widget*>* n = actionList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<EspionageActionItem*>(n->value); row && row->highlighted)
        return GetSpyActionTooltip(static_cast<int32_t>(row->key));
  }
  if (countryList->HitTest(px, py)) return countryList->GetTooltip(px, py);
  return actionPanel ? actionPanel->GetTooltip(px, py) : nullptr;
}

const char* IntelligencePanel::GetTooltipDetail(int32_t px, int32_t py) {
  // Follows the order of GetTooltip, so title and detail come from the same element; the actions
  // have no detail.
  if (actionPanel && actionPanel->HitTest(px, py)) return actionPanel->GetTooltipDetail(px, py);
  if (GetSubjectCountry() && countryList->HitTest(px, py)) return countryList->GetTooltipDetail(px, py);
  return nullptr;
}
