#include "ui/diplomacy/DiplomaticActionPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryNames.h"
#include "country/CountryTable.h"
#include "data/Minister.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/Treaty.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ExpeditionaryForcePanel.h"
#include "ui/diplomacy/LiberationPanel.h"
#include "ui/diplomacy/PeaceOfferPanel.h"
#include "ui/diplomacy/TradeAgreementPanels.h"
#include "ui/diplomacy/TradeNegotiationPanel.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kNegotiations = "gfx\\interface\\bg_action_negotiations.bmp";
// The treaty kind that DeclareWarLines searches for between the two countries.
constexpr uint32_t kPeaceTreaty = 2;

// Names the evaluation that ChanceOf runs for a panel; None means that no chance is shown.
enum class Chance { None, AllianceOffer, JoinRequest, Coup, MilitaryAccess, TerritoryDemand, NonAggression };

struct PanelRow {
  const char* bitmap;  // none: the action has no panel
  const char* title;   // none: a panel of its own comes later; its button text stands in
  // True puts the title into a wrapped list 320 wide; false draws it as one centred line, whatever
  // its length.
  bool wrapped;
  Chance chance;
};

// Indexed by action number, so the rows must stay in the order of those numbers: a row put in the
// middle would give every later action its neighbour's picture and title. A row left out at the
// end would be zeroed, and its null bitmap would mean no panel.
constexpr PanelRow kPanels[kDiplomaticActionCount] = {
    {"gfx\\interface\\dip_declare_war.bmp", "DECLARE_WAR_TITLE", false, Chance::None},
    {"gfx\\interface\\dip_offer_alliance.bmp", "NEW_ALLIANCE_TITLE", false, Chance::AllianceOffer},
    {"gfx\\interface\\dip_offer_alliance.bmp", "INVITE_ALLIANCE_TITLE", false, Chance::AllianceOffer},
    {kNegotiations, "JOIN_ALLIANCE_TITLE", false, Chance::JoinRequest},
    {"gfx\\interface\\dip_leave_alliance.bmp", "LEAVE_ALLIANCE_TITLE", false, Chance::None},
    {"gfx\\interface\\dip_ban_from_alliance.bmp", "BAN_FROM_ALLIANCE_TITLE", false, Chance::None},
    {"gfx\\interface\\dip_influence_nation.bmp", "INFLUENCE_NATION_TITLE", true, Chance::None},
    {kNegotiations, "COUP_NATION_TITLE", true, Chance::Coup},
    {"gfx\\interface\\dip_military_access.bmp", "ASK_MILACC_TITLE", true, Chance::MilitaryAccess},
    {kNegotiations, "CANCEL_MILACC_TITLE", true, Chance::None},
    {kNegotiations, "REV_MILACC_TITLE", true, Chance::None},
    {"gfx\\interface\\dip_military_controll.bmp", "ASSUME_CONTROL_TITLE", true, Chance::None},
    {kNegotiations, "CANCEL_CONTROL_TITLE", true, Chance::None},
    {"gfx\\interface\\dip_expeditionary_force.bmp", nullptr, false, Chance::None},
    {"gfx\\interface\\dip_guarantee_independence.bmp", "GUARANTEE_INDE_TITLE", true, Chance::None},
    {kNegotiations, "ANNEX_NATION_TITLE", true, Chance::None},
    {kNegotiations, "PUPPET_NATION_TITLE", true, Chance::None},
    {kNegotiations, "DEMAND_TERRITORY_TITLE", true, Chance::TerritoryDemand},
    {"gfx\\interface\\bg_action_big_negotiations.bmp", nullptr, false, Chance::None},
    {"gfx\\interface\\dip_offer_non_agression_pact.bmp", "OFFER_NAP_TITLE", true, Chance::NonAggression},
    {"gfx\\interface\\dip_cancel_nonagression.bmp", "CANCEL_NAP_TITLE", true, Chance::None},
    {"gfx\\interface\\dip_offer_trade.bmp", nullptr, false, Chance::None},
    {"gfx\\interface\\break_trade_agreement.bmp", nullptr, false, Chance::None},
    {nullptr, nullptr, false, Chance::None},
    {"gfx\\interface\\bg_peace.bmp", nullptr, false, Chance::None},
    {kNegotiations, "RELEASE_PUPPET_TITLE", true, Chance::None},
    {kNegotiations, nullptr, false, Chance::None},
    {kNegotiations, nullptr, false, Chance::None},
};

