#pragma once
// A building of a province: industry, forts, anti-aircraft guns, infrastructure, bases,
// radar, reactor or rocket site, by kind 1..10. A province's empty slots all hold the one
// shared empty improvement (kind 0, level 0), so a slot is read without a null test.
#include <cstdint>

inline constexpr int32_t kImprovementKindCount = 11;

class ProvinceImprovement {
 public:
  ProvinceImprovement() = default;
  virtual ~ProvinceImprovement() = default;
  ProvinceImprovement(const ProvinceImprovement&) = delete;
  ProvinceImprovement& operator=(const ProvinceImprovement&) = delete;

  // A reactor or rocket site is never at level 0: a zero level becomes 0.001.
  void SetKind(int32_t newKind);
  int32_t GetKind() const { return kind; }

  // The one empty improvement of every empty slot; never deleted.
  static ProvinceImprovement* GetEmpty();

  uint32_t province = 0;
  float baseLevel = 0.0f;     // the level it was built to, or the table's
  float currentLevel = 0.0f;  // lowered by bombing and capture, repaired daily

 private:
  int32_t kind = 0;
};

// 100 for industry (1), 1 for infrastructure (5), 10 for the other kinds.
int32_t GetImprovementMaxLevel(int32_t kind);
