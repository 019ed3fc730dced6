// The race cars' sample effect scenes, written with the particle emitter records: the
// wheel particles "TireSmoke.bdae", "TireDebris.bdae" and "Spark.bdae", the nitro fire
// "Fire.bdae", and the crash effects "Damage_effect_01.bdae" and "FX_Impact.bdae", each one
// classic emitter (its "Direction", "Speed" and "BirthRate" read by the car) under a node.
//
//   for (const auto& scene : kestrtest::carEffectScenes()) write(scene.first, scene.second);
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

std::vector<std::pair<std::string, std::vector<unsigned char>>> carEffectScenes();

}  // namespace kestrtest
