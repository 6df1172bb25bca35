#include "app/desktop/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioSystem.h"

namespace desktop {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr std::string_view kShotPrefix = "Shot_";

/// A clip the catalogue does not list.
constexpr double kUnlistedSeconds = 0.15;

std::uint64_t HashName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a: stable across runs and platforms
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

/// Seeded noise, so every start of the game makes the same sounds.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  /// Uniform in [0, 1).
  double Unit() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);  // splitmix64
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }
  /// Uniform in [-1, 1).
  double Signed() { return Unit() * 2 - 1; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t state_;
};

/// One-pole low-pass: cheap, and stable for any cutoff.
class LowPass {
 public:
  explicit LowPass(double cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(double cutoffHz) { a_ = 1 - std::exp(-kTwoPi * std::max(cutoffHz, 1.0) / kRate); }
  double Run(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_ = 1;
  double y_ = 0;
};

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

/// Short linear fades at both ends so a clip neither starts nor stops with a click.
void Fade(std::vector<float>& s, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(s.size());
  const int in = std::min(n, std::max(1, Frames(inSeconds)));
  const int out = std::min(n, std::max(1, Frames(outSeconds)));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(i) / out;
}

/// Scales the loudest sample to `peak` so nothing clips; silence stays silence.
void Normalise(std::vector<float>& s, float peak) {
  float loudest = 0;
  for (float& v : s) {
    if (!std::isfinite(v)) v = 0;
    loudest = std::max(loudest, std::abs(v));
  }
  if (loudest <= 1e-9f) return;
  const float gain = peak / loudest;
  for (float& v : s) v *= gain;
}

/// The parts of a gunshot; each gun sets them to its own character.
struct GunTone {
  double crackLevel, crackDecay;               // the supersonic snap: bright noise, a few ms
  double blastLevel, blastDecay, blastCutoff;  // the muzzle blast: band-limited noise
  double spread;                               // seconds over which the blast is smeared (shotgun pellets)
  double boomLevel, boomHz, boomDecay;         // the thump: a falling sine
  double tailLevel, tailDecay, tailCutoff;     // the rolling tail
  int echoes;                                  // reflections off the hills
  double echoDelay, echoGain;
};

void RenderGunshot(std::vector<float>& out, const GunTone& g, Noise& noise) {
  const int n = static_cast<int>(out.size());
  std::vector<double> dry(n);
  // The shotgun's blast is several onsets close together, which widens it.
  std::array<double, 6> onsets{};
  const int onsetCount = g.spread > 0 ? static_cast<int>(onsets.size()) : 1;
  for (int k = 1; k < onsetCount; ++k) onsets[k] = noise.Range(0, g.spread);
  LowPass crackLow(6000), blastLow(g.blastCutoff), tailLow(g.tailCutoff), tailLow2(g.tailCutoff);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double white = noise.Signed();
    const double crack = (white - crackLow.Run(white)) * std::exp(-t / g.crackDecay);
    double blastEnv = 0;
    for (int k = 0; k < onsetCount; ++k)
      if (t >= onsets[k]) blastEnv += std::exp(-(t - onsets[k]) / g.blastDecay) / onsetCount;
    blastLow.SetCutoff(g.blastCutoff * (0.25 + 0.75 * std::exp(-t / (2 * g.blastDecay))));
    const double blast = blastLow.Run(white) * blastEnv * 2;
    const double hz = g.boomHz * (1 + 1.5 * std::exp(-t / 0.015));
    phase += kTwoPi * hz / kRate;
    const double boom = std::sin(phase) * std::exp(-t / g.boomDecay);
    const double tail = tailLow2.Run(tailLow.Run(white)) * (1 - std::exp(-t / 0.01)) * std::exp(-t / g.tailDecay) * 4;
    dry[i] = g.crackLevel * crack + g.blastLevel * blast + g.boomLevel * boom + g.tailLevel * tail;
  }
  std::vector<double> wet = dry;
  double gain = 1;
  for (int e = 1; e <= g.echoes; ++e) {
    gain *= g.echoGain;
    const int delay = Frames(g.echoDelay * e * (1 + 0.15 * noise.Signed()));
    LowPass dull(2500.0 / e);  // far reflections lose their top
    for (int i = delay; i < n; ++i) wet[i] += gain * dull.Run(dry[i - delay]);
  }
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(wet[i]);
}

GunTone HashedGunTone(std::uint64_t hash) {
  Noise pick(hash);
  GunTone g{};
  g.crackLevel = pick.Range(0.5, 1.0);
  g.crackDecay = pick.Range(0.002, 0.005);
  g.blastLevel = 1.0;
  g.blastDecay = pick.Range(0.02, 0.09);
  g.blastCutoff = pick.Range(1800, 5000);
  g.spread = pick.Unit() < 0.2 ? pick.Range(0.005, 0.015) : 0;
  g.boomLevel = pick.Range(0.3, 1.0);
  g.boomHz = pick.Range(55, 140);
  g.boomDecay = pick.Range(0.03, 0.15);
  g.tailLevel = pick.Range(0.1, 0.4);
  g.tailDecay = pick.Range(0.08, 0.2);
  g.tailCutoff = pick.Range(500, 1500);
  g.echoes = static_cast<int>(pick.Range(0, 2.99));
  g.echoDelay = pick.Range(0.08, 0.2);
  g.echoGain = pick.Range(0.2, 0.35);
  return g;
}

const GunTone* NamedGunTone(std::string_view name) {
  struct Named {
    std::string_view name;
    GunTone tone;
  };
  // crack, blast (level decay cutoff), spread, boom (level hz decay), tail (level decay cutoff), echoes.
  static const Named kGuns[] = {
      {"Shot", {0.6, 0.003, 1.0, 0.04, 3000, 0, 0.6, 90, 0.06, 0.25, 0.12, 900, 1, 0.12, 0.3}},
      {"Shot_Pistol", {1.0, 0.0025, 0.8, 0.025, 4500, 0, 0.35, 140, 0.03, 0.12, 0.08, 1500, 1, 0.09, 0.25}},
      {"Shot_Hunting Rifle", {0.7, 0.004, 1.0, 0.07, 2500, 0, 0.9, 70, 0.12, 0.35, 0.22, 700, 2, 0.18, 0.35}},
      {"Shot_Shotgun", {0.4, 0.005, 1.0, 0.09, 1800, 0.012, 0.9, 60, 0.14, 0.4, 0.22, 600, 2, 0.2, 0.3}},
      {"Shot_Assault Rifle", {0.9, 0.002, 0.9, 0.02, 5000, 0, 0.4, 110, 0.025, 0.1, 0.07, 1200, 1, 0.07, 0.2}},
      {"Shot_Sniper Rifle", {1.0, 0.003, 1.0, 0.08, 2800, 0, 1.0, 55, 0.18, 0.45, 0.28, 500, 3, 0.25, 0.4}},
  };
  for (const Named& gun : kGuns)
    if (gun.name == name) return &gun.tone;
  return nullptr;
}

/// A decaying sine with a short attack, added at `at` seconds.
void AddPing(std::vector<float>& s, double at, double hz, double level, double decay, double attack = 0.002) {
  const int start = Frames(at);
  const int n = static_cast<int>(s.size());
  for (int i = std::max(start, 0); i < n; ++i) {
    const double t = static_cast<double>(i - start) / kRate;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    if (t > decay * 12) break;
    s[i] += static_cast<float>(level * env * std::sin(kTwoPi * hz * t));
  }
}

/// A mechanical clack: a burst of band-limited noise with a resonant ping of the metal in it.
void AddClack(std::vector<float>& s, Noise& noise, double at, double level, double cutoffHz, double decay,
              double pingHz, double pingDecay) {
  const int start = Frames(at);
  const int n = static_cast<int>(s.size());
  LowPass low(cutoffHz), floor(cutoffHz / 4);
  for (int i = std::max(start, 0); i < n; ++i) {
    const double t = static_cast<double>(i - start) / kRate;
    if (t > decay * 12) break;
    const double band = low.Run(noise.Signed());
    s[i] += static_cast<float>(level * 2 * (band - floor.Run(band)) * std::exp(-t / decay));
  }
  AddPing(s, at, pingHz, level * 0.5, pingDecay, 0.0005);
}

void RenderGrenade(std::vector<float>& s, Noise& noise) {
  const int n = static_cast<int>(s.size());
  LowPass crackLow(5000), blastLow(2000), rumble1(140), rumble2(140);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double white = noise.Signed();
    const double crack = (white - crackLow.Run(white)) * std::exp(-t / 0.006);
    blastLow.SetCutoff(200 + 1800 * std::exp(-t / 0.12));
    const double blast = blastLow.Run(white) * std::exp(-t / 0.15) * 2.5;
    const double rumble = rumble2.Run(rumble1.Run(white)) * (1 - std::exp(-t / 0.03)) * std::exp(-t / 0.55) * 14;
    phase += kTwoPi * (30 + 35 * std::exp(-t / 0.2)) / kRate;
    const double boom = std::sin(phase) * std::exp(-t / 0.4);
    s[i] = static_cast<float>(0.5 * crack + 0.9 * blast + 0.9 * rumble + 0.8 * boom);
  }
  // Debris falling back: sparse small ticks that thin out.
  for (int k = 0; k < 18; ++k) {
    const double at = 0.12 + 0.9 * std::pow(noise.Unit(), 1.5);
    AddClack(s, noise, at, 0.08 * (1.1 - at), noise.Range(3000, 6000), 0.002, noise.Range(1500, 3500), 0.004);
  }
}

