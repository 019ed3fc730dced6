// Screen orientation and the render-target stack.
//
// The game renders in a logical orientation on a device surface that does not rotate.
// The screen framebuffer F (bottom of the stack) covers the area F.Origin + F's size of a
// surface of W x H = (F.width + border width) x (F.height + border height), all in the
// logical axes.
#include <algorithm>
#include <utility>

#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

// Converts points and rectangles between the logical screen and the device surface, and keeps the
// screen framebuffer's size, border and origin consistent when its area, the orientation or the
// surface size changes. The point conversions take an SSurface snapshot of the framebuffer and let
// Orientation pick the formula; the rectangle versions convert both corners, then reorder them.
// setOrientation relies on these conversions reading the current state, so it changes that state
// in a strict order. Projection matrices get the matching turn only while the render-target stack
// holds a single entry.
struct SSurface {
  int w, h, ox, oy;
  bool plain;  // no border at all
};

template <typename T>
void toDevice(E_ORIENTATION orientation, const SSurface& s, T& x, T& y) {
  const T W = static_cast<T>(s.w), H = static_cast<T>(s.h);
  const T px = x + static_cast<T>(s.ox), py = y + static_cast<T>(s.oy);
  switch (orientation) {
    // W - px, not W - 1 - px: the values are edges, so a rectangle's exclusive edge converts
    // exactly. On a 480 x 800 logical surface with origin 0, (10, 20) becomes (20, 470).
    case EOO_90: x = py; y = W - px; break;
    case EOO_180: x = W - px; y = H - py; break;
    case EOO_270: x = H - py; y = px; break;
    default: x = px; y = py; break;
  }
}

template <typename T>
void toScreen(E_ORIENTATION orientation, const SSurface& s, T& x, T& y) {
  const T W = static_cast<T>(s.w), H = static_cast<T>(s.h);
  // Both inputs are copied first because x is overwritten before y is computed from it.
  const T dx = x, dy = y;
  switch (orientation) {
    case EOO_90: x = W - dy; y = dx; break;
    case EOO_180: x = W - dx; y = H - dy; break;
    case EOO_270: x = dy; y = H - dx; break;
    default: break;
  }
  // The origin comes off last, since the turn works in surface coordinates; toDevice adds it first
  // for the same reason.
  x -= static_cast<T>(s.ox);
  y -= static_cast<T>(s.oy);
}

}  // namespace

// Declares f and s in the calling function and returns from it when there is no screen
// framebuffer, leaving the coordinates as they were. It therefore fits only functions returning
// void.
#define KESTR_SURFACE                                                                                   \
  const IFramebuffer* f = getFramebufferScreen();                                                       \
  if (!f) return;                                                                                       \
  const SSurface s = {f->getSize().Width + f->Border.Width, f->getSize().Height + f->Border.Height,     \
                      f->Origin.X, f->Origin.Y, f->Border.Width == 0 && f->Border.Height == 0};

void IVideoDriver::screen2DevicePos(int& x, int& y) const {
  KESTR_SURFACE
  if (Orientation == EOO_0 && s.plain) return;
  toDevice(Orientation, s, x, y);
}

void IVideoDriver::screen2DevicePos(float& x, float& y) const {
  KESTR_SURFACE
  if (Orientation == EOO_0 && s.plain) return;
  toDevice(Orientation, s, x, y);
}

void IVideoDriver::device2ScreenPos(int& x, int& y) const {
  KESTR_SURFACE
  if (Orientation == EOO_0 && s.plain) return;
  toScreen(Orientation, s, x, y);
}

void IVideoDriver::device2ScreenPos(float& x, float& y) const {
  KESTR_SURFACE
  if (Orientation == EOO_0 && s.plain) return;
  toScreen(Orientation, s, x, y);
}

#undef KESTR_SURFACE

namespace {

// Puts a converted rectangle back in order: a half turn swaps the corners, a quarter turn
// one pair of coordinates.
template <typename T>
void reorder(core::rect<T>& r, bool swapCorners, bool swapX, bool swapY) {
  if (swapCorners) std::swap(r.UpperLeftCorner, r.LowerRightCorner);
  if (swapX) std::swap(r.UpperLeftCorner.X, r.LowerRightCorner.X);
  if (swapY) std::swap(r.UpperLeftCorner.Y, r.LowerRightCorner.Y);
}

}  // namespace

