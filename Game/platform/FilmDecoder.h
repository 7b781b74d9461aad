#pragma once
// Decodes the video of a film file frame by frame into 16-bit pixels, and its sound track
// whole into 16-bit PCM.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"

namespace platform {

class FilmDecoder {
 public:
  virtual ~FilmDecoder() = default;
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  // The next frame into width x height pixels, rows pitchBytes apart, in 5-6-5 or, with
  // format555, 5-5-5. False at the end of the film or when it cannot be decoded further.
  // seconds receives the frame's time from the start of the film.
  virtual bool NextFrame(uint16_t* pixels, int32_t pitchBytes, bool format555, double& seconds) = 0;
  // The sound track as signed 16-bit samples of one or two channels at the film's own rate;
  // false for a silent film or one whose sound cannot be decoded.
  virtual bool ReadSound(WaveFormat& format, std::vector<uint8_t>& samples) = 0;

 protected:
  int32_t width = 0;
  int32_t height = 0;
};

// Nothing when the file cannot be opened or has no decodable video.
std::unique_ptr<FilmDecoder> OpenFilm(const std::string& hostPath);

}  // namespace platform
