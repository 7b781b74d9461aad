#include "military/BattleHistory.h"

#include <atomic>

namespace BattleHistory {
namespace {
std::atomic<uint32_t> g_leaderRecords{0};
}  // namespace

// PENDING(history log): the entries are kept and written; for now only counted.
void RecordSkillChange(Leader* /*leader*/, int32_t /*oldSkill*/, int32_t /*newSkill*/) { ++g_leaderRecords; }
void RecordPromotion(Leader* /*leader*/, int32_t /*oldRank*/, int32_t /*newRank*/) { ++g_leaderRecords; }
void RecordTrait(Leader* /*leader*/, int32_t /*trait*/) { ++g_leaderRecords; }
uint32_t GetLeaderRecordCount() { return g_leaderRecords.load(); }

}  // namespace BattleHistory
