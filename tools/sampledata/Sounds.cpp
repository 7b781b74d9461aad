#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace sample {

namespace {

constexpr int kRate = 22050;

// A small deterministic noise source (the same on every machine).
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed) {}
  double Next() {  // -1 .. 1
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

// The recipe of one effect.
enum class Kind { Cannon, Rifle, Engine, Splash, Bell, Click, Chime, Buzz, March };

struct Effect {
  const char* file;
  Kind kind;
  double seconds;
  double pitch;  // a base frequency or filter setting
};

std::vector<double> Synthesise(const Effect& e, std::uint32_t seed) {
  Noise noise(seed);
  const int n = static_cast<int>(e.seconds * kRate);
  std::vector<double> s(static_cast<std::size_t>(n));
  double low = 0, low2 = 0;
  const double tau = 2 * std::numbers::pi;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double r = noise.Next();
    double v = 0;
    switch (e.kind) {
      case Kind::Cannon: {  // a boom: low-passed noise with a thump, long decay
        low += (r - low) * (e.pitch / kRate * tau);
        low2 += (low - low2) * 0.08;
        v = (low2 * 6 + std::sin(tau * 55 * t) * std::exp(-t * 18)) * std::exp(-t * 5);
        break;
      }
      case Kind::Rifle: {  // short sharp cracks, several in a burst
        const double period = 0.11;
        const double local = std::fmod(t, period);
        low += (r - low) * 0.35;
        v = low * std::exp(-local * e.pitch) * (t < e.seconds - 0.05 ? 1.0 : 0.0);
        break;
      }
      case Kind::Engine: {  // a droning motor with a little roughness
        const double f = e.pitch * (1 + 0.03 * std::sin(tau * 3 * t));
        v = 0.5 * std::sin(tau * f * t) + 0.3 * std::sin(tau * 2 * f * t) + 0.15 * r;
        v *= std::min(1.0, t * 8) * std::min(1.0, (e.seconds - t) * 6);
        break;
      }
      case Kind::Splash: {  // a splash: band-passed noise swelling and fading
        low += (r - low) * 0.2;
        low2 += (low - low2) * 0.05;
        v = (low - low2) * 3 * std::sin(std::numbers::pi * t / e.seconds);
        break;
      }
      case Kind::Bell: {  // a struck bell, for messages
        v = (std::sin(tau * e.pitch * t) + 0.5 * std::sin(tau * e.pitch * 2.76 * t) +
             0.25 * std::sin(tau * e.pitch * 5.4 * t)) *
            std::exp(-t * 6) * 0.6;
        break;
      }
      case Kind::Click: {  // the interface click
        v = (std::sin(tau * e.pitch * t) * 0.7 + r * 0.3) * std::exp(-t * 120);
        break;
      }
      case Kind::Chime: {  // two rising notes
        const double f = t < e.seconds / 2 ? e.pitch : e.pitch * 1.5;
        const double local = std::fmod(t, e.seconds / 2);
        v = std::sin(tau * f * t) * std::exp(-local * 9) * 0.7;
        break;
      }
      case Kind::Buzz: {  // a refusal or alarm tone
        v = (std::fmod(t * e.pitch, 1.0) < 0.5 ? 0.35 : -0.35) * std::min(1.0, (e.seconds - t) * 20);
        break;
      }
      case Kind::March: {  // many boots: rhythmic low thuds
        const double local = std::fmod(t, 0.25);
        low += (r - low) * 0.1;
        v = low * 4 * std::exp(-local * 30);
        break;
      }
    }
    s[static_cast<std::size_t>(i)] = v;
  }
  return s;
}

std::vector<std::int16_t> ToPcm(const std::vector<double>& s) {
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  std::vector<std::int16_t> pcm(s.size());
  const double gain = 0.8 * 32767 / peak;
  for (std::size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lround(s[i] * gain));
  return pcm;
}

