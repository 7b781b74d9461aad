#include "rules/War.h"

#include <cstring>

#include "rules/CountryGroup.h"

void WarScoreRow::Clear() { std::memset(cells, 0, sizeof cells); }

void WarScoreRow::SetScore(uint32_t column, uint8_t value) {
  cells[column % 284] = value > kMaxScore ? kMaxScore : value;
}

War::War(const TypedId& id) { SetId(id); }

War::~War() {
  delete attackers;
  delete defenders;
  involved.RemoveAll();
}

void War::SetAttackers(CountryGroup* group) {
  if (attackers != group) delete attackers;
  attackers = group;
  attackerScores.side = group;
}

void War::SetDefenders(CountryGroup* group) {
  if (defenders != group) delete defenders;
  defenders = group;
  defenderScores.side = group;
}
