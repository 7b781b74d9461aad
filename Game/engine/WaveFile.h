#pragma once
// RIFF WAVE files: the format block and the samples of an in-memory file image.
#include <cstddef>
#include <cstdint>

#include "platform/AudioBackend.h"

struct WaveData {
  platform::WaveFormat format;
  const uint8_t* samples = nullptr;  // points into the file image
  uint32_t length = 0;               // bytes of samples
};

// Finds the "fmt " and "data" chunks. False when the file is not a WAVE file, when the
// format block is shorter than 14 bytes, when either chunk is missing before the end the
// RIFF header gives, when a chunk reaches past the end of the file, or when the format is
// not one the mixer converts (platform::IsPlayableFormat).
bool ParseWave(const uint8_t* file, size_t size, WaveData& out);