// The chance the target agrees; none where it is not shown. A country a human leads is never
// asked: only the coup's chance, which the player's own country reckons, is always shown.
bool ChanceOf(Chance kind, const Country& target, int32_t& out) {
  const Country* player = LocalPlayerCountry();
  if (!player || kind == Chance::None) return false;
  if (kind == Chance::Coup) {
    out = player->EvaluateCoup(target.GetIndex());
    return true;
  }
  if (CountryControllerTable[target.GetIndex()] != 0) return false;
  const uint32_t self = player->GetIndex();
  switch (kind) {
    case Chance::AllianceOffer: out = target.EvaluateAllianceOffer(self); break;
    case Chance::JoinRequest: out = target.EvaluateJoinRequest(self); break;
    case Chance::MilitaryAccess: out = target.EvaluateMilitaryAccessRequest(self); break;
    case Chance::TerritoryDemand: out = target.EvaluateTerritoryDemand(self); break;
    default: out = target.EvaluateNonAggressionOffer(self); break;
  }
  return true;
}

// What the declaration of war tells: a peace treaty in force, the dissent, the allies.
std::vector<std::string> DeclareWarLines(const Country& target) {
  std::vector<std::string> lines;
  const Country* player = LocalPlayerCountry();
  if (!player) return lines;
  if (FindTreatyBetween(player->GetIndex(), target.GetIndex(), kPeaceTreaty)) lines.emplace_back(GetText("DW_HAVETREATY"));
  lines.push_back(FormatChecked(GetText("DW_DISSENT"), static_cast<double>(target.GetInterventionScore(player))));
  if (target.alliance)
    lines.push_back(std::string(GetText("DW_ALLIES")) +
                    JoinCountryNames(target.alliance->GetMembers(), target.GetIndex(), target.GetIndex()) + "\n");
  return lines;
}

}  // namespace

// The list is a local object, so the texts are wrapped anew at each call and the caller's strings
// need to last only until it returns.
void DrawWrapped(Font* font, uint16_t colour, bool centred, int32_t px, int32_t py,
                 const std::vector<std::string>& texts, uint32_t arg) {
  WidgetList list(320, 140, 0, 0);
  if (font) list.font = font;
  list.textColour = colour;
  list.centred = centred;
  list.SetPosition(px, py);
  for (const std::string& text : texts) list.AddWrappedTextDefault(text.c_str());
  list.Draw(arg);
}

// The lines stand 220, 242 and 254 below the panel's top, plus the offset. For a panel at y 104
// with offset 0 that is 324, 346 and 358. A font that cannot be had drops only its own lines, and
// without a back buffer nothing is drawn.
void DrawSureQuestion(Drawable& panel, int32_t offset) {
  const Point at = panel.GetPosition();
  const int32_t cx = at.x + panel.GetWidth() / 2;
  CImage* backBuffer = Display::backBuffer;
  if (!backBuffer) return;
  if (Font* large = GetFont(kLargeFont))
    large->DrawTextCenteredShadowed(GetText("DWMLORD"), cx, at.y + 220 + offset, backBuffer, 0xFFFF);
  if (Font* plain = GetFont(kPlainFont)) {
    plain->DrawTextCenteredShadowed(GetText("DWAREYOUSURE1"), cx, at.y + 242 + offset, backBuffer, 0xFFFF);
    plain->DrawTextCenteredShadowed(GetText("DWAREYOUSURE2"), cx, at.y + 254 + offset, backBuffer, 0xFFFF);
  }
}

