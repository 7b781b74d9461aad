#include "ui/diplomacy/TradeOfferPopup.h"

#include <bit>
#include <cmath>
#include <limits>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/Technology.h"
#include "engine/Drawable.h"
#include "engine/SoundInterface.h"
#include "rules/TradeRecord.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/TradeAgreementPanels.h"
#include "world/Province.h"

namespace {

constexpr int32_t kTechnologyType = 17;
// The record's id groups: provinces, technologies, divisions and their id types, given and
// asked.
constexpr int kProvincesGiven = 0, kProvincesAsked = 1, kTechsGiven = 2, kTechsAsked = 3, kDivisionsGiven = 4,
              kDivisionTypesGiven = 5, kDivisionsAsked = 6, kDivisionTypesAsked = 7;

// Read as signed, so 0 and anything with the top bit set count as empty: 0xFFFFFFFF becomes -1.
bool IsEmptyEntry(uint32_t bits) { return static_cast<int32_t>(bits) <= 0; }

// The word holds the bits of a float, not a whole number. Infinity and NaN become 0, which the
// caller then treats as nothing traded.
float Amount(uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  return std::isfinite(value) ? value : 0.0f;
}

std::string ProvinceName(uint32_t id) {
  if (id >= kProvinceCount) return {};
  const Province* p = GetProvince(id);
  return p ? p->GetName() : "";
}

std::string TechnologyName(uint32_t id) {
  const TechApplication* t = FindTechApplication(TypedId(kTechnologyType, id));
  return t ? t->GetName() : "";
}

// The range is checked before the type is narrowed to 16 bits; otherwise 65537 would turn into
// type 1 and find another object. An object that is missing or has no name gives an empty string.
std::string DivisionName(uint32_t id, uint32_t type) {
  if (type == 0 || type > std::numeric_limits<uint16_t>::max()) return {};
  const auto* named = dynamic_cast<const NamedObject*>(FindObject(TypedId(static_cast<uint16_t>(type), id)));
  return named ? named->GetName() : "";
}

}  // namespace

// Chooses the id groups by side, then appends names and amounts to one line. The flag listed is
// shared by both parts, so a separator appears only between entries.
std::string DescribeTradeSide(const DiplomaticPayload& deal, bool proposerGives) {
  std::string text;
  bool listed = false;
  const auto add = [&](const std::string& name) {
    if (listed) text += ", ";
    text += name;
    listed = true;
  };
  const int provinces = proposerGives ? kProvincesGiven : kProvincesAsked;
  const int techs = proposerGives ? kTechsGiven : kTechsAsked;
  const int divisions = proposerGives ? kDivisionsGiven : kDivisionsAsked;
  const int types = proposerGives ? kDivisionTypesGiven : kDivisionTypesAsked;
  for (uint32_t id : deal.tradeAmounts[provinces])
    if (!IsEmptyEntry(id) && id < kProvinceCount) add(ProvinceName(id));
  for (uint32_t id : deal.tradeAmounts[techs])
    if (!IsEmptyEntry(id)) add(TechnologyName(id));
  // The id and its type sit at the same position in two separate groups, so they must be read with
  // the same index.
  for (int k = 0; k < 5; ++k) {
    const uint32_t id = deal.tradeAmounts[divisions][k], type = deal.tradeAmounts[types][k];
    if (!IsEmptyEntry(id) && type != 0 && type <= std::numeric_limits<uint16_t>::max()) add(DivisionName(id, type));
  }
  struct Resource {
    uint32_t bits;
    const char* key;
  };
  const Resource resources[] = {{deal.metal, "RESOURCE_METAL"},
                                {deal.energy, "RESOURCE_ENERGY"},
                                {deal.oil, "RESOURCE_OIL"},
                                {deal.rareMaterials, "RESOURCE_RARE_MATERIALS"},
                                {deal.supplies, "RESOURCE_SUPPLY"},
                                {deal.money, "RESOURCE_MONEY"}};
  for (const Resource& r : resources) {
    const float amount = Amount(r.bits);
    // Amounts are signed from the proposer's view. Metal at -50 is skipped on the giving side and
    // shown as 50.0 on the asking side.
    const float shown = proposerGives ? amount : -amount;
    if (!(shown > 0.0f)) continue;
    // Amounts are joined with the INVAND text instead of the comma used between names.
    if (listed) text += GetText("INVAND");
    text += FormatCheckedArgs("%.1f %s", {static_cast<double>(shown), GetText(r.key)});
    listed = true;
  }
  if (!listed) text = GetText("CONVOY_NADA");
  return text;
}

TradeOfferPopup::TradeOfferPopup(LocalPlayer* player, const DiplomaticPayload& record)
    : DiploPopup(kTradeOfferType, player), proposer(record.proposer), deal(record) {
  PlaySoundEffect(kTradeOfferSound);
  const bool agreement = deal.proposerRecurring || deal.addressedRecurring;
  SetRowText(2, FormatWithName(agreement ? "AOW_TA" : "AOW_DEAL", NameOf(proposer)));
  SetRowText(3, DescribeTradeSide(deal, true));
  SetRowText(4, GetText("AOW_DEAL2"));
  SetRowText(5, DescribeTradeSide(deal, false));
  if (deal.proposerRecurring && player) {
    const Country* other = InPlay(proposer);
    if (other && proposer < static_cast<uint32_t>(kCountryCount)) {
      const double estimate = TradeEfficiencyEstimate(*player->GetCountry(), *other);
      const char* format = GetText("TA_EFF_EST");
      if (IsFormatForArgs(format, {estimate})) SetRowText(6, FormatCheckedArgs(format, {estimate}));
    }
  }
  ShowFor(proposer, 8);
}

void TradeOfferPopup::Accept() {
  if (playerCountry) playerCountry->GetCountry()->PostTradeAcceptance(proposer, TradeAnswerTerms(deal));
}

void TradeOfferPopup::Decline() {
  if (playerCountry) playerCountry->GetCountry()->PostTradeRefusal(proposer, TradeAnswerTerms(deal));
}

const char* TradeOfferPopup::GetRollOverText() { return StoreRollOver(""); }

// The offer lapses once the proposer is no longer in play.
bool TradeOfferPopup::IsStillValid() { return InPlay(proposer) != nullptr; }
