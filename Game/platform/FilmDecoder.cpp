#include "platform/FilmDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// One sample of a decoded frame as a signed 16-bit value; 0 for a layout not known here.
int16_t SampleAt(const AVFrame& frame, AVSampleFormat format, int channel, int index, int channels) {
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const AVSampleFormat packed = av_get_packed_sample_fmt(format);
  const int size = av_get_bytes_per_sample(packed);
  const uint8_t* at = planar ? frame.extended_data[channel] + size_t(index) * size_t(size)
                             : frame.extended_data[0] + (size_t(index) * size_t(channels) + size_t(channel)) * size_t(size);
  auto scaled = [](double v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  };
  switch (packed) {
    case AV_SAMPLE_FMT_U8: return static_cast<int16_t>((int32_t{*at} - 128) * 256);
    case AV_SAMPLE_FMT_S16: {
      int16_t v;
      std::memcpy(&v, at, sizeof v);
      return v;
    }
    case AV_SAMPLE_FMT_S32: {
      int32_t v;
      std::memcpy(&v, at, sizeof v);
      return static_cast<int16_t>(v >> 16);
    }
    case AV_SAMPLE_FMT_S64: {
      int64_t v;
      std::memcpy(&v, at, sizeof v);
      return static_cast<int16_t>(v >> 48);
    }
    case AV_SAMPLE_FMT_FLT: {
      float v;
      std::memcpy(&v, at, sizeof v);
      return scaled(v);
    }
    case AV_SAMPLE_FMT_DBL: {
      double v;
      std::memcpy(&v, at, sizeof v);
      return scaled(v);
    }
    default: return 0;
  }
}

// The film's sound track, decoded whole from a reader of its own so that the picture's reader
// keeps its place; one or two channels (the first two of more).
bool DecodeSound(const std::string& path, WaveFormat& format, std::vector<uint8_t>& out) {
  AVFormatContext* file = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  bool ok = false;
  int stream = -1;
  const AVCodec* decoder = nullptr;
  if (frame && packet && avformat_open_input(&file, path.c_str(), nullptr, nullptr) >= 0 &&
      avformat_find_stream_info(file, nullptr) >= 0 &&
      (stream = av_find_best_stream(file, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0)) >= 0 && decoder &&
      (codec = avcodec_alloc_context3(decoder)) != nullptr &&
      avcodec_parameters_to_context(codec, file->streams[stream]->codecpar) >= 0 &&
      avcodec_open2(codec, decoder, nullptr) >= 0) {
    const int channels = codec->ch_layout.nb_channels;
    const int rate = codec->sample_rate;
    const int kept = std::min(channels, 2);
    if (kept >= 1 && rate >= static_cast<int>(kMinSoundRate) && rate <= static_cast<int>(kMaxSoundRate)) {
      out.clear();
      auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
          const auto sampleFormat = static_cast<AVSampleFormat>(frame->format);
          const int frameChannels = frame->ch_layout.nb_channels;
          if (frameChannels >= kept)
            for (int i = 0; i < frame->nb_samples; ++i)
              for (int c = 0; c < kept; ++c) {
                const int16_t v = SampleAt(*frame, sampleFormat, c, i, frameChannels);
                out.push_back(static_cast<uint8_t>(v & 0xFF));
                out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
              }
          av_frame_unref(frame);
        }
      };
      while (av_read_frame(file, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) drain();
        av_packet_unref(packet);
      }
      avcodec_send_packet(codec, nullptr);
      drain();
      format.formatTag = 1;
      format.channels = static_cast<uint16_t>(kept);
      format.samplesPerSec = static_cast<uint32_t>(rate);
      format.bitsPerSample = 16;
      format.blockAlign = static_cast<uint16_t>(kept * 2);
      format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
      ok = !out.empty();
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&file);
  return ok;
}

class AvFilmDecoder final : public FilmDecoder {
 public:
  // Also cleans up after an Open that failed halfway: the members start null, and these calls
  // accept null.
  ~AvFilmDecoder() override {
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }

  bool Open(const std::string& path) {
    path_ = path;
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format_, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return false;
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0) return false;
    if (avcodec_open2(codec_, decoder, nullptr) < 0) return false;
    if (codec_->width <= 0 || codec_->height <= 0 || codec_->width > 8192 || codec_->height > 8192) return false;
    width = codec_->width;
    height = codec_->height;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return frame_ && packet_;
  }

  bool NextFrame(uint16_t* pixels, int32_t pitchBytes, bool format555, double& seconds) override {
    // Two bytes per pixel: a film 640 wide needs a pitch of at least 1280.
    if (!pixels || pitchBytes < width * 2) return false;
    if (!Decode()) return false;
    const AVPixelFormat to = format555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    // The scaler is reused while its parameters stay the same and rebuilt when a frame changes
    // size or format; the output keeps the size found by Open.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                   width, height, to, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
    int dstPitch[4] = {pitchBytes, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstPitch);
    const int64_t pts = frame_->best_effort_timestamp;
    // A timestamp of 50 with a time base of 1/25 gives 2.0 seconds.
    seconds = pts == AV_NOPTS_VALUE ? 0.0 : pts * av_q2d(format_->streams[stream_]->time_base);
    return true;
  }

  bool ReadSound(WaveFormat& format, std::vector<uint8_t>& samples) override {
    return DecodeSound(path_, format, samples);
  }

 private:
  // The next decoded picture in frame_; false at the end.
  bool Decode() {
    for (;;) {
      const int got = avcodec_receive_frame(codec_, frame_);
      if (got == 0) return true;
      // EAGAIN means the codec wants more input; any other code is the end or an error.
      if (got != AVERROR(EAGAIN) || draining_) return false;
      const int read = av_read_frame(format_, packet_);
      if (read < 0) {
        draining_ = true;
        // A null packet tells the codec that no more input follows, so it gives up the pictures it
        // holds back.
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      // Packets of other streams, such as sound, are dropped here undecoded.
      av_packet_unref(packet_);
    }
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  bool draining_ = false;
  std::string path_;
};

}  // namespace

std::unique_ptr<FilmDecoder> OpenFilm(const std::string& hostPath) {
  av_log_set_level(AV_LOG_ERROR);
  auto decoder = std::make_unique<AvFilmDecoder>();
  if (!decoder->Open(hostPath)) return nullptr;
  return decoder;
}

}  // namespace platform
