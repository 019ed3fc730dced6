// A run's digest: one line that sums up the game after a frame, for comparing two runs that
// should repeat each other (the desktop launcher writes one a frame with --digest). Each
// part is a "key=value" word without spaces, so that two lines compare word by word:
//
//   state=GS_Race page=28 car0=1520.25,31.5,-880.125,87.5 ... rand.engine=412 rand.lrand48=96 ... audio_late=0
//
// - "state" and "page": the current game state's name ("" before there is one) and the
//   state stack's menu page (0 before there is one);
// - "car<race index>": each race car's position and speed (km/h) while a race runs, as
//   exact as a float prints (%.9g);
// - "rand.<name>": the steps each listed random generator has taken since the run's random
//   sources started from its seed (os/RandomSources.h), in the order they were listed;
// - "audio_late": the frame steps at which the stepped sound output had not caught up in
//   time and was left mixing into the frame (wum::LateAudioSteps): from then on what the
//   game hears, and decides from whether a sound still plays, follows the machine's pace.
// Read on the render thread between frames; it changes nothing.
#pragma once

#include <string>

std::string RunDigestLine();

// One draw of the engine's generator ("rand.engine") that the run would not make: a test's
// planted difference between two runs that otherwise repeat each other.
void PlantRandomDraw();
