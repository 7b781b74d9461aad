#include "OrderTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> OrderTexts() {
  return {
      // an order's status lines: the dates are written out, the bonus in per cent
      {"NEXTPART", "Next part: %s. "},
      {"SERIESFINISHED", "Series finished: %s"},
      {"CURR_GEARINGBONUS", "Gearing bonus: %.1f%% (at most %.1f%%)"},
      // a convoy raided: transports and escorts lost; start, end and where
      {"CONVOYLOSSES", "%d transports and %d escorts lost."},
      {"CONVOYWHERE", "Convoy %s - %s attacked near %s."},
      {"CIW_TRANSPORTS", "Transports"},
      {"CIW_ESCORTS", "Escorts"},
      {"HPROV_IC", "Industry"},
      {"HPROV_CFORT", "Coastal fort"},
      {"HPROV_FORT", "Land fort"},
      {"HPROV_AA", "Anti-air"},
      {"HPROV_INFRA", "Infrastructure"},
      {"HPROV_AIR_BASE", "Air base"},
      {"HPROV_NAVAL_BASE", "Naval base"},
      {"HPROV_RADAR_STATION", "Radar station"},
      {"HPROV_NUCLEAR_REACTOR", "Nuclear reactor"},
      {"HPROV_ROCKET_TEST", "Rocket test site"},
  };
}

}  // namespace sample
