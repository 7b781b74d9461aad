// Country creation, the tag change and the broken country: their handlers of their own.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/ReachEpoch.h"
#include "country/CountryTag.h"
#include "country/ResearchProjects.h"
#include "country/RevoltDefinition.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Combat.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RelationFlags.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/AreaGroup.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

// Upper bound on the list of ceded provinces. OnCreateCountry applies it after CountInBlock has
// already cut the count to what the payload holds, so the smaller of the two limits governs.
constexpr uint32_t kMaxCededProvinces = 2608;
constexpr uint32_t kInvaderCountry = 163;  // ALI, made by the console's alien attack
// Improvement kinds looked for in the ceded provinces. Finding one of them lets the new country
// inherit technologies of the matching category in step 13 of OnCreateCountry.
constexpr int32_t kAirBaseKind = 6;
constexpr int32_t kNavalBaseKind = 7;
constexpr uint32_t kSecretCategory = 6;  // never inherited
constexpr uint32_t kAirCategory = 3;
constexpr uint32_t kNavalCategory = 2;
constexpr float kCabinetFitDistance = 4.0f;

// Null until InstallTagChangeHook sets it, so OnChangeTag tests it before the call.
TagChangeHook g_tagChangeHook = nullptr;

// A country without a policy reads as 4 on whichever slider is asked for, so callers need no null
// test of their own.
int32_t Slider(const Country& c, int32_t slider) { return c.policy ? c.policy->sliders[slider] : 4; }

// The government of a country made at run time. Sliders 0 and 1 (outer and inner) give the
// government category; 2..6 follow the parent where the new government allows it.
void SetNewGovernment(Country& made, const Country& parent, bool peaceful, bool neutral) {
  if (!made.policy) return;
  int32_t* s = made.policy->sliders;
  // A peaceful release copies the parent's sliders whole, clamped to 0..9, and skips the check of
  // allowed values made further down. The neutral flag overrides this branch.
  if (peaceful && !neutral) {
    for (int32_t i = 0; i < kPolicySliderCount; ++i) s[i] = std::clamp(Slider(parent, i), 0, 9);
    return;
  }
  // Government type 4 takes its outer and inner sliders from the parent's position, at a distance
  // from it, instead of searching the ideology matrix. A neutral government goes to the matrix
  // search even when the type is 4.
  if (made.intrinsic_gov_type == 4 && !neutral) {
    // Every machine draws the same: the value derives from the game hour and the country,
    // not from the game's generator, whose state differs between host and clients.
    const int32_t p0 = Slider(parent, 0);
    // The draw moves up, wrapping from 9 to 0, until it stands at least 3 from the parent's outer
    // slider. With a parent at 4 and a first draw of 5, the distances are 1, 2 and 3, so it stops
    // at 7. At most five of the ten values are too close, so the loop ends.
    int32_t v = static_cast<int32_t>((static_cast<uint32_t>(GetGameDate().ToHours()) + made.GetIndex()) % 10);
    while (std::abs(v - p0) < 3) v = (v + 1) % 10;
    s[0] = v;
    const int32_t p1 = Slider(parent, 1);
    // The inner slider starts as the mirror of the parent's and is pushed further from it while
    // the gap is under 3. A parent at 2 gives 7, which stands. A parent at 4 gives 5, which climbs
    // to 7; a parent at 5 gives 4, which falls to 2.
    int32_t w = 9 - p1;
    while (std::abs(w - p1) < 3) {
      if (w > p1 && w < 10)
        ++w;
      else if (w < p1 && w > 0)
        --w;
      else
        break;
    }
    s[1] = std::clamp(w, 0, 9);
  } else {
    // The first matrix cell holding the wanted category wins, scanning the outer slider first and
    // the inner one within it. Neutral asks for category 4 whatever the revolt definition says.
    const int32_t target = neutral ? 4 : made.intrinsic_gov_type;
    // Both sliders remain at 9 when no cell of the matrix matches.
    s[0] = s[1] = 9;
    bool found = false;
    for (int32_t outer = 0; outer < 10 && !found; ++outer)
      for (int32_t inner = 0; inner < 10 && !found; ++inner)
        if (GetIdeologyMatrixValue(outer, inner) == target) {
          s[0] = outer;
          s[1] = inner;
          found = true;
        }
  }
  // Sliders 0 and 1 are already written by now. The remaining ones start from the parent's value
  // and step up with a wrap, so a parent at 8 tries 8, 9, 0, 1 and so on. Ten refusals bring the
  // value back to where it began, and it is then kept.
  for (int32_t i = 2; i < kPolicySliderCount; ++i) {
    int32_t v = Slider(parent, i);
    for (int32_t tries = 0; tries < 10 && !made.IsDomesticSliderValueAllowed(i, v); ++tries) v = (v + 1) % 10;
    s[i] = std::clamp(v, 0, 9);
  }
}

