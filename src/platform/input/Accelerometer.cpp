/*
 * Keeps the latest motion reading per axis and derives three tilt angles from it, each with its
 * previous value.
 */
#include "platform/input/Accelerometer.h"

#include <cmath>

#include "platform/hub/GameHeader.h"
#include "platform/input/MotionAxis.h"

namespace {

const float kHalfPi = 1.57079632679f;

// atan2(num, den); a den of 0 keeps the sign of the previous angle at +-pi/2.
void Tilt(float& previous, float& current, float num, float den) {
  previous = current;
  if (den != 0.0f) {
    current = std::atan2(num, den);
  } else {
    // The angle just moved into previous decides the side; 0 counts as negative.
    current = previous > 0.0f ? kHalfPi : -kHalfPi;
  }
}

}  // namespace

Accelerometer::Accelerometer()
    : m_x(0), m_y(0), m_z(0), m_prevX(0), m_prevY(0), m_prevZ(0), m_minX(0), m_minY(0), m_minZ(0),
      m_maxX(0), m_maxY(0), m_maxZ(0), m_prevAngle1(0), m_angle1(0), m_prevAngle2(0), m_angle2(0),
      m_prevAngle3(0), m_angle3(0) {
  // With all axes still 0, this starts each angle at -pi/2, not 0.
  UpdateAngles();
}

Accelerometer::~Accelerometer() {}

void Accelerometer::moved(float x, float y, float z) {
  RecordMotionAxis(x, m_x, m_prevX, m_minX, m_maxX);
  RecordMotionAxis(y, m_y, m_prevY, m_minY, m_maxY);
  RecordMotionAxis(z, m_z, m_prevZ, m_minZ, m_maxZ);
  // Must follow the three records, since the angles are computed from the new m_x, m_y and m_z.
  UpdateAngles();
}

void Accelerometer::UpdateAngles() {
  Tilt(m_prevAngle1, m_angle1, m_y, m_x);
  Tilt(m_prevAngle2, m_angle2, m_z, m_y);
  Tilt(m_prevAngle3, m_angle3, m_x, m_z);
}
