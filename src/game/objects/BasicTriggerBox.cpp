/*
 * Builds oriented collision boxes from a size and a pose in degrees, and keeps them in a list
 * where a box's index is its place in the order of adding. Clearing the list starts the indices at
 * 0 again.
 */
#include "game/objects/BasicTriggerBox.h"

#include "game/objects/ObjectWorld.h"
#include "game/physics/PhysicObject.h"

CCollisionBody MakeTriggerBox(int width, int length, const strova::core::vector3df& position,
                              const strova::core::vector3df& rotationDegrees) {
  if (width < 0) width = 10;
  if (length < 0) length = 10;
  // The factor is negative, so the turn direction flips along with the unit: 90 degrees become
  // about -1.5708.
  const float toRadians = -3.1415927f / 180.0f;
  PhysicObject placed;
  placed.PhysicSetup(position, rotationDegrees * toRadians, true, true);
  const strova::core::vector3df axisA = placed.GetLocalToWorldVec(strova::core::vector3df(0, 0, -1));
  const strova::core::vector3df axisB = placed.GetLocalToWorldVec(strova::core::vector3df(1, 0, 0));
  const strova::core::vector3df centre(-placed.m_position.X, placed.m_position.Y, -placed.m_position.Z);
  CCollisionBody body;
  // SetBox gets half sizes, the length paired with axisA and the width with axisB: width 40 and
  // length 80 pass 40 and 20.
  body.SetBox(centre, axisA, axisB, length / 2.0f, width / 2.0f);
  return body;
}

void BasicTriggerBox::BaseTriggerBox_Init(int width, int length, const strova::core::vector3df& position,
                                          const strova::core::vector3df& rotationDegrees, bool) {
  m_boxes.push_back(MakeTriggerBox(width, length, position, rotationDegrees));
}

bool BasicTriggerBox::BaseTriggerBox_TestBody(unsigned box, RaceCar* car) const {
  // The range check comes first, so an unknown index never reaches the list.
  return box < m_boxes.size() && ObjectCars::Current().CollidesWithBox(car, m_boxes[box]);
}