// The ministers, research teams and leaders of an index join the country holding it; the
// people files are read when the game holds none of them yet.
void TakePeopleOfIndex(Country& country) {
  if (!TheGlobals) return;
  const uint32_t index = country.GetIndex();
  // The ministers are collected from what is in memory, and only an empty result causes the file
  // to be read and the collection repeated. Teams and leaders below follow the same pattern, but
  // there the test is on the country's own list.
  List<Minister*> found;
  TheGlobals->CollectCountryMinisters(index, found);
  if (found.IsEmpty()) {
    TheGlobals->LoadCountryMinisters(index);
    TheGlobals->CollectCountryMinisters(index, found);
  }
  for (ListNode<Minister*>* n = found.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      ExecEvent(new EventMinister(CKQEVT_ADD_MINISTER, *country.GetTypedId(),
                                  static_cast<uint32_t>(n->value->position), *n->value->GetTypedId(), 1));
  // The cabinet is refitted after the events above have added the ministers, since it has to
  // choose among them.
  country.RefitCabinet(kCabinetFitDistance);
  country.InitRelationValues();
  TheGlobals->AssignCountryTechTeams(index);
  // The test sees the country's own teams, so a caller that reuses a country must clear its old
  // teams and leaders first; otherwise the new index's files would not be read. OnChangeTag does
  // this in its step 6.
  if (country.research_teams.IsEmpty()) {
    TheGlobals->LoadCountryTechTeams(index);
    TheGlobals->AssignCountryTechTeams(index);
  }
  TheGlobals->AssignCountryLeaders(index);
  if (country.leaders.IsEmpty()) {
    TheGlobals->LoadCountryLeaders(index);
    TheGlobals->AssignCountryLeaders(index);
  }
}

bool HasComponentOfKind(const TechApplication& technology, std::initializer_list<uint32_t> kinds) {
  // The walk is bounded both by the stated count and by the number of slots, and empty slots are
  // passed over.
  for (uint32_t i = 0; i < technology.componentCount && i < static_cast<uint32_t>(kTechComponentSlots); ++i)
    if (const TechComponent* c = technology.components[i])
      for (const uint32_t k : kinds)
        if (c->researchType == k) return true;
  return false;
}

// What the tag change moves from the old index to the new, for the scheduler's walk.
uint32_t g_oldIndex = 0;
// ForEach receives a bare function with no argument for the indexes, so the pair is kept at file
// level. OnChangeTag must set both before Swap, ReplaceInGroup or RewriteScheduledEvent runs.
uint32_t g_newIndex = 0;

void Swap(uint32_t& field) {
  if (field == g_oldIndex) field = g_newIndex;
}

// The offset counts bytes from the start of the payload. Offsets such as 14 and 22 are not
// multiples of four, hence the copy through memcpy instead of a cast pointer. A payload too short
// to hold the field is left as it is.
void SwapAt(CKQEvent* event, size_t offset) {
  if (!event->GetPayload() || event->GetPayloadCapacity() < offset + sizeof(uint32_t)) return;
  auto* bytes = reinterpret_cast<uint8_t*>(event->GetPayload()) + offset;
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  Swap(value);
  std::memcpy(bytes, &value, sizeof value);
}

// A count read from the payload, bounded by what the received block holds.
uint32_t CountInBlock(const CKQEvent* event, size_t countOffset, size_t arrayOffset, size_t perItem) {
  // With a capacity of 40, an array at 28 and 4 bytes per item, at most 3 items are reported, even
  // if the stored count says 100. Callers place the count in front of the array, so the capacity
  // test covers both reads.
  const uint32_t capacity = event->GetPayloadCapacity();
  if (!event->GetPayload() || capacity < arrayOffset) return 0;
  uint16_t count;
  std::memcpy(&count, reinterpret_cast<const uint8_t*>(event->GetPayload()) + countOffset, sizeof count);
  return std::min<uint32_t>(count, static_cast<uint32_t>((capacity - arrayOffset) / perItem));
}

bool TypeIn(uint16_t type, std::initializer_list<uint16_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

void SwapUnitControl(UnitStack* stack) {
  if (!stack) return;
  for (ListNode<Unit*>* n = stack->GetHead(); n; n = n->next)
    if (!n->deleted && n->value) {
      // The swap works on a local copy because the new value has to go through SetControllerIndex.
      // A unit under some other country's control gets its own value back.
      uint32_t lender = n->value->control;
      Swap(lender);
      n->value->SetControllerIndex(lender);
    }
}

// Does nothing when the old index is not a member. When the new index is already one, the old
// entry is just dropped, so the group does not list the country twice.
void ReplaceInGroup(CountryGroup* group) {
  if (!group) return;
  List<uint32_t>& members = group->GetMembers();
  if (!members.Contains(g_oldIndex)) return;
  // The leader keeps his first place under the new index.
  const bool led = members.GetHead() && members.GetHead()->value == g_oldIndex;
  // Whether the old index led the group was read beforehand, because this removal destroys the
  // evidence.
  members.Remove(g_oldIndex);
  if (members.Contains(g_newIndex)) return;
  if (led)
    members.AddHead(g_newIndex);
  else
    members.AddTail(g_newIndex);
}

}  // namespace

void InstallTagChangeHook(TagChangeHook hook) { g_tagChangeHook = hook; }

// Runs on the parent country, which loses the provinces, goods and teams. The new country is built
// in numbered steps whose order matters: ownership comes before the choice of capital and before
// the technologies, which depend on the bases received.
int Country::OnCreateCountry(CKQEvent* event) {
  const auto* p = RecordOf<CreateCountryPayload>(event);
  if (!p) return 3;
  const uint32_t index = p->newCountry;
  // Only a regular index that no country holds yet is made, and the invaders' own 163.
  if ((!IsRegularCountryIndex(index) && index != kInvaderCountry) || CountryTable[index]) return 3;
  // The count is a 16-bit value at byte 26 and the province ids follow from byte 28, four bytes
  // apiece.
  const uint32_t count = std::min<uint32_t>(CountInBlock(event, 26, 28, 4), kMaxCededProvinces);
  std::vector<uint32_t> ceded;
  const auto* ids = reinterpret_cast<const uint8_t*>(event->GetPayload()) + 28;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id;
    std::memcpy(&id, ids + 4 * i, sizeof id);
    // Province 0 and unknown ids are dropped here, so the later steps can use the list without
    // testing for null.
    if (GetProvince(id) && id != 0) ceded.push_back(id);
  }
  const bool peaceful = p->peacefulRelease != 0;
  const bool neutral = p->neutralGovernment != 0;
  const bool noDissent = p->noDissent != 0;

  // 1. The parent's teams from the new index go home.
  std::vector<RegisteredObject*> leaving;
  // The teams are gathered first and removed afterwards, so the list is not altered while it is
  // being walked. Step 12 then assigns the teams of this index to the new country.
  for (ListNode<RegisteredObject*>* n = research_teams.GetHead(); n; n = n->next)
    if (auto* team = n->deleted ? nullptr : dynamic_cast<TechTeam*>(n->value); team && team->country == index)
      leaving.push_back(n->value);
  for (RegisteredObject* team : leaving) research_teams.Remove(team);

  // 2. The country itself.
  Country* made = CreateCountry(index);
  if (!made) return 3;
  const RevoltDefinition& revolt = RevoltDefinitions[index];
  made->regular_id = revolt.regularId;
  made->intrinsic_gov_type = static_cast<int32_t>(revolt.intrinsicGovType);

  // 3. The provinces change hands.
  bool airBase = false, navalBase = false;
  for (size_t i = 0; i < ceded.size(); ++i) {
    Province* province = GetProvince(ceded[i]);
    // The first ceded province serves as a provisional capital during the transfer. Step 4
    // replaces it if the revolt's own capital was among those received.
    if (i == 0) made->capital = made->current_capital = ceded[i];
    // The parent's units there stay: a civil war hands them over one by one.
    province->ChangeOwner(made, 1);
    province->province_revoltrisk = 0;
    province->nationalism = GameDate();
    // One base anywhere in the ceded land is enough. The two flags are read again in step 13.
    airBase = airBase || province->GetImprovement(kAirBaseKind)->GetKind() != 0;
    navalBase = navalBase || province->GetImprovement(kNavalBaseKind)->GetKind() != 0;
  }
  // 4. The revolt's own capital when the country holds it.
  if (revolt.capital > 0 && made->owned_provinces.Contains(static_cast<uint32_t>(revolt.capital)))
    made->capital = made->current_capital = static_cast<uint32_t>(revolt.capital);
  else
    made->EnsureCapital();
  // 5.
  if (peaceful) belligerence = std::max(0.0f, belligerence - static_cast<float>(ceded.size()));
  // 6.
  const auto listed = [index] {
    for (uint32_t i = 0; i < TheScenarioHeader->nationCount; ++i)
      if (TheScenarioHeader->nationList[i] == index) return true;
    return false;
  };
  // The scenario's list has a fixed size, so the index is appended only while there is room and
  // only if it is not there yet.
  if (TheScenarioHeader && TheScenarioHeader->nationCount < static_cast<uint32_t>(kCountryCount) && !listed())
    TheScenarioHeader->nationList[TheScenarioHeader->nationCount++] = index;
  // Both lists of the revolt definition become national provinces, whether or not the new country
  // received them.
  for (const List<int32_t>* list : {&revolt.minimum, &revolt.extra})
    for (const ListNode<int32_t>* n = list->GetHead(); n; n = n->next)
      if (!n->deleted && n->value > 0) made->national_provinces.AddTail(static_cast<uint32_t>(n->value));
  // 7, 8.
  made->ChooseAIFile();
  SetNewGovernment(*made, *this, peaceful, neutral);
  // 9.
  made->EnsureCapital();
  made->StartAI();
  made->relations.Init(index);
  // The other countries' relation entries for this index may never have been used, so they are
  // given its number before the flags are recomputed.
  for (Country* other : CountryTable)
    if (other) {
      Relation& r = other->relations.Get(index);
      r.country = index;
    }
  RecomputeRelationFlags();
  // 10.
  NotifyPlayerTexts(MessageTypeOfKey("NEWNATION"), index, {made->GetName(), GetName()}, 0);
  // 11, 12.
  TakePeopleOfIndex(*made);
  // 13. What the parent knows, but not its air or naval technologies without the bases for
  // them, nor its secret and nuclear lines.
  for (const ListNode<TypedId>* n = known_techs.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    TechApplication* technology = FindTechApplication(n->value);
    if (!technology) continue;
    const uint32_t category = technology->category;
    // A single match excludes the technology. A category 3 technology, for example, is passed on
    // only if an air base was ceded, and even then not if one of its components is of kind 6, 9 or
    // 10.
    if (category == kSecretCategory || (category == kAirCategory && !airBase) ||
        (category == kNavalCategory && !navalBase) || HasComponentOfKind(*technology, {6, 9, 10}))
      continue;
    if (!made->known_techs.Contains(n->value)) made->known_techs.AddTail(n->value);
    // Every machine records the technology as known, while its effects are executed by the
    // authority alone.
    if (IsAuthority()) technology->effects.commands.Execute(made, nullptr, nullptr);
  }
  // Deactivated technologies are copied without the filter applied to the known ones.
  for (const ListNode<TypedId>* n = deactivated_techs.GetHead(); n; n = n->next)
    if (!n->deleted) made->deactivated_techs.AddTail(n->value);
  // 14.
  made->AddManpower(static_cast<float>(made->owned_provinces.GetCount()));
  // 15. A tenth of the parent's goods; money is not shared.
  for (const int32_t kind : {5, 0, 2, 1, 3}) {
    // The gift is computed once, so what one side gains the other loses. A stock of 500 gives 50
    // away and keeps 450.
    const float gift = GetStockpile(kind) * 0.1f;
    made->AddToStockpile(kind, gift);
    AddToStockpile(kind, -gift);
  }
  // 16.
  made->ChooseAIFile();
  RebuildAreaNeighbourLists();
  // 17. The parent's people resent the loss, less so for a poor land.
  if (!noDissent) {
    // The points are summed over the new country's national provinces, including those it does not
    // hold.
    float points = 0.0f;
    for (const ListNode<uint32_t>* n = made->national_provinces.GetHead(); n; n = n->next)
      if (const Province* province = n->deleted ? nullptr : GetProvince(n->value))
        points += static_cast<float>(province->points);
    // The lower the parent's slider 0, the greater the dissent. At 4 it is (10 - 4) * 0.5 = 3,
    // halved to 1.5 when the points stay below 4.
    float x = static_cast<float>(10 - Slider(*this, 0)) * 0.5f;
    if (points < 4.0f) x *= 0.5f;
    AddDissent(x);
  }
  return 3;
}

