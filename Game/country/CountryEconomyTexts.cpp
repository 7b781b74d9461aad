// The economy's tooltips: IC, TC, a resource's daily balance and the dissent drift. Each line
// is a language text used as a checked format, so a text from the data folder cannot make the
// formatter read an argument it was not given.
#include <initializer_list>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"

namespace {

// Positions in the per-kind arrays such as res_produced and res_trade_in, and the values
// GetResourceBreakdownText compares to choose the lines only some kinds have.
constexpr int32_t kOil = 0, kEnergy = 1, kMetal = 2, kRare = 3, kMoney = 4, kSupplies = 5;

// Appends to out and never clears it, so the order of the calls is the order of the lines in the
// tooltip.
void Line(std::string& out, const char* key, std::initializer_list<FormatArg> args) {
  out += FormatCheckedArgs(GetText(key), args);
}

}  // namespace

std::string Country::GetICBreakdownText() const {
  std::string out;
  Line(out, "IC_DRO", {GetFreeIC(), ic, gross_ic});
  // Remembered right after the header, so that the test near the end can tell whether a further
  // line was written.
  const size_t header = out.size();
  if (GameRules.production && free.industrialCapacity != 0.0f)
    Line(out, "RES_OFFMAP", {static_cast<double>(free.industrialCapacity)});
  // The divisor of every share: a part of 5 with a net of 20 is shown as 5 * 100 / 20 = 25
  // percent. Negative parts keep their sign, in the amount and in the share.
  const double net = net_province_ic;
  const auto part = [&](const char* key, float amount) {
    // A country without provinces shows its parts without a share.
    if (amount != 0.0f) Line(out, key, {static_cast<double>(amount), net != 0.0 ? amount * 100.0 / net : 0.0});
  };
  part("ROL_IC_MINISTER", ic_minister_part);
  part("ROL_IC_DISSENT", ic_dissent_part);
  part("ROL_IC_POLICY", ic_policy_part);
  part("ROL_IC_TECH", ic_tech_part);
  part("ROL_IC_DIFF", ic_difficulty_part);
  // At war the peacetime part is left out even when its field is not zero.
  if (!IsAtWar()) part("ROL_IC_PEACETIME", ic_peacetime_part);
  part("ROL_IC_RESOURCE", ic_resource_part);
  // Without any part the sum would only repeat the header's IC, so the text ends here. A resource
  // part other than zero still brings the sum.
  if (out.size() == header && ic_resource_part == 0.0f) return out;
  Line(out, "ROL_IC_SUM", {ic});
  return out;
}

std::string Country::GetTCBreakdownText() const {
  std::string out;
  Line(out, "TC_DRO", {static_cast<double>(GetMiscEconomy(0)), tc_used, tc});
  // Modifiers are factors around 1 and are shown as a change in percent: 1.15 becomes 15, 0.9
  // becomes -10.
  Line(out, "ROL_TC_TECHMOD", {(tc_mod - 1.0) * 100.0});
  Line(out, "ROL_TC_MINMOD", {(GetTransportCapacityModifier() - 1.0) * 100.0});
  const auto part = [&](const char* key, float amount) {
    if (amount > 0.0f) Line(out, key, {static_cast<double>(amount)});
  };
  part("ROL_TC_SUPPLY", tc_supply_part);
  part("ROL_TC_OCCUPIED", tc_occupied_part);
  part("ROL_TC_UNDEP", tc_undeployed_part);
  part("ROL_TC_PARTISANS", tc_partisans_part);
  part("ROL_TC_BASES", tc_bases_part);
  part("ROL_TC_DEVS", tc_developments_part);
  Line(out, "ROL_TC_EFF", {GetTransportRatio(0) * 100.0});
  return out;
}

std::string Country::GetResourceBreakdownText(int32_t kind) const {
  std::string out;
  // Has to come before the arrays below are indexed; an unknown kind gives an empty text.
  if (kind < 0 || kind >= kResourceKinds) return out;
  Line(out, "RES_DRO", {static_cast<double>(GetResourceIncome(kind) - GetResourceExpense(kind))});
  const auto positive = [&](const char* key, float amount) {
    if (amount > 0.0f) Line(out, key, {static_cast<double>(amount)});
  };
  positive("RES_DRO_PROD", res_produced[kind]);
  positive("RES_DRO_CONVOY_IN", res_convoy_in[kind]);
  positive("RES_DRO_TRADE_IN", res_trade_in[kind]);
  positive("RES_DRO_PUPPET", res_from_puppets[kind]);
  // A conversion can add to or take from the stock, so it is tested against zero and printed with
  // its own sign.
  if (res_converted[kind] != 0.0f) Line(out, "RES_DRO_CONVERTED", {static_cast<double>(res_converted[kind])});
  // Outgoing trade and convoys are kept as positive amounts and negated for display: 3 sent out
  // reads -3.
  if (res_trade_out[kind] > 0.0f) Line(out, "RES_DRO_TRADE_OUT", {-static_cast<double>(res_trade_out[kind])});
  if (res_convoy_out[kind] > 0.0f) Line(out, "RES_DRO_CONVOY_OUT", {-static_cast<double>(res_convoy_out[kind])});
  // Unlike the outgoing amounts above, this one is already negative when something is given away,
  // hence the reversed test and no negation.
  if (res_to_master[kind] < 0.0f) Line(out, "RES_DRO_MASTER", {static_cast<double>(res_to_master[kind])});
  const auto usage = [&](float own, float allied) {
    if (own > 0.0f) Line(out, "RES_DRO_USAGE", {-static_cast<double>(own)});
    if (allied > 0.0f) Line(out, "RES_DRO_ALLIED_USAGE", {-static_cast<double>(allied)});
  };
  if (kind == kOil) usage(oil_used_own, oil_used_allied);
  if (kind == kSupplies) usage(supplies_used_own, supplies_used_allied);
  // The research line is written even when nothing is spent, unlike the other lines, which are
  // skipped at zero.
  if (kind == kMoney) {
    out += "\r\n";  // the texts' own line end
    Line(out, "RES_MONEY_ON_TECH", {-static_cast<double>(money_on_research)});
  }
  if (free.GetAmount(kind) != 0.0f) Line(out, "RES_OFFMAP", {static_cast<double>(free.GetAmount(kind))});
  // Only energy, metal and rare have a use by IC here. Oil and supplies got their usage line
  // above, so no kind gets its own usage twice.
  const float icUse = kind == kEnergy ? ic_energy_used : kind == kMetal ? ic_metal_used : kind == kRare ? ic_rare_used : 0.0f;
  if (icUse > 0.0f) Line(out, "RES_DRO_USAGE", {-static_cast<double>(icUse)});
  return out;
}

std::string Country::GetDissentText() const {
  return FormatCheckedArgs(GetText("DAILY_DISSENT"), {static_cast<double>(GetDailyDissentChange())});
}
