/*
 * Checks whether a peace offer fits its war, prices it, reads it from script and tells which
 * offers already stand. An offer pairs provinces[i] with newOwners[i] under one provinceCount, so
 * both tables must be filled at the same positions. The searches go over the one list of pending
 * offers in TheGlobals; their loops skip nodes flagged deleted and treat a missing list as an
 * empty one. CalculateValue stores its result in worth, so it has to run again after the terms
 * change and before IsWorthless is asked.
 */
#include "rules/Peace.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticScript.h"
#include "rules/War.h"
#include "world/Province.h"

// The id alone is not enough: the object must be a Peace and still be in the pending list, so one
// that is registered but no longer pending is refused. Direction counts too: an offer from 3 to 7
// is not found when asked for 7 to 3.
Peace* FindPendingOffer(const TypedId& id, uint32_t from, uint32_t to) {
  auto* offer = id.IsNull() ? nullptr : dynamic_cast<Peace*>(FindObject(id));
  const List<Peace*>* pending = GetPeaceOfferList();
  if (!offer || !pending || !pending->Contains(offer)) return nullptr;
  return offer->from == from && offer->to == to ? offer : nullptr;
}

bool IsPeaceWithinWar(const War& war, uint32_t from, uint32_t to, std::span<const uint32_t> provinces,
                      std::span<const uint32_t> newOwners) {
  const CountryGroup* a = war.GetAttackers();
  const CountryGroup* d = war.GetDefenders();
  if (!a || !d) return false;
  const bool apart = (a->IsMember(from) && d->IsMember(to)) || (d->IsMember(from) && a->IsMember(to));
  // Both spans are read at the same index below, so unequal lengths are refused before the loop.
  if (!apart || provinces.size() != newOwners.size()) return false;
  const auto fights = [&](uint32_t c) { return a->IsMember(c) || d->IsMember(c); };
  for (size_t i = 0; i < provinces.size(); ++i) {
    const Province* p = GetProvince(provinces[i]);
    // An unknown or unowned province fails the whole peace, not just its own entry.
    if (!p || !p->owner || !fights(p->owner->GetIndex())) return false;
    if (newOwners[i] != 0 && !fights(newOwners[i])) return false;
  }
  return true;
}

Peace::Peace(const TypedId& id) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}

bool Peace::AddProvince(uint32_t province, uint32_t newOwner) {
  if (provinceCount >= kMaxProvinces) return false;
  provinces[provinceCount] = province;
  newOwners[provinceCount] = newOwner;
  ++provinceCount;
  return true;
}

int32_t Peace::CalculateValue() {
  int32_t sum = 0;
  for (uint32_t i = 0; i < provinceCount; ++i) {
    uint32_t valuedFor = newOwners[i];
    if (demanding) {
      const Province* p = GetProvince(provinces[i]);
      valuedFor = p && p->owner ? p->owner->GetIndex() : 0;
    }
    // The cast cuts each province separately: two worth 3.9 each add 6, not 7. With access and a
    // puppet on top the sum is 6 + 20 + 70 = 96.
    sum += static_cast<int32_t>(GetProvinceWorth(provinces[i], valuedFor));
  }
  if (access) sum += 20;
  if (puppet) sum += 70;
  if (annexation) sum += 50;
  // The peace panel promises these points for forced disarmament.
  if (disarm) sum += 50;
  worth = sum;
  return sum;
}

bool Peace::HasProvince(uint32_t province) const {
  for (uint32_t i = 0; i < provinceCount; ++i)
    if (provinces[i] == province) return true;
  return false;
}

List<Peace*>* GetPeaceOfferList() { return TheGlobals ? &TheGlobals->peaceOffers : nullptr; }

List<uint32_t>* Peace::ListAvailableProvinces(uint32_t country) const {
  auto* out = new List<uint32_t>;
  const Country* c = GetCountryByIndex(static_cast<int32_t>(country));
  if (!c) return out;
  const List<Peace*>* offers = GetPeaceOfferList();
  for (const ListNode<uint32_t>* n = c->owned_provinces.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    const Province* p = GetProvince(n->value);
    // This offer is checked apart from the pending ones because it need not be in their list yet.
    if (!p || p->IsCapital() || HasProvince(n->value)) continue;
    bool pending = false;
    for (const ListNode<Peace*>* o = offers ? offers->GetHead() : nullptr; o && !pending; o = o->next)
      pending = !o->deleted && o->value && o->value->HasProvince(n->value);
    if (!pending) out->AddTail(n->value);
  }
  return out;
}

