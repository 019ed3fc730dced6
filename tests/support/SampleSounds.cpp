#include "SampleSounds.h"

#include <cmath>

#include "WavWriter.h"

namespace kestrtest {

namespace {

const int kRate = 22050;
const int kLowFiRate = 16000;
const int kLowFiOffset = 120;
const double kTwoPi = 6.283185307179586;

// Bands overlap so that one loop fades out while the next fades in; the last on band of
// a player's engine with a limiter is the limiter itself, heard only past the shift RPM.
const EngineSoundSetRecord kFourNA = {
    {{263, 600, 1000, 1800}, {266, 1500, 2000, 2800}, {264, 2500, 3200, 4200}, {265, 3900, 4800, 5800},
     {262, 5500, 6400, 7400}, {257, 7200, 7300, 8000}},
    {{256, 500, 1000, 1800}, {261, 1500, 2000, 2800}, {259, 2500, 3200, 4200}, {260, 3900, 4800, 5800},
     {258, 5500, 6400, 8000}}};
const EngineSoundSetRecord kNpcFourNA = {{{500, 600, 1500, 3000}, {499, 2400, 3500, 5200}, {498, 4600, 6000, 8000}},
                                         {{496, 500, 1000, 2600}, {497, 2000, 4500, 8000}}};
const EngineSoundSetRecord kFourT = {
    {{274, 600, 1000, 1800}, {279, 1500, 2000, 2800}, {276, 2500, 3000, 3700}, {277, 3400, 4000, 4700},
     {278, 4400, 5000, 5800}, {273, 5500, 6400, 7400}, {275, 7200, 7300, 8000}},
    {{267, 500, 1000, 1800}, {272, 1500, 2000, 2800}, {269, 2500, 3200, 4200}, {270, 3900, 4800, 5800},
     {268, 5500, 6400, 8000}}};
const EngineSoundSetRecord kNpcFourT = {{{505, 600, 1500, 3000}, {504, 2400, 3500, 5200}, {503, 4600, 6000, 8000}},
                                        {{501, 500, 1000, 2600}, {502, 2000, 4500, 8000}}};
const EngineSoundSetRecord kElectric = {{{283, 300, 2500, 5200}, {282, 4400, 6000, 9000}},
                                        {{281, 300, 2500, 5200}, {280, 4400, 6000, 9000}}};
const EngineSoundSetRecord kSuperbike = {
    {{293, 900, 1500, 2600}, {296, 2200, 3000, 4200}, {294, 3800, 5000, 6600}, {295, 6200, 7500, 9000},
     {292, 8600, 10000, 11900}, {285, 11800, 12000, 13000}},
    {{284, 800, 1500, 2600}, {291, 2200, 3000, 4200}, {288, 3800, 5000, 6600}, {289, 6200, 7500, 9000},
     {286, 8600, 10000, 13000}}};
const EngineSoundSetRecord kNpcSuperbike = {
    {{509, 900, 1500, 3200}, {510, 2800, 5000, 7600}, {508, 7000, 10000, 13000}},
    {{506, 800, 1500, 4000}, {507, 3400, 8000, 13000}}};
const EngineSoundSetRecord kLamborghini = {
    {{344, 600, 1000, 1800}, {347, 1500, 2000, 2800}, {345, 2500, 3200, 4200}, {346, 3900, 4800, 5800},
     {343, 5500, 6400, 7400}, {336, 7200, 7300, 8000}},
    {{338, 500, 1000, 1800}, {342, 1500, 2000, 2800}, {339, 2500, 3200, 4200}, {340, 3900, 4800, 5800},
     {337, 5500, 6400, 8000}}};
const EngineSoundSetRecord kNpcLamborghini = {
    {{529, 600, 1000, 2200}, {530, 1800, 3200, 4800}, {528, 4200, 6000, 8000}},
    {{527, 500, 1000, 2600}, {526, 2000, 5000, 8000}}};
const EngineSoundSetRecord kTestarossa = {{{354, 600, 2500, 4500}, {353, 3800, 5500, 7400}, {349, 7200, 7300, 8000}},
                                          {{348, 500, 1000, 2600}, {351, 2000, 3000, 4600}, {350, 4000, 5500, 8000}}};

// The rumbles of the sets' engine types: id, reference RPM (the car manager's), cylinders.
const int kRumbles[][3] = {{271, 5000, 4}, {290, 4500, 4}, {341, 4400, 12}, {352, 7000, 12}};

// A small deterministic noise source.
struct Noise {
  uint32_t seed;
  double next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  }
};

int16_t clip(double v) { return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// One engine loop: a whole number of crank turns of an engine at rpm. The firing
// frequency carries most of the energy, over harmonics, a half-order beat of uneven
// cylinders and a burst of noise at each firing; "off" (lift-off) loops are softer and
// duller. An electric motor is a whine with two overtones.
std::vector<int16_t> engineLoop(int rpm, int cylinders, bool on, int rate, uint32_t seed) {
  const bool electric = cylinders == 0;
  const double firing = electric ? rpm * 8.0 / 60.0 : rpm * cylinders / 120.0;
  const double turn = electric ? firing : firing / (cylinders / 2.0);  // the loop's repeat
  int turns = static_cast<int>(std::lround(0.5 * turn));
  if (turns < 8) turns = 8;
  const int frames = static_cast<int>(std::lround(turns * rate / turn));
  const double exact = firing * (turns * static_cast<double>(rate) / frames) / turn;
  const double halfOrder = electric ? 0.0 : exact / 2.0;
  const int harmonics = on ? 6 : 3;
  const double amplitude = on ? 11000.0 : 7000.0;
  Noise noise{seed};
  double low = 0.0;
  std::vector<int16_t> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0.0;
    if (electric) {
      v = std::sin(kTwoPi * exact * t) + 0.3 * std::sin(kTwoPi * exact * 2 * t) + 0.15 * std::sin(kTwoPi * exact * 3 * t);
    } else {
      for (int h = 1; h <= harmonics; ++h) v += std::sin(kTwoPi * exact * h * t) / (h * h * 0.6 + 0.4);
      v += 0.35 * std::sin(kTwoPi * halfOrder * t);
      const double phase = exact * t - std::floor(exact * t);
      low += 0.3 * (noise.next() - low);
      v += (on ? 0.35 : 0.55) * low * std::exp(-6.0 * phase);
    }
    out[static_cast<size_t>(i)] = clip(amplitude * v / 1.8);
  }
  return out;
}

// Noise through a one-pole low-pass (smooth 0 to 1: 1 white, small values dull), under an
// envelope of attack and decay times in seconds; a loop when decay is 0.
std::vector<int16_t> noiseSound(double seconds, double smooth, double amplitude, double attack, double decay,
                                uint32_t seed) {
  const int frames = static_cast<int>(seconds * kRate);
  Noise noise{seed};
  double y = 0.0;
  std::vector<int16_t> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    y += smooth * (noise.next() - y);
    double env = attack > 0 ? std::fmin(1.0, t / attack) : 1.0;
    if (decay > 0) env *= std::exp(-t / decay);
    // Loops fade in and out over their first and last 10 ms so they wrap without a click.
    if (decay <= 0) env *= std::fmin(1.0, std::fmin(i, frames - 1 - i) / (0.01 * kRate));
    out[static_cast<size_t>(i)] = clip(amplitude * env * y / (smooth < 0.2 ? smooth * 3.0 + 0.1 : 0.6));
  }
  return out;
}

