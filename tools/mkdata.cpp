// Writes the sample data folder that the launcher runs the game on: the smallest
// set of files on which each built subsystem shows what it does.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/SObfuscationScheme.h"
#include "support/AssetMapWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/ShadowVolumeEffectWriter.h"
#include "support/TempDataFolder.h"
#include "support/scene/SampleScene.h"

namespace {

bool makeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "mkdata: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdata <data folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!makeFolder(folder)) return 1;
  // The asset-name map the game registers at start; the sample data keeps every file
  // under its own name, so the map holds no lines.
  kestrtest::writeWholeFile(folder + "file000000.dat",
                            kestrtest::writeAssetMap({}, strova::io::SObfuscationScheme::Key));
  // A small XML scene: a group of mesh nodes and a camera, as the scene manager saves them.
  kestrtest::writeWholeFile(folder + "sample_scene.xml", kestrtest::sampleSceneXml());
  // The built-in renderers' effects and the GLSL sources they name.
  if (!kestrtest::writeDefaultEffects(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the shader sources in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  // The shared material of stencil shadow volumes and its GLSL sources.
  if (!kestrtest::writeShadowVolumeEffect(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the shadow volume shaders in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  return 0;
}