void RenderHeadShot(std::vector<float>& s, Noise& noise) {
  // Two bright bell strikes a fifth apart, with a hiss of air on top.
  const std::array<std::pair<double, double>, 3> first{{{1318.5, 0.5}, {2637.0, 0.25}, {3955.5, 0.1}}};
  for (const auto& [hz, level] : first) AddPing(s, 0.0, hz, level, 0.18);
  const std::array<std::pair<double, double>, 3> second{{{1975.5, 0.55}, {3951.0, 0.22}, {5926.5, 0.08}}};
  for (const auto& [hz, level] : second) AddPing(s, 0.07, hz, level, 0.28);
  LowPass low(8000);
  for (int i = 0; i < Frames(0.05); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double white = noise.Signed();
    s[i] += static_cast<float>(0.25 * (white - low.Run(white)) * std::exp(-t / 0.012));
  }
}

void RenderPlayerDeath(std::vector<float>& s, Noise& noise) {
  const int n = static_cast<int>(s.size());
  LowPass tone(1800), breath(600);
  double phase = 0, thud = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A falling groan: a few harmonics gliding down two octaves, with a slowing waver.
    const double hz =
        330 * std::pow(0.25, std::min(1.0, t / 1.3)) * (1 + 0.01 * std::sin(kTwoPi * 5 * t * (1 - t / 2)));
    phase += kTwoPi * hz / kRate;
    double voice = 0;
    for (int h = 1; h <= 4; ++h) voice += std::sin(phase * h) / h;
    const double env = std::min(1.0, t / 0.03) * std::exp(-t / 0.6);
    thud += kTwoPi * (40 + 50 * std::exp(-t / 0.05)) / kRate;
    const double body = std::sin(thud) * std::exp(-t / 0.15);
    s[i] = static_cast<float>(0.5 * tone.Run(voice) * env + 0.7 * body + 0.15 * breath.Run(noise.Signed()) * env);
  }
}

