// The race's single store of track collision geometry, where every floor and wall query
// of the game is answered: floors through floor octrees (TriangleSection records with
// surface data), walls through wall quadtrees, the line of sight through the engine's
// octree over the level's low-detail mesh.
//
//   CCollisionManager::s_pInstance = new CCollisionManager(collisionRoot, levelRoot);
//   manager->TestFloorRay(point, 5000, 5000, true, &section, true);   // drop a point
//   manager->TestWallRay(segment, result, false);                      // enter a wall
//   manager->SetDynamicWallCollisionState("CollisionWall_gate", true);
//   delete CCollisionManager::s_pInstance; CCollisionManager::s_pInstance = nullptr;
//
// The main floor and wall come first in their arrays, dynamic pieces (children of the
// collision root named "CollisionWall_..." or "CollisionFloor_...") follow, switched by
// name without regard to letter case. Queries are gathered from the last entry backwards
// into fixed scratch arrays (100 walls, 100 floor sections, 50 low-detail triangles),
// valid until the next query of the same kind; nothing is allocated per query. A missing
// node is skipped with a log line at construction, and queries on a store that is missing
// find nothing. Render thread only.
#pragma once

#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/triangle3d.h"
#include "game/collision/CCollidable.h"
#include "game/collision/CCollisionRecords.h"
#include "game/collision/GridManager.h"
#include "game/collision/TriangleSection.h"

namespace strova {
namespace scene {
class COctTreeTriangleSelector;
class IMesh;
class ISceneNode;
}  // namespace scene
}  // namespace strova

class CQuadTreeTriangleSelector;
class CustomOctTreeTriangleSelector;
class PhysicCar;

struct FloorTriangleSelector {
  CustomOctTreeTriangleSelector* m_selector;
  bool m_enabled;
  char* m_name;  // CustomAlloc'd copy of the node's name
};

struct WallTriangleSelector {
  CQuadTreeTriangleSelector* m_selector;
  bool m_enabled;
  char* m_name;
};

class CCollisionManager {
 public:
  static const int MAX_WALL_TRIANGLES = 100;
  static const int MAX_FLOOR_SECTIONS = 100;
  static const int MAX_LOD_TRIANGLES = 50;

  static CCollisionManager* s_pInstance;

  // Takes over the caller's one reference to collisionRoot.
  CCollisionManager(strova::scene::ISceneNode* collisionRoot, strova::scene::ISceneNode* levelRoot);
  virtual ~CCollisionManager();
  CCollisionManager(const CCollisionManager&) = delete;
  CCollisionManager& operator=(const CCollisionManager&) = delete;

  void LoadDynamicWallCollision();
  void LoadDynamicFloorCollision();
  void RegisterDebugSceneNodes(strova::scene::ISceneNode*) {}

  void SetDynamicWallCollisionState(const char* name, bool enabled);
  void SetDynamicFloorCollisionState(const char* name, bool enabled);
  // Every entry but the first ones, sparing floors whose names hold "shortcut".
  void ResetWallAndFloorCollisionState(bool enabled);

  void GetFloorCollisionTriangles(TriangleSection* out, int max, int& count, const strova::core::line3df& segment,
                                  const strova::core::CMatrix4<float>* matrix);
  void GetFloorCollisionTriangles(TriangleSection* out, int max, int& count, const strova::core::aabbox3df& box,
                                  const strova::core::CMatrix4<float>* matrix);
  void GetWallCollisionTriangles(strova::core::triangle3df* out, int max, int& count,
                                 const strova::core::line3df& segment, const strova::core::CMatrix4<float>* matrix);
  void GetWallCollisionTriangles(strova::core::triangle3df* out, int max, int& count,
                                 const strova::core::aabbox3df& box, const strova::core::CMatrix4<float>* matrix);

  bool TestFloorRay(strova::core::line3df& segment, strova::core::vector3df& position, bool computeHeight,
                    TriangleSection* section, bool highest);
  bool TestFloorRay(strova::core::vector3df& position, float above, float below, bool computeHeight,
                    TriangleSection* section, bool highest);
  bool TestFloorRay(strova::core::vector3df& position, bool computeHeight);
  bool TestFloorWithContactPoints(CCollidable& body, bool snap, bool farRays, bool lowest);
  bool TestFloorWithRadius(CCollidable& body, bool computeHeight);
  bool TestFloorWithGrid(CCollidable&, bool, bool, bool) { return true; }

