// The daily revolt check of the country's provinces, on the machine with authority.
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "core/Identity.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

using namespace country_eval;

namespace {
constexpr int32_t kMilitia = 11;
}

void Country::DailyRevoltPass() {
  DailyRevoltCheck();
  // PENDING(rebel nations): CheckRebelNations, once a country can be created by an event.
}

void Country::DailyRevoltCheck() {
  // The draws are the host's; the armies it posts reach the others.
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

void Country::PostProvinceCommands(uint32_t provinceId) {
  // PENDING(scenario no-revolt flag): the scenario's switch keeps every province quiet.
  if (ConsoleSwitches.noRevolts) return;
  Province* p = provinceId ? GetProvince(provinceId) : nullptr;
  Country* rebels = GetCountryByIndex(static_cast<int32_t>(kRebelCountry));
  if (!p || !rebels) return;
  p->last_revolt = GetGameDate();
  const TypedId army = NewTypedId();
  rebels->PostCreateArmy(army, provinceId, kNullId, "");
  // PENDING(unit models): the rebels' model rule for the province; their best militia model.
  const int16_t model = rebels->GetBestDivisionModel(kMilitia);
  const TypedId division = NewTypedId();
  PostCreateDivision(*rebels->GetTypedId(), division, kMilitia, 0, static_cast<uint8_t>(model < 0 ? 0 : model), "");
  PostAddDivisionById(*rebels->GetTypedId(), army, division);
}
