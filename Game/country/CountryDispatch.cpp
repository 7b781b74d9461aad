// Country::HandleEvent: the one switch from an event type to its handler, the three types
// handled in line, and the default delivery to the units and the relation table.
#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>
#include "core/Log.h"
#include "events/SessionState.h"
#include "events/EventClasses.h"

#include "country/Country.h"
#include "country/CountryController.h"
#include "country/CountryEvents.h"
#include "country/CountryRemoval.h"
#include "country/PreferenceSync.h"
#include "engine/MusicPlayer.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "military/Unit.h"

namespace {

using Handler = int (Country::*)(CKQEvent*);

// One row of the list below: an event type and the member function that takes it. The pointer is
// called on the receiving country with ->*.
struct Route {
  uint16_t type;
  Handler handler;
};

// HandleEvent consults the table only between these two bounds. A row added below 23 would be
// stored but not reached until this bound moves with it.
constexpr uint16_t kFirstRoutedType = 23;
// This bound also sizes the table: 457 entries, indexes 0 to 456. It must be raised before a row
// with a higher type is added, since the fill loop writes at the row's type without a check.
constexpr uint16_t kLastRoutedType = 456;

// Every handled type 23..456 and its handler; the handlers are virtual, so the derived
// classes' replacements run through the same table.
constexpr Route kRoutes[] = {
    {23, &Country::OnTimerHour},
    {24, &Country::OnTimerDay},
    {25, &Country::OnTimerMonth},
    {26, &Country::OnTimerYear},
    {27, &Country::OnTimerTickLoop},
    {53, &Country::OnUnitDelete},
    {54, &Country::OnRedeployUnit},
    {58, &Country::OnRenameObject},
    {65, &Country::OnDisbandUnit},
    {77, &Country::OnGameStarted},
    {85, &Country::OnTransferAllArmies},
    {86, &Country::OnTransferAllLeaders},
    {88, &Country::OnTransferOneLeader},
    {98, &Country::OnExecChangePolicy},
    {99, &Country::OnGainManpower},
    {102, &Country::OnCreateArmy},
    {103, &Country::OnCreateAir},
    {104, &Country::OnCreateArmyOnFleet},
    {105, &Country::OnCreateFleet},
    {106, &Country::OnCreateDivision},
    {107, &Country::OnAddDivision},
    {108, &Country::OnKillDivision},
    {109, &Country::OnRemoveDivision},
    {112, &Country::OnAddBrigade},
    {113, &Country::OnRemoveBrigade},
    {114, &Country::OnCombatEventChance},
    {115, &Country::OnCombatEventChance},
    {116, &Country::OnCombatEventChance},
    {117, &Country::OnCombatEventChance},
    {118, &Country::OnCombatEventChance},
    {119, &Country::OnCombatEventChance},
    {120, &Country::OnCombatEventChance},
    {121, &Country::OnEnableTask},
    {124, &Country::OnProvChangeControl},
    {125, &Country::OnProvChangeOwner},
    {126, &Country::OnProvGiven},
    {127, &Country::OnProvBattleWon},
    {128, &Country::OnProvBattleLost},
    {129, &Country::OnProvSiegeWon},
    {130, &Country::OnProvSiegeLost},
    {135, &Country::OnCreateConvoy},
    {137, &Country::OnDiplomaticEvent},
    {140, &Country::OnChangeModifier},
    {141, &Country::OnCreateLeader},
    {142, &Country::OnActivateLeader},
    {145, &Country::OnKillLeader},
    {155, &Country::OnInvestmentChange},
    {160, &Country::OnExecuteEvent},
    {161, &Country::OnCreateCountry},
    {167, &Country::OnSetSendDate},
    {168, &Country::OnSwitchAllegiance},
    {170, &Country::SetGodMode},
    {171, &Country::SetGodMode},
    {183, &Country::OnCreateAlliance},
    {184, &Country::OnAllianceAddOffer},
    {185, &Country::OnAllianceSubOffer},
    {187, &Country::OnSplitWar},
    {188, &Country::OnLeaveWar},
    {189, &Country::OnWeDeclareWar},
    {190, &Country::OnTheyDeclareWar},
    {191, &Country::OnJoinWar},
    {192, &Country::OnOfferPeace},
    {209, &Country::OnExecOfferAnnexation},
    {210, &Country::OnExecSetAnnexation},
    {211, &Country::OnExecDeclineAnnexation},
    {212, &Country::OnExecDestroyAlliance},
    {213, &Country::OnExecJoinAlliance},
    {214, &Country::OnExecLeaveAlliance},
    {215, &Country::OnExecInviteAlliance},
    {216, &Country::OnExecAskJoinAlliance},
    {217, &Country::OnExecBannedFromAlliance},
    {218, &Country::OnExecDeclineAllianceOffer},
    {219, &Country::OnExecDeclineAllianceJoin},
    {220, &Country::OnExecAcceptPeace},
    {221, &Country::OnExecDeclinePeace},
    {222, &Country::OnExecCreatePeaceOffer},
    {223, &Country::OnExecSetupWar},
    {224, &Country::OnExecGuarantee},
    {225, &Country::OnBreakGuarantee},
    {227, &Country::OnCountryBroken},
    {229, &Country::OnSendToConvoys},
    {244, &Country::OnActivateTeam},
    {257, &Country::OnExecOfferMilitaryAccess},
    {258, &Country::OnExecAcceptMilitaryAccess},
    {259, &Country::OnExecDeclineMilitaryAccess},
    {260, &Country::OnExecCancelMilitaryAccess},
    {261, &Country::OnExecRevokeMilitaryAccess},
    {264, &Country::OnChangeTag},
    {265, &Country::OnReplaceLeader},
    {268, &Country::OnCancelConstruction},
    {281, &Country::OnAddCore},
    {282, &Country::OnRemoveCore},
    {289, &Country::OnExecRelation},
    {290, &Country::OnShadowMinister},
    {291, &Country::OnChangeMinister},
    {292, &Country::OnInitMinister},
    {293, &Country::OnAddMinister},
    {297, &Country::OnWhitePeace},
    {308, &Country::OnCheckEcoData},
    {311, &Country::OnStartDevelopment},
    {312, &Country::OnDeployDevelopment},
    {313, &Country::OnCancelDevelopment},
    {315, &Country::OnDeployToConvoys},
    {316, &Country::OnDeployToPool},
    {317, &Country::OnPromoteLeader},
    {323, &Country::OnConvoyCancel},
    {324, &Country::OnGetTech},
    {325, &Country::OnPurge},
    {326, &Country::OnDissent},
    {327, &Country::OnNukeDissent},
    {328, &Country::OnRegimeFalls},
    {329, &Country::OnSetLeaderSkill},
    {330, &Country::OnSetMinisterSkill},
    {331, &Country::OnSetLeaderLoyalty},
    {332, &Country::OnSetMinisterLoyalty},
    {334, &Country::OnCivilWar},
    {335, &Country::OnCivilWarSplit},
    {336, &Country::OnTransferDivision},
    {337, &Country::OnHoldElection},
    {338, &Country::OnStealTech},
    {339, &Country::OnGainTech},
    {340, &Country::OnResearchSabotaged},
    {341, &Country::OnDetectUnits},
    {342, &Country::OnRevealLeaderLoyalty},
    {343, &Country::OnRevealMinisterLoyalty},
    {344, &Country::OnAddBuilding},
    {345, &Country::OnAddResource},
    {346, &Country::OnAddResource},
    {347, &Country::OnAddResource},
    {348, &Country::OnAddResource},
    {349, &Country::OnAddResource},
    {350, &Country::OnConvoyPool},
    {351, &Country::OnProvinceKeyPoints},
    {352, &Country::OnAddResource},
    {353, &Country::OnPeace},
    {354, &Country::OnAccess},
    {355, &Country::OnKillMinister},
    {356, &Country::OnCountryModifier},
    {357, &Country::OnCountryModifier},
    {358, &Country::OnUpdateDivisionValue},
    {359, &Country::OnUpdateExtraValue},
    {360, &Country::OnNewUnitModel},
    {361, &Country::OnActivateUnitType},
    {362, &Country::OnAllowDigIn},
    {363, &Country::OnNuclearCarrier},
    {364, &Country::OnMissileCarrier},
    {365, &Country::OnMiniSubBonus},
    {366, &Country::OnSurprise},
    {367, &Country::OnIntelligence},
    {368, &Country::OnArmyDetection},
    {369, &Country::OnAABatteries},
    {374, &Country::OnIndustrialMultiplier},
    {375, &Country::OnIndustrialModifier},
    {376, &Country::OnCarrierLevel},
    {377, &Country::OnDeactivateTech},
    {378, &Country::OnReactivateTech},
    {379, &Country::OnRemoveTech},
    {380, &Country::OnMergeTrade},
    {381, &Country::OnEfficiencyModifier},
    {382, &Country::OnPrioDevelopment},
    {383, &Country::OnPrioProject},
    {384, &Country::OnStartProject},
    {385, &Country::OnCancelProject},
    {386, &Country::OnUnitModifier},
    {387, &Country::OnDoubleNukeProd},
    {388, &Country::OnPortTakeover},
    {389, &Country::OnPastElection},
    {390, &Country::OnEndPuppet},
    {391, &Country::OnEndMastery},
    {394, &Country::OnTickProgress},
    {396, &Country::OnExtraTC},
    {397, &Country::OnCountryModifier},
    {398, &Country::OnCountryModifier},
    {399, &Country::OnCountryModifier},
    {400, &Country::OnCountryModifier},
    {401, &Country::OnCountryModifier},
    {402, &Country::OnCountryModifier},
    {403, &Country::OnCountryModifier},
    {404, &Country::OnCountryModifier},
    {405, &Country::OnCountryModifier},
    {406, &Country::OnTaskEfficiency},
    {407, &Country::OnMaxPositioning},
    {408, &Country::OnMinPositioning},
    {409, &Country::OnScrapBrigadeModel},
    {410, &Country::OnScrapDivisionModel},
    {411, &Country::OnAllowBuilding},
    {412, &Country::OnEvent412},
    {413, &Country::OnEvent413},
    {414, &Country::OnEvent414},
    {415, &Country::OnCountryModifier},
    {416, &Country::OnManpowerMod},
    {417, &Country::OnBuildingProdMod},
    {418, &Country::OnConvoyProdMod},
    {419, &Country::OnActivateTech},
    {420, &Country::OnGasAttack},
    {421, &Country::OnGasProtection},
    {422, &Country::OnAddProvResource},
    {423, &Country::OnPrioUnit},
    {424, &Country::OnCanReinforceUnit},
    {425, &Country::OnCanUpgradeUnit},
    {426, &Country::OnCanUpgradeUnitType},
    {427, &Country::OnCanUpgradeBrigadeType},
    {434, &Country::OnBelligerence},
    {435, &Country::OnStartOffensive},
    {436, &Country::OnMaxReactorSize},
    {437, &Country::OnNukeDamage},
    {438, &Country::OnABombAllowed},
    {439, &Country::OnSleepTeam},
    {440, &Country::OnWakeTeam},
    {443, &Country::OnSpyMission443},
    {444, &Country::OnSpyMission444},
    {445, &Country::OnSpyMission445},
    {446, &Country::OnSpyMission446},
    {447, &Country::OnSpyMission447},
    {448, &Country::OnSpyMission448},
    {449, &Country::OnSpyMission449},
    {450, &Country::OnSpyMission450},
    {451, &Country::OnSpyMission451},
    {452, &Country::OnSpyMission452},
    {453, &Country::OnSpyMission453},
    {454, &Country::OnSpyCoup},
    {455, &Country::OnSpyMinisterAssassination},
    {456, &Country::OnSpyMission456},
};

// Turns the sparse list of rows into an array indexed by event type, so that finding a handler
// costs one lookup however many rows there are.
const std::array<Handler, kLastRoutedType + 1>& RouteTable() {
  // The static local is filled once, on the first call, and later calls return the same array.
  static const std::array<Handler, kLastRoutedType + 1> table = [] {
    // The braces set all entries to null. HandleEvent relies on this to tell a type without a row,
    // such as 55, from a routed one.
    std::array<Handler, kLastRoutedType + 1> t{};
    // Each type should have one row: if two rows shared a type, the later would replace the
    // earlier without notice. Several types may share one handler, as 114 to 120 do.
    for (const Route& r : kRoutes) t[r.type] = r.handler;
    return t;
  }();
  return table;
}

// A handler the controller answers: its call before or after the model's, as
// CountryController.h says for each.
int RunLed(Country& country, CountryController& leader, uint16_t type, Handler handler, CKQEvent* event) {
  switch (type) {
    case CKQEVT_TIMER_DAY: leader.BeforeDay(event); break;
    case CKQEVT_TIMER_MONTH: leader.BeforeMonth(event); break;
    case 142: leader.OnLeaderActivated(event); break;
    case 145: leader.OnLeaderKilled(event); break;
    case 209: leader.AnswerAnnexation(event); break;
    case 215: leader.AnswerAllianceInvitation(event); break;
    case 216: leader.AnswerJoinRequest(event); break;
    case 257: leader.AnswerMilitaryAccess(event); break;
    default: break;
  }
  const int result = (country.*handler)(event);
  switch (type) {
    case 107:
      leader.OnDivisionAdded();
      return result;
    case 124: return leader.AfterControlChange(event, result);
    case 137: return leader.AnswerDiplomaticMessage(event, result);
    case 192: return leader.AnswerPeace(event, result);
    default: return result;
  }
}

// Event amounts travel as raw 32-bit patterns. The bits are reinterpreted, not converted:
// 0x3F800000 gives 1.0, not 1065353216.
float FloatBits(uint32_t bits) {
  float f;
  // Copying the bytes avoids reading an integer through a float pointer, which the language's
  // aliasing rules forbid.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A playlist named in an event may only be a plain file of the playlist folder.
bool IsPlainFileName(const char* name, size_t room) {
  // The search stops at the end of the field, so a name without a closing zero is not read past
  // its room.
  const size_t n = strnlen(name, room);
  // A result equal to the room means no closing zero was found. In a field of 32 a name of 31
  // characters passes and one that fills all 32 is refused, as is an empty one.
  if (n == 0 || n == room) return false;
  // These two name folders but hold no separator, so the test below would let them through.
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  // Either slash or a colon would lead out of the folder: "a.txt" passes, "sub/a.txt" and
  // "c:a.txt" do not.
  return std::strpbrk(name, "\\/:") == nullptr;
}

// Kinds 0 to 5 follow the order used for trades, oil to supplies; the negative kinds cover what
// has no place in that order. The amount is added to what is there, so a negative one lowers it,
// and no lower limit is applied here.
void AddOffmapProduction(ResourceBundle& free, int32_t kind, float amount) {
  switch (kind) {
    case -4: free.manpower += amount; break;
    case -3: free.industrialCapacity += amount; break;
    case -2: free.escorts += amount; break;
    case -1: free.transports += amount; break;
    case 0: free.oil += amount; break;
    case 1: free.energy += amount; break;
    case 2: free.metal += amount; break;
    case 3: free.rareMaterials += amount; break;
    case 4: free.money += amount; break;
    case 5: free.supplies += amount; break;
    default: break;  // no such kind: nothing changes
  }
}

}  // namespace

int Country::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  return controller_ ? controller_->Receive(event) : Dispatch(event);
}

