/*
 * Keeps the pacts between pairs of countries: sets their terms, ends them once their date has
 * passed, and writes and reads them as script blocks. A treaty stores its parties as country
 * indexes and looks the countries up when it needs them, so either lookup may come back empty.
 * Timer ticks refresh a trade agreement's efficiency until the game date is past the expiry date;
 * then the local player is told and a flag is set, while the object stays where it is. The list
 * functions own the treaties and do nothing useful, but do not fail, when there are no Globals.
 */
#include "rules/Treaty.h"

#include <cstdlib>
#include <string>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/DiplomaticScript.h"

Treaty::Treaty(const TypedId& id) {
  // A null id is passed over here; Load assigns a new one at its end if the script block brought
  // none either.
  if (!id.IsNull()) SetId(id);
}

// The id and the expired flag stay as they were, so this suits a fresh treaty: HandleEvent ignores
// one already marked expired.
void Treaty::Init(uint32_t treatyType) {
  first = second = 0;
  type = treatyType;
  startDate = GetGameDate();
  expiryDate = startDate;
  switch (treatyType) {
    case kTrade:
      expiryDate.AddYears(100);
      break;
    case kNonAggression:
      expiryDate.AddYears(2);
      break;
    case kPeace:
      expiryDate.AddYears(1);
      expiryDate.AddMonths(6);
      break;
    // Another type keeps the start date as its expiry date, so the first timer tick dated after it
    // ends the treaty.
    default:
      break;
  }
  oil = energy = metal = rareMaterials = money = supplies = 0.0f;
  efficiency = 1.0f;
  active = cancel = 1;
}

const char* Treaty::GetTypeText() const {
  switch (type) {
    case kTrade: return GetText("TREATY_TRADE");
    case kNonAggression: return GetText("TREATY_NON_AGGRESSION");
    case kPeace: return GetText("TREATY_PEACE");
    default: return "";
  }
}

void Treaty::Merge(const Treaty& other) {
  // Amounts are signed as seen from the first party. With 5 oil here and 3 in a treaty whose first
  // party is another country, the result is 5 - 3 = 2; with the same first party it is 8. Only
  // first is compared, so the caller must pass a treaty between the same two countries.
  const float sign = other.first == first ? 1.0f : -1.0f;
  oil += sign * other.oil;
  energy += sign * other.energy;
  metal += sign * other.metal;
  rareMaterials += sign * other.rareMaterials;
  money += sign * other.money;
  supplies += sign * other.supplies;
}

bool Treaty::IsTradeAgreementOf(uint32_t country) const {
  if (type != kTrade) return false;
  // If either party no longer resolves to a country, the agreement does not count for the
  // remaining one either.
  if (!GetCountryByIndex(static_cast<int32_t>(first)) || !GetCountryByIndex(static_cast<int32_t>(second)))
    return false;
  return first == country || second == country;
}

ResourceBundle Treaty::GetResources() const {
  ResourceBundle r;
  r.oil = oil;
  r.energy = energy;
  r.metal = metal;
  r.rareMaterials = rareMaterials;
  r.money = money;
  r.supplies = supplies;
  return r;
}

int Treaty::HandleEvent(CKQEvent* event) {
  // The expired test keeps the message from being sent again on later ticks while the treaty still
  // sits in the list.
  if (!event || event->GetType() != CKQEVT_TIMER_TICK_LOOP || expired) return 0;
  Country* a = GetCountryByIndex(static_cast<int32_t>(first));
  Country* b = GetCountryByIndex(static_cast<int32_t>(second));
  // The treaty still holds on the expiry date itself; it ends only when the game date is later.
  if (!GetGameDate().IsAfter(expiryDate)) {
    // The efficiency is the mean of what each party holds for the other: 0.8 and 0.6 give 0.7.
    // With a party gone the last value stays. The remainder keeps the index below kCountryCount.
    if (type == kTrade && a && b)
      efficiency = (b->per_country_factor[first % kCountryCount] + a->per_country_factor[second % kCountryCount]) * 0.5f;
    return 0;
  }
  NotifyLocalPlayerOfEnd(a, b);
  expired = 1;
  return 0;
}

void Treaty::NotifyLocalPlayerOfEnd(const Country* a, const Country* b) const {
  // The first party is tested first; if neither is the local player's country, no message is sent.
  const Country* player = a && a->IsLocalPlayer() ? a : b && b->IsLocalPlayer() ? b : nullptr;
  if (!player) return;
  // 36 serves a peace and also any type other than the two tested.
  const int32_t messageType = type == kTrade ? 37 : type == kNonAggression ? 38 : 36;
  // The two names as the message popups join a list of countries: "A and B".
  std::string names;
  for (const Country* c : {a, b}) {
    // A party that no longer exists is left out, and the joining word with it.
    if (!c) continue;
    if (!names.empty()) names += GetText("INVAND");
    names += GetCountryName(c->GetIndex());
  }
  NotifyPlayer(messageType, player->GetIndex(), names.c_str(), "", 0);
}

