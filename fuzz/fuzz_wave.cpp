// The WAVE reader on arbitrary bytes: a file it takes has its samples inside the file and a
// format the mixer converts.
#include <cstdint>
#include <cstdlib>

#include "engine/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveData wave;
  if (!ParseWave(data, size, wave)) return 0;
  if (!wave.samples || wave.samples < data || wave.samples + wave.length > data + size) std::abort();
  if (!platform::IsPlayableFormat(wave.format)) std::abort();
  // Touch every sample byte, so that ASan sees any that lies outside.
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < wave.length; ++i) sum = static_cast<uint8_t>(sum + wave.samples[i]);
  return 0;
}