  bool TestWallRay(const strova::core::line3df& segment, CCollisionResult& result, bool anyFacing);
  bool TestWallRay(const strova::core::vector3df& start, const strova::core::vector3df& end,
                   strova::core::vector3df& hit, strova::core::vector3df& normal, bool ignored);
  bool TestLODRay(const strova::core::vector3df& from, const strova::core::vector3df& to);

  // Body tests. The body tests work in the horizontal plane; CollideBodies writes side
  // flags (0x10 / 0x20 the positive and negative side of axis A, 0x80 / 0x40 of axis B)
  // and pushes that separate the bodies by their shares plus a margin of 8 units.
  static bool TestSpheres(const strova::core::vector3df& c1, float r1, const strova::core::vector3df& c2, float r2);
  static bool CollideBodies(const CCollisionBody& a, const strova::core::vector3df& moveA, float shareA,
                            const CCollisionBody& b, const strova::core::vector3df& moveB, float shareB,
                            strova::core::vector3df& pushA, strova::core::vector3df& pushB,
                            strova::core::vector3df& contact, int& sideA, int& sideB, strova::core::vector3df& normal);
  static bool TestCollideBodies(CCollisionBody& a, CCollisionBody& b, strova::core::vector3df moveA,
                                strova::core::vector3df moveB, float shareA, float shareB);
  // The triangle in the body's local frame; push is the correction out of it.
  static bool CheckAxisAlignedBoxWithTriangle(CCollidable& body, strova::core::triangle3df* triangle,
                                              strova::core::vector3df& hit, strova::core::vector3df& push);
  static bool CheckAxisAlignedBoxWithTriangle3D(CCollidable& body, strova::core::triangle3df* triangle,
                                                strova::core::vector3df& hit, strova::core::vector3df& push);
  // Pushes the body out of the wall triangles in its box, one after the other.
  bool TestWallHybrid(CCollidable& body, CCollisionResult& result, bool ignored);
  bool TestMesh(strova::core::triangle3df* triangles, int count, CCollidable& body, CCollisionResult& result,
                bool push, float scale);

  // Car tests (their bodies live with the car's physics).
  bool TestFloorWithRot(PhysicCar& car);
  void UpdateCrashCollisions(PhysicCar& car, CCollisionResult& result, bool& onFloor, bool& onWall);
  static void BigHit(PhysicCar* car, float angleDegrees, float speedDifference);
  bool CollideCars(PhysicCar* a, PhysicCar* b);
  static float GetLocalCarAngle(const strova::core::vector3df& direction, PhysicCar& car);

  float GetFloorRangeMin() const { return m_floorRangeMin; }
  float GetFloorRangeMax() const { return m_floorRangeMax; }
  const strova::core::vector<FloorTriangleSelector>& GetFloorSelectors() const { return m_floorSelectors; }
  const strova::core::vector<WallTriangleSelector>& GetWallSelectors() const { return m_wallSelectors; }
  const TriangleSection* GetFloorSections() const { return m_floorSections; }
  const strova::core::triangle3df* GetWallTriangles() const { return m_wallTriangles; }

  strova::scene::ISceneNode* m_collisionRoot;
  float m_floorRangeMin;
  float m_floorRangeMax;
  strova::core::vector<FloorTriangleSelector> m_floorSelectors;
  strova::core::vector<WallTriangleSelector> m_wallSelectors;
  strova::scene::COctTreeTriangleSelector* m_lodSelector;
  strova::core::triangle3df m_wallTriangles[MAX_WALL_TRIANGLES];
  TriangleSection m_floorSections[MAX_FLOOR_SECTIONS];
  strova::core::triangle3df m_lodTriangles[MAX_LOD_TRIANGLES];
  GridManager<TriangleSection> m_grid;

 private:
  void LoadMainFloor();
  void LoadMainWall();
  void LoadLevelGeometry(strova::scene::ISceneNode* levelRoot);
  void GrowFloorRange(const strova::scene::ISceneNode& meshNode);

  // How many leading entries are the main floor and wall (0 when the scene lacked them):
  // the reset spares only those.
  size_t m_mainFloorEntries = 0;
  size_t m_mainWallEntries = 0;
};

// The signed distance that moves interval a clear of b swept from its first to its second
// place, with a margin of 8 units; 0 when they never meet. depth: the overlap at the second
// place on the side chosen.
float SweptSegmentOverlap(float aMin, float aMax, float bMin0, float bMax0, float bMin1, float bMax1, float& depth);

// The mesh node under node (node included): its first "mesh" node, else its first "daem"
// node; null when there is none.
strova::scene::ISceneNode* FindCollisionMeshNode(strova::scene::ISceneNode* node);
