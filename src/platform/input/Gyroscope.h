// Gyroscope readings, stored like the accelerometer's. Nothing feeds it on this platform,
// so every reading stays 0 and its readers must cope with that.
#pragma once

#include "platform/hub/Singleton.h"

class Gyroscope : public Singleton<Gyroscope> {
 public:
  Gyroscope();
  ~Gyroscope() override;

  // (a, b, c): the first triple; d, e, f: the current values of pairs 1, 3 and 2.
  virtual void moved(float a, float b, float c, float d, float e, float f);

  float m_x, m_y, m_z;
  float m_prevX, m_prevY, m_prevZ;
  float m_minX, m_minY, m_minZ;
  float m_maxX, m_maxY, m_maxZ;
  float m_prev1, m_cur1;
  float m_prev2, m_cur2;
  float m_prev3, m_cur3;
};
