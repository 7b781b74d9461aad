#include "world/NavalDistances.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/File.h"
#include "core/Log.h"
#include "platform/PathResolver.h"
#include "world/PathSearch.h"
#include "world/Province.h"

float* NavalDistances = nullptr;

namespace {

constexpr size_t kNavalTableSize = static_cast<size_t>(kMaxNavalIndices) * kMaxNavalIndices;
constexpr const char* kTablePath = "map\\navaldist.tbl";
constexpr const char* kTemporaryPath = "map\\navaldist.tbl.new";

bool HasNavalIndex(const Province& p) { return p.naval_index >= 0 && p.naval_index < kMaxNavalIndices; }

void Store(const Province& a, const Province& b, float distance) {
  NavalDistances[static_cast<size_t>(a.naval_index) * kMaxNavalIndices + b.naval_index] = distance;
  NavalDistances[static_cast<size_t>(b.naval_index) * kMaxNavalIndices + a.naval_index] = distance;
}

float Stored(const Province& a, const Province& b) {
  return NavalDistances[static_cast<size_t>(a.naval_index) * kMaxNavalIndices + b.naval_index];
}

// One search from a start with no goal: it settles every province it reaches in order of
// cost, and each settled province's parent is final, so the length of the path to it is
// the parent's plus one step.
class NavalDistanceTree : public NavalDistanceStrategy {
 public:
  NavalDistanceTree() : length(kProvinceCount, -1.0f) {}
  bool IsGoal(Unit*, Province*, Province* p) override {
    const Province* parent = p->search_parent;
    length[p->GetId()] = parent ? length[parent->GetId()] + GetProvinceDistance(parent->GetId(), p->GetId()) : 0.0f;
    return false;
  }
  float GetEstimate(Unit*, Province*, Province*) override { return 0.0f; }

  std::vector<float> length;
};

}  // namespace

void BuildNavalDistances() {
  if (!NavalDistances) NavalDistances = new float[kNavalTableSize];
  std::fill(NavalDistances, NavalDistances + kNavalTableSize, 0.0f);
  if (!ProvinceArray || ProvinceArraySize < kProvinceCount) return;
  NavalDistanceStrategy rules;
  for (uint32_t i = 0; i < kProvinceCount; ++i) {
    Province& from = ProvinceArray[i];
    if (!HasNavalIndex(from)) continue;
    // The search needs a goal it may start for; the tree never stops at it.
    Province* anyGoal = nullptr;
    for (uint32_t j = 0; j < kProvinceCount && !anyGoal; ++j)
      if (j != i && rules.CanStart(nullptr, &from, &ProvinceArray[j])) anyGoal = &ProvinceArray[j];
    if (!anyGoal) continue;
    NavalDistanceTree tree;
    PathFinder::FindPath(tree, nullptr, &from, anyGoal);
    for (uint32_t j = 0; j < kProvinceCount; ++j) {
      Province& to = ProvinceArray[j];
      if (j == i || !HasNavalIndex(to) || tree.length[j] <= 0.0f || Stored(from, to) != 0.0f) continue;
      if (rules.CanStart(nullptr, &from, &to)) Store(from, to, tree.length[j]);
    }
  }
}

bool WriteNavalDistances() {
  if (!NavalDistances) return false;
  // Where LoadNavalDistances looks first: with a mod on, the mod's own folder, so a mod's
  // table never overwrites the game's and is the one read at the next start.
  const std::string tablePath = ModDataPath(kTablePath);
  const auto temporary = platform::ResolveForWrite(ModDataPath(kTemporaryPath));
  const auto final = platform::ResolveForWrite(tablePath);
  bool ok = temporary && final;
  if (ok) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(*final).parent_path(), ignored);
    std::FILE* out = std::fopen(temporary->c_str(), "wb");
    const uint32_t check = static_cast<uint32_t>(NavalIndexCount);
    ok = out && std::fwrite(&check, 4, 1, out) == 1 &&
         std::fwrite(NavalDistances, sizeof(float), kNavalTableSize, out) == kNavalTableSize;
    if (out && std::fclose(out) != 0) ok = false;
    if (ok) ok = std::rename(temporary->c_str(), final->c_str()) == 0;
    if (!ok) std::remove(temporary->c_str());
  }
  platform::ClearPathCache();
  if (!ok) SaveDebugLog("%s could not be written; the naval distances stay in memory only\n", tablePath.c_str());
  return ok;
}

void LoadNavalDistances() {
  if (!NavalDistances) NavalDistances = new float[kNavalTableSize];
  File file(kTablePath);
  uint32_t check = 0;
  const uint32_t bytes = static_cast<uint32_t>(kNavalTableSize * sizeof(float));
  if (!file.failed && file.size != 0xFFFFFFFFu && file.size >= 4 + bytes && file.Read(&check, 4) &&
      file.Read(NavalDistances, bytes) && check == static_cast<uint32_t>(NavalIndexCount))
    return;
  BuildNavalDistances();
  WriteNavalDistances();
}
