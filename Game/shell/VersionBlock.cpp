/*
 * Builds the record that identifies this installation: a version number, one sum over a fixed set
 * of data files, and a display text that carries four letters derived from that sum.
 * ComputeDataChecksum fills the global record in that order, since the letters need the finished
 * sum and the text needs the letters. Until it has run, the record holds zeros and an empty text,
 * so it must run before anything reads the record.
 */
#include "shell/VersionBlock.h"

#include <cstdio>
#include <cstdlib>

#include "core/DataPath.h"

VersionBlock TheVersionBlock;

// Exactly kChecksumFileCount entries are expected. One too many does not compile, but one too few
// compiles and leaves a null pointer at the end, which ComputeDataChecksum would hand to
// DataFileSum, so change the count together with the list. The order has no effect on the result
// because the sums are added.
const char* const kChecksumFiles[kChecksumFileCount] = {
    "db\\building_costs.txt",
    "db\\province.csv",
    "db\\country.csv",
    "db\\difficulty.csv",
    "db\\revolt.txt",
    "db\\misc.txt",
    "db\\events.txt",
    "db\\diplo_costs.txt",
    "db\\spy_costs.txt",
    "db\\convoy_costs.txt",
    "db\\resource_values.csv",
    "db\\ideology_matrix.csv",
    "db\\tech\\air_doctrines_tech.txt",
    "db\\tech\\aircraft_tech.txt",
    "db\\tech\\armor_tech.txt",
    "db\\tech\\industry_tech.txt",
    "db\\tech\\infantry_tech.txt",
    "db\\tech\\land_doctrines_tech.txt",
    "db\\tech\\naval_doctrines_tech.txt",
    "db\\tech\\naval_tech.txt",
    "db\\tech\\secret_weapons_tech.txt",
    "db\\units\\modifiers.csv",
    "db\\units\\brigades\\cag.txt",
    "db\\units\\brigades\\naval_asw.txt",
    "db\\units\\brigades\\naval_anti_air_s.txt",
    "db\\units\\brigades\\naval_radar_s.txt",
    "db\\units\\brigades\\naval_fire_controll_s.txt",
    "db\\units\\brigades\\naval_improved_hull_s.txt",
    "db\\units\\brigades\\naval_torpedoes_s.txt",
    "db\\units\\brigades\\naval_anti_air_l.txt",
    "db\\units\\brigades\\naval_radar_l.txt",
    "db\\units\\brigades\\naval_fire_controll_l.txt",
    "db\\units\\brigades\\naval_improved_hull_l.txt",
    "db\\units\\brigades\\naval_torpedoes_l.txt",
    "db\\units\\brigades\\tank_destroyer.txt",
    "db\\units\\brigades\\super_heavy_armor.txt",
    "db\\units\\brigades\\sp_rct_artillery.txt",
    "db\\units\\brigades\\sp_artillery.txt",
    "db\\units\\brigades\\rocket_artillery.txt",
    "db\\units\\brigades\\light_armor_brigade.txt",
    "db\\units\\brigades\\heavy_armor.txt",
    "db\\units\\brigades\\engineer.txt",
    "db\\units\\brigades\\artillery.txt",
    "db\\units\\brigades\\armored_car.txt",
    "db\\units\\brigades\\anti_tank.txt",
    "db\\units\\brigades\\anti_air.txt",
    "db\\units\\brigades\\police.txt",
    "db\\units\\brigades\\none.txt",
    "db\\units\\brigades\\escort.txt",
    "db\\units\\divisions\\hq.txt",
    "db\\units\\divisions\\battleship.txt",
    "db\\units\\divisions\\cas.txt",
    "db\\units\\divisions\\militia.txt",
    "db\\units\\divisions\\heavy_cruiser.txt",
    "db\\units\\divisions\\battlecruiser.txt",
    "db\\units\\divisions\\multi_role.txt",
    "db\\units\\divisions\\escort_carrier.txt",
    "db\\units\\divisions\\light_cruiser.txt",
    "db\\units\\divisions\\submarine.txt",
    "db\\units\\divisions\\nuclear_submarine.txt",
    "db\\units\\divisions\\transport.txt",
    "db\\units\\divisions\\destroyer.txt",
    "db\\units\\divisions\\carrier.txt",
    "db\\units\\divisions\\paratrooper.txt",
    "db\\units\\divisions\\motorized.txt",
    "db\\units\\divisions\\mechanized.txt",
    "db\\units\\divisions\\marine.txt",
    "db\\units\\divisions\\light_armor.txt",
    "db\\units\\divisions\\infantry.txt",
    "db\\units\\divisions\\garrison.txt",
    "db\\units\\divisions\\cavalry.txt",
    "db\\units\\divisions\\bergsjaeger.txt",
    "db\\units\\divisions\\armor.txt",
    "db\\units\\divisions\\transport_plane.txt",
    "db\\units\\divisions\\tactical_bomber.txt",
    "db\\units\\divisions\\strategic_bomber.txt",
    "db\\units\\divisions\\none.txt",
    "db\\units\\divisions\\naval_bomber.txt",
    "db\\units\\divisions\\interceptor.txt",
    "db\\units\\divisions\\flying_rocket.txt",
    "db\\units\\divisions\\flying_bomb.txt",
    "map\\adj-defs.csv",
    "map\\adjacent.tbl",
};

void DataSumLetters(int32_t sum, char out[5]) {
  // Each letter takes the sum shifted right by 0, 4, 8 or 12 bits, modulo 26. A sum of 1000 gives
  // 12, 10, 3 and 0, hence MKDA. A negative sum leaves a remainder from -25 to 0, which abs brings
  // back into the range of letters: -1 gives BBBB. Different sums can share letters, as 1000 and
  // 107496 do, so equal letters do not prove equal sums.
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>('A' + std::abs((sum >> (4 * k)) % 26));
  out[4] = '\0';
}

void ComputeDataChecksum() {
  TheVersionBlock.version = kGameVersion;
  // The total is kept unsigned so that overflow wraps modulo 2^32, where signed overflow would be
  // undefined.
  uint32_t sum = 0;
  for (const char* name : kChecksumFiles) sum += static_cast<uint32_t>(DataFileSum(name));
  TheVersionBlock.dataSum = static_cast<int32_t>(sum);
  char letters[5];
  DataSumLetters(TheVersionBlock.dataSum, letters);
  std::snprintf(TheVersionBlock.text, sizeof TheVersionBlock.text, "Kelvast Sarnith v 1.2 (%s)", letters);
}