// A tone gliding from one frequency to another with harmonics, under attack and decay;
// vibrato in Hz (0 none).
std::vector<int16_t> toneSound(double seconds, double from, double to, int harmonics, double amplitude,
                               double decay, double vibrato = 0.0) {
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<int16_t> out(static_cast<size_t>(frames));
  double phase = 0.0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = from + (to - from) * t / seconds;
    if (vibrato > 0) f *= 1.0 + 0.03 * std::sin(kTwoPi * vibrato * t);
    phase += kTwoPi * f / kRate;
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / h;
    double env = std::fmin(1.0, std::fmin(i, frames - 1 - i) / (0.005 * kRate));
    if (decay > 0) env *= std::exp(-t / decay);
    out[static_cast<size_t>(i)] = clip(amplitude * env * v / harmonics * 1.5);
  }
  return out;
}

std::vector<int16_t> mix(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  std::vector<int16_t> out(a.size() > b.size() ? a : b);
  const std::vector<int16_t>& other = a.size() > b.size() ? b : a;
  for (size_t i = 0; i < other.size(); ++i) out[i] = clip(static_cast<double>(out[i]) + other[i]);
  return out;
}

// A crash: a hard burst of noise over a low thump and a short metallic ring.
std::vector<int16_t> crash(double seconds, double thump, double ring, uint32_t seed) {
  return mix(mix(noiseSound(seconds, 0.7, 20000.0, 0.002, seconds / 4, seed), toneSound(seconds, thump, thump * 0.6, 2, 14000.0, 0.12)),
             toneSound(seconds, ring, ring, 3, 5000.0, seconds / 3));
}

