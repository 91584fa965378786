// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gif/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <ostream>

#include "platform/pacer.h"

namespace qm {

namespace {

constexpr int kTransparent = 16;  // the colour index of unchanged pixels
constexpr int kMapSize = 32;      // 16 colours and the transparent one
constexpr int kMaxDelayCs = 65535;

GifFileType* gif_of(void* p) { return static_cast<GifFileType*>(p); }

int write_out(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<std::ostream*>(gif->UserData);
  out->write(reinterpret_cast<const char*>(data), n);
  return *out ? n : 0;
}

// Virtual time in 1/100 s, rounded, so that delays add up to the run's time.
std::int64_t centis(std::int64_t us) { return (us + 5000) / 10000; }

ColorMapObject* color_map(const std::array<std::uint32_t, 16>& rgb) {
  ColorMapObject* map = GifMakeMapObject(kMapSize, nullptr);
  if (!map) return nullptr;
  for (int i = 0; i < kMapSize; ++i) {
    const std::uint32_t c = i < 16 ? rgb[static_cast<std::size_t>(i)] : 0;
    map->Colors[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8 & 0xFF),
                                  static_cast<GifByteType>(c & 0xFF)};
  }
  return map;
}

// An image's descriptor. giflib forgets, without freeing it, the copy of the
// local palette the frame before kept when a frame comes without one.
bool put_image_desc(GifFileType* gif, int x, int y, int w, int h, const ColorMapObject* local) {
  if (!local) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  return EGifPutImageDesc(gif, x, y, w, h, false, local) != GIF_ERROR;
}

}  // namespace

// A frame that is waiting for its delay: the changed rectangle, in colour
// indices, and the palette it was drawn with.
struct GifRecorder::Pending {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<GifPixelType> px;
  std::array<std::uint32_t, 16> rgb{};
  std::int64_t at_us = 0;
};

GifRecorder::GifRecorder(std::ostream& out, std::int64_t from_us) : out_(out), from_us_(from_us) {}

GifRecorder::~GifRecorder() {
  if (gif_) EGifCloseFile(gif_of(gif_), nullptr);
}

bool GifRecorder::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

void GifRecorder::sync(const Frame& frame, std::int64_t now) {
  // As the desktop paces it: the operation that ends at now began when the
  // real clock stood at the previous virtual time; a frame is shown then if
  // a frame tick is due, or else at the next tick while the back end sleeps.
  const std::int64_t began = prev_now_;
  prev_now_ = now;
  if (!started_) {
    // The first frame is the screen as it stands when the GIF starts.
    if (now < from_us_) return;
    started_ = true;
    last_tick_ = std::max(began, from_us_);
    present(frame, last_tick_);
  } else if (began - last_tick_ >= kFrameUs) {
    last_tick_ = began;
    present(frame, began);
  } else if (now - began >= Pacer::kSleepMinUs && last_tick_ + kFrameUs < now) {
    last_tick_ += kFrameUs;
    present(frame, last_tick_);
  }
}

void GifRecorder::present(const Frame& f, std::int64_t at) {
  if (!error_.empty() || f.width <= 0 || f.height <= 0 || !f.pixels || at < from_us_) return;
  const bool fresh = f.width != width_ || f.height != height_;
  if (fresh && gif_) {
    fail("the screen changed size during the run");
    return;
  }
  if (!gif_) {
    int err = 0;
    GifFileType* gif = EGifOpen(&out_, write_out, &err);
    if (!gif) {
      fail(GifErrorString(err));
      return;
    }
    gif_ = gif;
    width_ = f.width;
    height_ = f.height;
    global_rgb_ = f.rgb;
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = color_map(f.rgb);
    const int ok = map ? EGifPutScreenDesc(gif, width_, height_, 8, 0, map) : GIF_ERROR;
    GifFreeMapObject(map);
    // Played in a loop, as a slide shows it.
    static const GifByteType kLoop[] = {1, 0, 0};
    if (ok == GIF_ERROR || EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
      fail(GifErrorString(gif->Error));
      return;
    }
    shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFFFFFFFFu);
  }

  // The rectangle of pixels whose colour differs from what is shown.
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = shown_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      if (row[x] != f.color_of(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
    }
  }
  if (x1 < 0) return;  // nothing changed: nothing to present

  if (pending_) write_pending(static_cast<int>(centis(at) - centis(pending_->at_us)));
  auto p = std::make_unique<Pending>();
  p->x = x0;
  p->y = y0;
  p->w = x1 - x0 + 1;
  p->h = y1 - y0 + 1;
  p->rgb = f.rgb;
  p->at_us = at;
  p->px.resize(static_cast<std::size_t>(p->w) * static_cast<std::size_t>(p->h));
  for (int y = y0; y <= y1; ++y) {
    std::uint32_t* row = shown_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    GifPixelType* out = p->px.data() + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(p->w);
    for (int x = x0; x <= x1; ++x) {
      const std::uint32_t c = f.color_of(x, y);
      if (row[x] == c) {
        out[x - x0] = kTransparent;
      } else {
        out[x - x0] = static_cast<GifPixelType>(f.pixels[y * f.width + x] & 15);
        row[x] = c;
      }
    }
  }
  pending_ = std::move(p);
}

void GifRecorder::write_pending(int delay_cs) {
  GifFileType* gif = gif_of(gif_);
  Pending& p = *pending_;
  // A hold longer than one GIF delay goes on in empty frames.
  int first = std::min(delay_cs, kMaxDelayCs);
  const auto control = [&](int cs) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = cs;
    gcb.TransparentColor = kTransparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
  };
  ColorMapObject* local = p.rgb == global_rgb_ ? nullptr : color_map(p.rgb);
  bool ok = control(first) && put_image_desc(gif, p.x, p.y, p.w, p.h, local);
  GifFreeMapObject(local);
  for (int y = 0; ok && y < p.h; ++y)
    ok = EGifPutLine(gif, p.px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.w), p.w) != GIF_ERROR;
  for (int rest = delay_cs - first; ok && rest > 0; rest -= first) {
    first = std::min(rest, kMaxDelayCs);
    GifPixelType clear = kTransparent;
    ok = control(first) && put_image_desc(gif, 0, 0, 1, 1, nullptr) &&
         EGifPutLine(gif, &clear, 1) != GIF_ERROR;
  }
  if (!ok) fail(std::string("cannot write: ") + GifErrorString(gif->Error));
  ++frames_;
  pending_.reset();
}

bool GifRecorder::finish(const Frame& frame, std::string* error) {
  // The last screen, at the next frame tick.
  present(frame, std::max({prev_now_, last_tick_ + kFrameUs, from_us_}));
  if (pending_ && error_.empty()) write_pending(kLastHoldCs);
  if (gif_) {
    int err = 0;
    if (EGifCloseFile(gif_of(gif_), &err) == GIF_ERROR) fail(std::string("cannot write: ") + GifErrorString(err));
    gif_ = nullptr;
  }
  out_.flush();
  if (error_.empty() && !out_) fail("cannot write");
  if (error && !error_.empty()) *error = error_;
  return error_.empty();
}

}  // namespace qm
