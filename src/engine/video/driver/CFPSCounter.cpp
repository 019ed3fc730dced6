/*
 * Gathers frames and primitives over a time window and turns them into rates per second when it
 * closes. The last frame's figures and the running total change on each call, while the rates hold
 * between windows.
 */
#include "video/driver/CFPSCounter.h"

#include <cmath>

namespace strova {
namespace video {

CFPSCounter::CFPSCounter()
    : m_fps(60),
      m_primitive(0),
      m_startTime(0),
      m_framesCounted(0),
      m_primitivesCounted(0),
      m_primitiveAverage(0),
      m_primitiveTotal(0),
      m_drawCalls(0),
      m_drawCalls2D(0),
      m_textureBindings(0) {}

void CFPSCounter::registerFrame(unsigned int now, unsigned int primitives, unsigned int drawCalls,
                                unsigned int drawCalls2D, unsigned int textureBindings) {
  m_primitive = primitives;
  m_drawCalls = drawCalls;
  m_drawCalls2D = drawCalls2D;
  m_textureBindings = textureBindings;
  m_primitiveTotal += primitives;
  m_primitivesCounted += primitives;
  ++m_framesCounted;

  // Unsigned subtraction stays correct when the clock wraps past its maximum.
  const unsigned int elapsed = now - m_startTime;
  if (elapsed < 1500) return;
  // Single precision, as count x 1000 x (1 / elapsed), rounded up.
  const float inverse = 1.0f / static_cast<float>(elapsed);
  // For example, 100 frames in 1600 ms give 62.5, stored as 63.
  m_fps = static_cast<int>(std::ceil(static_cast<float>(m_framesCounted) * 1000.0f * inverse));
  m_primitiveAverage =
      static_cast<unsigned int>(std::ceil(static_cast<float>(m_primitivesCounted) * 1000.0f * inverse));
  m_startTime = now;
  m_framesCounted = 0;
  m_primitivesCounted = 0;
}

}  // namespace video
}  // namespace strova