void RenderGrowl(std::vector<float>& s, Noise& noise) {
  // A low throaty rumble: a buzzy voice near 80 Hz whose pitch wanders and whose loudness rattles about 24
  // times a second (the vocal folds flapping), under a breathy band of noise; it swells, holds and fades.
  const int n = static_cast<int>(s.size());
  const double seconds = static_cast<double>(n) / kRate;
  LowPass voiceLow(900), breathLow(700), breathHigh(180), wander(3);
  double phase = 0, rattle = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double drift = wander.Run(noise.Signed()) * 40;  // slow random pitch waver
    const double hz = 78 * (1 + 0.12 * std::sin(kTwoPi * 0.7 * t) + 0.05 * drift) * (1 + 0.15 * std::min(1.0, t / 0.25));
    phase += kTwoPi * hz / kRate;
    double voice = 0;
    for (int h = 1; h <= 7; ++h) voice += std::sin(phase * h + h * 0.4) / (0.6 + h * 0.5);
    rattle += kTwoPi * (22 + 6 * std::sin(kTwoPi * 1.3 * t)) / kRate;
    const double rough = 0.55 + 0.45 * std::abs(std::sin(rattle)) + 0.15 * noise.Signed();
    const double low = breathLow.Run(noise.Signed());
    const double breath = low - breathHigh.Run(low);  // a band of about 180..700 Hz
    const double env = std::min(1.0, t / 0.18) * std::min(1.0, std::max(0.0, (seconds - t) / 0.35));
    s[i] = static_cast<float>(env * (0.8 * voiceLow.Run(voice) * rough + 0.35 * breath * rough));
  }
}