void add(std::vector<SampleSound>& out, int id, std::vector<int16_t> samples, int rate = kRate) {
  out.push_back({id, rate, std::move(samples)});
}

// Race music: a two-bar loop of eighth-note melody over a bass on every beat and a kick on
// the first and third beats, in a key and at a tempo of its own per track. Each note
// decays before the next begins and the loop is a whole number of beats long, so it
// wraps without a click.
const int kMusicBeats = 8;

// The frequency of a note counted in semitones from A 440.
double noteFrequency(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

// A plucked note added into out from frame start: harmonics of the frequency under a 5 ms
// attack and an exponential decay, cut with a short release at its length.
void addNote(std::vector<double>& out, size_t start, size_t frames, double frequency, int harmonics,
             double amplitude, double decay) {
  const size_t release = static_cast<size_t>(0.005 * kRate);
  for (size_t i = 0; i < frames && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(kTwoPi * frequency * h * t) / h;
    double env = std::fmin(1.0, t / 0.005) * std::exp(-t / decay);
    if (frames - i < release) env *= static_cast<double>(frames - i) / release;
    out[start + i] += amplitude * env * v;
  }
}

std::vector<int16_t> musicLoop(int track) {
  const double bpm = 112.0 + 4.0 * track;
  const int root = -24 + (track * 5) % 12;  // A2 upwards by fourths
  const bool minor = track % 2 == 0;
  const int major[] = {0, 2, 4, 5, 7, 9, 11};
  const int natural[] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = minor ? natural : major;
  // Scale degrees of the sixteen eighth notes (a second bar on the fourth degree), and the
  // bass's degrees per beat; rotated per track so that no two tracks share a tune.
  const int melody[16] = {0, 2, 4, 2, 7, 4, 2, 4, 3, 5, 7, 5, 8, 7, 5, 4};
  const int bass[kMusicBeats] = {0, 0, 4, 0, 3, 3, 4, 4};
  const size_t beat = static_cast<size_t>(std::lround(60.0 / bpm * kRate));
  const size_t eighth = beat / 2;
  std::vector<double> mixed(beat * kMusicBeats, 0.0);
  auto pitch = [&](int degree, int octave) {
    return noteFrequency(root + scale[degree % 7] + 12 * (octave + degree / 7));
  };
  for (int i = 0; i < 16; ++i) {
    const int degree = melody[(i + 3 * track) % 16];
    addNote(mixed, eighth * i, eighth, pitch(degree, 2), 4, 2600.0, 0.18);
  }
  for (int b = 0; b < kMusicBeats; ++b) {
    addNote(mixed, beat * b, beat, pitch(bass[b], 0), 3, 3200.0, 0.3);
    if (b % 2 == 0) {
      // The kick: a sine falling from 120 to 50 Hz over 80 ms.
      double phase = 0.0;
      const size_t frames = static_cast<size_t>(0.12 * kRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (50.0 + 70.0 * std::exp(-t / 0.03)) / kRate;
        mixed[beat * b + i] += 3500.0 * std::fmin(1.0, t / 0.002) * std::exp(-t / 0.05) * std::sin(phase);
      }
    }
  }
  std::vector<int16_t> out(mixed.size());
  for (size_t i = 0; i < mixed.size(); ++i) out[i] = clip(mixed[i]);
  return out;
}

// A voice-over without speech: syllables of a voice (a pitch falling through each
// syllable, its harmonics weighted by the three formants of a vowel), each voice its own
// pitch, syllable count and vowels, so that each row sounds like a short call of its own.
std::vector<int16_t> voiceCall(int id) {
  const double vowels[5][3] = {{730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410}, {300, 870, 2240}};
  const double widths[3] = {90.0, 110.0, 170.0};
  const double gains[3] = {1.0, 0.5, 0.2};
  const int rate = kLowFiRate;
  const double f0 = 105.0 + (id * 37) % 70;
  const int syllables = 2 + id % 3;
  const size_t length = static_cast<size_t>(0.15 * rate), gap = static_cast<size_t>(0.04 * rate);
  std::vector<int16_t> out;
  Noise noise{static_cast<uint32_t>(id)};
  for (int s = 0; s < syllables; ++s) {
    const double* formant = vowels[(id * 7 + s * 3 + id / 5) % 5];
    // A consonant: a short burst of bright noise before every other syllable.
    if ((id + s) % 2 == 0)
      for (size_t i = 0; i < gap; ++i) out.push_back(clip(4000.0 * noise.next() * (1.0 - static_cast<double>(i) / gap)));
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
      const double x = static_cast<double>(i) / length;
      const double f = f0 * (1.15 - 0.3 * x) * (s == syllables - 1 ? 0.9 : 1.0);
      phase += kTwoPi * f / rate;
      double v = 0.0;
      for (int h = 1; h * f < 3800.0; ++h) {
        double weight = 0.0;
        for (int k = 0; k < 3; ++k) {
          const double d = (h * f - formant[k]) / widths[k];
          weight += gains[k] / (1.0 + d * d);
        }
        v += weight * std::sin(phase * h);
      }
      const double env = std::fmin(1.0, std::fmin(x / 0.1, (1.0 - x) / 0.15));
      out.push_back(clip(9000.0 * env * v));
    }
    if ((id + s + 1) % 2 != 0 || s == syllables - 1) out.insert(out.end(), gap, 0);
  }
  return out;
}

}  // namespace

