// A list of oriented collision boxes on the ground, tested against a car's collision body.
//
//   boxes.BaseTriggerBox_Init(40, 80, position, rotationDegrees, false);   // box 0
//   if (boxes.BaseTriggerBox_TestBody(0, car)) ...
//
// Render thread only.
#pragma once

#include <vector>

#include "core/vector3d.h"
#include "game/collision/CCollisionRecords.h"

class RaceCar;

class BasicTriggerBox {
 public:
  // Appends one box w wide and l long (a negative size becomes 10). The debug flag would
  // draw the box; nothing is drawn in this build.
  void BaseTriggerBox_Init(int width, int length, const strova::core::vector3df& position,
                           const strova::core::vector3df& rotationDegrees, bool debug);
  // True when box k and the car's collision body collide; false for a box not added.
  bool BaseTriggerBox_TestBody(unsigned box, RaceCar* car) const;
  void Clear() { m_boxes.clear(); }

  std::vector<CCollisionBody> m_boxes;
};

// The body of one trigger box, as BaseTriggerBox_Init builds it.
CCollisionBody MakeTriggerBox(int width, int length, const strova::core::vector3df& position,
                              const strova::core::vector3df& rotationDegrees);