void RenderClick(std::vector<float>& s, Noise& noise) {
  AddPing(s, 0.0, 1800, 0.6, 0.006, 0.0003);
  AddPing(s, 0.0, 600, 0.4, 0.01, 0.0005);
  for (int i = 0; i < Frames(0.004); ++i)
    s[i] += static_cast<float>(0.3 * noise.Signed() * std::exp(-static_cast<double>(i) / kRate / 0.001));
}

void RenderReload(std::vector<float>& s, Noise& noise) {
  AddClack(s, noise, 0.02, 0.7, 2500, 0.012, 2200, 0.02);   // magazine out
  AddClack(s, noise, 0.32, 0.9, 1400, 0.015, 900, 0.03);    // magazine seated
  AddClack(s, noise, 0.36, 0.4, 4000, 0.006, 3100, 0.01);   // its latch
  AddClack(s, noise, 0.55, 0.35, 3000, 0.03, 1700, 0.015);  // bolt drawn back
  AddClack(s, noise, 0.66, 1.0, 3500, 0.01, 2600, 0.025);   // bolt home
}

void RenderEmpty(std::vector<float>& s, Noise& noise) {
  AddClack(s, noise, 0.005, 0.8, 5000, 0.004, 3200, 0.012);  // the hammer falls on nothing
  AddClack(s, noise, 0.03, 0.2, 6000, 0.002, 4700, 0.006);   // spring rattle
}

void RenderBlip(std::vector<float>& s) { AddPing(s, 0.0, 660, 0.6, 0.04, 0.003); }

/// The prize wheel's ratchet: eight ticks of its pawn over the pegs in a half-second loop.
void RenderWheelTurn(std::vector<float>& s, Noise& noise) {
  for (int k = 0; k < 8; ++k) AddClack(s, noise, 0.0625 * k, 0.6, 3200, 0.004, 2100, 0.012);
}

/// The prize chime: a rising major arpeggio that rings out.
void RenderSpinPrize(std::vector<float>& s) {
  const double notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) AddPing(s, 0.09 * k, Midi(notes[k]), 0.45, 0.35, 0.004);
}

/// A round striking the other side: a dry wooden tock with a little bright tick on it, short enough to sit
/// under the gunshot.
void RenderHitOther(std::vector<float>& s, Noise& noise) {
  AddPing(s, 0.0, 1250, 0.55, 0.018, 0.0004);
  AddPing(s, 0.0, 2500, 0.2, 0.01, 0.0004);
  AddPing(s, 0.0, 520, 0.35, 0.03, 0.0006);
  LowPass low(5000);
  for (int i = 0; i < std::min(static_cast<int>(s.size()), Frames(0.006)); ++i) {
    const double white = noise.Signed();
    s[i] += static_cast<float>(0.2 * (white - low.Run(white)) * std::exp(-static_cast<double>(i) / kRate / 0.0015));
  }
}

/// A round striking a friend: two soft falling notes a tritone apart, a warning rather than an alarm.
void RenderHitSame(std::vector<float>& s) {
  const std::array<std::pair<double, double>, 2> notes{{{0.0, Midi(69)}, {0.11, Midi(63)}}};
  for (const auto& [at, hz] : notes) {
    AddPing(s, at, hz, 0.5, 0.07, 0.004);
    AddPing(s, at, hz * 2, 0.18, 0.05, 0.004);
    AddPing(s, at, hz * 3, 0.08, 0.035, 0.004);
  }
}

/// The end of a match: a rising call in G, its last note held over the chord, like a horn across the valley.
void RenderGameEnd(std::vector<float>& s) {
  struct Note {
    double at, midi, level, decay;
  };
  const Note notes[] = {{0.0, 67, 0.35, 0.25}, {0.16, 71, 0.35, 0.25}, {0.32, 74, 0.35, 0.3},
                        {0.5, 79, 0.45, 0.7},  {0.5, 55, 0.3, 0.9},    {0.5, 62, 0.2, 0.8}};
  for (const Note& n : notes) {
    const double hz = Midi(n.midi);
    // A few soft harmonics with a slow attack give it a brass-like body rather than a bell's.
    AddPing(s, n.at, hz, n.level, n.decay, 0.025);
    AddPing(s, n.at, hz * 2, n.level * 0.35, n.decay * 0.8, 0.03);
    AddPing(s, n.at, hz * 3, n.level * 0.15, n.decay * 0.6, 0.035);
  }
}

