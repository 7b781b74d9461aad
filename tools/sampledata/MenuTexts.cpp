/*
 * Supplies the menu labels as pairs of text key and English display string, built afresh on each
 * call and kept in the order listed.
 */
#include "MenuTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> MenuTexts() {
  // Each key occurs once. Only the entry for merging with one partner has a placeholder, so its
  // user must supply one string: "Sweden" gives "Merge agreements with Sweden". The other labels
  // are shown as they stand and take no argument.
  return {
      {"RCDM_COUNTERS", "Show units as counters"},
      {"RCDM_SPRITES", "Show units as figures"},
      {"RCDM_LOCATEARMIES", "Locate armies"},
      {"RCDM_LOCATENAVIES", "Locate fleets"},
      {"RCDM_LOCATEAIRS", "Locate air units"},
      {"RCDM_SELECTARMY", "Select armies"},
      {"RCDM_SELECTNAVY", "Select fleets"},
      {"RCDM_SELECTAIR", "Select air units"},
      {"RCDM_CREATENEW", "Create new unit"},
      {"RCDM_MERGE", "Merge units"},
      {"RCDM_UNLOAD", "Unload troops"},
      {"RCDM_ENTERPROVINCE", "Province details"},
      {"RCDM_VIEWPROVINCE", "View province"},
      {"RCDM_DIPLO", "Diplomacy"},
      {"RCDM_INTELLIGENCE", "Intelligence"},
      {"RCDM_BUILD_INDUSTRY", "Build industry"},
      {"RCDM_BUILD_COASTAL", "Build coastal fort"},
      {"RCDM_BUILD_LAND", "Build land fort"},
      {"RCDM_BUILD_AA", "Build anti-aircraft"},
      {"RCDM_BUILD_INFRA", "Build infrastructure"},
      {"RCDM_BUILD_AIR_BASE", "Build air base"},
      {"RCDM_BUILD_NAVAL_BASE", "Build naval base"},
      {"RCDM_BUILD_RADAR_STATION", "Build radar station"},
      {"RCDM_BUILD_NUCLEAR_REACTOR", "Build nuclear reactor"},
      {"RCDM_BUILD_ROCKET_TEST", "Build rocket test site"},
      {"RCDM_CANCEL_TRADE_AGREEMENT", "Cancel trade agreement"},
      {"RCDM_MERGE_TRADE_AGREEMENT", "Merge agreements with %s"},
      {"RCDM_MERGE_TRADE_AGREEMENT_ALL", "Merge all agreements"},
  };
}

}  // namespace sample