int Country::Dispatch(CKQEvent* event) {
  if (!event) return 0;
  // An annexation inside the handler deletes no country before it returns.
  const CountryHandlerScope scope;
  const uint16_t type = event->GetType();
  // Who may send the country what was judged before the event came here: the table of
  // RequestSenders.h takes from another machine only a player's requests for its own country.
  if (type >= kFirstRoutedType && type <= kLastRoutedType)
    if (Handler handler = RouteTable()[type]) return controller_ ? RunLed(*this, *controller_, type, handler, event) : (this->*handler)(event);
  switch (type) {
    case CKQEVT_ADD_VP:
      if (const auto* p = RecordOf<AddVpPayload>(event)) base_vp.AddPoints(p->category, FloatBits(p->amount));
      return 3;
    case CKQEVT_AI_PREFS_TEXT:
      PreferenceSync::Receive(*this, *event);
      return 3;
    case CKQEVT_CHANGE_SONGS:
      if (IsLocalPlayer() && TheMusicPlayer)
        if (const auto* p = RecordOf<RenameObjectPayload>(event); p && IsPlainFileName(p->name, sizeof p->name)) {
          TheMusicPlayer->LoadPlaylist(MusicPlayer::kCustom, p->name);
          TheMusicPlayer->PlayNextTrack();
        }
      break;
    case CKQEVT_REFUSE_EXP_FORCES:
      // The flag toward the country named becomes what the player chose.
      if (const auto* p = RecordOf<DiplomaticRequestPayload>(event); p && p->target < kCountryCount)
        dont_want_exp_forces[p->target] = p->firstFlag != 0 ? 1 : 0;
      return 3;
    case CKQEVT_CHANGE_OFFMAP_PRODUCTION:
      if (const auto* p = RecordOf<ChangeOffmapProductionPayload>(event))
        AddOffmapProduction(free, static_cast<int32_t>(p->resource), FloatBits(p->amount));
      break;
    default:
      break;
  }
  ForwardEventToMember(event);
  return 0;
}

