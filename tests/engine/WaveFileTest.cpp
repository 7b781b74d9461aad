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
  EXPECT_EQ(d.length, 100u);
  EXPECT_EQ(d.samples - w.b.data(), static_cast<ptrdiff_t>(w.b.size() - 100));
}

TEST(WaveFile, FourteenByteFormatTakesSampleSizeFromBlock) {
  const Bytes w = Wave({FormatChunk(14), DataChunk(4)});
  WaveData d;
  ASSERT_TRUE(ParseWave(w.b.data(), w.b.size(), d));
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
  shortRiff.b[4] = 4 + 24;
  shortRiff.b[5] = shortRiff.b[6] = shortRiff.b[7] = 0;
  Bytes cut = GoodWave();
  cut.b.resize(cut.b.size() - 10);  // data chunk runs past the file
  Bytes hugeChunk = Wave({Bytes().Tag("junk").U32(0xFFFFFFF0u), FormatChunk(), DataChunk(4)});
  Bytes headerCut = GoodWave();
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
