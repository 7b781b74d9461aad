// The daily revolt check of the country's provinces and the birth of rebel nations, on the
// machine with authority: its draws come from the generator only the host draws from, and
// the events it executes reach the other machines.
#include <vector>

#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/RevoltDefinition.h"
#include "core/Identity.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

using namespace country_eval;

namespace {
constexpr int32_t kMilitia = 11;

Country* RebelCountry() { return GetCountryByIndex(static_cast<int32_t>(kRebelCountry)); }

// The nation's record stands today: active, its rival absent, within its dates (an undated
// end never comes), and every province of it that anybody holds held by the rebels.
bool RecordAllowsRising(const RevoltDefinition& record, const GameDate& today, const Country& rebels) {
  if (!record.revolt || record.minimum.IsEmpty()) return false;
  if (record.noCountry != 0 && GetCountryByIndex(static_cast<int32_t>(record.noCountry))) return false;
  if (!today.IsAfter(record.date)) return false;
  if (!record.expiryDate.IsUndated() && !record.expiryDate.IsAfter(today)) return false;
  for (const ListNode<int32_t>* n = record.minimum.GetHead(); n; n = n->next) {
    const Province* p = n->deleted || n->value <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(n->value));
    if (p && p->controller && p->controller != &rebels) return false;
  }
  return true;
}

// The rising's own provinces: those of its record the rebels hold, each once.
std::vector<uint32_t> RebelHeldProvinces(const RevoltDefinition& record, const Country& rebels) {
  std::vector<uint32_t> out;
  for (const ListNode<int32_t>* n = record.minimum.GetHead(); n; n = n->next) {
    const Province* p = n->deleted || n->value <= 0 ? nullptr : GetProvince(static_cast<uint32_t>(n->value));
    if (!p || p->controller != &rebels) continue;
    const auto id = static_cast<uint32_t>(n->value);
    bool listed = false;
    for (uint32_t have : out) listed = listed || have == id;
    if (!listed) out.push_back(id);
  }
  return out;
}

}  // namespace

void Country::DailyRevoltPass() {
  DailyRevoltCheck();
  CheckRebelNations();
}

void Country::DailyRevoltCheck() {
  if (!IsAuthority() || IsTutorialGame() || !IsRegularCountryIndex(GetIndex()) || controlled_provinces.GetCount() <= 1)
    return;
  const GameDate today = GetGameDate();
  ForEachLive(controlled_provinces, [&](uint32_t id) {
    Province* p = GetProvince(id);
    if (!p || DaysBetween(p->last_revolt, today) <= 14) return;
    for (int i = 0; i < 3; ++i)
      if (platform::AuthorityRand() % 200 >= p->effective_revolt_risk) return;
    PostProvinceCommands(id);
  });
}

// The scenario files carry no switch that keeps every province quiet; the console's does.
void Country::PostProvinceCommands(uint32_t provinceId) {
  if (ConsoleSwitches.noRevolts) return;
  Province* p = provinceId ? GetProvince(provinceId) : nullptr;
  Country* rebels = RebelCountry();
  if (!p || !rebels) return;
  p->last_revolt = GetGameDate();
  const TypedId army = NewTypedId();
  rebels->PostCreateArmy(army, provinceId, kNullId, "");
  const int16_t model = rebels->GetRebelMilitiaModel(*p);
  const TypedId division = NewTypedId();
  PostCreateDivision(*rebels->GetTypedId(), division, kMilitia, 0, static_cast<uint8_t>(model), "");
  PostAddDivisionById(*rebels->GetTypedId(), army, division);
}

int16_t Country::GetRebelMilitiaModel(const Province& province) const {
  // The rising takes up the arms of the land it rises in: the best militia its owner may
  // build, else the rebels' own best.
  int16_t model = province.owner ? province.owner->GetBestDivisionModel(kMilitia) : -1;
  if (model < 0) model = GetBestDivisionModel(kMilitia);
  return model < 0 ? 0 : model;
}

bool Country::CheckRebelNations() {
  Country* rebels = RebelCountry();
  if (!IsAuthority() || !rebels || rebels == this) return false;
  const GameDate today = GetGameDate();
  bool created = false;
  std::vector<uint32_t> owned;
  ForEachLive(owned_provinces, [&](uint32_t id) { owned.push_back(id); });
  for (uint32_t id : owned) {
    const Province* p = GetProvince(id);
    if (!p || p->owner != this || p->controller != rebels) continue;
    std::vector<uint32_t> claimants;
    ForEachLive(p->revoltCandidates, [&](uint32_t nation) { claimants.push_back(nation); });
    for (uint32_t nation : claimants) {
      if (!IsRegularCountryIndex(nation) || nation >= static_cast<uint32_t>(kCountryCount) ||
          GetCountryByIndex(static_cast<int32_t>(nation)))
        continue;
      const RevoltDefinition& record = RevoltDefinitions[nation];
      if (!RecordAllowsRising(record, today, *rebels)) continue;
      GameDate settled = p->last_revolt;
      settled.AddMonths(3);
      if (!today.IsAfter(settled)) continue;
      if (platform::AuthorityRand() % 100 > 33) continue;
      created = RaiseRebelNation(nation, record, *rebels) || created;
      if (p->owner != this) break;
    }
  }
  return created;
}

bool Country::RaiseRebelNation(uint32_t nation, const RevoltDefinition& record, Country& rebels) {
  const std::vector<uint32_t> provinces = RebelHeldProvinces(record, rebels);
  if (provinces.empty()) return false;
  auto* create = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, *GetTypedId(), provinces);
  create->Record().newCountry = nation;
  create->Record().parent = GetIndex();
  create->Record().byte22 = 1;
  ExecEventNetLocal(create);
  Country* made = GetCountryByIndex(static_cast<int32_t>(nation));
  if (!made) return false;
  for (uint32_t id : provinces) {
    auto* control = new ProvinceEvent(CKQEVT_PROVCHANGECONTROL, *made->GetTypedId());
    control->Record().provinceId = id;
    control->Record().peaceful = 0;
    ExecEventNetLocal(control);
    // The rebels standing there serve the new nation; handing one over changes the stack.
    std::vector<TypedId> here;
    if (Province* p = GetProvince(id); p && p->GetUnits())
      for (const ListNode<Unit*>* u = p->GetUnits()->GetHead(); u; u = u->next)
        if (!u->deleted && u->value && u->value->owner == &rebels) here.push_back(*u->value->GetTypedId());
    for (const TypedId& unit : here) {
      auto* handover = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *made->GetTypedId());
      handover->Record().unit = unit;
      handover->Record().leaderGoes = 0;
      handover->Record().convert = 1;
      ExecEventNetLocal(handover);
    }
  }
  // The new nation fights the land it broke away from; the host's own rules declare it.
  ExecEventByAuthority(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId, kNullId,
                                         nation, GetIndex(), 1));
  return true;
}
