// The scroll bar element (type "scrollBar"), horizontal or vertical. Its geometry: the
// thickness T across the bar, its length L along it; the arrow buttons are T x T squares at
// the ends and the thumb's leading edge runs from T to L - 2T.
#pragma once

#include "gui/IGUIScrollBar.h"

namespace strova {
namespace gui {

class IGUIButton;

class CGUIScrollBar : public IGUIScrollBar {
 public:
  CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, int id,
                const core::rect<int>& rectangle, bool noClip = false);
  ~CGUIScrollBar() override;

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void draw() override;
  int getMax() const override { return Max; }
  void setMax(int max) override;
  int getSmallStep() const override { return SmallStep; }
  void setSmallStep(int step) override;
  int getLargeStep() const override { return LargeStep; }
  void setLargeStep(int step) override;
  int getPos() const override { return Pos; }
  void setPos(int pos) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // Creates (once) and places the arrow buttons.
  void refreshControls();
  // The position whose thumb centre lies under the point, not clamped.
  int getPosFromMousePos(int x, int y) const;

  IGUIButton* getUpButton() const { return UpButton; }
  IGUIButton* getDownButton() const { return DownButton; }
  const core::rect<int>& getThumbRect() const { return ThumbRect; }
  int getThumbCentre() const { return ThumbCentre; }
  int getTargetPos() const { return TargetPos; }
  bool isHorizontal() const { return Horizontal; }

 private:
  int thickness() const;
  int length() const;
  void computeThumb();
  void notifyChanged();
  bool mouseEvent(const SEvent& event);
  bool onThumb(const core::position2d<int>& at) const;
  // One tray step towards the target when one is due.
  void trayStep();

  IGUIButton* UpButton;
  IGUIButton* DownButton;
  core::rect<int> ThumbRect;
  bool Dragging;
  bool Horizontal;
  bool DraggingThumb;
  bool TrayClick;
  int Pos;
  int ThumbCentre;
  int ThumbLength;
  int Max;
  int SmallStep;
  int LargeStep;
  int TargetPos;
  unsigned int LastTrayStep;
};

}  // namespace gui
}  // namespace strova
