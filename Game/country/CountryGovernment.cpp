// The government category from the policy, the sliders it allows, and the ministers that
// fit it.
#include <cmath>
#include <cstdlib>

#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "events/SessionState.h"

namespace {

// Sliders 2 and 3 by category: the value may not rise above `above` nor fall below `below`
// (-1: no bound), unless it moves back toward the allowed range.
struct SliderLimit {
  int8_t above;
  int8_t below;
};
// One row per ideology category, counted from 0. Category 3 has {7, 2} and so keeps the slider
// within 2 to 7; category 4 has {-1, 7}, which sets no upper bound but asks for at least 7.
constexpr SliderLimit kFreedomLimits[kIdeologyCount] = {{1, -1}, {2, -1}, {4, -1}, {7, 2}, {-1, 7},
                                                        {-1, 7}, {8, 4},  {5, -1}, {2, -1}, {1, -1}};
constexpr SliderLimit kMarketLimits[kIdeologyCount] = {{5, -1}, {5, -1}, {5, 1}, {8, 2}, {-1, 5},
                                                       {7, 3},  {5, -1}, {5, -1}, {3, -1}, {1, -1}};

// The current value decides whether a step outside the range is a way back. With an upper bound of
// 4 and the slider at 8, 7 is accepted although still too high, while 8 and 9 are refused.
bool Refused(SliderLimit limit, int32_t current, int32_t value) {
  if (limit.above >= 0 && value > limit.above && current <= value) return true;
  if (limit.below >= 0 && value < limit.below && current >= value) return true;
  return false;
}

Minister* MinisterOf(const TypedId& id) { return dynamic_cast<Minister*>(FindObject(id)); }

}  // namespace

// A country without a policy still gets a category, so the group tests below have an answer for
// it.
int32_t Country::GetIdeologyCategory() const { return policy ? policy->GetIdeology() : kFallbackIdeology; }

bool Country::IsDemocratic() const { return IsDemocraticIdeology(GetIdeologyCategory()); }

bool Country::IsLeftAuthoritarian() const { return IsLeftAuthoritarianIdeology(GetIdeologyCategory()); }

bool Country::IsRightAuthoritarian() const { return IsRightAuthoritarianIdeology(GetIdeologyCategory()); }

// The leading colons are needed: without them the name would find this member, which takes no
// argument.
int32_t Country::GetIdeologyGroup() const { return ::GetIdeologyGroup(GetIdeologyCategory()); }

int32_t Country::GetDomesticSlider(int32_t slider) const {
  // 0 also answers for a missing policy or an unknown slider, and cannot be told from a slider
  // that stands at 0.
  return policy && slider >= 0 && slider < kPolicySliderCount ? policy->sliders[slider] : 0;
}

bool Country::IsDomesticSliderValueAllowed(int32_t slider, int32_t value) const {
  if (value < 0 || value > 9 || !policy) return false;
  if (slider == kSliderFreedom || slider == kSliderFreeMarket) {
    const int32_t c = GetIdeologyCategory();
    if (c >= 0 && c < kIdeologyCount) {
      const SliderLimit limit = slider == kSliderFreedom ? kFreedomLimits[c] : kMarketLimits[c];
      if (Refused(limit, policy->sliders[slider], value)) return false;
    }
  }
  // The policy's own consent is asked for every slider, including those without a limit table.
  return policy->CanChange();
}

bool Country::IsInMinisterPool(const TypedId& minister) const {
  for (const ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->minister == minister) return true;
  return false;
}

bool Country::IsMinisterAvailable(const Minister* minister) const {
  return minister && minister->year <= GetGameDate().year && !dormant_ministers.Contains(*minister->GetTypedId());
}

bool Country::CanAppointMinister(const Minister* minister, int32_t position) const {
  return IsMinisterAvailable(minister) && minister->position == position;
}

bool Country::IsMinisterFitForGovernment(const Minister* minister, int32_t position) const {
  if (!IsMinisterAvailable(minister)) return false;
  const int32_t c = GetIdeologyCategory();
  const int32_t i = minister->ideology;
  if (position != 0) {
    // Positions 1 to 4 accept an ideology at most one step from the government's, the others up to
    // three. A democratic government also refuses anything outside 2 to 7, however near it lies.
    const int32_t tolerance = position >= 1 && position <= 4 ? 1 : 3;
    if (IsDemocraticIdeology(c) && (i < 2 || i > 7)) return false;
    return std::abs(i - c) <= tolerance;
  }
  // Position 0 goes by the minister's group instead of plain distance. The two extra pairs below
  // let ideology 7 serve category 6 and ideology 2 serve category 3 across the group border.
  if (IsDemocraticIdeology(i)) return c >= 2 && c <= 7 && std::abs(i - c) <= 3;
  if (IsLeftAuthoritarianIdeology(i)) return IsLeftAuthoritarianIdeology(c) || (i == 7 && c == 6);
  if (IsRightAuthoritarianIdeology(i)) return IsRightAuthoritarianIdeology(c) || (i == 2 && c == 3);
  return false;
}

// This country's own pool: a refit of a computer country asks about its own candidates.
bool Country::IsListedMinisterFitForGovernment(const Minister* minister, int32_t position) const {
  if (!minister) return false;
  bool listed = false;
  for (const ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n && !listed; n = n->next)
    listed = !n->deleted && n->value && n->value->minister == *minister->GetTypedId() &&
             n->value->position == static_cast<uint32_t>(position);
  return listed && IsMinisterFitForGovernment(minister, position);
}

void Country::RefitCabinet(float minimumDistance) {
  const int32_t c = GetIdeologyCategory();
  for (int32_t p = 0; p < kCabinetPositions; ++p) {
    Minister* cur = GetMinister(p);
    const bool curAvailable = IsMinisterAvailable(cur);
    if (curAvailable && IsListedMinisterFitForGovernment(cur, p)) continue;
    // An available minister who does not fit stays as the mark to beat, with his true distance. An
    // unavailable one, or an empty seat, starts at 1000, so any available candidate wins.
    Minister* best = curAvailable ? cur : nullptr;
    float bestDistance = best ? static_cast<float>(std::abs(cur->ideology - c)) : 1000.0f;
    for (const ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n; n = n->next) {
      if (n->deleted || !n->value || n->value->position != static_cast<uint32_t>(p)) continue;
      Minister* candidate = MinisterOf(n->value->minister);
      if (!IsMinisterAvailable(candidate)) continue;
      float d = static_cast<float>(std::abs(candidate->ideology - c));
      // Candidates count as no nearer than the minimum. With 4, a minister 3 steps away keeps his
      // seat, and one 6 steps away loses it to the first listed candidate within 4.
      if (d < minimumDistance) d = minimumDistance;
      // The candidate's own test for the vacancy: the position it serves in.
      if (!cur && candidate->position == p && IsMinisterFitForGovernment(candidate, p)) d -= 10.0f;
      // Strictly less, so among equals the earlier pool entry wins.
      if (d < bestDistance) {
        best = candidate;
        bestDistance = d;
      }
    }
    if (!best || best == cur) continue;
    // The outgoing minister is listed again under this position, or later refits could not find
    // him.
    if (cur && !IsInMinisterPool(*cur->GetTypedId()))
      minister_pool.AddTail(new MinisterRecord{*cur->GetTypedId(), static_cast<uint32_t>(p)});
    SetMinister(static_cast<uint32_t>(p), *best->GetTypedId());
    // Each replacement takes a twentieth off the dissent: 20 becomes 19 after one and 18.05 after
    // two.
    SetDissent(dissent - dissent * 0.05f);
  }
}
