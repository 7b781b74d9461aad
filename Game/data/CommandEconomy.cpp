// Economy and resource commands: stockpiles, off-map production, the convoy pools of another
// country and a share of the country's own production.
#include "core/FloatConversion.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/DomesticPolicy.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"

namespace {

constexpr int32_t kNoProvince = -1;

// The stockpile events 345 to 349 and 352: {amount, province}.
CommandEvent Stockpile(Country& country, uint16_t type, float amount, int32_t province) {
  return {new SuppliesEvent(type, *country.GetTypedId(), amount, province), CommandPosting::Queued};
}

// Supplies and oil may go to a province; 0 and -1 mean the national stockpile. An id that
// names no province counts as a missing target.
CommandEvent ToStockpileOrProvince(Country& country, uint16_t type, const EventCommand& c) {
  if (c.where > 0 && !IsCommandProvince(c.where)) return {};
  return Stockpile(country, type, c.value, c.where);
}

CommandEvent Offmap(Country& country, int32_t code, float amount) {
  return {new ChangeOffmapProductionEvent(CKQEVT_CHANGE_OFFMAP_PRODUCTION, *country.GetTypedId(), code, kNoProvince,
                                          amount),
          CommandPosting::Now};
}

// The convoy pools of the country `which`.
CommandEvent Pool(uint16_t type, const EventCommand& c) {
  Country* target = CommandCountry(c.which);
  if (!target) return {};
  return {new IntValueEvent(type, *target->GetTypedId(), static_cast<uint32_t>(TruncateToInt32(c.value))),
          CommandPosting::Queued};
}

// A share of the country's production. Each bracket is an f32 before the next product; a
// scenario's load forms the supplies and money products in its own order.
CommandEvent ProductionShare(Country& country, const EventCommand& c, CommandRun run) {
  const float share = c.value * 0.01f;
  const auto ic = static_cast<float>(country.gross_ic);
  // raw_production holds oil, metal, energy, rare materials; `which` counts oil, energy,
  // metal, rare materials.
  static constexpr int32_t kRawIndex[4] = {0, 2, 1, 3};
  static constexpr uint16_t kRawEvent[4] = {CKQEVT_OIL, CKQEVT_ENERGY, CKQEVT_METAL, CKQEVT_RARE_MATERIALS};
  switch (c.which) {
    case 0:
    case 1:
    case 2:
    case 3: return Stockpile(country, kRawEvent[c.which], share * country.raw_production[kRawIndex[c.which]], kNoProvince);
    case 4: {
      const float income = country.policy ? country.policy->GetCgmFactor() : 1.0f;
      float base;
      if (run == CommandRun::Play) {
        const float factor = GetMiscEconomy(3) * income;
        base = ic * factor;
      } else {
        const float misc = ic * GetMiscEconomy(3);
        base = misc * income;
      }
      return Stockpile(country, CKQEVT_MONEY, share * base, kNoProvince);
    }
    case 5: {
      const auto minister = static_cast<float>(country.GetMinisterModifier(2));
      const float modifier = 1.0f + country.supply_modifier * 0.01f;
      float base;
      if (run == CommandRun::Play) {
        const float factor = GetMiscEconomy(1) * modifier;
        const float part = ic * factor;
        base = part * minister;
      } else {
        const float misc = ic * GetMiscEconomy(1);
        const float part = misc * minister;
        base = part * modifier;
      }
      return Stockpile(country, CKQEVT_SUPPLIES, share * base, kNoProvince);
    }
    default: return {};
  }
}

}  // namespace

CommandEvent BuildEconomyEvent(const EventCommand& c, Country& country, CommandRun run) {
  const TypedId& self = *country.GetTypedId();
  switch (c.type) {
    case 8:  // manpowerpool
      return {new IntValueEvent(CKQEVT_GAIN_MANPOWER, self, static_cast<uint32_t>(NearestToInt32(c.value))),
              CommandPosting::Queued};
    case 73: return ToStockpileOrProvince(country, CKQEVT_SUPPLIES, c);
    case 74: return ToStockpileOrProvince(country, CKQEVT_OIL, c);
    case 75: return Stockpile(country, CKQEVT_ENERGY, c.value, kNoProvince);
    case 76: return {new CounterattackChanceEvent(CKQEVT_CONVOYPOOL, self, c.value), CommandPosting::Queued};
    case 77: return Stockpile(country, CKQEVT_METAL, c.value, kNoProvince);
    case 78: return Stockpile(country, CKQEVT_RARE_MATERIALS, c.value, kNoProvince);
    case 90: return Stockpile(country, CKQEVT_MONEY, c.value, kNoProvince);
    case 80: return Offmap(country, -1, c.value);  // free_transport
    case 81: return Offmap(country, -2, c.value);  // free_escort
    case 82: return Offmap(country, 5, c.value);   // free_supplies
    case 83: return Offmap(country, -3, c.value);  // free_ic
    case 84: return Offmap(country, -4, c.value);  // free_manpower
    case 85: return Offmap(country, 0, c.value);   // free_oil
    case 86: return Offmap(country, 1, c.value);   // free_energy
    case 87: return Offmap(country, 4, c.value);   // free_money
    case 88: return Offmap(country, 2, c.value);   // free_metal
    case 89: return Offmap(country, 3, c.value);   // free_rare_materials
    case 235: return Pool(CKQEVT_TRANSPORT_POOL, c);
    case 236: return Pool(CKQEVT_ESCORT_POOL, c);
    case 243: return ProductionShare(country, c, run);
    default: return {};
  }
}
