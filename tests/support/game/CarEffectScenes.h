// The race cars' sample effect scenes, written with the particle emitter records: the
// wheel particles "TireSmoke.bdae", "TireDebris.bdae" and "Spark.bdae", the nitro fire
// "Fire.bdae", and the crash effects "Damage_effect_01.bdae" and "FX_Impact.bdae", each one
// classic emitter (its "Direction", "Speed" and "BirthRate" read by the car) under a node;
// the nitro scenes "Nitrointro.bdae", "nitrostage1purple.bdae", "nitrostage2green.bdae"
// and "nitrostage3blue.bdae", a flame emitter whose node (named by the id) the clip "idle" hides
// and the clips "Anim", "intro", "anim" and "end" show, drawing it back and forth; and the crash scene "crash_anim_wall_front_1.bdae",
// whose "Crash_car" node carries the car back from the wall and down (clips "idle" and
// "crash", each 0 to CrashClipEnd ms). Each emitter's material names the file's one effect:
// the vertex colours times a "Diffuse Color" (white, tinted by the car), added to the frame
// (flames, sparks, the impact) or blended over it (smoke, debris).
//
//   for (const auto& scene : kestrtest::carEffectScenes()) write(scene.first, scene.second);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../CarSceneWriter.h"

namespace kestrtest {

const int CrashClipEnd = 2000;
const int NitroIdleEnd = 999, NitroClipEnd = 2000;
// The "Crash_car" node's positions at 0, 1000 and 2000 ms (x, y, z per key).
const float CrashCarPositions[9] = {0, 0, 0, 0, 120, -300, 0, 0, -450};

// Sizes, speeds and the flame's swing are in the units of a car written at scale (the
// sample car's by default, kSampleCarScale).
std::vector<std::pair<std::string, std::vector<unsigned char>>> carEffectScenes(float scale = kSampleCarScale);
std::vector<unsigned char> nitroSceneBytes(const char* id, float birthRate, float scale = kSampleCarScale);
std::vector<unsigned char> crashSceneBytes();

}  // namespace kestrtest