ScriptBlockNode* Treaty::Save() const {
  auto* block = new ScriptBlockNode;
  using diplo::Add;
  Add(block, KW_id, GetTypedId()->ToScriptNode());
  Add(block, KW_type, new ScriptKeywordNode(type == kTrade ? KW_trade : type == kNonAggression ? KW_non_aggression : KW_peace));
  Add(block, KW_country, diplo::CountryNode(first));
  Add(block, KW_country, diplo::CountryNode(second));
  Add(block, KW_startdate, Date::Save(startDate));
  Add(block, KW_expirydate, Date::Save(expiryDate));
  // Zero amounts are not written, because a new treaty's fields already start at 0. Negative
  // amounts are written.
  const std::pair<uint32_t, float> amounts[] = {{KW_oil, oil},       {KW_supplies, supplies}, {KW_rare_materials, rareMaterials},
                                                {KW_metal, metal},   {KW_energy, energy},     {KW_money, money}};
  for (const auto& [key, amount] : amounts)
    if (amount != 0.0f) Add(block, key, new ScriptFloatNode(amount));
  // Left out at 1, the value the field starts with when the block is loaded.
  if (efficiency < 1.0f) Add(block, KW_efficiency, new ScriptFloatNode(efficiency));
  Add(block, KW_cancel, diplo::YesNo(cancel != 0));
  return block;
}

int32_t Treaty::Load(ScriptReader& reader) {
  bool hadCountry = false;
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    // Converted ahead of the switch for the cases that hold amounts; text that is no number gives
    // 0, and the other cases ignore it.
    const float number = static_cast<float>(std::atof(v.text));
    switch (reader.key.id) {
      case KW_id: {
        // An id without a brace is skipped, which leaves the choice of an id to the end of Load.
        if (v.id != TOK_OPEN_BRACE) break;
        TypedId id;
        if (id.Read(reader) != 0) return -1;
        SetId(id);
        break;
      }
      // The key appears twice and the order tells the parties apart: the first one read fills
      // first, a later one second. Swapping them would turn round the sign of the amounts in
      // Merge.
      case KW_country:
        (hadCountry ? second : first) = diplo::IsNameToken(v.id) ? FindCountryByTag(v.text) : 0;
        hadCountry = true;
        break;
      case KW_type: type = v.id == KW_trade ? kTrade : v.id == KW_non_aggression ? kNonAggression : kPeace; break;
      case KW_startdate:
      case KW_expirydate:
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left Curly");
        if (Date::Load(reader.key.id == KW_startdate ? startDate : expiryDate, reader) != 0) return -1;
        break;
      case KW_oil: oil = number; break;
      case KW_energy: energy = number; break;
      case KW_metal: metal = number; break;
      case KW_rare_materials: rareMaterials = number; break;
      case KW_money: money = number; break;
      case KW_supplies: supplies = number; break;
      case KW_efficiency: efficiency = number; break;
      case KW_cancel: cancel = v.id == KW_yes ? 1 : 0; break;
      default: reader.ReportParseError("Illegal thingie"); return -2;
    }
    return kReadOn;
  });
  // A failed read returns before an id is assigned; the fields read up to then keep their new
  // values.
  if (read != 0) return read;
  if (GetTypedId()->IsNull()) AssignNewId();
  return 0;
}

List<Treaty*>* GetTreatyList() { return TheGlobals ? &TheGlobals->treaties : nullptr; }

void AddTreaty(Treaty* treaty) {
  // The treaty may be gone after this call, so a caller must not rely on its pointer when there is
  // no list.
  if (List<Treaty*>* list = GetTreatyList())
    list->AddTail(treaty);
  else
    delete treaty;
}

namespace {

Treaty* FindIf(uint32_t a, uint32_t b, bool anyType, uint32_t type) {
  List<Treaty*>* list = GetTreatyList();
  if (!list) return nullptr;
  for (ListNode<Treaty*>* n = list->GetHead(); n; n = n->next) {
    // A node can be marked deleted and still be linked, so each walk has to pass over such nodes.
    if (n->deleted || !n->value) continue;
    if (n->value->Joins(a, b) && (anyType || n->value->type == type)) return n->value;
  }
  return nullptr;
}

}  // namespace

Treaty* FindTreatyBetween(uint32_t a, uint32_t b) { return FindIf(a, b, true, 0); }

Treaty* FindTreatyBetween(uint32_t a, uint32_t b, uint32_t type) { return FindIf(a, b, false, type); }

void RemoveTreaty(Treaty* treaty) {
  List<Treaty*>* list = GetTreatyList();
  // Deleted only if the list really held it; a treaty from elsewhere stays with its owner.
  if (list && list->Remove(treaty)) delete treaty;
}

void DeleteAllTreaties() {
  List<Treaty*>* list = GetTreatyList();
  if (!list) return;
  // Nodes marked deleted are passed over, since their value is no longer the list's to free. The
  // nodes themselves go afterwards, in one call.
  for (ListNode<Treaty*>* n = list->GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
  list->RemoveAll();
}