// Red falls and green rises by 2.5 for each point, and fractions are cut off. A chance of 40 gives
// red 150 and green 100; 33 gives 167 and 82; 130 is taken as 100 and gives red 0 and green 250.
uint16_t ChanceColour(int32_t chance) {
  // Outside 0..100 the red would turn negative: the chance is taken at its end first.
  const double c = std::clamp(chance, 0, 100);
  return RgbTo16(static_cast<int32_t>(250.0 - c * 2.5), static_cast<int32_t>(c * 2.5), 0);
}

// The number is printed as it comes; the limit to 0..100 belongs to the colour alone.
std::string FormatChanceLine(int32_t chance) {
  return FormatCheckedArgs("%s: %d", {GetText("T_CHANCE"), static_cast<int>(chance)});
}

DiplomaticActionPanel::DiplomaticActionPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : Drawable(bitmap), target(panelTarget), action(panelAction) {}

DiplomaticActionPanel::~DiplomaticActionPanel() = default;

// Looked up at every call instead of keeping a pointer, so a country that leaves play while the
// panel is open is noticed. Callers must test the result.
Country* DiplomaticActionPanel::GetTargetCountry() const { return GetCountryByIndex(static_cast<int32_t>(target)); }

// The picture goes first, because whatever is drawn later covers it.
int DiplomaticActionPanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  DrawSureQuestion(*this, 0);
  return 0;
}

TextActionPanel::TextActionPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap) {}

// The tests run from left to right: the target must exist and the action be in range before the
// table is indexed.
bool TextActionPanel::GetChance(int32_t& chance) const {
  const Country* country = GetTargetCountry();
  return country && action < static_cast<uint32_t>(kDiplomaticActionCount) &&
         ChanceOf(kPanels[action].chance, *country, chance);
}

// The base draws first so that the texts lie over the picture. If the target is gone, the picture
// and the question remain and the rest is left out.
int TextActionPanel::Draw(uint32_t arg) {
  DiplomaticActionPanel::Draw(arg);
  const Country* country = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!country || !backBuffer || action >= static_cast<uint32_t>(kDiplomaticActionCount)) return 0;
  const PanelRow& row = kPanels[action];
  const Point at = GetPosition();
  const int32_t cx = at.x + GetWidth() / 2;
  Font* large = GetFont(kLargeFont);
  // A row without a title uses the action's button text, which takes no country name.
  const std::string title = row.title ? FormatChecked(GetText(row.title), country->GetName())
                                      : std::string(GetDiplomaticActionText(action));
  // Without the large font a wrapped title falls back to the list's own font, while a single-line
  // title is not drawn.
  if (row.wrapped)
    DrawWrapped(large, 0xFFFF, true, at.x + 16, at.y + 36, {title}, arg);
  else if (large)
    large->DrawTextCenteredShadowed(title.c_str(), cx, at.y + 36, backBuffer, 0xFFFF);
  std::vector<std::string> lines;
  // Only these two actions have explanation lines; for the others the vector stays empty and no
  // list is made.
  if (action == DIP_DECLARE_WAR) lines = DeclareWarLines(*country);
  if (action == DIP_OFFER_ALLIANCE) lines.emplace_back(GetText("NEWALL_EXPL"));
  if (!lines.empty()) DrawWrapped(nullptr, RgbTo16(255, 189, 0), false, at.x + 16, at.y + 68, lines, arg);
  // The chance is reckoned again at each drawing, so it follows the state of the game while the
  // panel is open.
  if (int32_t chance = 0; large && GetChance(chance))
    large->DrawTextCenteredShadowed(FormatChanceLine(chance).c_str(), cx, at.y + 200, backBuffer,
                                    ChanceColour(chance));
  return 0;
}

