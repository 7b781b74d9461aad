#pragma once
// The version number, the data sum and the version text of this installation. The
// record is copied whole into network structures, so its layout is fixed.
#include <cstddef>
#include <cstdint>

#include "core/DataPath.h"  // DataFileSum

#pragma pack(push, 1)
struct VersionBlock {
  uint32_t version = 0;
  int32_t dataSum = 0;
  char text[256] = {};
};
#pragma pack(pop)
static_assert(sizeof(VersionBlock) == 264);
static_assert(offsetof(VersionBlock, dataSum) == 4);
static_assert(offsetof(VersionBlock, text) == 8);

inline constexpr uint32_t kGameVersion = 60405;

// The one version block, filled by ComputeDataChecksum at start-up.
extern VersionBlock TheVersionBlock;

// The data files whose bytes make up the data sum.
inline constexpr int kChecksumFileCount = 83;
extern const char* const kChecksumFiles[kChecksumFileCount];

// The four letters 'A'..'Z' that stand for a data sum (zero-terminated).
void DataSumLetters(int32_t sum, char out[5]);

// Fills TheVersionBlock from the data files.
void ComputeDataChecksum();
