/*
 * Reads a film with FFmpeg and converts its pictures to 16-bit pixels. OpenFilm hands out a
 * decoder only after Open has found a video stream, started its codec and fixed the picture size.
 * Each NextFrame then has Decode feed packets to the codec until a picture comes out, and scales
 * that picture into the caller's buffer. At the end of the file the codec is drained, so pictures
 * it still holds are delivered too.
 */
#include "platform/FilmDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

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
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format_, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return false;
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0) return false;
    if (avcodec_open2(codec_, decoder, nullptr) < 0) return false;
    // The upper limit also keeps width * 2 in NextFrame far from overflow.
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
};

}  // namespace

std::unique_ptr<FilmDecoder> OpenFilm(const std::string& hostPath) {
  av_log_set_level(AV_LOG_ERROR);
  auto decoder = std::make_unique<AvFilmDecoder>();
  if (!decoder->Open(hostPath)) return nullptr;
  return decoder;
}

}  // namespace platform
