// The in-out fader element (type "inOutFader").
#pragma once

#include "gui/IGUIInOutFader.h"

namespace strova {
namespace gui {

// Holds the colours as given next to the two ends of the running fade, since one pair serves both
// directions.
class CGUIInOutFader : public IGUIInOutFader {
 public:
  CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);

  // The second colour of the pair; after the one-argument setColor() that is the given colour with
  // alpha 0.
  video::SColor getColor() const override { return Color[1]; }
  void setColor(video::SColor colour) override;
  void setColor(video::SColor source, video::SColor dest) override;
  void fadeIn(uint32_t timeMs) override;
  void fadeOut(uint32_t timeMs) override;
  bool isReady() const override;
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // EFA_NOTHING means that draw() paints nothing.
  enum EAction : int { EFA_NOTHING = 0, EFA_FADE_IN, EFA_FADE_OUT };
  EAction getAction() const { return Action; }
  video::SColor getFullColor() const { return FullColor; }
  video::SColor getTransColor() const { return TransColor; }
  // The colour drawn at the given time of the running fade.
  video::SColor colorAt(uint32_t nowMs) const;

 private:
  void start(EAction action, uint32_t timeMs);

  // Both times are values of os::Timer::getTime(), set by start().
  uint32_t StartTime;
  uint32_t EndTime;
  EAction Action;
  // Source and dest as passed to setColor().
  video::SColor Color[2];
  // Colours at the start and the end of a fade, taken from Color according to Action.
  video::SColor FullColor;
  video::SColor TransColor;
};

}  // namespace gui
}  // namespace strova