// Moves one queued event from the old index to the new, so that it still reaches and names the
// right country when it runs. The receiver is handled for all types alike; country fields inside
// the payload sit at offsets that depend on the type.
void Country::RewriteScheduledEvent(CKQEvent* event) {
  if (!event || !event->GetPayload()) return;
  TypedId& receiver = event->GetPayload()->receiver;
  if (receiver == TypedId(3, g_oldIndex)) receiver = TypedId(3, g_newIndex);
  const uint16_t t = event->GetType();
  const auto in = [t](std::initializer_list<uint16_t> types) { return TypeIn(t, types); };
  const auto range = [t](uint16_t a, uint16_t b) { return t >= a && t <= b; };
  // The chain groups event types by where their country fields lie. Type 184, for instance, has
  // them at bytes 14 and 24. A new event type that carries a country index needs an entry here, or
  // it will keep the old index after a tag change.
  if (in({79, 138, 143, 144, 154, 155, 167, 181, 182, 183, 192, 204, 205, 220, 221, 264, 266, 296, 353})) {
    SwapAt(event, 14);
  } else if (in({21, 161, 193, 194, 195, 208, 209, 210, 211, 224}) || range(247, 263)) {
    SwapAt(event, 14);
    SwapAt(event, 18);
  } else if (in({226, 388})) {
    SwapAt(event, 18);
  } else if (in({136, 152, 153, 336})) {
    SwapAt(event, 20);
  } else if (in({186, 324})) {
    SwapAt(event, 20);
    SwapAt(event, 24);
  } else if (in({95, 96, 132, 160})) {
    SwapAt(event, 22);
  } else if (in({137, 288, 289})) {
    SwapAt(event, 22);
    SwapAt(event, 26);
  } else if (in({184, 185}) || range(196, 203) || range(212, 219)) {
    SwapAt(event, 14);
    SwapAt(event, 24);
  } else if (in({206, 222})) {
    for (const size_t at : {14u, 30u, 34u}) SwapAt(event, at);
  } else if (in({189, 190, 191, 207, 223})) {
    SwapAt(event, 32);
    SwapAt(event, 36);
  } else if (t == 187) {
    SwapAt(event, 56);
    SwapAt(event, 60);
  } else if (range(127, 130)) {
    // These types carry a list: the count at byte 28 and the indexes from byte 30. A count of 2
    // touches bytes 30 and 34.
    const uint32_t count = CountInBlock(event, 28, 30, 4);
    for (uint32_t i = 0; i < count; ++i) SwapAt(event, 30 + 4u * i);
  }
}

