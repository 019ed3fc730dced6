// The oriented collision shape of a physics body: axes, extents, the four base corners,
// the four wheel points with the floor found under them, a world box and a radius.
//
// The shape is lazy: the owner only raises dirty flags when it moves, turns or changes
// size, and ComputeCollisionBody brings everything up to date before a test reads it.
//
//   shape.m_center = position; shape.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
//   shape.ComputeCollisionBody();            // axes, box, points, radius
//
// Four-point arrays are ordered: 0 front and positive side, 1 front and negative side,
// 2 back and positive side, 3 back and negative side.
#pragma once

#include <cstdint>

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "game/collision/CCollisionRecords.h"

class CCollidable {
 public:
  enum : uint32_t { DIRTY_SIZE = 0x1, DIRTY_WHEELS = 0x2, DIRTY_POSITION = 0x4, DIRTY_ROTATION = 0x8 };

  CCollidable();
  virtual ~CCollidable();

  void ComputeCollisionBody();
  // Index of the contact point nearest to p; the lower index wins a tie.
  int GetClosestContactPoint(const strova::core::vector3df& p) const;

  uint32_t m_dirtyFlags;
  strova::core::aabbox3df m_box;
  float m_radius;
  float m_extentFront;
  float m_extentBack;
  float m_extentSidePos;
  float m_extentSideNeg;
  float m_extentUp;
  float m_wheelFront;
  float m_wheelBack;
  float m_wheelSidePos;
  float m_wheelSideNeg;
  strova::core::vector3df m_contactPoints[4];
  strova::core::vector3df m_wallPoints[4];
  strova::core::vector3df m_wheelPoints[4];
  int32_t m_floorGroups[4];
  strova::core::vector3df m_floorColors[4];
  int8_t m_floorNavLines[4];
  // Whether the wheel point's ray met any floor in the last floor test.
  bool m_floorFound[4];
  CCollisionResult m_wallPrediction;
  strova::core::vector3df m_axisForward;
  strova::core::vector3df m_axisSide;
  strova::core::vector3df m_axisUp;
  strova::core::vector3df m_center;
  strova::core::vector3df m_rotation;
  strova::core::vector3df m_rotationOffset;
};

// The rotation matrix of Euler angles (x, y, z) shared by the body and its shape: the nine
// rotation elements in storage order 0, 1, 2, 4, 5, 6, 8, 9, 10, computed in double
// precision and stored as float.
void ComputeEulerRotation(const strova::core::vector3df& angles, float out[9]);
