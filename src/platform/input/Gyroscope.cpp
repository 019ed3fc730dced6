/*
 * Each call to moved shifts the current readings into the previous ones, and for the first triple
 * also widens the extremes, which start at 0.
 */
#include "platform/input/Gyroscope.h"

#include "platform/hub/GameHeader.h"
#include "platform/input/MotionAxis.h"

Gyroscope::Gyroscope()
    : m_x(0), m_y(0), m_z(0), m_prevX(0), m_prevY(0), m_prevZ(0), m_minX(0), m_minY(0), m_minZ(0),
      m_maxX(0), m_maxY(0), m_maxZ(0), m_prev1(0), m_cur1(0), m_prev2(0), m_cur2(0), m_prev3(0), m_cur3(0) {}

Gyroscope::~Gyroscope() {}

void Gyroscope::moved(float a, float b, float c, float d, float e, float f) {
  RecordMotionAxis(a, m_x, m_prevX, m_minX, m_maxX);
  RecordMotionAxis(b, m_y, m_prevY, m_minY, m_maxY);
  RecordMotionAxis(c, m_z, m_prevZ, m_minZ, m_maxZ);
  m_prev1 = m_cur1;
  m_prev2 = m_cur2;
  m_prev3 = m_cur3;
  m_cur1 = d;
  // The last two arguments cross over: f feeds pair 2 and e feeds pair 3.
  m_cur2 = f;
  m_cur3 = e;
}
