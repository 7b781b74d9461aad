#pragma once
// The history log of battles and leaders. Leaders report every change of skill, rank and
// trait here.
#include <cstdint>

class Leader;

namespace BattleHistory {

void RecordSkillChange(Leader* leader, int32_t oldSkill, int32_t newSkill);
void RecordPromotion(Leader* leader, int32_t oldRank, int32_t newRank);
void RecordTrait(Leader* leader, int32_t trait);
// The number of leader records made since the start (for tests of who records).
uint32_t GetLeaderRecordCount();

}  // namespace BattleHistory
