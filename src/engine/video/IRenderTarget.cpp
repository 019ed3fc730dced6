/*
 * Stores a target's size and viewport, and forwards viewport changes to the driver only while the
 * target is current.
 */
#include "video/IRenderTarget.h"

#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

IRenderTarget::IRenderTarget(IVideoDriver* driver, const core::dimension2d<int>& size)
    : IReferenceCounted(0), m_driver(driver), m_size(size), m_viewport(0, 0, size.Width, size.Height) {}

// On a 640x480 target, (600, -10, 700, 500) becomes (600, 0, 640, 480).
void IRenderTarget::setViewport(const core::rect<int>& viewport) {
  int left = viewport.UpperLeftCorner.X;
  int top = viewport.UpperLeftCorner.Y;
  int right = viewport.LowerRightCorner.X;
  int bottom = viewport.LowerRightCorner.Y;
  if (right > m_size.Width) right = m_size.Width;
  if (bottom > m_size.Height) bottom = m_size.Height;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  // A rectangle past the right edge collapses to zero width: left 700 and right 800 both end at
  // 640.
  if (top > bottom) top = bottom;
  if (left > right) left = right;
  m_viewport = core::rect<int>(left, top, right, bottom);
  if (m_driver && m_driver->getCurrentRenderTarget() == this) m_driver->setViewportImpl(m_viewport);
}

}  // namespace video
}  // namespace strova