void IVideoDriver::screen2Device(core::rect<int>& r) const {
  const IFramebuffer* f = getFramebufferScreen();
  if (!f || (Orientation == EOO_0 && f->Border.Width == 0 && f->Border.Height == 0)) return;
  screen2DevicePos(r.UpperLeftCorner.X, r.UpperLeftCorner.Y);
  screen2DevicePos(r.LowerRightCorner.X, r.LowerRightCorner.Y);
  // At 270 degrees device x is H - y, so the left and right edges trade places; at 90 degrees
  // device y is W - x, so top and bottom do.
  reorder(r, Orientation == EOO_180, Orientation == EOO_270, Orientation == EOO_90);
}

void IVideoDriver::screen2Device(core::rect<float>& r) const {
  const IFramebuffer* f = getFramebufferScreen();
  if (!f || (Orientation == EOO_0 && f->Border.Width == 0 && f->Border.Height == 0)) return;
  screen2DevicePos(r.UpperLeftCorner.X, r.UpperLeftCorner.Y);
  screen2DevicePos(r.LowerRightCorner.X, r.LowerRightCorner.Y);
  reorder(r, Orientation == EOO_180, Orientation == EOO_270, Orientation == EOO_90);
}

void IVideoDriver::device2Screen(core::rect<int>& r) const {
  device2ScreenPos(r.UpperLeftCorner.X, r.UpperLeftCorner.Y);
  device2ScreenPos(r.LowerRightCorner.X, r.LowerRightCorner.Y);
  // The X and Y flags are the reverse of those in screen2Device because the inverse formulas
  // negate the other coordinate: at 90 degrees screen x is W - dy.
  reorder(r, Orientation == EOO_180, Orientation == EOO_90, Orientation == EOO_270);
}

void IVideoDriver::device2Screen(core::rect<float>& r) const {
  device2ScreenPos(r.UpperLeftCorner.X, r.UpperLeftCorner.Y);
  device2ScreenPos(r.LowerRightCorner.X, r.LowerRightCorner.Y);
  reorder(r, Orientation == EOO_180, Orientation == EOO_90, Orientation == EOO_270);
}

void IVideoDriver::fixUpProjectionMatrixOrientation(core::CMatrix4<float>& m) const {
  // With more than one entry, drawing goes to a target above the screen, which is not turned.
  if (RenderTargets.size() != 1 || Orientation == EOO_0) return;
  if (Orientation == EOO_90 || Orientation == EOO_270) {
    // Swaps the first two elements of each group of four, the clip x and y outputs. This must
    // precede the negations, which apply to the swapped outputs: 90 degrees ends as x' = -y, y' =
    // x.
    for (unsigned int i = 0; i < 16; i += 4) std::swap(m[i], m[i + 1]);
  }
  if (Orientation == EOO_180 || Orientation == EOO_270) {
    for (unsigned int i = 1; i < 16; i += 4) m[i] = -m[i];
  }
  if (Orientation == EOO_90 || Orientation == EOO_180) {
    for (unsigned int i = 0; i < 16; i += 4) m[i] = -m[i];
  }
  // The elements were edited directly, so a cached identity mark would no longer hold.
  m.setDefinitelyIdentityMatrix(false);
}

core::dimension2d<int> IVideoDriver::setFramebufferScreenInternal(const core::rect<int>& area) {
  IFramebuffer* f = getFramebufferScreen();
  if (!f) return core::dimension2d<int>();
  const core::dimension2d<int> previous = f->getSize();
  const int W = previous.Width + f->Border.Width;
  const int H = previous.Height + f->Border.Height;
  const int right = std::min(area.LowerRightCorner.X, W);
  // Limiting left to right turns an inverted area into an empty one instead of a negative width.
  const int left = std::min(std::max(area.UpperLeftCorner.X, 0), right);
  const int bottom = std::min(area.LowerRightCorner.Y, H);
  const int top = std::min(std::max(area.UpperLeftCorner.Y, 0), bottom);
  f->setSize(core::dimension2d<int>(right - left, bottom - top));
  // Size plus border stays W x H, so the full surface can be recovered from the framebuffer later.
  // On 800 x 480, the area (100, 0)-(700, 480) gives size 600 x 480, border 200 x 0 and origin
  // (100, 0).
  f->Border = core::dimension2d<int>(W + left - right, H + top - bottom);
  f->Origin = core::position2d<int>(left, top);
  return previous;
}

void IVideoDriver::setFramebufferScreen(const core::rect<int>& area) {
  IFramebuffer* f = getFramebufferScreen();
  if (!f) return;
  const core::dimension2d<int> previous = setFramebufferScreenInternal(area);
  const core::rect<int>& viewport = f->getViewport();
  // A viewport as large as the old screen is taken to cover it all and follows the new size; a
  // smaller one is left alone.
  if (viewport.getWidth() == previous.Width && viewport.getHeight() == previous.Height) {
    f->setViewport(core::rect<int>(0, 0, f->getSize().Width, f->getSize().Height));
  }
  InternalFlags |= EVDIF_FRAMEBUFFER_SCREEN_CHANGED;
}