std::vector<SampleEngine> sampleEngines() {
  return {{4, false, kFourNA},      {4, true, kNpcFourNA},       {4, false, kFourT},   {4, true, kNpcFourT},
          {0, false, kElectric},    {0, true, kElectric},        {4, false, kSuperbike}, {4, true, kNpcSuperbike},
          {12, false, kLamborghini}, {12, true, kNpcLamborghini}, {12, false, kTestarossa}};
}

bool sampleEngineLoop(int id, int* refRpm, int* cylinders) {
  for (const auto& r : kRumbles) {
    if (r[0] != id) continue;
    *refRpm = r[1];
    *cylinders = r[2];
    return true;
  }
  for (const SampleEngine& engine : sampleEngines()) {
    for (const std::vector<EngineSoundLoop>* loops : {&engine.loops.on, &engine.loops.off}) {
      for (const EngineSoundLoop& loop : *loops) {
        if (loop.id != id && (engine.npc || loop.id + kLowFiOffset != id)) continue;
        *refRpm = loop.pitchRpm;
        *cylinders = engine.cylinders;
        return true;
      }
    }
  }
  return false;
}

std::vector<SampleSound> sampleGameSounds() {
  std::vector<SampleSound> out;
  // The engine loops, each once, and the player's low-fidelity rows of the same loops.
  std::vector<int> written;
  for (const SampleEngine& engine : sampleEngines()) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const EngineSoundLoop& loop : pass == 0 ? engine.loops.on : engine.loops.off) {
        bool seen = false;
        for (int id : written) seen = seen || id == loop.id;
        if (seen) continue;
        written.push_back(loop.id);
        const bool on = pass == 0;
        add(out, loop.id, engineLoop(loop.pitchRpm, engine.cylinders, on, kRate, static_cast<uint32_t>(loop.id)));
        // Rows 280 to 283 and 400 to 403 name the same electric files.
        if (!engine.npc && (loop.id < 280 || loop.id > 283))
          add(out, loop.id + kLowFiOffset,
              engineLoop(loop.pitchRpm, engine.cylinders, on, kLowFiRate, static_cast<uint32_t>(loop.id)), kLowFiRate);
      }
    }
  }
  for (const auto& r : kRumbles) add(out, r[0], engineLoop(r[1], r[2], false, kRate, static_cast<uint32_t>(r[0])));
  // Gear changes: a clunk; turbo: three blow-off dumps, the hiss and the whine.
  for (int id = 545; id <= 551; ++id)
    add(out, id, mix(noiseSound(0.18, 0.5, 9000.0, 0.002, 0.03, id), toneSound(0.18, 90.0 + 10 * (id - 545), 60.0, 2, 9000.0, 0.05)));
  for (int id = 552; id <= 554; ++id) add(out, id, noiseSound(0.5 + 0.1 * (id - 552), 0.9 - 0.2 * (id - 552), 10000.0, 0.01, 0.15, id));
  add(out, 555, noiseSound(1.0, 0.95, 3000.0, 0.0, 0.0, 555));
  add(out, 556, toneSound(1.0, 1800.0, 1800.0, 1, 4000.0, 0.0));
  // Drifts: tyre squeals, higher with speed; rolling, the off-road surfaces and grinding.
  for (int id = 0; id <= 2; ++id) add(out, id, toneSound(1.0, 900.0 + 200 * id, 900.0 + 200 * id, 3, 7000.0, 0.0, 6.0));
  add(out, 3, noiseSound(1.0, 0.05, 5000.0, 0.0, 0.0, 3));
  add(out, 4, mix(noiseSound(0.4, 0.2, 12000.0, 0.002, 0.08, 4), toneSound(0.4, 70.0, 45.0, 2, 14000.0, 0.1)));
  const double surfaces[] = {0.15, 0.35, 0.1, 0.25, 0.5, 0.2};  // grass, sand, snow, concrete, edge, wood
  for (int id = 5; id <= 10; ++id) add(out, id, noiseSound(1.0, surfaces[id - 5], 7000.0, 0.0, 0.0, id));
  for (int id = 11; id <= 13; ++id) add(out, id, mix(noiseSound(0.2, 0.3, 8000.0, 0.002, 0.04, id), toneSound(0.2, 120.0 + 20 * id, 80.0, 2, 8000.0, 0.05)));
  for (int id = 14; id <= 16; ++id) add(out, id, noiseSound(0.3, 0.3, 7000.0, 0.01, 0.08, id));
  // Intro revs: an engine sweeping up and back.
  for (int id = 17; id <= 25; ++id) add(out, id, toneSound(1.2, 80.0 + 10 * (id - 17), 320.0, 5, 9000.0, 0.8));
  // Impacts and hits: crashes of different weights, the wall, grinding metal, knocks.
  for (int id = 26; id <= 29; ++id) add(out, id, crash(0.7, 60.0 + 15 * (id - 26), 700.0 + 150 * (id - 26), id));
  add(out, 30, mix(noiseSound(1.0, 0.8, 6000.0, 0.0, 0.0, 30), toneSound(1.0, 2300.0, 2300.0, 2, 3000.0, 0.0, 9.0)));
  for (int id = 31; id <= 48; ++id) add(out, id, crash(0.3, 100.0 + 8 * (id - 31), 900.0 + 60 * (id - 31), id));
  // Nitro: empty, stop and boost whooshes; pick-ups: two-note chimes.
  add(out, 49, toneSound(0.3, 220.0, 160.0, 3, 8000.0, 0.2));
  add(out, 50, mix(noiseSound(0.6, 0.6, 8000.0, 0.01, 0.2, 50), toneSound(0.6, 600.0, 200.0, 2, 5000.0, 0.3)));
  add(out, 51, mix(noiseSound(0.8, 0.7, 9000.0, 0.2, 0.5, 51), toneSound(0.8, 200.0, 900.0, 2, 6000.0, 0.5)));
  for (int id = 52; id <= 55; ++id) {
    const double base = 660.0 + 110.0 * (id - 52);
    std::vector<int16_t> chime = toneSound(0.12, base, base, 3, 9000.0, 0.1);
    const std::vector<int16_t> second = toneSound(0.25, base * 1.5, base * 1.5, 3, 9000.0, 0.15);
    chime.insert(chime.end(), second.begin(), second.end());
    add(out, id, chime);
  }
  // Pass-bys and whooshes: noise that swells and fades.
  for (int id = 60; id <= 71; ++id) {
    std::vector<int16_t> swell = noiseSound(1.0, 0.2 + 0.03 * (id - 60), 9000.0, 0.45, 0.0, id);
    for (size_t i = 0; i < swell.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      swell[i] = clip(swell[i] * (t < 0.5 ? t * 2 : (1.0 - t) * 2));
    }
    add(out, id, swell);
  }
  add(out, 72, toneSound(0.6, 300.0, 150.0, 3, 7000.0, 0.4));
  add(out, 73, toneSound(0.25, 880.0, 880.0, 3, 9000.0, 0.0));
  add(out, 74, toneSound(0.5, 660.0, 440.0, 3, 9000.0, 0.0));
  add(out, 75, toneSound(0.8, 1046.5, 1046.5, 4, 9000.0, 0.4));
  add(out, 76, mix(noiseSound(2.0, 0.05, 6000.0, 0.8, 0.0, 76), toneSound(2.0, 140.0, 110.0, 4, 3000.0, 0.0)));
  // Ambiences: quiet two-second loops of their own colour; rain is a bright hiss.
  for (int id = 77; id <= 89; ++id)
    add(out, id, noiseSound(2.0, id == 84 ? 0.9 : 0.04 + 0.03 * (id - 77), id == 84 ? 2500.0 : 2000.0, 0.0, 0.0, id));
  // Crash-camera engines: a revving engine cut off.
  for (int id = 557; id <= 589; ++id) add(out, id, toneSound(1.0, 150.0 + 5 * (id - 557), 420.0, 6, 9000.0, 0.6));
  return out;
}

std::vector<SampleSound> sampleRaceMusic() {
  std::vector<SampleSound> out;
  for (int track = 0; track < 12; ++track) add(out, 590 + track, musicLoop(track));
  return out;
}

std::vector<SampleSound> sampleVoices() {
  std::vector<SampleSound> out;
  for (int id = 90; id <= 255; ++id) add(out, id, voiceCall(id), kLowFiRate);
  return out;
}

std::vector<uint8_t> sampleSoundWav(const SampleSound& sound) {
  WavLayout layout;
  layout.channels = 1;
  layout.sampleRate = static_cast<uint32_t>(sound.rate);
  layout.blockAlign = 2;
  layout.data.push_back(pcm16Bytes(sound.samples));
  return writeWav(layout);
}

}  // namespace kestrtest