const std::vector<Effect>& Effects() {
  static const std::vector<Effect> effects = {
      {"sfx\\wave\\CBA1.wav", Kind::Cannon, 0.9, 400},  // bombardment
      {"sfx\\wave\\CBA2.wav", Kind::Cannon, 0.8, 520},
      {"sfx\\wave\\CBA3.wav", Kind::Cannon, 1.0, 330},
      {"sfx\\wave\\CGFB1.wav", Kind::Cannon, 0.7, 700},  // naval guns
      {"sfx\\wave\\CGFB2.wav", Kind::Cannon, 0.8, 600},
      {"sfx\\wave\\CGFB3.wav", Kind::Cannon, 0.7, 800},
      {"sfx\\wave\\CGFI1.wav", Kind::Rifle, 0.45, 60},  // infantry fire
      {"sfx\\wave\\CGFI2.wav", Kind::Rifle, 0.35, 80},
      {"sfx\\wave\\CGFI3.wav", Kind::Rifle, 0.55, 50},
      {"sfx\\wave\\CGFP1.wav", Kind::Cannon, 0.5, 1200},  // field guns
      {"sfx\\wave\\CGFP2.wav", Kind::Cannon, 0.5, 1000},
      {"sfx\\wave\\CGFP3.wav", Kind::Cannon, 0.6, 900},
      {"sfx\\wave\\CGFT1.wav", Kind::Engine, 0.8, 42},  // tanks
      {"sfx\\wave\\CGFT2.wav", Kind::Engine, 0.8, 36},
      {"sfx\\wave\\CNB1.wav", Kind::Splash, 0.7, 0},  // naval battle
      {"sfx\\wave\\CRI1.wav", Kind::Rifle, 0.3, 90},
      {"sfx\\wave\\CRTA.wav", Kind::Buzz, 0.3, 220},  // retreat
      {"sfx\\wave\\CSA1.wav", Kind::Engine, 0.7, 160},  // air battle
      {"sfx\\wave\\CSA2.wav", Kind::Engine, 0.7, 190},
      {"sfx\\wave\\GBME.wav", Kind::Bell, 0.6, 660},  // messages
      {"sfx\\wave\\GCMI.wav", Kind::Chime, 0.4, 520},
      {"sfx\\wave\\GEC1.wav", Kind::Bell, 0.5, 880},
      {"sfx\\wave\\GFB1.wav", Kind::Buzz, 0.2, 160},
      {"sfx\\wave\\GMWO.wav", Kind::Chime, 0.5, 440},
      {"sfx\\wave\\GSB1.wav", Kind::Bell, 0.4, 990},
      {"sfx\\wave\\GVC1.wav", Kind::Click, 0.05, 1800},  // interface click
      {"sfx\\wave\\UAFM1.wav", Kind::Engine, 0.6, 140},  // unit acknowledgements
      {"sfx\\wave\\UAFS1.wav", Kind::Chime, 0.3, 600},
      {"sfx\\wave\\UAM1.wav", Kind::Engine, 0.6, 170},
      {"sfx\\wave\\UAS1.wav", Kind::Chime, 0.3, 700},
      {"sfx\\wave\\UNM1.wav", Kind::Splash, 0.6, 0},
      {"sfx\\wave\\UNS1.wav", Kind::Chime, 0.3, 500},
      {"sfx\\wave\\UTFR.wav", Kind::March, 0.75, 0},
      {"sfx\\wave\\UUFB.wav", Kind::March, 0.5, 0},
  };
  return effects;
}

}  // namespace

const std::vector<const char*>& SoundEffectFiles() {
  static const std::vector<const char*> files = [] {
    std::vector<const char*> f;
    for (const Effect& e : Effects()) f.push_back(e.file);
    return f;
  }();
  return files;
}

Bytes EncodeWave(const std::vector<std::int16_t>& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  ByteWriter w;
  w.Tag("RIFF");
  w.U32(4 + 8 + 16 + 8 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(static_cast<std::uint32_t>(rate));
  w.U32(static_cast<std::uint32_t>(rate) * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (std::int16_t s : samples) w.U16(static_cast<std::uint16_t>(s));
  return std::move(w.bytes);
}

void WriteSounds(DataFolder& out) {
  std::uint32_t seed = 20240601;
  for (const Effect& e : Effects()) out.Write(e.file, EncodeWave(ToPcm(Synthesise(e, seed++)), kRate));
}

namespace {

// A short tune of our own: a melody over a drone, a few notes a second, in a mood per list.
struct Tune {
  const char* name;
  double tonic;     // Hz
  int steps[8];     // scale steps of the melody, repeated
  double beat;      // seconds a note
  bool minor;
};

std::vector<std::int16_t> PlayTune(const Tune& tune) {
  constexpr double kSeconds = 6.0;
  const int n = static_cast<int>(kSeconds * kRate);
  const double tau = 2 * std::numbers::pi;
  static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = tune.minor ? kMinor : kMajor;
  std::vector<double> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const int note = static_cast<int>(t / tune.beat);
    const double local = t - note * tune.beat;
    const int step = tune.steps[note % 8];
    const int semitones = scale[((step % 7) + 7) % 7] + 12 * (step >= 7 ? 1 : 0);
    const double f = tune.tonic * std::pow(2.0, semitones / 12.0);
    const double melody = (std::sin(tau * f * t) + 0.3 * std::sin(tau * 2 * f * t)) * std::exp(-local * 3.5);
    const double drone = 0.25 * std::sin(tau * tune.tonic / 2 * t) + 0.12 * std::sin(tau * tune.tonic * 0.75 * t);
    // Fade in and out so that one track runs into the next without a click.
    const double fade = std::min({1.0, t * 4, (kSeconds - t) * 2});
    s[static_cast<std::size_t>(i)] = (0.6 * melody + drone) * fade;
  }
  return ToPcm(s);
}

const Tune kTunes[] = {
    {"lobby_theme", 220.0, {0, 2, 4, 7, 4, 2, 3, 1}, 0.5, false},
    {"quiet_harbour", 196.0, {4, 2, 0, 2, 4, 4, 4, 1}, 0.6, false},
    {"fields_of_spring", 261.6, {0, 4, 5, 7, 5, 4, 2, 0}, 0.4, false},
    {"iron_tide", 146.8, {0, 0, 3, 0, 4, 3, 1, 0}, 0.3, true},
    {"storm_front", 164.8, {0, 2, 3, 5, 7, 5, 3, 2}, 0.25, true},
};

}  // namespace

void WritePlaylists(DataFolder& out) {
  // The playlists name only tracks that are shipped. They go under the name the player looks
  // for, in a format the audio layer recognises by its content.
  out.WriteText("music\\lobby.txt", "lobby_theme\r\n");
  out.WriteText("music\\peace.txt", "quiet_harbour\r\nfields_of_spring\r\n");
  out.WriteText("music\\war.txt", "iron_tide\r\nstorm_front\r\n");
  for (const Tune& tune : kTunes)
    out.Write(std::string("music\\") + tune.name + ".mp3", EncodeWave(PlayTune(tune), kRate));
}

}  // namespace sample
