// The motion reading that car control and the cameras use: the last accelerometer reading
// (negated on all three axes by the application), the one before, the extremes seen and
// three tilt angles in radians. Fed once per frame on the render thread through
// Game::OnAcceleration.
#pragma once

#include "platform/hub/Singleton.h"
#include "platform/input/glFilter.h"

class Accelerometer : public Singleton<Accelerometer> {
 public:
  Accelerometer();
  ~Accelerometer() override;

  virtual void moved(float x, float y, float z);

  float m_x, m_y, m_z;
  float m_prevX, m_prevY, m_prevZ;
  float m_minX, m_minY, m_minZ;
  float m_maxX, m_maxY, m_maxZ;
  // (previous, current): angle 1 of (x, y), angle 2 of (y, z), angle 3 of (z, x)
  float m_prevAngle1, m_angle1;
  float m_prevAngle2, m_angle2;
  float m_prevAngle3, m_angle3;
  glFilter m_filters[6];  // kept for the readers that smooth the tilt

 private:
  void UpdateAngles();
};