/// Adds a note into a loop buffer; anything past the end wraps to the start, so the loop is seamless.
struct LoopNote {
  double at, seconds, hz, level;
  double attack, release;
};

template <typename Wave>
void AddLoopNote(std::vector<float>& s, const LoopNote& note, Wave wave) {
  const int n = static_cast<int>(s.size());
  const int start = Frames(note.at);
  const int held = Frames(note.seconds);
  const int total = held + Frames(note.release);
  for (int i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / note.attack);
    if (i > held) env *= 1 - static_cast<double>(i - held) / (total - held);
    s[(start + i) % n] += static_cast<float>(note.level * env * wave(t));
  }
}

/// Four bars of a gentle I-vi-IV-V in G at 80 beats a minute: pads, a walking bass and a soft lead that
/// picks chord tones near its previous note.
void RenderMusic(std::vector<float>& s, Noise& noise) {
  constexpr double kBeat = 0.75;
  constexpr int kBars = 4;
  const std::array<std::array<int, 3>, kBars> pads{{{55, 59, 62}, {55, 59, 64}, {55, 60, 64}, {54, 57, 62}}};
  const std::array<std::pair<int, int>, kBars> bass{{{43, 50}, {40, 47}, {36, 43}, {38, 45}}};  // root, fifth
  const std::array<std::vector<double>, kBars> rhythm{{{2, 1, 1}, {1.5, 0.5, 2}, {1, 1, 2}, {1, 1, 1, 1}}};
  int leadNote = 74;
  for (int bar = 0; bar < kBars; ++bar) {
    const double barStart = bar * 4 * kBeat;
    for (int note : pads[bar]) {
      const double hz = Midi(note);
      AddLoopNote(s, {barStart, 4 * kBeat, hz, 0.08, 0.4, 0.9}, [hz](double t) {
        return std::sin(kTwoPi * hz * 0.9985 * t) + std::sin(kTwoPi * hz * 1.0015 * t) +
               0.2 * std::sin(kTwoPi * hz * 2 * t);
      });
    }
    const auto [root, fifth] = bass[bar];
    const std::array<std::pair<double, int>, 3> bassLine{{{0, root}, {2, root}, {3, fifth}}};
    for (const auto& [beat, note] : bassLine) {
      const double hz = Midi(note);
      const double seconds = (beat == 0 ? 1.8 : 0.9) * kBeat;
      AddLoopNote(s, {barStart + beat * kBeat, seconds, hz, 0.3, 0.01, 0.08}, [hz](double t) {
        return std::exp(-t / 0.8) *
               (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * hz * 2 * t) + 0.1 * std::sin(kTwoPi * hz * 3 * t));
      });
    }
    // Lead: the chord's tones over two octaves; each note steps at most one tone from the last.
    std::vector<int> tones;
    for (int octave : {12, 24})
      for (int note : pads[bar]) tones.push_back(note + octave);
    std::sort(tones.begin(), tones.end());
    double beat = 0;
    for (double length : rhythm[bar]) {
      auto nearest = std::min_element(tones.begin(), tones.end(),
                                      [&](int a, int b) { return std::abs(a - leadNote) < std::abs(b - leadNote); });
      int index = static_cast<int>(nearest - tones.begin()) + static_cast<int>(std::lround(noise.Range(-1.4, 1.4)));
      index = std::clamp(index, 1, static_cast<int>(tones.size()) - 2);  // keep to the middle of the range
      leadNote = tones[index];
      const double hz = Midi(leadNote);
      AddLoopNote(s, {barStart + beat * kBeat, length * kBeat * 0.92, hz, 0.16, 0.04, 0.25}, [hz](double t) {
        // A 5 Hz vibrato of 0.3 %, as phase modulation, eased in.
        const double vibrato = hz * 0.003 / 5 * std::sin(kTwoPi * 5 * t) * std::min(1.0, t / 0.4);
        return std::sin(kTwoPi * hz * t + vibrato) + 0.12 * std::sin(kTwoPi * hz * 2 * t);
      });
      beat += length;
    }
  }
}

