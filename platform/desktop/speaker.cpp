// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace qm {

namespace {

std::int64_t steady_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Tone changes are played this long after they were made; it must exceed a
// callback's buffer and the jitter between callbacks.
constexpr double kLatencyUs = 25000;
// Beyond this drift between the callback's position and the real clock (a
// stalled device, a pause) the position jumps; below it, it is slewed.
constexpr double kResyncUs = 100000;
constexpr double kAmplitude = 0.18 * 32767;  // a moderate volume
constexpr double kRampUs = 400;              // on/off ramp, against clicks
constexpr std::int64_t kIdleCloseUs = 2000000;

struct ToneChange {
  std::int64_t at_us;
  int hz;
};

}  // namespace

struct Speaker::Impl {
  SDL_AudioDeviceID device = 0;
  bool available = false;  // a device could be opened
  int rate = 48000;

  // Main thread: the last frequency set and when the speaker went silent.
  int hz_set = 0;
  std::int64_t silent_since_us = 0;

  // Single producer (main thread), single consumer (audio callback).
  static constexpr std::uint32_t kRing = 1024;
  std::array<ToneChange, kRing> ring{};
  std::atomic<std::uint32_t> head{0};  // written by the producer
  std::atomic<std::uint32_t> tail{0};  // written by the consumer
  // A change that did not fit into the ring: the callback drops the ring and
  // takes the latest frequency.
  std::atomic<int> latest_hz{0};
  std::atomic<bool> flush{false};

  // Audio thread only.
  double pos_us = 0;  // the real time that the next sample stands for
  bool started = false;
  int hz = 0;
  double phase = 0;  // in cycles, [0, 1)
  double gain = 0;

  void push(int new_hz) {
    latest_hz.store(new_hz, std::memory_order_relaxed);
    const std::uint32_t h = head.load(std::memory_order_relaxed);
    if (h - tail.load(std::memory_order_acquire) >= kRing) {
      flush.store(true, std::memory_order_release);
      return;
    }
    ring[h % kRing] = ToneChange{steady_us(), new_hz};
    head.store(h + 1, std::memory_order_release);
  }

  void fill(std::int16_t* out, int n) {
    const double target = static_cast<double>(steady_us()) - kLatencyUs;
    if (!started || std::fabs(target - pos_us) > kResyncUs) {
      pos_us = target;
      started = true;
    } else {
      pos_us += (target - pos_us) * 0.05;
    }
    if (flush.exchange(false, std::memory_order_acq_rel)) {
      tail.store(head.load(std::memory_order_acquire), std::memory_order_release);
      hz = latest_hz.load(std::memory_order_relaxed);
    }
    const double us_per_sample = 1e6 / rate;
    const double ramp_step = kAmplitude / (kRampUs / us_per_sample);
    std::uint32_t t = tail.load(std::memory_order_relaxed);
    const std::uint32_t h = head.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
      const double now = pos_us + i * us_per_sample;
      while (t != h && static_cast<double>(ring[t % kRing].at_us) <= now) {
        hz = ring[t % kRing].hz;
        ++t;
      }
      const bool on = hz > 0 && hz < rate / 2;
      const double goal = on ? kAmplitude : 0.0;
      if (gain < goal) gain = std::fmin(goal, gain + ramp_step);
      if (gain > goal) gain = std::fmax(goal, gain - ramp_step);
      if (gain <= 0) {
        phase = 0;  // the next tone starts on a zero crossing
        out[i] = 0;
        continue;
      }
      if (on) {
        phase += static_cast<double>(hz) / rate;
        phase -= std::floor(phase);
      }
      out[i] = static_cast<std::int16_t>(phase < 0.5 ? gain : -gain);
    }
    tail.store(t, std::memory_order_release);
    pos_us += n * us_per_sample;
  }

  static void callback(void* self, Uint8* stream, int len) {
    static_cast<Impl*>(self)->fill(reinterpret_cast<std::int16_t*>(stream), len / 2);
  }
};

Speaker::Speaker() : impl_(std::make_unique<Impl>()) {}

Speaker::~Speaker() {
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
  if (impl_->available) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Standard error goes to /dev/null while it lives: the sound libraries
// report failed probes there line by line, and the caller reports once.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

SDL_AudioDeviceID open_device(Speaker::Impl& s) {
  QuietStderr quiet;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  want.callback = &Speaker::Impl::callback;
  want.userdata = &s;
  // The callback starts afresh: no position yet, and the ring read up to the
  // latest change.
  s.started = false;
  s.gain = 0;
  s.phase = 0;
  s.flush.store(true);
  const SDL_AudioDeviceID dev =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (dev) {
    s.rate = have.freq > 0 ? have.freq : 48000;
    SDL_PauseAudioDevice(dev, 0);
  }
  return dev;
}

}  // namespace

bool Speaker::open(std::string* error) {
  Impl& s = *impl_;
  if (s.available) return true;
  int init = 0;
  {
    QuietStderr quiet;
    init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  }
  if (init != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  s.device = open_device(s);
  if (!s.device) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.available = true;
  s.silent_since_us = steady_us();
  return true;
}

bool Speaker::is_open() const { return impl_->available; }

void Speaker::set(int hz) {
  Impl& s = *impl_;
  if (hz < 0) hz = 0;
  if (!s.available || hz == s.hz_set) return;
  s.hz_set = hz;
  if (hz > 0) resume();
  s.push(hz);
  if (hz == 0) s.silent_since_us = steady_us();
}

std::int64_t Speaker::idle_in_us() const {
  const Impl& s = *impl_;
  if (!s.device || s.hz_set != 0) return -1;
  const std::int64_t left = s.silent_since_us + kIdleCloseUs - steady_us();
  return left > 0 ? left : 0;
}

void Speaker::suspend_if_idle() {
  if (idle_in_us() != 0) return;
  SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
}

void Speaker::resume() {
  Impl& s = *impl_;
  if (s.available && !s.device) s.device = open_device(s);
}

}  // namespace qm
