/*
 * Encodes RGBA pictures as MPEG-4 video in an MP4 file through the FFmpeg libraries, or reports
 * failure from each call when the build lacks them. Open sets up the encoder, converter and file,
 * AddFrame converts and encodes one picture, and Finish flushes and closes. A non-null impl_ means
 * a file is open and unfinished, and the destructor relies on that to delete it. Calls must come
 * in the order Open, AddFrame, Finish.
 */
#include "engine/video/VideoEncoder.h"

#include <system_error>

#if LANERUSH_VIDEO
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#endif

namespace engine {

#if LANERUSH_VIDEO

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}
}  // namespace

// Owns all the library objects of one video. The stream has no release of its own because it
// belongs to format and goes with it.
struct VideoEncoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  bool headerWritten = false;

  // The free calls accept null, so Open can return at any step and drop a half-built Impl. The
  // file handle is closed before the format context that holds it is freed.
  ~Impl() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Sends `f` (null: the end) and writes every packet the encoder gives back.
  int Drain(AVFrame* f) {
    // One frame in may give no packet or several, so packets are read until the encoder has none
    // left.
    int r = avcodec_send_frame(codec, f);
    if (r < 0) return r;
    while ((r = avcodec_receive_packet(codec, packet)) >= 0) {
      // Each frame lasts one frame time; without it the file's length ends at the last frame's
      // start.
      if (packet->duration <= 0) packet->duration = 1;
      // The encoder counts in frames, but the muxer may choose a finer stream clock when the
      // header is written. From a base of 1/30 to one of 1/15360, time 2 becomes 1024.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = av_interleaved_write_frame(format, packet);
      av_packet_unref(packet);
      if (r < 0) return r;
    }
    // EAGAIN means the encoder wants another frame and EOF means it is fully flushed; both are the
    // normal end of the loop.
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
  }
};

bool VideoEncoder::Available() {
  return true;
}

VideoEncoder::VideoEncoder() = default;

