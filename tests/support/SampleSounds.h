// The sample game sounds that the shipped data folder's "Audio" folder holds beside its
// title, loading and menu sounds: the engine loops of the sample engine-sound sets (at 22050 Hz,
// the player's low-fidelity rows at 16000 Hz), the rumble, gear-change and turbo sounds,
// and the effects and ambiences of rows 0 to 89 and the crash-camera rows 557 to 589; the
// race music and the voice-overs.
//
// An engine loop is recorded at its reference RPM: its firing frequency is
// RPM x cylinders / 120 (a four-stroke engine fires every other turn), a whole number of
// crank turns long, so that it wraps without a click and a loop pitched by RPM / reference
// sounds at the firing frequency of RPM.
//
//   for (const kestrtest::SampleSound& s : kestrtest::sampleGameSounds())
//     write(folder + "Audio/" + Audio::AUDIO_FILENAME[s.id], kestrtest::sampleSoundWav(s));
#pragma once

#include <cstdint>
#include <vector>

#include "EngineSoundSetsWriter.h"

namespace kestrtest {

struct SampleEngine {
  int cylinders;   // 0: an electric motor (its whine at RPM x 8 / 60)
  bool npc;        // an opponents' set (no limiter band)
  EngineSoundSetRecord loops;
};

// The sets 0 to 10 of the sample "EngineSoundSets.bin", by engine-sound type: even types
// the player's engines (4NA, 4T, electric, superbike, V12 Lamborghini, V12 Testarossa),
// odd types their opponents' (type 5, the electric's, over the electric loops).
std::vector<SampleEngine> sampleEngines();

// The reference (pitch) RPM and cylinder count of an engine loop of the sample sets, its
// rumble, or its low-fidelity row (id - 120); false for any other row.
bool sampleEngineLoop(int id, int* refRpm, int* cylinders);

struct SampleSound {
  int id;
  int rate;
  std::vector<int16_t> samples;  // mono
};

std::vector<SampleSound> sampleGameSounds();

// The twelve race music tracks (rows 590 to 601): loops of a few seconds, each a tune of
// its own in its own key and tempo.
std::vector<SampleSound> sampleRaceMusic();

// The voice-overs (rows 90 to 255): short calls of formant-shaped syllables at 16000 Hz,
// each row its own pitch, length and vowels.
std::vector<SampleSound> sampleVoices();

// A mono 16-bit WAV of the sound.
std::vector<uint8_t> sampleSoundWav(const SampleSound& sound);

}  // namespace kestrtest
