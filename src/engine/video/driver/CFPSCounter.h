// Frames per second and per-frame statistics, fed once per frame by the driver's endScene.
// Figures are recomputed at the end of every measuring window of at least 1500 ms; the
// first window starts at time 0, so until then getFPS answers 60.
#pragma once

namespace strova {
namespace video {

class CFPSCounter {
 public:
  CFPSCounter();

  void registerFrame(unsigned int now, unsigned int primitives, unsigned int drawCalls, unsigned int drawCalls2D,
                     unsigned int textureBindings);

  int getFPS() const { return m_fps; }
  unsigned int getPrimitive() const { return m_primitive; }
  unsigned int getPrimitiveAverage() const { return m_primitiveAverage; }
  unsigned int getPrimitiveTotal() const { return m_primitiveTotal; }
  unsigned int getDrawCalls() const { return m_drawCalls; }
  unsigned int getDrawCalls2D() const { return m_drawCalls2D; }
  unsigned int getTextureBindings() const { return m_textureBindings; }

 private:
  int m_fps;
  unsigned int m_primitive;
  unsigned int m_startTime;
  unsigned int m_framesCounted;
  unsigned int m_primitivesCounted;
  unsigned int m_primitiveAverage;
  unsigned int m_primitiveTotal;
  unsigned int m_drawCalls;
  unsigned int m_drawCalls2D;
  unsigned int m_textureBindings;
};

}  // namespace video
}  // namespace strova
