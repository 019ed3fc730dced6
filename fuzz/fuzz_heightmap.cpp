// Terrain heightmaps from outside bytes: the first byte picks the patch size, the levels
// and the smoothing; the rest is a PNG heightmap. The terrain is loaded, its levels chosen
// for a camera and its indices written, and heights are queried across it.
//
// Only PNG files whose header says at most 160 x 160 pixels go on, so that each run stays
// quick: the terrain refuses only grids its 32-bit buffer sizes cannot hold, a legitimately
// large grid is simply slow to build, and the other image formats have targets of their
// own.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/CMemoryReadFile.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "video/null/CNullDriver.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static video::CNullDriver* driver = [] {
    video::CNullDriver* d = new video::CNullDriver(static_cast<IDevice*>(nullptr));
    d->onResize(core::dimension2d<int>(320, 240));
    return d;
  }();
  static boost::intrusive_ptr<io::IFileSystem> fileSystem(io::createFileSystem());
  static scene::CSceneManager* manager = [] {
    scene::CSceneManager* m = new scene::CSceneManager(driver, fileSystem, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(20, 40, -30), core::vector3df(60, 0, 60), false);
    m->getRootSceneNode()->addChild(camera);
    camera->drop();
    m->setActiveCamera(camera);
    camera->onRegisterSceneNode();
    return m;
  }();

  static const uint8_t signature[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (size < 1 + 24 || std::memcmp(data + 1, signature, 16) != 0) return 0;
  auto be32 = [](const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  };
  if (be32(data + 17) > 160 || be32(data + 21) > 160) return 0;

  static const int patchSizes[] = {scene::ETPS_9, scene::ETPS_17, scene::ETPS_33, scene::ETPS_65, scene::ETPS_129};
  const int patchSize = patchSizes[data[0] % 5];
  const int maxLod = (data[0] >> 3) % 9;
  const int smoothing = data[0] >> 6;
  scene::CTerrainSceneNode* terrain =
      new scene::CTerrainSceneNode(fileSystem, -1, 0x60003, maxLod, patchSize, core::vector3df(-5, 0, 3),
                                   core::quaternion(0, 0.38268343f, 0, 0.92387953f), core::vector3df(1, 0.5f, 2));
  manager->getRootSceneNode()->addChild(terrain);
  io::IReadFile* file = io::createMemoryReadFile(data + 1, static_cast<long>(size - 1), "fuzz.png", false);
  if (terrain->loadHeightMap(file, video::SColor(255, 255, 255, 255), smoothing)) {
    terrain->onRegisterSceneNode();
    terrain->setCurrentLODOfPatches(maxLod);
    terrain->preRenderIndicesCalculations();
    for (int i = 0; i < 16; ++i) terrain->getHeight(static_cast<float>(i * 7 - 10), static_cast<float>(i * 11 - 5));
  }
  file->drop();
  terrain->remove();
  terrain->drop();
  return 0;
}
