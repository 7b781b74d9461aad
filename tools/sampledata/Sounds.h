#pragma once
#include "DataFolder.h"

namespace sample {

// The sound effects the start-up loads, in id order.
const std::vector<const char*>& SoundEffectFiles();

// 16-bit mono PCM RIFF WAVE of the samples.
Bytes EncodeWave(const std::vector<std::int16_t>& samples, int rate);

void WriteSounds(DataFolder& out);
void WritePlaylists(DataFolder& out);

}  // namespace sample
