// The chain's quads: the screen quad showing the scaled corner of the target over the
// whole screen, and the pyramid of quads that would halve the target level by level.
#include "game/render/PostEffects.h"

#include <cstring>

#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

using namespace strova;

namespace {

int powerOfTwoNotBelow(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

}  // namespace

void PostEffects::writeQuad(const boost::intrusive_ptr<video::CVertexStreams>& quad, const SQuadVertex* vertices) {
  if (!quad) return;
  video::IBuffer* buffer = quad->getStreams()->Buffer.get();
  if (!buffer) return;
  void* data = buffer->map(video::EBMA_WRITE);
  if (!data) return;
  std::memcpy(data, vertices, 4 * sizeof(SQuadVertex));
  buffer->unmap();
}

void PostEffects::SetScreenRatio(float ratio) {
  if (ratio == m_ratio) return;
  m_ratio = ratio;
  setRectangles(ratio);
  const int w = k_screenSize[0], h = k_screenSize[1];
  m_textureSize[0] = powerOfTwoNotBelow(w);
  m_textureSize[1] = powerOfTwoNotBelow(h);
  const float tw = static_cast<float>(m_textureSize[0]), th = static_cast<float>(m_textureSize[1]);
  const float uMax = (static_cast<float>(m_scaledRect.LowerRightCorner.X) + 0.5f) / tw;
  const float vMax = (static_cast<float>(m_scaledRect.LowerRightCorner.Y) + 0.5f) / th;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const SQuadVertex screen[4] = {{fw, fh, 0, uMax, vMax},
                                 {fw, 0, 0, uMax, 0.5f / th},
                                 {0, fh, 0, 0.5f / tw, vMax},
                                 {0, 0, 0, 0.5f / tw, 0.5f / th}};
  writeQuad(m_screenQuad, screen);

  // Level 1 reads x 0..800, y 0..480 of the target and writes half of it; each next level
  // reads what the previous one wrote and writes half as wide below it.
  const float targetW = static_cast<float>(TARGET_WIDTH), targetH = static_cast<float>(TARGET_HEIGHT);
  int sourceRight = 800, sourceTop = 0, sourceBottom = 480;
  int right = 400, top = 0, bottom = 240;
  for (int i = 1; i <= PYRAMID_LEVELS; ++i) {
    if (i > 1) {
      sourceRight = right;
      sourceTop = top;
      sourceBottom = bottom;
      right = static_cast<int>(static_cast<float>(right) * 0.5f);
      const int previousTop = top;
      top = bottom;
      bottom = static_cast<int>(static_cast<float>(bottom) + static_cast<float>(bottom - previousTop) * 0.5f);
    }
    const float z = 1.0f / static_cast<float>(i);
    const float uLeft = 0.5f / targetW, uRight = (static_cast<float>(sourceRight) - 0.5f) / targetW;
    const float vTop = (static_cast<float>(sourceTop) + 0.5f) / targetH;
    const float vBottom = (static_cast<float>(sourceBottom) - 0.5f) / targetH;
    const float r = static_cast<float>(right), t = static_cast<float>(top), b = static_cast<float>(bottom);
    const SQuadVertex level[4] = {
        {r, b, z, uRight, vBottom}, {r, t, z, uRight, vTop}, {0, b, z, uLeft, vBottom}, {0, t, z, uLeft, vTop}};
    writeQuad(m_pyramidQuads[i - 1], level);
  }
  m_textureSize[0] = TARGET_WIDTH;
  m_textureSize[1] = TARGET_HEIGHT;
}