int Country::OnChangeTag(CKQEvent* event) {
  const auto* p = RecordOf<BreakGuaranteePayload>(event);
  if (!p) return 3;
  const uint32_t o = GetIndex();
  const uint32_t n = p->country;
  // Only a free regular index is taken.
  if (n == 0 || n >= kRebelCountry || n == o || CountryTable[n]) return 3;
  // 1. The table, the identity, the tag and the pictures.
  CountryTable[n] = this;
  CountryTable[o] = nullptr;
  NoteReachChanged();
  SetId(TypedId(3, n));
  // The other countries' border statistics count its provinces under its index.
  Province::NoteBorderChanged();
  relations.owner = n;
  SetTag(GetCountryTagRecord(n).tag);
  SetName(GetCountryName(n));
  SetShieldBitmap(shield_sprites, n);
  OnInterfaceRefresh();
  for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next)
    if (!u->deleted && u->value) u->value->SetOwner(this);
  // 2.
  std::swap(CountryControllerTable[o], CountryControllerTable[n]);
  // 3. Every reference to the old index.
  g_oldIndex = o;
  g_newIndex = n;
  if (TheGlobals) {
    for (ListNode<Treaty*>* t = TheGlobals->treaties.GetHead(); t; t = t->next)
      if (!t->deleted && t->value) {
        Swap(t->value->first);
        Swap(t->value->second);
      }
    for (ListNode<CountryGroup*>* g = TheGlobals->alliances.GetHead(); g; g = g->next)
      if (!g->deleted) ReplaceInGroup(g->value);
    for (ListNode<Peace*>* q = TheGlobals->peaceOffers.GetHead(); q; q = q->next)
      if (!q->deleted && q->value) {
        Swap(q->value->from);
        Swap(q->value->to);
      }
    for (ListNode<War*>* w = TheGlobals->wars.GetHead(); w; w = w->next) {
      War* war = w->deleted ? nullptr : w->value;
      if (!war) continue;
      ReplaceInGroup(war->GetAttackers());
      ReplaceInGroup(war->GetDefenders());
      war->attackerScores.CopyCountry(n, o);
      war->defenderScores.CopyCountry(n, o);
    }
  }
  for (Country* other : CountryTable) {
    if (!other || other == this) continue;
    Relation& to = other->relations.Get(n);
    to.CopyFrom(other->relations.Get(o));
    to.country = n;
    if (other->relations.master == o) other->relations.master = n;
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) relations.Get(i).country = i;
  // Units of other countries under this one's command keep it under the new index, and its
  // battles go on under it.
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (Province* province = GetProvince(id)) {
      SwapUnitControl(province->GetUnits());
      if (PortMarker* port = province->GetPort()) SwapUnitControl(&port->units);
      if (province->HasCombat())
        for (ListNode<Combat*>* b = province->combats->GetHead(); b; b = b->next)
          if (!b->deleted && b->value) b->value->ReplaceCountry(o, n);
    }
  if (g_tagChangeHook) g_tagChangeHook(o, n);
  if (TheScenarioHeader) TheScenarioHeader->MoveNation(n, o);
  // 4.
  if (TheScheduler) TheScheduler->ForEach(&Country::RewriteScheduledEvent);
  // 5.
  dissent = 0.0f;
  // 6. The old index's people leave.
  for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next) {
    Unit* unit = u->deleted ? nullptr : u->value;
    Leader* leader = unit ? unit->leader : nullptr;
    if (!leader) continue;
    for (ListNode<TypedId>* b = unit->battles.GetHead(); b; b = b->next)
      if (Combat* battle = b->deleted ? nullptr : FindCombat(b->value)) battle->OnLeaderLost(leader);
    unit->SetLeader(nullptr);
    leader->SetUnit(nullptr);
    if (!leaders.Contains(leader)) leaders.AddTail(leader);
  }
  for (ListNode<Leader*>* l = leaders.GetHead(); l; l = l->next)
    if (!l->deleted && l->value) {
      if (TheGlobals) TheGlobals->leaders.Remove(l->value);
      delete l->value;
    }
  leaders.RemoveAll();
  for (ListNode<MinisterRecord*>* m = minister_pool.GetHead(); m; m = m->next)
    if (!m->deleted) delete m->value;
  minister_pool.RemoveAll();
  for (TypedId& minister : ministers) minister = kNullId;
  for (List<MinisterRecord*>& shadow : shadow_ministers) {
    for (ListNode<MinisterRecord*>* m = shadow.GetHead(); m; m = m->next)
      if (!m->deleted) delete m->value;
    shadow.RemoveAll();
  }
  ReleaseResearchTeams(*this);
  for (TypedId& slot : team_slots) slot = kNullId;
  // 7.
  TakePeopleOfIndex(*this);
  ChooseAIFile();
  // 8.
  const RevoltDefinition& revolt = RevoltDefinitions[n];
  if (p->nationalProvinces && !revolt.minimum.IsEmpty()) {
    national_provinces.RemoveAll();
    for (const ListNode<int32_t>* m = revolt.minimum.GetHead(); m; m = m->next)
      if (!m->deleted && m->value > 0) national_provinces.AddTail(static_cast<uint32_t>(m->value));
  }
  // 9.
  RebuildAreaNeighbourLists();
  RecomputeRelationFlags();
  return 3;
}
