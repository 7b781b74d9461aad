/*
 * Supplies the texts that explain a unit's supply efficiency and describe its missions, as a plain
 * list of keys and English sentences built anew on each call.
 */
#include "UpkeepTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> UpkeepTexts() {
  return {
      {"ESE_AVERAGE", "Supply efficiency of the divisions: %.0f%%\\n"},
      {"ESE_INFRA", "Infrastructure of the province: %.0f%%\\n"},
      {"ESE_HQ", "Headquarters bonus: %.0f%%\\n"},
      {"ESE_TOTAL", "Total: (%.0f%% + %.0f%%) / 2 + %.0f%%"},
      {"MISSION_DESC_ATTACK", "Move into the target province and fight for it."},
      {"MISSION_DESC_REBASE", "Move to a new air base."},
      {"MISSION_DESC_REBASE_NAVAL", "Sail to a new home port."},
      {"MISSION_DESC_STRAT_REDEPLOY", "Travel by rail to a province far behind the lines."},
      {"MISSION_DESC_SUPPORT_ATTACK", "Join the attacks launched into the neighbouring province."},
      {"MISSION_DESC_SUPPORT_DEFENSE", "Help defend the neighbouring province when it is attacked."},
      {"MISSION_DESC_RESERVES", "Wait in the province and reinforce nearby battles that go badly."},
      {"MISSION_DESC_ANTI_PARTISAN_DUTY", "Hunt down rebels in and around the province."},
      {"MISSION_DESC_AIR_SUPERIORITY", "Sweep the skies of the area of enemy aircraft."},
      {"MISSION_DESC_GROUND_ATTACK", "Attack enemy armies in the area."},
      {"MISSION_DESC_INTERDICTION", "Attack enemy armies on the move in the area."},
      {"MISSION_DESC_STRATEGIC_BOMBARDMENT", "Bomb the industry of the area."},
      {"MISSION_DESC_LOGISTICAL_STRIKE", "Bomb the supply depots of the area."},
      {"MISSION_DESC_RUNWAY_CRATERING", "Bomb the air bases of the area."},
      {"MISSION_DESC_INSTALLATION_STRIKE", "Bomb the guns, radars, reactors and rocket sites of the area."},
      {"MISSION_DESC_NAVAL_STRIKE", "Attack enemy fleets at sea in the area."},
      {"MISSION_DESC_PORT_STRIKE", "Attack the fleets in the target's port."},
      {"MISSION_DESC_CONVOY_AIR_RAIDING", "Attack enemy convoys passing through the area."},
      {"MISSION_DESC_AIR_SUPPLY", "Fly supplies to the troops in the target province."},
      {"MISSION_DESC_AIRBORNE_ASSAULT", "Drop the troops aboard over the target province."},
      {"MISSION_DESC_NUKE", "Drop a nuclear bomb on the target province."},
      {"MISSION_DESC_CONVOY_RAIDING", "Hunt enemy convoys in the area."},
      {"MISSION_DESC_ASW", "Protect our convoys in the area from submarines."},
      {"MISSION_DESC_NAVAL_INTERDICTION", "Seek out enemy fleets in the area."},
      {"MISSION_DESC_SHORE_BOMBARDMENT", "Shell the target province from the sea."},
      {"MISSION_DESC_AMPHIBOUS_ASSAULT", "Land the troops aboard on the enemy's coast."},
      {"MISSION_DESC_SEA_TRANSPORT", "Carry the troops aboard to the target province."},
      {"MISSION_DESC_NAVAL_COMBAT_PATROL", "Patrol the region and fight any enemy fleet met."},
      {"MISSION_DESC_NAVAL_PORT_STRIKE", "Send the carriers' aircraft against the target's port."},
      {"MISSION_DESC_NAVAL_AIRBASE_STRIKE", "Send the carriers' aircraft against the target's air base."},
  };
}

}  // namespace sample