std::unique_ptr<DiplomaticActionPanel> CreateDiplomaticActionPanel(uint32_t action, uint32_t target) {
  // The range test must come first, since it guards the table access after it. A null bitmap marks
  // an action that is carried out without a panel.
  if (action >= static_cast<uint32_t>(kDiplomaticActionCount) || !kPanels[action].bitmap) return nullptr;
  const char* bitmap = kPanels[action].bitmap;
  // The cases down to DIP_RELEASE_PUPPET make text panels that differ in type alone and take their
  // content from the table. The ones after it have classes of their own. An action with a bitmap
  // but no case here would get no panel.
  switch (action) {
    case DIP_DECLARE_WAR: return std::make_unique<DeclareWarPanel>(action, target, bitmap);
    case DIP_OFFER_ALLIANCE: return std::make_unique<OfferAlliancePanel>(action, target, bitmap);
    case DIP_BRING_TO_ALLIANCE: return std::make_unique<InviteToAlliancePanel>(action, target, bitmap);
    case DIP_JOIN_ALLIANCE: return std::make_unique<JoinAlliancePanel>(action, target, bitmap);
    case DIP_LEAVE_ALLIANCE: return std::make_unique<LeaveAlliancePanel>(action, target, bitmap);
    case DIP_BAN_FROM_ALLIANCE: return std::make_unique<BanFromAlliancePanel>(action, target, bitmap);
    case DIP_INFLUENCE_NATION: return std::make_unique<InfluenceNationPanel>(action, target, bitmap);
    case DIP_COUP_NATION: return std::make_unique<CoupNationPanel>(action, target, bitmap);
    case DIP_ASK_FOR_MILITARY_ACCESS: return std::make_unique<AskMilitaryAccessPanel>(action, target, bitmap);
    case DIP_CANCEL_MILITARY_ACCESS: return std::make_unique<CancelMilitaryAccessPanel>(action, target, bitmap);
    case DIP_REVOKE_MILITARY_ACCESS: return std::make_unique<RevokeMilitaryAccessPanel>(action, target, bitmap);
    case DIP_ASSUME_MILITARY_CONTROL: return std::make_unique<AssumeMilitaryControlPanel>(action, target, bitmap);
    case DIP_CANCEL_MILITARY_CONTROL: return std::make_unique<CancelMilitaryControlPanel>(action, target, bitmap);
    case DIP_GUARANTEE_INDEPENDENCE: return std::make_unique<GuaranteeIndependencePanel>(action, target, bitmap);
    case DIP_ANNEX_NATION: return std::make_unique<AnnexNationPanel>(action, target, bitmap);
    case DIP_PUPPET_REGIME: return std::make_unique<PuppetNationPanel>(action, target, bitmap);
    case DIP_DEMAND_TERRITORY: return std::make_unique<DemandTerritoryPanel>(action, target, bitmap);
    case DIP_OFFER_NON_AGGRESSION: return std::make_unique<OfferNonAggressionPanel>(action, target, bitmap);
    case DIP_CANCEL_NA: return std::make_unique<CancelNonAggressionPanel>(action, target, bitmap);
    case DIP_RELEASE_PUPPET: return std::make_unique<ReleasePuppetPanel>(action, target, bitmap);
    case DIP_SEND_EXPEDITIONARY_FORCE: return std::make_unique<ExpeditionaryForcePanel>(action, target, bitmap);
    case DIP_TRADE: return std::make_unique<TradeNegotiationPanel>(action, target, bitmap);
    case DIP_OFFER_TA: return std::make_unique<OfferTradeAgreementPanel>(action, target, bitmap);
    case DIP_CANCEL_TA: return std::make_unique<CancelTradeAgreementPanel>(action, target, bitmap);
    case DIP_SUE_FOR_PEACE: return std::make_unique<PeaceOfferPanel>(action, target, bitmap);
    // The target starts at 0 instead of the one passed in, because this action is opened on the
    // player's own country. SendDiplomaticAction later reads the country to free from the panel's
    // target.
    case LIBERATE_NATION: return std::make_unique<LiberationPanel>(action, 0, bitmap);
    case DONTSENDFORCES: return std::make_unique<RefuseForcesPanel>(action, target, bitmap);
    default: return nullptr;
  }
}
