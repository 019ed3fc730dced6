// The collision store built from a collision scene file and a level scene file from
// outside bytes, then 100 floor, wall and line-of-sight queries. The input's first four
// bytes give the collision scene's length (little-endian, cut to what follows), its bytes
// follow and the level scene is the rest. Both files are built into scenes by the engine's
// scene-file loading on the null driver, as the game loads "<track>Col.bdae" and the
// level.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "createDevice.h"
#include "game/collision/CCollisionManager.h"
#include "io/CMemoryReadFile.h"

using namespace strova;

namespace {

IDevice* device() {
  static IDevice* d = createDevice(video::EDT_NULL, core::dimension2d<int>(16, 16), 16, false, false, false, nullptr);
  return d;
}

// The scene of one file's bytes, or null when the file gives none.
scene::ISceneNode* build(std::vector<unsigned char>& bytes, const char* name) {
  if (bytes.empty()) return nullptr;
  io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name, false);
  scene::ISceneNode* root = nullptr;
  {
    collada::CColladaDatabase db(file, false, nullptr);
    if (db.getResFile()) root = db.constructScene(device()->getVideoDriver());
  }
  file->drop();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || !device() || !collada::CResFileManager::Inst) return 0;
  const size_t claimed = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                         static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
  const size_t length = std::min(claimed, size - 4);
  std::vector<unsigned char> collisionBytes(data + 4, data + 4 + length), levelBytes(data + 4 + length, data + size);
  scene::ISceneNode* collision = build(collisionBytes, "fuzzCol.bdae");
  scene::ISceneNode* level = build(levelBytes, "fuzz_level.bdae");
  // The store keeps the collision scene; the level scene stays the caller's.
  CCollisionManager* manager = new CCollisionManager(collision, level);
  manager->SetDynamicWallCollisionState("CollisionWall_gate", true);
  manager->SetDynamicFloorCollisionState("collisionfloor_ramp", true);
  for (int q = 0; q < 100; ++q) {
    const float x = static_cast<float>((q * 37) % 200 - 100) * 40, z = static_cast<float>((q * 53) % 200 - 100) * 40;
    core::vector3df point(x, 200, z);
    TriangleSection section = {};
    manager->TestFloorRay(point, 5000, 5000, q % 2 == 0, &section, q % 3 == 0);
    CCollisionResult result;
    manager->TestWallRay(core::line3df(x, 50, z, -z, 50, x), result, q % 2 == 1);
    core::vector3df hit, normal;
    manager->TestWallRay(core::vector3df(x, 10, z), core::vector3df(z, 10, -x), hit, normal, false);
    manager->TestLODRay(core::vector3df(x, 50, z), core::vector3df(-x, -50, -z));
    if (q % 10 == 0) {
      CCollidable body;
      body.m_center = point;
      body.m_wheelFront = body.m_wheelBack = body.m_wheelSidePos = body.m_wheelSideNeg = 100;
      manager->TestFloorWithContactPoints(body, true, q % 20 == 0, false);
    }
    if (q == 50) manager->ResetWallAndFloorCollisionState(false);
  }
  delete manager;
  if (level) level->drop();
  collada::CResFileManager::Inst->unloadAll();
  return 0;
}