void IVideoDriver::setOrientation(E_ORIENTATION orientation) {
  IFramebuffer* f = getFramebufferScreen();
  if (orientation == Orientation || !f) return;
  const E_ORIENTATION old = Orientation;

  core::rect<int> viewport = f->getViewport();
  // Must run before anything changes, as it needs the old orientation and origin.
  screen2Device(viewport);
  core::rect<int> area(f->Origin.X, f->Origin.Y, f->Origin.X + f->getSize().Width,
                       f->Origin.Y + f->getSize().Height);
  const int W = f->getSize().Width + f->Border.Width;
  const int H = f->getSize().Height + f->Border.Height;
  // The area already includes the origin, so the framebuffer is first widened to the whole surface
  // with origin 0; otherwise the conversion would add the origin twice.
  setFramebufferScreenInternal(core::rect<int>(0, 0, W, H));
  screen2Device(area);
  // Values differing in the lowest bit are a quarter turn apart, which exchanges the logical width
  // and height.
  if (((orientation ^ old) & 1) != 0) {
    f->setSize(core::dimension2d<int>(f->getSize().Height, f->getSize().Width));
  }
  Orientation = orientation;
  // Uses the new orientation with the origin still 0. Going from 0 to 90 degrees on 800 x 480, the
  // area (100, 0)-(700, 480) becomes (0, 100)-(480, 700).
  device2Screen(area);
  setFramebufferScreenInternal(area);
  // Comes after the area is set, because the viewport is relative to the new origin.
  device2Screen(viewport);
  f->setViewport(viewport);
}

void IVideoDriver::onResize(const core::dimension2d<int>& deviceSize) {
  IFramebuffer* f = getFramebufferScreen();
  if (!f) return;
  const bool quarter = Orientation == EOO_90 || Orientation == EOO_270;
  // The incoming size is in device axes, while size, border and origin are kept in logical ones.
  const core::dimension2d<int> surface = quarter ? core::dimension2d<int>(deviceSize.Height, deviceSize.Width)
                                                 : deviceSize;
  const core::dimension2d<int> previous = f->getSize();
  // A bordered screen keeps its place and is only cut to fit: an area from x = 100 to 700 on a
  // surface now 640 wide becomes 540 wide with a border of 100. Without a border the screen takes
  // the whole surface.
  if (f->Border.Width != 0 || f->Border.Height != 0) {
    const int right = std::min(f->Origin.X + previous.Width, surface.Width);
    const int bottom = std::min(f->Origin.Y + previous.Height, surface.Height);
    const int left = std::min(std::max(f->Origin.X, 0), right);
    const int top = std::min(std::max(f->Origin.Y, 0), bottom);
    f->Origin = core::position2d<int>(left, top);
    f->setSize(core::dimension2d<int>(right - left, bottom - top));
    f->Border = core::dimension2d<int>(surface.Width - (right - left), surface.Height - (bottom - top));
  } else {
    f->setSize(surface);
  }
  const core::rect<int> viewport = f->getViewport();
  if (viewport.getWidth() == previous.Width && viewport.getHeight() == previous.Height) {
    f->setViewport(core::rect<int>(0, 0, f->getSize().Width, f->getSize().Height));
  } else {
    f->setViewport(viewport);
  }
}

void IVideoDriver::pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target) {
  // The flag is raised only around the bind, so code running inside it can tell a push from a
  // rebind by popRenderTarget.
  InternalFlags |= EVDIF_PUSHING_RENDER_TARGET;
  RenderTargets.push_back(target);
  // A null target is still stacked and counts towards the depth, but nothing is bound for it.
  if (target) target->bind();
  InternalFlags &= ~EVDIF_PUSHING_RENDER_TARGET;
}

boost::intrusive_ptr<IRenderTarget> IVideoDriver::popRenderTarget() {
  if (RenderTargets.empty()) return nullptr;
  // This reference keeps the target alive once its stack entry is gone.
  boost::intrusive_ptr<IRenderTarget> top = RenderTargets.back();
  // The bottom entry is returned but never removed or unbound, so repeated pops keep giving the
  // same target.
  if (RenderTargets.size() >= 2) {
    if (top) top->unbind();
    RenderTargets.pop_back();
    if (RenderTargets.back()) RenderTargets.back()->bind();
  }
  return top;
}

}  // namespace video
}  // namespace strova
