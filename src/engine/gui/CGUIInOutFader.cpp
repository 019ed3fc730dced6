/*
 * Paints a rectangle whose colour moves from FullColor to TransColor over a span of timer
 * milliseconds. start() records the action and the span, then assigns the two stored colours to
 * the two ends according to the direction. Each draw() works the colour out from the current time,
 * so the fade needs no per-frame update and does not depend on the frame rate.
 */
#include "gui/CGUIInOutFader.h"

#include "gui/IGUIEnvironment.h"
#include "io/IAttributes.h"
#include "os/Timer.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

namespace {

// full + (1 - d) x (trans - full), in float, cut to 0..255 and truncated.
unsigned int channel(unsigned int full, unsigned int trans, float d) {
  const float f = static_cast<float>(full);
  // d is the part of the fade still left. With full 0, trans 200 and d 0.25 the result is 0 + 0.75
  // * 200 = 150.
  const float v = f + (1.0f - d) * (static_cast<float>(trans) - f);
  if (v < 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<unsigned int>(v);
}

}  // namespace

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, int id,
                               const core::rect<int>& rectangle)
    : IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING) {
  // Colour value 0 gives black, held as an opaque and a clear version.
  setColor(video::SColor(0));
}

void CGUIInOutFader::setColor(video::SColor colour) {
  video::SColor opaque = colour;
  opaque.setAlpha(255);
  video::SColor clear = colour;
  clear.setAlpha(0);
  setColor(opaque, clear);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor dest) {
  Color[0] = source;
  Color[1] = dest;
  // A fade-out runs from dest to source and a fade-in from source to dest. With no action the pair
  // is just stored until start() assigns it.
  if (Action == EFA_FADE_OUT) {
    TransColor = source;
    FullColor = dest;
  } else if (Action == EFA_FADE_IN) {
    FullColor = source;
    TransColor = dest;
  }
}

void CGUIInOutFader::start(EAction action, uint32_t timeMs) {
  Action = action;
  StartTime = os::Timer::getTime();
  EndTime = StartTime + timeMs;
  // Action has changed, so the same pair must be assigned to the ends again.
  setColor(Color[0], Color[1]);
}

void CGUIInOutFader::fadeIn(uint32_t timeMs) { start(EFA_FADE_IN, timeMs); }

void CGUIInOutFader::fadeOut(uint32_t timeMs) { start(EFA_FADE_OUT, timeMs); }

bool CGUIInOutFader::isReady() const { return os::Timer::getTime() > EndTime; }

video::SColor CGUIInOutFader::colorAt(uint32_t now) const {
  // A fade from 1000 to 3000 seen at 1500 has d = 1500 / 2000 = 0.75. Past the end d stays 0,
  // which is TransColor.
  float d = 0.0f;
  if (now <= EndTime) {
    // A fade of no length shows its full colour while the time still equals its end.
    d = EndTime == StartTime ? 1.0f
                             : static_cast<float>(EndTime - now) / static_cast<float>(EndTime - StartTime);
    if (d < 0.0f) d = 0.0f;
    if (d > 1.0f) d = 1.0f;
  }
  return video::SColor(channel(FullColor.getRed(), TransColor.getRed(), d),
                       channel(FullColor.getGreen(), TransColor.getGreen(), d),
                       channel(FullColor.getBlue(), TransColor.getBlue(), d),
                       channel(FullColor.getAlpha(), TransColor.getAlpha(), d));
}

void CGUIInOutFader::draw() {
  if (!IsVisible || Action == EFA_NOTHING) return;
  const uint32_t now = os::Timer::getTime();
  // A finished fade-in stops drawing altogether, while a finished fade-out keeps covering the area
  // with its end colour until another fade starts.
  if (now > EndTime && Action == EFA_FADE_IN) {
    Action = EFA_NOTHING;
    return;
  }
  if (video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr)
    video::C2DDriver::draw2DRectangle(driver, colorAt(now), AbsoluteRect, &AbsoluteClippingRect);
  IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addColor("FullColor", FullColor, false);
  out->addColor("TransColor", TransColor, false);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  FullColor = in->getColor("FullColor");
  TransColor = in->getColor("TransColor");
}

}  // namespace gui
}  // namespace strova