int32_t Peace::Load(ScriptReader& reader) {
  ScriptFile* file = reader.file;
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const uint32_t key = reader.key.id;
    // Only yes writes: no leaves the field as it was, which is 0 in a fresh offer.
    auto flag = [&](uint8_t& out) {
      if (v.id == KW_yes)
        out = 1;
      else if (v.id != KW_no)
        reader.ReportParseError("Illegal argument");
    };
    switch (key) {
      case KW_type: type = static_cast<uint32_t>(std::atoi(v.text)); break;
      case KW_war:
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
        if (war.Read(reader) != 0) return -1;
        break;
      case KW_from: from = diplo::IsNameToken(v.id) ? FindCountryByTag(v.text) : 0; break;
      case KW_to: to = diplo::IsNameToken(v.id) ? FindCountryByTag(v.text) : 0; break;
      case KW_value: value = static_cast<float>(std::atof(v.text)); break;
      case KW_continent: continent = static_cast<uint32_t>(std::atoi(v.text)); break;
      case KW_provinces:
      case KW_newowners: {
        if (v.id != TOK_OPEN_BRACE || !file) reader.ReportParseError("No left curly");
        uint32_t count = 0;
        for (;;) {
          // Peeking shows the end of input before a token is taken; after Next, file->current is
          // the token whose id was peeked.
          const uint32_t id = file->Peek().id;
          if (id == TOK_END) return -1;
          file->Next();
          if (id == TOK_CLOSE_BRACE) break;
          if (id == TOK_COMMA) continue;
          if (key == KW_provinces) {
            const int32_t province = std::atoi(file->current.text);
            if (id != TOK_NUMBER || province < 1 || province > 2607) {
              reader.ReportParseError("Illegal province id");
              return -2;
            }
            if (count < kMaxProvinces) provinces[count] = static_cast<uint32_t>(province);
          } else {
            const uint32_t owner = diplo::IsNameToken(id) ? FindCountryByTag(file->current.text) : 0;
            if (owner == 0) {
              reader.ReportParseError("Illegal tag");
              return -2;
            }
            if (count < kMaxProvinces) newOwners[count] = owner;
          }
          // Entries past the table are read and dropped.
          if (count < kMaxProvinces) ++count;
        }
        // Only the provinces list sets the count. Owners pair by position: the second tag belongs
        // to the second province, and in a fresh offer a shorter owner list leaves the rest at 0.
        if (key == KW_provinces) provinceCount = count;
        break;
      }
      case KW_demanding: flag(demanding); break;
      case KW_seperatefrom: flag(seperateFrom); break;
      case KW_seperateto: flag(seperateTo); break;
      case KW_puppet: flag(puppet); break;
      case KW_access: flag(access); break;
      default: reader.ReportParseError("Peace : Unexpected field"); return -2;
    }
    return kReadOn;
  });
}

namespace {

bool InGroup(const CountryGroup* g, uint32_t c) { return g && g->GetMembers().Contains(c); }
uint32_t LeaderOf(const CountryGroup* g) { return g ? g->GetLeader() : 0; }

// Runs the test on the pending offers of one war and stops at the first that passes. The three
// searches below differ in their flag conditions, which exclude each other, so one offer can match
// at most one of them.
template <typename Fn>
bool AnyOffer(const TypedId& war, Fn&& test) {
  const List<Peace*>* offers = GetPeaceOfferList();
  for (const ListNode<Peace*>* n = offers ? offers->GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && n->value->war == war && test(*n->value)) return true;
  return false;
}

}  // namespace

bool HasSidePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war) {
  const uint32_t la = LeaderOf(a), lb = LeaderOf(b);
  return AnyOffer(war, [&](const Peace& p) {
    return !p.seperateFrom && !p.seperateTo && ((p.from == la && p.to == lb) || (p.from == lb && p.to == la));
  });
}

// The two groups are not interchangeable: a gives the member, b the leader. With a = {1, 2} and b
// led by 5, an offer from 2 to 5 with only seperateFrom matches, and so does one from 5 to 2 with
// only seperateTo. To ask about b's members, swap the arguments.
bool HasSeparatePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war) {
  const uint32_t lb = LeaderOf(b);
  return AnyOffer(war, [&](const Peace& p) {
    return (p.seperateFrom && !p.seperateTo && InGroup(a, p.from) && p.to == lb) ||
           (p.seperateTo && !p.seperateFrom && InGroup(a, p.to) && p.from == lb);
  });
}

bool HasMutualSeparatePeaceOffer(const CountryGroup* a, const CountryGroup* b, const TypedId& war) {
  return AnyOffer(war, [&](const Peace& p) {
    return p.seperateFrom && p.seperateTo &&
           ((InGroup(a, p.from) && InGroup(b, p.to)) || (InGroup(b, p.from) && InGroup(a, p.to)));
  });
}

// A missing province or controller also falls back to the context's country, so the result is 0
// only when that country is 0.
uint32_t SelectProvinceOwner(const ProvinceOwnerContext& context, uint32_t province) {
  if (context.mode != 0) return context.country;
  const Province* p = GetProvince(province);
  if (!p || !p->controller) return context.country;
  const uint32_t controller = p->controller->GetIndex();
  if (!InGroup(context.group, controller)) return context.country;
  return controller ? controller : context.country;
}