/// A steady engine at idle-to-cruise: firing harmonics of 40 Hz with a half-order lope, and a rough
/// low-passed roar gated by the firing. Every part repeats a whole number of times in the clip.
void RenderEngineHum(std::vector<float>& s, Noise& noise) {
  const int n = static_cast<int>(s.size());
  const double seconds = static_cast<double>(n) / kRate;
  const double base = std::round(40 * seconds) / seconds;
  std::array<double, 8> phases{};
  for (double& p : phases) p = noise.Range(0, kTwoPi);
  std::vector<double> white(n);
  for (double& w : white) w = noise.Signed();
  // Filtering around the loop twice makes the filtered noise itself periodic.
  LowPass roar1(260), roar2(260);
  std::vector<double> roar(n);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) roar[i] = roar2.Run(roar1.Run(white[i]));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double tone = 0;
    for (int h = 1; h <= 8; ++h) tone += std::sin(kTwoPi * base * h * t + phases[h - 1]) / std::pow(h, 0.8);
    const double lope = 1 + 0.25 * std::sin(kTwoPi * base * 0.5 * t);
    const double firing = std::pow(0.5 + 0.5 * std::cos(kTwoPi * base * t), 2);
    s[i] = static_cast<float>(0.5 * tone * lope + 6 * roar[i] * (0.4 + firing));
  }
}

/// Whole frames of a clip: at least one, and never more than ten minutes (the catalogue's own limit).
int ClipFrames(double seconds) {
  if (!(seconds > 0)) return 1;
  return std::max(1, Frames(std::min(seconds, 600.0)));
}

}  // namespace

double SynthesisedClipSeconds(double seconds) { return static_cast<double>(ClipFrames(seconds)) / kRate; }

SynthClip SynthesiseClip(std::string_view name) { return SynthesiseClip(name, kUnlistedSeconds); }

SynthClip SynthesiseClip(std::string_view name, double seconds) {
  SynthClip clip;
  clip.sampleRate = kRate;
  clip.samples.assign(static_cast<std::size_t>(ClipFrames(seconds)), 0.0f);
  std::vector<float>& s = clip.samples;
  Noise noise(HashName(name));
  if (name == "Music") {
    RenderMusic(s, noise);
    Normalise(s, 0.8f);
    return clip;  // a loop: no fades, its ends already meet
  }
  if (name == "EngineHum") {
    RenderEngineHum(s, noise);
    Normalise(s, 0.8f);
    return clip;
  }
  double fadeOut = 0.03;
  if (const GunTone* gun = NamedGunTone(name)) {
    RenderGunshot(s, *gun, noise);
    fadeOut = 0.08;
  } else if (name.starts_with(kShotPrefix)) {
    RenderGunshot(s, HashedGunTone(HashName(name)), noise);
    fadeOut = 0.08;
  } else if (name == "Grenade") {
    RenderGrenade(s, noise);
    fadeOut = 0.2;
  } else if (name == "HeadShot") {
    RenderHeadShot(s, noise);
  } else if (name == "Growl") {
    RenderGrowl(s, noise);
    fadeOut = 0.1;
  } else if (name == "PlayerDeath") {
    RenderPlayerDeath(s, noise);
    fadeOut = 0.15;
  } else if (name == "WheelTurn") {
    RenderWheelTurn(s, noise);
    fadeOut = 0.005;
  } else if (name == "SpinPrize") {
    RenderSpinPrize(s);
    fadeOut = 0.2;
  } else if (name == "Click") {
    RenderClick(s, noise);
    fadeOut = 0.01;
  } else if (name == "HitOther") {
    RenderHitOther(s, noise);
    fadeOut = 0.01;
  } else if (name == "HitSame") {
    RenderHitSame(s);
    fadeOut = 0.03;
  } else if (name == "GameEnd") {
    RenderGameEnd(s);
    fadeOut = 0.25;
  } else if (name == "Reload") {
    RenderReload(s, noise);
  } else if (name == "Empty") {
    RenderEmpty(s, noise);
    fadeOut = 0.02;
  } else {
    RenderBlip(s);
  }
  Fade(s, 0.0008, fadeOut);
  Normalise(s, 0.89f);
  return clip;
}

void RegisterSynthesisedClips(engine::AudioSystem& audio, const std::vector<engine::AudioClipInfo>& catalogue) {
  for (const engine::AudioClipInfo& clip : catalogue)
    audio.RegisterClip({clip.name, SynthesisedClipSeconds(clip.lengthSeconds)});
}

}  // namespace desktop
