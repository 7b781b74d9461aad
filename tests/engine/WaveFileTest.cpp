/*
 * Builds small WAVE files in memory, hands them to ParseWave and checks both its answer and the
 * WaveData it fills in. The first two tests look at what a good file yields. The third breaks one
 * part of a file at a time and expects a refusal, and the last varies the format fields to fix
 * which formats are accepted. The byte buffer has to stay alive while the result is read, because
 * the samples pointer leads into it.
 */
#include "engine/WaveFile.h"

#include <gtest/gtest.h>

#include "WaveBuilder.h"

using namespace wavetest;

TEST(WaveFile, ReadsFormatAndSamplesPastOtherChunks) {
  Bytes list;
  list.Tag("LIST").U32(3).Raw(3).Raw(1);  // odd size: one pad byte follows
  const Bytes w = Wave({list, FormatChunk(16, 11025), DataChunk(50)});
  WaveData d;
  ASSERT_TRUE(ParseWave(w.b.data(), w.b.size(), d));
  EXPECT_EQ(d.format.formatTag, 1);
  EXPECT_EQ(d.format.channels, 1);
  EXPECT_EQ(d.format.samplesPerSec, 11025u);
  EXPECT_EQ(d.format.bitsPerSample, 16);
  // 50 samples of two bytes each.
  EXPECT_EQ(d.length, 100u);
  // The data chunk comes last, so its samples start 100 bytes before the end of the buffer.
  EXPECT_EQ(d.samples - w.b.data(), static_cast<ptrdiff_t>(w.b.size() - 100));
}

TEST(WaveFile, FourteenByteFormatTakesSampleSizeFromBlock) {
  const Bytes w = Wave({FormatChunk(14), DataChunk(4)});
  WaveData d;
  ASSERT_TRUE(ParseWave(w.b.data(), w.b.size(), d));
  // A 14-byte format chunk ends before the bits field, so the 16 has to be worked out from the
  // block size.
  EXPECT_EQ(d.format.bitsPerSample, 16);
}

TEST(WaveFile, RejectsBrokenFiles) {
  struct Case {
    const char* what;
    Bytes wave;
  };
  Bytes notRiff = GoodWave();
  notRiff.b[0] = 'X';
  Bytes notWave = GoodWave();
  notWave.b[8] = 'X';
  Bytes shortRiff = GoodWave();  // RIFF length ends before the data chunk
  // 4 bytes of "WAVE" plus the format chunk, 8 of header and 16 of body.
  shortRiff.b[4] = 4 + 24;
  shortRiff.b[5] = shortRiff.b[6] = shortRiff.b[7] = 0;
  Bytes cut = GoodWave();
  cut.b.resize(cut.b.size() - 10);  // data chunk runs past the file
  // In 32 bits this size would wrap: 20 + 0xFFFFFFF0 gives 4, which looks like a position inside
  // the file.
  Bytes hugeChunk = Wave({Bytes().Tag("junk").U32(0xFFFFFFF0u), FormatChunk(), DataChunk(4)});
  Bytes headerCut = GoodWave();
  // The 12-byte RIFF header and half of the first 8-byte chunk header.
  headerCut.b.resize(16);
  const Case cases[] = {
      {"no data chunk", Wave({FormatChunk()})},
      {"format shorter than 14 bytes", Wave({FormatChunk(12), DataChunk(4)})},
      {"no format chunk", Wave({DataChunk(4)})},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"RIFF length ends early", shortRiff},
      {"data past the file end", cut},
      {"chunk size past the file end", hugeChunk},
      {"chunk header cut", headerCut},
      {"empty", Bytes()},
  };
  for (const Case& c : cases) {
    WaveData d;
    EXPECT_FALSE(ParseWave(c.wave.b.data(), c.wave.b.size(), d)) << c.what;
  }
}

TEST(WaveFile, RefusesFormatsTheMixerDoesNotConvert) {
  struct Case {
    const char* what;
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t block, bits;
    bool ok;
  };
  const Case cases[] = {
      {"16-bit mono", 1, 1, 22050, 2, 16, true},
      {"8-bit stereo", 1, 2, 11025, 2, 8, true},
      {"lowest rate", 1, 1, 100, 2, 16, true},
      {"rate of 1 Hz", 1, 1, 1, 2, 16, false},
      {"rate of 0", 1, 1, 0, 2, 16, false},
      {"rate past the top", 1, 1, 200001, 2, 16, false},
      {"not PCM", 2, 1, 22050, 2, 16, false},
      {"no channels", 1, 0, 22050, 2, 16, false},
      {"three channels", 1, 3, 22050, 6, 16, false},
      {"12-bit samples", 1, 1, 22050, 2, 12, false},
      {"block not one sample per channel", 1, 2, 22050, 2, 16, false},
  };
  for (const Case& c : cases) {
    Bytes format;
    format.Tag("fmt ").U32(16).U16(c.tag).U16(c.channels).U32(c.rate).U32(c.rate * c.block).U16(c.block).U16(c.bits);
    const Bytes w = Wave({format, DataChunk(2000)});
    WaveData d;
    EXPECT_EQ(ParseWave(w.b.data(), w.b.size(), d), c.ok) << c.what;
  }
}
