// The trails' textures as TGA files: "Car_Skidmark.tga" (grey tread bands across the
// ribbon), "Car_SkidmarkTurbo.tga" (the same bands in blue, for adrenaline mode) and
// "Car_Nitro_Streak.tga" (a warm streak, brightest along the ribbon's middle), each
// 32 x 32, opaque.
//
//   for (const STrailTexture& t : trailTextures()) writeWholeFile(folder + t.Name, t.Bytes);
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

struct STrailTexture {
  std::string Name;
  std::vector<unsigned char> Bytes;
};

std::vector<STrailTexture> trailTextures();

}  // namespace kestrtest
