// The weather's textures as TGA files: "RainDropEffect.tga", a 32 x 32 streak whose alpha
// fades towards its edges, and the splash strips "RainEffect.tga" and "SnowEffect.tga",
// four 32 x 32 pictures side by side (rings for rain, flakes for snow), each picture
// distinct so a read-back tells them apart. A splash is drawn without its alpha, so its
// picture is in the colours as well: a darker water edge on a near white ground, which
// lightens what lies behind the splash.
//
//   for (const SWeatherTexture& t : weatherTextures()) writeWholeFile(folder + t.Name, t.Bytes);
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

struct SWeatherTexture {
  std::string Name;
  std::vector<unsigned char> Bytes;
};

std::vector<SWeatherTexture> weatherTextures();

}  // namespace kestrtest