VideoEncoder::~VideoEncoder() {
  // Finish clears impl_ on success, so a value here means the video was never completed. The reset
  // closes the file before it is removed.
  if (!impl_) return;
  impl_.reset();
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

bool VideoEncoder::Open(const std::filesystem::path& file, int width, int height,
                        int framesPerSecond, std::string& error) {
  impl_.reset();
  frames_ = 0;
  // Clears the lowest bit, so 1281 becomes 1280: YUV420P keeps one colour sample for each 2 x 2
  // block. A width or height of 1 becomes 0 and is refused below.
  width_ = width & ~1;
  height_ = height & ~1;
  if (width_ < 2 || height_ < 2 || framesPerSecond < 1 || framesPerSecond > 240) {
    error = "a video needs a size of at least 2 x 2 and 1 to 240 frames per second";
    return false;
  }
  av_log_set_level(AV_LOG_ERROR);
  // Built in a local and moved to impl_ only at the end, so a failed Open leaves no video open.
  auto impl = std::make_unique<Impl>();
  const std::string name = file.string();
  int r = avformat_alloc_output_context2(&impl->format, nullptr, "mp4", name.c_str());
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (r < 0 || !codec) {
    error = "no MPEG-4 encoder";
    return false;
  }
  impl->stream = avformat_new_stream(impl->format, nullptr);
  impl->codec = avcodec_alloc_context3(codec);
  impl->frame = av_frame_alloc();
  impl->packet = av_packet_alloc();
  if (!impl->stream || !impl->codec || !impl->frame || !impl->packet) {
    error = "out of memory";
    return false;
  }
  AVCodecContext* c = impl->codec;
  c->width = width_;
  c->height = height_;
  c->time_base = AVRational{1, framesPerSecond};
  c->framerate = AVRational{framesPerSecond, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second of frames between key frames, which limits how far a player must decode
  // after a seek.
  c->gop_size = framesPerSecond;
  c->thread_count = 1;  // the frame loop owns the machine; one thread keeps it steady
  // A constant quality: the size follows what the run shows.
  c->flags |= AV_CODEC_FLAG_QSCALE;
  // The field is measured in lambda units; FF_QP2LAMBDA converts a quantiser of 3 into them.
  c->global_quality = FF_QP2LAMBDA * 3;
  // Such a container stores the codec's setup data once in its own header. The flag has to be set
  // before the codec opens.
  if (impl->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((r = avcodec_open2(c, codec, nullptr)) < 0 ||
      (r = avcodec_parameters_from_context(impl->stream->codecpar, c)) < 0) {
    error = "the encoder did not start: " + AvError(r);
    return false;
  }
  // This is a request: writing the header may replace it, which is why Drain rescales to the
  // stream's value.
  impl->stream->time_base = c->time_base;
  impl->frame->format = c->pix_fmt;
  impl->frame->width = width_;
  impl->frame->height = height_;
  if ((r = av_frame_get_buffer(impl->frame, 0)) < 0) {
    error = AvError(r);
    return false;
  }
  impl->scale = sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_,
                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!impl->scale) {
    error = "no colour conversion";
    return false;
  }
  if ((r = avio_open(&impl->format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = "cannot write " + name + ": " + AvError(r);
    return false;
  }
  // Set only once the file has been opened for writing, as this is the path that later clean-up
  // deletes.
  file_ = file;
  if ((r = avformat_write_header(impl->format, nullptr)) < 0) {
    // Closes the file first, then removes it.
    impl.reset();
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    error = "cannot start the file: " + AvError(r);
    return false;
  }
  impl->headerWritten = true;
  impl_ = std::move(impl);
  return true;
}

bool VideoEncoder::AddFrame(const uint8_t* rgba, int strideBytes, bool bottomUp) {
  if (!impl_ || !rgba) return false;
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame its
  // own buffer in that case, so the conversion does not overwrite it.
  if (av_frame_make_writable(impl_->frame) < 0) return false;
  // Bottom-up pictures are read from their last row in memory with a negative stride. With 4 rows
  // of 16 bytes, reading starts at byte 48 and goes on to 32, 16 and 0, which turns the picture
  // upright without a copy.
  const uint8_t* rows[1] = {bottomUp ? rgba + static_cast<ptrdiff_t>(strideBytes) * (height_ - 1)
                                     : rgba};
  const int strides[1] = {bottomUp ? -strideBytes : strideBytes};
  sws_scale(impl_->scale, rows, strides, 0, height_, impl_->frame->data, impl_->frame->linesize);
  // Time is counted in frames: at 30 frames per second, number 30 is shown at one second. The
  // count advances only after Drain succeeds.
  impl_->frame->pts = frames_;
  // In fixed-quality mode the encoder takes the quality from the frame, so the codec's setting is
  // copied onto it.
  impl_->frame->quality = impl_->codec->global_quality;
  if (impl_->Drain(impl_->frame) < 0) return false;
  ++frames_;
  return true;
}

bool VideoEncoder::Finish(std::string& error) {
  if (!impl_) {
    error = "no video is open";
    return false;
  }
  // The null frame brings out packets the encoder still holds. They must be written before the
  // trailer, which completes the file's index.
  int r = impl_->Drain(nullptr);
  if (r >= 0) r = av_write_trailer(impl_->format);
  if (r < 0) {
    error = "the video could not be finished: " + AvError(r);
    return false;  // the destructor removes the partial file
  }
  impl_.reset();  // closes the file, which stays
  return true;
}

#else  // no video libraries in this build

// An empty but complete type, so that the default destructor can delete impl_.
struct VideoEncoder::Impl {};

bool VideoEncoder::Available() {
  return false;
}
VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;
bool VideoEncoder::Open(const std::filesystem::path&, int, int, int, std::string& error) {
  error = "this build has no video encoder (libavcodec-dev, libavformat-dev, libswscale-dev)";
  return false;
}
bool VideoEncoder::AddFrame(const uint8_t*, int, bool) {
  return false;
}
bool VideoEncoder::Finish(std::string& error) {
  error = "no video is open";
  return false;
}

#endif

}  // namespace engine