int Country::ForwardEventToMember(CKQEvent* event) {
  const uint16_t type = event->GetType();
  if (type == CKQEVT_REFRESHWINDOWS) return 0;
  // Month, year and game start come here from their own handlers only: the units have
  // no part in them.
  if (type != CKQEVT_TIMER_MONTH && type != CKQEVT_TIMER_YEAR && type != CKQEVT_GAME_STARTED) {
    for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value && u->value->HandleEvent(event) != 0) break;
  }
  return relations.HandleEvent(event);
}

#define QOR_HANDLER_RESULT_USED(event) (static_cast<void>(event), 3)
#define QOR_HANDLER_RESULT_ZERO(event) (static_cast<void>(event), 0)
// A handler without work of its own gives the result its event calls for.
#define QOR_DEFINE_HANDLER_USED(name) \
  int Country::name(CKQEvent* event) { return QOR_HANDLER_RESULT_USED(event); }
#define QOR_DEFINE_HANDLER_ZERO(name) \
  int Country::name(CKQEvent* event) { return QOR_HANDLER_RESULT_ZERO(event); }
#define QOR_DEFINE_HANDLER_OWN(name)
#define QOR_DEFINE_HANDLER(name, result) QOR_DEFINE_HANDLER_##result(name)
QOR_COUNTRY_HANDLERS(QOR_DEFINE_HANDLER)
#undef QOR_DEFINE_HANDLER
