// The collision store built from a collision scene and a level scene described by outside
// bytes, then 100 floor, wall and line-of-sight queries. Each record of the input makes
// one node: a name chosen from the names the store looks for (and near misses), a parent
// among the nodes made so far, and a mesh of triangles from the record's floats.
//
// Record: name byte, parent byte, triangle count byte, then 9 int16 per triangle (x, y, z
// of three vertices, in units of 1/8).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/collision/CCollisionManager.h"
#include "support/game/CollisionMeshes.h"

using namespace strova;

namespace {

const char* const NAMES[] = {"Collision_Floor",     "Collision_Wall",     "CollisionWall_gate", "CollisionFloor_ramp",
                             "CollisionFloor_shortcut_a", "collisionwall_x", "LOD_low",         "group",
                             "xCollisionFloor_shortcut"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrtest::CCollisionMaterials* materials = new kestrtest::CCollisionMaterials();
  scene::ISceneNode* roots[2] = {kestrtest::groupNode("collision"), kestrtest::groupNode("level")};
  std::vector<scene::ISceneNode*> nodes = {roots[0], roots[1]};
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  while (end - p >= 3 && nodes.size() < 64) {
    const char* name = NAMES[p[0] % (sizeof(NAMES) / sizeof(NAMES[0]))];
    scene::ISceneNode* parent = nodes[p[1] % nodes.size()];
    const unsigned triangles = p[2] % 16;
    p += 3;
    kestrtest::SCollisionBuffer buffer;
    for (unsigned t = 0; t < triangles && end - p >= 18; ++t, p += 18)
      for (int k = 0; k < 9; ++k) buffer.Positions.push_back(static_cast<int16_t>(p[2 * k] | p[2 * k + 1] << 8) / 8.0f);
    scene::ISceneNode* node = buffer.Positions.empty() ? kestrtest::groupNode(name)
                                                       : kestrtest::collisionMeshNode(name, materials->mesh({buffer}));
    kestrtest::attach(parent, node);
    nodes.push_back(node);
  }
  CCollisionManager* manager = new CCollisionManager(roots[0], roots[1]);
  manager->SetDynamicWallCollisionState("CollisionWall_gate", true);
  manager->SetDynamicFloorCollisionState("collisionfloor_ramp", true);
  for (int q = 0; q < 100; ++q) {
    const float x = static_cast<float>((q * 37) % 200 - 100), z = static_cast<float>((q * 53) % 200 - 100);
    core::vector3df point(x, 10, z);
    TriangleSection section = {};
    manager->TestFloorRay(point, 5000, 5000, q % 2 == 0, &section, q % 3 == 0);
    CCollisionResult result;
    manager->TestWallRay(core::line3df(x, 5, z, -z, 5, x), result, q % 2 == 1);
    core::vector3df hit, normal;
    manager->TestWallRay(core::vector3df(x, 1, z), core::vector3df(z, 1, -x), hit, normal, false);
    manager->TestLODRay(core::vector3df(x, 50, z), core::vector3df(-x, -50, -z));
    if (q % 10 == 0) {
      CCollidable body;
      body.m_center = point;
      body.m_wheelFront = body.m_wheelBack = body.m_wheelSidePos = body.m_wheelSideNeg = 10;
      manager->TestFloorWithContactPoints(body, true, q % 20 == 0, false);
    }
    if (q == 50) manager->ResetWallAndFloorCollisionState(false);
  }
  delete manager;
  roots[1]->drop();
  return 0;
}
